#pragma once

// One candidate or chosen value of a field: a raw JSON value of a REST answer
// (option maps, texts, numbers) or one of the typed results the lookups give.
// Equality is the value's own: two maps are equal member by member, two users
// by their own rule.

#include "app/core/json/json.h"
#include "app/network/responses/issue_link_types.h"
#include "app/network/responses/jira_tempo_user_data_response.h"
#include "app/network/responses/jira_user.h"
#include "app/network/responses/project_meta_data.h"
#include "app/network/asset_responses/bitbucket_repo_model.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/network/asset_responses/attribute_entrie_model.h"
#include "app/network/asset_responses/object_model.h"
#include "app/network/asset_responses/schema_objecttype_model.h"

#include <QList>

#include <optional>
#include <variant>

namespace orvane::fields {

using FieldItem = std::variant<json::JsonValue,
                               responses::jira_user::JiraUser,
                               responses::jira_tempo_user_data_response::JiraTempoUser,
                               responses::project_meta_data::ProjectMetaData,
                               responses::issue_link_types::IssueLinkTypeResponse,
                               asset_management::object_model::AssetObject,
                               asset_management::bitbucket_repo_model::BitbucketRepo,
                               asset_management::schema_objecttype_model::SchemaObjecttype,
                               asset_management::object_schema_model::ObjectSchema,
                               asset_management::object_details_model::ReferencedObject,
                               asset_management::attribute_entrie_model::AttributeEntrie>;

using FieldItems = QList<FieldItem>;

// What a form sends for a field; absent when the model has nothing to send.
using ServerValue = std::optional<json::JsonValue>;

// The item as JSON: a raw value as it is, a typed one through its toJson.
json::JsonValue fieldItemToJson(const FieldItem &item);

// The JSON value of a raw item, or null for a typed one.
const json::JsonValue *fieldItemJson(const FieldItem &item);

} // namespace orvane::fields
