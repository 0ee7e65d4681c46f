// Board, epic and flag calls: the requests they send and how replies and
// refusals reach the board.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/boards/boards_api_calls.h"
#include "app/network/extensions/boards/boards_endpoints.h"
#include "app/network/extensions/epics/epics_api_calls.h"
#include "app/network/extensions/epics/epics_endpoints.h"
#include "app/network/data_models/endpoint_url.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

json::JsonValue boardsParse(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

class BoardsApiCallsTest : public RequestPinTest
{
};

TEST_F(BoardsApiCallsTest, everyBoardAndEpicCallSendsItsRequest)
{
    QList<RequestPin> pins;
    for (const bool cloud : {false, true}) {
        pins += {
            {"recent boards", cloud, [] { return settle(BoardsApiCalls::getRecentBoards()); }, "GET",
             "/rest/api/1.0/menus/greenhopper_menu", "inAdminMode=tr", "", R"({"sections":[{"items":[]}]})"},
            {"board list", cloud, [] { return settle(BoardsApiCalls::getBoards()); }, "GET",
             "/rest/greenhopper/1.0/rapidviews/viewsData", "", ""},
            {"board filters", cloud, [] { return settle(BoardsApiCalls::getBoardFilters(42)); }, "GET",
             "/rest/greenhopper/1.0/xboard/config.json", "rapidViewId=42&returnDefaultBoard=false", ""},
            {"board data, no filters", cloud, [] { return settle(BoardsApiCalls::getBoardData(42, {})); }, "GET",
             "/rest/greenhopper/1.0/xboard/work/allData.json", "rapidViewId=42", ""},
            {"board data, filters and sprint", cloud,
             [] { return settle(BoardsApiCalls::getBoardData(42, {11, 12}, 5)); }, "GET",
             "/rest/greenhopper/1.0/xboard/work/allData.json",
             "rapidViewId=42&activeQuickFilters=11&activeQuickFilters=12&activeSprints=5", ""},
            {"backlog data", cloud, [] { return settle(BoardsApiCalls::getBacklogData(42, {7})); }, "GET",
             "/rest/greenhopper/1.0/xboard/plan/backlog/data.json", "rapidViewId=42&activeQuickFilters=7", ""},
            {"backlog edit mode", cloud, [] { return settle(BoardsApiCalls::getBacklogEditMode(42)); }, "GET",
             "/rest/greenhopper/1.0/rapidviewconfig/editmodel.json", "rapidViewId=42", ""},
            {"card transitions", cloud, [] { return settle(BoardsApiCalls::getBoardIssueTransitions("10001")); },
             "GET", "/rest/greenhopper/1.0/xboard/issue/transitions.json", "issueId=10001", ""},
            {"rank", cloud,
             [] {
                 return settle(BoardsApiCalls::rankItem(
                     boardsParse(R"({"issueKeys":["PRJ-1"],"customFieldId":"10019","rankBeforeKey":"PRJ-2"})")));
             },
             "PUT", "/rest/greenhopper/1.0/rank", "",
             R"({"issueKeys":["PRJ-1"],"customFieldId":"10019","rankBeforeKey":"PRJ-2"})"},
            {"flag", cloud, [] { return settle(BoardsApiCalls::addFlag("PRJ-1")); }, "POST",
             "/rest/greenhopper/1.0/xboard/issue/flag/flag.json", "", R"({"issueKeys":["PRJ-1"],"flag":true})"},
            {"unflag", cloud, [] { return settle(BoardsApiCalls::removeFlag("PRJ-1")); }, "POST",
             "/rest/greenhopper/1.0/xboard/issue/flag/flag.json", "", R"({"issueKeys":["PRJ-1"],"flag":false})"},
            {"into epic", cloud, [] { return settle(EpicsApiCalls::addEpic({"PRJ-1"}, "PRJ-5", "EditScreenBloc")); },
             "PUT", "/rest/greenhopper/1.0/epics/PRJ-5/add", "", R"({"issueKeys":["PRJ-1"],"ignoreEpics":true})"},
            {"out of epic", cloud, [] { return settle(EpicsApiCalls::removeEpic({"PRJ-1"}, "TransitionBloc")); },
             "PUT", "/rest/greenhopper/1.0/epics/remove", "", R"({"issueKeys":["PRJ-1"]})"},
        };
    }
    checkPins(pins);
}

TEST_F(BoardsApiCallsTest, pathsWithoutAnAccountAreBarePaths)
{
    EXPECT_EQ(getStringRepresentation(BoardsEndpoints::getBoardData, currentBaseUrl(), std::nullopt, u"3"_qs),
              u"/rest/greenhopper/1.0/xboard/work/allData.json?rapidViewId=3"_qs);
    EXPECT_EQ(toString(BoardsEndpoints::rankItem), u"BoardsEndpoints.rankItem"_qs);
    // An epic key from outside stays one path segment.
    EXPECT_EQ(getStringPresentation(EpicsEndpoints::addEpic, QString(), u"A/B?x"_qs),
              u"/rest/greenhopper/1.0/epics/A%2FB%3Fx/add"_qs);
}

TEST_F(BoardsApiCallsTest, aRefusedBoardDataRequestFailsWithJiraErrorText)
{
    useAccount(false);
    struct Case {
        int status;
        const char *body;
        const char *error; // nullptr: the backlog yields nothing
    } cases[] = {
        {400, R"({"errorMessages":["Board 42 not found","Ask an admin"]})", "Board 42 not found, Ask an admin"},
        {400, R"({"errorMessages":[],"errors":{"rapidViewId":"bad id"}})", "rapidViewId : bad id"},
        {500, R"({"other":1})", ""},
        {502, "<html>gateway</html>", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        jira.setRoutes({Route::json("GET", "/rest/greenhopper/1.0/xboard/plan/backlog/data.json", c.status, c.body),
                        Route::json("GET", "/rest/greenhopper/1.0/xboard/work/allData.json", c.status, c.body)});
        if (c.error) {
            try {
                runTask(BoardsApiCalls::getBacklogData(42, {}));
                ADD_FAILURE() << "backlog did not fail";
            } catch (const CallbackError &e) {
                EXPECT_EQ(e.text().toStdString(), c.error);
            }
        } else {
            EXPECT_FALSE(runTask(BoardsApiCalls::getBacklogData(42, {})).has_value());
        }
        // The board data cannot be empty: it always fails.
        EXPECT_THROW(runTask(BoardsApiCalls::getBoardData(42, {})), CallbackError);
    }
}

TEST_F(BoardsApiCallsTest, repliesBecomeBoardModels)
{
    useAccount(false);
    jira.setRoutes({
        Route::json("GET", "/rest/api/1.0/menus/greenhopper_menu", 200,
                    R"({"sections":[{"items":[{"id":"rapidb_lnk_12","label":"Team board"}]},{"items":[]}]})"),
        Route::json("GET", "/rest/greenhopper/1.0/rapidviews/viewsData", 200,
                    R"({"views":[{"id":3,"name":"Kanban"},{"id":4,"name":"Scrum"}]})"),
        Route::json("GET", "/rest/greenhopper/1.0/xboard/config.json", 200,
                    R"J({"currentViewConfig":{"id":3,"quickFilters":[{"id":11,"name":"Mine","query":"assignee = currentUser()"}]}})J"),
        Route::json("GET", "/rest/greenhopper/1.0/xboard/issue/transitions.json", 200,
                    R"({"transitions":[{"id":11,"name":"Start","targetStatus":3,"hasTransitionView":false},
                                        {"id":21,"name":"Begin","targetStatus":3,"hasTransitionView":true},
                                        {"id":31,"name":"Done","targetStatus":"10001"}]})"),
    });
    const auto recent = runTask(BoardsApiCalls::getRecentBoards());
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent.first().id, u"12"_qs);
    const auto boards = runTask(BoardsApiCalls::getBoards());
    ASSERT_EQ(boards.size(), 2);
    EXPECT_EQ(boards.at(1).name, u"Scrum"_qs);
    const auto filters = runTask(BoardsApiCalls::getBoardFilters(3));
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters.first().id, 11);

    const auto transitions = runTask(BoardsApiCalls::getBoardIssueTransitions("10001"));
    ASSERT_TRUE(transitions.has_value());
    ASSERT_EQ(transitions->size(), 2);
    // A later transition to the same status replaces the earlier one.
    EXPECT_EQ(transitions->value("3").name, u"Begin"_qs);
    EXPECT_EQ(transitions->value("3").actionId, json::JsonValue::fromInt(21));
    EXPECT_EQ(transitions->value("3").hasTransitionView, true);
    EXPECT_EQ(transitions->value("10001").status, u"10001"_qs);
}

