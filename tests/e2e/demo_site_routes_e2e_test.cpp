// Every call the client's endpoint enumerations build for the issues, their
// parts, the projects, users, filters, dashboards, boards and service desks is
// answered by both demo sites where the shape has it: a call the site does not
// serve (404, a server error or no answer) fails the test by the endpoint's
// name, so a screen behind it cannot meet a blank demo.

#include "tests/e2e/support/demo_site.h"

#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/advanced_search/advanced_search_endpoints.h"
#include "app/network/extensions/authentication/authentication_endpoints.h"
#include "app/network/extensions/autocomplete/autocomplete_endpoints.h"
#include "app/network/extensions/boards/boards_endpoints.h"
#include "app/network/extensions/comments/comments_endpoints.h"
#include "app/network/extensions/dashboards/dashboards_endpoints.h"
#include "app/network/extensions/edit/edit_endpoints.h"
#include "app/network/extensions/fields/fields_endpoints.h"
#include "app/network/extensions/filters/filters_endpoints.h"
#include "app/network/extensions/issue_details/issue_details_endpoints.h"
#include "app/network/extensions/issue_links/issue_links_endpoints.h"
#include "app/network/extensions/issue_picker/issue_picker_endpoints.h"
#include "app/network/extensions/issues/issues_endpoints.h"
#include "app/network/extensions/projects/projects_endpoints.h"
#include "app/network/extensions/remote_links/remote_links_endpoints.h"
#include "app/network/extensions/server_info/server_info_endpoints.h"
#include "app/network/extensions/service_desk/service_desk_endpoints.h"
#include "app/network/extensions/status/status_endpoints.h"
#include "app/network/extensions/transitions/transitions_endpoints.h"
#include "app/network/extensions/users/users_endpoints.h"
#include "app/network/extensions/votes/votes_endpoints.h"
#include "app/network/extensions/watches/watches_endpoints.h"
#include "app/network/extensions/worklogs/worklogs_endpoints.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace demo_site_routes_test {

// One call: the endpoint's name, the method the client sends it with, its URL and body.
struct Call {
    QString name;
    QByteArray method;
    QString url;
    QByteArray body = {};
};

class DemoSiteRoutesTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    // The status the site answers with; 0 when it did not answer.
    std::pair<int, QByteArray> send(const Call &call)
    {
        QNetworkRequest request{QUrl(call.url)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        QNetworkReply *reply = network.sendCustomRequest(request, call.method, call.body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        if (!reply->isFinished())
            reply->abort();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }

    QList<Call> calls();

    QNetworkAccessManager network;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
};

QList<Call> DemoSiteRoutesTest::calls()
{
    const bool cloud = GetParam() == DemoShape::Cloud;
    const EnvironmentType env = cloud ? EnvironmentType::cloud : EnvironmentType::dataCenter;
    const QString b = site.url();
    const QString key = cloud ? u"EX-1"_s : u"DEMO-1"_s;
    const QString id = u"10100"_s;
    const QString other = cloud ? u"EX-2"_s : u"DEMO-2"_s;
    const QString project = cloud ? u"EX"_s : u"DEMO"_s;
    const QString me = cloud ? site.signedInAccount().accountId : site.signedInAccount().username;
    const QString comment = u"10300"_s;
    const QByteArray text = cloud ? R"({"body":{"type":"doc","version":1,"content":[]}})" : R"({"body":"words"})";

    // A worklog to change and remove.
    const auto logged = send({u"setup"_s, "POST", getStringPresentation(WorkLogEndpoints::getWorkLogHistory, b, key),
                              R"({"timeSpent":"1h"})"});
    const QString worklog = QJsonDocument::fromJson(logged.second).object().value(u"id"_s).toString();

    QList<Call> out{
        {toString(ServerInfoEndpoints::getJiraVersion), "GET", getStringPresentation(ServerInfoEndpoints::getJiraVersion, b)},
        {toString(AuthenticationEndpoints::serverInfo), "GET", getStringPresentation(AuthenticationEndpoints::serverInfo, b)},
        {toString(AuthenticationEndpoints::currentUser), "GET", getStringPresentation(AuthenticationEndpoints::currentUser, b)},
        {toString(UsersEndpoints::getUser), "GET", getStringPresentation(UsersEndpoints::getUser, b, env)},
        {toString(UsersEndpoints::searchUsers), "GET",
         getStringPresentation(UsersEndpoints::searchUsers, b, env, UsersArgs{.maxResults = 20, .query = u"e"_s, .startAt = 0})},
        {toString(UsersEndpoints::mentionUserInCreate), "GET",
         getStringPresentation(UsersEndpoints::mentionUserInCreate, b, env, UsersArgs{.projectKey = project, .query = u"e"_s})},
        {toString(UsersEndpoints::getAssignees), "GET",
         getStringPresentation(UsersEndpoints::getAssignees, b, env, UsersArgs{.issueKey = key, .query = u"e"_s})},
        {toString(UsersEndpoints::setIssueAssignee), "PUT",
         getStringPresentation(UsersEndpoints::setIssueAssignee, b, env, UsersArgs{.issueKey = key}),
         (cloud ? R"({"accountId":")" : R"({"name":")") + me.toUtf8() + R"("})"},
        {toString(AdvancedSearchEndpoints::getFields), "GET", getStringPresentation(AdvancedSearchEndpoints::getFields, b)},
        {toString(AdvancedSearchEndpoints::getIssueTypes), "GET", getStringPresentation(AdvancedSearchEndpoints::getIssueTypes, b)},
        {toString(AdvancedSearchEndpoints::getStatuses), "GET", getStringPresentation(AdvancedSearchEndpoints::getStatuses, b)},
        {toString(AdvancedSearchEndpoints::getProjects), "GET", getStringPresentation(AdvancedSearchEndpoints::getProjects, b)},
        {toString(AutocompleteEndpoints::getFilterSearch), "GET", getStringPresentation(AutocompleteEndpoints::getFilterSearch, b)},
        {toString(FieldsEndpoints::getSorters), "GET", getStringPresentation(FieldsEndpoints::getSorters, b)},
        {toString(StatusEndpoints::getStatusCategories), "GET", getStringPresentation(StatusEndpoints::getStatusCategories, b, env)},
        {toString(ProjectsEndpoints::getProjects), "GET", getStringPresentation(ProjectsEndpoints::getProjects, b)},
        {toString(ProjectsEndpoints::getProject), "GET",
         getStringPresentation(ProjectsEndpoints::getProject, b, std::nullopt, project)},
        {toString(ProjectsEndpoints::getProjectIssueTypes), "GET",
         getStringPresentation(ProjectsEndpoints::getProjectIssueTypes, b, std::nullopt, u"10000"_s)},
        {toString(ProjectsEndpoints::getProjectsTypes), "GET", getStringPresentation(ProjectsEndpoints::getProjectsTypes, b)},
        {toString(IssuesEndpoints::getIssuesUsingJQL), "POST", getStringPresentation(IssuesEndpoints::getIssuesUsingJQL, b, std::nullopt, std::nullopt, env),
         R"({"jql":"project = )" + project.toUtf8() + R"( ORDER BY updated DESC"})"},
        {toString(IssuesEndpoints::getIssueHistory), "GET", getStringPresentation(IssuesEndpoints::getIssueHistory, b, key)},
        {toString(IssuesEndpoints::getIssueId), "GET", getStringPresentation(IssuesEndpoints::getIssueId, b, key)},
        {toString(IssuesEndpoints::updateIssue), "PUT", getStringPresentation(IssuesEndpoints::updateIssue, b, key),
         R"({"fields":{"summary":"Set up the demo site"}})"},
        {toString(IssuesEndpoints::getIssuePickerSearch), "GET",
         getStringPresentation(IssuesEndpoints::getIssuePickerSearch, b, key, u"demo"_s, env)},
        {toString(IssuesEndpoints::getIssueTypeIcon), "GET", getStringPresentation(IssuesEndpoints::getIssueTypeIcon, b, key)},
        {toString(IssueDetailsEndpoints::getIssueDetails), "GET",
         getStringPresentation(IssueDetailsEndpoints::getIssueDetails, b, key, u"expand=renderedFields,names,schema"_s)},
        {toString(IssuePickerEndpoints::getIssuePicker), "GET",
         getStringPresentation(IssuePickerEndpoints::getIssuePicker, b, key, u"demo"_s)},
        {toString(CommentsEndpoints::getComments), "GET", getStringPresentation(CommentsEndpoints::getComments, b, key)},
        {toString(CommentsEndpoints::addComment), "POST", getStringPresentation(CommentsEndpoints::addComment, b, key), text},
        {toString(CommentsEndpoints::editComment), "PUT", getStringPresentation(CommentsEndpoints::editComment, b, key, comment), text},
        {toString(WorkLogEndpoints::getWorkLogHistory), "GET", getStringPresentation(WorkLogEndpoints::getWorkLogHistory, b, key)},
        {toString(WorkLogEndpoints::updateWorkLog), "PUT",
         getStringPresentation(WorkLogEndpoints::updateWorkLog, b, key, worklog, EstimateParams{}), R"({"timeSpent":"2h"})"},
        {toString(WorkLogEndpoints::deleteWorkLog), "DELETE",
         getStringPresentation(WorkLogEndpoints::deleteWorkLog, b, key, worklog, EstimateParams{})},
        {toString(WatchesEndpoints::getWatchers), "GET", getStringPresentation(WatchesEndpoints::getWatchers, b, env, key)},
        {toString(WatchesEndpoints::addWatcher), "POST", getStringPresentation(WatchesEndpoints::addWatcher, b, env, key),
         '"' + me.toUtf8() + '"'},
        {toString(WatchesEndpoints::removeWatcher), "DELETE",
         getStringPresentation(WatchesEndpoints::removeWatcher, b, env, key, me)},
        {toString(VotesEndpoints::getVoters), "GET", getStringPresentation(VotesEndpoints::getVoters, b, env, key)},
        {toString(VotesEndpoints::voteUnvoteForAnIssue), "POST",
         getStringPresentation(VotesEndpoints::voteUnvoteForAnIssue, b, env, key)},
        {toString(VotesEndpoints::voteUnvoteForAnIssue), "DELETE",
         getStringPresentation(VotesEndpoints::voteUnvoteForAnIssue, b, env, key)},
        {toString(IssueLinksEndpoints::getIssueLinkTypes), "GET", getStringPresentation(IssueLinksEndpoints::getIssueLinkTypes, b)},
        {toString(IssueLinksEndpoints::addIssueLink), "POST", getStringPresentation(IssueLinksEndpoints::addIssueLink, b),
         R"({"type":{"name":"Blocks"},"inwardIssue":{"key":")" + key.toUtf8() + R"("},"outwardIssue":{"key":")" +
             other.toUtf8() + R"("}})"},
        {toString(TransitionsEndpoints::getTransitionsIssueDestinations), "GET",
         getStringPresentation(TransitionsEndpoints::getTransitionsIssueDestinations, b, TransitionsArgs{.issueId = id, .issueKey = key})},
        {toString(TransitionsEndpoints::getTransitionHasScreen), "GET",
         getStringPresentation(TransitionsEndpoints::getTransitionHasScreen, b, TransitionsArgs{.issueKey = key})},
        {toString(TransitionsEndpoints::putTransitionsIssueDestinations), "POST",
         getStringPresentation(TransitionsEndpoints::putTransitionsIssueDestinations, b, TransitionsArgs{.issueKey = key}),
         R"({"transition":{"id":"21"}})"},
        {toString(FiltersEndpoints::getFilters), "GET", getStringPresentation(FiltersEndpoints::getFilters, b, env)},
        {toString(FiltersEndpoints::getFavoriteFilters), "GET", getStringPresentation(FiltersEndpoints::getFavoriteFilters, b, env)},
        {toString(FiltersEndpoints::getFilter), "GET", getStringPresentation(FiltersEndpoints::getFilter, b, env, u"10101"_s)},
        {toString(DashboardsEndpoints::getFavDashboards), "GET", stringRepresentation(DashboardsEndpoints::getFavDashboards, b, env)},
        {toString(DashboardsEndpoints::getDashboards), "GET", stringRepresentation(DashboardsEndpoints::getDashboards, b, env)},
        {toString(BoardsEndpoints::getRecentBoards), "GET", getStringRepresentation(BoardsEndpoints::getRecentBoards, b)},
        {toString(BoardsEndpoints::getBoards), "GET", getStringRepresentation(BoardsEndpoints::getBoards, b)},
        {toString(BoardsEndpoints::getBoardData), "GET", getStringRepresentation(BoardsEndpoints::getBoardData, b, std::nullopt, u"1"_s)},
        {toString(BoardsEndpoints::getBacklogData), "GET", getStringRepresentation(BoardsEndpoints::getBacklogData, b, std::nullopt, u"1"_s)},
        {toString(SlasEndpoints::getSlas), "GET", getStringPresentation(SlasEndpoints::getSlas, b, project + u"-7"_s)},
        {toString(RelatedArticlesEndpoints::getRelatedArticles), "GET",
         getStringPresentation(RelatedArticlesEndpoints::getRelatedArticles, b, project + u"-7"_s)},
        {toString(RemoteLinksEndpoints::addRemoteLink), "POST",
         getStringPresentation(RemoteLinksEndpoints::addRemoteLink, b, project + u"-7"_s, env),
         R"({"object":{"url":"https://example.com","title":"Example"}})"},
        {toString(QueuesEndpoints::getQueues), "GET", getStringPresentation(QueuesEndpoints::getQueues, b, env, project)},
        {toString(CommentsEndpoints::deleteComment), "DELETE", getStringPresentation(CommentsEndpoints::deleteComment, b, key, comment)},
        {toString(IssuesEndpoints::deleteIssue), "DELETE", getStringPresentation(IssuesEndpoints::deleteIssue, b, cloud ? u"EX-3"_s : u"DEMO-3"_s)},
    };
    if (cloud) {
        out += {
            {toString(UsersEndpoints::getUsers), "GET", getStringPresentation(UsersEndpoints::getUsers, b, env)},
            {toString(UsersEndpoints::getCloudUser), "GET", getStringPresentation(UsersEndpoints::getCloudUser, b, env, UsersArgs{.accountId = me})},
            {toString(ProjectsEndpoints::getListOfProjectsInCloud), "GET", getStringPresentation(ProjectsEndpoints::getListOfProjectsInCloud, b)},
            {toString(IssuesEndpoints::getCloudInitialIssues), "POST", getStringPresentation(IssuesEndpoints::getCloudInitialIssues, b), R"({"jql":""})"},
            {toString(QueuesEndpoints::getCloudQueuesCount), "POST", getStringPresentation(QueuesEndpoints::getCloudQueuesCount, b, env, project),
             R"(["1","2"])"},
        };
    } else {
        out += {
            {toString(AuthenticationEndpoints::session), "GET", getStringPresentation(AuthenticationEndpoints::session, b)},
            {toString(AuthenticationEndpoints::userByUsername), "GET", getStringPresentation(AuthenticationEndpoints::userByUsername, b, me)},
            {toString(UsersEndpoints::mentionUser), "GET",
             getStringPresentation(UsersEndpoints::mentionUser, b, env, UsersArgs{.issueKey = key, .query = u"lee"_s})},
            {toString(EditEndpoints::getEditIssueFieldsOrder), "GET", getStringPresentation(EditEndpoints::getEditIssueFieldsOrder, b, id)},
            {toString(ProjectsEndpoints::getProjectEditHtml), "GET", getStringPresentation(ProjectsEndpoints::getProjectEditHtml, b)},
            {toString(QueuesEndpoints::getDCQueuesCount), "POST", getStringPresentation(QueuesEndpoints::getDCQueuesCount, b, env, project),
             R"({"projectKey":")" + project.toUtf8() + R"("})"},
        };
    }
    return out;
}

TEST_P(DemoSiteRoutesTest, everyCallTheEnumerationsBuildIsAnswered)
{
    QStringList unanswered;
    for (const Call &call : calls()) {
        const auto [status, body] = send(call);
        if (status == 0 || status == 404 || status >= 500 || status == 401)
            unanswered << call.name + u' ' + QString::fromLatin1(call.method) + u' ' + QUrl(call.url).path() + u" -> "_s +
                              QString::number(status) + u' ' + QString::fromUtf8(body.left(120));
    }
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteRoutesTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);

} // namespace demo_site_routes_test
