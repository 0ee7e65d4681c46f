#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/issue_deletion_controller.h"

#include "app/core/coro.h"
#include <QQmlEngine>
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/issues/issues_api_calls.h"

#include <QLoggingCategory>

#include <exception>
#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcIssueDeletion, "orvane.delete")

namespace orvane {

namespace {
const QUrl kDeleteDialog(u"qrc:/Orvane/app_util/issue_actions/DeleteIssueDialog.qml"_s);
}

IssueDeletionController::IssueDeletionController(QString issueKey, QObject *parent)
    : QObject(parent), m_issueKey(std::move(issueKey))
{
}

void IssueDeletionController::confirm(QQuickItem *dialog)
{
    if (m_running)
        return;
    m_running = true;
    emit runningChanged();
    send(QPointer<QQuickItem>(dialog));
}

QCoro::Task<> IssueDeletionController::send(QPointer<QQuickItem> dialog)
{
    // failure words: the dialog's result, a refusal or why no request went,
    // is told by the caller that opened it (board::readDeletion).
    QVariant response;
    auto self = guard(this);
    try {
        response = co_await network::IssuesApiCalls::deleteIssue(m_issueKey);
    } catch (const std::exception &e) {
        qCWarning(lcIssueDeletion) << "the delete request failed:" << e.what();
        response = network::failureWords(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    m_running = false;
    emit runningChanged();
    if (dialog)
        AppNavigator::instance()->popRoute(dialog, QVariantMap{{u"result"_s, response}});
}

QCoro::Task<std::optional<QVariantMap>> CommonFunctions::deleteIssue(QString issueKey)
{
    AppNavigator *navigator = context();
    if (!navigator) {
        qCWarning(lcIssueDeletion) << "no navigator yet to ask on";
        co_return std::nullopt;
    }
    auto controller = std::make_unique<IssueDeletionController>(issueKey);
    QQmlEngine::setObjectOwnership(controller.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{u"controller"_s, QVariant::fromValue<QObject *>(controller.get())}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kDeleteDialog, properties);
    const QVariant value = co_await NavigatorRoute::awaitResult(route);
    if (value.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    co_return value.toMap();
}

} // namespace orvane
