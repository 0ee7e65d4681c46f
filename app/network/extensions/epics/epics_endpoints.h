#pragma once

// Paths of the agile API that move issues into an epic and out of it.

#include <QString>

#include <optional>

namespace orvane::network {

enum class EpicsEndpoints { removeEpic, addEpic };

// "EpicsEndpoints.addEpic".
QString toString(EpicsEndpoints value);

// The base URL followed by the value's path; the epic key is one
// percent-encoded segment (a key such as PRJ-5 stays as it is).
QString getStringPresentation(EpicsEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &epicValue = std::nullopt);

} // namespace orvane::network
