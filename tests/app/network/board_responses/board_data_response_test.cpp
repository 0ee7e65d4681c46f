#include "app/core/json/json_skipped.h"
#include "app/network/board_responses/backlog_data_response.h"
#include "app/network/board_responses/board_data_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

namespace board_data_response_test {

using namespace orvane::models;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;
using orvane::json::Node;

TEST(BoardDataResponse, FixtureReadsCardsColumnsAndKeepsTheBody)
{
    const JsonValue source = fixtureJson(u"board_responses/board_data.json"_s);
    const auto body = board_data::AllBoardDataResponse::fromJson(source.node());

    EXPECT_EQ(body.rawJson.value, source);
    const auto &columns = *body.columnsData->columns;
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].statusIds, (QList<QString>{u"1"_s, u"4"_s}));
    EXPECT_EQ(columns[0].statisticsFieldValue, 3.5);
    EXPECT_TRUE(columns[1].statusIds.isEmpty());
    EXPECT_EQ(body.swimlanesData->customSwimlanesData->swimlanes->first().issueIds, (QList<qint64>{10001, 10002}));

    // The null entry is dropped; the card with a broken lozenge still reads.
    const auto &cards = *body.issuesData->issues;
    ASSERT_EQ(cards.size(), 2);
    const auto &card = cards[0];
    EXPECT_EQ(card.key, u"PLAT-7"_s);
    EXPECT_EQ(card.flagged, true);
    EXPECT_EQ(card.parentKey, u"PLAT-1"_s);
    EXPECT_EQ(card.text, u"Speed"_s);
    EXPECT_EQ(card.epicField->epicColor, u"ghx-label-4"_s);
    EXPECT_EQ(card.columnStatistic->statFieldValue->value, 3.0);
    EXPECT_EQ(card.extraFields->first().html, u"perf&nbsp;cache"_s);
    EXPECT_EQ(cards[1].key, u"PLAT-8"_s);
    EXPECT_FALSE(cards[1].epicField.has_value());
    EXPECT_FALSE(cards[1].text.has_value());

    EXPECT_EQ(body.orderData->canRankPerProject->first().projectKey, u"PLAT"_s);
    EXPECT_EQ(body.epicData->epicsCount, 1);

    // Written back: the kept body is not, and reading the written form gives
    // the same typed members.
    const JsonValue written = body.toJson();
    EXPECT_EQ(keysOf(written), (QStringList{u"columnsData"_s, u"swimlanesData"_s, u"issuesData"_s, u"orderData"_s,
                                            u"sprintsData"_s, u"etagData"_s, u"epicData"_s, u"emptyFilterBoard"_s,
                                            u"cardColorStrategy"_s}));
    auto reread = board_data::AllBoardDataResponse::fromJson(written.node());
    // Members that the card writer leaves out do not come back.
    auto expected = body;
    for (auto &c : *expected.issuesData->issues) {
        c.epic.reset();
        c.epicId.reset();
        c.flagged.reset();
        c.parentKey.reset();
        if (!c.extraFields)
            continue;
        for (auto &extra : *c.extraFields) {
            extra.html.reset();
            extra.text.reset();
        }
    }
    reread.rawJson = expected.rawJson;
    EXPECT_EQ(reread, expected);
}

TEST(BoardDataResponse, AbsentSectionsAreLeftOutOfTheWrittenBody)
{
    const auto body = readModel<board_data::AllBoardDataResponse>(R"({"rapidViewId": 3})");
    EXPECT_FALSE(body.columnsData.has_value());
    EXPECT_TRUE(sameJson(body.toJson(), R"({"emptyFilterBoard":null,"cardColorStrategy":null})"));
    EXPECT_EQ(readError<board_data::AllBoardDataResponse>("null")->message(), u"expected object, found null"_s);
    EXPECT_EQ(readError<board_data::AllBoardDataResponse>(R"({"rapidViewId": "3"})")->path(), u"rapidViewId"_s);
}

