#pragma once

// The ideas of a project and the cards made of them: reading the idea
// search, choosing the ideas of the current view, building one card per idea,
// and the current view's filtering, sorting and group-by fields.

#include "app/network/app_service/api_types.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

namespace orvane::jpd_screen {

// Reads a 200 answer of the idea search into statuses, issue types, users
// (the unassigned entry first), then the view's fields, then the ideas. The
// tables are read from the body, or from its "data" object when it has one.
// Returns false (and changes nothing) for a failed or refused search.
bool readIdeaSearch(JpdBoardState &state, const std::optional<network::ApiResponse> &reply);

// Whether an idea belongs to the current view: the archived ideas for a view
// of archived ideas, the others otherwise.
bool belongsToCurrentView(const JpdBoardState &state, const ideas::JiraProductDiscoveryIssues &idea);

// Rebuilds `ideas` from `allIdeas` and one card per idea into the three card
// lists. An idea that cannot be built is logged and skipped.
void configIssues(JpdBoardState &state);

// One card of an idea; throws when the idea cannot be built (no fields
// object, an unknown idea type, a rank that is not text).
CardPtr buildCard(const JpdBoardState &state, const ideas::JiraProductDiscoveryIssues &idea);

// Fills groupByField, filteringFields and sortingFields from the current view;
// a step that fails keeps its previous value and empties its view entries.
void configFieldsSortersAndGroupByFields(JpdBoardState &state);

} // namespace orvane::jpd_screen
