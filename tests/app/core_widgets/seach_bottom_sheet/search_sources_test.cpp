// The single-choice sheet's lookups against the fake site: what each lookup
// kind asks at opening and while typing, and what becomes of the answer.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/core_widgets/seach_bottom_sheet/base_search_sheet_controller.h"

#include <QElapsedTimer>

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using SearchSourcesK = FieldApiTypeEnum;

// A form that only answers the project the sources read.
class ProjectForm : public QObject, public FieldForm
{
public:
    void updateField(int, FieldModelPtr) override {}
    FieldModelList fieldList() const override { return {}; }
    std::optional<QString> projectId() const override { return u"10001"_s; }
    std::optional<QString> issueTypeId() const override { return u"10004"_s; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}
};

QStringList searchSourcesNamesOf(const FieldItems &items)
{
    QStringList out;
    for (const FieldItem &item : items)
        out << app_util::DynamicItemBuilder::checkTypeAndReturnDisplayName(item).value_or(
            app_util::DynamicItemBuilder::checkTypeAndReturnName(item));
    return out;
}

fake::Route searchSourcesAnswer(QString path, QByteArray body, std::optional<QString> query = std::nullopt, int status = 200)
{
    fake::Route r = fake::Route::json(u"GET"_s, std::move(path), status, std::move(body));
    r.query = std::move(query);
    return r;
}

struct OpeningCase {
    const char *name;
    SearchSourcesK apiType;
    bool cloud;
    QString path;       // the field's URL is the site, the path and this query prefix
    QString urlQuery;
    QList<fake::Route> routes;
    QStringList queries; // of the requests sent, in order
    std::optional<QStringList> shown; // absent: the sheet has no result list
    const char *candidateKind;        // "user", "tempoUser" or "map"
};

class SheetTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        scope.setForm(ScreensEnum::CreateScreen, &form);
    }

    std::unique_ptr<BaseSearchSheetController> sheet(SearchSourcesK apiType, const QString &urlPathAndQuery, bool local = false)
    {
        auto params = std::make_shared<ArraySearchBottomSheetParams>();
        params->apiType = apiType;
        params->url = jira.httpUrl() + urlPathAndQuery;
        params->isLocalSearch = local;
        auto field = std::make_shared<SelectFieldModel>(u"customfield_1"_s);
        field->setScreensType(ScreensEnum::CreateScreen);
        return std::make_unique<BaseSearchSheetController>(params, field, &scope);
    }

    QStringList queries() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.query;
        return out;
    }

    void waitIdle(BaseSearchSheetController &s, int requests)
    {
        ASSERT_TRUE(waitUntil([&] { return jira.requests().size() >= requests && !s.isLoading(); }, std::chrono::seconds(10)));
        spin(150);
    }

    ProjectForm form;
    FieldFormScope scope;
};

class OpeningTest : public SheetTest, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P(OpeningTest, opensWithTheKindsRequestAndShowsItsAnswer)
{
    const auto &c = GetParam();
    useSite(c.cloud);
    jira.setRoutes(c.routes);
    auto s = sheet(c.apiType, c.path + u'?' + c.urlQuery);
    s->open();
    EXPECT_TRUE(s->isLoading() || c.apiType == SearchSourcesK::GetEpics);
    waitIdle(*s, int(c.queries.size()));
    EXPECT_EQ(queries(), c.queries);
    for (const auto &r : jira.requests())
        EXPECT_EQ(r.path, c.path);
    if (c.apiType == SearchSourcesK::GetEpics) {
        EXPECT_EQ(searchSourcesNamesOf(s->epicNames()), *c.shown);
        return;
    }
    ASSERT_EQ(s->searchList().has_value(), c.shown.has_value());
    if (!c.shown)
        return;
    EXPECT_EQ(searchSourcesNamesOf(*s->searchList()), *c.shown);
    for (const FieldItem &item : *s->searchList()) {
        const std::string kind = std::holds_alternative<orvane::responses::jira_user::JiraUser>(item) ? "user"
                                 : std::holds_alternative<orvane::responses::jira_tempo_user_data_response::JiraTempoUser>(item)
                                     ? "tempoUser"
                                     : "map";
        EXPECT_EQ(kind, c.candidateKind);
    }
}

