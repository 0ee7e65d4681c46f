#pragma once

// Service-desk request types: the entries offered when a request is created or
// its type changed, and the customer-request-type value an issue shows.
//
// The icon URLs are Jira avatar-URL objects ("48x48", "24x24", "32x32"); they
// are kept as decoded objects here.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::service_desk {

struct RequestType {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> descriptionHtml;
    std::optional<qint64> icon; // Data Center: the icon's id
    std::optional<QString> key;
    std::optional<RawObject> iconUrlsJson; // Cloud: "icon" "_links" "iconUrls"

    // Which icon form is read follows the account kind, not the body: on Cloud
    // the icon URLs must be there, on Data Center "icon" is a number. Ids are
    // read from a number or from a text holding one (Cloud sends texts).
    static RequestType fromJson(const json::Node &node, bool isCloud);
};

// Data Center: the request types an issue can be switched to.
struct RequestTypesResponse {
    QList<RequestType> validRequestTypes; // empty when absent

    static RequestTypesResponse fromJson(const json::Node &node, bool isCloud);
};

// An issue's customer-request-type field value.
struct CustomerRequestType {
    QString web; // "_links" "web"; empty when absent
    std::optional<QString> id;
    std::optional<QString> self;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> helpText;
    std::optional<QString> serviceDeskId;
    std::optional<RawObject> iconUrlsJson; // "requestType" "icon" "_links" "iconUrls"
    std::optional<QString> status; // "currentStatus" "status"

    // "requestType" and "currentStatus" must both be objects.
    static CustomerRequestType fromJson(const json::Node &node);
    // The nested shape it was read from, absent members as null; reads back to
    // the same values.
    json::JsonValue toJson() const;
};

} // namespace orvane::models::service_desk
