// The fields, group-by, sort and filter sheets, the side-panel frame and the
// view picker of a Product Discovery page, on the demo discovery project
// loaded by the real bloc from the local fake Jira (whose first view saves
// itself), and on small hand-made field lists where the rule is sharper.

#include "app/screens/jira_product_discovery_screen/bloc/fields_bloc/fields_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_side_panels.h"
#include "app/screens/jira_product_discovery_screen/bloc/sort_bloc/sort_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_picker.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace jpd_sheets_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;

namespace {

constexpr qint64 kJpdSheetsProject = 10100;
const QString kFirstSet = u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:viewset/10100/201"_s;
const QString kJpdSheetsSection = u"ari:cloud:jira:6c1d4e2a-8f3b-4a57-9e0d-2b7c5a1f9e34:viewset/10100/202"_s;

json::JsonValue jpdSheetsParsed(const QByteArray &text)
{
    auto p = json::JsonValue::parse(text);
    if (p.isLeft())
        throw std::runtime_error("not JSON: " + text.toStdString());
    return p.rightValue();
}

QStringList jpdSheetsKeysOf(const QList<ProjectField> &fields)
{
    QStringList out;
    for (const ProjectField &f : fields)
        out << f->key.value_or(QString());
    return out;
}

QStringList jpdSheetsNamesOf(const QList<ProjectField> &fields)
{
    QStringList out;
    for (const ProjectField &f : fields)
        out << f->name.value_or(QString());
    return out;
}

class JpdSheetsRecordingClipboard : public ClipboardWriter
{
public:
    QStringList texts;
    bool setText(const QString &text) override
    {
        texts << text;
        return true;
    }
};

class JpdSheetsTest : public RestTest
{
protected:
    fake::FakeJira jira;
    std::unique_ptr<JiraProductDiscoveryBloc> bloc;
    int loads = 0;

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
        registerJpdSheetFlows();
    }
    void TearDown() override
    {
        bloc.reset();
        AppBlocValues::setCurrentUser(nullptr);
        local_data::SharedPreferenceWrapper::setContext({});
        RestTest::TearDown();
    }

    // Signs in and loads the demo project with the app's flows.
    void load(qreal shortestSide = 800)
    {
        auto account = basicAccount(jira.httpUrl());
        account.isCloud = true;
        activate(account);
        auto user = std::make_shared<User>();
        user->baseUrl = jira.httpUrl();
        user->username = u"user"_s;
        user->isCloud = true;
        AppBlocValues::setCurrentUser(user);
        JpdBlocServices services;
        services.showToast = [](QString) {};
        services.texts = JpdBlocTexts{};
        bloc = std::make_unique<JiraProductDiscoveryBloc>(services);
        bloc->setShortestSide(shortestSide);
        QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, [this] {
            if (std::holds_alternative<JiraProductDiscoveryLoadedState>(bloc->state()))
                ++loads;
        });
        bloc->load(kJpdSheetsProject, u"Discovery Roadmap"_s);
        ASSERT_TRUE(waitUntil([&] { return bloc->isProjectLoaded() && loads > 0; }, std::chrono::seconds(15)));
        jira.clearRequests();
    }

    JpdBoardState &board() { return bloc->board(); }

    // The "update" object of the last view update the site received.
    std::optional<json::JsonValue> lastUpdate()
    {
        std::optional<json::JsonValue> out;
        for (const auto &r : jira.requests()) {
            if (r.path != u"/gateway/api/graphql")
                continue;
            auto body = jpdSheetsParsed(r.body);
            if (body.node().optText("operationName") == u"jira_polaris_UpdateView"_s)
                out = body.node().object("variables", [](const json::Node &v) {
                    return v.object("update", [](const json::Node &u) { return u.toValue(); });
                });
        }
        return out;
    }
    // Waits until the last view update holds `member` as `expected` (JSON text).
    bool sent(const char *member, const char *expected)
    {
        const auto want = json::JsonValue::parse(QByteArray(expected));
        return waitUntil([&] {
            const auto u = lastUpdate();
            if (!u)
                return false;
            const auto got = u->node().optValue(member);
            return want.isLeft() ? !got : got == want.rightValue();
        }, std::chrono::seconds(5));
    }
    void attach(JpdRowsModel *model) { new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model); }
};

} // namespace

