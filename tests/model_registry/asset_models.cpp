// The Assets models. Names are "assets.<Class>"; a class declared under the
// same name in several model files carries its file ("assets.attribute_entrie.User").

#include "tests/model_registry/model_registry.h"

#include "app/network/asset_responses/object_activity_models.h"
#include "app/network/asset_responses/bitbucket_repo_model.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/network/asset_responses/attribute_entrie_model.h"
#include "app/network/asset_responses/object_model.h"
#include "app/network/asset_responses/object_schema_attribute.h"
#include "app/network/asset_responses/schema_objecttype_model.h"

using namespace orvane::asset_management;
using orvane::json::Node;

// Registers, for each Assets model, a function that reads the model from a JSON node and returns
// what the model itself writes back, so the result shows what survives the passage through the
// class. Classes with fromJson and toJson go through the local macro, and the one with other
// method names is registered by hand. The lambdas capture nothing and keep no state between calls.
#define ORVANE_REGISTER_ASSET_MODEL(name, Type) \
    ORVANE_REGISTER_MODEL(name, [](const Node &n) { return Type::fromJson(n).toJson(); })

ORVANE_REGISTER_ASSET_MODEL("assets.AssetObject", object_model::AssetObject);
// The unqualified name belongs to the object_model class. object_details_model has an Attributes
// class as well, registered as assets.object_details.Attributes, so the namespace in the second
// argument decides which one is read.
ORVANE_REGISTER_ASSET_MODEL("assets.Attributes", object_model::Attributes);
ORVANE_REGISTER_ASSET_MODEL("assets.ObjectAttributeValues", object_model::ObjectAttributeValues);
ORVANE_REGISTER_ASSET_MODEL("assets.Avatar", object_model::Avatar);
ORVANE_REGISTER_ASSET_MODEL("assets.ObjectType", object_model::ObjectType);
ORVANE_REGISTER_ASSET_MODEL("assets.ObjecttypeIcon", object_model::ObjecttypeIcon);
ORVANE_REGISTER_ASSET_MODEL("assets.Links", object_model::Links);
ORVANE_REGISTER_ASSET_MODEL("assets.BitbucketRepo", bitbucket_repo_model::BitbucketRepo);
ORVANE_REGISTER_ASSET_MODEL("assets.ObjectSchemaAttribute", object_schema_attribute::ObjectSchemaAttribute);
ORVANE_REGISTER_ASSET_MODEL("assets.DefaultType", object_schema_attribute::DefaultType);
// ReferenceType and the two entries after it come from object_details_model, whose ObjectDetails
// and Attributes are registered in asset_details_models.cpp. A change to that header therefore
// touches the entries of both files.
ORVANE_REGISTER_ASSET_MODEL("assets.ReferenceType", object_details_model::ReferenceType);
ORVANE_REGISTER_ASSET_MODEL("assets.ReferenceObjectType", object_details_model::ReferenceObjectType);
ORVANE_REGISTER_ASSET_MODEL("assets.ReferencedObject", object_details_model::ReferencedObject);
ORVANE_REGISTER_ASSET_MODEL("assets.AttributeEntrie", attribute_entrie_model::AttributeEntrie);
ORVANE_REGISTER_ASSET_MODEL("assets.Project", attribute_entrie_model::Project);
ORVANE_REGISTER_ASSET_MODEL("assets.attribute_entrie.User", attribute_entrie_model::User);
ORVANE_REGISTER_ASSET_MODEL("assets.Status", attribute_entrie_model::Status);
ORVANE_REGISTER_ASSET_MODEL("assets.SchemaObjecttype", schema_objecttype_model::SchemaObjecttype);
// The local macro spells out fromJson and toJson, so it cannot serve ObjectSchema, which is read
// with fromMap and written with toMap. The lambda is written out here for that reason.
ORVANE_REGISTER_MODEL("assets.ObjectSchema",
                      [](const Node &n) { return object_schema_model::ObjectSchema::fromMap(n).toMap(); });
ORVANE_REGISTER_ASSET_MODEL("assets.ObjectActivity", object_activity::ObjectActivity);
ORVANE_REGISTER_ASSET_MODEL("assets.Activities", object_activity::Activities);
ORVANE_REGISTER_ASSET_MODEL("assets.CommentActivity", object_activity::CommentActivity);
ORVANE_REGISTER_ASSET_MODEL("assets.HistoryActivity", object_activity::HistoryActivity);
ORVANE_REGISTER_ASSET_MODEL("assets.Body", object_activity::Body);

#undef ORVANE_REGISTER_ASSET_MODEL
