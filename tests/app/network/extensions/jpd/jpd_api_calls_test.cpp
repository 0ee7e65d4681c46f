// The Product Discovery client against the fake site: the requests it sends,
// what each kind of call resolves to by outcome, and a whole discovery
// project answering every call.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/extensions/jpd/jpd_endpoints.h"
#include "app/network/extensions/jpd/jpd_graphql_documents.h"
#include "app/network/extensions/status/status_api_calls.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/extensions/watches/watches_api_calls.h"
#include "app/network/jira_product_discovery_responses/polaris_delivery_data.h"
#include "app/network/jira_product_discovery_responses/polaris_plays_insights.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

const QString kJpdSite = QStringLiteral("ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34");

class JpdApiCallsTest : public ExtensionsTest
{
protected:
    // The body with its "query" cut to the document's first line, members in
    // the order they were sent.
    static json::JsonValue withQueryHead(const QByteArray &body)
    {
        const auto sent = parsed(body);
        json::ObjectWriter out;
        sent.node().forEachMember([&](std::string_view key, const json::Node &value) {
            if (key == "query" && value.isText())
                out.add(key, value.toText().trimmed().section(u'\n', 0, 0));
            else
                out.add(key, value.toValue());
        });
        return std::move(out).build();
    }

    static QString decoded(const fake::RecordedRequest &r)
    {
        QStringList out;
        for (const auto &item : queryItems(r))
            out << item.first + u'=' + item.second;
        return out.join(u'&');
    }
};

struct Pin {
    const char *name;
    std::function<void()> call;
    const char *method;
    const char *path;
    const char *query; // decoded name=value pairs joined by "&"
    const char *body;  // JSON with "query" cut to its first line; "" for none
    bool gateway;
};

