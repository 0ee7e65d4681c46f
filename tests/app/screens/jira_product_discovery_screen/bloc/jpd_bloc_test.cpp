// The Product Discovery bloc against the local fake Jira serving a demo
// discovery project: the two-wave load and the idea search, the board it
// builds, the handlers (auto-save, filter write-back, view change, search,
// new views and sections, archive and restore, status, pinned fields) and
// what each failure leaves behind.

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace jpd_bloc_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;

namespace {

constexpr qint64 kProject = 10100;
const QString kJpdAccountId = u"5b10ac8d82e05b22cc7d4ef5"_s;
const QString kViewSet = u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:viewset/10100/201"_s;
const QString kSection = u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:viewset/10100/202"_s;
const QString kAllIdeas = u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:view/10100/101"_s;

class RecordingFlows : public JpdFlows
{
public:
    QList<JpdFlowRequest> runs;
    QHash<int, QVariantMap> answers; // what a sheet answers, by flow
    QCoro::Task<> run(JiraProductDiscoveryBloc &, JpdFlowRequest request) override
    {
        if (request.answer && answers.contains(int(request.flow)))
            *request.answer = answers.value(int(request.flow));
        runs.push_back(std::move(request));
        co_return;
    }
    QList<JpdFlow> flows() const
    {
        QList<JpdFlow> out;
        for (const auto &r : runs)
            out << r.flow;
        return out;
    }
};

json::JsonValue jpdParsed(const QByteArray &text)
{
    auto p = json::JsonValue::parse(text);
    if (p.isLeft())
        throw std::runtime_error("not JSON: " + text.toStdString());
    return p.rightValue();
}

QByteArray jpdReadFile(const QString &relative)
{
    QFile f(fixturePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture");
    return f.readAll();
}

// The operation name of a gateway request, or the method and path.
QString requestName(const fake::RecordedRequest &r)
{
    if (r.path == u"/gateway/api/graphql") {
        const auto body = jpdParsed(r.body);
        return u"gql:"_s + body.node().optText("operationName").value_or(QString());
    }
    return r.method + u' ' + r.path;
}

class JpdBlocTest : public RestTest
{
protected:
    fake::FakeJira jira;
    std::shared_ptr<RecordingFlows> flows = std::make_shared<RecordingFlows>();
    QStringList toasts;
    QStringList states;
    std::unique_ptr<JiraProductDiscoveryBloc> bloc;
    QDateTime clock = QDateTime(QDate(2025, 3, 2), QTime(14, 5, 9, 120), QTimeZone(3600));

    void SetUp() override
    {
        RestTest::SetUp();
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = []() -> std::optional<User> {
            const auto &user = AppBlocValues::currentUser();
            return user ? std::optional<User>(*user) : std::nullopt;
        };
        local_data::SharedPreferenceWrapper::setContext(context);
        jira.setRoutes(Route::loadSet(fixturePath("jpd/routes.json")));
    }
    void TearDown() override
    {
        bloc.reset();
        AppBlocValues::setCurrentUser(nullptr);
        local_data::SharedPreferenceWrapper::setContext({});
        RestTest::TearDown();
    }

    void signIn()
    {
        auto account = basicAccount(jira.httpUrl());
        account.isCloud = true;
        account.accountId = kJpdAccountId;
        activate(account);
        auto user = std::make_shared<User>();
        user->baseUrl = jira.httpUrl();
        user->username = u"user"_s;
        user->isCloud = true;
        AppBlocValues::setCurrentUser(user);
    }

    // Routes placed before the demo site's, so they answer first.
    void override(const QList<Route> &first)
    {
        QList<Route> all = first;
        all += Route::loadSet(fixturePath("jpd/routes.json"));
        jira.setRoutes(all);
    }

    void makeBloc()
    {
        JpdBlocServices services;
        services.flows = flows;
        services.now = [this] { return clock; };
        services.showToast = [this](QString text) { toasts << text; };
        services.texts = JpdBlocTexts{};
        bloc = std::make_unique<JiraProductDiscoveryBloc>(services);
        bloc->setShortestSide(800);
        QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, [this] { states << describe(bloc->state()); });
    }

    static QString describe(const JiraProductDiscoveryState &state)
    {
        if (std::holds_alternative<JiraProductDiscoveryInitial>(state))
            return u"initial"_s;
        if (std::holds_alternative<JiraProductDiscoveryLoadingState>(state))
            return u"loading"_s;
        const auto &s = std::get<JiraProductDiscoveryLoadedState>(state);
        QString out = u"loaded:"_s + QString::number(s.cards.size());
        if (s.isUpdatingView)
            out += *s.isUpdatingView ? u":updating"_s : u":updated"_s;
        return out;
    }

    // Signs in, loads the demo project and waits for the board.
    void loadProject(std::optional<QString> title = u"Roadmap"_s)
    {
        if (!bloc) {
            signIn();
            makeBloc();
        }
        LoadJiraProductDiscovery e;
        e.projectId = kProject;
        e.projectTitle = title;
        const qsizetype before = loadedCount();
        bloc->add(e);
        ASSERT_TRUE(waitUntil([&] { return loadedCount() > before; }, std::chrono::seconds(15))) << states.join(u' ').toStdString();
    }

    qsizetype loadedCount() const
    {
        return std::count_if(states.cbegin(), states.cend(), [](const QString &s) { return s.startsWith(u"loaded"); });
    }

    QStringList shownKeys() const
    {
        QStringList out;
        for (const auto &c : bloc->board().shownCards)
            out << c->identityKey;
        return out;
    }

    QList<fake::RecordedRequest> gateway(const QString &operation) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (requestName(r) == u"gql:"_s + operation)
                out << r;
        return out;
    }

    void settle(int ms = 300) { spin(ms); }
};

// ---- the load ----

