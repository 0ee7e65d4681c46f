#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_edit_sheets.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {
const QUrl kRenameSheet(u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdRenameViewSheet.qml"_s);
const QUrl kEmojiDialog(u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdEmojiDialog.qml"_s);

// Shows the overlay and waits for its close; nothing without a navigator.
QCoro::Task<QVariant> showAndWait(const QUrl &overlay, QVariantMap properties)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator) {
        qCWarning(lcJpd) << "no navigator to show a view edit sheet on";
        co_return QVariant();
    }
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(overlay, properties);
    co_return co_await NavigatorRoute::awaitResult(route);
}

} // namespace

QString emojiHexOf(const QString &emoji)
{
    QStringList parts;
    for (const char32_t cp : emoji.toUcs4())
        parts << QString::number(uint(cp), 16);
    return parts.join(u", "_s);
}

QVariantMap renameAnswer(const QVariant &closed)
{
    const QVariantMap map = closed.toMap();
    if (map.value(u"updated"_s) != QVariant(true))
        return {};
    return {{u"name"_s, map.value(u"name"_s).toString()}};
}

QVariantMap emojiAnswer(const QVariant &closed)
{
    const QString hex = emojiHexOf(closed.toMap().value(u"emoji"_s).toString());
    if (hex.isEmpty())
        return {};
    return {{u"emoji"_s, hex}};
}

QCoro::Task<> renameViewFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request)
{
    QPointer<JiraProductDiscoveryBloc> guarded(&bloc);
    QVariantMap properties;
    properties.insert(QStringLiteral("name"), request.currentName);
    const QVariant closed = co_await showAndWait(kRenameSheet, properties);
    if (guarded && request.answer)
        *request.answer = renameAnswer(closed);
}

QCoro::Task<> pickEmojiFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request)
{
    QPointer<JiraProductDiscoveryBloc> guarded(&bloc);
    const QVariantMap properties;
    const QVariant closed = co_await showAndWait(kEmojiDialog, properties);
    if (guarded && request.answer)
        *request.answer = emojiAnswer(closed);
}

} // namespace orvane::jpd_screen
