// The history page's logic: the age and duration texts, the from/to texts of
// change items, the newest-first order, and the request against the local
// fake Jira, where a failed request must be told from an issue without
// changes.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/screens/issue_history_screen/bloc/history_bloc.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>

namespace history_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_history;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Parses a JSON literal into the map form the bloc's static functions take, for one change item as
// well as for a whole change log. Text that is not a JSON object gives an empty map without a
// failure here, so a typo in a literal shows up as missing texts in the checks.
QVariantMap historyItem(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).toVariant().toMap();
}

} // namespace

TEST(HistoryTexts, durationsFillFourSlotsAndLeaveEmptySlotsBlank)
{
    // Weeks, days, hours and minutes each have a slot, and three blanks join the slots whether
    // they are filled or not. 694861 is 604800 + 86400 + 3600 + 60 + 1, so all four are 1 and the
    // odd second is dropped. 5400 leaves weeks and days empty, hence the two blanks before 1h 30m.
    // Zero, a negative value and 59 seconds give just the three blanks.
    const QList<std::pair<qint64, QString>> cases{
        {694861, u"1w 1d 1h 1m"_s}, {90061, u" 1d 1h 1m"_s}, {5400, u"  1h 30m"_s}, {3600, u"  1h "_s},
        {0, u"   "_s},          {-90, u"   "_s},         {1209600, u"2w   "_s}, {59, u"   "_s},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(HistoryBloc::convertFromSecondsToTime(seconds), text) << seconds;
}

TEST(HistoryTexts, agesCountWholeDaysThenWholeHours)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    // The number is minutes before the fixed present. Both units round down: 47 hours is still 1
    // day, and 50 hours is 2 days with the rest left out. The plural starts at 2, so zero reads 0
    // hour.
    const QList<std::pair<qint64, QString>> cases{
        {30, u"0 hour ago"_s},       {90, u"1 hour ago"_s},       {150, u"2 hours ago"_s},
        {25 * 60, u"1 day ago"_s},   {47 * 60, u"1 day ago"_s},   {48 * 60, u"2 days ago"_s},
        {50 * 60, u"2 days ago"_s},  {-10, u"0 hour ago"_s}, // a clock a little ahead of ours
    };
    for (const auto &[minutes, text] : cases)
        EXPECT_EQ(HistoryBloc::ageText(now.addSecs(-minutes * 60), now), text) << minutes;
}

TEST(HistoryTexts, itemsShowDisplayAndRawValuesWithDashesForWhatIsMissing)
{
    struct Case {
        const char *item;
        QString label, from, to;
    };
    // Each side is the display text, then the raw value in brackets; null, an empty string and an
    // absent key all count as missing. For the duration fields the display text is worked out from
    // the raw seconds, given as a number or a string: 1209600 gives 2w and three blanks, and one
    // more blank stands before the bracket.
    const QList<Case> cases{
        {R"({"field":"status","from":"1","fromString":"Open","to":"10001","toString":"Done"})", u"status:"_s,
         u"Open [1]"_s, u"Done [10001]"_s},
        {R"({"field":"assignee","from":null,"fromString":null,"to":"ann","toString":"Ann Lee"})", u"assignee:"_s,
         u"-- [--]"_s, u"Ann Lee [ann]"_s},
        {R"({"field":"labels","from":"","fromString":"","to":"x"})", u"labels:"_s, u"-- [--]"_s, u"-- [x]"_s},
        // durations: three blanks for nothing, then the raw value in brackets
        {R"({"field":"timespent","from":null,"to":"5400"})", u"timespent:"_s, u"    [--]"_s, u"  1h 30m [5400]"_s},
        {R"({"field":"timeestimate","from":1209600,"to":3600})", u"timeestimate:"_s, u"2w    [1209600]"_s,
         u"  1h  [3600]"_s},
        // a raw value that is not a whole number empties both duration parts
        {R"({"field":"timespent","from":"1.5h","to":"5400"})", u"timespent:"_s, u" [1.5h]"_s, u" [5400]"_s},
    };
    for (const Case &c : cases) {
        const HistoryItem got = HistoryBloc::itemTexts(historyItem(c.item));
        EXPECT_EQ(got.label, c.label) << c.item;
        EXPECT_EQ(got.from, c.from) << c.item;
        EXPECT_EQ(got.to, c.to) << c.item;
    }
}

