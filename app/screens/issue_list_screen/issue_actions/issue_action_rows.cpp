/*
 * Builds the actions menu for one issue. currentContext gathers the account name, Tempo switch and
 * window width, build turns them and the issue into an ordered list of rows, and
 * singleIssueCardActionsBottomSheet shows that list and returns the chosen row's result map. The
 * result strings are the contract with IssueActionDispatcher::handleIssueAction, which compares
 * them literally. build reads its inputs without changing them, so the same issue and context give
 * the same choice of rows.
 */
#include "app/screens/issue_list_screen/issue_actions/issue_action_rows.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/issue_action_icons.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/icons/kestrona_svg_icons.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/theme_manager/theme_manager.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

namespace {

// The watch and vote rows switch their drawing with their state.
const char *const eyeOpen = "M12 5C6.5 5 2.7 8.6 1 12c1.7 3.4 5.5 7 11 7s9.3-3.6 11-7c-1.7-3.4-5.5-7-11-7zm0 11.5a4.5 "
                            "4.5 0 1 1 0-9 4.5 4.5 0 0 1 0 9zm0-7a2.5 2.5 0 1 0 0 5 2.5 2.5 0 0 0 0-5z";
// Drawn on the row for an issue already being watched, so the icon shows what a click will do, not
// the present state.
const char *const eyeOff = "M2.3 3.7 3.7 2.3l18 18-1.4 1.4-3.2-3.2A11.6 11.6 0 0 1 12 19c-5.5 0-9.3-3.6-11-7a13 13 0 0 "
                           "1 4.1-4.9zM12 5c5.5 0 9.3 3.6 11 7a12.9 12.9 0 0 1-3 3.9l-3.3-3.3A4.5 4.5 0 0 0 11.4 "
                           "7.3L9 5.3C10 5.1 11 5 12 5zm-4.4 5.2a4.5 4.5 0 0 0 6.2 6.2z";
const char *const thumbUp = "M2 21h4V9H2zM22 10a2 2 0 0 0-2-2h-6.3l1-4.6v-.3a1.5 1.5 0 0 0-.5-1.1L13.2 1 6.6 7.6A2 2 0 "
                            "0 0 6 9v10a2 2 0 0 0 2 2h9a2 2 0 0 0 1.8-1.2l3-7.1c.1-.2.2-.5.2-.7z";
const char *const thumbDownWide = "M0 3h5v12H0zM24 14a2 2 0 0 1-2 2h-7l1 4.6v.3a1.5 1.5 0 0 1-.5 1.1l-1.1 1L7.8 "
                                  "16.4A2 2 0 0 1 7 15V5a2 2 0 0 1 2-2h10a2 2 0 0 1 1.8 1.2l3 7.1c.1.2.2.5.2.7z";

// Resolved each time the rows are built, so a menu opened after a language change uses the new
// texts.
QString issueActionRowsTr(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// Makes an ordinary row; colour and dimming keep their defaults, which is why the Tempo rows are
// assembled separately in build.
SingleIssueAction row(const QString &title, const char *icon, const QString &result, bool isTablet)
{
    SingleIssueAction a;
    a.title = title;
    a.svgIcon = issue_icons::svg(icon);
    a.result = QVariantMap{{u"result"_s, result}};
    a.isTablet = isTablet;
    return a;
}

} // namespace

// Each value keeps its default when its source is absent: an empty name without a user, Tempo off
// without a configuration, and not a tablet without a navigator.
IssueActionRows::Context IssueActionRows::currentContext()
{
    Context c;
    if (const auto &user = AppBlocValues::currentUser())
        c.accountDisplayName = user->displayName.value_or(QString());
    c.tempoEnabled = AppBlocValues::activeConfig() && AppBlocValues::activeConfig()->isTempoEnabled;
    if (AppNavigator *navigator = CommonFunctions::context())
        c.isTablet = CommonFunctions::isTablet(navigator->size().width(), navigator->size().height());
    return c;
}

QList<SingleIssueAction> IssueActionRows::build(const responses::issue::Issue &issue, const Context &context)
{
    using namespace issue_icons;
    // An issue without fields still gets a menu; the tests below then treat it as unwatched,
    // unresolved and not a sub-task.
    const responses::issue::Fields fields = issue.fields.value_or(responses::issue::Fields());
    const bool tablet = context.isTablet;
    QList<SingleIssueAction> out;
    // Appends in call order, so the order of these calls is the order of the menu.
    auto add = [&](const QString &key, const QString &fallback, const char *icon, const QString &result) {
        out.append(row(issueActionRowsTr(key, fallback), icon, result, tablet));
    };

    add(u"edit"_s, u"Edit"_s, pencil, u"edit"_s);
    add(u"assign"_s, u"Assign"_s, personBadge, u"assign"_s);
    add(u"attach"_s, u"Attach"_s, paperClipPlus, u"attach"_s);
    // Built without the helper because the title has the key appended, as in "share ABC-12".
    out.append(row(issueActionRowsTr(u"share"_s, u"share"_s) + u' ' + issue.key.value_or(QString()), share, u"share"_s, tablet));
    if (context.tempoEnabled) {
        const QString tempo = icons::KestronaSVGIcons::tempoSVGIcon();
        const QColor accent = QColor::fromRgba(theme::ThemeManager::instance().getColor(theme::ColorKey::AccentColor));
        // A row given no result is dimmed and keeps its result unset, so choosing it names no
        // action for the dispatcher.
        auto tempoRow = [&](const QString &key, const QString &fallback, std::optional<QString> result) {
            SingleIssueAction a;
            a.title = issueActionRowsTr(key, fallback);
            a.svgIcon = tempo;
            a.color = accent;
            a.isTablet = tablet;
            if (result)
                a.result = QVariantMap{{u"result"_s, *result}};
            else
                a.dimmed = true;
            out.append(a);
        };
        tempoRow(u"logTimeTempo"_s, u"Log Time (Tempo)"_s, u"logTimeTempo"_s);
        tempoRow(u"planTimeTempo"_s, u"Plan Time (Tempo)"_s, u"planTimeTempo"_s);
        tempoRow(u"startTrackerComingSoon"_s, u"Start Tracker (coming soon)"_s, std::nullopt);
    }
    // The title key and the result are separate strings: "logWork" finds the text, while "logwork"
    // is what the dispatcher matches, case included.
    add(u"logWork"_s, u"Log time"_s, clock, u"logwork"_s);
    add(u"workLogHistory"_s, u"View worklogs"_s, workLogList, u"logworkHistory"_s);
    add(u"addRemoteLink"_s, u"Add remote link"_s, chainLink, u"addRemoteLink"_s);
    // Jira sub-tasks can't have sub-tasks of their own, so the row is left out for them. A missing
    // type or flag counts as an ordinary issue.
    const bool isSubtask = fields.issuetype && fields.issuetype->subtask.value_or(false);
    if (!isSubtask)
        add(u"createSubtask"_s, u"Create sub-task"_s, subtasks, u"createSubtask"_s);
    if (fields.project && fields.project->projectTypeKey == u"service_desk"_s)
        add(u"createALinkedIssue"_s, u"Create linked issue"_s, chainLink, u"createLinkedIssue"_s);
    add(u"createANewIssue"_s, u"Create a new issue"_s, bubblePlus, u"createNewIssue"_s);
    // An absent watch state counts as not watching, so one of the two rows is always present.
    const bool watching = fields.watches && fields.watches->isWatching.value_or(false);
    if (watching)
        add(u"stopWatching"_s, u"Stop watching"_s, eyeOff, u"stopWatching"_s);
    else
        add(u"watchIssue"_s, u"Watch issue"_s, eyeOpen, u"watchIssue"_s);
    add(u"addWatchers"_s, u"Add watchers"_s, eyePlus, u"addWatchers"_s);
    const QString reporterName = fields.reporter ? fields.reporter->displayName.value_or(QString()) : QString();
    // Voting is offered on unresolved issues reported by someone else, judged by display name. A
    // missing reporter gives an empty name, which differs from a known account's name and so shows
    // the row; if both names are empty, it is hidden.
    if (reporterName != context.accountDisplayName && !fields.resolution) {
        const bool voted = fields.votes && fields.votes->hasVoted.value_or(false);
        if (voted)
            add(u"unVote"_s, u"Remove vote"_s, thumbDownWide, u"removeVote"_s);
        else
            add(u"vote"_s, u"Add vote"_s, thumbUp, u"addVote"_s);
    }
    // The remaining rows apply to every issue. With Tempo off, a resolved sub-task outside a
    // service desk ends up with 16 rows in all.
    add(u"listReportedIssue"_s, u"List reported issues"_s, personBadge, u"listReportedIssues"_s);
    add(u"link"_s, u"Link"_s, link, u"linkIssue"_s);
    add(u"copyKey"_s, u"Copy key"_s, copy, u"copyKey"_s);
    add(u"desktopView"_s, u"Desktop view"_s, monitor, u"desktopView"_s);
    add(u"history"_s, u"History"_s, history, u"history"_s);
    add(u"delete"_s, u"Delete"_s, bin, u"deleteIssue"_s);
    return out;
}

QCoro::Task<std::optional<QVariantMap>> IssueActionRows::singleIssueCardActionsBottomSheet(QPointF globalPosition,
                                                                                           responses::issue::Issue issue)
{
    // The context is read when the menu opens, so an account or window change shows up in the next
    // menu, not in one already open. The issue is a by-value parameter because the coroutine stays
    // suspended until the menu closes.
    QList<SingleIssueAction> rows = build(issue, currentContext());
    co_return co_await CommonFunctions::showActionMenu(std::move(rows), globalPosition, u"wrap"_s);
}

} // namespace orvane::issue_list
