// Native log work against the local fake Jira: the time-tracking search and
// the worklog POST on Cloud and Data Center, the outcome rules, and the bloc's
// local update of the shown figures.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/injections/log_work_services.h"
#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime kStarted(QDate(2026, 3, 5), QTime(9, 15, 0), Qt::UTC);

std::shared_ptr<LogWorkDataRepo> dataRepo() { return std::make_shared<LogWorkDataRepo>(); }

QCoro::Task<> logWork(std::optional<QString> comment, std::optional<QString> estimate)
{
    const bool adjust = estimate.has_value();
    auto repo = dataRepo();
    co_await repo->logWork(std::move(comment), adjust, u"ABC-1"_s, std::move(estimate), kStarted, 5400);
}

QCoro::Task<> readTracking()
{
    auto repo = dataRepo();
    co_await repo->getTimeTrackingData(u"ABC-1"_s);
}

class LogWorkTest : public RequestPinTest
{
protected:
    std::unique_ptr<LogWorkBloc> makeBloc()
    {
        auto repo = std::make_shared<LogWorkRepoImpl>(dataRepo());
        return std::make_unique<LogWorkBloc>(std::make_shared<GetTimeTrackingDataUsecase>(repo),
                                             std::make_shared<LogTimeUsecase>(repo));
    }
    static QString kindOf(const LogWorkBloc &bloc) { return bloc.stateMap().value(u"kind"_s).toString(); }
    const LogWorkLoaded *loaded(const LogWorkBloc &bloc) { return std::get_if<LogWorkLoaded>(&bloc.state()); }
};

TEST_F(LogWorkTest, requestsArePinnedOnBothKindsOfSite)
{
    const char *search = R"({"jql":"issueKey=ABC-1","fields":["timetracking"]})";
    const char *cloudComment =
        R"({"comment":{"type":"doc","version":1,"content":[{"type":"paragraph","content":[{"type":"text","text":"Fixed it"}]}]},
            "started":"2026-03-05T09:15:00.000+0000","timeSpentSeconds":5400})";
    const QList<RequestPin> pins{
        {"time tracking", true, [] { return readTracking(); }, "POST", "/rest/api/3/search/jql", "", search},
        {"time tracking", false, [] { return readTracking(); }, "POST", "/rest/api/2/search", "", search},
        {"log with comment", true, [] { return logWork(u"Fixed it"_s, std::nullopt); }, "POST",
         "/rest/api/3/issue/ABC-1/worklog", "", cloudComment, "{}", 201},
        {"log with comment", false, [] { return logWork(u"Fixed it"_s, std::nullopt); }, "POST",
         "/rest/api/2/issue/ABC-1/worklog", "",
         R"({"comment":"Fixed it","started":"2026-03-05T09:15:00.000+0000","timeSpentSeconds":5400})", "{}", 201},
        {"log with an empty comment", true, [] { return logWork(u""_s, std::nullopt); }, "POST",
         "/rest/api/3/issue/ABC-1/worklog", "",
         R"({"comment":{"type":"doc","version":1,"content":[{"type":"paragraph","content":[]}]},
             "started":"2026-03-05T09:15:00.000+0000","timeSpentSeconds":5400})", "{}", 201},
        {"log without comment, new estimate", false, [] { return logWork(std::nullopt, u"1d"_s); }, "POST",
         "/rest/api/2/issue/ABC-1/worklog", "adjustEstimate=new&newEstimate=1d",
         R"({"started":"2026-03-05T09:15:00.000+0000","timeSpentSeconds":5400})", "{}", 201},
        // A typed "&" or "=" stays inside the estimate's value.
        {"estimate with separators", true, [] { return logWork(std::nullopt, u"1d&x=2"_s); }, "POST",
         "/rest/api/3/issue/ABC-1/worklog", "adjustEstimate=new&newEstimate=1d&x=2", nullptr, "{}", 201},
    };
    checkPins(pins);
    const auto r = runPin(pins.at(3));
    EXPECT_EQ(r.header(u"content-type"_s), u"application/json"_s);
    EXPECT_EQ(r.header(u"authorization"_s), u"Basic dXNlcjpzM2NyZXQ="_s);
    const QByteArray body = r.body;
    EXPECT_LT(body.indexOf("\"comment\""), body.indexOf("\"started\""));
    EXPECT_LT(body.indexOf("\"started\""), body.indexOf("\"timeSpentSeconds\""));
    const auto separators = runPin(pins.at(6));
    EXPECT_EQ(QUrlQuery(separators.query).queryItems(QUrl::FullyDecoded).size(), 2) << separators.query.toStdString();
}