TEST(HistoryTexts, theLastChangeComesFirstAndBrokenEntriesStillShow)
{
    const QDateTime now = QDateTime::fromString(u"2026-12-15T12:00:00.000+00:00"_s, Qt::ISODateWithMs);
    // The input runs from oldest to newest with a broken entry in the middle, and the checks
    // expect the exact reverse. A date that cannot be read or a list of the wrong type costs the
    // entry its age or its items, not its place.
    const QVariantMap changelog = historyItem(R"({"histories": [
        {"created": "2026-12-10T12:00:00.000+0000", "author": {"displayName": "Old"}, "items": [{"field": "a"}]},
        {"created": "not a date", "items": "not a list"},
        {"created": "2026-12-15T10:30:00.000+0000", "author": {"displayName": "New",
         "avatarUrls": {"48x48": "https://jira.example.test/a.png"}},
         "items": [{"field": "b"}, {"field": "c"}]}]})");
    const QList<HistoryEntry> entries = HistoryBloc::entriesOf(changelog, now);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0).authorName, u"New"_s);
    EXPECT_EQ(entries.at(0).age, u"1 hour ago"_s);
    EXPECT_EQ(entries.at(0).items.size(), 2);
    EXPECT_FALSE(entries.at(0).avatarUrl.isEmpty());
    EXPECT_TRUE(entries.at(1).authorName.isEmpty());
    EXPECT_TRUE(entries.at(1).age.isEmpty());
    EXPECT_TRUE(entries.at(1).items.isEmpty());
    EXPECT_EQ(entries.at(2).age, u"5 days ago"_s);
    EXPECT_TRUE(HistoryBloc::entriesOf(QVariantMap(), now).isEmpty());
}

class HistoryBlocTest : public RequestPinTest
{
protected:
    // Waits until the state has left initial, which covers both outcomes, loaded and error. A bloc
    // that has loaded before has already left it, so the tests pass a new bloc each time. A failed
    // assertion ends just this helper; the calling test goes on.
    void load(HistoryBloc &bloc, const QString &key)
    {
        bloc.load(key);
        ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"kind"_s) != u"initial"_s; }, std::chrono::seconds(20)));
    }
};

TEST_F(HistoryBlocTest, theRequestAsksForTheChangeLogAndRecordsTheView)
{
    // The same call is pinned for both account kinds, told apart by the flag after the name. The
    // expand parameter is what makes Jira put the change log into the issue's answer.
    const QList<RequestPin> pins{
        {"history", false, [] { return settle(network::IssuesApiCalls::getHistoryOfIssueResult("DEMO-7")); }, "GET",
         "/rest/api/2/issue/DEMO-7", "expand=changelog&updateHistory=true", ""},
        {"history (Cloud)", true, [] { return settle(network::IssuesApiCalls::getHistoryOfIssueResult("EX-7")); },
         "GET", "/rest/api/2/issue/EX-7", "expand=changelog&updateHistory=true", ""},
    };
    checkPins(pins);
}