const QByteArray kMia = R"([{"accountId":"5b10a2844c20165700ede21g","displayName":"Mia Krystof",
  "avatarUrls":{"48x48":"https://avatar/mia.png"}}])";

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpeningTest,
    ::testing::Values(
        OpeningCase{"cloudUsersAskAgainWithAWhenTheBlankFindsNobody", SearchSourcesK::GetUsers, true, u"/rest/api/3/user/assignable/search"_s,
                    u"project=OR&query="_s,
                    {searchSourcesAnswer(u"/rest/api/3/user/assignable/search"_s, "[]", u"project=OR&query=%20"_s),
                     searchSourcesAnswer(u"/rest/api/3/user/assignable/search"_s, kMia, u"project=OR&query=a"_s)},
                    {u"project=OR&query=%20"_s, u"project=OR&query=a"_s}, QStringList{u"Mia Krystof"_s}, "user"},
        OpeningCase{"dataCenterPickerUsersMapAtOnce", SearchSourcesK::GetUsers, false, u"/rest/api/2/user/picker"_s, u"query="_s,
                    {searchSourcesAnswer(u"/rest/api/2/user/picker"_s, R"({"users":[{"name":"mia","key":"JIRAUSER1","displayName":"Mia"}],"total":1})")},
                    {u"query=%20"_s}, QStringList{u"Mia"_s}, "user"},
        OpeningCase{"theRetrysEmptyAnswerIsShown", SearchSourcesK::GetUsers, false, u"/rest/api/2/user/picker"_s, u"query="_s,
                    {searchSourcesAnswer(u"/rest/api/2/user/picker"_s, R"({"users":[]})")},
                    {u"query=%20"_s, u"query=a"_s}, QStringList{}, "user"},
        OpeningCase{"customUserPickerAnswersUsersAsMaps", SearchSourcesK::GetCustomUser, false, u"/rest/api/1.0/users/picker"_s,
                    u"fieldName=customfield_10100&query="_s,
                    {searchSourcesAnswer(u"/rest/api/1.0/users/picker"_s, R"({"users":[{"name":"ola","displayName":"Ola N"}]})")},
                    {u"fieldName=customfield_10100&query=%20"_s}, QStringList{u"Ola N"_s}, "map"},
        OpeningCase{"issuePickerShowsOnlyTheFirstSection", SearchSourcesK::GetIssuePicker, true, u"/rest/api/3/issue/picker"_s, u"query="_s,
                    {searchSourcesAnswer(u"/rest/api/3/issue/picker"_s,
                            R"({"sections":[{"label":"History","issues":[{"key":"OR-1","summaryText":"Login"}]},
                                {"label":"Current","issues":[{"key":"OR-2","summaryText":"Other"}]}]})")},
                    {u"query=%20"_s}, QStringList{u"OR-1- Login"_s}, "map"},
        OpeningCase{"groupPickerListsGroupsNotUsers", SearchSourcesK::GetGroups, false, u"/rest/api/2/groupuserpicker"_s,
                    u"fieldId=customfield_1&projectId=10001&issueTypeId=10004&query="_s,
                    {searchSourcesAnswer(u"/rest/api/2/groupuserpicker"_s,
                            R"({"users":{"users":[{"name":"mia"}]},"groups":{"groups":[{"name":"jira-developers"}]}})")},
                    {u"fieldId=customfield_1&projectId=10001&issueTypeId=10004&query=%20"_s},
                    QStringList{u"jira-developers"_s}, "map"},
        OpeningCase{"versionsAsMaps", SearchSourcesK::GetVersions, false, u"/rest/api/2/project/OR/versions"_s, u"query="_s,
                    {searchSourcesAnswer(u"/rest/api/2/project/OR/versions"_s, R"([{"id":"1","name":"1.0","released":true},{"id":"2","name":"2.0"}])")},
                    {u"query=%20"_s}, QStringList{u"1.0"_s, u"2.0"_s}, "map"},
        OpeningCase{"aFailedOpeningEndsLoadingWithoutRetry", SearchSourcesK::GetUsers, true, u"/rest/api/3/user/search"_s, u"query="_s,
                    {searchSourcesAnswer(u"/rest/api/3/user/search"_s, R"({"errorMessages":["boom"]})", std::nullopt, 500)},
                    {u"query=%20"_s}, std::nullopt, "user"},
        OpeningCase{"aWrongShapeIsAFailure", SearchSourcesK::GetCustomUser, true, u"/rest/api/3/custom"_s, u"query="_s,
                    {searchSourcesAnswer(u"/rest/api/3/custom"_s, R"({"total":3})")}, {u"query=%20"_s}, std::nullopt, "map"},
        OpeningCase{"tempoUsersReadAsTempoUsers", SearchSourcesK::TempoUserPicker, false, u"/rest/api/2/user/picker"_s,
                    u"showAvatar=true&query="_s,
                    {searchSourcesAnswer(u"/rest/api/2/user/picker"_s, R"({"users":[{"key":"mia","name":"mia","displayName":"Mia","avatarUrl":"https://a/m.png"}]})")},
                    {u"showAvatar=true&query=%20"_s}, QStringList{u"Mia"_s}, "tempoUser"},
        OpeningCase{"tempoTeamsListTheirObjects", SearchSourcesK::GetTeams, false, u"/rest/tempo-teams/2/picker/team"_s, QString(),
                    {searchSourcesAnswer(u"/rest/tempo-teams/2/picker/team"_s, R"({"objects":[{"id":3,"name":"Platform"}]})")},
                    {u"expand=projects&query="_s}, QStringList{u"Platform"_s}, "map"},
        OpeningCase{"epicsLoadTheFirstEpicListOnce", SearchSourcesK::GetEpics, false, u"/rest/greenhopper/1.0/epics"_s,
                    u"maxResults=50&searchQuery="_s,
                    {searchSourcesAnswer(u"/rest/greenhopper/1.0/epics"_s,
                            R"({"epicLists":[{"listDescriptor":"Open","epicNames":[{"key":"OR-9","name":"Billing"}]},
                                {"epicNames":[{"key":"OR-10","name":"Done one"}]}],"total":2})")},
                    {u"maxResults=50&searchQuery="_s}, QStringList{u"Billing"_s}, "map"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SheetTest, tempoAccountsAskForTheFormsProjectTrimmedFifteenFromTheFirst)
{
    jira.setRoutes({searchSourcesAnswer(u"/rest/tempo-accounts/1/account/search"_s, R"({"accounts":[{"id":7,"key":"ACC","name":"Acme"}]})")});
    auto s = sheet(SearchSourcesK::GetAccounts, u"/unused?q="_s);
    s->open();
    waitIdle(*s, 1);
    s->onTextChanged(u"  ac me "_s);
    waitIdle(*s, 2);
    const auto requests = jira.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const auto &r : requests) {
        EXPECT_EQ(r.path, u"/rest/tempo-accounts/1/account/search"_s);
        EXPECT_EQ(r.queryValue(u"tqlQuery"_s), u"status=OPEN AND (project=10001 OR project=GLOBAL)"_s);
        EXPECT_EQ(r.queryValue(u"limit"_s), u"15"_s);
        EXPECT_EQ(r.queryValue(u"offset"_s), u"0"_s);
    }
    EXPECT_EQ(requests.at(0).queryValue(u"query"_s), QString());
    EXPECT_EQ(requests.at(1).queryValue(u"query"_s), u"ac me"_s);
    EXPECT_EQ(searchSourcesNamesOf(*s->searchList()), QStringList{u"Acme"_s});
}

