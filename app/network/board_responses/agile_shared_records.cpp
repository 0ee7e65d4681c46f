#include "app/network/board_responses/agile_shared_records.h"

namespace orvane::models::agile {

ORVANE_FIELD_MODEL_DEFINITIONS(EpicConfig)
ORVANE_FIELD_MODEL_DEFINITIONS(SprintConfig)
ORVANE_FIELD_MODEL_DEFINITIONS(UserConfig)
ORVANE_FIELD_MODEL_DEFINITIONS(KeyAndDisplayName)
ORVANE_FIELD_MODEL_DEFINITIONS(Owner)
ORVANE_FIELD_MODEL_DEFINITIONS(Values)
ORVANE_FIELD_MODEL_DEFINITIONS(Swimlanes)
ORVANE_FIELD_MODEL_DEFINITIONS(Statistic)

} // namespace orvane::models::agile
