#pragma once

// Tasks handed to scripts, whose answer goes to the script's `then`. The
// script's engine can be gone before such a task ends: closing the window over
// an open dialog ends the dialog's route only after the engine. The answer
// then goes nowhere, instead of into the engine that is no more.

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QJSEngine>
#include <QPointer>
#include <QVariant>

#include <utility>

namespace orvane {

namespace detail {
QCoro::Task<QVariant> whileEngineLives(QPointer<QJSEngine> engine, QCoro::Task<QVariant> task);
QCoro::Task<QVariant> asVariant(QCoro::Task<> task);
template <typename T>
QCoro::Task<QVariant> asVariant(QCoro::Task<T> task)
{
    co_return QVariant::fromValue(co_await std::move(task));
}
} // namespace detail

// The task for the script that called `caller` (an object scripts reach).
inline QCoro::QmlTask qmlTaskFor(const QObject *caller, QCoro::Task<QVariant> task)
{
    QJSEngine *engine = qjsEngine(caller);
    if (!engine)
        return QCoro::QmlTask(std::move(task));
    return QCoro::QmlTask(detail::whileEngineLives(QPointer<QJSEngine>(engine), std::move(task)));
}

inline QCoro::QmlTask qmlTaskFor(const QObject *caller, QCoro::Task<> task)
{
    return qmlTaskFor(caller, detail::asVariant(std::move(task)));
}

template <typename T>
QCoro::QmlTask qmlTaskFor(const QObject *caller, QCoro::Task<T> task)
{
    return qmlTaskFor(caller, detail::asVariant<T>(std::move(task)));
}

} // namespace orvane