TEST_F(JpdBlocTest, loadSendsTheWavesThenTheIdeaSearchAndBuildsTheBoard)
{
    loadProject();
    EXPECT_EQ(states, QStringList{u"loaded:11"_s});

    QStringList names;
    for (const auto &r : jira.requests())
        names << requestName(r);
    const QStringList wave1{u"GET /rest/api/3/statuscategory"_s, u"GET /rest/api/3/mypermissions"_s,
                            u"GET /_edge/tenant_info"_s, u"GET /rest/polaris/v2/projects/10100/fields"_s};
    const QStringList wave2{u"gql:jira_polaris_GetProjectConfigInsightsQuery"_s,
                            u"POST /rest/polaris/delivery-data/data"_s, u"gql:jira_polaris_GetPlaysDataQuery"_s,
                            u"gql:jira_polaris_ProjectQuery_reduced"_s};
    ASSERT_EQ(names.size(), 9) << names.join(u", ").toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.begin() + 4), QSet<QString>(wave1.begin(), wave1.end()));
    EXPECT_EQ(QSet<QString>(names.begin() + 4, names.begin() + 8), QSet<QString>(wave2.begin(), wave2.end()));
    EXPECT_EQ(names.last(), u"POST /rest/polaris/issues/search"_s);
    EXPECT_EQ(jpdParsed(jira.requests().last().body), jpdParsed(R"({"projectId": "10100"})"));
    const auto configuration = gateway(u"jira_polaris_ProjectQuery_reduced"_s);
    ASSERT_EQ(configuration.size(), 1);
    EXPECT_EQ(jpdParsed(configuration.first().body).node().object("variables", [](const json::Node &v) { return v.text("ari"); }),
              u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10100"_s);

    const JpdBoardState &b = bloc->board();
    ASSERT_TRUE(b.currentView);
    EXPECT_EQ(b.currentView->id, kAllIdeas);
    EXPECT_EQ(b.viewTitle, u"All ideas"_s);
    EXPECT_EQ(b.ideaView->name, u"Idea View"_s);
    QStringList sets;
    for (const auto &s : *const_cast<JpdBoardState &>(b).viewSets())
        sets << *s.name;
    EXPECT_EQ(sets, QStringList{u"Views"_s});
    EXPECT_EQ(b.rankFieldKey, u"customfield_10019"_s);
    EXPECT_EQ(b.roadmapField->key, u"customfield_10101"_s);
    EXPECT_EQ(QStringList({b.archivedFieldKey, b.archivedOnFieldKey, b.archivedByFieldKey}),
              QStringList({u"customfield_10119"_s, u"customfield_10120"_s, u"customfield_10121"_s}));
    QStringList kept;
    for (const auto &f : b.projectFields)
        kept << *f->key;
    for (const char *dropped : {"description", "priority", "issuelinks", "comment", "customfield_10117", "customfield_10118",
                                "customfield_10120", "customfield_10121", "customfield_10019", "customfield_10122",
                                "customfield_10123"})
        EXPECT_FALSE(kept.contains(QString::fromUtf8(dropped))) << dropped;
    EXPECT_TRUE(kept.contains(u"customfield_10119"_s)); // the archive flag stays
    EXPECT_EQ(b.siteAri, u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34"_s);
    EXPECT_EQ(b.users.size(), 4);
    EXPECT_FALSE(b.users.first().has_value());
    EXPECT_TRUE(b.manageViewsPermission && *b.manageViewsPermission->havePermission);

    // Cards: the archived idea is out, the view sorts by Impact (descending),
    // entries outside the view come first, insights are counted.
    EXPECT_EQ(b.allIdeas.size(), 12);
    EXPECT_EQ(b.allCards.size(), 11);
    EXPECT_FALSE(shownKeys().contains(u"IDEA-11"_s));
    ASSERT_EQ(b.sortingFields.size(), 1);
    EXPECT_EQ(b.sortingFields.first()->key, u"customfield_10102"_s);
    const auto idea7 = std::find_if(b.allCards.cbegin(), b.allCards.cend(), [](const CardPtr &c) { return c->identityKey == u"IDEA-7"; });
    ASSERT_NE(idea7, b.allCards.cend());
    EXPECT_EQ((*idea7)->rankText, u"0|i00007:"_s);
    qsizetype firstInView = -1;
    for (qsizetype i = 0; i < (*idea7)->entries.size(); ++i)
        if ((*idea7)->entries.at(i).field->isInView) {
            firstInView = i;
            break;
        }
    for (qsizetype i = firstInView; i < (*idea7)->entries.size(); ++i)
        EXPECT_TRUE((*idea7)->entries.at(i).field->isInView) << "in-view entries follow the others";
    EXPECT_EQ((*idea7)->entries.at(firstInView).field->key, u"summary"_s);

    // The chips with counts, and the home page.
    ASSERT_FALSE(bloc->filterChips().isEmpty());
    EXPECT_EQ(bloc->filterChips().at(1).label, u"Filter"_s);
    EXPECT_EQ(bloc->filterChips().at(2).count, 1);
    const auto home = local_data::SharedPreferenceWrapper::getHomePageSelection();
    EXPECT_EQ(home.homePageSelection, u"SingleProject"_s);
    EXPECT_EQ(home.title, u"Roadmap"_s);
    EXPECT_EQ(home.projectId, kProject);
    EXPECT_EQ(home.projectTypeKey, u"product_discovery"_s);
    EXPECT_TRUE(bloc->isProjectLoaded());
    EXPECT_EQ(flows->flows(), QList<JpdFlow>{JpdFlow::ViewPicker});
}

// A refresh keeps the view on screen (the new configuration's view of that id)
// and adds the site's status categories after those of the first load;
// look-ups by key still find the first of them.
TEST_F(JpdBlocTest, aRefreshKeepsTheViewOnScreenAndAddsTheStatusCategoriesAgain)
{
    loadProject(std::nullopt);
    const auto categories = bloc->board().statusCategories.size();
    EXPECT_GT(categories, 0);
    EXPECT_EQ(local_data::SharedPreferenceWrapper::getHomePageSelection().title, QString());
    auto roadmap = (*bloc->board().viewSets()).first().views->at(1);
    ChangeView change;
    change.view = roadmap;
    bloc->add(change);
    loadProject();
    // The same view, as the new configuration holds it: an edit of it changes what the picker lists.
    ASSERT_TRUE(bloc->board().currentView);
    EXPECT_EQ(bloc->board().currentView->id, roadmap->id);
    EXPECT_EQ(bloc->board().currentView, (*bloc->board().viewSets()).first().views->at(1));
    EXPECT_EQ(bloc->board().viewTitle, u"Roadmap by platform"_s);
    ASSERT_EQ(bloc->board().statusCategories.size(), 2 * categories);
    for (qsizetype i = 0; i < categories; ++i)
        EXPECT_EQ(bloc->board().statusCategories.at(categories + i), bloc->board().statusCategories.at(i));
    EXPECT_EQ(gateway(u"jira_polaris_ProjectQuery_reduced"_s).size(), 2);
    int tenantRequests = 0;
    for (const auto &r : jira.requests())
        tenantRequests += r.path == u"/_edge/tenant_info";
    EXPECT_EQ(tenantRequests, 1) << "the site prefix is asked once";

    // A reply that is not a list of categories empties them.
    override({Route::json("GET", "/rest/api/3/statuscategory", 200, R"({"values": []})")});
    loadProject();
    EXPECT_TRUE(bloc->board().statusCategories.isEmpty());
}

// Without the site's cloud id the gateway requests would name a site that
// does not exist; none is sent, no prefix is kept, and the next load asks
// for the cloud id again and then reads the views.
TEST_F(JpdBlocTest, anUnknownCloudIdIsAskedForAgainByTheNextLoad)
{
    override({Route::json("GET", "/_edge/tenant_info", 503, R"({"message": "unavailable"})")});
    loadProject();
    EXPECT_TRUE(bloc->board().siteAri.isEmpty());
    EXPECT_TRUE(gateway(u"jira_polaris_ProjectQuery_reduced"_s).isEmpty());
    EXPECT_FALSE(bloc->board().currentView);

    jira.setRoutes(Route::loadSet(fixturePath("jpd/routes.json")));
    jira.clearRequests();
    loadProject();
    int tenantRequests = 0;
    for (const auto &r : jira.requests())
        tenantRequests += r.path == u"/_edge/tenant_info";
    EXPECT_EQ(tenantRequests, 1);
    EXPECT_EQ(bloc->board().siteAri, u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34"_s);
    ASSERT_TRUE(bloc->board().currentView);
    EXPECT_EQ(bloc->board().currentView->id, kAllIdeas);
}

TEST_F(JpdBlocTest, eachFailedStepOfTheLoadLeavesTheRestOfTheBoard)
{
    const QByteArray ideas = jpdReadFile(u"jpd/ideas.json"_s);
    QByteArray badUser = ideas;
    badUser.replace(R"("accountId": "712020:3f1e9a0c-5d2b-4c6e-8a7f-1b2c3d4e5f60")", R"("accountId": 42)");
    QByteArray unknownType = ideas;
    unknownType.replace(R"("key": "IDEA-3",)", R"("key": "IDEA-3", "x": 1,)");
    {
        // IDEA-3 gets an idea type the search does not list.
        const auto doc = jpdParsed(ideas);
        unknownType = ideas;
        const int at = unknownType.indexOf(R"("key": "IDEA-3")");
        const int type = unknownType.indexOf(R"("issuetype": "10010")", at);
        unknownType.replace(type, int(strlen(R"("issuetype": "10010")")), R"("issuetype": "99999")");
    }
    struct Case {
        const char *name;
        QList<Route> routes;
        std::function<void(JiraProductDiscoveryBloc &, const QList<fake::RecordedRequest> &)> check;
    } cases[] = {
        {"a refused idea search: no cards, the views stay",
         {Route::json("POST", "/rest/polaris/issues/search", 403, R"({"errorMessages": ["No access"]})")},
         [](JiraProductDiscoveryBloc &b, const auto &) {
             EXPECT_TRUE(b.board().allCards.isEmpty());
             EXPECT_EQ(b.board().viewTitle, u"All ideas"_s);
         }},
        {"no project fields: cards keep placeholder fields",
         {Route::json("GET", "/rest/polaris/v2/projects/10100/fields", 404, R"({"errorMessages": ["gone"]})")},
         [](JiraProductDiscoveryBloc &b, const auto &) {
             EXPECT_TRUE(b.board().projectFields.isEmpty());
             EXPECT_TRUE(b.board().archivedFieldKey.isEmpty());
             ASSERT_EQ(b.board().allCards.size(), 12) << "without the archive field no idea counts as archived";
             EXPECT_EQ(b.board().allCards.first()->entries.first().field->type, u"null"_s);
         }},
        {"a bad user entry is skipped",
         {Route::json("POST", "/rest/polaris/issues/search", 200, badUser)},
         [](JiraProductDiscoveryBloc &b, const auto &) {
             EXPECT_EQ(b.board().users.size(), 3);
             EXPECT_EQ(b.board().allCards.size(), 11);
         }},
        {"an idea that cannot be built is skipped, the next ones are not",
         {Route::json("POST", "/rest/polaris/issues/search", 200, unknownType)},
         [](JiraProductDiscoveryBloc &b, const auto &) {
             QStringList keys;
             for (const auto &c : b.board().allCards)
                 keys << c->identityKey;
             EXPECT_FALSE(keys.contains(u"IDEA-3"_s));
             EXPECT_TRUE(keys.contains(u"IDEA-12"_s));
             EXPECT_EQ(keys.size(), 10);
         }},
        {"no cloud id: no gateway request, no prefix",
         {Route::json("GET", "/_edge/tenant_info", 200, "{}")},
         [](JiraProductDiscoveryBloc &b, const QList<fake::RecordedRequest> &sent) {
             EXPECT_TRUE(b.board().siteAri.isEmpty());
             for (const auto &r : sent)
                 EXPECT_NE(r.path, u"/gateway/api/graphql"_s) << requestName(r).toStdString();
             EXPECT_FALSE(b.board().currentView);
             EXPECT_EQ(b.board().allCards.size(), 11);
         }},
        {"a failed configuration: no views, the ideas still load",
         {Route::json("POST", "/gateway/api/graphql", 500, R"({"errors": [{"message": "boom"}]})")},
         [](JiraProductDiscoveryBloc &b, const auto &) {
             EXPECT_FALSE(b.board().currentView);
             EXPECT_FALSE(b.board().insights.has_value() && !b.board().insights->isEmpty());
             EXPECT_EQ(b.board().viewTitle, u"Roadmap"_s);
             EXPECT_EQ(b.board().allCards.size(), 11);
         }},
    };
    signIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        override(c.routes);
        jira.clearRequests();
        bloc.reset();
        states.clear();
        makeBloc();
        loadProject();
        c.check(*bloc, jira.requests());
        EXPECT_TRUE(bloc->isProjectLoaded());
    }
}

TEST_F(JpdBlocTest, aTimedOutConfigurationEndsTheLoadWithTheIdeas)
{
    network::ApiService::setTimeouts(std::chrono::milliseconds(400), std::chrono::milliseconds(400));
    Route slow = Route::json("POST", "/gateway/api/graphql", 200, jpdReadFile(u"jpd/configuration.json"_s));
    slow.bodyMatch = QJsonObject{{"operationName", "jira_polaris_ProjectQuery_reduced"}};
    slow.delayMs = 1500;
    override({slow});
    loadProject();
    EXPECT_FALSE(bloc->board().currentView);
    EXPECT_EQ(bloc->board().allCards.size(), 11);
}

TEST_F(JpdBlocTest, aFailedReloadKeepsTheIdeasWithTheirTables)
{
    loadProject();
    const auto cards = bloc->board().allCards.size();
    override({Route::json("POST", "/rest/polaris/issues/search", 404, R"({"errorMessages": ["gone"]})")});
    loadProject();
    EXPECT_EQ(bloc->board().allCards.size(), cards);
    EXPECT_EQ(bloc->board().issueTypes.size(), 2);
    EXPECT_EQ(bloc->board().statuses.size(), 5);
    EXPECT_EQ(bloc->board().users.size(), 4);
}

TEST_F(JpdBlocTest, aLoadDuringALoadSupersedesIt)
{
    Route slow = Route::json("POST", "/rest/polaris/issues/search", 200, jpdReadFile(u"jpd/ideas.json"_s));
    slow.delayMs = 1500;
    override({slow});
    signIn();
    makeBloc();
    LoadJiraProductDiscovery first;
    first.projectId = kProject;
    bloc->add(first);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &r : jira.requests())
            if (r.path == u"/rest/polaris/issues/search")
                return true;
        return false;
    }));
    // The second load answers at once with no ideas.
    override({Route::json("POST", "/rest/polaris/issues/search", 200, R"({"issues": [], "users": {}, "statuses": {}, "issueTypes": {}})")});
    loadProject(u"Second"_s);
    spin(2000); // the first answer arrives late
    EXPECT_EQ(loadedCount(), 1) << states.join(u' ').toStdString();
    EXPECT_TRUE(bloc->board().allIdeas.isEmpty()) << "the older answer does not land";
    EXPECT_TRUE(bloc->board().allCards.isEmpty());
}

