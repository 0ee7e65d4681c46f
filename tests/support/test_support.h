#pragma once

// Test harness: every test runs with a Qt application object (offscreen) and
// its own temporary XDG folders; `runTask` drives a coroutine to its end.

#include "app/core/coro.h"

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane::test {

// The temporary folder the current test's XDG folders and HOME live in.
QString testRoot();

// Thrown by runTask when the task does not finish in time.
struct TaskTimeout : std::runtime_error {
    TaskTimeout() : std::runtime_error("task did not finish in time") {}
};

namespace detail {
// Shared between the waiting test and the coroutine, which may outlive a wait
// that timed out.
template <class T>
struct DriveState {
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    QPointer<QEventLoop> loop;
};

template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<DriveState<T>> state)
{
    try {
        state->out = co_await task;
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

} // namespace detail

// Runs the task's coroutine in a nested event loop until it finishes, and
// returns its result (rethrowing its exception). Throws TaskTimeout when it has
// not finished within `timeout`.
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    QEventLoop loop;
    auto state = std::make_shared<detail::DriveState<T>>();
    state->loop = &loop;
    detail::drive<T>(std::move(task), state);
    if (!state->done) {
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!state->done)
        throw TaskTimeout();
    if (state->error)
        std::rethrow_exception(state->error);
    return std::move(*state->out);
}

inline void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    runTask<bool>(orvane::detail::completedAsTrue(std::move(task)), timeout);
}

// Spins the event loop until `condition` holds or the time is up; returns the condition.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (condition())
        return true;
    poll.start(5);
    loop.exec();
    return condition();
}

// Processes pending events for about `ms` milliseconds.
void spin(int ms = 0);

// Path of a file under tests/fixtures.
QString fixturePath(const QString &relative);
QByteArray readFixture(const QString &relative);

} // namespace orvane::test