TEST_F(SheetTest, tempoTeamsCarryTheAcceptHeaderAndAskOnEveryKeystroke)
{
    jira.setRoutes({searchSourcesAnswer(u"/rest/tempo-teams/2/picker/team"_s, R"({"objects":[]})")});
    auto s = sheet(SearchSourcesK::GetTeams, u"/unused?q="_s);
    for (const QString &text : {u"p"_s, u"pl"_s, u"pla"_s})
        s->onTextChanged(text);
    waitIdle(*s, 3);
    const auto requests = jira.requests();
    ASSERT_EQ(requests.size(), 3);
    // The three requests are in flight together: the server may see them in any order.
    QStringList queries;
    for (const auto &r : requests) {
        queries << r.queryValue(u"query"_s);
        EXPECT_EQ(r.header(u"accept"_s), u"application/json, text/javascript, */*; q=0.01"_s);
    }
    queries.sort();
    EXPECT_EQ(queries, (QStringList{u"p"_s, u"pl"_s, u"pla"_s}));
}

TEST_F(SheetTest, typingWithinTheDebounceSendsOneEncodedRequestWithTheWholeText)
{
    jira.setRoutes({searchSourcesAnswer(u"/rest/api/2/user/picker"_s, R"({"users":[{"name":"x","displayName":"X"}]})")});
    auto s = sheet(SearchSourcesK::GetUsers, u"/rest/api/2/user/picker?query="_s);
    QElapsedTimer clock;
    clock.start();
    for (const QString &text : {u"a"_s, u"a "_s, u"a b"_s, u"a b&"_s, u"a b&c"_s}) {
        s->onTextChanged(text);
        spin(60);
    }
    EXPECT_TRUE(s->isLoading());
    spin(300);
    EXPECT_TRUE(jira.requests().isEmpty()) << "nothing before a 500 ms pause";
    waitIdle(*s, 1);
    EXPECT_GE(clock.elapsed(), 740);
    EXPECT_EQ(queries(), QStringList{u"query=a%20b%26c"_s});
    EXPECT_EQ(searchSourcesNamesOf(*s->searchList()), QStringList{u"X"_s});
}

