#include "app/core_widgets/fields/models/field_item.h"

namespace orvane::fields {

namespace {

// A project candidate as the server values read it: "id", "key", "name",
// "avatarUrls".
json::JsonValue projectJson(const responses::project_meta_data::ProjectMetaData &project)
{
    json::ObjectWriter out;
    out.add("id", project.id);
    out.add("key", project.key);
    out.add("name", project.name);
    if (project.avatarUrls)
        out.add("avatarUrls", project.avatarUrls->toJson());
    else
        out.addNull("avatarUrls");
    return std::move(out).build();
}

} // namespace

json::JsonValue fieldItemToJson(const FieldItem &item)
{
    return std::visit(
        [](const auto &value) -> json::JsonValue {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, json::JsonValue>)
                return value;
            else if constexpr (std::is_same_v<T, responses::project_meta_data::ProjectMetaData>)
                return projectJson(value);
            else if constexpr (std::is_same_v<T, asset_management::object_schema_model::ObjectSchema>)
                return value.toMap(); // its toJson is the text form
            else
                return value.toJson();
        },
        item);
}

const json::JsonValue *fieldItemJson(const FieldItem &item)
{
    return std::get_if<json::JsonValue>(&item);
}

} // namespace orvane::fields
