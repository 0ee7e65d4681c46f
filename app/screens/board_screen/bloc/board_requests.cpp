#include "app/screens/board_screen/bloc/board_requests.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/network/app_service/api_types.h"
#include "app/network/extensions/boards/boards_api_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::board {

namespace {

const QUrl kLoadingIndicator(u"qrc:/Orvane/app_util/dialogs/TransparentLoadingIndicator.qml"_s);

} // namespace

IndicatorHandle LoadingIndicators::open()
{
    if (m_hooks)
        return m_hooks->open();
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return 0;
    NavigatorRoute *route = navigator->showOverlayRoute(kLoadingIndicator);
    if (!route)
        return 0;
    const IndicatorHandle handle = ++m_next;
    m_routes.insert(handle, route);
    return handle;
}

IndicatorHandle LoadingIndicators::openCancellable(std::function<void()> cancelled)
{
    if (m_hooks) {
        const IndicatorHandle handle = m_hooks->open();
        if (m_hooks->cancellable)
            m_hooks->cancellable(handle, std::move(cancelled));
        return handle;
    }
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return 0;
    NavigatorRoute *route = navigator->showOverlayRoute(kLoadingIndicator, {{u"cancellable"_s, true}});
    if (!route)
        return 0;
    QObject::connect(route, &NavigatorRoute::finished, route, [cancelled = std::move(cancelled)](const QVariant &value) {
        if (value.toString() == u"cancel"_s && cancelled)
            cancelled();
    });
    const IndicatorHandle handle = ++m_next;
    m_routes.insert(handle, route);
    return handle;
}

void LoadingIndicators::close(IndicatorHandle handle)
{
    if (handle == 0)
        return;
    if (m_hooks) {
        m_hooks->close(handle);
        return;
    }
    const QPointer<NavigatorRoute> route = m_routes.take(handle);
    if (route && !route->isCompleted())
        AppNavigator::instance()->popRoute(route);
}

std::optional<QString> firstErrorMessage(const QByteArray &body)
{
    const auto parsed = json::JsonValue::parse(body);
    if (!parsed.isRight())
        return std::nullopt;
    const QVariantList messages = parsed.rightValue().toVariant().toMap().value(u"errorMessages"_s).toList();
    if (messages.isEmpty() || messages.first().toString().isEmpty())
        return std::nullopt;
    return messages.first().toString();
}

QString failureText(const std::exception &error)
{
    if (const auto *callback = dynamic_cast<const network::CallbackError *>(&error))
        return callback->text();
    return QString::fromUtf8(error.what());
}

json::JsonValue rankBody(const QString &issueKey, const std::optional<QString> &customFieldId,
                         const QString &rankAfterKey, const QString &rankBeforeKey)
{
    json::ArrayWriter keys;
    keys.push(issueKey);
    json::ObjectWriter body;
    body.add("issueKeys", std::move(keys));
    if (customFieldId)
        body.add("customFieldId", *customFieldId);
    if (!rankAfterKey.isEmpty())
        body.add("rankAfterKey", rankAfterKey);
    if (!rankBeforeKey.isEmpty())
        body.add("rankBeforeKey", rankBeforeKey);
    return std::move(body).build();
}

QCoro::Task<bool> setCardFlag(QString issueKey, bool flagged, QMessageLogger::CategoryFunction category)
{
    std::optional<bool> done;
    try {
        if (flagged)
            done = co_await network::BoardsApiCalls::addFlag(issueKey);
        else
            done = co_await network::BoardsApiCalls::removeFlag(issueKey);
    } catch (const std::exception &e) {
        qCWarning(category) << "the flag request failed:" << e.what();
        const QString reason = network::failureWords(failureText(e));
        CommonFunctions::showToast(flagged ? network::flagNotAdded(reason) : network::flagNotRemoved(reason));
    }
    co_return done.value_or(false);
}

DeletionAnswer readDeletion(const std::optional<QVariantMap> &result)
{
    if (!result)
        return {};
    const QString notDeleted =
        localization::AppLocalization::current()->text(u"issueNotDeleted"_s, u"The issue could not be deleted."_s);
    const QVariant reply = result->value(u"result"_s);
    if (reply.metaType() != QMetaType::fromType<network::ApiResponse>())
        return {false, network::failureWithReason(notDeleted, network::failureWords(reply))};
    const auto response = reply.value<network::ApiResponse>();
    if (response.statusCode == 204)
        return {true, std::nullopt};
    return {false, network::failureWithReason(notDeleted, network::failureWords(QVariant::fromValue(response)))};
}

} // namespace orvane::board
