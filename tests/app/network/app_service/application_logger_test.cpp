// The application log file: record forms, the daily emptying, file mode and
// the promise that no credential reaches the file or the console.

#include "tests/app/network/app_service/rest_test_support.h"

#include <QFileInfo>
#include <QMutex>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::FakeJira;
using orvane::fake::Route;

namespace {

// Puts the logger on a clock and a preference store that are members of the fixture, so a test
// moves time by assigning clock and reads or plants the file's creation time through stored. The
// injected lambdas capture this, so they may run only while the fixture is alive.
class ApplicationLoggerTest : public RestTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the two setters, so the clock and store injected here are
        // the last ones set when the test body starts.
        RestTest::SetUp();
        ApplicationLogger::setClock([this] { return clock; });
        ApplicationLogger::setPreferences({[this] { return stored; }, [this](const QString &t) { stored = t; }});
    }

    // Only the Cloud flag varies: the record tests expect jiraType DC for false and CLOUD for
    // true, with the same host and version.
    static ActiveAccount account(bool cloud)
    {
        ActiveAccount a = basicAccount("https://jira.example.com");
        a.isCloud = cloud;
        return a;
    }

    // The 89 milliseconds show the zero padding: .089 in a record and .089000 in the stored
    // creation time.
    QDateTime clock{QDate(2026, 3, 4), QTime(5, 6, 7, 89)};
    // Empty until the logger writes its first creation time.
    std::optional<QString> stored;
};

// The whole text is compared, so key order, the two-space indent and the level column all count.
// The response passed in has a body, yet a record of status 200 must not show it.
TEST_F(ApplicationLoggerTest, aSuccessIsAnIndentedJsonRecordWithoutResponse)
{
    CurrentAccount::set(account(false));
    ApiResponse response;
    response.statusCode = 200;
    response.body = R"({"key":"A-1"})";
    const QString text = ApplicationLogger::getLogger("IssueApiCalls", "https://jira.example.com/rest/api/2/issue/A-1",
                                                      {}, 200, response)
                             .format(LogLevel::info);
    // The level is right-aligned to seven columns: three spaces before INFO here, two before ERROR
    // in the next test.
    EXPECT_EQ(text.toStdString(), R"(   INFO {
  "level": "Level.info",
  "timestamp": "2026-03-04T05:06:07.089",
  "host": "https://jira.example.com",
  "environment": "PROD",
  "data": {
    "functionName": "IssueApiCalls",
    "jiraDetails": {
      "jiraVersion": "9.12.0",
      "jiraType": "DC"
    },
    "generalDetails": {
      "payload": "",
      "statusCode": 200,
      "endpoint": "https://jira.example.com/rest/api/2/issue/A-1"
    }
  }
})");
}

// With a response the record is one line of unquoted maps and lists, not JSON. The response body
// alone is copied as it came, with its quotes. The caller's name "null" is passed as text and
// printed as such.
TEST_F(ApplicationLoggerTest, anErrorWithAResponseIsThePlainNestedForm)
{
    CurrentAccount::set(account(true));
    ApiResponse response;
    response.statusCode = 404;
    response.body = R"({"errorMessages":["gone"],"errors":{}})";
    const auto payload = json::JsonValue::parse(R"({"fields":{"summary":"A","labels":["x","y"],"n":3}})").rightValue();
    const QString text =
        ApplicationLogger::getLogger("null", "https://jira.example.com/rest/api/2/issue", payload, 404, response)
            .format(LogLevel::error);
    EXPECT_EQ(text.toStdString(),
              "  ERROR {level: Level.error, timestamp: 2026-03-04T05:06:07.089, host: https://jira.example.com, "
              "environment: PROD, data: {functionName: null, jiraDetails: {jiraVersion: 9.12.0, jiraType: CLOUD}, "
              "generalDetails: {payload: {fields: {summary: A, labels: [x, y], n: 3}}, statusCode: 404, "
              "endpoint: https://jira.example.com/rest/api/2/issue, response: {\"errorMessages\":[\"gone\"],\"errors\":{}}}}}");
}