TEST_F(LogWorkTest, outcomesFollowTheStatus)
{
    useAccount(false);
    const QByteArray tracking =
        R"({"issues":[{"key":"ABC-1","fields":{"timetracking":{"originalEstimate":"1d","timeSpent":"1h",
            "originalEstimateSeconds":28800,"timeSpentSeconds":3600}}}]})";
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool right;
    };
    const Case reads[] = {
        {"found", 200, tracking, true},
        {"refused", 400, R"({"errorMessages":["bad jql"]})", false},
        {"no issue", 200, R"({"issues":[]})", false},
        {"no time tracking", 200, R"({"issues":[{"key":"ABC-1","fields":{}}]})", false},
        {"not json", 200, "<html>", false},
    };
    for (const auto &c : reads) {
        SCOPED_TRACE(c.name);
        jira.setRoutes({Route::json("POST", "/rest/api/2/search", c.status, c.body)});
        const auto result = runTask(dataRepo()->getTimeTrackingData(u"ABC-1"_s));
        EXPECT_EQ(result.isRight(), c.right);
        if (c.right) {
            EXPECT_EQ(result.rightValue().timeSpentSeconds, 3600);
        }
    }
    for (const int status : {201, 200, 204, 400, 500}) {
        SCOPED_TRACE(status);
        jira.setRoutes({Route::json("POST", "/rest/api/2/issue/ABC-1/worklog", status, "{}")});
        const auto result =
            runTask(dataRepo()->logWork(std::nullopt, false, u"ABC-1"_s, std::nullopt, kStarted, 60));
        EXPECT_EQ(result.isRight(), status == 201);
    }
    Route dropped = Route::json("POST", "/rest/api/2/issue/ABC-1/worklog", 201, "{}");
    dropped.drop = true;
    jira.setRoutes({dropped});
    EXPECT_TRUE(runTask(dataRepo()->logWork(std::nullopt, false, u"ABC-1"_s, std::nullopt, kStarted, 60)).isLeft());
}