// ---- handlers ----

TEST_F(JpdBlocTest, autoSaveToggleSendsTheViewBothWaysAndFilterChangesOnlyWithAutoSave)
{
    loadProject();
    jira.clearRequests();
    bloc->add(ToggleAutoEnableSave{});
    ASSERT_TRUE(waitUntil([&] { return gateway(u"jira_polaris_UpdateView"_s).size() == 1; }));
    auto update = [&](qsizetype i) {
        const auto body = jpdParsed(gateway(u"jira_polaris_UpdateView"_s).at(i).body);
        return body.node().object("variables", [](const json::Node &v) { return v.toValue(); });
    };
    EXPECT_EQ(update(0).node().text("id"), kAllIdeas);
    EXPECT_FALSE(update(0).node().object("update", [](const json::Node &u) { return u.flag("enabledAutoSave"); }));

    // Auto-save off: a filter change changes the cards and the view, sends nothing.
    JpdBoardState &b = bloc->board();
    ProjectField platform = projectFieldOf(b, u"customfield_10104"_s);
    platform->chosenOptions = QList{platform->options->at(0)};
    b.filteringFields = {platform};
    states.clear();
    bloc->add(FilterFieldsJiraProductDiscovery{});
    settle();
    EXPECT_EQ(states.first(), u"loading"_s);
    EXPECT_TRUE(states.last().startsWith(u"loaded"));
    EXPECT_EQ(gateway(u"jira_polaris_UpdateView"_s).size(), 1);
    ASSERT_TRUE(b.currentView->filter);
    ASSERT_EQ(b.currentView->filter->size(), 1);
    EXPECT_EQ(b.currentView->filter->first().field->id, u"customfield_10104"_s);
    EXPECT_EQ(b.currentView->filter->first().values->first().stringValue, platform->options->at(0).value);
    EXPECT_EQ(b.currentView->sort->first().order, u"DESC"_s);
    EXPECT_FALSE(b.currentView->verticalGroupBy);
    for (const auto &card : b.shownCards) {
        const auto value = std::find_if(card->entries.cbegin(), card->entries.cend(),
                                        [](const JpdFieldEntry &e) { return e.field->key == u"customfield_10104"; });
        ASSERT_NE(value, card->entries.cend());
        EXPECT_EQ(value->value->node().text("id"), *platform->options->at(0).idText());
    }

    // On again: the view goes out with the filter and the flag.
    bloc->add(ToggleAutoEnableSave{});
    ASSERT_TRUE(waitUntil([&] { return gateway(u"jira_polaris_UpdateView"_s).size() == 2; }));
    const auto sent = update(1).node().object("update", [](const json::Node &u) { return u.toValue(); });
    EXPECT_TRUE(sent.node().flag("enabledAutoSave"));
    EXPECT_EQ(sent.node().optValue("filter"),
              jpdParsed(R"([{"kind": "FIELD_IDENTITY", "field": "customfield_10104", "values": [{"text": "10301"}]}])"));
    EXPECT_EQ(sent.node().optValue("sort"), jpdParsed(R"([{"order": "DESC", "field": "customfield_10102"}])"));
    EXPECT_EQ(sent.node().optValue("fields"),
              jpdParsed(R"(["summary", "key", "status", "customfield_10101", "customfield_10102", "customfield_10103",
                         "customfield_10109", "customfield_10112", "customfield_10110"])"));

    // With auto-save on, the next change is sent at once.
    b.filteringFields.clear();
    bloc->add(FilterFieldsJiraProductDiscovery{});
    ASSERT_TRUE(waitUntil([&] { return gateway(u"jira_polaris_UpdateView"_s).size() == 3; }));
}

