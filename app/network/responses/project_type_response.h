#pragma once

// The project-type list, wrapped as {"allTypes": list}.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::project_type_response {

struct AllTypes {
    std::optional<QString> key;
    std::optional<QString> formattedKey;
    std::optional<QString> descriptionI18nKey;
    std::optional<QString> icon; // Base64 of a vector image
    std::optional<QString> color;

    static AllTypes fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const AllTypes &) const = default;
};

struct ProjectTypeResponse {
    std::optional<QList<AllTypes>> allTypes;

    static ProjectTypeResponse fromJson(const json::Node &node);
    // "allTypes" only when present, else {}.
    json::JsonValue toJson() const;
    bool operator==(const ProjectTypeResponse &) const = default;
};

} // namespace orvane::responses::project_type_response
