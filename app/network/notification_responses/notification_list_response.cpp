/*
 * Expands the shared field-model macro once for each notification model that the header declares.
 */
#include "app/network/notification_responses/notification_list_response.h"

namespace orvane::models::notifications {

ORVANE_FIELD_MODEL_DEFINITIONS(SingleJiraNotification)
ORVANE_FIELD_MODEL_DEFINITIONS(Data)
ORVANE_FIELD_MODEL_DEFINITIONS(NotificationListResponse)

} // namespace orvane::models::notifications
