/*
 * Keeps one app-wide table from flow to handler and runs the handler that a request names. Modules
 * fill the table through the static methods, so every registry object sees the same entries. A
 * request without an entry is only logged.
 */
#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"

#include "app/network/jira_product_discovery_responses/jpd_members.h"

namespace orvane::jpd_screen {

QHash<int, JpdFlowRegistry::Handler> &JpdFlowRegistry::handlers()
{
    static QHash<int, Handler> map;
    return map;
}

void JpdFlowRegistry::registerFlow(JpdFlow flow, Handler handler) { handlers().insert(int(flow), std::move(handler)); }

void JpdFlowRegistry::unregisterFlow(JpdFlow flow) { handlers().remove(int(flow)); }

QCoro::Task<> JpdFlowRegistry::run(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request)
{
    const auto it = handlers().constFind(int(request.flow));
    if (it == handlers().cend()) {
        qCInfo(lcJpd) << "no Product Discovery flow is registered for" << int(request.flow);
        co_return;
    }
    // This copy keeps the callable alive while its coroutine is suspended, even if the flow is
    // replaced or unregistered meanwhile.
    const Handler handler = it.value();
    try {
        co_await handler(bloc, std::move(request));
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "a Product Discovery flow failed:" << e.what();
    }
}

} // namespace orvane::jpd_screen
