#include "app/core_widgets/fields/models/pending_field_items.h"

#include "app/core/coro.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFieldItems, "orvane.fields")

namespace orvane::fields {

std::shared_ptr<PendingFieldItems> PendingFieldItems::start(QCoro::Task<FieldItems> task)
{
    std::shared_ptr<PendingFieldItems> pending(new PendingFieldItems());
    runDetached(feed(std::move(task), pending), QStringLiteral("field items"));
    return pending;
}

std::shared_ptr<PendingFieldItems> PendingFieldItems::ready(FieldItems items)
{
    std::shared_ptr<PendingFieldItems> pending(new PendingFieldItems());
    pending->finish(std::move(items));
    return pending;
}

void PendingFieldItems::finish(std::optional<FieldItems> items)
{
    if (m_finished)
        return;
    m_finished = true;
    m_items = std::move(items);
    emit finished();
}

QCoro::Task<> PendingFieldItems::feed(QCoro::Task<FieldItems> task, std::shared_ptr<PendingFieldItems> pending)
{
    std::optional<FieldItems> items;
    try {
        items = co_await task;
    } catch (const std::exception &e) {
        qCWarning(lcFieldItems) << "loading a field's items failed:" << e.what();
    } catch (...) {
        qCWarning(lcFieldItems) << "loading a field's items failed";
    }
    pending->finish(std::move(items));
}

QCoro::Task<std::optional<FieldItems>> PendingFieldItems::await(std::shared_ptr<PendingFieldItems> pending,
                                                                std::chrono::milliseconds timeout)
{
    if (!pending)
        co_return std::nullopt;
    if (!pending->isFinished())
        co_await qCoro(pending.get(), &PendingFieldItems::finished, timeout);
    if (!pending->isFinished())
        co_return std::nullopt;
    co_return pending->items();
}

} // namespace orvane::fields

#include "moc_pending_field_items.cpp"
