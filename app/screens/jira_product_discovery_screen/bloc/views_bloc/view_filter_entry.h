#pragma once

// The filter entry that the update-view input carries for one filtering
// field, built from the field's kind and its chosen values and condition.

#include "app/core/json/json.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_kinds.h"

#include <optional>

namespace orvane::jpd_screen {

// {"kind": ..., "field": key, "values": [...]}; {} for a kind that does not
// filter.
json::JsonValue viewFilterEntry(JiraProductDiscoveryFieldFactoryType kind,
                                               const JiraProductDiscoveryField &field);

} // namespace orvane::jpd_screen
