/*
 * Expands the shared field-model definitions macro for Content and CannedResponse.
 */
#include "app/network/service_desk_responses/canned_response.h"

namespace orvane::models::service_desk {

ORVANE_FIELD_MODEL_DEFINITIONS(Content)
ORVANE_FIELD_MODEL_DEFINITIONS(CannedResponse)

} // namespace orvane::models::service_desk
