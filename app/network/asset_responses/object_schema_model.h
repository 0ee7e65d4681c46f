#pragma once

// An Assets object schema, the top level of the Assets browser. The saved
// home-page selection keeps it as JSON text, so besides the map reader and
// writer it has a text form.

#include "app/core/json/json.h"

#include <QString>

#include <optional>

namespace orvane::asset_management::object_schema_model {

struct ObjectSchema {
    std::optional<QString> workspaceId;
    std::optional<QString> globalId;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> objectSchemaKey;
    std::optional<QString> status;
    std::optional<QString> description;
    std::optional<QString> atlassianTemplateId;
    std::optional<QString> created;
    std::optional<QString> updated;
    std::optional<qint64> objectCount;
    std::optional<qint64> objectTypeCount;
    std::optional<bool> canManage;
    std::optional<qint64> idAsInt;

    // A JSON null gives a schema with every member absent.
    static ObjectSchema fromMap(const json::Node &node);
    // All fourteen members, absent ones as null.
    json::JsonValue toMap() const;
    // The JSON text of toMap.
    QString toJson() const;
    // Reads the text form; a text that is not JSON, or not a schema, throws JsonError.
    static ObjectSchema fromJson(const QString &text);
    // "ObjectSchema(workspaceId: …, …, idAsInt: …)", absent members as
    // "null"; for log lines only.
    QString toString() const;

    bool operator==(const ObjectSchema &) const = default;
};

} // namespace orvane::asset_management::object_schema_model