// ---- fields ----

TEST(JpdFieldsReorder, movesByKeyAndKeepsTheFirstRowFirst)
{
    using namespace orvane::jpd_screen::test;
    const auto s = field(R"({"key": "s", "name": "S"})");
    const auto a = field(R"({"key": "a", "name": "A"})");
    const auto b = field(R"({"key": "b", "name": "B"})");
    const auto c = field(R"({"key": "c", "name": "C"})");
    struct Case {
        int from, to;
        QStringList expected;
    } cases[] = {
        {3, 1, {u"s"_s, u"c"_s, u"a"_s, u"b"_s}}, // C to just below S
        {1, 4, {u"s"_s, u"b"_s, u"c"_s, u"a"_s}}, // A to the end
        {0, 2, {u"s"_s, u"a"_s, u"b"_s, u"c"_s}}, // the first row stays
        {2, 0, {u"s"_s, u"a"_s, u"b"_s, u"c"_s}}, // nothing above the first row
        {1, 2, {u"s"_s, u"a"_s, u"b"_s, u"c"_s}}, // dropped where it was
    };
    for (const Case &k : cases) {
        QList<ProjectField> fields{s, a, b, c};
        reorderViewFields(fields, QList<ProjectField>{s, a, b, c}, k.from, k.to);
        EXPECT_EQ(jpdSheetsKeysOf(fields), k.expected) << k.from << "->" << k.to;
    }
    // Two fields of one name: the dragged one moves, found by its key.
    const auto a2 = field(R"({"key": "a2", "name": "A"})");
    QList<ProjectField> twins{s, a, b, a2};
    reorderViewFields(twins, twins, 3, 1);
    EXPECT_EQ(jpdSheetsKeysOf(twins), (QStringList{u"s"_s, u"a2"_s, u"a"_s, u"b"_s}));
}

