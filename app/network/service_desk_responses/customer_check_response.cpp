/*
 * Expands the shared field-model definitions macro for the five customer-check structs that the
 * header declares.
 */
#include "app/network/service_desk_responses/customer_check_response.h"

namespace orvane::models::service_desk {

ORVANE_FIELD_MODEL_DEFINITIONS(Avatars)
ORVANE_FIELD_MODEL_DEFINITIONS(TimeZone)
ORVANE_FIELD_MODEL_DEFINITIONS(Language)
ORVANE_FIELD_MODEL_DEFINITIONS(User)
ORVANE_FIELD_MODEL_DEFINITIONS(CustomerCheck)

} // namespace orvane::models::service_desk
