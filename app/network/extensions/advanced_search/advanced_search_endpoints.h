#pragma once

// The full lists the advanced search's pickers offer.

#include <QString>

namespace orvane::network {

enum class AdvancedSearchEndpoints { getFields, getIssueTypes, getStatuses, getProjects };

// "AdvancedSearchEndpoints.getFields".
QString toString(AdvancedSearchEndpoints value);

// The base URL, "/rest/api/2/" and "field", "issuetype", "status" or "project".
QString getStringPresentation(AdvancedSearchEndpoints value, const QString &baseUrl);

} // namespace orvane::network
