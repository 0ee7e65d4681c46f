#pragma once

// Paths of the agile sprint API (the same on Cloud and Data Center).

#include <QString>

#include <optional>

namespace orvane::network {

enum class SprintsEndpoints { removeSprint, setSprintValue, deleteSprint, setSprint, updateSprint, startSprint };

// "SprintsEndpoints.startSprint".
QString toString(SprintsEndpoints value);

// The base URL followed by the value's path. Delete and update take the
// sprint's id in `boardId`, create the board's id; ids are percent-encoded segments.
QString getStringPresentation(SprintsEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &boardId = std::nullopt,
                              const std::optional<QString> &sprintId = std::nullopt);

} // namespace orvane::network
