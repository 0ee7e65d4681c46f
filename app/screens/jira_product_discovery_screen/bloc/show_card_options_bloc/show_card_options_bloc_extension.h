#pragma once

// The card options of an idea (a long press on its summary): one entry that
// archives the idea, or restores it in a view of archived ideas.

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_event.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"

#include <QCoro/QCoroTask>

namespace orvane::jpd_screen {

QCoro::Task<> cardOptionsFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request);

// What the sheet's result asks for: the archive or restore event of the idea,
// or none (dismissed).
std::optional<JiraProductDiscoveryEvent> cardOptionsEvent(const QVariant &result, const QString &ideaKey);

} // namespace orvane::jpd_screen