TEST_F(JpdBlocTest, savesOfOneViewGoOutOneAtATimeAndTheNewestLast)
{
    loadProject();
    Route slow = Route::json("POST", "/gateway/api/graphql", 200, jpdReadFile(u"jpd/update_view.json"_s));
    slow.bodyMatch = QJsonObject{{"operationName", "jira_polaris_UpdateView"}};
    slow.delayMs = 800;
    override({slow});
    jira.clearRequests();
    for (const char *name : {"first", "second", "third"})
        bloc->updateView(jpdParsed(QByteArray(R"({"name": ")") + name + R"("})"));
    settle(300);
    ASSERT_EQ(gateway(u"jira_polaris_UpdateView"_s).size(), 1) << "the second waits for the first answer";
    ASSERT_TRUE(waitUntil([&] { return gateway(u"jira_polaris_UpdateView"_s).size() == 2; }, std::chrono::seconds(5)));
    settle(1200);
    const auto sent = gateway(u"jira_polaris_UpdateView"_s);
    ASSERT_EQ(sent.size(), 2) << "the second payload was replaced by the third";
    QStringList names;
    for (const auto &r : sent)
        names << jpdParsed(r.body).node().object("variables", [](const json::Node &v) {
            return v.object("update", [](const json::Node &u) { return u.text("name"); });
        });
    EXPECT_EQ(names, (QStringList{u"first"_s, u"third"_s}));
}

TEST_F(JpdBlocTest, changingTheViewResetsAndReconfiguresTheBoard)
{
    loadProject();
    bloc->search(u"zzz-nothing"_s);
    settle();
    EXPECT_TRUE(bloc->board().shownCards.isEmpty());
    auto roadmap = (*bloc->board().viewSets()).first().views->at(1);
    states.clear();
    ChangeView change;
    change.view = roadmap;
    bloc->add(change);
    settle();
    const JpdBoardState &b = bloc->board();
    EXPECT_EQ(states.first(), u"loading"_s);
    EXPECT_EQ(b.viewTitle, u"Roadmap by platform"_s);
    ASSERT_EQ(b.filteringFields.size(), 2);
    EXPECT_EQ(b.filteringFields.at(0)->key, u"customfield_10104"_s);
    ASSERT_TRUE(b.filteringFields.at(0)->chosenOptions);
    EXPECT_EQ(b.filteringFields.at(0)->chosenOptions->size(), 2);
    EXPECT_EQ(b.filteringFields.at(1)->filterOperatorIndex, 5) << "a single GTE value";
    ASSERT_EQ(b.sortingFields.size(), 1);
    EXPECT_EQ(b.sortingFields.first()->isAscending, true);
    EXPECT_EQ(b.viewFields.size(), 5);
    EXPECT_EQ(b.searchedCards.size(), b.allCards.size()) << "the old search text no longer narrows";
    EXPECT_EQ(bloc->searchText(), u"zzz-nothing"_s);
}

TEST_F(JpdBlocTest, searchMatchesKeysInTheTextAndSummariesContainingIt)
{
    loadProject();
    struct Case {
        const char *text;
        QStringList keys; // sorted
    } cases[] = {
        {"offline", {"IDEA-1"}},
        {"OFFLINE MODE", {"IDEA-1"}},
        {"see IDEA-7 please", {"IDEA-7"}},
        {"IDEA-", {}},
        {"", {"IDEA-1", "IDEA-10", "IDEA-12", "IDEA-2", "IDEA-3", "IDEA-4", "IDEA-5", "IDEA-6", "IDEA-7", "IDEA-8", "IDEA-9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        bloc->search(QString::fromUtf8(c.text));
        settle(100);
        QStringList keys = shownKeys();
        keys.sort();
        EXPECT_EQ(keys, c.keys);
    }
    // Each change searches every card of the view again, so deleting letters
    // brings cards back; narrowing the previous result instead would keep
    // them away until the text is emptied.
    bloc->search(u"offline modex"_s);
    settle(100);
    EXPECT_TRUE(shownKeys().isEmpty());
    bloc->search(u"offline mode"_s);
    settle(100);
    EXPECT_EQ(shownKeys(), QStringList{u"IDEA-1"_s});
}

TEST_F(JpdBlocTest, newViewsAndSectionsGoIntoTheirViewSet)
{
    QByteArray noNode = jpdReadFile(u"jpd/create_view_set.json"_s);
    noNode.replace("\"node\"", "\"nodeGone\"");
    Route nodeless = Route::json("POST", "/gateway/api/graphql", 200, noNode);
    nodeless.bodyMatch = QJsonObject{{"operationName", "jira_polaris_CreateViewSet"},
                                     {"variables", QJsonObject{{"projectAri", "broken"}, {"name", "New Section"}}}};
    override({nodeless});
    loadProject();
    auto nested = [&] {
        QStringList out;
        for (const auto &n : (*bloc->board().viewSets()).first().viewsets.value_or(QList<polaris::ViewSetsViewsets>()))
            out << n.name.value_or(QString()) + u'/' + n.type.value_or(QString()) + u'/' + QString::number(n.rank.value_or(-1));
        return out;
    };
    const QStringList before = nested();
    struct Case {
        const char *name;
        JiraProductDiscoveryViewEnum kind;
        QString viewSetId;
        QString operation;
        QStringList nestedAfter;
        int viewsAfter; // of the first view set
    } cases[] = {
        {"a section into the first set", JiraProductDiscoveryViewEnum::section, kViewSet, u"jira_polaris_CreateViewSet"_s,
         before + QStringList{u"New Section/SECTION/100"_s}, 3},
        {"another set named: the section still goes into the first", JiraProductDiscoveryViewEnum::section,
         u"vs-second"_s, u"jira_polaris_CreateViewSet"_s, before + QStringList(2, u"New Section/SECTION/100"_s), 3},
        {"an unknown set: the first set", JiraProductDiscoveryViewEnum::section, u"vs-unknown"_s,
         u"jira_polaris_CreateViewSet"_s, before + QStringList(3, u"New Section/SECTION/100"_s), 3},
        {"an answer without a node inserts nothing", JiraProductDiscoveryViewEnum::section, u"broken"_s,
         u"jira_polaris_CreateViewSet"_s, before + QStringList(3, u"New Section/SECTION/100"_s), 3},
        {"a board view", JiraProductDiscoveryViewEnum::board, kViewSet, u"jira_polaris_CreateView"_s,
         before + QStringList(3, u"New Section/SECTION/100"_s), 4},
    };
    // A second top-level set, as a project with more view sets has.
    polaris::Viewsets second;
    second.id = u"vs-second"_s;
    second.name = u"Other"_s;
    second.views = QList<std::shared_ptr<polaris::Views>>();
    second.viewsets = QList<polaris::ViewSetsViewsets>();
    bloc->board().viewSets()->push_back(second);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        jira.clearRequests();
        flows->runs.clear();
        CreateNewView e;
        e.viewKind = c.kind;
        e.viewSetId = c.viewSetId;
        bloc->add(e);
        ASSERT_TRUE(waitUntil([&] { return states.size() == 2; })) << states.join(u' ').toStdString();
        EXPECT_EQ(states, (QStringList{u"loaded:11:updating"_s, u"loaded:11:updated"_s}));
        const auto sent = gateway(c.operation);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(jpdParsed(sent.first().body).node().object("variables", [](const json::Node &v) { return v.text("projectAri"); }),
                  c.viewSetId);
        EXPECT_EQ(nested(), c.nestedAfter);
        EXPECT_EQ((*bloc->board().viewSets()).first().views->size(), c.viewsAfter);
        EXPECT_EQ(flows->flows(), QList<JpdFlow>{JpdFlow::ViewPicker});
        EXPECT_TRUE(bloc->board().viewSets()->last().viewsets->isEmpty());
    }
    EXPECT_EQ(bloc->board().currentView->id, kAllIdeas) << "a new view does not become current";
    const auto created = (*bloc->board().viewSets()).first().views->last();
    EXPECT_EQ(created->name, u"New View"_s);
    EXPECT_EQ(jpdParsed(gateway(u"jira_polaris_CreateView"_s).first().body).node().object("variables", [](const json::Node &v) {
        return v.text("type");
    }), u"BOARD"_s);
}

TEST_F(JpdBlocTest, viewEditsSendTheTargetsOwnUpdateChangeEveryCopyAndKeepTheViewOnScreen)
{
    loadProject();
    const QString roadmap = u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:view/10100/102"_s;
    auto viewNamed = [&](const QString &id) -> std::shared_ptr<polaris::Views> {
        for (const auto &v : *(*bloc->board().viewSets()).first().views)
            if (v->id == id)
                return v;
        return nullptr;
    };
    auto sectionName = [&] {
        return (*bloc->board().viewSets()).first().viewsets->first().name.value_or(QString());
    };
    struct Case {
        const char *name;
        QString action;
        QString id;
        JpdFlow asks;
        QVariantMap answer;
        QString askedName;   // the rename sheet's starting text
        QString operation;   // the request sent, "" for none
        const char *update;  // members the update must carry, as JSON
        std::function<void()> check;
    } cases[] = {
        {"rename the view on screen", u"rename"_s, kAllIdeas, JpdFlow::RenameView, {{u"name"_s, u"Everything"_s}},
         u"All ideas"_s, u"jira_polaris_UpdateView"_s, R"({"name": "Everything", "emoji": "1f4cb", "enabledAutoSave": true})",
         [&] {
             EXPECT_EQ(bloc->board().viewTitle, u"Everything"_s);
             EXPECT_EQ(viewNamed(kAllIdeas)->name, u"Everything"_s);
         }},
        {"an emoji for another view: its own fields, filters and settings go out", u"editEmoji"_s, roadmap, JpdFlow::PickEmoji,
         {{u"emoji"_s, u"1f680"_s}}, QString(), u"jira_polaris_UpdateView"_s,
         R"({"name": "Roadmap by platform", "emoji": "1f680", "enabledAutoSave": false})",
         [&] {
             EXPECT_EQ(viewNamed(roadmap)->emoji, u"1f680"_s);
             // the board is configured for the view on screen again
             EXPECT_EQ(bloc->board().viewTitle, u"Everything"_s);
             EXPECT_EQ(bloc->board().viewFields.size(), 9);
             EXPECT_TRUE(bloc->board().filteringFields.isEmpty());
             ASSERT_EQ(bloc->board().sortingFields.size(), 1);
             EXPECT_EQ(bloc->board().sortingFields.first()->key, u"customfield_10102"_s);
         }},
        {"remove the emoji of the view on screen", u"remove emoji"_s, kAllIdeas, JpdFlow::ViewPicker, {}, QString(),
         u"jira_polaris_UpdateView"_s, R"({"emoji": null})",
         [&] {
             EXPECT_FALSE(viewNamed(kAllIdeas)->emoji);
             EXPECT_EQ(bloc->board().viewEmoji, QString());
         }},
        {"rename a section: the view set's name goes out", u"rename"_s, kSection, JpdFlow::RenameView,
         {{u"name"_s, u"Next quarter"_s}}, u"Planning"_s, u"jira_polaris_UpdateViewSet"_s,
         R"({"viewSetId": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:viewset/10100/202", "name": "Next quarter"})",
         [&] { EXPECT_EQ(sectionName(), u"Next quarter"_s); }},
        {"a dismissed rename changes nothing", u"rename"_s, roadmap, JpdFlow::RenameView, {}, u"Roadmap by platform"_s,
         QString(), "{}", [&] { EXPECT_EQ(viewNamed(roadmap)->name, u"Roadmap by platform"_s); }},
        {"an action the picker does not offer does nothing", u"delete"_s, roadmap, JpdFlow::ViewPicker, {}, QString(),
         QString(), "{}", [&] { EXPECT_TRUE(viewNamed(roadmap)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        jira.clearRequests();
        flows->runs.clear();
        flows->answers.clear();
        flows->answers.insert(int(c.asks), c.answer);
        EditView edit;
        edit.action = c.action;
        edit.id = c.id;
        bloc->add(edit);
        const bool edits = !c.operation.isEmpty();
        if (edits)
            ASSERT_TRUE(waitUntil([&] { return !states.isEmpty() && states.last() == u"loaded:11:updated"_s; }));
        else if (c.asks != JpdFlow::ViewPicker) {
            ASSERT_TRUE(waitUntil([&] { return !flows->runs.isEmpty(); }));
        }
        settle(200);
        const QStringList bracketed{u"loaded:11:updating"_s, u"loaded:11:updated"_s};
        const QStringList finalOnly{u"loaded:11:updated"_s};
        if (edits)
            EXPECT_EQ(states, bracketed);
        else // the same state again is not emitted again
            EXPECT_TRUE(states.isEmpty() || states == finalOnly) << states.join(u", "_s).toStdString();
        if (c.asks != JpdFlow::ViewPicker) {
            ASSERT_FALSE(flows->runs.isEmpty());
            EXPECT_EQ(flows->runs.first().flow, c.asks);
            if (c.asks == JpdFlow::RenameView) {
                EXPECT_EQ(flows->runs.first().currentName, c.askedName);
            }
        }
        EXPECT_EQ(flows->flows().contains(JpdFlow::ViewPicker), edits) << "the picker's entries are rebuilt after an edit";
        QStringList sent;
        for (const auto &r : jira.requests())
            sent << requestName(r);
        EXPECT_EQ(sent, edits ? QStringList{u"gql:"_s + c.operation} : QStringList{});
        if (edits) {
            const auto variables = jpdParsed(jira.requests().first().body).node().object("variables", [](const json::Node &v) {
                return v.toValue();
            });
            const bool isView = c.operation == u"jira_polaris_UpdateView";
            const json::JsonValue carried =
                isView ? variables.node().object("update", [](const json::Node &u) { return u.toValue(); }) : variables;
            if (isView) {
                EXPECT_EQ(variables.node().text("id"), c.id);
                const auto fields = carried.node().list("fields", [](const json::Node &f) { return f.toText(); });
                EXPECT_EQ(fields.size(), c.id == roadmap ? 5 : 9) << "the target's own fields";
                const auto filter = carried.node().list("filter", [](const json::Node &f) { return f.toValue(); });
                EXPECT_EQ(filter.size(), c.id == roadmap ? 2 : 0) << "the target's own filters";
            }
            const json::JsonValue want = jpdParsed(c.update);
            want.node().forEachMember([&](std::string_view key, const json::Node &value) {
                EXPECT_EQ(carried.node().with(key, [](const json::Node &n) { return n.toValue(); }), value.toValue())
                    << std::string(key);
            });
        }
        c.check();
    }
}

TEST_F(JpdBlocTest, archiveAndRestoreSendTheirBodiesAndMoveTheCard)
{
    override({Route::json("PUT", "/rest/api/2/issue/IDEA-11", 204, "")});
    loadProject();
    jira.clearRequests();
    ArchiveIdea archive;
    archive.ideaKey = u"IDEA-7"_s;
    bloc->add(archive);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    settle(100);
    EXPECT_EQ(toasts, QStringList{u"IDEA-7 has been archived successfully"_s});
    const auto sent = jira.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).method, u"PUT"_s);
    EXPECT_EQ(sent.at(0).path, u"/rest/api/2/issue/IDEA-7"_s);
    EXPECT_EQ(jpdParsed(sent.at(0).body), jpdParsed(R"({"fields": {
        "customfield_10121": [{"accountId": "5b10ac8d82e05b22cc7d4ef5"}],
        "customfield_10120": "2025-03-02T14:05:09.120Z",
        "customfield_10119": {"id": "10501"}}})"));
    EXPECT_EQ(requestName(sent.at(1)), u"gql:jira_polaris_ArchivePolarisInsights"_s);
    EXPECT_EQ(jpdParsed(sent.at(1).body).node().object("variables", [](const json::Node &v) { return v.toValue(); }),
              jpdParsed(R"({"containers": ["ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:issue/10037"],
                         "project": "ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:project/10100"})"));
    EXPECT_FALSE(shownKeys().contains(u"IDEA-7"_s));
    EXPECT_EQ(states.mid(states.size() - 2), (QStringList{u"loading"_s, u"loaded:10"_s}));

    // In a view of archived ideas the two archived ones show; restoring one removes it.
    auto archivedView = std::make_shared<polaris::Views>(*bloc->board().currentView);
    archivedView->containsArchived = true;
    ChangeView change;
    change.view = archivedView;
    bloc->add(change);
    settle();
    QStringList keys = shownKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"IDEA-11"_s, u"IDEA-7"_s}));
    toasts.clear();
    jira.clearRequests();
    UnarchiveIdea restore;
    restore.ideaKey = u"IDEA-11"_s;
    bloc->add(restore);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    settle(100);
    EXPECT_EQ(toasts, QStringList{u"IDEA-11 has been restored successfully"_s});
    EXPECT_EQ(jpdParsed(jira.requests().at(0).body),
              jpdParsed(R"({"fields": {"customfield_10121": null, "customfield_10120": null, "customfield_10119": null}})"));
    EXPECT_EQ(requestName(jira.requests().at(1)), u"gql:jira_polaris_UnarchivePolarisInsights"_s);
    EXPECT_EQ(shownKeys(), QStringList{u"IDEA-7"_s});
}