TEST_F(JpdApiCallsTest, everyRequestIsPinned)
{
    const auto update = parsed(R"({"name": "Renamed", "fields": [{"field": "summary"}]})");
    const QList<Pin> pins = {
        {"tenant info", [] { run(JpdApiCalls::getJiraCloudInstanceTenantInfo()); }, "GET", "/_edge/tenant_info", "", "",
         false},
        {"project configuration", [] { run(JpdApiCalls::getJiraPolarisProjectConfiguration(kJpdSite, 10001)); }, "POST",
         "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_ProjectQuery_reduced",
             "query": "query jira_polaris_ProjectQuery_reduced($ari: ID!, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {",
             "variables": {"ari": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10001",
                           "isShareViewDialogEnabled": false, "skipDescription": false}})",
         true},
        {"plays", [] { run(JpdApiCalls::getPolarisPlays(kJpdSite, 10001)); }, "POST", "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_GetPlaysDataQuery",
             "variables": {"project": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10001"},
             "query": "query jira_polaris_GetPlaysDataQuery($project: ID!) {"})",
         true},
        {"project insights", [] { run(JpdApiCalls::getPolarisInsightData(kJpdSite, 10001)); }, "POST",
         "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_GetProjectConfigInsightsQuery",
             "variables": {"project": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10001"},
             "query": "query jira_polaris_GetProjectConfigInsightsQuery($project: ID!) {"})",
         true},
        {"idea insights", [] { run(JpdApiCalls::getIssueInsights("10037", kJpdSite, 10001)); }, "POST",
         "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_ReadInsights",
             "variables": {"project": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10001",
                           "container": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:issue/10037"},
             "query": "query jira_polaris_ReadInsights($project: ID!, $container: ID) {"})",
         true},
        {"create view", [] { run(JpdApiCalls::createJPDView("BOARD", "vs-201")); }, "POST", "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_CreateView",
             "variables": {"projectAri": "vs-201", "type": "BOARD",
                           "update": {"name": "New View", "description": null, "fields": ["summary", "key"], "hidden": [],
                                      "groupBy": null, "verticalGroupBy": null, "groupValues": [],
                                      "verticalGroupValues": [], "hideEmptyGroups": false, "hideEmptyColumns": false,
                                      "filter": [], "sort": [], "fieldRollups": [], "tableColumnSizes": [],
                                      "enabledAutoSave": true, "layoutType": "DETAILED"},
                           "isShareViewDialogEnabled": true, "skipDescription": false},
             "query": "mutation jira_polaris_CreateView($projectAri: ID!, $type: PolarisVisualizationType!, $update: UpdatePolarisViewInput, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {"})",
         true},
        {"create section", [] { run(JpdApiCalls::createJPDViewSet("vs-201")); }, "POST", "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_CreateViewSet", "variables": {"projectAri": "vs-201", "name": "New Section"},
             "query": "mutation jira_polaris_CreateViewSet($projectAri: ID!, $name: String!) {"})",
         true},
        {"update view", [update] { run(JpdApiCalls::updateJPDView(update, "view-102")); }, "POST",
         "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_UpdateView",
             "variables": {"id": "view-102", "update": {"name": "Renamed", "fields": [{"field": "summary"}]},
                           "isShareViewDialogEnabled": true, "skipDescription": false},
             "query": "mutation jira_polaris_UpdateView($id: ID!, $update: UpdatePolarisViewInput!, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {"})",
         true},
        {"update section", [] { run(JpdApiCalls::updateJPDViewSet("Planning 2027", "vs-202")); }, "POST",
         "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_UpdateViewSet",
             "variables": {"viewSetId": "vs-202", "name": "Planning 2027", "isShareViewDialogEnabled": true,
                           "skipDescription": false},
             "query": "mutation jira_polaris_UpdateViewSet($viewSetId: ID!, $name: String, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {"})",
         true},
        {"archive", [] { run(JpdApiCalls::archiveJPDIssue(10042, kJpdSite, 10001)); }, "POST", "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_ArchivePolarisInsights",
             "variables": {"containers": ["ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:issue/10042"],
                           "project": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10001"},
             "query": "mutation jira_polaris_ArchivePolarisInsights($project: ID!, $containers: [ID!]) {"})",
         true},
        {"unarchive", [] { run(JpdApiCalls::unArchiveJPDIssue(10042, kJpdSite, 10001)); }, "POST",
         "/gateway/api/graphql", "",
         R"({"operationName": "jira_polaris_UnarchivePolarisInsights",
             "variables": {"containers": ["ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:issue/10042"],
                           "project": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10001"},
             "query": "mutation jira_polaris_UnarchivePolarisInsights($project: ID!, $containers: [ID!]) {"})",
         true},
        {"idea search: project id as text", [] { run(JpdApiCalls::getJiraProductDiscoveryIssues(10001)); }, "POST",
         "/rest/polaris/issues/search", "", R"({"projectId": "10001"})", false},
        {"project fields", [] { run(JpdApiCalls::getProjectFields(10001)); }, "GET",
         "/rest/polaris/v2/projects/10001/fields", "", "", false},
        {"delivery data of the project", [] { run(JpdApiCalls::getPolarisDeliveryData(10001)); }, "POST",
         "/rest/polaris/delivery-data/data", "",
         R"({"projectId": 10001, "type": "simple", "calculationMode": "issue_count", "dateFieldConfigurations": []})",
         false},
        {"delivery data of one idea",
         [] { run(JpdApiCalls::getPolarisDeliveryData(10001, QStringList{QStringLiteral("10037")})); }, "POST",
         "/rest/polaris/delivery-data/data", "",
         R"({"projectId": 10001, "issueIds": ["10037"], "type": "default", "calculationMode": "issue_count",
             "dateFieldConfigurations": []})",
         false},
        {"idea details", [] { run(JpdApiCalls::getJPDIssue("IDEA-7", 10001)); }, "POST", "/rest/polaris/issues/get", "",
         R"({"projectId": 10001, "issueIdOrKey": "IDEA-7", "fields": ["description", "comment", "issuelinks"],
             "includeAllFields": false, "includeProjectData": true})",
         false},
        {"idea history", [] { run(JpdApiCalls::getJPDIssueHistory("IDEA-7")); }, "POST", "/rest/gira/1/", "",
         R"({"query": "query IssueHistoryQuery($issueKey: String!, $startAt: Long, $maxResults: Int, $orderBy: String) {",
             "variables": {"issueKey": "IDEA-7", "startAt": 0, "maxResults": 100, "orderBy": "-created"}})",
         false},
        {"issue for the status editor", [] { run(JpdApiCalls::getJPDIssueDetails("IDEA-7", "JPD Editing Status of IDEA-7")); },
         "GET", "/rest/api/2/issue/IDEA-7",
         "expand=renderedFields,names,schema,operations,changelog&fields=*all&updateHistory=true&properties=*all", "", false},
        {"inline card issue", [] { run(JpdApiCalls::getJPDTicket("IDEA-7")); }, "GET", "/rest/api/3/issue/IDEA-7", "", "",
         false},
        {"new idea: type id a number, project id text", [] { run(JpdApiCalls::createNewJPDIdea(10010, 10001, "Offline mode")); },
         "POST", "/rest/api/3/issue", "",
         R"({"fields": {"issuetype": {"id": 10010}, "project": {"id": "10001"}, "summary": "Offline mode"}})", false},
    };
    for (const auto &pin : pins) {
        SCOPED_TRACE(pin.name);
        jira->setRoutes({fake::Route::json(pin.method, pin.path, 200, "{}")});
        jira->clearRequests();
        const auto account = useSite(true);
        pin.call();
        const auto sent = requests();
        ASSERT_EQ(sent.size(), 1);
        const auto &r = sent.first();
        EXPECT_EQ(r.method, pin.method);
        EXPECT_EQ(r.path, pin.path);
        EXPECT_EQ(decoded(r).toStdString(), pin.query);
        if (*pin.body)
            EXPECT_EQ(withQueryHead(r.body), parsed(pin.body)) << r.body.left(400).toStdString();
        else
            EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.header("authorization"), account.authentication);
        EXPECT_EQ(r.header("content-type"), QStringLiteral("application/json"));
        if (pin.gateway) {
            EXPECT_EQ(r.header("x-experimentalapi"), QStringLiteral("polaris-v0,Townsquare"));
        } else {
            EXPECT_FALSE(r.hasHeader("x-experimentalapi"));
        }
    }
}