TEST_F(JpdSheetsTest, fieldsSheetSwitchesMoveFieldsBetweenTheListsAndSaveTheView)
{
    load();
    const QStringList before = jpdSheetsKeysOf(board().viewFields);
    const QStringList projectKeys = jpdSheetsKeysOf(board().projectFields);
    ASSERT_TRUE(projectKeys.contains(u"issuetype"_s) && projectKeys.contains(u"customfield_10119"_s));
    ASSERT_EQ(before.first(), u"summary"_s);
    FieldsSheetModel sheet(bloc.get());
    attach(sheet.viewRows());
    attach(sheet.availableRows());
    EXPECT_EQ(sheet.viewRows()->count(), before.size());
    EXPECT_FALSE(jpdSheetsKeysOf(sheet.available()).contains(u"issuetype"_s));
    EXPECT_FALSE(jpdSheetsKeysOf(sheet.available()).contains(u"customfield_10119"_s)); // Idea archived
    const int available = sheet.availableRows()->count();

    // The first row's switch is fixed.
    EXPECT_TRUE(sheet.viewRows()->get(0).value(u"first"_s).toBool());
    sheet.toggleViewField(0);
    EXPECT_EQ(jpdSheetsKeysOf(board().viewFields), before);

    // A coming-soon formula among the available fields does not switch.
    const int linked = int(jpdSheetsKeysOf(sheet.shownAvailable()).indexOf(u"customfield_10114"_s));
    ASSERT_GE(linked, 0);
    EXPECT_TRUE(sheet.availableRows()->get(linked).value(u"comingSoon"_s).toBool());
    sheet.toggleAvailableField(linked);
    EXPECT_EQ(sheet.availableRows()->count(), available);

    // Switching Platform on appends it to the view; switching Status off puts it on top of the rest.
    sheet.toggleAvailableField(int(jpdSheetsKeysOf(sheet.shownAvailable()).indexOf(u"customfield_10104"_s)));
    EXPECT_EQ(jpdSheetsKeysOf(board().viewFields).last(), u"customfield_10104"_s);
    sheet.toggleViewField(int(jpdSheetsKeysOf(sheet.shownView()).indexOf(u"status"_s)));
    EXPECT_FALSE(jpdSheetsKeysOf(board().viewFields).contains(u"status"_s));
    EXPECT_EQ(jpdSheetsKeysOf(sheet.shownAvailable()).first(), u"status"_s);
    EXPECT_EQ(sheet.viewRows()->count(), before.size());
    EXPECT_EQ(sheet.availableRows()->count(), available);
    // The project keeps every field, in its own order: cards, other views,
    // sorting and filtering still find issue type, project and "Idea archived".
    EXPECT_EQ(jpdSheetsKeysOf(board().projectFields), projectKeys);
    EXPECT_EQ(jpdSheetsKeysOf(board().viewPolarisFields.isEmpty() ? QList<ProjectField>() : board().viewFields),
              jpdSheetsKeysOf(board().viewFields));

    // The view saves itself with the new fields.
    EXPECT_TRUE(sent("fields", R"(["summary", "key", "customfield_10101", "customfield_10102", "customfield_10103",
                                   "customfield_10109", "customfield_10112", "customfield_10110", "customfield_10104"])"));
    // The cards carry the view's fields in the new order.
    ASSERT_FALSE(board().searchedCards.isEmpty());
    QStringList inView;
    for (const auto &e : board().searchedCards.first()->entries)
        if (e.field && jpdSheetsKeysOf(board().viewFields).contains(e.field->key.value_or(QString())))
            inView << e.field->key.value_or(QString());
    EXPECT_EQ(inView.last(), u"customfield_10104"_s);
    EXPECT_FALSE(inView.contains(u"status"_s));
}

TEST_F(JpdSheetsTest, fieldsSheetSearchRefreshesItsListsAfterEachSwitch)
{
    load();
    FieldsSheetModel sheet(bloc.get());
    sheet.setSearch(u"PLAT"_s);
    ASSERT_EQ(jpdSheetsNamesOf(sheet.shownAvailable()), QStringList{u"Platform"_s});
    EXPECT_TRUE(sheet.shownView().isEmpty());
    sheet.toggleAvailableField(0);
    EXPECT_EQ(jpdSheetsNamesOf(sheet.shownView()), QStringList{u"Platform"_s});
    EXPECT_TRUE(sheet.shownAvailable().isEmpty());
    // The row is now the first of the filtered view list: its switch is fixed, and nothing fails.
    sheet.toggleViewField(0);
    EXPECT_EQ(jpdSheetsKeysOf(board().viewFields).last(), u"customfield_10104"_s);
    sheet.setSearch(u"zzz"_s);
    EXPECT_EQ(sheet.viewRows()->count(), 0);
    EXPECT_EQ(sheet.availableRows()->count(), 0);
    sheet.setSearch(QString());
    EXPECT_EQ(sheet.viewRows()->count(), board().viewFields.size());
}

// ---- group by ----

