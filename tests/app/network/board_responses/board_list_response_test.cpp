#include "app/network/board_responses/board_list_response.h"
#include "app/network/board_responses/board_view_config_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

namespace board_list_response_test {

using namespace orvane::models;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;

TEST(BoardListResponse, MenuItemIdIsTheBoardIdText)
{
    struct Case {
        const char *item;
        const char *id;
    };
    const Case cases[] = {
        {R"({"id": "rapidb_lnk_42", "label": "A"})", "42"},
        {R"({"id": 42})", "42"},
        {R"({"label": "View all boards"})", "null"},
        {R"({"id": null})", "null"},
        {R"({"id": "rapidb_lnk_rapidb_lnk_7"})", "7"},
        {R"({"id": true})", "true"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(readModel<board_list::Items>(c.item).id, QString::fromUtf8(c.id));
    }
    EXPECT_EQ(readError<board_list::Items>(R"({"label": 3})")->path(), u"label"_s);
}

TEST(BoardListResponse, MenuBodyKeepsSectionsAndItemsInOrder)
{
    const JsonValue source = fixtureJson(u"board_responses/agile_menu.json"_s);
    const auto menu = board_list::FavoritBoardsResponse::fromJson(source.node());
    ASSERT_TRUE(menu.sections.has_value());
    ASSERT_EQ(menu.sections->size(), 2);
    const auto &items = *menu.sections->first().items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].id, u"12"_s);
    EXPECT_EQ(items[0].label, u"Platform board"_s);
    EXPECT_EQ(items[1].id, u"13"_s);
    EXPECT_EQ(items[2].id, u"null"_s);
    EXPECT_TRUE(menu.sections->at(1).items->isEmpty());

    EXPECT_TRUE(readModel<board_list::FavoritBoardsResponse>(R"({"sections": []})").sections->isEmpty());
    EXPECT_FALSE(readModel<board_list::FavoritBoardsResponse>(R"({})").sections.has_value());
    EXPECT_EQ(readError<board_list::FavoritBoardsResponse>(R"({"sections": [{"items": [1]}]})")->path(),
              u"sections[0].items[0]"_s);
}

TEST(BoardListResponse, WriterLeavesAbsentNestedValuesOut)
{
    EXPECT_TRUE(sameJson(readModel<board_list::ListOfBoardsResponse>(R"({"total": 0})").toJson(), R"({"total":0})"));

    const JsonValue view = readModel<board_list::Views>(R"({"id": 3})").toJson();
    EXPECT_TRUE(sameJson(view, R"({"id":3,"name":null,"canEdit":null,"sprintSupportEnabled":null})"));

    EXPECT_TRUE(sameJson(readModel<board_list::BoardAdmins>(R"({"userKeys": []})").toJson(), R"({"userKeys":[]})"));
    EXPECT_TRUE(sameJson(readModel<board_list::BoardAdmins>(R"({})").toJson(), R"({})"));

    EXPECT_TRUE(sameJson(readModel<board_list::Filter>(R"({"id": 5})").toJson(),
              R"({"id":5,"name":null,"query":null,"canEdit":null,"isOrderedByRank":null})"));
    EXPECT_EQ(keysOf(readModel<board_list::GlobalConfig>(R"({})").toJson()).size(), 10);
}

TEST(BoardListResponse, HoursPerDayIsKeptAsDecoded)
{
    for (const char *value : {"7.5", "8", R"("8h")", "null"}) {
        SCOPED_TRACE(value);
        const QByteArray text = QByteArray(R"({"hoursPerDay": )") + value + "}";
        const JsonValue written = readModel<TimeTrackingConfig>(text).toJson();
        EXPECT_EQ(memberOf(written, "hoursPerDay"), parseJson(value));
        EXPECT_EQ(memberOf(written, "hoursPerDay").kind(), parseJson(value).kind());
        EXPECT_EQ(keysOf(written), (QStringList{u"hoursPerDay"_s, u"daysPerWeek"_s, u"timeFormat"_s}));
    }
}