TEST_F(JpdBlocTest, aFailedArchiveRequestIsNamedAndTheBoardShowsWhatTheSiteHolds)
{
    Route refusedGateway = Route::json("POST", "/gateway/api/graphql", 200,
                                       R"({"errors": [{"message": "Not allowed to archive"}], "data": null})");
    refusedGateway.bodyMatch = QJsonObject{{"operationName", "jira_polaris_ArchivePolarisInsights"}};
    const char *notArchived = R"({"key": "K", "fields": {"customfield_10119": null}})";
    const char *archived = R"({"key": "K", "fields": {"customfield_10119": {"id": "10501", "value": "Yes"}}})";
    override({Route::json("PUT", "/rest/api/2/issue/IDEA-2", 400, R"({"errorMessages": [], "errors": {"customfield_10120": "Bad date"}})"),
              Route::json("GET", "/rest/api/2/issue/IDEA-2", 200, notArchived),
              Route::json("GET", "/rest/api/2/issue/IDEA-7", 200, archived),
              Route::json("PUT", "/rest/api/2/issue/IDEA-5", 204, ""),
              Route::json("GET", "/rest/api/2/issue/IDEA-5", 200, notArchived),
              Route::json("PUT", "/rest/api/2/issue/IDEA-6", 204, ""),
              Route::json("GET", "/rest/api/2/issue/IDEA-6", 200, notArchived),
              Route::json("PUT", "/rest/api/2/issue/IDEA-99", 204, ""),
              refusedGateway});
    loadProject();

    struct Case {
        const char *name;
        const char *key;
        bool knowsSite;
        QStringList toasts;
        QStringList requests;
        bool stays; // the card stays on the board
    } cases[] = {
        {"the issue update is refused: nothing else is sent, the idea is read again", "IDEA-2", true,
         {"Jira did not update the idea's archive fields: customfield_10120: Bad date"},
         {"PUT /rest/api/2/issue/IDEA-2", "GET /rest/api/2/issue/IDEA-2"}, true},
        {"Product Discovery refuses while the site keeps the archive fields: the card follows the site", "IDEA-7", true,
         {"Product Discovery did not archive the idea: Not allowed to archive"},
         {"PUT /rest/api/2/issue/IDEA-7", "gql:jira_polaris_ArchivePolarisInsights", "GET /rest/api/2/issue/IDEA-7"}, false},
        {"Product Discovery refuses and the site holds no archive: the card stays", "IDEA-5", true,
         {"Product Discovery did not archive the idea: Not allowed to archive"},
         {"PUT /rest/api/2/issue/IDEA-5", "gql:jira_polaris_ArchivePolarisInsights", "GET /rest/api/2/issue/IDEA-5"}, true},
        {"without the site's cloud id the Product Discovery request cannot go out", "IDEA-6", false,
         {"Product Discovery did not archive the idea: the site's cloud id is not known"},
         {"PUT /rest/api/2/issue/IDEA-6", "GET /rest/api/2/issue/IDEA-6"}, true},
        {"an idea outside the view gets its issue update only", "IDEA-99", true, {}, {"PUT /rest/api/2/issue/IDEA-99"}, false},
    };
    const QString site = bloc->board().siteAri;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        jira.clearRequests();
        bloc->board().siteAri = c.knowsSite ? site : QString();
        const qsizetype loads = loadedCount();
        ArchiveIdea e;
        e.ideaKey = QString::fromUtf8(c.key);
        bloc->add(e);
        ASSERT_TRUE(waitUntil([&] { return loadedCount() > loads; }));
        settle(100);
        EXPECT_EQ(toasts, c.toasts);
        QStringList sent;
        for (const auto &r : jira.requests())
            sent << requestName(r);
        EXPECT_EQ(sent, c.requests);
        EXPECT_EQ(shownKeys().contains(QString::fromUtf8(c.key)), c.stays);
    }
}

