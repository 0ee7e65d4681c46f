// Every call the client's endpoint enumerations and API-call functions build for
// the issues, their parts, the projects, users, filters, dashboards, boards,
// sprints, epics, attachments, service desks, the profile, Tempo, Assets,
// Product Discovery and the custom-field apps is answered by both demo sites
// where the shape has it: a call the site does not serve (404, a server error
// or no answer) fails the test by the endpoint's name, so a screen behind it
// cannot meet a blank demo; the reads of the screens (history, picker, queues, canned responses) must
// also hold what their screen reads.

#include "tests/e2e/support/demo_site.h"

#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/advanced_search/advanced_search_endpoints.h"
#include "app/network/extensions/asset/asset_endpoints.h"
#include "app/network/extensions/attachments/attachments_endpoints.h"
#include "app/network/extensions/authentication/authentication_endpoints.h"
#include "app/network/extensions/autocomplete/autocomplete_endpoints.h"
#include "app/network/extensions/boards/boards_endpoints.h"
#include "app/network/extensions/comments/comments_endpoints.h"
#include "app/network/extensions/dashboards/dashboards_endpoints.h"
#include "app/network/extensions/edit/edit_endpoints.h"
#include "app/network/extensions/element_connect/element_connect_endpoints.h"
#include "app/network/extensions/epics/epics_endpoints.h"
#include "app/network/extensions/fields/fields_endpoints.h"
#include "app/network/extensions/filters/filters_endpoints.h"
#include "app/network/extensions/issue_details/issue_details_endpoints.h"
#include "app/network/extensions/issue_links/issue_links_endpoints.h"
#include "app/network/extensions/issue_picker/issue_picker_endpoints.h"
#include "app/network/extensions/issues/issues_endpoints.h"
#include "app/network/extensions/jpd/jpd_endpoints.h"
#include "app/network/extensions/profile/profile_endpoints.h"
#include "app/network/extensions/projects/projects_endpoints.h"
#include "app/network/extensions/remote_links/remote_links_endpoints.h"
#include "app/network/extensions/server_info/server_info_endpoints.h"
#include "app/network/extensions/service_desk/service_desk_endpoints.h"
#include "app/network/extensions/sprints/sprints_endpoints.h"
#include "app/network/extensions/status/status_endpoints.h"
#include "app/network/extensions/transitions/transitions_endpoints.h"
#include "app/network/extensions/users/users_endpoints.h"
#include "app/network/extensions/votes/votes_endpoints.h"
#include "app/network/extensions/watches/watches_endpoints.h"
#include "app/network/extensions/worklogs/worklogs_endpoints.h"

#include <QEventLoop>
#include <QJsonArray>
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
    QByteArray type = "application/json";
    // The status a real site answers when it is a refusal (an unset preference, say); 0: a success.
    int refusal = 0;
    // A member the answer's JSON object must hold for the screen that reads it (empty: any body).
    QString holds = {};
};

class DemoSiteRoutesTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    // The status the site answers with; 0 when it did not answer.
    std::pair<int, QByteArray> send(const Call &call)
    {
        QNetworkRequest request{QUrl(call.url)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(call.type));
        request.setRawHeader("X-Atlassian-Token", "nocheck");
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
    QList<Call> tempoCalls();
    QList<Call> assetsCalls();
    QList<Call> discoveryCalls();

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
    const QString epic = cloud ? u"EX-8"_s : u"DEMO-8"_s;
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
        {toString(IssuesEndpoints::getIssueHistory), "GET", getStringPresentation(IssuesEndpoints::getIssueHistory, b, key),
         {}, "application/json", 0, u"changelog"_s},
        {toString(IssuesEndpoints::getIssueId), "GET", getStringPresentation(IssuesEndpoints::getIssueId, b, key)},
        {toString(IssuesEndpoints::updateIssue), "PUT", getStringPresentation(IssuesEndpoints::updateIssue, b, key),
         R"({"fields":{"summary":"Set up the demo site"}})"},
        {toString(IssuesEndpoints::getIssuePickerSearch), "GET",
         getStringPresentation(IssuesEndpoints::getIssuePickerSearch, b, key, u"demo"_s, env), {}, "application/json", 0,
         u"sections"_s},
        {toString(IssuesEndpoints::getIssueTypeIcon), "GET", getStringPresentation(IssuesEndpoints::getIssueTypeIcon, b, key)},
        {toString(IssueDetailsEndpoints::getIssueDetails), "GET",
         getStringPresentation(IssueDetailsEndpoints::getIssueDetails, b, key, u"expand=renderedFields,names,schema"_s)},
        {toString(IssuePickerEndpoints::getIssuePicker), "GET",
         getStringPresentation(IssuePickerEndpoints::getIssuePicker, b, key, u"demo"_s), {}, "application/json", 0,
         u"sections"_s},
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
        {toString(QueuesEndpoints::getQueues), "GET", getStringPresentation(QueuesEndpoints::getQueues, b, env, project),
         {}, "application/json", 0, cloud ? u"categories"_s : u"queues"_s},
        // The comment composer's canned responses of a service-desk request, all and searched.
        {toString(CommentsEndpoints::getCannedResponse), "GET",
         getStringPresentation(CommentsEndpoints::getCannedResponse, b, project + u"-7"_s), {}, "application/json", 0,
         u"cannedResponses"_s},
        {toString(CommentsEndpoints::getCannedResponse), "GET",
         getStringPresentation(CommentsEndpoints::getCannedResponse, b, project + u"-7"_s, std::nullopt, u"vpn"_s), {},
         "application/json", 0, u"cannedResponses"_s},
        {toString(CommentsEndpoints::deleteComment), "DELETE", getStringPresentation(CommentsEndpoints::deleteComment, b, key, comment)},
        {toString(IssuesEndpoints::deleteIssue), "DELETE", getStringPresentation(IssuesEndpoints::deleteIssue, b, cloud ? u"EX-3"_s : u"DEMO-3"_s)},
    };
    // The agile writes: an epic's children, a board's sprints.
    out += {
        {toString(EpicsEndpoints::addEpic), "PUT", getStringPresentation(EpicsEndpoints::addEpic, b, epic),
         R"({"issueKeys":[")" + other.toUtf8() + R"("],"ignoreEpics":true})"},
        {toString(EpicsEndpoints::removeEpic), "PUT", getStringPresentation(EpicsEndpoints::removeEpic, b),
         R"({"issueKeys":[")" + other.toUtf8() + R"("]})"},
        {toString(SprintsEndpoints::setSprint), "POST", getStringPresentation(SprintsEndpoints::setSprint, b, u"1"_s),
         R"({"name":"Sprint 3","goal":"More","startDate":"","endDate":""})"},
        {toString(SprintsEndpoints::updateSprint), "PUT", getStringPresentation(SprintsEndpoints::updateSprint, b, u"2"_s),
         R"({"name":"Sprint 2","goal":"Ship it"})"},
        {toString(SprintsEndpoints::setSprintValue), "PUT", getStringPresentation(SprintsEndpoints::setSprintValue, b),
         R"({"idOrKeys":[")" + other.toUtf8() + R"("],"addToBacklog":false,"sprintId":"2"})"},
        {toString(SprintsEndpoints::removeSprint), "PUT", getStringPresentation(SprintsEndpoints::removeSprint, b),
         R"({"idOrKeys":[")" + other.toUtf8() + R"("],"addToBacklog":true})"},
        {toString(SprintsEndpoints::startSprint), "PUT",
         getStringPresentation(SprintsEndpoints::startSprint, b, std::nullopt, u"2"_s),
         R"({"name":"Sprint 2","startDate":"2026-12-01T09:00:00.000Z","endDate":"2026-12-15T09:00:00.000Z"})"},
        {toString(SprintsEndpoints::deleteSprint), "DELETE", getStringPresentation(SprintsEndpoints::deleteSprint, b, u"2"_s)},
    };
    // Attachments: a file put on an issue, then removed.
    const QByteArray boundary = "demo-boundary";
    const QByteArray upload = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"notes.txt\"\r\n"
                              "Content-Type: text/plain\r\n\r\nwords\r\n--" + boundary + "--\r\n";
    const auto uploaded = send({u"setup"_s, "POST",
                                getStringPresentation(AttachmentsEndpoints::uploadAttachment, b, std::nullopt, key), upload,
                                "multipart/form-data; boundary=" + boundary});
    const QString attachment = QJsonDocument::fromJson(uploaded.second).array().at(0).toObject().value(u"id"_s).toString();
    out += {
        {toString(AttachmentsEndpoints::uploadAttachment), "POST",
         getStringPresentation(AttachmentsEndpoints::uploadAttachment, b, std::nullopt, key), upload,
         "multipart/form-data; boundary=" + boundary},
        {toString(AttachmentsEndpoints::deleteAttachment), "DELETE",
         getStringPresentation(AttachmentsEndpoints::deleteAttachment, b, attachment)},
    };
    out += tempoCalls();
    if (cloud) {
        out += assetsCalls() + discoveryCalls();
        out += {
            {toString(ElementConnectEndpoints::getInsightFieldsData), "POST",
             getStringPresentation(ElementConnectEndpoints::getInsightFieldsData, b),
             R"({"query":"query fieldConfigurationQuery($issueKey: String) { issue(issueIdOrKey: $issueKey) { fields { key } } }","variables":{"issueKey":"EX-1"}})"},
        };
    } else {
        out += {
            {toString(ElementConnectEndpoints::getConfiguration), "GET",
             getStringPresentation(ElementConnectEndpoints::getConfiguration, b,
                                   ElementConnectArgs{.nFieldKey = u"&fieldId=customfield_10700"_s})},
            {toString(ElementConnectEndpoints::getOptions), "POST", getStringPresentation(ElementConnectEndpoints::getOptions, b),
             R"({"customFieldId":"customfield_10700","issueKey":"DEMO-1","query":""})"},
            {toString(ElementConnectEndpoints::getInsight), "GET",
             getStringPresentation(ElementConnectEndpoints::getInsight, b,
                                   ElementConnectArgs{.environmentType = env, .insightKey = u"ITSM-5"_s})},
            // The profile: the name and e-mail address, confirmed by the password; the password itself
            // (set to what it is, so the calls after it still sign in).
            {toString(ProfileEndpoints::updateUserProfile), "PUT", getStringPresentation(ProfileEndpoints::updateUserProfile, b),
             R"({"displayName":"Demo Admin","emailAddress":"demo.admin@example.com","password":")" +
                 demoCredentials().dataCenterPassword.toUtf8() + R"("})"},
            {toString(ProfileEndpoints::updateUserPassword), "PUT",
             getStringPresentation(ProfileEndpoints::updateUserPassword, b, env, me),
             R"({"password":")" + demoCredentials().dataCenterPassword.toUtf8() + R"(","currentPassword":")" +
                 demoCredentials().dataCenterPassword.toUtf8() + R"("})"},
        };
    }
    if (cloud) {
        out += {
            {toString(UsersEndpoints::getUsers), "GET", getStringPresentation(UsersEndpoints::getUsers, b, env)},
            {toString(UsersEndpoints::getCloudUser), "GET", getStringPresentation(UsersEndpoints::getCloudUser, b, env, UsersArgs{.accountId = me})},
            {toString(ProjectsEndpoints::getListOfProjectsInCloud), "GET", getStringPresentation(ProjectsEndpoints::getListOfProjectsInCloud, b)},
            {toString(IssuesEndpoints::getCloudInitialIssues), "POST", getStringPresentation(IssuesEndpoints::getCloudInitialIssues, b), R"({"jql":""})"},
            {toString(QueuesEndpoints::getCloudQueuesCount), "POST", getStringPresentation(QueuesEndpoints::getCloudQueuesCount, b, env, project),
             R"(["1","2"])"},
            // The change log of an issue, paged.
            {u"IssueChangelog.getChangelog"_s, "GET", b + u"/rest/api/3/issue/"_s + key + u"/changelog"_s},
            {u"IssueChangelog.getChangelogsByIds"_s, "POST", b + u"/rest/api/3/issue/"_s + key + u"/changelog/list"_s,
             R"({"changelogIds":[1]})"},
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
            // The service desk a person reaches by taps (Operations): its queues, their counts, its request's
            // SLAs and articles.
            {toString(QueuesEndpoints::getQueues), "GET", getStringPresentation(QueuesEndpoints::getQueues, b, env, u"OPS"_s),
             {}, "application/json", 0, u"queues"_s},
            {toString(QueuesEndpoints::getDCQueuesCount), "POST",
             getStringPresentation(QueuesEndpoints::getDCQueuesCount, b, env, u"OPS"_s), R"({"projectKey":"OPS"})"},
            {toString(SlasEndpoints::getSlas), "GET", getStringPresentation(SlasEndpoints::getSlas, b, u"OPS-1"_s), {},
             "application/json", 0, u"values"_s},
            {toString(RelatedArticlesEndpoints::getRelatedArticles), "GET",
             getStringPresentation(RelatedArticlesEndpoints::getRelatedArticles, b, u"OPS-1"_s)},
        };
    }
    return out;
}

