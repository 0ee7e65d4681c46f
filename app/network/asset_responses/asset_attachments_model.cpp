#include "app/network/asset_responses/asset_attachments_model.h"

namespace orvane::asset_management::asset_attachments_model {

ObjectMediaCredentials ObjectMediaCredentials::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ObjectMediaCredentials c;
    c.clientId = node.optText("clientId");
    c.issuer = node.optText("issuer");
    c.mediaBaseUrl = node.optText("mediaBaseUrl");
    c.mediaJwtToken = node.optText("mediaJwtToken");
    c.tokenLifespanInMinutes = node.optInt("tokenLifespanInMinutes");
    return c;
}

json::JsonValue ObjectMediaCredentials::toJson() const
{
    json::ObjectWriter o;
    o.add("clientId", clientId)
        .add("issuer", issuer)
        .add("mediaBaseUrl", mediaBaseUrl)
        .add("mediaJwtToken", mediaJwtToken)
        .add("tokenLifespanInMinutes", tokenLifespanInMinutes);
    return std::move(o).build();
}

MediaClientConfig MediaClientConfig::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    MediaClientConfig c;
    c.clientId = node.optText("clientId");
    c.issuer = node.optText("issuer");
    c.mediaBaseUrl = node.optText("mediaBaseUrl");
    c.mediaJwtToken = node.optText("mediaJwtToken");
    c.fileId = node.optText("fileId");
    c.tokenLifespanInMinutes = node.optInt("tokenLifespanInMinutes");
    return c;
}

json::JsonValue MediaClientConfig::toJson() const
{
    json::ObjectWriter o;
    o.add("clientId", clientId)
        .add("issuer", issuer)
        .add("mediaBaseUrl", mediaBaseUrl)
        .add("mediaJwtToken", mediaJwtToken)
        .add("fileId", fileId)
        .add("tokenLifespanInMinutes", tokenLifespanInMinutes)
        .addNull("collectionId");
    return std::move(o).build();
}

AssetAttachments AssetAttachments::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AssetAttachments a;
    a.id = node.optText("id");
    a.objectId = node.optText("objectId");
    a.mediaId = node.optText("mediaId");
    a.filename = node.optText("filename");
    a.contentType = node.optText("contentType");
    a.size = node.optInt("size");
    a.author = node.optText("author");
    a.created = node.optText("created");
    a.comment = node.optText("comment");
    a.mediaClientConfig = node.optObject("mediaClientConfig", &MediaClientConfig::fromJson);
    return a;
}

json::JsonValue AssetAttachments::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id)
        .add("objectId", objectId)
        .add("mediaId", mediaId)
        .add("filename", filename)
        .add("contentType", contentType)
        .add("size", size)
        .add("author", author)
        .add("created", created)
        .add("comment", comment);
    if (mediaClientConfig)
        o.add("mediaClientConfig", mediaClientConfig->toJson());
    return std::move(o).build();
}

} // namespace orvane::asset_management::asset_attachments_model
