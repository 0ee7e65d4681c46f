#pragma once

// The media access of an Assets object and its attachments. The media tokens
// are credentials: they stay in memory with their records and are never
// logged or stored.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::asset_management::asset_attachments_model {

// The whole body of an object's credentials request.
struct ObjectMediaCredentials {
    std::optional<QString> clientId;
    std::optional<QString> issuer;
    std::optional<QString> mediaBaseUrl;
    std::optional<QString> mediaJwtToken; // a bearer token for the media store
    std::optional<qint64> tokenLifespanInMinutes;

    static ObjectMediaCredentials fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const ObjectMediaCredentials &) const = default;
};

// The media access of one attachment. "collectionId" is not kept and is
// always written as null.
struct MediaClientConfig {
    std::optional<QString> clientId;
    std::optional<QString> issuer;
    std::optional<QString> mediaBaseUrl;
    std::optional<QString> mediaJwtToken;
    std::optional<QString> fileId;
    std::optional<qint64> tokenLifespanInMinutes;

    static MediaClientConfig fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const MediaClientConfig &) const = default;
};

struct AssetAttachments {
    std::optional<QString> id;
    std::optional<QString> objectId;
    std::optional<QString> mediaId; // the file's id in the media store
    std::optional<QString> filename;
    std::optional<QString> contentType;
    std::optional<qint64> size; // bytes
    std::optional<QString> author;
    std::optional<QString> created;
    std::optional<QString> comment;
    std::optional<MediaClientConfig> mediaClientConfig;

    static AssetAttachments fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    bool operator==(const AssetAttachments &) const = default;
};

} // namespace orvane::asset_management::asset_attachments_model
