#pragma once

// Deleting a Tempo worklog or plan shown in a timesheet view: after the user
// confirms, the deletion goes to Tempo, and on success the item leaves the
// day record that holds it (a worklog also takes its seconds off the day's
// logged time), so the view updates without reloading the week. A refusal
// keeps the item and names Tempo's reason.

#include "app/app_util/lost_answer/write_wait.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class NavigatorRoute;
}

namespace orvane::tempo {

class TimesheetEntryDelete
{
public:
    enum class Outcome { Deleted, Refused, NotFound, Failed };

    struct Result {
        Outcome outcome = Outcome::Failed;
        // The toast to show; empty for none.
        QString toast;
        // The day records after the deletion (only for Deleted).
        QVariantList days;
    };

    // `kind` is "worklog" or "plan"; `itemId` the Tempo id the card carries.
    // The records without that item, or nothing when no record holds it.
    static std::optional<QVariantList> without(const QVariantList &days, const QString &kind, const QString &itemId);
    // What a refused deletion shows: Tempo's own message when the body has
    // one, else a text for the status.
    static QString refusalText(bool plan, int status, const QByteArray &body);
    // Sends the deletion of the item filed in `days` and returns the records
    // without it once Tempo has accepted (any 2xx status). A worklog's
    // deletion can be let go by `wait` (Cancel on its long wait): Tempo is
    // then read back, and when Tempo accepts the deletion after that (and
    // the read-back did not find it gone), that is told and `lateDeleted`
    // runs.
    static QCoro::Task<Result> run(QVariantList days, QString kind, QString itemId,
                                   std::shared_ptr<lost_answer::WriteWait> wait = {},
                                   std::function<void()> lateDeleted = {});
    // Shows the blocking indicator of a deletion under way, whose Cancel (a
    // worklog's, after 3 s) stops `wait`. The caller pops it.
    static NavigatorRoute *showIndicator(const QString &kind, const std::shared_ptr<lost_answer::WriteWait> &wait);

    // Asks "Delete this worklog?" (or plan) with Cancel and Delete; Delete runs `onConfirmed`.
    static void confirm(const QString &kind, std::function<void()> onConfirmed);
};

} // namespace orvane::tempo