TEST(JpdGroupByCandidates, leaveOutTheKindsThatCannotGroup)
{
    using namespace orvane::jpd_screen::test;
    struct Case {
        const char *json;
        bool offered;
    } cases[] = {
        {R"({"key": "1", "name": "Roadmap", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select"})", true},
        {R"({"key": "2", "name": "Labels", "type": "labels"})", true},
        {R"({"key": "3", "name": "Status", "type": "status"})", true},
        {R"({"key": "4", "name": "Impact", "type": "jira.polaris:rating"})", true},
        {R"({"key": "5", "name": "Score", "type": "jira.polaris:formula"})", false},
        {R"({"key": "6", "name": "When", "type": "jira.polaris:interval"})", false},
        {R"({"key": "7", "name": "Notes", "type": "com.atlassian.jira.plugin.system.customfieldtypes:textfield"})", false},
        {R"({"key": "8", "name": "Summary", "type": "summary"})", false},
        {R"({"key": "9", "name": "Key", "type": "issuekey"})", false},
        {R"({"key": "10", "name": "Votes", "type": "jira.polaris:votes"})", false},
        {R"({"key": "11", "name": "Reactions", "type": "reactions"})", false},
        {R"({"key": "12", "name": "Created", "type": "created"})", false},
        {R"({"key": "13", "name": "Archived", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select", "clauseNames": ["Idea archived"]})", false},
        {R"({"key": "14", "name": "Docs", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select", "clauseNames": ["Documents"]})", false},
        {R"({"key": "15", "name": "Delivery", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select", "clauseNames": ["Delivery status"]})", false},
    };
    for (const Case &c : cases) {
        const auto f = field(c.json);
        EXPECT_EQ(canGroupBy(*f, nullptr), c.offered) << c.json;
    }
    const auto chosen = field(cases[0].json);
    EXPECT_FALSE(canGroupBy(*field(cases[0].json), chosen));
    // Name order by code unit: capitals first.
    const auto lower = field(R"({"key": "a", "name": "alpha", "type": "labels"})");
    const auto upper = field(R"({"key": "z", "name": "Zeta", "type": "labels"})");
    EXPECT_EQ(jpdSheetsNamesOf(groupByCandidates({lower, upper}, nullptr)), (QStringList{u"Zeta"_s, u"alpha"_s}));
}

TEST_F(JpdSheetsTest, groupBySheetChoosesAndRemovesTheGroupingAndSavesIt)
{
    load();
    GroupBySheetModel sheet(bloc.get());
    attach(sheet.rows());
    EXPECT_FALSE(sheet.hasChosen());
    sheet.setSearch(u"plat"_s);
    ASSERT_EQ(jpdSheetsNamesOf(sheet.shown()), QStringList{u"Platform"_s});
    sheet.choose(0);
    EXPECT_TRUE(sheet.searchText().isEmpty());
    EXPECT_EQ(board().groupByField->key, u"customfield_10104"_s);
    EXPECT_FALSE(jpdSheetsNamesOf(sheet.shown()).contains(u"Platform"_s));
    EXPECT_GT(sheet.shown().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return !board().groupByContainers.isEmpty(); }));
    EXPECT_TRUE(sent("verticalGroupBy", R"("customfield_10104")"));

    sheet.setSearch(u"imp"_s);
    sheet.remove();
    EXPECT_FALSE(board().groupByField);
    EXPECT_TRUE(jpdSheetsNamesOf(sheet.shown()).contains(u"Platform"_s)); // all shown although the text stays
    EXPECT_EQ(sheet.searchText(), u"imp"_s);
    EXPECT_TRUE(sent("verticalGroupBy", "absent"));
}

// ---- sort ----

TEST(JpdSortCandidates, neverOfferAChosenFieldButInsightsCommentsAndDocuments)
{
    using namespace orvane::jpd_screen::test;
    const auto impact = field(R"({"key": "i", "name": "Impact", "type": "jira.polaris:rating"})");
    const auto insights = field(R"({"key": "n", "name": "Insights", "type": "jira.polaris:formula", "clauseNames": ["Insights"]})");
    // Passes the kind tests and carries "Insights": offered by both rules, so twice.
    const auto both = field(R"({"key": "b", "name": "Both", "type": "jira.polaris:rating", "clauseNames": ["Insights"]})");
    const auto url = field(R"({"key": "u", "name": "Link", "type": "com.atlassian.jira.plugin.system.customfieldtypes:url"})");
    const QList<ProjectField> all{impact, insights, both, url};
    EXPECT_EQ(jpdSheetsKeysOf(sortCandidates(all, {})), (QStringList{u"b"_s, u"b"_s, u"i"_s, u"n"_s}));
    // Chosen: Impact is no longer offered, Insights stays, and so does Both (by its clause name).
    EXPECT_EQ(jpdSheetsKeysOf(sortCandidates(all, {insights, impact, both})), (QStringList{u"b"_s, u"n"_s}));
}

