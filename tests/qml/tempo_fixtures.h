#pragma once

// The Tempo views' Qt Quick Tests: a fake site made the current account, its
// routes and requests, and picker groups made from plain lists.

#include "app/network/app_service/active_account.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

class QQmlEngine;

namespace orvane::fake {
class FakeJira;
}
namespace orvane::tempo {
class TempoIssueGroups;
}

namespace orvane::test {

class TempoFixtures : public QObject
{
    Q_OBJECT
public:
    static void install(QQmlEngine *engine);
    TempoFixtures();
    ~TempoFixtures() override;

    // Starts the site (once) without routes, forgets its requests and makes
    // it the current account of the given kind.
    Q_INVOKABLE void start(bool cloud);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void route(const QString &method, const QString &path, const QString &body, int status = 200);
    // "METHOD path?query" of every request, in order.
    Q_INVOKABLE QStringList requests() const;
    Q_INVOKABLE QString siteUrl() const;
    // Groups from [{name, issues: [{key, summary, id}]}]; the favourites group by index (-1 none).
    Q_INVOKABLE QObject *groups(const QVariantList &groups, const QStringList &favoriteKeys, int favoritesGroup);

private:
    std::unique_ptr<fake::FakeJira> m_jira;
    std::optional<network::ActiveAccount> m_previous;
    bool m_started = false;
    QList<QObject *> m_made;
};

} // namespace orvane::test
