// The reason a failed call brings to its caller, for each verb of the
// callback family and each way a site fails: no answer in time, a dropped
// connection, an outage and a refusal. Nothing may arrive as "the request
// failed" when the cause is known.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/sprints/sprints_api_calls.h"
#include "app/network/extensions/transitions/transitions_api_calls.h"
#include "app/network/extensions/worklogs/worklogs_api_calls.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

// A call as its screen makes it; gives the words its caller shows (the
// failure's words, or those of the status it resolved to).
struct TransportVerbCase {
    const char *name;
    const char *method;
    const char *path;
    std::function<QString()> wordsReaching;
};

// How the site fails, and what the words must say.
struct TransportFaultCase {
    const char *name;
    int status;       // 0: no answer
    bool drop;
    const char *body;
    const char *mustSay;
};

QString transportWordsOf(const std::exception &e) { return failureWords(QString::fromUtf8(e.what())); }

template <class T>
QString transportFailedWords(QCoro::Task<T> task)
{
    try {
        (void)runTask(std::move(task), std::chrono::seconds(5));
    } catch (const std::exception &e) {
        return transportWordsOf(e);
    }
    return QStringLiteral("<the call did not fail>");
}

const QList<TransportVerbCase> kTransportVerbs = {
    {"comment edit", "PUT", "/rest/api/2/issue/SD-7/comment/10100",
     [] { return transportFailedWords(CommentsApiCalls::editComment("10100", false, "SD-7", "Edited", "All Users")); }},
    {"comment delete", "DELETE", "/rest/api/2/issue/SD-7/comment/10100",
     [] { return transportFailedWords(CommentsApiCalls::deleteComment("10100", "SD-7")); }},
    {"comment add", "POST", "/rest/api/2/issue/SD-7/comment",
     [] { return transportFailedWords(CommentsApiCalls::addAComment(std::nullopt, "SD-7", "Hello")); }},
    {"issue update", "PUT", "/rest/api/2/issue/SD-7",
     [] { return transportFailedWords(IssuesApiCalls::updateIssue("SD-7", json::JsonValue::parse("{}").rightValue(), "Edit")); }},
    {"transitions read", "GET", "/rest/api/2/issue/10007/transitions",
     [] {
         auto why = std::make_shared<QString>();
         const auto read = runTask(TransitionsApiCalls::getTransitionsIssueDestinations(10007, why),
                                   std::chrono::seconds(5));
         return read ? QStringLiteral("<the call did not fail>") : *why;
     }},
    // A read whose failures reach its caller as the thrown text of the error
    // callback the reads share.
    {"comments read", "GET", "/rest/api/2/issue/SD-7/comment",
     [] { return transportFailedWords(CommentsApiCalls::getAllComments("SD-7")); }},
    {"work log edit", "PUT", "/rest/api/2/issue/SD-7/worklog/300",
     [] {
         try {
             const auto reply = runTask(WorklogApiCalls::updateLogWork("300", "SD-7", EstimateParams{},
                                                                       json::JsonValue::parse("{}").rightValue()),
                                        std::chrono::seconds(5));
             return reply ? failureWords(QVariant::fromValue(*reply)) : QStringLiteral("<no reason>");
         } catch (const std::exception &e) {
             return transportWordsOf(e);
         }
     }},
    {"sprint create", "POST", "/rest/greenhopper/1.0/sprint/5",
     [] { return transportFailedWords(SprintsApiCalls::setSprint("5", std::nullopt, std::nullopt, "Sprint 9", std::nullopt)); }},
    {"sprint delete", "DELETE", "/rest/greenhopper/1.0/sprint/12",
     [] { return transportFailedWords(SprintsApiCalls::deleteSprint("12")); }},
    {"work log delete", "DELETE", "/rest/api/2/issue/SD-7/worklog/300",
     [] {
         try {
             (void)runTask(WorklogApiCalls::deleteLogWork("300", "SD-7", EstimateParams{}), std::chrono::seconds(5));
             return QStringLiteral("<the call did not fail>");
         } catch (const std::exception &e) {
             return transportWordsOf(e);
         }
     }},
};

const QList<TransportFaultCase> kTransportFaults = {
    {"no answer in time", 0, false, "", "did not answer in time"},
    {"dropped connection", 0, true, "", "closed before it answered"},
    {"outage without Jira's text", 503, false, "{}", "unavailable for now"},
    {"outage with an empty answer", 503, false, "", "unavailable for now"},
    {"outage with Jira's text", 503, false, R"({"errorMessages":["Down for maintenance"]})", "Down for maintenance"},
    {"refusal", 403, false, R"({"errorMessages":[]})", "do not have permission"},
};

class TransportFailuresTest : public ExtensionsTest
{
};

TEST_F(TransportFailuresTest, everyVerbBringsTheCauseOfItsFailureToTheCaller)
{
    for (const auto &verb : kTransportVerbs) {
        for (const auto &fault : kTransportFaults) {
            SCOPED_TRACE(std::string(verb.name) + " / " + fault.name);
            fake::Route route = fake::Route::json(verb.method, verb.path, fault.status ? fault.status : 200,
                                                  fault.body);
            route.drop = fault.drop;
            if (!fault.status && !fault.drop)
                route.delayMs = 3000;
            jira->setRoutes({route});
            jira->clearRequests();
            ApiService::setTimeouts(std::chrono::milliseconds(400), std::chrono::milliseconds(400));
            useSite(false);

            const QString words = verb.wordsReaching();
            // A write that got no answer may have been made: told as not known
            // (a DELETE too, whose going out the stack does not tell).
            const QByteArrayView method(verb.method);
            const bool lostWrite = fault.status == 0 && method != "GET";
            const QString mustSay = lostWrite ? QStringLiteral("not known whether the request was carried out")
                                              : QString::fromUtf8(fault.mustSay);
            EXPECT_TRUE(words.contains(mustSay)) << words.toStdString();
            EXPECT_FALSE(words.contains(QStringLiteral("request failed"))) << words.toStdString();
            EXPECT_FALSE(words.contains(QStringLiteral("Operation canceled"))) << words.toStdString();
            EXPECT_FALSE(jira->requests().isEmpty()) << "the call never reached the site";
        }
    }
}

} // namespace
