#include "app/network/responses/media_client_config.h"

namespace orvane::responses::media_client_config {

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
        .add("tokenLifespanInMinutes", tokenLifespanInMinutes);
    return std::move(o).build();
}

} // namespace orvane::responses::media_client_config