TEST_F(HistoryBlocTest, entriesArriveNewestFirstInTheListModel)
{
    useAccount(false);
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, R"({"fields": {}, "changelog": {"histories": [
        {"created": "2026-12-01T09:00:00.000+0100", "author": {"displayName": "First"},
         "items": [{"field": "status", "from": "1", "fromString": "Open", "to": "3", "toString": "In Progress"}]},
        {"created": "2026-12-02T09:00:00.000+0100", "author": {"displayName": "Second"},
         "items": [{"field": "timespent", "to": "3600"}]}]}})")});
    HistoryBloc bloc;
    // Attached before the load so that it watches the rows being put in. In Fatal mode a wrong
    // model signal or index aborts the test program instead of failing one check.
    QAbstractItemModelTester tester(bloc.entries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    load(bloc, u"DEMO-7"_s);
    EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"loaded"_s);
    HistoryListModel *rows = bloc.entries();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->data(rows->index(0), HistoryListModel::AuthorNameRole).toString(), u"Second"_s);
    const QVariantMap first = rows->data(rows->index(0), HistoryListModel::ItemsRole).toList().value(0).toMap();
    EXPECT_EQ(first.value(u"to"_s).toString(), u"  1h  [3600]"_s);
    EXPECT_EQ(rows->data(rows->index(1), HistoryListModel::AuthorNameRole).toString(), u"First"_s);
}

TEST_F(HistoryBlocTest, aFailedRequestIsAnErrorAndAnEmptyChangeLogIsNot)
{
    useAccount(false);
    struct Case {
        const char *name;
        Route route;
        QString kind;
        QString message;
    };
    Route dropped = Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, "{}");
    dropped.drop = true;
    // The model is empty in all of these cases, so the state's kind is what tells an issue without
    // changes from a failed request. A missing change log counts as an empty one, while a 200
    // answer whose body is not JSON is an error.
    const QList<Case> cases{
        {"no changes", Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, R"({"fields":{},"changelog":{"histories":[]}})"),
         u"loaded"_s, {}},
        {"no change log at all", Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, R"({"fields":{}})"), u"loaded"_s, {}},
        {"Jira's error", Route::json("GET", "/rest/api/2/issue/DEMO-7", 404,
                                      R"({"errorMessages":["Issue does not exist or you do not have permission to see it."]})"),
         u"error"_s, u"Issue does not exist or you do not have permission to see it."_s},
        {"a body that is not JSON", Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, "<html>"), u"error"_s, {}},
        {"no answer", dropped, u"error"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes({c.route});
        HistoryBloc bloc;
        load(bloc, u"DEMO-7"_s);
        EXPECT_EQ(bloc.stateMap().value(u"kind"_s).toString(), c.kind);
        EXPECT_EQ(bloc.entries()->rowCount(), 0);
        // Every error must carry some text for the page; the exact words are checked just where
        // the case gives them.
        if (c.kind == u"error"_s) {
            EXPECT_FALSE(bloc.stateMap().value(u"message"_s).toString().isEmpty());
        }
        if (!c.message.isEmpty()) {
            EXPECT_EQ(bloc.stateMap().value(u"message"_s).toString(), c.message);
        }
    }
}

TEST_F(HistoryBlocTest, aRefreshKeepsTheListUntilTheNewAnswerIsIn)
{
    useAccount(false);
    Route slow = Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, R"({"changelog":{"histories":[
        {"created": "2026-12-01T09:00:00.000+0100", "author": {"displayName": "A"}, "items": []},
        {"created": "2026-12-02T09:00:00.000+0100", "author": {"displayName": "B"}, "items": []}]}})");
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, R"({"changelog":{"histories":[
        {"created": "2026-12-01T09:00:00.000+0100", "author": {"displayName": "A"}, "items": []}]}})")});
    HistoryBloc bloc;
    load(bloc, u"DEMO-7"_s);
    ASSERT_EQ(bloc.entries()->rowCount(), 1);
    // The delay holds the second answer back long enough to see the refresh under way. With an
    // instant answer the loading flag could be set and cleared between two polls.
    slow.delayMs = 400;
    jira.setRoutes({slow});
    bloc.refresh(u"DEMO-7"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc.entries()->loading(); }));
    EXPECT_EQ(bloc.entries()->rowCount(), 1);
    EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"loaded"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc.entries()->rowCount() == 2; }, std::chrono::seconds(10)));
    EXPECT_FALSE(bloc.entries()->loading());
}

} // namespace history_bloc_test
