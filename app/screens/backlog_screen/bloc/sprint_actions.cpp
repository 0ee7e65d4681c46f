// The sprint menu of the backlog's sprint lists and what its six entries do.

#include "app/screens/backlog_screen/bloc/backlog_board_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/sprints/sprints_api_calls.h"
#include "app/screens/board_screen/bloc/board_requests.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QUrlQuery>
#include <QWindow>

Q_DECLARE_LOGGING_CATEGORY(lcBacklog)

using namespace Qt::Literals::StringLiterals;

namespace orvane::backlog {

using models::backlog::Sprints;

namespace {

SprintActionNavigator *g_navigator = nullptr;

QString sprintActionsLocalized(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

const QUrl kShakeScreen(u"qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml"_s);

QCoro::Task<> showDialog(SprintActionNavigator *nav, QUrl page, QVariantMap properties)
{
    co_await nav->openDialog(std::move(page), std::move(properties));
}

} // namespace

QCoro::Task<QVariant> SprintActionNavigator::openSprintForm(QVariantMap properties)
{
    CommonFunctions::ScreenOptions options;
    co_return co_await CommonFunctions::openScreen(QVariant(BacklogBoardBloc::sprintForm()), properties, options);
}

QCoro::Task<QVariant> SprintActionNavigator::openDialog(QUrl page, QVariantMap properties)
{
    CommonFunctions::ScreenOptions options;
    co_return co_await CommonFunctions::openScreen(QVariant(page), properties, options);
}

QCoro::Task<bool> SprintActionNavigator::confirm(QString title, QString message, QString yesText, QString noText)
{
    // The buttons read the keys' translations; English: "No" and "Yes".
    NavigatorRoute *route = labelledAlertDialog(title, message, {}, noText, u"No"_s, yesText, u"Yes"_s);
    if (!route)
        co_return false;
    const QVariant value = co_await NavigatorRoute::awaitResult(route);
    co_return value.isValid() && value.toString() == yesText;
}

void SprintActionNavigator::pushPage(const QUrl &page, const QVariantMap &properties)
{
    if (AppNavigator *navigator = CommonFunctions::context())
        navigator->pushRoute(page, properties);
}

bool SprintActionNavigator::copy(const QString &text) { return ClipboardWriter::current().setText(text); }

void SprintActionNavigator::toast(const QString &text) { CommonFunctions::showToast(text); }

bool SprintActionNavigator::wideWindow() const
{
    const QWindow *window = QGuiApplication::focusWindow();
    if (!window && !QGuiApplication::topLevelWindows().isEmpty())
        window = QGuiApplication::topLevelWindows().first();
    return window && CommonFunctions::isTablet(window->width(), window->height());
}

void BacklogBoardBloc::setNavigatorForTests(SprintActionNavigator *navigator) { g_navigator = navigator; }

SprintActionNavigator &BacklogBoardBloc::navigator()
{
    static SprintActionNavigator application;
    return g_navigator ? *g_navigator : application;
}

QUrl BacklogBoardBloc::sprintForm()
{
    return QUrl(u"qrc:/Orvane/screens/backlog_screen/view/CreateSprintScreen.qml"_s);
}

QVariantList BacklogBoardBloc::sprintMenuEntries() const
{
    return {
        QVariantMap{{u"key"_s, u"viewIssues"_s},
                    {u"title"_s, sprintActionsLocalized(u"viewSprintInIssuesList"_s, u"View Sprint in issues list"_s)},
                    {u"icon"_s, u"list"_s}},
        QVariantMap{{u"key"_s, u"start"_s}, {u"title"_s, sprintActionsLocalized(u"startSprint"_s, u"Start Sprint"_s)}, {u"icon"_s, u"play"_s}},
        QVariantMap{{u"key"_s, u"edit"_s}, {u"title"_s, sprintActionsLocalized(u"editSprint"_s, u"Edit sprint"_s)}, {u"icon"_s, u"edit"_s}},
        QVariantMap{{u"key"_s, u"delete"_s}, {u"title"_s, sprintActionsLocalized(u"deleteSprint"_s, u"Delete Sprint"_s)}, {u"icon"_s, u"delete"_s}},
        QVariantMap{{u"key"_s, u"copyJql"_s}, {u"title"_s, sprintActionsLocalized(u"copySprintJQL"_s, u"Copy sprint JQL"_s)}, {u"icon"_s, u"share"_s}},
        QVariantMap{{u"key"_s, u"qrCode"_s}, {u"title"_s, sprintActionsLocalized(u"generateQrCode"_s, u"Generate QR Code"_s)}, {u"icon"_s, u"qr"_s}},
    };
}

void BacklogBoardBloc::openCreateSprint() { runDetached(createSprint(), u"the sprint form"_s); }

QCoro::Task<> BacklogBoardBloc::createSprint()
{
    auto self = guard(this);
    const QVariantMap properties{{u"mode"_s, u"create"_s}, {u"boardId"_s, QString::number(m_boardId)}};
    co_await navigator().openSprintForm(properties);
    if (!self)
        co_return;
    // Created or not, the backlog shows the site's sprints.
    reloadWithIndicator();
}

void BacklogBoardBloc::openBacklogQrCode(const QString &title)
{
    const QString link = backlogWebLink();
    if (link.isEmpty())
        return;
    runDetached(showDialog(&navigator(), kShakeScreen, {{u"link"_s, link}, {u"title"_s, title}}), u"the QR code"_s);
}

void BacklogBoardBloc::runSprintAction(const QString &action, int sprintIndex)
{
    runDetached(sprintAction(action, sprintIndex), u"a sprint action"_s);
}

QVariantMap BacklogBoardBloc::formProperties(const Sprints &sprint, bool start) const
{
    return {{u"mode"_s, start ? u"start"_s : u"edit"_s},
            {u"sprintId"_s, sprint.id ? QString::number(*sprint.id) : QString()},
            {u"name"_s, sprint.name.value_or(QString())},
            {u"goal"_s, sprint.goal.value_or(QString())},
            {u"startDate"_s, sprint.startDate.value_or(QString())},
            {u"endDate"_s, sprint.endDate.value_or(QString())}};
}

QCoro::Task<> BacklogBoardBloc::sprintAction(QString action, int sprintIndex)
{
    if (sprintIndex < 0 || sprintIndex >= m_sprints.size())
        co_return;
    const Sprints sprint = m_sprints.at(sprintIndex);
    const QString sprintId = sprint.id ? QString::number(*sprint.id) : QString();
    SprintActionNavigator &nav = navigator();

    if (action == u"viewIssues"_s) {
        Q_EMIT closeSprintMenu();
        const QVariantMap list{{u"title"_s, sprint.name.value_or(QString())},
                               {u"jql"_s, QString(u"sprint = "_s + sprintId)},
                               {u"skipHomePageSave"_s, true}};
        const QVariantMap page = issue_list::IssueListOpener::open(list, nav.wideWindow());
        nav.pushPage(page.value(u"source"_s).toUrl(), page.value(u"properties"_s).toMap());
    } else if (action == u"start"_s) {
        co_await startSprint(sprint);
    } else if (action == u"edit"_s) {
        co_await editSprint(sprint);
    } else if (action == u"delete"_s) {
        co_await deleteSprint(sprint);
    } else if (action == u"copyJql"_s) {
        nav.copy(u"sprint = "_s + sprintId);
        Q_EMIT closeSprintMenu();
        nav.toast(sprintActionsLocalized(u"sprintJQLCopiedToClipboard"_s, u"Sprint JQL is copied to clipboard."_s));
    } else if (action == u"qrCode"_s) {
        const auto account = network::CurrentAccount::get();
        if (!account)
            co_return;
        // The menu stays beneath the page.
        QUrlQuery query;
        query.addQueryItem(u"jql"_s, u"sprint = "_s + sprintId);
        const QString link = account->baseUrl + u"/issues/?"_s + query.toString(QUrl::FullyEncoded);
        nav.pushPage(kShakeScreen, {{u"link"_s, link}, {u"title"_s, sprint.name.value_or(QString())}});
    }
}

QCoro::Task<> BacklogBoardBloc::startSprint(Sprints sprint)
{
    Q_EMIT closeSprintMenu();
    auto self = guard(this);
    const QVariant result = co_await navigator().openSprintForm(formProperties(sprint, true));
    if (!self)
        co_return;
    const QVariantMap args = result.toMap();
    if (!args.value(u"startSprint"_s).toBool())
        co_return;
    const IndicatorHandle indicator = openIndicator();
    const QString sprintId = sprint.id ? QString::number(*sprint.id) : QString();
    std::optional<network::StartSprintResult> started;
    QString failure;
    try {
        auto request = network::SprintsApiCalls::startSprint(sprintId, args.value(u"endDate"_s).toString(),
                                                             args.value(u"name"_s).toString(),
                                                             args.value(u"startDate"_s).toString(),
                                                             QString::number(m_boardId), args.value(u"goal"_s).toString());
        started = co_await std::move(request);
    } catch (const std::exception &e) {
        qCWarning(lcBacklog) << "the sprint start failed:" << e.what();
        failure = board::failureText(e);
    }
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    if (started && started->success) {
        silentReload(indicator);
        navigator().toast(sprintActionsLocalized(u"sprintHasStarted"_s, u"Sprint has started !"_s));
        co_return;
    }
    closeIndicator(indicator);
    navigator().toast(network::sprintNotStarted(started ? network::failureWords(QVariant::fromValue(started->response))
                                                        : network::failureWords(failure)));
}

QCoro::Task<> BacklogBoardBloc::editSprint(Sprints sprint)
{
    Q_EMIT closeSprintMenu();
    auto self = guard(this);
    co_await navigator().openSprintForm(formProperties(sprint, false));
    if (!self)
        co_return;
    // Saved or not, the backlog shows the site's sprint.
    reloadWithIndicator();
}

QCoro::Task<> BacklogBoardBloc::deleteSprint(Sprints sprint)
{
    auto self = guard(this);
    const bool yes = co_await navigator().confirm(sprintActionsLocalized(u"deleteSprint"_s, u"Delete Sprint"_s),
                                                  sprintActionsLocalized(u"deleteSprintConfirmation"_s,
                                                            u"Are you sure you want to delete this sprint?"_s),
                                                  u"yes"_s, u"no"_s);
    if (!self || !yes)
        co_return; // the menu stays
    const IndicatorHandle indicator = openIndicator();
    QString failure;
    bool deleted = false;
    try {
        auto request = network::SprintsApiCalls::deleteSprint(sprint.id ? QString::number(*sprint.id) : QString());
        deleted = co_await std::move(request);
    } catch (const network::CallbackError &e) {
        failure = e.text();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    closeIndicator(indicator);
    if (deleted) {
        // The reload closes the menu when it ends.
        silentReload(0, true);
        co_return;
    }
    Q_EMIT closeSprintMenu();
    navigator().toast(network::sprintNotDeleted(network::failureWords(failure)));
}

} // namespace orvane::backlog