TEST_F(BoardsApiCallsTest, missingPartsAndFailedListsFailTheCall)
{
    useAccount(false);
    jira.setRoutes({
        Route::json("GET", "/rest/api/1.0/menus/greenhopper_menu", 200, R"({"sections":[]})"),
        Route::json("GET", "/rest/greenhopper/1.0/xboard/config.json", 200, R"({"globalConfig":{}})"),
        Route::json("GET", "/rest/greenhopper/1.0/rapidviews/viewsData", 500, R"({"errorMessages":["down"]})"),
    });
    EXPECT_THROW(runTask(BoardsApiCalls::getRecentBoards()), CallbackError);
    EXPECT_THROW(runTask(BoardsApiCalls::getBoardFilters(3)), CallbackError);
    try {
        runTask(BoardsApiCalls::getBoards());
        ADD_FAILURE() << "no failure";
    } catch (const CallbackError &e) {
        EXPECT_TRUE(e.text().startsWith(u"Error "_qs)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(u"down"_qs)) << e.text().toStdString();
    }
}

// A refused rank or flag hands on the site's reason in words (its status
// named where the text alone does not say it).
TEST_F(BoardsApiCallsTest, rankAndFlagsReportRefusalsWithTheSitesReason)
{
    useAccount(true);
    const QByteArray refusal = R"({"errorMessages":["Ranking is disabled"],"errors":{}})";
    struct Case {
        int status;
        const char *words; // nullptr: ranked and flagged
    } cases[] = {{200, nullptr},
                 {204, nullptr},
                 {400, "Ranking is disabled"},
                 {403, "Ranking is disabled"},
                 {502, "Ranking is disabled\nA gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        jira.setRoutes({Route::json("PUT", "/rest/greenhopper/1.0/rank", c.status, c.status >= 400 ? refusal : "{}"),
                        Route::json("POST", "/rest/greenhopper/1.0/xboard/issue/flag/flag.json", c.status,
                                    c.status >= 400 ? refusal : "{}")});
        const auto ranked = runTask(BoardsApiCalls::rankItem(boardsParse(R"({"issueKeys":["PRJ-1"]})")));
        if (!c.words) {
            EXPECT_EQ(ranked, std::nullopt);
            EXPECT_EQ(runTask(BoardsApiCalls::addFlag("PRJ-1")), std::optional<bool>(true));
            continue;
        }
        EXPECT_EQ(ranked, std::optional<QString>(QString::fromUtf8(c.words)));
        try {
            runTask(BoardsApiCalls::addFlag("PRJ-1"));
            ADD_FAILURE() << "a refused flag is not told as set";
        } catch (const CallbackError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.words));
        }
    }
    // No reply at all: the rank is refused with words, not lost silently.
    jira.setRoutes({[] {
        Route r = Route::json("PUT", "/rest/greenhopper/1.0/rank", 200, "{}");
        r.drop = true;
        return r;
    }()});
    const auto dropped = runTask(BoardsApiCalls::rankItem(boardsParse(R"({"issueKeys":["PRJ-1"]})")));
    ASSERT_TRUE(dropped.has_value());
    EXPECT_FALSE(dropped->isEmpty());
}

TEST_F(BoardsApiCallsTest, epicMovesHandTheReplyBodyOnAndFailOnRefusal)
{
    useAccount(false);
    jira.setRoutes({Route::json("PUT", "/rest/greenhopper/1.0/epics/PRJ-5/add", 200, R"({"ok":true})"),
                    Route::json("PUT", "/rest/greenhopper/1.0/epics/remove", 403, R"({"errorMessages":["no"]})")});
    EXPECT_EQ(runTask(EpicsApiCalls::addEpic({"PRJ-1"}, "PRJ-5", "EditScreenBloc")), boardsParse(R"({"ok":true})"));
    try {
        runTask(EpicsApiCalls::removeEpic({"PRJ-1"}, "EditScreenBloc"));
        ADD_FAILURE() << "no failure";
    } catch (const CallbackError &e) {
        EXPECT_TRUE(e.text().startsWith(u"Error "_qs)) << e.text().toStdString();
    }
}

} // namespace
