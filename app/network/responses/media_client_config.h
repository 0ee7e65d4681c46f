#pragma once

// The media-service settings an attachment may carry.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::responses::media_client_config {

struct MediaClientConfig {
    std::optional<QString> clientId;
    std::optional<QString> issuer;
    std::optional<QString> mediaBaseUrl;
    // A credential: kept in memory only, never logged.
    std::optional<QString> mediaJwtToken;
    std::optional<QString> fileId;
    std::optional<qint64> tokenLifespanInMinutes;

    static MediaClientConfig fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const MediaClientConfig &) const = default;
};

} // namespace orvane::responses::media_client_config
