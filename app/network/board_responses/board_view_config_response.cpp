#include "app/network/board_responses/board_view_config_response.h"

namespace orvane::models::board_view {

ORVANE_FIELD_MODEL_DEFINITIONS(QuickFilters)
ORVANE_FIELD_MODEL_DEFINITIONS(Columns)
ORVANE_FIELD_MODEL_DEFINITIONS(StatisticConfig)
ORVANE_FIELD_MODEL_DEFINITIONS(CurrentViewConfig)
ORVANE_FIELD_MODEL_DEFINITIONS(BoardFiltersResponse)

} // namespace orvane::models::board_view
