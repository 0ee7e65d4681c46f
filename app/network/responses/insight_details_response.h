#pragma once

// One Insight object of a Server or Data Center site as its object service
// returns it: identity, avatar, type and the attributes with their
// definitions and first value. Members the object page does not read are
// still checked for their JSON type but not kept. The attribute, definition
// and value records are this file's own (the Assets object details have
// records of the same names with other members).

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::insight_details_response {

struct InsightDetailsResponseObjectTypeIcon {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> url48;

    static InsightDetailsResponseObjectTypeIcon fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const InsightDetailsResponseObjectTypeIcon &) const = default;
};

struct InsightDetailsResponseObjectType {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<InsightDetailsResponseObjectTypeIcon> icon;
    std::optional<qint64> objectSchemaId;

    static InsightDetailsResponseObjectType fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const InsightDetailsResponseObjectType &) const = default;
};

struct InsightDetailsResponseAvatar {
    std::optional<QString> url48;

    static InsightDetailsResponseAvatar fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const InsightDetailsResponseAvatar &) const = default;
};

struct ObjectTypeAttributeDefaultType {
    std::optional<qint64> id;
    std::optional<QString> name; // as the object service gives it ("Text", "Date", …)

    static ObjectTypeAttributeDefaultType fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const ObjectTypeAttributeDefaultType &) const = default;
};

struct ObjectTypeAttributeReferenceType {
    std::optional<qint64> id;
    std::optional<QString> name;

    static ObjectTypeAttributeReferenceType fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const ObjectTypeAttributeReferenceType &) const = default;
};

// The definition of an attribute.
struct ObjectTypeAttribute {
    std::optional<json::JsonValue> id; // any JSON value, as it comes
    std::optional<QString> name;
    std::optional<bool> label; // the attribute that names the object
    std::optional<ObjectTypeAttributeDefaultType> defaultType;
    std::optional<InsightDetailsResponseObjectType> referenceObjectType;

    static ObjectTypeAttribute fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const ObjectTypeAttribute &) const = default;
};

struct ObjectAttributeValues {
    std::optional<QString> value;
    std::optional<QString> displayValue;

    static ObjectAttributeValues fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const ObjectAttributeValues &) const = default;
};

// One attribute; only its first value is kept.
struct Attribute {
    std::optional<qint64> id;
    std::optional<ObjectTypeAttribute> objectTypeAttribute;
    std::optional<ObjectAttributeValues> objectAttributeValues;

    static Attribute fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Attribute &) const = default;
};

struct InsightDetailsResponse {
    std::optional<qint64> id;
    std::optional<QString> label;
    std::optional<QString> objectKey;
    std::optional<InsightDetailsResponseAvatar> avatar;
    std::optional<InsightDetailsResponseObjectType> objectType;
    std::optional<QList<Attribute>> attributes;
    std::optional<QString> name;

    static InsightDetailsResponse fromJson(const json::Node &node);
    // The kept members.
    json::JsonValue toJson() const;
    bool operator==(const InsightDetailsResponse &) const = default;
};

} // namespace orvane::responses::insight_details_response
