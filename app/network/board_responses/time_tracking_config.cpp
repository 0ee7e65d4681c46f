#include "app/network/board_responses/time_tracking_config.h"

namespace orvane::models {

ORVANE_FIELD_MODEL_DEFINITIONS(Symbols)
ORVANE_FIELD_MODEL_DEFINITIONS(TimeTrackingConfig)

} // namespace orvane::models
