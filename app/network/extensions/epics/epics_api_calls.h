#pragma once

// Puts issues into an epic and takes them out again (agile API, the same on
// Cloud and Data Center).

#include "app/core/json/json.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace orvane::network {

class EpicsApiCalls
{
public:
    // PUT {"issueKeys": [...], "ignoreEpics": true}; the reply's body. A failed
    // request fails the call (CallbackError).
    static QCoro::Task<json::JsonValue> addEpic(QList<QString> issueKeys, QString epicKey, QString className);
    // PUT {"issueKeys": [...]}; the reply's body. A failed request fails with
    // "Error " and the failure's text.
    static QCoro::Task<json::JsonValue> removeEpic(QList<QString> issueKeys, QString className);
};

} // namespace orvane::network
