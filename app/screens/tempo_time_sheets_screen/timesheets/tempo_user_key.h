#pragma once

// The Jira user key of a Data Center account, which Tempo Server names the
// user by. Accounts signed in before it was stored lack it: the timesheets
// fetch it once from the current user and store it in the account row. Every
// caller awaits the same fetch, so the key is asked for once however many
// views start together.

#include <QCoro/QCoroTask>

#include <QObject>

namespace orvane::tempo {

class TempoUserKey : public QObject
{
    Q_OBJECT

public:
    // Returns at once on Cloud, without an account or with a stored key;
    // otherwise fetches the key (or waits for the fetch under way). A failed
    // fetch changes nothing.
    static QCoro::Task<> ensure();
    // Whether ensure() has anything to do for the current account.
    static bool needed();
    // Whether a fetch is under way.
    static bool running();

Q_SIGNALS:
    void finished();

private:
    static TempoUserKey *instance();
    static QCoro::Task<> fetch();
    bool m_running = false;
};

} // namespace orvane::tempo
