#pragma once

// Coroutine helpers over QCoro.
//
// Lifetime rules for coroutines in this code base:
//  - never write a capturing lambda coroutine (the lambda dies at the first
//    suspension while the frame still points at its captures); use member or free
//    coroutine functions that take their parameters by value;
//  - in a QObject member coroutine take `auto self = guard(this)` before a
//    co_await and return when `!self` afterwards.

#include <QCoro/QCoroTask>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcCoro)

namespace orvane {

template <class T>
QPointer<T> guard(T *object)
{
    return QPointer<T>(object);
}

namespace detail {
QCoro::Task<> runLogged(QCoro::Task<> task, QString what);
}

// Starts a task that nobody awaits. An exception escaping it is logged with
// `what` instead of being lost or ending the process.
inline void runDetached(QCoro::Task<> task, QString what = {})
{
    // The wrapper runs on its own: a QCoro task keeps running when its handle is dropped.
    detail::runLogged(std::move(task), std::move(what));
}

namespace detail {

// Signals the end of a race between a task and a timer.
class RaceNotifier : public QObject
{
    Q_OBJECT
public:
    bool finished = false;
    std::exception_ptr error;
    // Marks the race won by the caller, once, and wakes the waiting coroutine.
    void finish()
    {
        if (finished)
            return;
        finished = true;
        emit done();
    }
Q_SIGNALS:
    void done();
};

template <class T>
struct TimeoutRace : RaceNotifier {
    std::optional<T> result;
};

template <class T>
QCoro::Task<> feedRace(QCoro::Task<T> task, std::shared_ptr<TimeoutRace<T>> race)
{
    try {
        T value = co_await task;
        if (!race->finished) {
            race->result = std::move(value);
            race->finish();
        }
    } catch (...) {
        if (!race->finished) {
            race->error = std::current_exception();
            race->finish();
        }
    }
}

QCoro::Task<bool> completedAsTrue(QCoro::Task<> task);

// Waits until the race is finished or the time is up (then finishes it).
QCoro::Task<> awaitRace(std::shared_ptr<RaceNotifier> race, std::chrono::milliseconds timeout);

} // namespace detail

// Awaits `task` for at most `timeout`. Absent when the time ran out; the task
// itself keeps running to its end and its late result is dropped. An exception
// of the task is rethrown.
template <class T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds timeout)
{
    auto race = std::make_shared<detail::TimeoutRace<T>>();
    detail::feedRace<T>(std::move(task), race);
    co_await detail::awaitRace(race, timeout);
    if (race->error)
        std::rethrow_exception(race->error);
    co_return std::move(race->result);
}

// A void task with a time-out: true when it finished in time.
QCoro::Task<bool> withTimeout(QCoro::Task<> task, std::chrono::milliseconds timeout);

} // namespace orvane
