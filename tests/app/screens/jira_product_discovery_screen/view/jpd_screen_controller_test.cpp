// The screen's decisions: layout by window size, the view emoji, the
// position counter, the pinned part of cards, the roadmap border, the group
// rows (count text, text style, rank order), one table cell per view field,
// and leaving for the project list.

#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_theme.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"
#include "tests/support/test_support.h"

#include <cmath>

namespace jpd_screen_controller_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;
using namespace Qt::Literals::StringLiterals;

TEST(JpdScreenControllerTest, layoutsSwitchAtTheShortestSide)
{
    struct Case {
        qreal width, height;
        bool wideLayout, wideForm;
    } cases[] = {
        {599, 900, false, false}, {600, 900, true, false}, {601, 900, true, true},
        {1280, 600, true, false}, {1280, 720, true, true}, {NAN, 500, true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(JPDTheme::isWideLayout(c.width, c.height), c.wideLayout) << c.width << "x" << c.height;
        EXPECT_EQ(JPDTheme::isWideForm(c.width, c.height), c.wideForm) << c.width << "x" << c.height;
    }
    // Rows are 150 wide only on a grouped board of a wide form; labels show on
    // narrow cards and in details.
    EXPECT_EQ(JPDTheme::getJpdFieldsWidth(true, 601, 900), 150);
    EXPECT_EQ(JPDTheme::getJpdFieldsWidth(true, 600, 900), -1);
    EXPECT_EQ(JPDTheme::getJpdFieldsWidth(false, 1280, 720), -1);
    EXPECT_EQ(JPDTheme::fieldLabelWidth(false, 600, 900), 180);
    EXPECT_EQ(JPDTheme::fieldLabelWeight(600, 900), 400);
    EXPECT_EQ(JPDTheme::fieldLabelWidth(false, 1280, 720), 0);
    EXPECT_EQ(JPDTheme::fieldLabelWidth(true, 1000, 720), 150);
    EXPECT_EQ(JPDTheme::chipMaxWidthShare(u"multicheckboxes"_s, 2, true, 1280, 720), 0.07);
    EXPECT_EQ(JPDTheme::chipMaxWidthShare(u"multicheckboxes"_s, 2, true, 720, 1280), 0.1);
    EXPECT_EQ(JPDTheme::chipMaxWidthShare(u"select"_s, 1, false, 400, 800), 0.42);
}

TEST(JpdScreenControllerTest, viewEmojiFromHexadecimalCodePoints)
{
    EXPECT_EQ(emojiFromHex(u"1f600"_s), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(emojiFromHex(u"1f5fa-fe0f"_s), QString::fromUtf8("\xF0\x9F\x97\xBA\xEF\xB8\x8F"));
    EXPECT_EQ(emojiFromHex(u"zz"_s), QString());
    EXPECT_EQ(emojiFromHex(u""_s), QString());
    EXPECT_EQ(emojiFromHex(u"d800"_s), QString());
    EXPECT_EQ(emojiFromHex(u"1f600-"_s), QString());
}

TEST(JpdScreenControllerTest, positionCounterCountsItemsBeginningAboveTheBottom)
{
    EXPECT_EQ(counterNumber(0, 0), 0); // the empty view is the one item: 0 of 0
    EXPECT_EQ(counterNumber(0, 3), 1);
    EXPECT_EQ(counterNumber(2, 3), 3);
    EXPECT_EQ(counterNumber(3, 3), 3);
    EXPECT_FALSE(lastVisibleIndexOf({}));
    EXPECT_EQ(lastVisibleIndexOf({{0, -0.2}, {1, 0.3}, {2, 0.95}, {3, 1.0}}), 2);
    EXPECT_EQ(lastVisibleIndexOf({{4, 0.5}, {5, 0.5}}), 4);
    EXPECT_EQ(lastVisibleIndexOf({{7, 1.2}}), std::nullopt);
}

TEST(JpdScreenControllerTest, pinnedPartOfACard)
{
    EXPECT_EQ(pinnedFieldCount(5, 3), 3);
    EXPECT_EQ(pinnedFieldCount(2, 5), 2);
    EXPECT_EQ(pinnedFieldCount(5, 0), 0);
    EXPECT_EQ(pinnedFieldCount(0, 3), 0);
}

namespace {

// A board whose roadmap field decorates options 10201 (first, red) and
// 10202 (second, blue).
JpdBoardState roadmapBoard()
{
    JpdBoardState state;
    state.roadmapField = field(R"({"key": "customfield_10101", "name": "Roadmap",
        "type": "com.atlassian.jira.plugin.system.customfieldtypes:select", "clauseNames": ["Roadmap"],
        "configuration": {"valueDecorations": [
            {"backgroundColor": "#FF0000", "logic": {"==": ["10201"]}},
            {"backgroundColor": "#0000FF", "logic": {"==": [10202]}}]}})");
    for (const char *body : {R"({"id": 1, "key": "IDEA-1", "fields": {"customfield_10101": {"id": "10201", "value": "Now"}}})",
                             R"({"id": 2, "key": "IDEA-2", "fields": {"customfield_10101": {"id": "10202"}}})",
                             R"({"id": 3, "key": "IDEA-3", "fields": {"customfield_10101": "later"}})",
                             R"({"id": 4, "key": "IDEA-4", "fields": {}})"})
        state.ideas.push_back(ideas::JiraProductDiscoveryIssues::fromJson(doc(body).node()));
    return state;
}

} // namespace

TEST(JpdScreenControllerTest, roadmapBorderOnlyForTheFirstDecoration)
{
    const JpdBoardState state = roadmapBoard();
    const ProjectField summary = field(R"({"key": "summary", "type": "summary"})");
    EXPECT_EQ(roadmapColour(state, *card(u"IDEA-1"_s, {}, {{summary, R"("a")"}})), 0xFFFF0000u);
    EXPECT_EQ(roadmapColour(state, *card(u"IDEA-2"_s, {}, {{summary, R"("b")"}})), 0x00FFFFFFu);
    EXPECT_EQ(roadmapColour(state, *card(u"IDEA-3"_s, {}, {{summary, R"("c")"}})), 0x00FFFFFFu);
    EXPECT_EQ(roadmapColour(state, *card(u"IDEA-4"_s, {}, {{summary, R"("d")"}})), 0x00FFFFFFu);
    EXPECT_EQ(roadmapColour(state, *card(u"IDEA-9"_s, {}, {{summary, R"("e")"}})), 0x00FFFFFFu);
    EXPECT_EQ(roadmapColour(state, JpdCard{}), 0x00FFFFFFu);
}

TEST(JpdScreenControllerTest, groupRowsCountTheirIdeasAndSortThemByRank)
{
    EXPECT_EQ(groupCountText(1), u"1 idea"_s);
    EXPECT_EQ(groupCountText(0), u"0 idea"_s);
    EXPECT_EQ(groupCountText(2), u"2 ideas"_s);

    JpdBoardState state;
    const ProjectField summary = field(R"({"key": "summary", "type": "summary"})");
    GroupByContainer group;
    group.title = u"High"_s;
    group.color = 0xFF09326C; // dark: white count
    group.cards = {card(u"IDEA-2"_s, u"1|a"_s, {{summary, R"("two")"}}), card(u"IDEA-1"_s, u"0|b"_s, {{summary, R"("one")"}}),
                   card(u"IDEA-3"_s, u"0|a"_s, {{summary, R"("three")"}})};
    const QVariantMap row = groupRow(state, group);
    EXPECT_EQ(row.value(u"countText"_s).toString(), u"3 ideas"_s);
    EXPECT_FALSE(row.value(u"countLight"_s).toBool());
    QStringList order;
    for (const QVariant &c : row.value(u"cards"_s).toList())
        order << c.toMap().value(u"ideaKey"_s).toString();
    EXPECT_EQ(order, (QStringList{u"IDEA-3"_s, u"IDEA-1"_s, u"IDEA-2"_s}));

    group.color = 0xFFCCE0FF; // light: the grey value style
    group.title.reset();
    const QVariantMap light = groupRow(state, group);
    EXPECT_TRUE(light.value(u"countLight"_s).toBool());
    EXPECT_FALSE(light.value(u"hasTitle"_s).toBool());
}

TEST(JpdScreenControllerTest, tableRowsHoldOneCellPerViewField)
{
    JpdBoardState state;
    const ProjectField summary = field(R"({"key": "summary", "name": "Summary", "type": "summary"})");
    const ProjectField effort = field(R"({"key": "customfield_10103", "name": "Effort", "type": "jira.polaris:slider"})");
    const ProjectField notes = field(R"({"key": "customfield_10116", "name": "Notes",
        "type": "com.atlassian.jira.plugin.system.customfieldtypes:textfield"})");
    const ProjectField hidden = field(R"({"key": "labels", "type": "labels"})");
    for (const ProjectField &f : {summary, effort, notes})
        f->isInView = true;
    state.projectFields = {summary, effort, notes, hidden};
    state.viewFields = {summary, effort, notes};
    const CardPtr c = card(u"IDEA-1"_s, {}, {{hidden, R"(["ux"])"}, {summary, R"("Offline")"}, {notes, R"("n")"}});
    const QVariantMap row = cardRow(state, *c);
    const QVariantList cells = row.value(u"cells"_s).toList();
    ASSERT_EQ(cells.size(), 2); // the card shows the view's fields it holds
    const QVariantList table = row.value(u"tableCells"_s).toList();
    ASSERT_EQ(table.size(), 3);
    QStringList keys;
    for (const QVariant &v : table)
        keys << v.toMap().value(u"fieldKey"_s).toString();
    EXPECT_EQ(keys, (QStringList{u"summary"_s, u"customfield_10103"_s, u"customfield_10116"_s}));
    const QVariantMap filled = table.at(1).toMap();
    EXPECT_EQ(filled.value(u"ideaKey"_s).toString(), u"IDEA-1"_s);
    EXPECT_FALSE(filled.value(u"hasValue"_s).toBool());
    EXPECT_EQ(filled.value(u"text"_s).toString(), u"0"_s);
    EXPECT_EQ(filled.value(u"viewName"_s).toString(), u"JPDSliderFieldWidget"_s);
}