TEST_F(JpdSheetsTest, sortSheetAddsFlipsRemovesAndClearsAndTheViewCarriesEachChange)
{
    load();
    board().sortingFields.clear();
    SortSheetModel sheet(bloc.get());
    attach(sheet.rows());
    attach(sheet.sorters());
    sheet.setSearch(u"eff"_s);
    ASSERT_EQ(jpdSheetsNamesOf(sheet.shown()), QStringList{u"Effort"_s});
    sheet.add(0);
    EXPECT_TRUE(sheet.searchText().isEmpty());
    EXPECT_EQ(jpdSheetsKeysOf(board().sortingFields), QStringList{u"customfield_10103"_s});
    EXPECT_TRUE(*board().sortingFields.first()->isAscending);
    EXPECT_FALSE(jpdSheetsNamesOf(sheet.shown()).contains(u"Effort"_s));
    sheet.add(int(jpdSheetsNamesOf(sheet.shown()).indexOf(u"Impact"_s)));
    sheet.flip(0);
    EXPECT_FALSE(*board().sortingFields.first()->isAscending);
    EXPECT_FALSE(sheet.sorters()->get(0).value(u"ascending"_s).toBool());

    EXPECT_TRUE(sent("sort", R"([{"order": "DESC", "field": "customfield_10103"}, {"order": "ASC", "field": "customfield_10102"}])"));

    sheet.remove(0);
    EXPECT_EQ(jpdSheetsKeysOf(board().sortingFields), QStringList{u"customfield_10102"_s});
    EXPECT_TRUE(jpdSheetsNamesOf(sheet.shown()).contains(u"Effort"_s));
    sheet.clearAll();
    EXPECT_TRUE(board().sortingFields.isEmpty());
    EXPECT_TRUE(sent("sort", "[]"));
}

TEST_F(JpdSheetsTest, anAlwaysOfferedFieldChosenTwiceGivesTwoEntriesThatFlipApart)
{
    load();
    board().sortingFields.clear();
    SortSheetModel sheet(bloc.get());
    attach(sheet.rows());
    attach(sheet.sorters());
    const auto insightsRow = [&] { return int(jpdSheetsNamesOf(sheet.shown()).indexOf(u"Insights"_s)); };
    ASSERT_GE(insightsRow(), 0);
    const QString key = sheet.shown().at(insightsRow())->key.value_or(QString());
    ProjectField projectCopy;
    for (const ProjectField &f : board().projectFields)
        if (f && f->key == key)
            projectCopy = f;
    ASSERT_TRUE(projectCopy);
    sheet.add(insightsRow());
    sheet.add(insightsRow());
    ASSERT_EQ(jpdSheetsKeysOf(board().sortingFields), (QStringList{key, key}));
    sheet.flip(1);
    EXPECT_TRUE(*board().sortingFields.at(0)->isAscending);
    EXPECT_FALSE(*board().sortingFields.at(1)->isAscending);
    EXPECT_TRUE(sheet.sorters()->get(0).value(u"ascending"_s).toBool());
    EXPECT_FALSE(sheet.sorters()->get(1).value(u"ascending"_s).toBool());
    EXPECT_FALSE(projectCopy->isAscending.value_or(false)) << "the project's field is not changed by a sort entry";
}

// ---- filter ----

