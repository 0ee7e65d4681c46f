#pragma once

// Moving a Tempo worklog or plan to another day of the board: the update
// body for Cloud and Data Center, the request, and on success the move of the
// item between the two day records. A worklog keeps its time of day and its
// other values; a plan of several days keeps its length.

#include "app/core/json/json.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

namespace orvane::tempo {

struct DropAccount {
    bool isCloud = false;
    QString accountId; // Cloud
    QString userKey;   // Data Center
};

class TimesheetBoardDrop
{
public:
    enum class Outcome { Moved, Refused, NotFound, Failed };

    struct Result {
        Outcome outcome = Outcome::Failed;
        // The toast to show; empty for none.
        QString toast;
        // The day records after the move (only for Moved).
        QVariantList days;
    };

    // The update bodies. `item` is the worklog or plan as the board filed it
    // (Tempo's own shape for the account kind).
    static json::JsonValue worklogBody(const QVariantMap &item, const QDate &target, const DropAccount &account);
    static json::JsonValue planBody(const QVariantMap &item, const QDate &target, const DropAccount &account);
    // The id the update is sent under.
    static QString worklogId(const QVariantMap &item);
    static QString planId(const QVariantMap &item);
    // The toast for a refused update (the reply's "errors" for a worklog).
    static QString refusalText(bool plan, int status, const QByteArray &body);

    // Sends the update for the item with `itemId` filed under the day record
    // whose "dateFormatted" is `sourceDay`, and on 200 returns the records with
    // the item moved to the record at `targetIndex`.
    static QCoro::Task<Result> run(QVariantList days, QString sourceDay, QString kind, QString itemId, int targetIndex,
                                   DropAccount account);
};

} // namespace orvane::tempo