// Tempo: on Cloud its own API host (the demo serves it under "/tempo-api", the web application's under
// "/tempo-app") and a few of the site's own paths; on Data Center the add-on's paths on the site.
QList<Call> DemoSiteRoutesTest::tempoCalls()
{
    const QString b = site.url();
    const QString week = u"from=2026-12-14&to=2026-12-20"_s;
    QList<Call> out{
        // Never set on the demo sites: Jira's 404, from which the picker shows its default groups.
        {u"Tempo.issuePickerSections"_s, "GET", b + u"/rest/api/2/mypreferences?key=issuePickerSections"_s, {},
         "application/json", 404},
        {u"Tempo.logWorkForOthers"_s, "GET",
         b + u"/rest/api/2/mypermissions/?issueKey=DEMO-1&permissions=PROJECT_LOG_WORK_FOR_OTHERS"_s},
    };
    if (GetParam() == DemoShape::Cloud) {
        const QString api = b + u"/tempo-api/4"_s;
        const QString me = site.signedInAccount().accountId;
        out += {
            {u"Tempo.worklogsOfUser"_s, "GET", api + u"/worklogs/user/"_s + me + u'?' + week},
            {u"Tempo.userSchedule"_s, "GET", api + u"/user-schedule/"_s + me + u'?' + week},
            {u"Tempo.plansOfUser"_s, "GET", api + u"/plans/user/"_s + me + u'?' + week},
            {u"Tempo.globalConfiguration"_s, "GET", api + u"/globalconfiguration"_s},
            {u"Tempo.reviewers"_s, "GET", api + u"/timesheet-approvals/user/"_s + me + u"/reviewers"_s},
            {u"Tempo.workAttributes"_s, "GET", api + u"/work-attributes"_s},
            {u"Tempo.favoriteIssues"_s, "GET", b + u"/tempo-app/rest/tempo-core/1/favorites/issue/"_s},
            {u"Tempo.worklog"_s, "GET", api + u"/worklogs/9101"_s},
            {u"Tempo.logTime"_s, "POST", api + u"/worklogs"_s,
             R"({"issueId":10100,"timeSpentSeconds":3600,"startDate":"2026-12-14","authorAccountId":")" + me.toUtf8() + R"("})"},
            {u"Tempo.updateWorklog"_s, "PUT", api + u"/worklogs/9101"_s,
             R"({"issueId":10100,"timeSpentSeconds":7200,"startDate":"2026-12-14"})"},
            {u"Tempo.planTime"_s, "POST", api + u"/plans"_s,
             R"({"assigneeId":")" + me.toUtf8() + R"(","assigneeType":"USER","planItemId":"10100","planItemType":"ISSUE",)"
             R"("startDate":"2026-12-14","endDate":"2026-12-14","plannedSecondsPerDay":3600})"},
            {u"Tempo.updatePlan"_s, "PUT", api + u"/plans/802"_s, R"({"plannedSecondsPerDay":7200})"},
            {u"Tempo.submitTimesheet"_s, "POST", api + u"/timesheet-approvals/user/"_s + me + u"/submit?"_s + week,
             R"({"comment":"Done"})"},
            {u"Tempo.deleteWorklog"_s, "DELETE", api + u"/worklogs/9103"_s},
            {u"Tempo.deletePlan"_s, "DELETE", api + u"/plans/803"_s},
        };
    } else {
        const QString me = site.signedInAccount().username;
        out += {
            {u"Tempo.worklogsOfUser"_s, "GET",
             b + u"/rest/tempo-timesheets/3/worklogs?username="_s + me + u"&dateFrom=2026-12-14&dateTo=2026-12-20"_s},
            {u"Tempo.days"_s, "POST", b + u"/rest/tempo-timesheets/4/private/days/search"_s,
             R"({"from":"2026-12-14","to":"2026-12-20","userKeys":[")" + me.toUtf8() + R"("]})"},
            {u"Tempo.plans"_s, "POST", b + u"/rest/tempo-planning/1/plan/search"_s,
             R"({"from":"2026-12-14","to":"2026-12-20","assigneeKeys":[")" + me.toUtf8() + R"("]})"},
            {u"Tempo.globalConfiguration"_s, "GET", b + u"/rest/tempo-core/1/globalconfiguration/"_s},
            {u"Tempo.supervisors"_s, "GET",
             b + u"/rest/tempo-rest/2.0/planning/supervisors?userKey="_s + me + u"&dateFrom=2026-12-14&dateTo=2026-12-20"_s},
            {u"Tempo.workAttributes"_s, "GET", b + u"/rest/tempo-core/1/work-attribute"_s},
            {u"Tempo.favoriteIssues"_s, "GET", b + u"/rest/tempo-core/1/favorites/issue/"_s},
            {u"Tempo.markFavorite"_s, "PUT", b + u"/rest/tempo-core/1/favorites/issue/DEMO-1"_s},
            {u"Tempo.unmarkFavorite"_s, "DELETE", b + u"/rest/tempo-core/1/favorites/issue/DEMO-1"_s},
            {u"Tempo.issuePicker"_s, "GET", b + u"/rest/tempo-rest/2.0/issues/picker/internal?query=demo"_s},
            {u"Tempo.worklog"_s, "GET", b + u"/rest/tempo-timesheets/4/worklogs/501"_s},
            {u"Tempo.logTime"_s, "POST", b + u"/rest/tempo-timesheets/4/worklogs"_s,
             R"({"originTaskId":"DEMO-1","timeSpentSeconds":3600,"started":"2026-12-14","worker":")" + me.toUtf8() + R"("})"},
            {u"Tempo.updateWorklog"_s, "PUT", b + u"/rest/tempo-timesheets/4/worklogs/501/"_s,
             R"({"originTaskId":"DEMO-1","timeSpentSeconds":7200,"started":"2026-12-14"})"},
            {u"Tempo.moveWorklog"_s, "PUT", b + u"/rest/tempo-timesheets/4/worklogs/501/issue/10102"_s, R"({})"},
            {u"Tempo.planTime"_s, "POST", b + u"/rest/tempo-planning/1/plan"_s,
             R"({"assigneeKey":")" + me.toUtf8() + R"(","assigneeType":"user","planItemId":10100,"planItemType":"ISSUE",)"
             R"("start":"2026-12-14","end":"2026-12-14","secondsPerDay":3600})"},
            {u"Tempo.updatePlan"_s, "PUT", b + u"/rest/tempo-planning/1/plan"_s, R"({"id":701,"secondsPerDay":7200})"},
            {u"Tempo.submitTimesheet"_s, "POST", b + u"/rest/tempo-timesheets/4/timesheet-approval"_s,
             R"({"user":{"key":")" + me.toUtf8() + R"("},"period":{"dateFrom":"2026-12-14"},"action":{"name":"submit"}})"},
            {u"Tempo.deleteWorklog"_s, "DELETE", b + u"/rest/tempo-timesheets/4/worklogs/503"_s},
            {u"Tempo.deletePlan"_s, "DELETE", b + u"/rest/tempo-planning/1/plan/701"_s},
        };
    }
    return out;
}

