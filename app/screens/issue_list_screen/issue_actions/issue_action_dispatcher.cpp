/*
 * Turns a menu row's result into work: handleIssueAction matches the action string, then pushes a
 * page, awaits a dialog or acts directly, and afterwards posts an event through toList or
 * toDetails. Those two helpers prefer a recording sink over the bloc, so callers can watch events
 * without a live list. Page addresses go through screenUrl, which consults the override table
 * first. Deleting from the issue view takes its own path, because the view may close only after
 * the list has reported success.
 */
#include "app/screens/issue_list_screen/issue_actions/issue_action_dispatcher.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/jql/jql.h"
#include "app/screens/home_screen/bloc/home_shell.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_list_screen/assignee_picker/assignee_picker.h"
#include "app/screens/issue_list_screen/bloc/issues_bloc.h"
#include "app/screens/issue_list_screen/issue_actions/share_sheet.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"

#include <QCoro/QCoroSignal>

#include <QHash>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcIssueActions, "orvane.issue_actions")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

namespace {

using responses::issue::Fields;
using responses::issue::Issue;
namespace details = issue_details;

// Holds the replaced page addresses, keyed by the enumerator's integer value. The table is built
// on first use and handed out by reference, so setScreenUrlForTests changes what later screenUrl
// calls return for the rest of the process.
QHash<int, QUrl> &overrides()
{
    static QHash<int, QUrl> table;
    return table;
}

// Has no default label, so a compiler can warn when an enumerator is added without a page. A value
// outside the enumeration falls through to an empty URL.
QUrl defaultUrl(IssueActionScreen screen)
{
    switch (screen) {
    case IssueActionScreen::Edit:
        return QUrl(u"qrc:/Orvane/screens/edit_screen/view/EditScreen.qml"_s);
    case IssueActionScreen::CreateScreenHome:
        return QUrl(u"qrc:/Orvane/screens/create_screen/view/CreateScreenHome.qml"_s);
    case IssueActionScreen::LogWork:
        return QUrl(u"qrc:/Orvane/screens/log_work_screen/view/LogWorkScreen.qml"_s);
    case IssueActionScreen::LogWorkHistory:
        return QUrl(u"qrc:/Orvane/screens/log_work_history_screen/view/LogWorkHistoryScreen.qml"_s);
    case IssueActionScreen::Watchers:
        return QUrl(u"qrc:/Orvane/screens/issue_watchers_screen/view/WatchersScreen.qml"_s);
    case IssueActionScreen::IssueLink:
        return QUrl(u"qrc:/Orvane/screens/issue_link_screen/view/IssueLinkScreen.qml"_s);
    case IssueActionScreen::History:
        return QUrl(u"qrc:/Orvane/screens/issue_history_screen/view/HistoryScreen.qml"_s);
    case IssueActionScreen::LogTempoTime:
        return QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/log_time/view/LogTempoTimeScreen.qml"_s);
    case IssueActionScreen::PlanTempoTime:
        return QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/plan_time/view/PlanTempoTimeScreen.qml"_s);
    case IssueActionScreen::DeleteConfirmation:
        return QUrl(u"qrc:/Orvane/screens/issue_list_screen/issue_actions/IssueDeleteConfirmation.qml"_s);
    case IssueActionScreen::RemoteLink:
        return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/RemoteLinkScreen.qml"_s);
    }
    return {};
}

// Looks the text up in the current localization at each call, so nothing here holds on to an
// earlier language.
QString tr(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// A screen of another area that is not part of this build says so.
bool available(const QUrl &page)
{
    if (home::HomeShell::pageExists(page))
        return true;
    qCWarning(lcIssueActions).noquote() << u"the screen "_s + page.toString() + u" is not part of this build"_s;
    CommonFunctions::showToast(tr(u"screenNotAvailable"_s, u"This screen is not available in this version."_s));
    return false;
}

// Tests that the page exists before touching the navigator, so a missing page gives its toast and
// no route. False also covers having no navigator and a push that yielded no route.
bool pushPage(IssueActionScreen screen, const QVariantMap &properties)
{
    const QUrl page = IssueActionDispatcher::screenUrl(screen);
    if (!available(page))
        return false;
    if (AppNavigator *navigator = CommonFunctions::context())
        return navigator->pushRoute(page, properties) != nullptr;
    return false;
}

// Without a navigator there is no window size to measure, and the window counts as not wide.
bool isWideWindow()
{
    AppNavigator *navigator = CommonFunctions::context();
    return navigator && CommonFunctions::isTablet(navigator->size().width(), navigator->size().height());
}

// Folds an absent value into an empty string, so forms that receive it can't tell a missing field
// from an empty one.
QString text(const std::optional<QString> &t) { return t.value_or(QString()); }

// The issue as the Tempo forms preselect it.
QVariantMap tempoIssue(const Issue &issue, const Fields &fields)
{
    // The icon address is left an invalid QVariant when the issue type has none, unlike the other
    // entries, which become empty strings.
    return {{u"key"_s, text(issue.key)},
            {u"summary"_s, text(fields.summary)},
            {u"iconUrl"_s, fields.issuetype && fields.issuetype->iconUrl ? QVariant(*fields.issuetype->iconUrl) : QVariant()},
            {u"id"_s, text(issue.id)}};
}

// Reads the log-work dialog's result. A value that isn't a map, or an empty one, gives none
// without a warning, since toMap returns an empty map for it; a map that fails to parse is logged
// and also gives none.
std::optional<models::TimeTracking> timeTrackingOf(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return std::nullopt;
    try {
        const json::JsonValue v = json::JsonValue::fromVariant(map);
        return models::TimeTracking::fromJson(v.node());
    } catch (const std::exception &e) {
        qCWarning(lcIssueActions) << "the logged time could not be read:" << e.what();
        return std::nullopt;
    }
}

// Parses each entry in its own try block, so one malformed watcher is logged and skipped while the
// rest are kept in order. A value that can't be turned into a list gives an empty result.
QList<responses::jira_user::Watcher> watchersOf(const QVariant &value)
{
    QList<responses::jira_user::Watcher> out;
    for (const QVariant &entry : value.toList()) {
        try {
            const json::JsonValue v = json::JsonValue::fromVariant(entry);
            out.push_back(responses::jira_user::Watcher::fromJson(v.node()));
        } catch (const std::exception &e) {
            qCWarning(lcIssueActions) << "a watcher could not be read:" << e.what();
        }
    }
    return out;
}

// The create form for a new issue of the same kind and project.
QVariantMap createLikeProperties(const Fields &fields)
{
    // Despite the property names, the type's name and the project's key are passed, not ids: a Bug
    // in project ABC gives "Bug" and "ABC". A sub-task can't lend its type to a standalone issue,
    // so it sends the marker "firstIssueType" instead.
    const bool subtask = fields.issuetype && fields.issuetype->subtask.value_or(false);
    return {{u"selectedIssueTypeId"_s,
             subtask ? u"firstIssueType"_s : (fields.issuetype ? text(fields.issuetype->name) : QString())},
            {u"selectedProjectId"_s, fields.project ? text(fields.project->key) : QString()}};
}

// Takes the properties by value because the coroutine may be suspended for as long as the dialog
// is open. It doesn't check that the page exists; callers call available first.
QCoro::Task<QVariant> openDialog(IssueActionScreen screen, QVariantMap properties)
{
    const QUrl page = IssueActionDispatcher::screenUrl(screen);
    const QVariant content(page);
    CommonFunctions::ScreenOptions options;
    co_return co_await CommonFunctions::openScreen(content, properties, options);
}

// The list's and the details' events, or their record when a sink is set.
void toList(const IssueActionTargets &t, IssuesEvent event, const QString &name, const QVariant &payload = {})
{
    // The sink wins even when a bloc is present, so a recorded event is not carried out as well.
    // With neither, the event is dropped; that also happens when the list was destroyed while a
    // dialog was open, since the QPointer is then null.
    if (t.listSink)
        t.listSink(name, payload);
    else if (t.issuesBloc)
        t.issuesBloc->add(std::move(event));
}

void toDetails(const IssueActionTargets &t, issue_details::IssueDetailsScreenEvent event, const QString &name,
               const QVariant &payload = {})
{
    // Follows the same precedence as toList: sink, then bloc, then nothing.
    if (t.detailsSink)
        t.detailsSink(name, payload);
    else if (t.detailsBloc)
        t.detailsBloc->add(std::move(event));
}

// The issue view's Delete: the list the view was opened from deletes the
// issue (and drops its row); a view opened from elsewhere has a list of its
// own for the request. Once the site has deleted the issue the view is left.
QCoro::Task<> deleteFromDetails(Issue issue, IssueActionTargets targets)
{
    // The answer arrives from inside the list's own handler, so a list made
    // here is deleted later, once that handler has returned.
    struct DeleteLater {
        // Posts the deletion to the event loop instead of destroying the object on the spot, so
        // the stack can unwind out of its signal first.
        void operator()(QObject *o) const { o->deleteLater(); }
    };
    // Both paths below use this one pointer: it refers either to the caller's list, which is not
    // owned here, or to the list created and held by own.
    QPointer<IssuesBloc> list = targets.issuesBloc;
    std::unique_ptr<IssuesBloc, DeleteLater> own;
    if (!list) {
        own.reset(new IssuesBloc());
        list = own.get();
    }
    // Listening starts before the event goes, so the answer cannot be missed.
    auto finished = qCoro(list.data(), &IssuesBloc::deleteFinished, std::chrono::minutes(2));
    // The list does the request and any row removal itself; this coroutine only waits for its
    // signal.
    list->add(DeleteIssue{issue});
    // Suspends until deleteFinished is emitted or two minutes pass; a timeout gives an empty
    // optional.
    const auto outcome = co_await std::move(finished);
    if (!outcome)
        co_return; // no answer: the view stays, the list shows what came
    const auto &[key, ok, message] = *outcome;
    Q_UNUSED(key);
    // own is set only when no list was passed in, so this toast stands in for the list's own
    // report. A failure shows the message that came with the signal.
    if (own) // no list on screen tells the user
        CommonFunctions::showToast(ok ? tr(u"ticketDeletedSuccessfully"_s, u"Ticket deleted successfully"_s) : message);
    if (!ok)
        co_return;
    // The navigator is fetched after the wait, and detailsPage is tested again, because the user
    // may have left the view in the meantime.
    AppNavigator *navigator = CommonFunctions::context();
    NavigatorRoute *route = navigator && targets.detailsPage ? navigator->routeOf(targets.detailsPage) : nullptr;
    // Pops only when the route's item is the issue view itself. For a pane inside a larger page,
    // the route's item is that larger page, so the comparison fails and the list beside the pane
    // stays open.
    if (route && static_cast<QObject *>(route->item()) == targets.detailsPage.data())
        navigator->popRoute(route);
}

} // namespace

// Every page the dispatcher opens by enumerator gets its address here, so an override affects both
// the existence check and the opening itself.
QUrl IssueActionDispatcher::screenUrl(IssueActionScreen screen)
{
    const auto it = overrides().constFind(int(screen));
    return it != overrides().constEnd() ? *it : defaultUrl(screen);
}

// Removes the entry for an empty URL rather than storing it; a stored empty URL would be found by
// screenUrl and hide the default page.
void IssueActionDispatcher::setScreenUrlForTests(IssueActionScreen screen, const QUrl &url)
{
    if (url.isEmpty())
        overrides().remove(int(screen));
    else
        overrides().insert(int(screen), url);
}

QString IssueActionDispatcher::reportedIssuesJql(const Issue &issue, bool cloud)
{
    // The conditional produces a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the function.
    const auto &reporter = issue.fields ? issue.fields->reporter : std::nullopt;
    QString id;
    if (reporter) {
        if (cloud) {
            // Decodes before searching, so an id with an escaped colon comes out readable: a self
            // URL ending in "user?accountId=70121%3Aab12&x=1" gives "70121:ab12". The offset 10 is
            // the length of "accountId=", and the cut at the ampersand drops later query
            // parameters.
            const QString self = QUrl::fromPercentEncoding(text(reporter->self).toUtf8());
            const qsizetype at = self.indexOf(u"accountId="_s);
            if (at >= 0) {
                id = self.mid(at + 10);
                const qsizetype amp = id.indexOf(u'&');
                if (amp >= 0)
                    id.truncate(amp);
            }
        } else {
            id = text(reporter->name);
        }
    }
    // Catches a missing reporter, a self URL without an account id and an absent name alike, so
    // the query never compares the reporter with an empty value.
    if (id.isEmpty())
        return u"reporter is EMPTY"_s;
    return u"reporter = "_s + network::Jql::quote(id);
}

// Percent-encoding yields plain ASCII, so the Latin-1 conversion loses nothing. ABC-12 passes
// unchanged, while a slash in the key becomes %2F and can't start another path segment.
QString IssueActionDispatcher::browseUrl(const QString &baseUrl, const QString &issueKey)
{
    return baseUrl + u"/browse/"_s + QString::fromLatin1(QUrl::toPercentEncoding(issueKey));
}

// Requires a valid address with a web scheme and a host. With no current account the base URL is
// empty, so browseUrl gives "/browse/ABC-12", which has no scheme and is refused here. The log
// line leaves the address out.
bool IssueActionDispatcher::navigateToDesktopView(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || address.host().isEmpty()) {
        qCWarning(lcIssueActions) << "only web addresses open in the browser";
        return false;
    }
    return webview::WebLinkLauncher::instance()->openInBrowser(url);
}

