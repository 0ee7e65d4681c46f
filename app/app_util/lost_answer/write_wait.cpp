/*
 * Suspends a caller until a write or its stop ends the race, and announces changed issues.
 */
#include "app/app_util/lost_answer/write_wait.h"

#include "app/app_util/issue_changes/issue_change_hub.h"

namespace orvane::lost_answer::detail {

QCoro::Task<> awaitWrite(std::shared_ptr<orvane::detail::RaceNotifier> race)
{
    // The race can finish before this runs; waiting for done then would miss the signal.
    if (race->finished)
        co_return;
    co_await qCoro(race.get(), &orvane::detail::RaceNotifier::done);
}

} // namespace orvane::lost_answer::detail

namespace orvane::lost_answer {

void readIssueAgain(const QString &issueKey)
{
    if (!issueKey.isEmpty())
        IssueChangeHub::instance()->announce(issueKey);
}

} // namespace orvane::lost_answer

#include "moc_write_wait.cpp"