TEST_F(JpdApiCallsTest, keysFromOutsideThatAreNoIssueKeysSendNothing)
{
    useSite(true);
    for (const char *key : {"IDEA-7/../../rest/api/3/myself", "IDEA-7?fields=*all", "", "IDEA 7", "-7"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(runTask(JpdApiCalls::getJPDTicket(key)).has_value());
        EXPECT_FALSE(runTask(JpdApiCalls::getJPDIssueDetails(key, "label")).has_value());
    }
    EXPECT_TRUE(requests().isEmpty());
}

// What each kind of call resolves to, by the site's answer.
TEST_F(JpdApiCallsTest, eachKindOfCallResolvesByTheOutcome)
{
    useSite(true);
    struct Case {
        int status;
        const char *body;
        std::optional<int> raw;     // the raw call's response status; absent: nothing
        bool created;               // the create mutation gives the body
        bool parsed;                // the parsing calls give a model
        bool response;              // getJPDIssueDetails gives the response
    } cases[] = {
        {200, R"({"data": {"polarisInsights": []}, "issue": {"key": "IDEA-7"}})", 200, true, true, true},
        {201, R"({"data": {}})", 201, true, true, true},
        {204, "", 204, true, false, true},
        {400, R"({"errorMessages": ["bad"]})", 400, false, false, false},
        {401, R"({"errorMessages": ["no"]})", 401, false, false, false},
        {404, R"({"errorMessages": ["Issue does not exist"]})", 404, false, false, false},
        {500, "{}", 500, false, false, false},
        {502, "<html>Bad gateway</html>", std::nullopt, false, false, false},
        {200, "<html>signed out</html>", 200, true, false, true},
        {200, R"("a text")", 200, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        routes.clear();
        for (const char *path : {"/gateway/api/graphql", "/rest/polaris/issues/get", "/rest/gira/1/"})
            answer("POST", path, c.status, c.body);
        answer("GET", "/rest/api/2/issue/IDEA-7", c.status, c.body);
        answer("GET", "/rest/api/3/issue/IDEA-7", c.status, c.body);
        answer("GET", "/_edge/tenant_info", c.status, c.body);

        const auto raw = runTask(JpdApiCalls::getJiraPolarisProjectConfiguration(kJpdSite, 10001));
        EXPECT_EQ(raw ? std::optional<int>(raw->statusCode) : std::nullopt, c.raw);
        if (raw && c.status != 204) {
            EXPECT_EQ(raw->body, QByteArray(c.body));
        }
        const auto rawGet = runTask(JpdApiCalls::getJiraCloudInstanceTenantInfo());
        EXPECT_EQ(rawGet ? std::optional<int>(rawGet->statusCode) : std::nullopt, c.raw);
        const auto created = runTask(JpdApiCalls::createJPDViewSet("vs-201"));
        EXPECT_EQ(created.has_value(), c.created);
        EXPECT_EQ(runTask(JpdApiCalls::getIssueInsights("10037", kJpdSite, 10001)).has_value(), c.parsed);
        EXPECT_EQ(runTask(JpdApiCalls::getJPDIssue("IDEA-7", 10001)).has_value(), c.parsed);
        EXPECT_EQ(runTask(JpdApiCalls::getJPDTicket("IDEA-7")).has_value(), c.parsed);
        EXPECT_EQ(runTask(JpdApiCalls::getJPDIssueDetails("IDEA-7", "label")).has_value(), c.response);
    }
    // A created view's body comes decoded; a text body as its text.
    routes.clear();
    answer("POST", "/gateway/api/graphql", 200, R"({"data": {"createPolarisViewSet": {"success": false}}})");
    EXPECT_EQ(runTask(JpdApiCalls::createJPDViewSet("vs-201")),
              parsed(R"({"data": {"createPolarisViewSet": {"success": false}}})"));
}

TEST_F(JpdApiCallsTest, theHistoryAndTheTicketNeedTheirWholeShape)
{
    useSite(true);
    answer("POST", "/rest/gira/1/", 200, R"({"data": {"viewIssue": {"history": {}}}})");
    answer("GET", "/rest/api/3/issue/IDEA-7", 200, R"({"key": 7})");
    answer("GET", "/rest/api/3/issue/IDEA-8", 200, R"({"id": "10038", "key": "IDEA-8", "fields": {"summary": "x"}})");
    EXPECT_FALSE(runTask(JpdApiCalls::getJPDIssueHistory("IDEA-7")).has_value());
    EXPECT_FALSE(runTask(JpdApiCalls::getJPDTicket("IDEA-7")).has_value()) << "a key that is no text";
    const auto ticket = runTask(JpdApiCalls::getJPDTicket("IDEA-8"));
    ASSERT_TRUE(ticket.has_value());
    EXPECT_EQ(ticket->key, QStringLiteral("IDEA-8"));
}

TEST(JpdEndpointsTest, keysGoIntoPathsAsOneSegment)
{
    EXPECT_EQ(getStringPresentation(JpdEndpoints::getIssue, u"https://s"_qs, u"A/B?c"_qs),
              u"https://s/rest/api/3/issue/A%2FB%3Fc"_qs);
    EXPECT_EQ(getStringPresentation(JpdEndpoints::getProjectFields, QString(), std::nullopt, 10001),
              u"/rest/polaris/v2/projects/10001/fields"_qs);
    EXPECT_EQ(getStringPresentation(JpdEndpoints::getBulkUsers, u"https://s"_qs),
              u"https://s/rest/api/3/user/bulk?maxResults=200"_qs);
    EXPECT_EQ(toString(JpdEndpoints::unArchiveIdea), u"JpdEndpoints.unArchiveIdea"_qs);
}

TEST_F(JpdApiCallsTest, withoutAnAccountNothingIsSentAndNothingFails)
{
    EXPECT_FALSE(runTask(JpdApiCalls::getPolarisPlays(kJpdSite, 10001)).has_value());
    EXPECT_FALSE(runTask(JpdApiCalls::getJPDIssue("IDEA-7", 10001)).has_value());
    EXPECT_TRUE(requests().isEmpty());
}

// ---- a whole discovery project ----

class JpdSiteTest : public ExtensionsTest
{
protected:
    void SetUp() override
    {
        ExtensionsTest::SetUp();
        jira->setRoutes(fake::Route::loadSet(fixturePath("jpd/routes.json")));
        useSite(true);
    }
};

TEST_F(JpdSiteTest, everyOperationIsAnsweredAndEachAnswerReadsAsItsModel)
{
    using namespace responses;
    constexpr qint64 project = 10100;

    const auto tenant = runTask(JpdApiCalls::getJiraCloudInstanceTenantInfo());
    ASSERT_TRUE(tenant && tenant->statusCode == 200);
    const QString site = jpd_graphql::sitePrefix(parsed(tenant->body).node().text("cloudId"));
    EXPECT_EQ(site, kJpdSite);

    const auto fields = runTask(JpdApiCalls::getProjectFields(project));
    ASSERT_TRUE(fields && fields->statusCode == 200);
    QStringList clauses;
    for (const auto &f : parsed(fields->body).node().list("fields", [](const json::Node &n) { return n.toValue(); }))
        clauses << f.node().optList("clauseNames", [](const json::Node &n) { return n.toText(); }).value_or(QStringList{});
    for (const char *name : {"Roadmap", "Idea archived", "Idea archived on", "Idea archived by", "Rank"})
        EXPECT_TRUE(clauses.contains(QString::fromUtf8(name))) << name;

    const auto ideas = runTask(JpdApiCalls::getJiraProductDiscoveryIssues(project));
    ASSERT_TRUE(ideas && ideas->statusCode == 200);
    EXPECT_EQ(parsed(ideas->body).node().list("issues", [](const json::Node &n) { return n.integer("id"); }).size(), 12);

    const auto configuration = runTask(JpdApiCalls::getJiraPolarisProjectConfiguration(site, project));
    ASSERT_TRUE(configuration && configuration->statusCode == 200);
    const auto viewSets = parsed(configuration->body);
    QStringList sets;
    viewSets.node().object("data", [&](const json::Node &d) {
        return d.object("polarisProject", [&](const json::Node &p) {
            for (const auto &set : p.list("viewsets", [](const json::Node &n) { return n.toValue(); }))
                sets << set.node().text("name") + u'/' + set.node().text("type");
            return 0;
        });
    });
    EXPECT_EQ(sets, (QStringList{"Views/CUSTOM", "Single Issue/SINGLE"}));

    const auto plays = runTask(JpdApiCalls::getPolarisPlays(site, project));
    ASSERT_TRUE(plays);
    const auto playModel = polaris_plays_insights::PolarisPlays::fromJson(parsed(plays->body).node());
    EXPECT_EQ(playModel.data->polarisProject->plays->size(), 2);

    const auto insights = runTask(JpdApiCalls::getPolarisInsightData(site, project));
    ASSERT_TRUE(insights);
    const auto projectInsights = polaris_plays_insights::PolarisInsightsData::fromJson(parsed(insights->body).node());
    const auto ofIdea7 = std::count_if(projectInsights.insights->cbegin(), projectInsights.insights->cend(),
                                       [](const auto &i) { return i.container->section(u'/', 1, 1) == u"10037"_qs; });
    EXPECT_EQ(ofIdea7, 2);

    const auto ideaInsights = runTask(JpdApiCalls::getIssueInsights("10037", site, project));
    ASSERT_TRUE(ideaInsights && ideaInsights->data);
    EXPECT_EQ(ideaInsights->data->polarisInsights.size(), 2);

    const auto wholeProject = runTask(JpdApiCalls::getPolarisDeliveryData(project));
    ASSERT_TRUE(wholeProject);
    EXPECT_EQ(polaris_delivery_data::PolarisDeliveryData::fromJson(parsed(wholeProject->body).node())
                  .ideaToProgressAggregation->size(),
              3);
    const auto delivery = runTask(JpdApiCalls::getPolarisDeliveryData(project, QStringList{u"10037"_qs}));
    ASSERT_TRUE(delivery);
    const auto progress = polaris_delivery_data::PolarisDeliveryData::fromJson(parsed(delivery->body).node());
    EXPECT_EQ(progress.ideaToProgressAggregation->value(u"10037"_qs), (QList<double>{2.0, 1.0, 1.0}));
    EXPECT_EQ(progress.ideaToProgressAggregation->value(u"10034"_qs), (QList<double>{0.0, 1.0, 3.0}));

    const auto details = runTask(JpdApiCalls::getJPDIssue("IDEA-7", project));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->issue.key, u"IDEA-7"_qs);
    EXPECT_EQ(details->issue.meta.comments.comments.size(), 2);
    EXPECT_EQ(details->issue.meta.issueLinks.links.first().outwardIssue.key, u"DEV-41"_qs);
    EXPECT_EQ(details->statuses.find(u"10001"_qs)->statusCategory.id, 4);

    const auto history = runTask(JpdApiCalls::getJPDIssueHistory("IDEA-7"));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->data.viewIssue.history.nodes.size(), 3);
    EXPECT_FALSE(history->data.viewIssue.history.nodes[1].from.has_value());

    const auto statusIssue = runTask(JpdApiCalls::getJPDIssueDetails("IDEA-7", "JPD Editing Status of IDEA-7"));
    ASSERT_TRUE(statusIssue && statusIssue->statusCode == 200);
    const auto ticket = runTask(JpdApiCalls::getJPDTicket("IDEA-7"));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->key, u"IDEA-7"_qs);

    const auto created = runTask(JpdApiCalls::createNewJPDIdea(10010, project, "Offline mode"));
    ASSERT_TRUE(created && created->statusCode == 201);
    EXPECT_EQ(parsed(created->body).node().text("key"), u"IDEA-13"_qs);

    // Each mutation reaches its own answer through the one gateway path.
    const auto newView = runTask(JpdApiCalls::createJPDView("TABLE", "vs-201"));
    ASSERT_TRUE(newView);
    EXPECT_TRUE(newView->node().object("data", [](const json::Node &d) {
        return d.object("createPolarisView", [](const json::Node &m) { return m.flag("success"); });
    }));
    const auto newSection = runTask(JpdApiCalls::createJPDViewSet("vs-201"));
    ASSERT_TRUE(newSection);
    EXPECT_TRUE(newSection->node().present("data"));
    const struct {
        const char *member;
        std::optional<ApiResponse> response;
    } mutations[] = {
        {"updatePolarisView", runTask(JpdApiCalls::updateJPDView(parsed(R"({"name": "Roadmap"})"), "view-102"))},
        {"updatePolarisViewSet", runTask(JpdApiCalls::updateJPDViewSet("Planning 2027", "vs-202"))},
        {"archivePolarisInsights", runTask(JpdApiCalls::archiveJPDIssue(10042, site, project))},
        {"unarchivePolarisInsights", runTask(JpdApiCalls::unArchiveJPDIssue(10042, site, project))},
    };
    for (const auto &m : mutations) {
        ASSERT_TRUE(m.response) << m.member;
        EXPECT_TRUE(parsed(m.response->body).node().object("data", [&](const json::Node &d) {
            return d.object(m.member, [](const json::Node &n) { return n.flag("success"); });
        })) << m.member;
    }

    // The neighbours the discovery page calls on the same site.
    EXPECT_TRUE(runTask(StatusApiCalls::getStatusCategories()).has_value());
    const auto permissions = runTask(UsersApiCalls::getUserPermission(QString::number(project)));
    ASSERT_TRUE(permissions);
    EXPECT_TRUE(permissions->has(u"ARCHIVE_DISCOVERY_ISSUES"_qs));
    const auto watchers = runTask(WatchesApiCalls::fetchWatchers("IDEA-7"));
    EXPECT_TRUE(watchers.isRight()) << (watchers.isLeft() ? watchers.leftValue().message.toStdString() : "");
    EXPECT_EQ(runTask(IssuesApiCalls::updateIssue("IDEA-7", parsed(R"({"fields": {"summary": "x"}})"), "label")), 200);
}

} // namespace

