/*
 * Logs failures of tasks nobody awaits and bounds others by time, through a shared notifier that
 * either the task or a timer finishes first.
 */
#include "app/core/coro.h"

Q_LOGGING_CATEGORY(lcCoro, "orvane.coro")

namespace orvane {

namespace detail {

QCoro::Task<> runLogged(QCoro::Task<> task, QString what)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        qCWarning(lcCoro).noquote() << "task" << what << "ended with an exception:" << e.what();
    } catch (...) {
        qCWarning(lcCoro).noquote() << "task" << what << "ended with an unknown exception";
    }
}

QCoro::Task<> awaitRace(std::shared_ptr<RaceNotifier> race, std::chrono::milliseconds timeout)
{
    // The task starts before this wait, so one that never suspends has already emitted done;
    // waiting for the signal now would hang.
    if (race->finished)
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, race.get(), &RaceNotifier::finish);
    timer.start(timeout);
    co_await qCoro(race.get(), &RaceNotifier::done);
}

QCoro::Task<bool> completedAsTrue(QCoro::Task<> task)
{
    co_await task;
    co_return true;
}

} // namespace detail

QCoro::Task<bool> withTimeout(QCoro::Task<> task, std::chrono::milliseconds timeout)
{
    // A void task has no value to race with, so its end becomes true; an absent result means the
    // time ran out.
    const auto finished = co_await withTimeout<bool>(detail::completedAsTrue(std::move(task)), timeout);
    co_return finished.has_value();
}

} // namespace orvane

#include "moc_coro.cpp"
