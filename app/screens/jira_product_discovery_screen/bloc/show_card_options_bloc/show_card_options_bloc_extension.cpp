/*
 * Shows the card options sheet for one idea and turns its answer into an archive or restore event
 * for the bloc. The flow tells the sheet whether the current view holds archived ideas, waits for
 * the result, and adds the event if there is one.
 */
#include "app/screens/jira_product_discovery_screen/bloc/show_card_options_bloc/show_card_options_bloc_extension.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {
const QUrl kCardOptions(u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdCardOptionsSheet.qml"_s);
}

std::optional<JiraProductDiscoveryEvent> cardOptionsEvent(const QVariant &result, const QString &ideaKey)
{
    const QVariantMap map = result.toMap();
    // The key's presence is tested apart from its value, because false is a real answer:
    // {"archive": false} restores the idea, while a map without the key asks for nothing.
    if (!map.contains(u"archive"_s))
        return std::nullopt;
    if (map.value(u"archive"_s).toBool())
        return ArchiveIdea{ideaKey};
    return UnarchiveIdea{ideaKey};
}

QCoro::Task<> cardOptionsFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request)
{
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(AnalyticsEventKey::jpdCardOptions);
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator) {
        qCWarning(lcJpd) << "no navigator yet to show the card options on";
        co_return;
    }
    QPointer<JiraProductDiscoveryBloc> guarded(&bloc);
    // Without a current view, or with the flag unset, the sheet is told false.
    const bool containsArchived = bloc.board().currentView && bloc.board().currentView->containsArchived.value_or(false);
    const QVariantMap properties{{u"containsArchived"_s, containsArchived}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kCardOptions, properties);
    const QVariant result = co_await NavigatorRoute::awaitResult(route);
    // The bloc may have gone during the wait. The request was taken by value, so its idea key is
    // still valid here.
    if (!guarded)
        co_return;
    if (const auto event = cardOptionsEvent(result, request.ideaKey))
        guarded->add(*event);
}

} // namespace orvane::jpd_screen
