#pragma once

// A list of candidates that is still being loaded, shared by the model and
// every editor that shows it: each may await it, also again after the form
// has been rebuilt, and all get the same answer.

#include "app/core_widgets/fields/models/field_item.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane::fields {

class PendingFieldItems : public QObject
{
    Q_OBJECT

public:
    // Starts feeding the answer of `task`; a failing task gives no items.
    static std::shared_ptr<PendingFieldItems> start(QCoro::Task<FieldItems> task);
    static std::shared_ptr<PendingFieldItems> ready(FieldItems items);

    bool isFinished() const { return m_finished; }
    // The answer once finished: absent when the load failed.
    const std::optional<FieldItems> &items() const { return m_items; }

    // Waits for the answer for at most `timeout`; absent when the load failed
    // or the time ran out.
    static QCoro::Task<std::optional<FieldItems>> await(std::shared_ptr<PendingFieldItems> pending,
                                                        std::chrono::milliseconds timeout = std::chrono::seconds(60));

signals:
    void finished();

private:
    PendingFieldItems() = default;
    void finish(std::optional<FieldItems> items);
    static QCoro::Task<> feed(QCoro::Task<FieldItems> task, std::shared_ptr<PendingFieldItems> pending);

    bool m_finished = false;
    std::optional<FieldItems> m_items;
};

} // namespace orvane::fields
