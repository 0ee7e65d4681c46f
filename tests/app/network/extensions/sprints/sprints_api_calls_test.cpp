// Sprint calls: requests, the date texts Jira's agile parser reads, the Cloud
// create-then-update and how refusals reach the backlog.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/sprints/sprints_api_calls.h"

#include <QLocale>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

class SprintsApiCallsTest : public RequestPinTest
{
};

TEST_F(SprintsApiCallsTest, everySprintCallSendsItsRequest)
{
    QList<RequestPin> pins;
    for (const bool cloud : {false, true}) {
        pins += {
            {"delete", cloud, [] { return settle(SprintsApiCalls::deleteSprint("77")); }, "DELETE",
             "/rest/greenhopper/1.0/sprint/77", "", "", "", 204},
            {"start", cloud,
             [] {
                 return settle(SprintsApiCalls::startSprint("77", "19/Mar/26 9:00 AM", "Sprint 4", "5/Mar/26 9:00 AM",
                                                            "42", ""));
             },
             "PUT", "/rest/greenhopper/1.0/sprint/77/start", "",
             R"({"endDate":"19/Mar/26 9:00 AM","name":"Sprint 4","startDate":"5/Mar/26 9:00 AM","rapidViewId":"42","sprintId":"77","goal":""})"},
            {"into sprint", cloud,
             [] { return settle(SprintsApiCalls::setSprintValue({"PRJ-1", "PRJ-2"}, "77", "BacklogBoardBloc")); },
             "PUT", "/rest/greenhopper/1.0/sprint/rank", "",
             R"({"idOrKeys":["PRJ-1","PRJ-2"],"addToBacklog":false,"sprintId":"77"})"},
            {"onto backlog", cloud,
             [] { return settle(SprintsApiCalls::setSprintValue({"PRJ-1"}, "77", "BacklogBoardBloc", true)); }, "PUT",
             "/rest/greenhopper/1.0/sprint/rank", "", R"({"idOrKeys":["PRJ-1"],"addToBacklog":true})"},
            {"out of sprint", cloud, [] { return settle(SprintsApiCalls::removeSprint({"PRJ-1"}, "EditScreenBloc")); },
             "PUT", "/rest/greenhopper/1.0/sprint/rank", "", R"({"idOrKeys":["PRJ-1"],"addToBacklog":true})"},
        };
    }
    pins += {
        {"create, Data Center", false,
         [] {
             return settle(SprintsApiCalls::setSprint("42", "2026-03-19T17:30:00.000", "Ship it", "Sprint 4",
                                                      "2026-03-05T09:07:00.000"));
         },
         "POST", "/rest/greenhopper/1.0/sprint/42", "",
         R"({"endDate":"2026-03-19 17:30","goal":"Ship it","name":"Sprint 4","startDate":"2026-03-05 09:07"})"},
        {"create without dates", false,
         [] { return settle(SprintsApiCalls::setSprint("42", "", std::nullopt, "Sprint 4", std::nullopt)); }, "POST",
         "/rest/greenhopper/1.0/sprint/42", "", R"({"endDate":null,"goal":null,"name":"Sprint 4","startDate":null})"},
        {"update, Data Center", false,
         [] {
             return settle(SprintsApiCalls::updateSprint("77", "2026-03-19T17:30:00.000", "", "Sprint 4", ""));
         },
         "PUT", "/rest/greenhopper/1.0/sprint/77", "", R"({"endDate":"2026-03-19 17:30","goal":"","name":"Sprint 4"})"},
        {"update, Cloud: None and a ready date", true,
         [] {
             return settle(
                 SprintsApiCalls::updateSprint("77", "19/Mar/26 5:30 PM", std::nullopt, "Sprint 4", "None"));
         },
         "PUT", "/rest/greenhopper/1.0/sprint/77", "", R"({"endDate":"19/Mar/26 5:30 PM","goal":null,"name":"Sprint 4"})"},
        {"update, Cloud: ISO date", true,
         [] {
             return settle(SprintsApiCalls::updateSprint("77", std::nullopt, "g", "Sprint 4", "2026-03-05T09:07:45.123"));
         },
         "PUT", "/rest/greenhopper/1.0/sprint/77", "", R"({"goal":"g","name":"Sprint 4","startDate":"05/Mar/26 9:07 AM"})"},
    };
    checkPins(pins);
}

TEST_F(SprintsApiCallsTest, datesAreWrittenInEnglishWhateverTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(17, 4));
    const QDateTime morning(QDate(2026, 12, 25), QTime(9, 30));
    EXPECT_EQ(SprintsApiCalls::dateToString(afternoon, true), u"5/Mar/26 5:04 PM"_qs);
    EXPECT_EQ(SprintsApiCalls::dateToString(morning, true), u"25/Dec/26 9:30 AM"_qs);
    EXPECT_EQ(SprintsApiCalls::dateToString(afternoon, false), u"2026-03-05 17:04"_qs);
    EXPECT_EQ(SprintsApiCalls::getFormattedDate(u"2026-05-01T00:15:59.999"_qs), u"01/May/26 12:15 AM"_qs);
    EXPECT_FALSE(SprintsApiCalls::getFormattedDate(u"next Tuesday"_qs).has_value());
    QLocale::setDefault(saved);
}

