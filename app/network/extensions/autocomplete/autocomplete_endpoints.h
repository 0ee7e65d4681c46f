#pragma once

// Jira's JQL autocomplete data and the value suggestions of one field.

#include <QString>

#include <optional>

namespace orvane::network {

enum class AutocompleteEndpoints { getFilterSearch, getOtherFields };

// "AutocompleteEndpoints.getFilterSearch".
QString toString(AutocompleteEndpoints value);

// The base URL followed by the value's path; the field name is
// percent-encoded (absent: "null") and the field value is always empty.
QString getStringPresentation(AutocompleteEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &fieldName = std::nullopt);

} // namespace orvane::network