TEST(BoardDataResponse, CardEpicFieldIsTolerantEverythingElseStrict)
{
    struct Case {
        const char *card;
        bool hasEpicField;
        const char *text; // nullptr: absent
    };
    const Case cases[] = {
        {R"({"id": 1, "epicField": "PLAT-1"})", false, nullptr},
        {R"({"id": 1, "epicField": null})", false, nullptr},
        {R"({"id": 1, "epicField": {"text": "Speed"}})", true, "Speed"},
        {R"({"id": 1, "epicField": {"text": "Speed", "issueId": "10000"}})", false, "Speed"},
        {R"({"id": 1, "epicField": {"text": null}})", true, nullptr},
        {R"({"id": 1})", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        const auto card = readModel<board_data::Issue>(c.card);
        EXPECT_EQ(card.epicField.has_value(), c.hasEpicField);
        EXPECT_EQ(card.text, c.text ? std::optional<QString>(QString::fromUtf8(c.text)) : std::nullopt);
    }
    const auto lozenge = readModel<board_data::Issue>(R"({"epicField": {"text": "Speed"}})").epicField;
    EXPECT_EQ(keysOf(lozenge->toJson()).size(), 13);
    EXPECT_EQ(nullMembers(lozenge->toJson()), 12);

    for (const char *bad : {R"({"id": "1"})", R"({"summary": 3})", R"({"timeInColumn": []})",
                            R"({"extraFields": [{"id": 1}]})", R"({"columnStatistic": {"statFieldValue": {"value": "3"}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(readError<board_data::Issue>(bad).has_value());
    }
}

TEST(BoardDataResponse, CardWriterOrderAndOmissions)
{
    const JsonValue written = readModel<board_data::Issue>(
        R"({"id": 1, "epic": "E-1", "epicId": "9", "flagged": true, "parentKey": "E-1", "typeUrl": "t"})").toJson();
    EXPECT_EQ(keysOf(written),
              (QStringList{u"id"_s, u"key"_s, u"hidden"_s, u"typeId"_s, u"summary"_s, u"priorityId"_s, u"done"_s,
                           u"assignee"_s, u"assigneeName"_s, u"avatarUrl"_s, u"hasCustomUserAvatar"_s,
                           u"estimateStatisticRequired"_s, u"statusId"_s, u"typeUrl"_s, u"projectId"_s}));

    const JsonValue extra = readModel<board_data::ExtraFields>(R"({"id": "labels", "html": "a", "text": "a"})").toJson();
    EXPECT_EQ(keysOf(extra), (QStringList{u"id"_s, u"label"_s, u"editable"_s, u"renderer"_s}));

    EXPECT_TRUE(readModel<board_data::Columns>(R"({"statisticsFieldValue": 2})").statisticsFieldValue == 2.0);
    EXPECT_EQ(readError<board_data::Columns>(R"({"statisticsFieldValue": "2"})")->path(), u"statisticsFieldValue"_s);
}

TEST(BacklogDataResponse, EmptyBodyKeepsTheObjectOnly)
{
    const auto body = readModel<backlog::BacklogDataResponse>("{}");
    EXPECT_TRUE(sameJson(body.rawJson.value, "{}"));
    EXPECT_FALSE(body.issues.has_value());
    EXPECT_FALSE(body.sprints.has_value());
    EXPECT_FALSE(body.rankCustomFieldId.has_value());
}

TEST(BacklogDataResponse, FixtureReadsCardsAndSprints)
{
    const JsonValue source = fixtureJson(u"board_responses/backlog_data.json"_s);
    const auto body = backlog::BacklogDataResponse::fromJson(source.node());
    EXPECT_EQ(body.rawJson.value, source);
    EXPECT_EQ(body.issues->size(), 3);
    EXPECT_EQ(body.issues->at(1).hidden, true);
    EXPECT_EQ(body.rankCustomFieldId, 10019);
    ASSERT_EQ(body.sprints->size(), 2);
    const auto &active = body.sprints->first();
    EXPECT_EQ(active.state, u"ACTIVE"_s);
    EXPECT_EQ(active.issuesIds, (QList<qint64>{10001, 10003, 10099}));
    EXPECT_TRUE(active.sprintIssues.isEmpty());
    EXPECT_EQ(body.sprints->at(1).startDate, u""_s);
}

// The body's own shape is read strictly; a card, a sprint or a sprint's issue
// id of the wrong kind is left out alone (and named by its member path), the
// rest of the backlog is kept.
TEST(BacklogDataResponse, TheBodyIsReadStrictlyAndAnOddEntryIsLeftOutAlone)
{
    struct Case {
        const char *body;
        const char *path; // the whole body fails here; nullptr: it is read
        const char *skipped; // the member path of the entry left out
    };
    const Case cases[] = {
        {R"({"sprints": {}})", "sprints", nullptr},
        {R"({"rankCustomFieldId": "10019"})", "rankCustomFieldId", nullptr},
        {R"({"issues": 3})", "issues", nullptr},
        {R"({"sprints": [{"id": "5"}]})", nullptr, "sprints[0].id"},
        {R"({"sprints": [{"issuesIds": 12}]})", nullptr, "sprints[0].issuesIds"},
        {R"({"sprints": [3]})", nullptr, "sprints[0]"},
        {R"({"sprints": [{"canStartStopSprint": "true"}]})", nullptr, "sprints[0].canStartStopSprint"},
        {R"({"sprints": [{"canUpdateSprint": 1}]})", nullptr, "sprints[0].canUpdateSprint"},
        {R"({"sprints": [{"issuesIds": [12.0]}]})", nullptr, "sprints[0].issuesIds[0]"},
        {R"({"sprints": [{"issuesIds": ["12"]}]})", nullptr, "sprints[0].issuesIds[0]"},
        {R"({"issues": [{"id": "10001"}]})", nullptr, "issues[0].id"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        orvane::json::SkippedItemsWatch watch;
        const auto error = readError<backlog::BacklogDataResponse>(c.body);
        if (c.path) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->path(), QString::fromUtf8(c.path));
        } else {
            EXPECT_FALSE(error.has_value()) << error->toString().toStdString();
            ASSERT_EQ(watch.items().size(), 1);
            EXPECT_EQ(watch.items().first().error.path(), QString::fromUtf8(c.skipped));
        }
    }
    EXPECT_EQ(readModel<backlog::Sprints>(R"({"issuesIds": [12]})").issuesIds, (QList<qint64>{12}));
}

// A backlog as a site sent it after a drag of a new issue into a sprint went
// wrong: one card, one sprint and one sprint's issue id are odd. Everything
// else is shown.
TEST(BacklogDataResponse, OneOddCardSprintOrIdLeavesTheRestOfTheBacklog)
{
    orvane::json::SkippedItemsWatch watch;
    const JsonValue source = fixtureJson(u"board_responses/backlog_data_odd_entries.json"_s);
    const auto body = backlog::BacklogDataResponse::fromJson(source.node());
    ASSERT_TRUE(body.issues);
    QStringList keys;
    for (const auto &card : *body.issues)
        keys << card.key.value_or(QString());
    EXPECT_EQ(keys, (QStringList{u"DEMO-1"_s, u"DEMO-4"_s}));
    ASSERT_TRUE(body.sprints);
    ASSERT_EQ(body.sprints->size(), 2);
    EXPECT_EQ(body.sprints->at(0).issuesIds, (QList<qint64>{10001}));
    EXPECT_EQ(body.sprints->at(1).id, 7);
    EXPECT_EQ(body.sprints->at(1).issuesIds, (QList<qint64>{10004})) << "the sprint stays without the odd id";
    QStringList paths;
    for (const auto &item : watch.items())
        paths << item.error.path();
    paths.sort();
    EXPECT_EQ(paths, (QStringList{u"issues[1].id"_s, u"sprints[1].canUpdateSprint"_s, u"sprints[2].issuesIds[1]"_s}));
}

// A board's card of the wrong kind is left out alone, as in the backlog.
TEST(BoardDataResponse, OneOddCardLeavesTheOtherCards)
{
    orvane::json::SkippedItemsWatch watch;
    const auto data = readModel<board_data::IssuesData>(
        R"({"issues": [{"id": 1, "key": "DEMO-1"}, null, {"id": "2", "key": "DEMO-2"}, {"id": 3, "key": "DEMO-3"}]})");
    ASSERT_TRUE(data.issues);
    ASSERT_EQ(data.issues->size(), 2);
    EXPECT_EQ(data.issues->at(1).key, u"DEMO-3"_s);
    ASSERT_EQ(watch.items().size(), 1);
    EXPECT_EQ(watch.items().first().error.path(), u"issues[2].id"_s);
    EXPECT_EQ(readError<board_data::IssuesData>(R"({"issues": {}})")->path(), u"issues"_s);
}

TEST(BacklogDataResponse, CloudAgileSprintsParse)
{
    const auto readSprint = [](const Node &n) { return backlog::Sprints::fromJson(n); };
    const JsonValue one = fixtureJson(u"board_responses/cloud_agile_sprint.json"_s);
    const auto sprint = readSprint(one.node());
    EXPECT_EQ(sprint.id, 37);
    EXPECT_EQ(sprint.state, u"closed"_s);
    EXPECT_EQ(sprint.startDate, u"2015-04-11T15:22:00.000+10:00"_s);
    EXPECT_FALSE(sprint.issuesIds.has_value());

    const JsonValue page = fixtureJson(u"board_responses/cloud_agile_board_sprints.json"_s);
    const auto sprints = page.node().list("values", readSprint);
    ASSERT_EQ(sprints.size(), 2);
    EXPECT_EQ(sprints[1].goal, u"sprint 2 goal"_s);

    // The agile backlog endpoint returns platform issues (text ids, a "fields"
    // object), not board cards: their sprints read as sprints, and the board
    // card reader leaves each such issue out, naming where it broke.
    const JsonValue backlogPage = fixtureJson(u"board_responses/cloud_agile_backlog_issues.json"_s);
    const auto issueSprints = backlogPage.node().list("issues", [&](const Node &issue) {
        return issue.object("fields", [&](const Node &fields) { return fields.object("sprint", readSprint); });
    });
    ASSERT_EQ(issueSprints.size(), 1);
    EXPECT_EQ(issueSprints[0].name, u"sprint 2"_s);
    orvane::json::SkippedItemsWatch watch;
    const auto asBacklog = backlog::BacklogDataResponse::fromJson(backlogPage.node());
    EXPECT_TRUE(asBacklog.issues && asBacklog.issues->isEmpty());
    ASSERT_EQ(watch.items().size(), 1);
    EXPECT_EQ(watch.items().first().error.path(), u"issues[0].id"_s);
}

} // namespace board_data_response_test
