#pragma once

// Path of the current site's server information.

#include <QString>

namespace orvane::network {

enum class ServerInfoEndpoints { getJiraVersion };

// "ServerInfoEndpoints.getJiraVersion".
QString toString(ServerInfoEndpoints value);

// base URL + "/rest/api/2/serverInfo".
QString getStringPresentation(ServerInfoEndpoints value, const QString &baseUrl);

} // namespace orvane::network
