#pragma once

// Test harness: every test runs with a Qt application object (offscreen) and
// its own temporary XDG folders; `runTask` drives a coroutine to its end.

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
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
template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::optional<T> *out, std::exception_ptr *error, bool *done,
                    QEventLoop *loop)
{
    try {
        *out = co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

QCoro::Task<> driveVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done, QEventLoop *loop);
} // namespace detail

// Runs the task's coroutine in a nested event loop until it finishes, and
// returns its result (rethrowing its exception). Throws TaskTimeout when it has
// not finished within `timeout`.
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    QEventLoop loop;
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    detail::drive<T>(std::move(task), &out, &error, &done, &loop);
    if (!done) {
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw TaskTimeout();
    if (error)
        std::rethrow_exception(error);
    return std::move(*out);
}

void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(10));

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
