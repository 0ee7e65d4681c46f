#include "app/network/board_responses/board_config_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

namespace board_config_response_test {

using namespace orvane::models::board_config;
using namespace orvane::test::models;
using orvane::json::JsonValue;
using namespace Qt::Literals::StringLiterals;

TEST(BoardConfigResponse, BareBodyReadsOneMemberAndWritesAllKeysWithNulls)
{
    const auto body = readModel<BacklogEditModeResponse>(R"({"id": 7})");
    BacklogEditModeResponse expected;
    expected.id = 7;
    EXPECT_EQ(body, expected);

    const JsonValue written = body.toJson();
    const QStringList keys = keysOf(written);
    EXPECT_EQ(keys.size(), 25);
    EXPECT_EQ(nullMembers(written), 24);
    EXPECT_EQ(keys.first(), u"id");
    EXPECT_TRUE(keys.contains(u"JQLAutoComplete"));
    EXPECT_FALSE(keys.contains(u"jqlAutoComplete"));
    EXPECT_EQ(keys.last(), u"oldDoneIssuesCutoffOptions");
}

TEST(BoardConfigResponse, QuickFilterListIsEmptyWithoutConfigOrFilters)
{
    for (const char *text : {R"({})", R"({"quickFilterConfig": {"rapidViewId": 1}})",
                             R"({"quickFilterConfig": {"quickFilters": []}})", R"({"quickFilterConfig": null})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readModel<BacklogEditModeResponse>(text).quickFilterList().isEmpty());
    }

    const auto body = readModel<BacklogEditModeResponse>(R"({"quickFilterConfig": {"quickFilters": [{"id": 3, "name": "Mine"}]}})");
    ASSERT_EQ(body.quickFilterList().size(), 1);
    QuickFilters expected;
    expected.id = 3;
    expected.name = u"Mine"_s;
    EXPECT_EQ(body.quickFilterList().first(), expected);
}

TEST(BoardConfigResponse, WrongTypesFailTheWholeBodyNamingTheMember)
{
    struct Case {
        const char *body;
        const char *path;
    };
    const Case cases[] = {
        {R"({"id": "7"})", "id"},
        {R"({"id": 7.0})", "id"},
        {R"({"swimlanesConfig": {"rapidViewId": 7.5}})", "swimlanesConfig.rapidViewId"},
        {R"({"boardAdmins": {"userKeys": ["ada"]}})", "boardAdmins.userKeys[0]"},
        {R"({"boardAdmins": {"groupKeys": {"a": 1}}})", "boardAdmins.groupKeys"},
        {R"({"filterConfig": []})", "filterConfig"},
        {R"({"rapidListConfig": {"mappedColumns": [{"id": 10, "max": 5}]}})", "rapidListConfig.mappedColumns[0].max"},
        {R"({"rapidListConfig": {"mappedColumns": [{"id": "10"}]}})", "rapidListConfig.mappedColumns[0].id"},
        {R"({"rapidListConfig": {"mappedColumns": [{"mappedStatuses": [{"id": 1}]}]}})",
         "rapidListConfig.mappedColumns[0].mappedStatuses[0].id"},
        {R"({"rapidListConfig": {"mappedColumns": [7]}})", "rapidListConfig.mappedColumns[0]"},
        {R"({"rapidListConfig": {"unmappedStatuses": {}}})", "rapidListConfig.unmappedStatuses"},
        {R"({"rapidListConfig": {"currentStatisticsField": {"id": 3}}})", "rapidListConfig.currentStatisticsField.id"},
        {R"({"detailViewFieldConfig": {"currentFields": ["labels"]}})", "detailViewFieldConfig.currentFields[0]"},
        {R"({"JQLAutoComplete": {"jqlFields": []}})", "JQLAutoComplete.jqlFields"},
        {R"({"globalConfig": {"epicConfig": {"epicStatusDoneValueId": "10102"}}})",
         "globalConfig.epicConfig.epicStatusDoneValueId"},
        {R"({"globalConfig": {"timeTrackingConfig": {"symbols": "w"}}})", "globalConfig.timeTrackingConfig.symbols"},
        {R"({"workingDaysConfig": {"weekDays": {"monday": "yes"}}})", "workingDaysConfig.weekDays.monday"},
        {R"({"oldDoneIssuesCutoffOptions": {}})", "oldDoneIssuesCutoffOptions"},
        {R"([])", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto error = readError<BacklogEditModeResponse>(c.body);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), QString::fromUtf8(c.path));
    }
}

TEST(BoardConfigResponse, ColumnWithTextLimitsAndTextStatusIdReads)
{
    const auto body = readModel<BacklogEditModeResponse>(
        R"({"rapidListConfig": {"mappedColumns": [{"id": 10, "min": "", "max": "5", "mappedStatuses": [{"id": "1"}]}]}})");
    const auto &column = body.rapidListConfig->mappedColumns->first();
    EXPECT_EQ(column.id, 10);
    EXPECT_EQ(column.min, u""_s);
    EXPECT_EQ(column.max, u"5"_s);
    EXPECT_EQ(column.mappedStatuses->first().id, u"1"_s);
}

TEST(BoardConfigResponse, FixtureRoundTripsWithRawListsKeptExactly)
{
    const JsonValue source = fixtureJson(u"board_responses/editmodel.json"_s);
    const auto body = BacklogEditModeResponse::fromJson(source.node());

    EXPECT_EQ(body.id, 12);
    EXPECT_EQ(body.quickFilterList().size(), 2);
    EXPECT_EQ(body.globalConfig->timeTrackingConfig->hoursPerDay, JsonValue::fromReal(7.5));
    EXPECT_EQ(body.workingDaysConfig->timeZoneEditModel->timeZones->first().gMTOffset, u"(GMT+01:00)"_s);

    const JsonValue written = body.toJson();
    // Raw lists come back exactly as they were read, mixed elements and all.
    EXPECT_EQ(memberOf(memberOf(written, "boardAdmins"), "groupKeys"),
              memberOf(memberOf(source, "boardAdmins"), "groupKeys"));
    EXPECT_EQ(memberOf(memberOf(written, "cardLayoutConfig"), "currentFields"),
              memberOf(memberOf(source, "cardLayoutConfig"), "currentFields"));
    EXPECT_EQ(memberOf(memberOf(written, "rapidListConfig"), "unmappedStatuses"),
              memberOf(memberOf(source, "rapidListConfig"), "unmappedStatuses"));
    EXPECT_TRUE(sameJson(memberOf(memberOf(written, "boardAdmins"), "groupKeys"), R"(["jira-admins",42,null,{"name":"leads"}])"));
    EXPECT_FALSE(keysOf(written).contains(u"unknownExtra"));

    // Inside this body's settings an absent "symbols" is left out; other
    // absent members are null.
    const JsonValue timeTracking = memberOf(memberOf(written, "globalConfig"), "timeTrackingConfig");
    EXPECT_EQ(keysOf(timeTracking), (QStringList{u"hoursPerDay"_s, u"daysPerWeek"_s, u"timeFormat"_s}));
    EXPECT_TRUE(memberOf(memberOf(written, "globalConfig"), "userTimeZoneLabel").isNull());
    EXPECT_TRUE(keysOf(memberOf(written, "globalConfig")).contains(u"userTimeZoneLabel"));

    // Reading the written form gives the same model.
    EXPECT_EQ(BacklogEditModeResponse::fromJson(written.node()), body);
}

TEST(BoardConfigResponse, WeekDaysAndTimeZonesWriteEveryKey)
{
    const auto days = readModel<WeekDays>(R"({"monday": true})");
    const JsonValue written = days.toJson();
    EXPECT_EQ(keysOf(written), (QStringList{u"rapidViewId"_s, u"monday"_s, u"tuesday"_s, u"wednesday"_s,
                                            u"thursday"_s, u"friday"_s, u"saturday"_s, u"sunday"_s}));
    EXPECT_EQ(nullMembers(written), 7);

    // Any other casing of the offset key is an unknown key.
    const auto zone = readModel<TimeZones>(R"j({"timeZoneId": "UTC", "GMTOffset": "(GMT)", "gmtOffset": "(GMT)"})j");
    EXPECT_FALSE(zone.gMTOffset.has_value());
    const JsonValue zoneWritten = zone.toJson();
    EXPECT_TRUE(keysOf(zoneWritten).contains(u"gMTOffset"));
    EXPECT_TRUE(memberOf(zoneWritten, "gMTOffset").isNull());
}

TEST(BoardConfigResponse, CloudAgileConfigurationExampleParses)
{
    const JsonValue source = fixtureJson(u"board_responses/cloud_agile_board_configuration.json"_s);
    const auto body = BacklogEditModeResponse::fromJson(source.node());
    EXPECT_EQ(body.id, 10000);
    EXPECT_EQ(body.name, u"Board"_s);
    EXPECT_TRUE(body.quickFilterList().isEmpty());
}

TEST(BoardConfigResponse, CloudAgileQuickFiltersParse)
{
    const JsonValue source = fixtureJson(u"board_responses/cloud_agile_quick_filters.json"_s);
    const auto filters = source.node().list("values", [](const orvane::json::Node &n) { return QuickFilters::fromJson(n); });
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0].id, 1);
    EXPECT_EQ(filters[0].name, u"Bugs"_s);
    EXPECT_EQ(filters[1].description, u"Issues of type task"_s);
}

