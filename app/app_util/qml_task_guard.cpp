#include "app/app_util/qml_task_guard.h"

#include <coroutine>

namespace orvane::detail {

QCoro::Task<QVariant> whileEngineLives(QPointer<QJSEngine> engine, QCoro::Task<QVariant> task)
{
    QVariant value = co_await std::move(task);
    if (!engine) {
        // The script that waits for the answer went with its engine: the
        // answer is never handed over (this frame stays suspended).
        co_await std::suspend_always{};
    }
    co_return value;
}

QCoro::Task<QVariant> asVariant(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return QVariant();
}

} // namespace orvane::detail