TEST_F(SprintsApiCallsTest, cloudCreateUpdatesTheNewSprintAndReportsEachOutcome)
{
    useAccount(true);
    struct Case {
        const char *name;
        int createStatus;
        const char *createBody;
        int updateStatus;
        bool result;
        int requests;
        const char *refusal; // the words the call fails with, when refused
    } cases[] = {
        {"both accepted", 200, R"({"id":91,"name":"Sprint 4"})", 200, true, 2, nullptr},
        {"update refused", 200, R"({"id":91})", 400, false, 2, "The site refused the request (status 400)."},
        {"create refused", 400, R"({"errorMessages":["name taken"]})", 200, false, 1, "name taken"},
        {"no id in the reply", 200, R"({"name":"Sprint 4"})", 200, false, 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.clearRequests();
        jira.setRoutes({Route::json("POST", "/rest/greenhopper/1.0/sprint/42", c.createStatus, c.createBody),
                        Route::json("PUT", "/rest/greenhopper/1.0/sprint/91", c.updateStatus, "{}")});
        if (c.refusal) {
            try {
                runTask(SprintsApiCalls::setSprint("42", "2026-03-19T17:30:00", "goal", "Sprint 4", "2026-03-05T09:07:00"));
                ADD_FAILURE() << "a refusal fails the call";
            } catch (const CallbackError &e) {
                EXPECT_EQ(e.text().toStdString(), c.refusal);
            }
        } else {
            EXPECT_EQ(runTask(SprintsApiCalls::setSprint("42", "2026-03-19T17:30:00", "goal", "Sprint 4",
                                                         "2026-03-05T09:07:00")),
                      c.result);
        }
        const auto sent = jira.requests();
        ASSERT_EQ(sent.size(), c.requests);
        if (c.requests == 2) {
            EXPECT_EQ(sent.at(1).method, u"PUT"_qs);
            EXPECT_EQ(sent.at(1).path, u"/rest/greenhopper/1.0/sprint/91"_qs);
            const auto body = json::JsonValue::parse(sent.at(1).body).rightValue();
            EXPECT_EQ(body, json::JsonValue::parse(QByteArray(
                                R"({"endDate":"19/Mar/26 5:30 PM","goal":"goal","name":"Sprint 4","startDate":"5/Mar/26 9:07 AM"})"))
                                .rightValue())
                << sent.at(1).body.toStdString();
        }
    }
    // Data Center: one request, true once accepted.
    useAccount(false);
    jira.setRoutes({Route::json("POST", "/rest/greenhopper/1.0/sprint/42", 200, R"({"id":91})")});
    EXPECT_TRUE(runTask(SprintsApiCalls::setSprint("42", "", "", "Sprint 4", "")));
    // A date that is not ISO 8601 is refused before anything is sent.
    jira.clearRequests();
    EXPECT_THROW(runTask(SprintsApiCalls::setSprint("42", "tomorrow", "", "Sprint 4", "")), CallbackError);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(SprintsApiCallsTest, deleteRaisesJiraTextAndStartReportsStatus)
{
    useAccount(false);
    struct Case {
        int status;
        const char *body;
        const char *error;
    } cases[] = {
        {400, R"({"errorMessages":["Sprint is active","Close it first"]})", "Sprint is active, Close it first"},
        {403, R"(plain refusal)", "You do not have permission to do this on the site (status 403)."},
    };
    for (const auto &c : cases) {
        jira.setRoutes({Route::json("DELETE", "/rest/greenhopper/1.0/sprint/77", c.status, c.body)});
        try {
            runTask(SprintsApiCalls::deleteSprint("77"));
            ADD_FAILURE() << "no failure";
        } catch (const CallbackError &e) {
            EXPECT_EQ(e.text().toStdString(), c.error);
        }
    }
    jira.setRoutes({Route::json("DELETE", "/rest/greenhopper/1.0/sprint/77", 204, "")});
    EXPECT_TRUE(runTask(SprintsApiCalls::deleteSprint("77")));

    for (const int status : {200, 201, 204, 400}) {
        SCOPED_TRACE(status);
        jira.setRoutes({Route::json("PUT", "/rest/greenhopper/1.0/sprint/77/start", status,
                                    R"({"errorMessages":["x"]})")});
        const auto r = runTask(SprintsApiCalls::startSprint("77", "", "S", "", "42", ""));
        EXPECT_EQ(r.success, status == 200 || status == 201);
        EXPECT_EQ(r.response.statusCode, status);
    }
}

TEST_F(SprintsApiCallsTest, issueMovesYieldTheBodyOrFailWithTheReason)
{
    useAccount(false);
    jira.setRoutes({Route::json("PUT", "/rest/greenhopper/1.0/sprint/rank", 200, R"({"moved":1})")});
    EXPECT_EQ(runTask(SprintsApiCalls::removeSprint({"PRJ-1"}, "EditScreenBloc")),
              json::JsonValue::parse(QByteArray(R"({"moved":1})")).rightValue());
    const struct {
        int status;
        const char *body;
        const char *words;
    } refusals[] = {
        {400, R"({"errorMessages":["no"]})", "no"},
        {404, "", "Not found on the site (status 404): it may have been deleted or moved."},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.status);
        jira.setRoutes({Route::json("PUT", "/rest/greenhopper/1.0/sprint/rank", r.status, r.body)});
        try {
            runTask(SprintsApiCalls::setSprintValue({"PRJ-1"}, "77", "BacklogBoardBloc"));
            ADD_FAILURE() << "a refused move fails the call";
        } catch (const CallbackError &e) {
            EXPECT_EQ(e.text().toStdString(), r.words);
        }
    }
}

} // namespace