// The configuration shares its filter, shares and site settings with the board
// list but keeps its own writing rule: absent nested values are written as null,
// and the filter's projects follow the shared keys.
TEST(BoardConfigResponse, SharedRecordsWriteAbsentNestedValuesAsNull)
{
    const auto filter = readModel<FilterConfig>(
        R"({"id": 5, "permissionEntries": [{}], "queryProjects": {"projects": [{"id": 10000, "key": "DEMO"}]}})");
    ASSERT_TRUE(filter.queryProjects && filter.queryProjects->projects);
    EXPECT_EQ(filter.queryProjects->projects->first().key, u"DEMO"_s);
    ASSERT_TRUE(filter.permissionEntries);
    EXPECT_EQ(filter.permissionEntries->first(), PermissionEntries{});

    const JsonValue written = readModel<FilterConfig>(R"({"id": 5})").toJson();
    EXPECT_EQ(keysOf(written), (QStringList{u"id"_s, u"name"_s, u"query"_s, u"owner"_s, u"canEdit"_s,
                                            u"isOrderedByRank"_s, u"permissionEntries"_s, u"queryProjects"_s}));
    EXPECT_EQ(nullMembers(written), 7);
    EXPECT_TRUE(sameJson(readModel<PermissionEntries>(R"({})").toJson(), R"({"values":null})"));

    const JsonValue global = readModel<GlobalConfig>(R"({})").toJson();
    EXPECT_EQ(keysOf(global).size(), 14);
    EXPECT_EQ(nullMembers(global), 14);

    for (const auto &[body, path] : {std::pair{R"({"queryProjects": {"projects": {}}})", "queryProjects.projects"},
                                      std::pair{R"({"owner": {"userName": 1}})", "owner.userName"}}) {
        SCOPED_TRACE(body);
        const auto error = readError<FilterConfig>(body);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), QString::fromUtf8(path));
    }
}

} // namespace board_config_response_test