TEST_F(JpdBlocTest, statusLookUpsDecideWhetherTheEditorOpens)
{
    loadProject();
    struct Case {
        const char *key;
        bool opens;
    } cases[] = {{"IDEA-7", true}, {"IDEA-99", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        flows->runs.clear();
        EditStatus e;
        e.ideaKey = QString::fromUtf8(c.key);
        bloc->add(e);
        settle(100);
        ASSERT_EQ(flows->runs.size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(flows->runs.first().flow, JpdFlow::EditStatus);
            EXPECT_EQ(flows->runs.first().ideaId, 10037);
        }
    }
    // A status that is not among the loaded ones opens nothing.
    bloc->board().statuses.clear();
    flows->runs.clear();
    EditStatus e;
    e.ideaKey = u"IDEA-7"_s;
    bloc->add(e);
    settle(100);
    EXPECT_TRUE(flows->runs.isEmpty());
}

TEST_F(JpdBlocTest, pinnedCountIsPublishedThenStoredAndChipsRunTheirFlows)
{
    loadProject();
    QList<int> published;
    QObject::connect(bloc.get(), &JiraProductDiscoveryBloc::numberOfPinnedFieldsChanged, [&](int n) { published << n; });
    bloc->savePinnedFields(5);
    settle(50);
    EXPECT_EQ(published, QList<int>{5});
    EXPECT_EQ(bloc->numberOfPinnedFields(), 5);
    EXPECT_EQ(local_data::SharedPreferenceWrapper::getJpdNumberOfPinnedField(), 5);

    flows->runs.clear();
    for (int i = 0; i < bloc->filterChips().size(); ++i)
        bloc->tapChip(i);
    settle(50);
    EXPECT_EQ(flows->flows(), (QList<JpdFlow>{JpdFlow::CreateIdea, JpdFlow::FilterSheet, JpdFlow::SortSheet,
                                               JpdFlow::FieldsSheet, JpdFlow::GroupBySheet}));
}

} // namespace

} // namespace jpd_bloc_test
