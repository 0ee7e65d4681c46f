#pragma once

// Sorting the board's cards by the view's sort fields, most significant
// first, with the rank order deciding ties on the last level. The order is
// total: values the fields cannot order (a status or user not found, an
// absent date or multi-checkbox value) count as missing and go last in both
// directions; values of different types order numbers before texts.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

namespace orvane::jpd_screen {

// Sorts shownCards in place (stable).
void sortCardsFunc(JpdBoardState &state);

// -1, 0 or 1: how a compares with b under the state's sort fields.
int compareCards(const JpdBoardState &state, const JpdCard &a, const JpdCard &b);

} // namespace orvane::jpd_screen