TEST_F(LogWorkTest, blocUpdatesTheFiguresLocallyAfterLogging)
{
    useAccount(true);
    jira.setRoutes({
        Route::json("POST", "/rest/api/3/search/jql", 200,
                    R"({"issues":[{"fields":{"timetracking":{"originalEstimate":"1d","remainingEstimate":"1h",
                        "timeSpent":"1h","originalEstimateSeconds":28800,"remainingEstimateSeconds":3600,
                        "timeSpentSeconds":3600}}}]})"),
        Route::json("POST", "/rest/api/3/issue/ABC-1/worklog", 201, "{}"),
    });
    auto bloc = makeBloc();
    EXPECT_EQ(kindOf(*bloc), u"initial"_s);
    bloc->initialize(u"ABC-1"_s, true);
    ASSERT_TRUE(waitUntil([&] { return kindOf(*bloc) == u"loaded"_s; }));
    EXPECT_TRUE(bloc->stateMap().value(u"animate"_s).toBool());

    // 2h without a new estimate: spent grows, remaining shrinks and stops at "0m".
    bloc->add(AddLogWorkEvent{kStarted, 7200, std::nullopt, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return loaded(*bloc) && loaded(*bloc)->isLogged; }));
    auto t = *loaded(*bloc)->timeTracking;
    EXPECT_EQ(t.timeSpentSeconds, 10800);
    EXPECT_EQ(t.timeSpent, u"3h"_s);
    EXPECT_EQ(t.remainingEstimateSeconds, -3600);
    EXPECT_EQ(t.remainingEstimate, u"0m"_s);
    EXPECT_EQ(t.originalEstimate, u"1d"_s);
    EXPECT_EQ(jira.requests().size(), 2) << "nothing read back";

    // A new estimate is taken as typed.
    bloc->add(AddLogWorkEvent{kStarted, 60, u"1d"_s, u"  "_s});
    ASSERT_TRUE(waitUntil([&] { return loaded(*bloc) && loaded(*bloc)->isLogged && !loaded(*bloc)->isSubmitting &&
                                       loaded(*bloc)->timeTracking->remainingEstimate == u"1d"_s; }));
    t = *loaded(*bloc)->timeTracking;
    EXPECT_EQ(t.remainingEstimateSeconds, 28800);
    EXPECT_EQ(t.timeSpentSeconds, 10860);
    EXPECT_EQ(decodedQuery(jira.requests().last().query), u"adjustEstimate=new&newEstimate=1d"_s);

    // A refused post leaves the figures as they were.
    jira.setRoutes({Route::json("POST", "/rest/api/3/issue/ABC-1/worklog", 200, "{}")});
    const auto before = loaded(*bloc)->timeTracking;
    bloc->add(AddLogWorkEvent{kStarted, 60, std::nullopt, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return loaded(*bloc) && loaded(*bloc)->isFailed; }));
    EXPECT_EQ(loaded(*bloc)->timeTracking, before);
    EXPECT_FALSE(loaded(*bloc)->isSubmitting);

    // A reload without a key reads the same issue; a failed read is the error state.
    jira.setRoutes({Route::json("POST", "/rest/api/3/search/jql", 500, "{}")});
    bloc->initialize(QString());
    ASSERT_TRUE(waitUntil([&] { return kindOf(*bloc) == u"error"_s; }));
    EXPECT_EQ(jira.requests().last().body, QByteArray(R"({"jql":"issueKey=ABC-1","fields":["timetracking"]})"));
}

// A worklog POST whose connection closes unanswered is sent once, and what is
// told is what the issue's time tracking read back holds.
TEST_F(LogWorkTest, aLostAnswerIsToldByWhatTheSiteHolds)
{
    useAccount(false);
    const auto spent = [](int seconds) -> QByteArray {
        return QByteArray(R"({"issues":[{"fields":{"timetracking":{"timeSpentSeconds":)") +
               QByteArray::number(seconds) + QByteArray("}}}]}");
    };
    struct Case {
        const char *name;
        int readStatus;
        QByteArray readBack;
        bool logged;
        QString words;
        qint64 shownSpent; // the figures shown afterwards
    };
    const Case cases[] = {
        {"held", 200, spent(3600 + 5400), true, u"The site did not answer, but it holds your work log."_s, 9000},
        {"not held", 200, spent(3600), false,
         u"The site did not answer, and it does not hold your work log. Log it again."_s, 3600},
        {"read-back fails", 500, "{}", false,
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s,
         3600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, spent(3600))});
        auto bloc = makeBloc();
        bloc->initialize(u"ABC-1"_s);
        ASSERT_TRUE(waitUntil([&] { return kindOf(*bloc) == u"loaded"_s; }));
        Route dropped = Route::json("POST", "/rest/api/2/issue/ABC-1/worklog", 201, "{}");
        dropped.drop = true;
        jira.setRoutes({dropped, Route::json("POST", "/rest/api/2/search", c.readStatus, c.readBack)});
        jira.clearRequests();
        bloc->add(AddLogWorkEvent{kStarted, 5400, std::nullopt, std::nullopt});
        ASSERT_TRUE(waitUntil([&] { return loaded(*bloc) && (loaded(*bloc)->isLogged || loaded(*bloc)->isFailed); }));
        const auto *outcome = loaded(*bloc);
        EXPECT_EQ(outcome->isLogged, c.logged);
        EXPECT_EQ(c.logged ? outcome->told : outcome->failure, c.words);
        EXPECT_EQ(outcome->timeTracking->timeSpentSeconds, c.shownSpent);
        int posts = 0;
        for (const auto &r : jira.requests())
            posts += r.path.endsWith(u"/worklog"_s);
        EXPECT_EQ(posts, 1);
    }
}

} // namespace