TEST_F(SheetTest, anOlderAnswerArrivingLateIsDropped)
{
    fake::Route slow = searchSourcesAnswer(u"/rest/tempo-teams/2/picker/team"_s, R"({"objects":[{"name":"Old"}]})",
                              u"expand=projects&query=o"_s);
    slow.delayMs = 700;
    jira.setRoutes({slow, searchSourcesAnswer(u"/rest/tempo-teams/2/picker/team"_s, R"({"objects":[{"name":"New"}]})")});
    auto s = sheet(SearchSourcesK::GetTeams, u"/unused?q="_s);
    s->onTextChanged(u"o"_s);
    spin(100);
    s->onTextChanged(u"ol"_s);
    ASSERT_TRUE(waitUntil([&] { return s->searchList().has_value(); }, std::chrono::seconds(5)));
    spin(1000);
    EXPECT_EQ(searchSourcesNamesOf(*s->searchList()), QStringList{u"New"_s});
    EXPECT_FALSE(s->isLoading());
}

TEST_F(SheetTest, aClosedSheetSendsNothingMoreAndDropsLateAnswers)
{
    fake::Route slow = searchSourcesAnswer(u"/rest/api/2/user/picker"_s, R"({"users":[{"name":"late"}]})");
    slow.delayMs = 400;
    jira.setRoutes({slow});
    auto s = sheet(SearchSourcesK::GetUsers, u"/rest/api/2/user/picker?query="_s);
    s->open();
    s->onTextChanged(u"mi"_s);
    s->markClosed();
    spin(1200);
    EXPECT_EQ(queries(), QStringList{u"query=%20"_s}) << "the pending typed search never ran";
    EXPECT_FALSE(s->searchList().has_value());
}

TEST_F(SheetTest, localSearchNeverAsksTheSite)
{
    auto s = sheet(SearchSourcesK::GetUsers, u"/rest/api/2/user/picker?query="_s, true);
    s->params()->searchArray = FieldItems{FieldItem(json::JsonValue::parse(R"({"name":"Lab"})").rightValue()),
                                          FieldItem(json::JsonValue::parse(R"({"name":"Kit"})").rightValue())};
    s->open();
    s->onTextChanged(u"ab"_s);
    spin(700);
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_EQ(searchSourcesNamesOf(*s->searchList()), QStringList{u"Lab"_s});
}

TEST(SearchSheetLocalFilterTest, matchesNamesAndProjectKeysOnceEachInOrder)
{
    using orvane::responses::project_meta_data::ProjectMetaData;
    auto map = [](const char *text) { return FieldItem(json::JsonValue::parse(QByteArray(text)).rightValue()); };
    ProjectMetaData abc;
    abc.key = u"ABC"_s;
    abc.name = u"Finance"_s;
    ProjectMetaData other;
    other.key = u"XY"_s;
    other.name = u"Other"_s;
    const FieldItems list{map(R"({"name":"Lab"})"), FieldItem(abc), map(R"({"name":"Lab"})"), FieldItem(other),
                          map(R"({"name":"CAB","id":"2"})")};
    EXPECT_EQ(BaseSearchSheetController::searchListLocal(QString(), list), list) << "all, repeats included";
    const FieldItems found = BaseSearchSheetController::searchListLocal(u"aB"_s, list);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(0), list.at(0));
    EXPECT_EQ(found.at(1), list.at(1));
    EXPECT_EQ(found.at(2), list.at(4));
}

} // namespace

#include "app/core_widgets/seach_bottom_sheet/sources/multi_choice_rows.h"

namespace {

TEST(MultiChoiceRowsTest, sectionsGiveOneRowPerIssueAndChosenNamesAreTicked)
{
    auto map = [](const char *text) { return FieldItem(json::JsonValue::parse(QByteArray(text)).rightValue()); };
    const FieldItems searchSourcesAnswer{map(R"({"label":"History","issues":[{"key":"OR-1","summaryText":"A"},{"key":"OR-2"}]})"),
                            map(R"({"label":"Current","issues":[{"key":"OR-1","summaryText":"A"}]})"),
                            map(R"({"name":"backend","id":"7"})")};
    const FieldItems chosen{map(R"({"key":"OR-2"})"), map(R"({"name":"backend"})")};
    const MultiChoiceRows rows = buildASearchListFromRawData(searchSourcesAnswer, chosen);
    ASSERT_EQ(rows.searchList.size(), 4) << "both sections, duplicates kept";
    EXPECT_EQ(rows.searchList.at(0).object, map(R"({"key":"OR-1","summaryText":"A"})"));
    const QList<bool> ticks{rows.searchList.at(0).isSelected, rows.searchList.at(1).isSelected,
                            rows.searchList.at(2).isSelected, rows.searchList.at(3).isSelected};
    EXPECT_EQ(ticks, (QList<bool>{false, true, false, true})) << "same text form, or same name";
    ASSERT_EQ(rows.mainList.size(), 2);
    EXPECT_TRUE(rows.mainList.at(0).isSelected && rows.mainList.at(1).isSelected);
}

} // namespace
