#include "app/network/extensions/notifications/notifications_api_calls.h"

#include "app/config_manager/config_manager.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/notifications/notifications_endpoints.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QString listUrl(NotificationsEndpoints value)
{
    return getStringPresentation(value, ConfigManager::instance().getConfig().serverAddonServletPath,
                                 currentBaseUrl());
}

PostOptions formOptions(QString className)
{
    PostOptions options;
    options.className = std::move(className);
    options.contentType = u"application/x-www-form-urlencoded"_s;
    return options;
}

// The reply read as a notification list, absent when it is no readable reply.
std::optional<models::notifications::NotificationListResponse> readReply(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        return std::nullopt;
    const auto response = value.value<ApiResponse>();
    if (response.statusCode < 200 || response.statusCode > 299)
        return std::nullopt;
    auto doc = json::JsonValue::parse(response.body);
    if (doc.isLeft() || !doc.rightValue().node().isObject())
        return std::nullopt;
    try {
        return models::notifications::NotificationListResponse::fromJson(doc.rightValue().node());
    } catch (const json::JsonError &) {
        return std::nullopt;
    }
}

QVariant notificationsPassOn(const QVariant &value) { return value; }
QVariant nothing(const QVariant &) { return QVariant(); }

} // namespace

QString NotificationsApiCalls::formBody(qint64 startAt, int size, const QString &jiraUsername)
{
    return u"startAt="_s + QString::number(startAt) + u"&size="_s + QString::number(size) + u"&jiraUsername="_s +
           QString::fromLatin1(QUrl::toPercentEncoding(jiraUsername));
}

QCoro::Task<qint64> NotificationsApiCalls::getNotificationCount(QString jiraUsername)
{
    const auto account = CurrentAccount::get();
    if (account && account->isCloud)
        co_return 0;
    const QVariant result = co_await ApiService::post(formBody(0, 1, jiraUsername),
                                                      listUrl(NotificationsEndpoints::getNotificationCount), nothing,
                                                      notificationsPassOn, formOptions(u"HomeScreenBloc"_s));
    const auto reply = readReply(result);
    co_return reply && reply->data && reply->data->total ? *reply->data->total : 0;
}

QCoro::Task<QList<NotificationsApiCalls::Notification>> NotificationsApiCalls::getNotificationList(qint64 startAt)
{
    const QVariant result = co_await ApiService::post(formBody(startAt, 20, QString()),
                                                      listUrl(NotificationsEndpoints::getNotificationList), nothing,
                                                      notificationsPassOn, formOptions(u"JiraRepositories"_s));
    const auto reply = readReply(result);
    co_return reply && reply->data && reply->data->values ? *reply->data->values : QList<Notification>{};
}

QCoro::Task<void> NotificationsApiCalls::unregisterFromNotification(QString)
{
    co_return;
}

} // namespace orvane::network
