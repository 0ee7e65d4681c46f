// The Assets object page's models: the object details, the reference
// information, connected issues, media access and attachments, and the
// Insight object of a Data Center site.

#include "tests/model_registry/model_registry.h"

#include "app/network/responses/insight_details_response.h"
#include "app/network/asset_responses/asset_attachments_model.h"
#include "app/network/asset_responses/connected_ticket_model.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_reference_info_model.h"

using namespace orvane::asset_management;
using orvane::json::Node;
namespace insight = orvane::responses::insight_details_response;

// Converts a JSON node to a model and back for classes that have a static fromJson and a toJson,
// and registers each conversion under a string name. The local macro builds the same kind of
// captureless lambda for every class, so an entry needs just its name and its type. The model is a
// temporary that lives for one expression, so nothing is carried over from one call to the next.
#define ORVANE_REGISTER_DETAILS_MODEL(name, Type) \
    ORVANE_REGISTER_MODEL(name, [](const Node &n) { return Type::fromJson(n).toJson(); })

ORVANE_REGISTER_DETAILS_MODEL("assets.ObjectDetails", object_details_model::ObjectDetails);
// object_model has an Attributes class too, registered as assets.Attributes, so this entry carries
// the file part to keep the two names distinct. The same holds for ObjectAttributeValues below.
ORVANE_REGISTER_DETAILS_MODEL("assets.object_details.Attributes", object_details_model::Attributes);
ORVANE_REGISTER_DETAILS_MODEL("assets.object_details.ObjectTypeAttribute", object_details_model::ObjectTypeAttribute);
ORVANE_REGISTER_DETAILS_MODEL("assets.object_details.ObjectAttributeValues",
                              object_details_model::ObjectAttributeValues);
ORVANE_REGISTER_DETAILS_MODEL("assets.ExtendedInfo", object_details_model::ExtendedInfo);
ORVANE_REGISTER_DETAILS_MODEL("assets.ObjectReferenceInfo", object_reference_info_model::ObjectReferenceInfo);
ORVANE_REGISTER_DETAILS_MODEL("assets.ReferenceTypes", object_reference_info_model::ReferenceTypes);
ORVANE_REGISTER_DETAILS_MODEL("assets.object_reference_info.ObjectType", object_reference_info_model::ObjectType);
ORVANE_REGISTER_DETAILS_MODEL("assets.object_reference_info.Icon", object_reference_info_model::Icon);
ORVANE_REGISTER_DETAILS_MODEL("assets.ConnectedTicket", connected_ticket_model::ConnectedTicket);
ORVANE_REGISTER_DETAILS_MODEL("assets.connected_ticket.Status", connected_ticket_model::Status);
// The macro parameter is also spelled Type, but it is replaced just once, so this entry calls
// connected_ticket_model::Type::fromJson(n).
ORVANE_REGISTER_DETAILS_MODEL("assets.connected_ticket.Type", connected_ticket_model::Type);
ORVANE_REGISTER_DETAILS_MODEL("assets.connected_ticket.Priority", connected_ticket_model::Priority);
ORVANE_REGISTER_DETAILS_MODEL("assets.ObjectMediaCredentials", asset_attachments_model::ObjectMediaCredentials);
ORVANE_REGISTER_DETAILS_MODEL("assets.AssetAttachments", asset_attachments_model::AssetAttachments);
ORVANE_REGISTER_DETAILS_MODEL("assets.asset_attachments.MediaClientConfig", asset_attachments_model::MediaClientConfig);
// The alias is needed because this namespace lies under orvane::responses, outside the using
// directive for orvane::asset_management.
ORVANE_REGISTER_DETAILS_MODEL("insight.InsightDetailsResponse", insight::InsightDetailsResponse);
ORVANE_REGISTER_DETAILS_MODEL("insight.Attribute", insight::Attribute);

#undef ORVANE_REGISTER_DETAILS_MODEL