TEST(JpdScreenControllerTest, leavingClosesTheBlocAndShowsTheProjectList)
{
    QList<home::HomePage> pages;
    JpdScreenController::setHomeScreenSink([&](const home::HomePage &p) { pages << p; });
    JpdBlocServices services;
    services.texts = JpdBlocTexts{};
    services.showToast = [](QString) {};
    JiraProductDiscoveryBloc bloc(services);
    JpdScreenController controller;
    controller.setBloc(&bloc);
    bloc.setIdeaDetails(true, u"IDEA-1"_s);
    bloc.setSidePanel(JpdSidePanel::Filter);

    controller.navigateToProjectsScreen();
    EXPECT_TRUE(bloc.isClosed());
    EXPECT_FALSE(bloc.isIdeaDetailsOpen());
    EXPECT_EQ(bloc.sidePanel(), JpdSidePanel::None);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first().kind, home::HomePageBuilder::issueListKind()); // no project list registered

    home::HomePageBuilder::registerKind(u"projects"_s, [](const home::HomePageBuilder::Values &) {
        home::HomePage p;
        p.kind = u"projects"_s;
        p.source = QUrl(u"qrc:/projects.qml"_s);
        return p;
    });
    controller.navigateToProjectsScreen();
    home::HomePageBuilder::unregisterKind(u"projects"_s);
    JpdScreenController::setHomeScreenSink(nullptr);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.last().kind, u"projects"_s);
}

