#pragma once

// What the board and the backlog do alike around their requests: the loading
// overlay shown while one runs, the text of a failed or refused request, the
// rank body of a dropped card, flagging a card and reading a deletion's answer.

#include "app/core/json/json.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

namespace orvane::board {

// The id of an open loading indicator (0: none was opened).
using IndicatorHandle = quint64;

// Test stand-ins for the overlay: opening gives a handle, closing takes it.
struct IndicatorHooks {
    std::function<IndicatorHandle()> open;
    std::function<void(IndicatorHandle)> close;
    // Handed the Cancel of a cancellable indicator just opened.
    std::function<void(IndicatorHandle, std::function<void()>)> cancellable;
};

// The transparent loading overlay of one screen. Closing an unknown or
// already closed handle does nothing.
class LoadingIndicators
{
public:
    IndicatorHandle open();
    // The same shown as cancellable: a wait that lasts 3 s says so and offers
    // Cancel, which closes the indicator and runs `cancelled`.
    IndicatorHandle openCancellable(std::function<void()> cancelled);
    void close(IndicatorHandle handle);
    void setHooks(std::optional<IndicatorHooks> hooks) { m_hooks = std::move(hooks); }

private:
    std::optional<IndicatorHooks> m_hooks;
    QHash<IndicatorHandle, QPointer<NavigatorRoute>> m_routes;
    IndicatorHandle m_next = 0;
};

// Jira's first "errorMessages" entry of a refusal, if any.
std::optional<QString> firstErrorMessage(const QByteArray &body);

// The text of a request that failed: a callback error's own text, otherwise
// the exception's message.
QString failureText(const std::exception &error);

// The body that ranks one card between its new neighbours (an empty key: no
// neighbour on that side). `customFieldId` is left out when absent.
json::JsonValue rankBody(const QString &issueKey, const std::optional<QString> &customFieldId,
                         const QString &rankAfterKey, const QString &rankBeforeKey);

// Flags or unflags a card; true when the site accepted it. A failed request
// is logged in `category` and gives false.
QCoro::Task<bool> setCardFlag(QString issueKey, bool flagged, QMessageLogger::CategoryFunction category);

// The answer of the delete dialog: deleted, refused with the text to show, or
// no answer at all (the dialog was dismissed: nothing to say).
struct DeletionAnswer {
    bool deleted = false;
    std::optional<QString> refusal;
};
DeletionAnswer readDeletion(const std::optional<QVariantMap> &result);

// Quick filter chips (a list of structs with `id` and `isSelected`).
// Flips the chip at `index`; false when there is none.
template <class Chip>
bool toggleChip(QList<Chip> &chips, int index)
{
    if (index < 0 || index >= chips.size())
        return false;
    chips[index].isSelected = !chips[index].isSelected;
    return true;
}

// Chooses exactly the chips whose ids are in `selectedIds`.
template <class Chip>
void chooseChips(QList<Chip> &chips, const QVariantList &selectedIds)
{
    QSet<qint64> ids;
    for (const QVariant &v : selectedIds)
        ids.insert(v.toLongLong());
    for (Chip &chip : chips)
        chip.isSelected = ids.contains(chip.id);
}

} // namespace orvane::board