TEST(BoardListResponse, FixtureReadsAndRoundTrips)
{
    const JsonValue source = fixtureJson(u"board_responses/views_data.json"_s);
    const auto body = board_list::ListOfBoardsResponse::fromJson(source.node());
    ASSERT_EQ(body.views->size(), 2);
    EXPECT_EQ(body.views->at(0).sprintSupportEnabled, true);
    EXPECT_EQ(body.views->at(1).name, u"Support kanban"_s);
    EXPECT_EQ(body.globalConfig->timeTrackingConfig->symbols->hour, u"h"_s);
    EXPECT_EQ(body.globalConfig->timeTrackingConfig->hoursPerDay, JsonValue::fromText(u"8"_s));
    EXPECT_EQ(board_list::ListOfBoardsResponse::fromJson(body.toJson().node()), body);

    for (const char *bad : {R"({"views": {}})", R"({"globalConfig": []})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(readError<board_list::ListOfBoardsResponse>(bad).has_value());
    }
    // A board that cannot be read is left out and named; the others show.
    const auto odd = readModel<board_list::ListOfBoardsResponse>(
        R"({"views": [{"id": "12", "name": "Ops"}, 1, {"id": 13, "name": "Support"}]})");
    ASSERT_EQ(odd.views->size(), 1);
    EXPECT_EQ(odd.views->at(0).id, 13);
    EXPECT_EQ(orvane::json::skippedNames(odd.skipped), (QStringList{u"Ops"_s, u"#2"_s}));
    EXPECT_EQ(odd.skipped[0].error.path(), u"views[0].id"_s);
}

TEST(BoardListResponse, CloudAgileBoardsParseAsViews)
{
    const JsonValue source = fixtureJson(u"board_responses/cloud_agile_boards.json"_s);
    const auto views = source.node().list("values", [](const orvane::json::Node &n) { return board_list::Views::fromJson(n); });
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0].id, 84);
    EXPECT_EQ(views[1].name, u"kanban board"_s);
}

TEST(BoardViewConfigResponse, QuickFiltersNullWhenMissingAndWritersFollowTheTable)
{
    EXPECT_FALSE(readModel<board_view::CurrentViewConfig>(R"({"id": 1})").quickFilters.has_value());
    EXPECT_TRUE(readModel<board_view::CurrentViewConfig>(R"({"quickFilters": []})").quickFilters->isEmpty());

    const JsonValue filter = readModel<board_view::QuickFilters>(R"({"id": 3, "name": "Mine"})").toJson();
    EXPECT_TRUE(sameJson(filter, R"({"id":3,"name":"Mine","query":null,"description":null})"));

    EXPECT_TRUE(readModel<board_view::Columns>(R"({"id": 11})").statusIds.isEmpty());
    EXPECT_EQ(readError<board_view::Columns>(R"({"statusIds": [1]})")->path(), u"statusIds[0]"_s);

    const JsonValue global = readModel<board_view::GlobalConfig>(R"({"parallelSprints": true})").toJson();
    EXPECT_EQ(keysOf(global).size(), 10);
    EXPECT_FALSE(keysOf(global).contains(u"epicConfig"));

    const JsonValue view = readModel<board_view::CurrentViewConfig>(R"({"id": 1})").toJson();
    EXPECT_EQ(keysOf(view),
              (QStringList{u"id"_s, u"name"_s, u"canEdit"_s, u"sprintSupportEnabled"_s, u"showDaysInColumn"_s,
                           u"kanPlanEnabled"_s, u"showEpicAsPanel"_s, u"oldDoneIssuesCutoff"_s, u"swimlaneStrategy"_s,
                           u"isBoardAdmin"_s, u"canManageSprints"_s, u"fastKanbanEnabled"_s}));

    EXPECT_EQ(readError<board_view::BoardFiltersResponse>(R"({"currentViewConfig": {"canEdit": "true"}})")->path(),
              u"currentViewConfig.canEdit"_s);
}

TEST(BoardViewConfigResponse, FixtureReadsAndRoundTrips)
{
    const JsonValue source = fixtureJson(u"board_responses/view_config.json"_s);
    const auto body = board_view::BoardFiltersResponse::fromJson(source.node());
    ASSERT_TRUE(body.currentViewConfig.has_value());
    const auto &filters = *body.currentViewConfig->quickFilters;
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0].id, 3);
    EXPECT_EQ(filters[0].name, u"Only My Issues"_s);
    EXPECT_EQ(body.currentViewConfig->columns->at(0).statusIds, (QList<QString>{u"1"_s, u"4"_s}));
    EXPECT_TRUE(body.currentViewConfig->columns->at(1).statusIds.isEmpty());
    EXPECT_EQ(body.globalConfig->sprintConfig->sprintFieldId, u"customfield_10100"_s);
    EXPECT_EQ(board_view::BoardFiltersResponse::fromJson(body.toJson().node()), body);
}

} // namespace board_list_response_test