TEST(JpdScreenControllerTest, everyOpeningIsAFreshPageOfTheStoredProject)
{
    JpdScreenController::registerHomePage();
    local_data::HomePageSelectionValues values;
    values.homePageSelection = u"SingleProject"_s;
    values.projectTypeKey = u"product_discovery"_s;
    values.projectId = 10100;
    values.title = u"Discovery Roadmap"_s;
    const auto first = home::HomePageBuilder::restore(values);
    const auto second = home::HomePageBuilder::restore(values);
    home::HomePageBuilder::unregisterKind(home::HomePageBuilder::productDiscoveryKind());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, home::HomePageBuilder::productDiscoveryKind());
    EXPECT_EQ(first->source.fileName(), u"JiraProductDiscoveryScreen.qml"_s);
    EXPECT_EQ(first->properties.value(u"projectId"_s).toLongLong(), 10100);
    EXPECT_EQ(first->properties.value(u"projectTitle"_s).toString(), u"Discovery Roadmap"_s);
    EXPECT_NE(first->key, second->key);
}

namespace {

class JpdRecordingFlows : public JpdFlows
{
public:
    QList<JpdFlowRequest> runs;
    QCoro::Task<> run(JiraProductDiscoveryBloc &, JpdFlowRequest request) override
    {
        runs.push_back(std::move(request));
        co_return;
    }
};

} // namespace