// Assets (Cloud, through the site's gateway with the browser session's sign-in).
QList<Call> DemoSiteRoutesTest::assetsCalls()
{
    const QString b = site.url();
    const auto url = [&](AssetEndpoints e, AssetEndpointArgs args = {}) {
        args.workspaceId = u"demo-ws-1"_s;
        args.authenticationType = u"Cookie"_s;
        args.environmentType = EnvironmentType::cloud;
        return getStringRepresentation(e, b, args);
    };
    const auto call = [&](AssetEndpoints e, const QByteArray &method, AssetEndpointArgs args = {}, QByteArray body = {}) {
        return Call{toString(e), method, url(e, std::move(args)), std::move(body)};
    };
    const QByteArray aql = R"({"qlQuery":"objectTypeId = 23","page":1,"resultPerPage":25})";
    return {
        call(AssetEndpoints::getWorkspace, "GET"),
        call(AssetEndpoints::getObjectSchema, "GET"),
        call(AssetEndpoints::getObjectTypes, "GET", {.schemaId = u"6"_s}),
        call(AssetEndpoints::getObjectTypesExecludesAbstracts, "GET", {.schemaId = u"6"_s}),
        call(AssetEndpoints::getSchemaAttributes, "GET", {.schemaId = u"6"_s}),
        call(AssetEndpoints::getOnlyEditableObjectTypeAttributes, "GET", {.objectTypeId = u"23"_s}),
        call(AssetEndpoints::getAttributeEntries, "POST", {}, R"({"objectTypeAttributeId":"141"})"),
        call(AssetEndpoints::getObjectsByNavlist, "POST", {},
             R"({"objectTypeId":"23","objectSchemaId":"6","page":1,"resultsPerPage":25,"asc":1})"),
        call(AssetEndpoints::getObjectsByAqlNavlist, "POST", {}, aql),
        call(AssetEndpoints::getObjectsByAql, "POST", {}, aql),
        call(AssetEndpoints::rapidSearchObjects, "GET", {.query = u"dock"_s}),
        call(AssetEndpoints::rapidSearchObjectTypes, "GET", {.query = u"dock"_s}),
        call(AssetEndpoints::getAssetDetails, "GET", {.objectId = u"101"_s}),
        call(AssetEndpoints::getObjectReferenceInfo, "GET", {.objectId = u"101"_s}),
        call(AssetEndpoints::getObjectConnectedTickets, "GET", {.objectId = u"101"_s}),
        call(AssetEndpoints::getAssetActivity, "GET", {.objectId = u"101"_s, .startAt = 0}),
        call(AssetEndpoints::getObjectAttachments, "GET", {.objectId = u"101"_s}),
        call(AssetEndpoints::getObjectJWT, "GET", {.objectId = u"101"_s}),
        call(AssetEndpoints::addCommentToObject, "POST", {}, R"({"objectId":"101","comment":"Checked","role":0})"),
        call(AssetEndpoints::editObject, "PUT", {.objectId = u"101"_s},
             R"({"objectTypeId":"23","attributes":[{"objectTypeAttributeId":"141","objectAttributeValues":[{"value":"Sydney"}]}]})"),
        call(AssetEndpoints::createObject, "POST", {},
             R"({"objectTypeId":"23","attributes":[{"objectTypeAttributeId":"140","objectAttributeValues":[{"value":"Dock 9"}]}]})"),
    };
}

