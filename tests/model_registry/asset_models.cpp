// The Assets models. Names are "assets.<Class>"; a class declared under the
// same name in several model files carries its file ("assets.attribute_entrie.User").

#include "tests/model_registry/model_registry.h"

#include "app/screens/asset_management/object_details_screen/models/bitbucket_repo_model.h"
#include "app/screens/asset_management/objects_list_screen/models/object_model.h"

using namespace orvane::asset_management;
using orvane::json::Node;

#define ORVANE_REGISTER_ASSET_MODEL(name, Type) \
    ORVANE_REGISTER_MODEL(name, [](const Node &n) { return Type::fromJson(n).toJson(); })

ORVANE_REGISTER_ASSET_MODEL("assets.AssetObject", object_model::AssetObject);
ORVANE_REGISTER_ASSET_MODEL("assets.Attributes", object_model::Attributes);
ORVANE_REGISTER_ASSET_MODEL("assets.ObjectAttributeValues", object_model::ObjectAttributeValues);
ORVANE_REGISTER_ASSET_MODEL("assets.Avatar", object_model::Avatar);
ORVANE_REGISTER_ASSET_MODEL("assets.ObjectType", object_model::ObjectType);
ORVANE_REGISTER_ASSET_MODEL("assets.ObjecttypeIcon", object_model::ObjecttypeIcon);
ORVANE_REGISTER_ASSET_MODEL("assets.BitbucketRepo", bitbucket_repo_model::BitbucketRepo);
