#include "app/screens/issue_details_screen/view/details_speed_dial.h"

#include "app/core/coro.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_dispatcher.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_rows.h"
#include "app/screens/issue_list_screen/bloc/issues_bloc.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

DetailsSpeedDialActions::Menu &testMenu()
{
    static DetailsSpeedDialActions::Menu menu;
    return menu;
}

DetailsSpeedDialActions::EventSink &testSink()
{
    static DetailsSpeedDialActions::EventSink sink;
    return sink;
}

} // namespace

void DetailsSpeedDialActions::setForTests(Menu menu, EventSink sink)
{
    testMenu() = std::move(menu);
    testSink() = std::move(sink);
}

void DetailsSpeedDialActions::pressed(qreal x, qreal y, QObject *detailsBloc, QObject *issuesBloc, QObject *page)
{
    auto *bloc = qobject_cast<IssueDetailsScreenBloc *>(detailsBloc);
    if (!bloc || !std::holds_alternative<IssueDetailsLoaded>(bloc->state()))
        return;
    runDetached(run(QPointF(x, y), QPointer<IssueDetailsScreenBloc>(bloc),
                    QPointer<issue_list::IssuesBloc>(qobject_cast<issue_list::IssuesBloc *>(issuesBloc)),
                    QPointer<QObject>(page)),
                u"issue actions"_s);
}

QCoro::Task<> DetailsSpeedDialActions::run(QPointF at, QPointer<IssueDetailsScreenBloc> bloc,
                                           QPointer<issue_list::IssuesBloc> issuesBloc, QPointer<QObject> page)
{
    const Issue issue = bloc->issue();
    const auto details = bloc->issueDetailsResponse();
    std::optional<QVariantMap> chosen;
    if (testMenu())
        chosen = co_await testMenu()(at);
    else
        chosen = co_await issue_list::IssueActionRows::singleIssueCardActionsBottomSheet(at, issue);
    if (!chosen || !bloc)
        co_return; // dismissed, or the view went away meanwhile
    issue_list::IssueActionTargets targets;
    targets.detailsBloc = bloc;
    targets.issuesBloc = issuesBloc;
    targets.detailsPage = page;
    targets.details = details;
    targets.isIssueDetails = true;
    if (testSink())
        targets.detailsSink = testSink();
    co_await issue_list::IssueActionDispatcher::handleIssueAction(chosen, issue, targets);
}

} // namespace orvane::issue_details

#include "moc_details_speed_dial.cpp"
