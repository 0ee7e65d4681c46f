#pragma once

// Carries out the action chosen in an issue's actions menu. In list mode the
// changes go to the list's IssuesBloc; in details mode to the issue view's
// IssueDetailsScreenBloc. Screens of other areas open by their QML file with
// the arguments they take: forms in a dialog (openScreen), the Tempo forms,
// work-log history, history and the reported-issues list as pushed pages. A
// screen that is not part of this build shows a toast instead.

#include "app/network/responses/issue.h"
#include "app/network/responses/issues_details_response.h"
#include "app/network/responses/jira_user.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::issue_details {
class IssueDetailsScreenBloc;
}

namespace orvane::issue_list {

class IssuesBloc;

// The screens the actions open, by the name used in the table below.
enum class IssueActionScreen {
    Edit,
    CreateScreenHome,
    LogWork,
    LogWorkHistory,
    Watchers,
    IssueLink,
    History,
    LogTempoTime,
    PlanTempoTime,
    DeleteConfirmation,
    RemoteLink,
};

struct IssueActionTargets {
    // Where the events go; when a sink is set it takes the events instead of
    // the bloc (a recording caller).
    std::function<void(const QString &eventName, const QVariant &payload)> listSink;
    std::function<void(const QString &eventName, const QVariant &payload)> detailsSink;
    QPointer<IssuesBloc> issuesBloc;                          // the nearest list, if any
    QPointer<issue_details::IssueDetailsScreenBloc> detailsBloc; // details mode
    // The loaded raw issue of the details view (details mode).
    std::shared_ptr<const responses::issues_details_response::IssuesDetailsResponse> details;
    bool isIssueDetails = false;
    // Details mode: the issue view, left once its issue is deleted (when it
    // is a page of its own; a pane beside the list stays).
    QPointer<QObject> detailsPage;
};

class IssueActionDispatcher
{
public:
    // Starts the action named by result["result"]; nothing for no map or an
    // unknown key. Completes once the action is started, or for a dialog
    // once it has closed and the follow-up event is posted.
    static QCoro::Task<> handleIssueAction(std::optional<QVariantMap> result, responses::issue::Issue issue,
                                           IssueActionTargets targets);

    // The reported-issues JQL of the issue's reporter: Cloud by the account id
    // of the reporter's self URL, Data Center by name; "reporter is EMPTY"
    // when the issue has no reporter (or none that can be named).
    static QString reportedIssuesJql(const responses::issue::Issue &issue, bool cloud);
    // The issue's page on the site: base URL, "/browse/" and the key as one
    // encoded path segment.
    static QString browseUrl(const QString &baseUrl, const QString &issueKey);
    // Opens an http(s) address in the default browser; anything else is refused.
    static bool navigateToDesktopView(const QString &url);

    static QUrl screenUrl(IssueActionScreen screen);
    // Tests point a screen at a page of their own (an empty URL: the default).
    static void setScreenUrlForTests(IssueActionScreen screen, const QUrl &url);
};

} // namespace orvane::issue_list