namespace {

// A site whose certificate the client does not trust.
class JpdTlsTest : public RestTest
{
protected:
    static void SetUpTestSuite() { certificates = std::make_unique<fake::TestCertificates>(); }
    static void TearDownTestSuite() { certificates.reset(); }
    static inline std::unique_ptr<fake::TestCertificates> certificates;
};

TEST_F(JpdTlsTest, aFailedCertificateCheckReachesRawCallsAsA400)
{
    fake::FakeJira site({true, false, certificates.get(), false});
    site.setRoutes({fake::Route::json("POST", "/gateway/api/graphql", 200, "{}"),
                    fake::Route::json("GET", "/_edge/tenant_info", 200, "{}"),
                    fake::Route::json("POST", "/rest/polaris/issues/get", 200, "{}")});
    activate(basicAccount(site.httpsUrl()));

    for (auto *call : {+[] { return JpdApiCalls::archiveJPDIssue(10042, kJpdSite, 10001); },
                       +[] { return JpdApiCalls::getJiraCloudInstanceTenantInfo(); }}) {
        const auto raw = runTask(call());
        ASSERT_TRUE(raw.has_value());
        EXPECT_EQ(raw->statusCode, 400);
        EXPECT_EQ(raw->body, QByteArray("No required SSL certificate was sent"));
    }
    EXPECT_FALSE(runTask(JpdApiCalls::getJPDIssue("IDEA-7", 10001)).has_value());
    EXPECT_FALSE(runTask(JpdApiCalls::createJPDViewSet("vs-201")).has_value());
}

} // namespace