// Sets no account, so it needs to start without one. Host and version then become the quoted text
// "null", the type falls back to DC, and a 404 without a response gives a bare JSON null.
TEST_F(ApplicationLoggerTest, noResponseAndNoAccount)
{
    const QString text = ApplicationLogger::getLogger("Calls", "/rest/api/2/myself", {}, 404).format(LogLevel::error);
    // The line break after the brace tells the indented form: an error without a response uses it
    // too, so the level alone does not choose the form.
    EXPECT_TRUE(text.startsWith("  ERROR {\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"("host": "null")"));
    EXPECT_TRUE(text.contains(R"("jiraVersion": "null")"));
    EXPECT_TRUE(text.contains(R"("jiraType": "DC")"));
    EXPECT_TRUE(text.contains(R"("response": null)"));
    // Statuses outside the response list carry no "response" entry.
    const QString other = ApplicationLogger::getLogger("Calls", "/x", {}, 502).format(LogLevel::error);
    // Searches the whole record, so neither the logger name nor the endpoint used here may hold
    // the word.
    EXPECT_FALSE(other.contains("response"));
}

// The age of the file is measured from the stored creation time, not from the last record, and is
// checked before the new record is written.
TEST_F(ApplicationLoggerTest, theFileIsEmptiedAtTwentyFourWholeHours)
{
    const QDateTime start = clock;
    ApplicationLogger::getLogger("first", "/a", {}, 200).info();
    EXPECT_EQ(stored, QStringLiteral("2026-03-04 05:06:07.089000"));

    // recordsAfter counts the whole file after the step's own write; restarted says whether the
    // stored creation time moved to the step's time.
    struct Step {
        qint64 minutesAfterStart;
        const char *name;
        int recordsAfter;
        bool restarted;
    };
    // The steps share one file and depend on their order: the first adds to the opening record (1
    // + 1 = 2), the second empties those two and leaves its own.
    const Step steps[] = {
        {23 * 60 + 59, "at 23:59 the file is kept", 2, false},
        {24 * 60, "at 24:00 it is emptied before the new record", 1, true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        // Counted from the fixed start, not from the previous step: 1439 minutes are 86340 seconds
        // and give 05:05:07.089 on the next day, 1440 give 05:06:07.089.
        clock = start.addSecs(s.minutesAfterStart * 60);
        ApplicationLogger::getLogger(s.name, "/a", {}, 200).info();
        const auto records = logRecords();
        EXPECT_EQ(records.size(), s.recordsAfter);
        // The newest record must be the step's own, which shows that the emptying did not take it
        // along.
        EXPECT_TRUE(records.last().contains(QString::fromUtf8(s.name)));
        EXPECT_EQ(*stored == clock.toString("yyyy-MM-dd HH:mm:ss.zzz") + "000", s.restarted);
    }
    // The next event right after the emptying finds the new creation time and keeps the record.
    ApplicationLogger::getLogger("right after", "/a", {}, 200).info();
    EXPECT_EQ(logRecords().size(), 2);

    // An unreadable stored time starts a new period without dropping records.
    stored = QStringLiteral("yesterday");
    // Three days is far past the limit, so a readable stored time would have emptied the file
    // here. The count of 3 below shows that the unreadable one did not.
    clock = clock.addDays(3);
    ApplicationLogger::getLogger("unreadable", "/a", {}, 200).info();
    EXPECT_EQ(logRecords().size(), 3);
    EXPECT_EQ(stored, clock.toString("yyyy-MM-dd HH:mm:ss.zzz") + "000");
}

TEST_F(ApplicationLoggerTest, theFileIsOwnerOnlyAndNamedAfterTheApplication)
{
    // The name is set before the first record, since it becomes part of the file name.
    ApplicationLogger::setAppName("Orvane");
    ApplicationLogger::getLogger("f", "/a", {}, 200).info();
    const QFileInfo info(ApplicationLogger::logFilePath());
    EXPECT_EQ(info.fileName(), QStringLiteral("Orvane_logs.txt"));
    EXPECT_TRUE(info.absolutePath().startsWith(testRoot() + "/cache")) << info.absolutePath().toStdString();
    // Masks the read and write bits of group and others and expects none of them; the owner's bits
    // and the execute bits are not looked at.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

// ---- no secret reaches the file or the console ----

QMutex g_consoleMutex;
// Filled under g_consoleMutex, because Qt calls the handler on whichever thread logs. The tests
// touch it without the lock, so they clear it before installing the handler and read it only after
// putting the old one back.
QStringList g_console;
// The handler that captureConsole displaced: messages are passed on to it, and the tests reinstall
// it when they are done.
QtMessageHandler g_previous = nullptr;

// Qt takes a plain function pointer, which cannot carry state, hence the variables at namespace
// scope.
void captureConsole(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner block frees the lock before the message is passed on, so the previous handler
        // never runs while it is held.
        QMutexLocker lock(&g_consoleMutex);
        g_console << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

TEST_F(ApplicationLoggerTest, noCredentialReachesTheLogFileOrTheConsole)
{
    ApplicationLogger::resetSettings(); // the real clock and preference store
    FakeJira jira;
    // Holds one secret at the top level and one inside a nested object, so masking only the outer
    // keys would not be enough.
    const QByteArray answer = R"({"errorMessages":["bad"],"token":"answer-token-77","user":{"password":"answer-pw-88"}})";
    jira.setRoutes({Route::json("POST", "/rest/auth/1/session", 400, answer),
                    Route::json("GET", "/rest/api/2/myself", 200, R"({"name":"u"})")});
    // One distinct value for each way in: the authorization header, the cookie header, three
    // payload fields and two fields of the answer.
    const QStringList secrets{"pat-secret-11", "cookie-secret-22", "hunter2-33", "old-pw-44", "token-55",
                              "answer-token-77", "answer-pw-88"};

    g_console.clear();
    g_previous = qInstallMessageHandler(captureConsole);
    // Debug lines that a filter drops never reach the handler, and the search for secrets would
    // then prove nothing about them.
    QLoggingCategory::setFilterRules("orvane.*=true");

    activate(accountOfKind(jira.httpUrl(), "PAT", "Bearer pat-secret-11"));
    GetOptions o;
    o.headers = {{"Cookie", "JSESSIONID=cookie-secret-22"}};
    o.onErrorCallbackFunction = [](const QVariant &v) { return v; };
    runTask(ApiService::get(jira.httpUrl() + "/rest/api/2/myself", [](const QVariant &v) { return v; }, o));
    const auto payload = json::JsonValue::parse(
        R"({"username":"u","password":"hunter2-33","nested":[{"currentPassword":"old-pw-44"}],"token":"token-55"})")
                             .rightValue();
    runTask(ApiService::post(payload, jira.httpUrl() + "/rest/auth/1/session", [](const QVariant &v) { return v; },
                             [](const QVariant &v) { return v; }));
    runTask(ApiService::putRequest(jira.httpUrl() + "/rest/api/2/myself", payload, nullptr));

    qInstallMessageHandler(g_previous);
    QLoggingCategory::setFilterRules(QString());

    const auto requests = jira.requests();
    // Fatal, because the next line indexes the list. The message handler is already restored, so
    // leaving early here does no harm.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].header("authorization"), QStringLiteral("Bearer pat-secret-11")); // it did go to the site

    QFile file(ApplicationLogger::logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(file.readAll());
    const QString consoleText = g_console.join("\n");
    // These two guard the loop below: an empty log or console would hold no secret either and
    // would pass it.
    EXPECT_TRUE(logText.contains("***"));
    EXPECT_TRUE(consoleText.contains("REQUEST[POST] => PATH: "));
    for (const auto &s : secrets) {
        EXPECT_FALSE(logText.contains(s)) << s.toStdString();
        EXPECT_FALSE(consoleText.contains(s)) << s.toStdString();
    }
}

// QStringList::count compares whole entries, so each line must match exactly and appear twice. The
// second path has no route, and the fake site answers it with 404, which gives the ERROR line.
TEST_F(ApplicationLoggerTest, theInterceptorsPrintEachLineTwice)
{
    FakeJira jira;
    jira.setRoutes({Route::json("GET", "/rest/api/2/myself", 200, "{}")});
    activate(basicAccount(jira.httpUrl()));
    g_console.clear();
    g_previous = qInstallMessageHandler(captureConsole);
    runTask(ApiService::get(jira.httpUrl() + "/rest/api/2/myself", [](const QVariant &v) { return v; }));
    runTask(ApiService::getRequest<int>(jira.httpUrl() + "/rest/api/2/none", [](const json::Node &) { return 0; }));
    qInstallMessageHandler(g_previous);
    const QString url = jira.httpUrl() + "/rest/api/2/myself";
    EXPECT_EQ(g_console.count("REQUEST[GET] => PATH: " + url), 2);
    EXPECT_EQ(g_console.count("RESPONSE[200] => PATH: " + url), 2);
    EXPECT_EQ(g_console.count("ERROR[404] => PATH: " + jira.httpUrl() + "/rest/api/2/none"), 2);
    EXPECT_EQ(toString(LogLevelTypes::none), QStringLiteral("LogLevelTypes.none"));
}

} // namespace
