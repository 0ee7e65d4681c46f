#pragma once

// Path of the site's list of all fields (the sort orders of the issue lists).

#include <QString>

namespace orvane::network {

enum class FieldsEndpoints { getSorters };

// "FieldsEndpoints.getSorters".
QString toString(FieldsEndpoints value);

// base URL + "/rest/api/2/field".
QString getStringPresentation(FieldsEndpoints value, const QString &baseUrl);

} // namespace orvane::network
