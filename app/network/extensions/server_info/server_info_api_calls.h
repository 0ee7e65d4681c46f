#pragma once

// The version of the current account's Jira.

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace orvane::network {

class ServerInfoApiCalls
{
public:
    // The body's "versionNumbers" (major, minor, patch); nothing when the body
    // has none. Fails with the failure text when the request fails.
    static QCoro::Task<std::optional<QList<qint64>>> getJiraVersion(QString className);
};

} // namespace orvane::network
