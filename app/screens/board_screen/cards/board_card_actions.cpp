#include "app/screens/board_screen/cards/board_card_actions.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/screens/issue_list_screen/assignee_picker/assignee_picker.h"
#include "plugins/url_launcher_service.h"

#include <QLoggingCategory>
#include <QUrlQuery>

Q_DECLARE_LOGGING_CATEGORY(lcBoard)

using namespace Qt::Literals::StringLiterals;

namespace orvane::board {

namespace {

CardActionNavigator *g_navigator = nullptr;
const QUrl kBoardCardActionsLoadingIndicator(u"qrc:/Orvane/app_util/dialogs/TransparentLoadingIndicator.qml"_s);
QHash<quint64, QPointer<NavigatorRoute>> g_boardCardActionsIndicators;
quint64 g_nextIndicator = 0;

QString boardCardActionsLocalized(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

QString projectKeyOf(const QString &issueKey)
{
    const qsizetype dash = issueKey.indexOf(u'-');
    return dash < 0 ? issueKey : issueKey.left(dash);
}

} // namespace

QUrl CardActionPages::edit() { return QUrl(u"qrc:/Orvane/screens/edit_screen/view/EditScreen.qml"_s); }
QUrl CardActionPages::create() { return QUrl(u"qrc:/Orvane/screens/create_screen/view/CreateScreenHome.qml"_s); }
QUrl CardActionPages::watchers() { return QUrl(u"qrc:/Orvane/screens/issue_watchers_screen/view/WatchersScreen.qml"_s); }
QUrl CardActionPages::issueLink() { return QUrl(u"qrc:/Orvane/screens/issue_link_screen/view/IssueLinkScreen.qml"_s); }
QUrl CardActionPages::history() { return QUrl(u"qrc:/Orvane/screens/issue_history_screen/view/HistoryScreen.qml"_s); }
QUrl CardActionPages::remoteLink()
{
    return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/RemoteLinkScreen.qml"_s);
}
QUrl CardActionPages::qrCode() { return QUrl(u"qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml"_s); }
QUrl CardActionPages::logWork() { return QUrl(u"qrc:/Orvane/screens/log_work_screen/view/LogWorkScreen.qml"_s); }
QUrl CardActionPages::logWorkHistory()
{
    return QUrl(u"qrc:/Orvane/screens/log_work_history_screen/view/LogWorkHistoryScreen.qml"_s);
}
QUrl CardActionPages::logTempoTime()
{
    return QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/log_time/view/LogTempoTimeScreen.qml"_s);
}
QUrl CardActionPages::planTempoTime()
{
    return QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/plan_time/view/PlanTempoTimeScreen.qml"_s);
}
QUrl CardActionPages::assigneePicker() { return issue_list::AssigneePicker::sheet(); }
QUrl CardActionPages::issueDetails()
{
    return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
}

CardActionContext CardActionContext::fromCard(const QVariantMap &card, const QStringList &columnKeys,
                                              const QString &baseUrl)
{
    CardActionContext c;
    c.issueKey = card.value(u"issueKey"_s).toString();
    c.issueId = card.value(u"issueId"_s).toString();
    c.typeId = card.value(u"typeId"_s).toString();
    c.projectId = card.value(u"projectId"_s).toString();
    c.summary = card.value(u"summary"_s).toString();
    c.typeUrl = card.value(u"typeUrl"_s).toString();
    c.flagged = card.value(u"flagged"_s).toBool();
    c.columnKeys = columnKeys;
    c.baseUrl = baseUrl;
    return c;
}

CardActionPlan planCardAction(const QString &result, const CardActionContext &card)
{
    using Kind = CardActionPlan::Kind;
    CardActionPlan plan;
    const QString link = card.baseUrl + u"/browse/"_s + card.issueKey;
    const QVariantMap tempoIssue{{u"key"_s, card.issueKey},
                                 {u"summary"_s, card.summary},
                                 {u"iconUrl"_s, card.typeUrl},
                                 {u"id"_s, card.issueId}};
    if (result == u"addFlag"_s || result == u"removeFlag"_s) {
        plan.kind = Kind::Flag;
        plan.addFlag = result == u"addFlag"_s;
    } else if (result == u"topOfColumn"_s) {
        plan.kind = Kind::Rank;
        plan.rankBeforeKey = card.columnKeys.value(0);
    } else if (result == u"bottomOfColumn"_s) {
        plan.kind = Kind::Rank;
        plan.rankAfterKey = card.columnKeys.isEmpty() ? QString() : card.columnKeys.last();
    } else if (result == u"edit"_s) {
        plan.kind = Kind::Dialog;
        plan.page = CardActionPages::edit();
        plan.properties = {{u"issueKey"_s, card.issueKey}, {u"issueTypeId"_s, card.typeId}, {u"projectId"_s, card.projectId}};
        plan.reload = true;
    } else if (result == u"assign"_s) {
        plan.kind = Kind::Assign;
    } else if (result == u"attach"_s) {
        plan.kind = Kind::Attach;
    } else if (result == u"share"_s) {
        plan.kind = Kind::Share;
        plan.text = link;
    } else if (result == u"qrCode"_s) {
        plan.kind = Kind::Page;
        plan.page = CardActionPages::qrCode();
        plan.properties = {{u"link"_s, link}, {u"title"_s, QString(card.issueKey).replace(u' ', QChar(0x00A0))}};
    } else if (result == u"logTimeTempo"_s || result == u"planTimeTempo"_s) {
        plan.kind = Kind::Page;
        plan.page = result == u"logTimeTempo"_s ? CardActionPages::logTempoTime() : CardActionPages::planTempoTime();
        plan.properties = {{u"issue"_s, tempoIssue}};
    } else if (result == u"logwork"_s) {
        plan.kind = Kind::Dialog;
        plan.page = CardActionPages::logWork();
        plan.properties = {{u"issueKey"_s, card.issueKey}};
    } else if (result == u"logWorkHistory"_s) {
        plan.kind = Kind::Page;
        plan.page = CardActionPages::logWorkHistory();
        plan.properties = {{u"issueKey"_s, card.issueKey}, {u"fromBoard"_s, true}};
    } else if (result == u"createSubtask"_s) {
        plan.kind = Kind::Dialog;
        plan.page = CardActionPages::create();
        plan.properties = {{u"isSubTask"_s, true},
                           {u"subTaskProjectId"_s, card.projectId},
                           {u"subTaskIssueId"_s, card.issueId},
                           {u"subTaskIssueKey"_s, card.issueKey}};
        plan.reload = true;
    } else if (result == u"createNewIssue"_s) {
        plan.kind = Kind::Dialog;
        plan.page = CardActionPages::create();
        plan.properties = {{u"selectedIssueTypeId"_s, card.typeId}, {u"selectedProjectId"_s, projectKeyOf(card.issueKey)}};
        plan.reload = true;
    } else if (result == u"addWatchers"_s) {
        plan.kind = Kind::Dialog;
        plan.page = CardActionPages::watchers();
        plan.properties = {{u"issueKey"_s, card.issueKey}};
    } else if (result == u"linkIssue"_s) {
        plan.kind = Kind::Dialog;
        plan.page = CardActionPages::issueLink();
        plan.properties = {{u"issueKey"_s, card.issueKey}, {u"projectTypeKey"_s, u"software"_s}};
    } else if (result == u"copyKey"_s) {
        plan.kind = Kind::Copy;
        plan.text = card.issueKey;
    } else if (result == u"desktopView"_s) {
        plan.kind = Kind::Launch;
        plan.text = link;
    } else if (result == u"history"_s) {
        plan.kind = Kind::Page;
        plan.page = CardActionPages::history();
        plan.properties = {{u"issueKey"_s, card.issueKey}};
    } else if (result == u"deleteIssue"_s) {
        plan.kind = Kind::Delete;
    } else if (result == u"addRemoteLink"_s) {
        plan.kind = Kind::Page;
        plan.page = CardActionPages::remoteLink();
        plan.properties = {{u"issueKey"_s, card.issueKey}, {u"projectTypeKey"_s, u"software"_s}};
    }
    return plan;
}

// --- the application's navigator -------------------------------------------------

QCoro::Task<QVariant> CardActionNavigator::openDialog(QUrl page, QVariantMap properties)
{
    CommonFunctions::ScreenOptions options;
    co_return co_await CommonFunctions::openScreen(QVariant(page), properties, options);
}

void CardActionNavigator::pushPage(const QUrl &page, const QVariantMap &properties)
{
    AppNavigator::instance()->pushRoute(page, properties);
}

bool CardActionNavigator::copy(const QString &text) { return ClipboardWriter::current().setText(text); }

void CardActionNavigator::toast(const QString &text) { CommonFunctions::showToast(text); }

void CardActionNavigator::launch(const QUrl &url)
{
    if (plugins::UrlLauncherService *launcher = CommonFunctions::urlLauncher())
        launcher->launch(url, plugins::LaunchMode::ExternalApplication);
    else
        qCWarning(lcBoard) << "no URL launcher to open" << url;
}

void CardActionNavigator::attach(const QString &issueKey)
{
    AttachmentSheetOptions options;
    runDetached([](QString key, AttachmentSheetOptions o) -> QCoro::Task<> {
        co_await CommonFunctions::attachmentBottomSheet(key, o);
    }(issueKey, options), u"the attachment sheet"_s);
}

QCoro::Task<std::optional<responses::jira_user::JiraUser>> CardActionNavigator::pickAssignee(QString issueKey, QString projectKey)
{
    const QVariantMap properties{{u"issueKey"_s, issueKey}, {u"projectKey"_s, projectKey}};
    const QString title = boardCardActionsLocalized(u"assignee"_s, u"Assignee"_s);
    CommonFunctions::DialogOptions options;
    const QVariant chosen = co_await CommonFunctions::showDialogOrBottomsheet(QVariant(CardActionPages::assigneePicker()),
                                                                              properties, title, options);
    if (chosen.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const json::JsonValue value = json::JsonValue::fromVariant(chosen);
    try {
        co_return responses::jira_user::JiraUser::fromJson(value.node());
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the chosen assignee could not be read:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> CardActionNavigator::assign(responses::jira_user::JiraUser user, QString issueKey,
                                                                std::shared_ptr<lost_answer::WriteWait> wait)
{
    using Answer = Either<network::ErrorDataModel, network::ApiService::NoValue>;
    lost_answer::WriteWatch watch(u"/issue/"_s + issueKey + u"/assignee"_s);
    const lost_answer::IssueReadBack back =
        lost_answer::assigneeReadBack(issueKey, user.accountId.value_or(QString()), user.name.value_or(QString()));
    // An assign that ends after the user stopped waiting: the issue's views
    // read what the site now holds.
    std::function<void(const Answer *)> late = [issueKey](const Answer *) {
        IssueChangeHub::instance()->announce(issueKey);
    };
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto setting = network::UsersApiCalls::setIssueAssignee(std::move(user), issueKey);
    auto answering = lost_answer::untilAnswerOrStop(std::move(setting), std::move(wait), std::move(late));
    const auto answered = co_await std::move(answering);
    if (!answered)
        watch.waitStopped();
    if (!answered || answered->isLeft()) {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending235 = lost_answer::issueOutcomeAfterFailure(issueKey, watch, lost_answer::Write::Assign, back);
        const auto lost = co_await std::move(pending235);
        if (lost)
            co_return lost->words;
        co_return network::assigneeNotChanged(
            network::failureWords(answered ? answered->leftValue().message : QString()));
    }
    co_return std::nullopt;
}

quint64 CardActionNavigator::openIndicator()
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return 0;
    NavigatorRoute *route = navigator->showOverlayRoute(kBoardCardActionsLoadingIndicator);
    if (!route)
        return 0;
    g_boardCardActionsIndicators.insert(++g_nextIndicator, route);
    return g_nextIndicator;
}

quint64 CardActionNavigator::openCancellableIndicator(std::function<void()> cancelled)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return 0;
    NavigatorRoute *route = navigator->showOverlayRoute(kBoardCardActionsLoadingIndicator, {{u"cancellable"_s, true}});
    if (!route)
        return 0;
    QObject::connect(route, &NavigatorRoute::finished, route, [cancelled = std::move(cancelled)](const QVariant &value) {
        if (value.toString() == u"cancel"_s && cancelled)
            cancelled();
    });
    g_boardCardActionsIndicators.insert(++g_nextIndicator, route);
    return g_nextIndicator;
}

void CardActionNavigator::closeIndicator(quint64 handle)
{
    const QPointer<NavigatorRoute> route = g_boardCardActionsIndicators.take(handle);
    if (route && !route->isCompleted())
        AppNavigator::instance()->popRoute(route);
}

// --- the dispatcher ------------------------------------------------------------------

BoardCardActions::BoardCardActions(QObject *parent) : QObject(parent) {}
BoardCardActions::~BoardCardActions() = default;

void BoardCardActions::setNavigatorForTests(CardActionNavigator *navigator) { g_navigator = navigator; }

CardActionNavigator &BoardCardActions::navigator()
{
    static CardActionNavigator application;
    return g_navigator ? *g_navigator : application;
}

void BoardCardActions::setHost(QObject *host)
{
    if (m_hostObject == host)
        return;
    m_hostObject = host;
    Q_EMIT hostChanged();
}

BoardCardHost *BoardCardActions::boardHost() const
{
    return m_hostObject ? dynamic_cast<BoardCardHost *>(m_hostObject.data()) : nullptr;
}

void BoardCardActions::openMenu(QPointF windowPosition, const QVariantMap &card, const QStringList &columnKeys)
{
    const auto account = network::CurrentAccount::get();
    runDetached(runMenu(windowPosition, CardActionContext::fromCard(card, columnKeys, account ? account->baseUrl : QString())),
                u"the card menu"_s);
}

QCoro::Task<> BoardCardActions::runMenu(QPointF windowPosition, CardActionContext card)
{
    auto self = guard(this);
    const auto chosen = co_await CommonFunctions::issueBottomSheetActions(windowPosition, card.flagged, card.issueKey);
    if (!self || !chosen)
        co_return;
    co_await dispatch(chosen->value(u"result"_s).toString(), card);
}

void BoardCardActions::openIssue(const QString &issueKey, const QString &issueId, bool wide)
{
    if (wide) {
        if (m_selectionHolder && AppNavigator::pageHoldsChanges(m_selectionHolder))
            runDetached(showAfterAsking(issueKey, issueId), u"showing another issue"_s);
        else if (BoardCardHost *h = boardHost())
            h->hostShowInSecondPane(issueKey, issueId);
        return;
    }
    QVariantMap issue{{u"key"_s, issueKey}};
    if (!issueId.isEmpty())
        issue.insert(u"id"_s, issueId);
    navigator().pushPage(CardActionPages::issueDetails(), {{u"issue"_s, issue}});
}

QCoro::Task<> BoardCardActions::showAfterAsking(QString issueKey, QString issueId)
{
    auto self = guard(this);
    QCoro::Task<bool> asking = AppNavigator::askToDiscard(m_selectionHolder);
    const bool discarded = co_await std::move(asking);
    if (!self || !discarded)
        co_return;
    if (BoardCardHost *h = boardHost())
        h->hostShowInSecondPane(issueKey, issueId);
}

QCoro::Task<> BoardCardActions::dispatch(QString result, CardActionContext card)
{
    using Kind = CardActionPlan::Kind;
    const CardActionPlan plan = planCardAction(result, card);
    BoardCardHost *host = boardHost();
    CardActionNavigator &nav = navigator();
    switch (plan.kind) {
    case Kind::Nothing:
        break;
    case Kind::Flag:
        if (host)
            host->hostAddOrRemoveFlag(card.issueKey, plan.addFlag);
        break;
    case Kind::Rank:
        if (host)
            host->hostApplyRanking(plan.rankAfterKey, plan.rankBeforeKey, card.issueKey);
        break;
    case Kind::Delete:
        if (host)
            host->hostDeleteIssue(card.issueKey);
        break;
    case Kind::Dialog:
        co_await runDialog(plan);
        break;
    case Kind::Page:
        nav.pushPage(plan.page, plan.properties);
        break;
    case Kind::Assign:
        co_await runAssign(card);
        break;
    case Kind::Attach:
        nav.attach(card.issueKey);
        break;
    case Kind::Share: {
        // The desktop's share sheet is the mail handler.
        QUrl mail(u"mailto:"_s);
        QUrlQuery query;
        query.addQueryItem(u"subject"_s, card.issueKey);
        query.addQueryItem(u"body"_s, plan.text);
        mail.setQuery(query);
        nav.launch(mail);
        break;
    }
    case Kind::Copy:
        if (nav.copy(plan.text))
            nav.toast(boardCardActionsLocalized(u"issueKeyCopiedClipboard"_s, u"Issue key copied to clipboard"_s));
        break;
    case Kind::Launch:
        nav.launch(QUrl(plan.text));
        break;
    }
}

QCoro::Task<> BoardCardActions::runDialog(CardActionPlan plan)
{
    CardActionNavigator &nav = navigator();
    auto self = guard(this);
    co_await nav.openDialog(plan.page, plan.properties);
    if (!self || !plan.reload)
        co_return;
    if (BoardCardHost *h = boardHost())
        h->hostReload();
}

QCoro::Task<> BoardCardActions::runAssign(CardActionContext card)
{
    CardActionNavigator &nav = navigator();
    auto self = guard(this);
    const auto user = co_await nav.pickAssignee(card.issueKey, projectKeyOf(card.issueKey));
    if (!self || !user)
        co_return;
    // Cancel on a long wait stops the wait, not the assign; the issue is
    // then read back.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    const quint64 indicator = nav.openCancellableIndicator([wait] { wait->stop(); });
    auto assigning = nav.assign(*user, card.issueKey, wait); // named first, as above
    const auto failure = co_await std::move(assigning);
    if (!self) {
        nav.closeIndicator(indicator);
        co_return;
    }
    nav.closeIndicator(indicator);
    if (failure) {
        nav.toast(*failure);
        co_return;
    }
    if (BoardCardHost *h = boardHost())
        h->hostReload();
}

} // namespace orvane::board

#include "moc_board_card_actions.cpp"
