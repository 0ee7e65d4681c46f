#include "app/app_util/issue_actions/transition_sheet_model.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/transitions/transitions_api_calls.h"

#include <QCoro/QCoroSignal>

#include <QFile>
#include <QLoggingCategory>
#include <QQmlEngine>

#include <exception>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTransitionSheet, "orvane.transitions")

namespace orvane {

namespace {

const QUrl kTransitionSheet(u"qrc:/Orvane/app_util/issue_actions/TransitionSheet.qml"_s);
QUrl g_transitionScreen(u"qrc:/Orvane/screens/transition_screen/view/TransitionScreen.qml"_s);

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// The name the transition's screen gives the field with this id; empty when
// the transition lists no such field.
QString fieldName(const responses::transition_destination_response::Transitions &transition, const QString &id)
{
    if (!transition.fields)
        return {};
    try {
        const json::Node fields = transition.fields->fields.node();
        const QByteArray key = id.toUtf8();
        const std::string_view member(key.constData(), size_t(key.size()));
        if (!fields.isObject() || !fields.present(member))
            return {};
        return fields.with(member, [](const json::Node &field) {
            return field.isObject() ? field.optText("name").value_or(QString()) : QString();
        });
    } catch (const std::exception &) {
        return {};
    }
}

// The words of a refused transition. Jira's texts per field are told by the
// field's name when the transition lists it, else alone: there is no form to
// show them at, and a field's id is no word for a user.
QString refusalWords(const network::ApiResponse &response,
                     const responses::transition_destination_response::Transitions &transition)
{
    const QVariant answer = QVariant::fromValue(response);
    const network::FieldErrors fieldErrors = network::jiraFieldErrors(response.body);
    if (fieldErrors.isEmpty())
        return network::failureWords(answer);
    QStringList lines;
    const QString others = network::wordsBesideFieldErrors(answer);
    if (!others.isEmpty())
        lines << others;
    for (const auto &[id, text] : fieldErrors) {
        const QString name = fieldName(transition, id);
        lines << (name.isEmpty() ? text : name + u": "_s + text);
    }
    return lines.join(u'\n');
}

} // namespace

TransitionSheetModel::TransitionSheetModel(qint64 issueId, QString issueKey, std::function<void()> callback,
                                           QString projectTypeKey, bool isJpd,
                                           QPointer<QQuickItem> issueDetailsScreenContext, QObject *parent)
    : QObject(parent), m_issueId(issueId), m_issueKey(std::move(issueKey)), m_callback(std::move(callback)),
      m_projectTypeKey(std::move(projectTypeKey)), m_isJpd(isJpd),
      m_issueDetailsContext(std::move(issueDetailsScreenContext))
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QUrl TransitionSheetModel::transitionScreen()
{
    return g_transitionScreen;
}

void TransitionSheetModel::setTransitionScreen(QUrl page)
{
    g_transitionScreen = std::move(page);
}

QString TransitionSheetModel::unbreakable(const QString &text)
{
    QString out = text;
    out.replace(u' ', QChar(0x00A0));
    return out;
}

QVariantMap TransitionSheetModel::statusMap(const Transitions &transition, const QString &baseUrl)
{
    using responses::transition_destination_response::TransitionTo;
    const TransitionTo to = transition.to.value_or(TransitionTo{});
    bool numeric = false;
    const qint64 statusId = to.id ? to.id->toLongLong(&numeric) : 0;
    const auto &category = to.statusCategory;
    const qint64 categoryId = category && category->id ? *category->id : 0;
    const QVariantMap categoryMap{
        {u"self"_s, QString(baseUrl + u"/rest/api/2/statuscategory/"_s + QString::number(categoryId))},
        {u"id"_s, categoryId},
        {u"key"_s, category ? category->key.value_or(QString()) : QString()},
        {u"colorName"_s, category ? category->colorName.value_or(QString()) : QString()},
        {u"name"_s, category ? category->name.value_or(QString()) : QString()},
    };
    QVariantMap map{{u"name"_s, to.name.value_or(QString())},
                    {u"id"_s, numeric ? statusId : qint64(0)},
                    {u"statusCategory"_s, categoryMap}};
    if (to.iconUrl)
        map.insert(u"iconUrl"_s, *to.iconUrl);
    return map;
}

void TransitionSheetModel::attachView(QQuickItem *view)
{
    m_view = view;
    if (m_pendingClose) {
        const QVariant result = *m_pendingClose;
        m_pendingClose.reset();
        close(result);
    }
}

void TransitionSheetModel::start()
{
    runDetached(load(), u"loading the transitions"_s);
}

void TransitionSheetModel::close(const QVariant &result)
{
    if (!m_view) {
        m_pendingClose = result;
        return;
    }
    AppNavigator::instance()->popRoute(m_view, result);
}

void TransitionSheetModel::closeLoadingIndicator()
{
    const QPointer<NavigatorRoute> indicator = std::exchange(m_indicator, nullptr);
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return;
    // A wait the user stopped is closed already.
    if (indicator) {
        if (!indicator->isCompleted())
            navigator->popRoute(indicator);
        return;
    }
    navigator->pop();
}

void TransitionSheetModel::transitionDone()
{
    if (m_callback)
        m_callback();
}

void TransitionSheetModel::sheetClosed()
{
    m_sheetClosed = true;
    releaseWhenDone();
}

void TransitionSheetModel::releaseWhenDone()
{
    if (m_sheetClosed && !m_screenOpen && !m_applying)
        deleteLater();
}

QCoro::Task<> TransitionSheetModel::load()
{
    std::optional<QList<Transitions>> loaded;
    const auto failure = std::make_shared<QString>();
    const qint64 issueId = m_issueId < 0 ? 0 : m_issueId;
    auto self = guard(this);
    try {
        loaded = co_await network::TransitionsApiCalls::getTransitionsIssueDestinations(issueId, failure);
    } catch (const std::exception &e) {
        qCWarning(lcTransitionSheet) << "the transitions did not load:" << e.what();
        *failure = network::failureWords(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (!loaded) {
        m_failure = failure->isEmpty() ? network::failureWords(QString()) : *failure;
        m_phase = u"failed"_s;
        emit changed();
        co_return;
    }
    m_failure.clear();
    if (loaded->isEmpty()) {
        close(QVariant());
        CommonFunctions::showToast(
            localization::AppLocalization::current()->text(u"noTransitionsFound"_s, u"No transitions found."_s));
        co_return;
    }
    m_transitions = *loaded;
    m_rows.clear();
    for (const Transitions &t : std::as_const(m_transitions)) {
        const auto &to = t.to;
        const qint64 category = to && to->statusCategory && to->statusCategory->id ? *to->statusCategory->id : -1;
        const QString statusName = to && to->name ? *to->name : QString();
        m_rows.append(QVariantMap{
            {u"transitionName"_s, unbreakable(t.name.value_or(QString()))},
            {u"statusName"_s, unbreakable(statusName.toUpper())},
            {u"background"_s, CommonFunctions::getStatusColorBackground(int(category))},
            {u"foreground"_s, CommonFunctions::getStatusColorForeground(int(category))},
        });
    }
    m_phase = u"list"_s;
    emit changed();
}

void TransitionSheetModel::retry()
{
    if (m_phase != u"failed"_s || m_sheetClosed)
        return;
    m_phase = u"loading"_s;
    emit changed();
    start();
}

void TransitionSheetModel::dismiss()
{
    close(QVariant());
}

void TransitionSheetModel::choose(int index)
{
    if (m_applying || m_sheetClosed || index < 0 || index >= m_transitions.size())
        return;
    m_applying = true;
    runDetached(apply(m_transitions.at(index)), u"applying a transition"_s);
}

QCoro::Task<> TransitionSheetModel::apply(Transitions transition)
{
    const auto account = network::CurrentAccount::get();
    const bool cloud = account && account->isCloud;
    const QVariantMap status = statusMap(transition, account ? account->baseUrl : QString());
    // Cancel on a long wait stops the wait, not the request; the issue is then
    // read back.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_indicator = CommonFunctions::showTransparentLoadingIndicator(true);
    if (m_indicator)
        connect(m_indicator, &NavigatorRoute::finished, this, [wait](const QVariant &value) {
            if (value.toString() == u"cancel"_s)
                wait->stop();
        });

    const bool hasScreenFields = transition.fields && transition.fields->fields.node().size() > 0;
    if (hasScreenFields) {
        closeLoadingIndicator();
        auto self = guard(this);
        co_await openTransitionScreen(transition, false, true);
        if (!self)
            co_return;
        m_applying = false;
        releaseWhenDone();
        co_return;
    }

    std::optional<network::ApiResponse> response;
    QString failure;
    auto self = guard(this);
    lost_answer::WriteWatch watch(u"/issue/"_s + m_issueKey + u"/transitions"_s);
    try {
        // A transition that ends after the user stopped waiting: the issue's
        // views read what the site now holds.
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto sending = network::TransitionsApiCalls::putTransitionsIssueDestinations(m_issueKey, transition.id,
                                                                                      u"CommonFunctions"_s);
        auto answering = lost_answer::untilAnswerOrStop(std::move(sending), wait, m_issueKey);
        const auto answered = co_await std::move(answering);
        if (answered)
            response = *answered;
        else
            watch.waitStopped();
    } catch (const network::CallbackError &e) {
        failure = e.text();
    } catch (const std::exception &e) {
        qCWarning(lcTransitionSheet) << "the transition request failed:" << e.what();
        failure = network::failureWords(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    if (!response && watch.answerLost()) {
        // Whether the issue moved is told only once the site was asked.
        const QString issueKey = m_issueKey;
        const QString target = transition.to && transition.to->id ? *transition.to->id : QString();
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<QCoro::Task<bool>()> holds = [issueKey, target] { return issueHasStatus(issueKey, target); };
        auto reading = lost_answer::readBack(std::move(holds));
        const auto verdict = co_await std::move(reading);
        if (!self)
            co_return;
        closeLoadingIndicator();
        if (verdict == lost_answer::Verdict::Held) {
            // No answer told the views of the issue; they read it again now.
            IssueChangeHub::instance()->announce(issueKey);
            QVariantMap result = status;
            result.insert(u"result"_s, 204);
            close(result);
        } else {
            close(QVariant());
        }
        CommonFunctions::showToast(lost_answer::words(lost_answer::Write::Transition, verdict, watch.waitWasStopped()));
        m_applying = false;
        releaseWhenDone();
        co_return;
    }
    if (!response) {
        closeLoadingIndicator();
        close(QVariant());
        CommonFunctions::showToast(network::statusNotChanged(failure));
        m_applying = false;
        releaseWhenDone();
        co_return;
    }

    bool screenNeeded = false;
    if (response->statusCode == 400) {
        if (cloud) {
            screenNeeded = co_await network::TransitionsApiCalls::transitionHasScreen(m_issueKey, transition.id);
        } else {
            // Whatever the lookup answers, and also when it fails (a site
            // without the workflow app), the screen asks for what is missing.
            try {
                co_await network::TransitionsApiCalls::getJSURequiredFields(m_issueId, transition.id);
            } catch (const std::exception &e) {
                qCInfo(lcTransitionSheet) << "no required-field lookup:" << e.what();
            }
            screenNeeded = true;
        }
        if (!self)
            co_return;
    }

    closeLoadingIndicator();
    if (screenNeeded) {
        // The sheet makes way for the screen; the caller learns the new status
        // only once the screen has performed the transition.
        m_awaitsScreen = true;
        close(QVariant());
        co_await openTransitionScreen(transition, true, true, response);
        if (!self)
            co_return;
        m_applying = false;
        releaseWhenDone();
        co_return;
    }
    QVariantMap result = status;
    result.insert(u"result"_s, response->statusCode);
    close(result);
    if (!isSuccess(response->statusCode))
        CommonFunctions::showToast(network::statusNotChanged(refusalWords(*response, transition)));
    m_applying = false;
    releaseWhenDone();
}

QCoro::Task<bool> TransitionSheetModel::issueHasStatus(QString issueKey, QString statusId)
{
    const QString url = network::currentBaseUrl() + u"/rest/api/2/issue/"_s + issueKey + u"?fields=status"_s;
    const auto read = co_await network::ApiService::getRequest<QString>(url, [](const json::Node &issue) {
        return issue.object("fields", [](const json::Node &fields) {
            return fields.object("status", [](const json::Node &s) { return s.text("id"); });
        });
    });
    if (read.isLeft())
        throw std::runtime_error(read.leftValue().message.toStdString());
    co_return !statusId.isEmpty() && read.rightValue() == statusId;
}

QCoro::Task<> TransitionSheetModel::openTransitionScreen(Transitions transition, bool refused, bool passResult,
                                                        std::optional<network::ApiResponse> refusal)
{
    const QUrl page = g_transitionScreen;
    QVariantMap properties{
        {u"transitionName"_s, transition.name.value_or(QString())},
        {u"transitionFields"_s,
         transition.fields ? QVariant(QString::fromUtf8(transition.fields->fields.serialize())) : QVariant()},
        {u"isCommentRequired"_s, refused},
        {u"issueDetailsScreenContext"_s, QVariant::fromValue<QObject *>(m_issueDetailsContext.data())},
        {u"issueId"_s, QString::number(m_issueId)},
        {u"issueKey"_s, m_issueKey},
        {u"targetStatusName"_s, transition.to && transition.to->name ? *transition.to->name : QString()},
        {u"projectTypeKey"_s, m_projectTypeKey},
        {u"transitionId"_s, transition.id},
        {u"transitionDoneHandler"_s, QVariant::fromValue<QObject *>(this)},
    };
    if (refusal)
        properties.insert(u"refusal"_s, QVariant::fromValue(*refusal));
    m_screenOpen = true;
    auto self = guard(this);
    CommonFunctions::ScreenOptions options;
    const QVariant r = co_await CommonFunctions::openScreen(QVariant(page), properties, options);
    if (!self)
        co_return;
    m_screenOpen = false;
    if (!passResult)
        co_return;
    const auto account = network::CurrentAccount::get();
    QVariantMap status = statusMap(transition, account ? account->baseUrl : QString());
    if (m_isJpd) {
        status.remove(u"iconUrl"_s);
        status.insert(u"value"_s, r);
        answer(status);
    } else if (!r.isValid() || r.isNull()) {
        answer(QVariant());
    } else {
        status.insert(u"result"_s, r.toMap().value(u"result"_s));
        answer(status);
    }
}

void TransitionSheetModel::answer(const QVariant &result)
{
    if (!m_awaitsScreen) {
        close(result);
        return;
    }
    m_screenAnswer = result;
    emit screenAnswered(result);
}

QCoro::Task<std::optional<QVariantMap>> CommonFunctions::issueTransition(qint64 issueId, QString issueKey,
                                                                         std::function<void()> callback,
                                                                         QString projectTypeKey, bool isJPD,
                                                                         QPointer<QQuickItem> issueDetailsScreenContext)
{
    if (!context()) {
        qCWarning(lcTransitionSheet) << "no navigator yet to show the transitions on";
        co_return std::nullopt;
    }
    auto *model = new TransitionSheetModel(issueId, issueKey, std::move(callback), projectTypeKey, isJPD,
                                           issueDetailsScreenContext);
    QPointer<TransitionSheetModel> guarded(model);
    model->start();
    DialogOptions options;
    options.dialogMinHeight = 150;
    const QString title =
        issueKey + u" - "_s + localization::AppLocalization::current()->text(u"transition"_s, u"Issue Transition"_s);
    const QVariantMap properties{{u"model"_s, QVariant::fromValue<QObject *>(model)}};
    QVariant result = co_await showDialogOrBottomsheet(QVariant(kTransitionSheet), properties, title, options);
    if (guarded && guarded->awaitsScreen()) {
        // The model stays until the screen it opened has answered.
        if (guarded->screenAnswer())
            result = *guarded->screenAnswer();
        else
            result = co_await qCoro(guarded.data(), &TransitionSheetModel::screenAnswered);
    }
    if (guarded)
        guarded->sheetClosed();
    if (result.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    co_return result.toMap();
}

} // namespace orvane

#include "moc_transition_sheet_model.cpp"
