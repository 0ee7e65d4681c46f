/*
 * Shows the card configuration sheet and applies the pinned-field count it returns. The flow hands
 * the sheet a form object whose check accepts or refuses the typed text, then waits for the
 * route's result. A valid, changed count is set on the bloc first and then queued as a save event.
 */
#include "app/screens/jira_product_discovery_screen/bloc/project_configuration_bloc/project_configuration_bloc_extension.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {
const QUrl kCardConfiguration(
    u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdCardConfigurationSheet.qml"_s);
}

std::optional<int> pinnedCountOf(const QString &text)
{
    // The pattern rules out signs, which toInt() alone would accept: "+5" gives none, while " 07 "
    // is trimmed and gives 7.
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Digits can still overflow an int, which clears ok, and "0" passes the pattern but is no
    // valid count.
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

QVariant JpdCardConfigurationForm::accept(const QString &text) const
{
    const auto n = pinnedCountOf(text);
    return n ? QVariant(*n) : QVariant();
}

void applyPinnedCount(JiraProductDiscoveryBloc &bloc, const QVariant &result)
{
    // A result that is no map converts to an empty one, so it changes nothing.
    const QVariantMap map = result.toMap();
    if (!map.contains(u"value"_s))
        return;
    bool ok = false;
    const int value = map.value(u"value"_s).toInt(&ok);
    // The range is checked again because the result arrives as a loose QVariant. An unchanged
    // count is dropped, which avoids a needless save.
    if (!ok || value <= 0 || value == bloc.numberOfPinnedFields())
        return;
    bloc.updateVariable(value);
    SaveJpdNumberOfPinnedFields e;
    e.numberOfPinnedFields = value;
    bloc.add(e);
}

QCoro::Task<> projectConfigurationFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest)
{
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(AnalyticsEventKey::jpdCardConfiguration);
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator) {
        qCWarning(lcJpd) << "no navigator yet to show the card configuration on";
        co_return;
    }
    // The bloc may be destroyed while the sheet is open, and the form, being its child, goes with
    // it. Both are therefore held by QPointer and tested after the wait.
    QPointer<JiraProductDiscoveryBloc> guarded(&bloc);
    QPointer<JpdCardConfigurationForm> form = new JpdCardConfigurationForm(bloc.numberOfPinnedFields(), &bloc);
    const QVariantMap properties{{u"form"_s, QVariant::fromValue<QObject *>(form.data())}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kCardConfiguration, properties);
    const QVariant result = co_await NavigatorRoute::awaitResult(route);
    if (form)
        form->deleteLater();
    if (guarded)
        applyPinnedCount(*guarded, result);
}

} // namespace orvane::jpd_screen

#include "moc_project_configuration_bloc_extension.cpp"
