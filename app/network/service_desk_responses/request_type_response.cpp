/*
 * Reads request types in their Cloud and Data Center forms, and converts an issue's
 * customer-request-type value in both directions. The caller's isCloud flag selects the icon form
 * and is handed down to each element of a list. CustomerRequestType flattens a nested object into
 * plain members and toJson rebuilds the nesting, so a path changed in one must be changed in the
 * other.
 */
#include "app/network/service_desk_responses/request_type_response.h"

namespace orvane::models::service_desk {

using field_io::optIntOrText;
using field_io::readInto;

RequestType RequestType::fromJson(const json::Node &node, bool isCloud)
{
    node.expect(json::Kind::Object);
    RequestType type;
    type.id = optIntOrText(node, "id");
    readInto(node, "name", type.name);
    readInto(node, "description", Check<QString>{});
    readInto(node, "descriptionHtml", type.descriptionHtml);
    readInto(node, "cvId", Check<qint64>{});
    readInto(node, "portalKey", Check<QString>{});
    // The id is read but not kept; the same goes for issueType below.
    optIntOrText(node, "portalId");
    readInto(node, "projectId", Check<qint64>{});
    // On Cloud this key holds an object, which is read further down, so the integer read is
    // limited to Data Center.
    if (!isCloud)
        readInto(node, "icon", type.icon);
    readInto(node, "key", type.key);
    optIntOrText(node, "issueType");
    if (isCloud) {
        // Each step uses object, so on Cloud a body lacking any of the three levels is refused.
        // Only the innermost object is kept, as decoded JSON.
        type.iconUrlsJson = node.object("icon", [](const json::Node &icon) {
            return icon.object("_links", [](const json::Node &links) {
                return links.object("iconUrls", [](const json::Node &urls) { return RawObject{urls.toValue()}; });
            });
        });
    }
    readInto(node, "issueTypeName", Check<QString>{});
    return type;
}

RequestTypesResponse RequestTypesResponse::fromJson(const json::Node &node, bool isCloud)
{
    node.expect(json::Kind::Object);
    RequestTypesResponse response;
    response.validRequestTypes = node.optList("validRequestTypes", [isCloud](const json::Node &e) {
                                         e.expect(json::Kind::Object);
                                         return RequestType::fromJson(e, isCloud);
                                     })
                                     .value_or(QList<RequestType>{});
    return response;
}

CustomerRequestType CustomerRequestType::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    CustomerRequestType value;
    // The outer optional is empty without "_links", the inner one without "web". The first
    // value_or merges the two layers and the second turns absence into empty text, as web is a
    // plain QString.
    value.web = node.optObject("_links", [](const json::Node &links) { return links.optText("web"); })
                    .value_or(std::nullopt)
                    .value_or(QString());
    // The callback fills value by reference; the 0 it returns only gives object a result to pass
    // back and is ignored.
    node.object("requestType", [&value](const json::Node &type) {
        readInto(type, "id", value.id);
        value.self = type.optObject("_links", [](const json::Node &links) { return links.optText("self"); })
                         .value_or(std::nullopt);
        readInto(type, "name", value.name);
        readInto(type, "description", value.description);
        readInto(type, "helpText", value.helpText);
        readInto(type, "serviceDeskId", value.serviceDeskId);
        // Three layers can be missing here: icon, "_links" and the URLs. Each value_or removes
        // one, so any gap ends as an empty iconUrlsJson, unlike the strict Cloud read in
        // RequestType.
        value.iconUrlsJson = type.optObject("icon", [](const json::Node &icon) {
                                     return icon.optObject("_links", [](const json::Node &links) {
                                         std::optional<RawObject> urls;
                                         readInto(links, "iconUrls", urls);
                                         return urls;
                                     });
                                 })
                                 .value_or(std::nullopt)
                                 .value_or(std::nullopt);
        return 0;
    });
    node.object("currentStatus", [&value](const json::Node &status) {
        readInto(status, "status", value.status);
        return 0;
    });
    return value;
}

json::JsonValue CustomerRequestType::toJson() const
{
    // Inner objects are filled before they are moved into their parent; a writer must not be used
    // again after its move.
    json::ObjectWriter links;
    links.add("web", web);

    json::ObjectWriter typeLinks;
    typeLinks.add("self", self);
    json::ObjectWriter iconLinks;
    // The key is written as null when there are no URLs, while icon and "_links" stay objects, so
    // fromJson can walk the same path and ends with an empty optional.
    if (iconUrlsJson)
        iconLinks.add("iconUrls", iconUrlsJson->value);
    else
        iconLinks.addNull("iconUrls");
    json::ObjectWriter icon;
    icon.add("_links", std::move(iconLinks));

    json::ObjectWriter type;
    type.add("id", id);
    type.add("_links", std::move(typeLinks));
    type.add("name", name);
    type.add("description", description);
    type.add("helpText", helpText);
    type.add("serviceDeskId", serviceDeskId);
    type.add("icon", std::move(icon));

    json::ObjectWriter current;
    current.add("status", status);

    json::ObjectWriter out;
    out.add("_links", std::move(links));
    out.add("requestType", std::move(type));
    out.add("currentStatus", std::move(current));
    return std::move(out).build();
}

} // namespace orvane::models::service_desk