TEST_F(JpdSheetsTest, filterSheetListsTheFilterableFieldsByNameAndShowsRowsPerKind)
{
    load();
    board().filteringFields.clear();
    FilterSheetModel sheet(bloc.get());
    attach(sheet.fields());
    attach(sheet.options());
    const QStringList names = jpdSheetsNamesOf(sheet.shownFields());
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    EXPECT_EQ(names, sorted);
    for (const char *never : {"Summary", "Key", "Issue Type", "Votes", "Value score", "Notes", "Design doc", "Comment",
                              "Created", "Project", "Idea archived"})
        EXPECT_FALSE(names.contains(QString::fromUtf8(never))) << never;
    for (const char *offered : {"Status", "Assignee", "Labels", "Platform", "Impact", "Target quarter", "Customer request"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(offered))) << offered;

    auto open = [&](const QString &name) {
        sheet.setSearch(name);
        sheet.openField(int(jpdSheetsNamesOf(sheet.shownFields()).indexOf(name)));
        EXPECT_TRUE(sheet.optionMode()) << name.toStdString();
    };
    struct Case {
        QString name;
        qsizetype rows;
        bool radio;
    } cases[] = {
        {u"Status"_s, board().statuses.size(), false},
        {u"Assignee"_s, board().users.size(), false},
        {u"Platform"_s, projectFieldOf(board(), u"customfield_10104"_s)->options->size(), false},
        {u"Impact"_s, 6, true},
        {u"Target quarter"_s, 4, true},
        {u"Customer request"_s, 2, true},
    };
    for (const Case &c : cases) {
        open(c.name);
        EXPECT_EQ(sheet.options()->count(), c.rows) << c.name.toStdString();
        EXPECT_GT(c.rows, 0) << c.name.toStdString();
        EXPECT_EQ(sheet.options()->get(0).value(u"radio"_s).toBool(), c.radio) << c.name.toStdString();
        sheet.done(); // nothing ticked: no filter
        EXPECT_FALSE(sheet.optionMode());
        EXPECT_TRUE(board().filteringFields.isEmpty());
    }
    // People start with the unassigned entry.
    EXPECT_FALSE(board().users.first().has_value());
}

TEST_F(JpdSheetsTest, filterSheetDoneQualifiesReplacesOrRemovesAndTheViewSavesIt)
{
    load();
    board().filteringFields.clear();
    FilterSheetModel sheet(bloc.get());
    const ProjectField platform = projectFieldOf(board(), u"customfield_10104"_s);
    sheet.openField(int(jpdSheetsKeysOf(sheet.shownFields()).indexOf(u"customfield_10104"_s)));
    sheet.tapRow(0);
    sheet.done();
    ASSERT_EQ(jpdSheetsKeysOf(board().filteringFields), QStringList{u"customfield_10104"_s});
    EXPECT_EQ(platform->chosenOptions, QList{platform->options->at(0)});
    EXPECT_FALSE(jpdSheetsKeysOf(sheet.shownFields()).contains(u"customfield_10104"_s));
    EXPECT_TRUE(sent("filter", R"([{"kind": "FIELD_IDENTITY", "field": "customfield_10104", "values": [{"text": "10301"}]}])"));

    // An interval: the operator and the months go in with Done; letters and an empty box are ignored.
    const ProjectField quarter = projectFieldOf(board(), u"customfield_10106"_s);
    sheet.openField(int(jpdSheetsKeysOf(sheet.shownFields()).indexOf(u"customfield_10106"_s)));
    sheet.tapRow(2);
    EXPECT_TRUE(sheet.setNumber(0, u"3"_s));
    EXPECT_FALSE(sheet.setNumber(0, u"abc"_s));
    EXPECT_FALSE(sheet.setNumber(0, QString()));
    sheet.tapRow(2); // drawn again: the box shows the kept number
    EXPECT_EQ(sheet.options()->get(2).value(u"boxes"_s).toStringList(), QStringList{u"3.0"_s});
    EXPECT_FALSE(quarter->filterOperatorIndex); // nothing written before Done
    sheet.done();
    EXPECT_EQ(jpdSheetsKeysOf(board().filteringFields), (QStringList{u"customfield_10104"_s, u"customfield_10106"_s}));
    EXPECT_EQ(quarter->filterOperatorIndex, 2);
    EXPECT_EQ(quarter->filterNumber, 3);

    // Re-opening the first filter shows its tick; unticking and Done removes it, the second keeps its own.
    sheet.openFilter(0);
    EXPECT_TRUE(sheet.flags().at(0));
    sheet.tapRow(0);
    sheet.done();
    EXPECT_EQ(jpdSheetsKeysOf(board().filteringFields), QStringList{u"customfield_10106"_s});
    EXPECT_EQ(quarter->filterOperatorIndex, 2);
    EXPECT_TRUE(jpdSheetsKeysOf(sheet.shownFields()).contains(u"customfield_10104"_s));

    sheet.clearAll();
    EXPECT_TRUE(board().filteringFields.isEmpty());
    EXPECT_TRUE(sent("filter", "[]"));
}

