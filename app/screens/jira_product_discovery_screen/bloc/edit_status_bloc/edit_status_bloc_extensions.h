#pragma once

// Changing an idea's status through the transition picker, then reading the
// idea again and rebuilding its card; picking archive or restore in the card
// options; and the number of fields a card shows.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

namespace orvane::jpd_screen {

// Whether the picker's result reports a transition: a 2xx "result", or the
// "value" of a transition made through its own screen.
bool transitionApplied(const std::optional<QVariantMap> &result);

// Rebuilds the idea's card from a fresh issue body ({"fields": ...}) at its
// place in allCards and searchedCards, keeping its rank. Status, select,
// multi-checkbox and people entries take the fresh value; the others, and the
// entries of fields the project does not list, keep theirs. False when the
// idea has no card or the body has no fields object.
bool refreshIdeaCard(JpdBoardState &board, const QString &ideaKey, const json::Node &issue);

QCoro::Task<> editStatusFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request);

} // namespace orvane::jpd_screen
