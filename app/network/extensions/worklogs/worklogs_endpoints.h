#pragma once

// Paths of an issue's Jira worklogs (platform API version 2, Cloud and Data
// Center alike).

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace orvane::network {

enum class WorkLogEndpoints { getWorkLogHistory, updateWorkLog, deleteWorkLog };

// "WorkLogEndpoints.deleteWorkLog".
QString toString(WorkLogEndpoints value);

// The base URL followed by the value's path. For update and delete, `param`
// (the estimate parameters, "adjustEstimate=new&newEstimate=2h") follows "?";
// each of its names and values is percent-encoded, so a duration with blanks
// stays one value.
QString getStringPresentation(WorkLogEndpoints value, const QString &baseUrl, const QString &issueKey,
                              const std::optional<QString> &workLogId = std::nullopt,
                              const std::optional<QString> &param = std::nullopt);

// The estimate parameters as name-value pairs ("adjustEstimate" = "new",
// "newEstimate" = "2h"): each value is encoded whole, so a typed "&" or "="
// stays inside it.
using EstimateParams = QList<QPair<QString, QString>>;

// Update and delete with the parameters as pairs; no "?" without any.
QString getStringPresentation(WorkLogEndpoints value, const QString &baseUrl, const QString &issueKey,
                              const QString &workLogId, const EstimateParams &params);

} // namespace orvane::network