TEST(JpdScreenControllerTest, editTapsNeedAnEditableFieldAndClosedDetails)
{
    auto flows = std::make_shared<JpdRecordingFlows>();
    JpdBlocServices services;
    services.flows = flows;
    services.texts = JpdBlocTexts{};
    services.showToast = [](QString) {};
    JiraProductDiscoveryBloc bloc(services);
    const ProjectField effort = field(R"({"key": "customfield_10103", "type": "jira.polaris:slider"})");
    const ProjectField formula = field(R"({"key": "customfield_10109", "type": "jira.polaris:formula"})");
    const ProjectField notes = field(R"({"key": "customfield_10116",
        "type": "com.atlassian.jira.plugin.system.customfieldtypes:textfield"})");
    ASSERT_TRUE(effort->isEditable);
    ASSERT_FALSE(formula->isEditable);
    bloc.board().viewFields = {effort, formula, notes};
    bloc.board().allCards = {card(u"IDEA-1"_s, {}, {{effort, "7"}, {formula, "3"}})};
    JpdScreenController controller;
    controller.setBloc(&bloc);

    controller.editTapped(u"IDEA-1"_s, u"customfield_10109"_s); // not editable
    controller.editTapped(u"IDEA-1"_s, u"customfield_10103"_s);
    controller.editTapped(u"IDEA-1"_s, u"customfield_10116"_s); // in the view, no value on the card
    bloc.setIdeaDetails(true, u"IDEA-1"_s);
    controller.editTapped(u"IDEA-1"_s, u"customfield_10103"_s); // details open: no taps
    controller.statusTapped(u"IDEA-1"_s);
    orvane::test::spin(100);
    ASSERT_EQ(flows->runs.size(), 2);
    EXPECT_EQ(flows->runs.at(0).flow, JpdFlow::EditIdea);
    EXPECT_EQ(flows->runs.at(0).field, effort);
    EXPECT_EQ(flows->runs.at(0).value, doc("7"));
    EXPECT_EQ(flows->runs.at(1).field, notes);
    EXPECT_FALSE(flows->runs.at(1).value);
}

TEST(JpdScreenControllerTest, cardOptionsOpenOnlyWithTheArchivePermission)
{
    auto flows = std::make_shared<JpdRecordingFlows>();
    JpdBlocServices services;
    services.flows = flows;
    services.texts = JpdBlocTexts{};
    services.showToast = [](QString) {};
    JiraProductDiscoveryBloc bloc(services);
    JpdScreenController controller;
    controller.setBloc(&bloc);

    controller.cardOptionsTapped(u"IDEA-1"_s); // no permission read
    network::UserPermission denied;
    denied.havePermission = false;
    bloc.board().archiveIdeasPermission = denied;
    controller.cardOptionsTapped(u"IDEA-1"_s);
    orvane::test::spin(100);
    EXPECT_TRUE(flows->runs.empty());

    network::UserPermission granted;
    granted.havePermission = true;
    bloc.board().archiveIdeasPermission = granted;
    controller.cardOptionsTapped(u"IDEA-1"_s);
    orvane::test::spin(100);
    ASSERT_EQ(flows->runs.size(), 1);
    EXPECT_EQ(flows->runs.at(0).flow, JpdFlow::CardOptions);
    EXPECT_EQ(flows->runs.at(0).ideaKey, u"IDEA-1"_s);
}

TEST(JpdScreenControllerTest, refreshEmptiesTheSearchDropsItsFocusAndLoadsAgain)
{
    JpdBlocServices services;
    services.flows = std::make_shared<JpdRecordingFlows>();
    services.texts = JpdBlocTexts{};
    services.showToast = [](QString) {};
    JiraProductDiscoveryBloc bloc(services);
    JpdScreenController controller;
    controller.setProperty("projectId", 10100);
    controller.setBloc(&bloc);
    controller.searchController()->setText(u"offline"_s);
    controller.searchChanged(u"offline"_s);
    ASSERT_EQ(bloc.searchText(), u"offline"_s);
    ASSERT_TRUE(orvane::test::waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"loaded"_s; }));
    int focusDrops = 0;
    QObject::connect(&controller, &JpdScreenController::searchFocusDropped, [&] { ++focusDrops; });
    QStringList kinds;
    QObject::connect(&bloc, &bloc::BlocBase::stateChanged, [&] { kinds << bloc.stateMap().value(u"kind"_s).toString(); });

    controller.refresh();
    EXPECT_EQ(bloc.searchText(), QString());
    EXPECT_EQ(controller.searchController()->text(), QString());
    EXPECT_EQ(focusDrops, 1);
    ASSERT_TRUE(orvane::test::waitUntil([&] { return kinds.contains(u"loaded"_s); }, std::chrono::seconds(10)));
    EXPECT_EQ(kinds.first(), u"initial"_s); // the load starts over
    EXPECT_EQ(bloc.board().projectId, 10100);
}

} // namespace jpd_screen_controller_test
