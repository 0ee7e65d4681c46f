#pragma once

// Web links of an issue ("remote links"): REST API version 3 on Cloud,
// version 2 on Data Center.

#include "app/network/data_models/environment_type.h"

#include <QString>

namespace orvane::network {

enum class RemoteLinksEndpoints { addRemoteLink, getRemoteLinks };

// "RemoteLinksEndpoints.addRemoteLink", "RemoteLinksEndpoints.getRemoteLinks".
QString toString(RemoteLinksEndpoints value);

QString getStringPresentation(RemoteLinksEndpoints value, const QString &baseUrl, const QString &issueKey,
                              EnvironmentType environment);

} // namespace orvane::network