TEST_F(JpdSheetsTest, filterSheetRatingBetweenReopensWithBothNumbersAndClosingWithoutDoneChangesNothing)
{
    load();
    board().filteringFields.clear();
    const ProjectField impact = projectFieldOf(board(), u"customfield_10102"_s);
    {
        FilterSheetModel sheet(bloc.get());
        sheet.openField(int(jpdSheetsKeysOf(sheet.shownFields()).indexOf(u"customfield_10102"_s)));
        sheet.tapRow(4); // between
        sheet.setNumber(0, u"2"_s);
        sheet.setNumber(1, u"4"_s);
        sheet.done();
    }
    ASSERT_EQ(impact->filterOperatorIndex, 4);
    EXPECT_EQ(impact->filterValue, 2);
    EXPECT_EQ(impact->filterUpperValue, 4);
    {
        FilterSheetModel sheet(bloc.get());
        sheet.openFilter(0);
        EXPECT_EQ(sheet.chosenOperator(), 4);
        EXPECT_EQ(sheet.options()->get(4).value(u"boxes"_s).toStringList(), (QStringList{u"2.0"_s, u"4.0"_s}));
        // Changed but closed without Done: the field and the view stay as they were.
        sheet.tapRow(2);
        sheet.setNumber(0, u"9"_s);
    }
    spin(200);
    jira.clearRequests();
    EXPECT_EQ(impact->filterOperatorIndex, 4);
    EXPECT_EQ(impact->filterValue, 2);
    {
        FilterSheetModel sheet(bloc.get());
        sheet.openFilter(0);
        sheet.tapRow(2); // greater than
        sheet.done();
    }
    EXPECT_EQ(impact->filterOperatorIndex, 2);
    EXPECT_EQ(impact->filterUpperValue, 0);
    EXPECT_EQ(impact->filterValue, 2);
}

// ---- the frame ----

TEST_F(JpdSheetsTest, oneSidePanelAtATimeWideOverSixHundredAndABottomSheetAtSixHundred)
{
    load(601);
    JpdSidePanels *panels = bloc->panels();
    bloc->tapChip(int(std::find_if(bloc->filterChips().cbegin(), bloc->filterChips().cend(),
                                   [](const JpdFilterChip &c) { return c.onTap == JpdChipAction::Filter; }) -
                      bloc->filterChips().cbegin()));
    ASSERT_TRUE(waitUntil([&] { return panels->kind() == JpdSidePanel::Filter; }));
    EXPECT_TRUE(panels->isSidePanel());
    QPointer<JpdSheet> first = panels->sheet();
    ASSERT_TRUE(qobject_cast<FilterSheetModel *>(first));
    first->setProperty("marker", 1);

    // A second tap on the chip keeps the open panel and its state.
    JpdFlowRegistry flows;
    QCoro::waitFor(flows.run(*bloc, JpdFlowRequest{JpdFlow::FilterSheet}));
    EXPECT_EQ(panels->sheet(), first.data());

    // Another sheet replaces it.
    QCoro::waitFor(flows.run(*bloc, JpdFlowRequest{JpdFlow::SortSheet}));
    EXPECT_EQ(panels->kind(), JpdSidePanel::Sort);
    EXPECT_EQ(bloc->sidePanel(), JpdSidePanel::Sort);
    ASSERT_TRUE(waitUntil([&] { return !first; }));
    panels->close();
    EXPECT_EQ(panels->kind(), JpdSidePanel::None);

    // At 600 the sheet is a bottom sheet, and the flow waits until it is closed.
    bloc->setShortestSide(600);
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await flows.run(*bloc, JpdFlowRequest{JpdFlow::FilterSheet});
        finished = true;
    };
    auto task = run();
    spin(50);
    EXPECT_EQ(panels->kind(), JpdSidePanel::Filter);
    EXPECT_FALSE(panels->isSidePanel());
    EXPECT_FALSE(finished);
    // Modal: a group-by request meanwhile does nothing.
    QCoro::waitFor(flows.run(*bloc, JpdFlowRequest{JpdFlow::GroupBySheet}));
    EXPECT_EQ(panels->kind(), JpdSidePanel::Filter);
    panels->close();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
}