// Product Discovery (Cloud): the GraphQL operations the app sends, its REST paths and the ideas' issues.
QList<Call> DemoSiteRoutesTest::discoveryCalls()
{
    const QString b = site.url();
    const auto graphql = [&](JpdEndpoints e, const char *operation) {
        return Call{toString(e), "POST", getStringPresentation(e, b),
                    QByteArray(R"({"operationName":")") + operation + R"(","query":"","variables":{"projectId":10100}})"};
    };
    return {
        {toString(JpdEndpoints::getTenantInfo), "GET", getStringPresentation(JpdEndpoints::getTenantInfo, b)},
        graphql(JpdEndpoints::getPolarisProjectConfiguration, "jira_polaris_ProjectQuery_reduced"),
        graphql(JpdEndpoints::getPolarisPlays, "jira_polaris_GetPlaysDataQuery"),
        graphql(JpdEndpoints::getInsightData, "jira_polaris_GetProjectConfigInsightsQuery"),
        graphql(JpdEndpoints::getIssueInsights, "jira_polaris_ReadInsights"),
        graphql(JpdEndpoints::createView, "jira_polaris_CreateView"),
        graphql(JpdEndpoints::updateView, "jira_polaris_UpdateView"),
        graphql(JpdEndpoints::createViewSet, "jira_polaris_CreateViewSet"),
        graphql(JpdEndpoints::updateViewSet, "jira_polaris_UpdateViewSet"),
        graphql(JpdEndpoints::archiveIdea, "jira_polaris_ArchivePolarisInsights"),
        graphql(JpdEndpoints::unArchiveIdea, "jira_polaris_UnarchivePolarisInsights"),
        {toString(JpdEndpoints::getIssues), "POST", getStringPresentation(JpdEndpoints::getIssues, b),
         R"({"projectId":10100})"},
        {toString(JpdEndpoints::getProjectFields), "GET", getStringPresentation(JpdEndpoints::getProjectFields, b, std::nullopt, 10100)},
        {toString(JpdEndpoints::getDeliveryData), "POST", getStringPresentation(JpdEndpoints::getDeliveryData, b),
         R"({"projectId":10100})"},
        {toString(JpdEndpoints::getIssueDetails), "POST", getStringPresentation(JpdEndpoints::getIssueDetails, b),
         R"({"issueIdOrKey":"IDEA-7"})"},
        {toString(JpdEndpoints::getIssueHistory), "POST", getStringPresentation(JpdEndpoints::getIssueHistory, b),
         R"({"query":"","variables":{"issueKey":"IDEA-7"}})"},
        {toString(JpdEndpoints::getJPDIssueDetails), "GET", getStringPresentation(JpdEndpoints::getJPDIssueDetails, b, u"IDEA-7"_s)},
        {toString(JpdEndpoints::getIssue), "GET", getStringPresentation(JpdEndpoints::getIssue, b, u"IDEA-7"_s)},
        {toString(JpdEndpoints::createIdea), "POST", getStringPresentation(JpdEndpoints::createIdea, b),
         R"({"fields":{"project":{"id":"10100"},"issuetype":{"id":"10200"},"summary":"A new idea"}})"},
    };
}

TEST_P(DemoSiteRoutesTest, everyCallTheEnumerationsBuildIsAnswered)
{
    QStringList unanswered;
    for (const Call &call : calls()) {
        const auto [status, body] = send(call);
        const bool failed = call.refusal ? status != call.refusal
                                         : status == 0 || status == 404 || status >= 500 || status == 401 ||
                                               (!call.holds.isEmpty() &&
                                                !QJsonDocument::fromJson(body).object().contains(call.holds));
        if (failed)
            unanswered << call.name + u' ' + QString::fromLatin1(call.method) + u' ' + QUrl(call.url).path() +
                              (call.holds.isEmpty() ? QString() : u" (holding \""_s + call.holds + u"\")"_s) + u" -> "_s +
                              QString::number(status) + u' ' + QString::fromUtf8(body.left(120));
    }
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteRoutesTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);

} // namespace demo_site_routes_test
