#pragma once

// The settings page's watch on the stored accounts after a sign-out: each
// time the account list arrives, fewer than two accounts make the site-URL
// screen the only page, more let the account manager replace the pages. The
// page holds it; destroying it (the page going) ends the watch.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::local_data {
struct User;
template <class Row>
class WatchStream;
} // namespace orvane::local_data

namespace orvane::settings {

// Where sign-out leaves for, given how many accounts are stored: the
// site-URL screen as the only page below two, else the account manager in
// place of the pages (`pushAccounts`: pushed on top of them instead).
void leaveAfterSignOut(qsizetype accounts, bool pushAccounts = false);

class SignOutWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool watching READ watching NOTIFY watchingChanged)

public:
    explicit SignOutWatch(QObject *parent = nullptr);
    ~SignOutWatch() override;

    // Subscribes to the account list (once; later calls keep the watch).
    Q_INVOKABLE void start();
    bool watching() const { return m_users != nullptr; }

Q_SIGNALS:
    void watchingChanged();

private:
    void onAccounts();

    std::unique_ptr<local_data::WatchStream<local_data::User>> m_users;
};

} // namespace orvane::settings