// ---- the view picker and the project menu ----

TEST_F(JpdSheetsTest, pickerEntriesFollowRankWithSectionsAndDefaultNamesAndKinds)
{
    load();
    auto &sets = *board().viewSets();
    ASSERT_EQ(sets.size(), 1); // the idea view's set was taken out
    auto &views = *sets[0].views;
    views[0]->rank = 3;
    views[1]->rank = 1;
    views[2]->rank.reset();
    views[2]->name.reset();
    views[2]->visualizationType.reset();
    (*sets[0].viewsets)[0].rank = 2;
    const auto entries = fillViewWidgets(board());
    ASSERT_EQ(entries.size(), 1);
    QStringList order;
    for (const auto &e : entries.first())
        order << e.name + u':' + viewKindName(e.viewType);
    EXPECT_EQ(order, (QStringList{u"View name:table"_s, u"Roadmap by platform:board"_s, u"Planning:section"_s,
                                  u"All ideas:table"_s}));
    const auto &section = entries.first().at(2);
    EXPECT_EQ(section.childViews.size(), 2);
    EXPECT_EQ(section.view->id, kJpdSheetsSection);
    EXPECT_EQ(section.view->rank, 2);
}

TEST_F(JpdSheetsTest, createRowCreatesTheViewOnTheSiteAndThePickerListsIt)
{
    load();
    JpdViewPicker *picker = bloc->viewPicker();
    ASSERT_TRUE(picker->filled());
    picker->createNewView(u"list"_s, kJpdSheetsSection);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &r : jira.requests())
            if (r.path == u"/gateway/api/graphql" &&
                jpdSheetsParsed(r.body).node().optText("operationName") == u"jira_polaris_CreateView"_s)
                return true;
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &e : picker->viewWidgets().first())
            if (e.viewType == JiraProductDiscoveryViewEnum::section)
                return e.childViews.size() == 3 && e.childViews.last()->name == u"New View"_s;
        return false;
    }));
    QString setId;
    for (const auto &r : jira.requests())
        if (r.path == u"/gateway/api/graphql" && jpdSheetsParsed(r.body).node().optText("operationName") == u"jira_polaris_CreateView"_s)
            setId = QString::fromUtf8(r.body).contains(kJpdSheetsSection) ? kJpdSheetsSection : QString();
    EXPECT_EQ(setId, kJpdSheetsSection);
    EXPECT_EQ(newViewKind(u"timeline"_s), JiraProductDiscoveryViewEnum::timeline);
    EXPECT_EQ(newViewKind(u"list"_s), JiraProductDiscoveryViewEnum::table);
}

TEST_F(JpdSheetsTest, copyPutsTheProjectQueryOnTheClipboard)
{
    load();
    JpdSheetsRecordingClipboard clipboard;
    ClipboardWriter::install(&clipboard);
    bloc->viewPicker()->projectMenuAction(u"copy"_s);
    ClipboardWriter::install(nullptr);
    EXPECT_EQ(clipboard.texts, QStringList{u"project = \"Discovery Roadmap\""_s});
    EXPECT_EQ(projectJql(u"Bob's \"Ideas\""_s), u"project = \"Bob's \\\"Ideas\\\"\""_s);
}

} // namespace jpd_sheets_test
