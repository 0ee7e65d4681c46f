#include "app/screens/asset_management/object_details_screen/activity_tab/view/object_activity_tab_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/network/app_service/failure_words.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core_widgets/web_view_utils/site_link.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/extensions/asset/asset_api_calls.h"

#include <QLoggingCategory>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcObjectActivity)

namespace orvane::object_activity {

void ObjectActivityTabController::setBloc(ObjectActivityBloc *bloc)
{
    if (m_bloc == bloc)
        return;
    m_bloc = bloc;
    Q_EMIT blocChanged();
}

bool ObjectActivityTabController::openLink(const QString &href)
{
    return webview::openSiteLink(href);
}

QString ObjectActivityTabController::failureText(const std::exception &e)
{
    // The fixed text names the action; the reason follows in words (Jira's
    // "errorMessages" or "errors", else the kind of failure): never empty.
    const QString action = localization::AppLocalization::current()->text(u"commentNotAdded"_s,
                                                                            u"The comment could not be added."_s);
    QString reason;
    if (const auto *asset = dynamic_cast<const network::AssetApiError *>(&e); asset && asset->response())
        reason = network::failureWords(QVariant::fromValue(*asset->response()));
    else if (const auto *callback = dynamic_cast<const network::CallbackError *>(&e))
        reason = network::failureWords(callback->text());
    else
        reason = network::failureWords(QString::fromUtf8(e.what()));
    return network::failureWithReason(action, reason);
}

bool ObjectActivityTabController::sendComment(const QString &text)
{
    if (!m_bloc || m_sending || text.trimmed().isEmpty())
        return false;
    const QString objectId = m_bloc->object().id.value_or(QString());
    if (objectId.isEmpty())
        return false;
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsAddComment);
    m_sending = true;
    Q_EMIT sendingChanged();
    runDetached(send(text, objectId, m_bloc->workspaceId()), u"send an object comment"_s);
    return true;
}

QCoro::Task<> ObjectActivityTabController::send(QString text, QString objectId, QString workspaceId)
{
    QPointer<ObjectActivityTabController> self(this);
    NavigatorRoute *indicatorRoute =
        CommonFunctions::context() ? CommonFunctions::showTransparentLoadingIndicator() : nullptr;
    QPointer<NavigatorRoute> indicator(indicatorRoute);

    std::optional<CommentActivity> created;
    std::optional<QString> failure;
    try {
        auto call = network::AssetApiCalls::addCommentToObject(
            asset_management::object_activity::commentDocument(text), objectId, workspaceId);
        created = co_await std::move(call);
    } catch (const std::exception &e) {
        failure = failureText(e);
    }
    if (indicator && !indicator->isCompleted())
        AppNavigator::instance()->popRoute(indicator);
    if (!self)
        co_return;
    m_sending = false;
    Q_EMIT sendingChanged();
    if (failure) {
        CommonFunctions::showToast(*failure);
        Q_EMIT commentFailed(*failure);
        co_return;
    }
    Q_EMIT commentSent();
    if (!m_bloc)
        co_return;
    if (created) {
        m_bloc->add(AddCommentToList{*created});
    } else {
        // The site took the comment without sending it back: the first page
        // shows it.
        m_bloc->add(GetObjectActivity{m_bloc->workspaceId(), m_bloc->object(), AppNavigator::instance()});
    }
}

} // namespace orvane::object_activity

#include "moc_object_activity_tab_controller.cpp"