// Parameters are taken by value because dialogs suspend this coroutine long after the caller's own
// variables may be gone. Each branch compares against the result strings set in
// IssueActionRows::build, so a renamed string must change in both places.
QCoro::Task<> IssueActionDispatcher::handleIssueAction(std::optional<QVariantMap> result, Issue issue,
                                                       IssueActionTargets targets)
{
    if (!result)
        co_return;
    const QString action = result->value(u"result"_s).toString();
    // An issue without fields is handled as one with empty fields, so the branches below need only
    // test the individual members.
    const Fields fields = issue.fields.value_or(Fields());
    const QString key = text(issue.key);
    const QString projectKey = fields.project ? text(fields.project->key) : QString();
    const bool detailsMode = targets.isIssueDetails;
    // Read once at the start, so the address and the Cloud flag used below belong to the same
    // account even if it changes while a dialog is open.
    const std::optional<network::ActiveAccount> account = network::CurrentAccount::get();
    const QString baseUrl = account ? account->baseUrl : QString();

    if (action == u"logTimeTempo"_s || action == u"planTimeTempo"_s) {
        const auto screen = action == u"logTimeTempo"_s ? IssueActionScreen::LogTempoTime : IssueActionScreen::PlanTempoTime;
        pushPage(screen, {{u"issue"_s, tempoIssue(issue, fields)}});
    } else if (action == u"edit"_s) {
        // Checked before the dialog opens; otherwise the follow-up event would be posted although
        // no form had been shown.
        if (!available(screenUrl(IssueActionScreen::Edit)))
            co_return;
        QVariantMap properties{
            {u"issueKey"_s, key},
            {u"issueTypeId"_s, fields.issuetype ? text(fields.issuetype->id) : QString()},
            {u"projectId"_s, fields.project ? text(fields.project->id) : QString()}};
        // Hands the form the issue already loaded by the view; without this entry it has only the
        // ids above.
        if (detailsMode && targets.details)
            properties.insert(u"details"_s, targets.details->toVariantMap());
        // The dialog's result is ignored, so the refresh event goes out after a cancelled edit
        // too.
        co_await openDialog(IssueActionScreen::Edit, properties);
        if (detailsMode)
            toDetails(targets, details::LoadDetails{issue, true}, u"LoadDetails"_s, true);
        else
            toList(targets, EditIssue{issue}, u"EditIssue"_s);
    } else if (action == u"attach"_s) {
        // Sets just one of the two callbacks, depending on the mode. They capture the targets by
        // value, since they outlive this block, and the QPointers inside them become null if the
        // list or view closes first.
        AttachmentSheetOptions options;
        if (detailsMode)
            options.updateAttachmentFiled = [targets] { toDetails(targets, details::UpdateAttachment{}, u"UpdateAttachment"_s); };
        else
            options.updateSingleIssueCard = [targets, issue] { toList(targets, EditIssue{issue}, u"EditIssue"_s); };
        co_await CommonFunctions::attachmentBottomSheet(key, options);
    } else if (action == u"assign"_s) {
        // No user means nothing was picked, and no event is posted. In both modes the sink also
        // receives the user as JSON data.
        const auto user = co_await AssigneePicker::assigneeBottomSheet(key, projectKey);
        if (!user)
            co_return;
        const QVariant who = user->toJson().toVariant();
        if (detailsMode)
            toDetails(targets, details::UpdateAssignee{*user}, u"UpdateAssignee"_s, who);
        else
            toList(targets, UpdateAssignee{issue, *user}, u"UpdateAssignee"_s, who);
    } else if (action == u"share"_s) {
        ShareSheet::current().share(baseUrl + u"/browse/"_s + key);
    } else if (action == u"logwork"_s) {
        if (!available(screenUrl(IssueActionScreen::LogWork)))
            co_return;
        const QVariantMap properties{{u"issueKey"_s, key}};
        // Only the issue view gets an event afterwards; in list mode the logged time changes
        // nothing in the row.
        const QVariant logged = co_await openDialog(IssueActionScreen::LogWork, properties);
        if (detailsMode)
            toDetails(targets, details::UpdateLogwork{timeTrackingOf(logged)}, u"UpdateLogwork"_s, logged);
    } else if (action == u"logworkHistory"_s) {
        pushPage(IssueActionScreen::LogWorkHistory, {{u"issueKey"_s, key}});
    } else if (action == u"createSubtask"_s) {
        if (!available(screenUrl(IssueActionScreen::CreateScreenHome)))
            co_return;
        // Passes the parent by project id, issue id and key, so the form can attach the new
        // sub-task to it.
        const QVariantMap properties{{u"isSubTask"_s, true},
                                     {u"subTaskProjectId"_s, fields.project ? text(fields.project->id) : QString()},
                                     {u"subTaskIssueId"_s, text(issue.id)},
                                     {u"subTaskIssueKey"_s, key}};
        co_await openDialog(IssueActionScreen::CreateScreenHome, properties);
    } else if (action == u"createLinkedIssue"_s || action == u"createNewIssue"_s) {
        if (!available(screenUrl(IssueActionScreen::CreateScreenHome)))
            co_return;
        // Both actions prefill the same type and project; only the linked variant adds the current
        // issue's key.
        QVariantMap properties = createLikeProperties(fields);
        if (action == u"createLinkedIssue"_s)
            properties.insert(u"linkedIssueKey"_s, key);
        co_await openDialog(IssueActionScreen::CreateScreenHome, properties);
    } else if (action == u"watchIssue"_s || action == u"stopWatching"_s) {
        // Watching and stopping share one event that carries no direction, so the action string
        // doesn't tell the receiver which was chosen. Voting below works the same way.
        if (detailsMode)
            toDetails(targets, details::UpdateWatch{}, u"UpdateWatch"_s);
        else
            toList(targets, WatchIssue{issue}, u"WatchIssue"_s);
    } else if (action == u"addWatchers"_s) {
        if (!available(screenUrl(IssueActionScreen::Watchers)))
            co_return;
        const QVariantMap properties{{u"issueKey"_s, key}};
        // The issue view takes the watchers from the dialog's result, while the list is just told
        // to refresh the issue.
        const QVariant watchers = co_await openDialog(IssueActionScreen::Watchers, properties);
        if (detailsMode)
            toDetails(targets, details::UpdateWatchers{watchersOf(watchers)}, u"UpdateWatchers"_s, watchers);
        else
            toList(targets, EditIssue{issue}, u"EditIssue"_s);
    } else if (action == u"addVote"_s || action == u"removeVote"_s) {
        if (detailsMode)
            toDetails(targets, details::VoteFieldRequest{}, u"VoteFieldRequest"_s);
        else
            toList(targets, VoteForAnIssue{issue}, u"VoteForAnIssue"_s);
    } else if (action == u"listReportedIssues"_s) {
        // Without an account the Cloud flag is taken as false, so the reporter is matched by name.
        const QString jql = reportedIssuesJql(issue, account && account->isCloud);
        const QString title = fields.reporter ? text(fields.reporter->displayName) : QString();
        // The opener decides which page suits the window width; its answer holds the page address
        // and the properties, which are pushed together.
        const QVariantMap opened =
            IssueListOpener::open({{u"title"_s, title}, {u"jql"_s, jql}, {u"skipHomePageSave"_s, false}}, isWideWindow());
        if (AppNavigator *navigator = CommonFunctions::context())
            navigator->pushRoute(opened.value(u"source"_s).toUrl(), opened.value(u"properties"_s).toMap());
    } else if (action == u"linkIssue"_s) {
        if (!available(screenUrl(IssueActionScreen::IssueLink)))
            co_return;
        const QVariantMap properties{
            {u"issueKey"_s, key},
            {u"projectTypeKey"_s, fields.project ? text(fields.project->projectTypeKey) : QString()}};
        co_await openDialog(IssueActionScreen::IssueLink, properties);
        if (detailsMode)
            toDetails(targets, details::LoadDetails{issue, true}, u"LoadDetails"_s, true);
    } else if (action == u"copyKey"_s) {
        // The toast appears only when the clipboard write reports success.
        if (ClipboardWriter::current().setText(key))
            CommonFunctions::showToast(tr(u"issueKeyCopiedClipboard"_s, u"issueKeyCopiedClipboard"_s));
    } else if (action == u"desktopView"_s) {
        navigateToDesktopView(browseUrl(baseUrl, key));
    } else if (action == u"history"_s) {
        pushPage(IssueActionScreen::History, {{u"issueKey"_s, key}});
    } else if (action == u"addRemoteLink"_s) {
        pushPage(IssueActionScreen::RemoteLink,
                 {{u"issueKey"_s, key},
                  {u"projectTypeKey"_s, fields.project ? text(fields.project->projectTypeKey) : QString()}});
    } else if (action == u"deleteIssue"_s) {
        AppNavigator *navigator = CommonFunctions::context();
        if (!navigator)
            co_return;
        // Held in a QPointer because the route can be destroyed once the confirmation closes.
        QPointer<NavigatorRoute> route = navigator->showOverlayRoute(screenUrl(IssueActionScreen::DeleteConfirmation));
        const QVariant confirmed = co_await NavigatorRoute::awaitResult(route);
        // Only a real boolean true goes on. QVariant would also convert a non-empty string or a
        // non-zero number to true, so the type is tested first; a dismissed dialog without a value
        // stops here.
        if (confirmed.typeId() != QMetaType::Bool || !confirmed.toBool())
            co_return;
        // The issue view waits for the outcome so that it can close itself. When a list sink is
        // set, the request is only recorded, since no deleteFinished signal would ever answer it.
        if (targets.isIssueDetails && !targets.listSink)
            co_await deleteFromDetails(issue, targets);
        else
            toList(targets, DeleteIssue{issue}, u"DeleteIssue"_s);
    }
}

} // namespace orvane::issue_list
