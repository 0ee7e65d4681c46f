// Worklog history against the local fake Jira: grouping by start day, the
// one-time tip, and the edit and delete dialogs' parameters, bodies and outcomes.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/log_work_history_screen/bloc/log_work_history_bloc.h"
#include "app/screens/log_work_history_screen/view/worklog_edit_controllers.h"

#include <QSignalSpy>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

QString queryText(const network::EstimateParams &params)
{
    QStringList out;
    for (const auto &[name, value] : params)
        out << name + u'=' + value;
    return out.join(u'&');
}

class LogWorkHistoryTest : public RequestPinTest
{
protected:
    static QString kind(const LogWorkHistoryBloc &bloc) { return bloc.stateMap().value(u"kind"_s).toString(); }
};

TEST_F(LogWorkHistoryTest, groupsByStartDayInReplyOrderAndShowsTheTipOnce)
{
    useAccount(false);
    jira.setRoutes({
        Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200, R"({"worklogs":[
            {"id":"1","started":"2026-05-03T09:00:00.000+0000","timeSpentSeconds":3600,"timeSpent":"1h",
             "author":{"displayName":"Mia","emailAddress":"mia@example.com","avatarUrls":{"48x48":"https://a.test/xsmall/m.png"}}},
            {"id":"2","started":"2026-05-04T09:00:00.000+0000","timeSpentSeconds":60},
            {"id":"3","started":"2026-05-03T17:30:00.000+0000","timeSpentSeconds":1800}]})"),
        Route::json("GET", "/rest/api/2/issue/ABC-2/worklog", 200, R"({"worklogs":[{"id":"9","started":"2026-05-05T09:00:00.000+0000"}]})"),
        Route::json("GET", "/rest/api/2/issue/ABC-3/worklog", 500, R"({"errorMessages":["down"]})"),
    });
    LogWorkHistoryBloc bloc;
    bloc.initialize(u"ABC-1"_s);
    ASSERT_TRUE(waitUntil([&] { return kind(bloc) == u"loaded"_s; }));
    const auto &loaded = std::get<LogWorkHistoryLoaded>(bloc.state());
    ASSERT_EQ(loaded.worklogGroups.size(), 2);
    EXPECT_EQ(loaded.worklogGroups[0].size(), 2);
    EXPECT_EQ(loaded.worklogGroups[0][0].id, u"1"_s);
    EXPECT_EQ(loaded.worklogGroups[0][1].id, u"3"_s);
    EXPECT_EQ(loaded.worklogGroups[1][0].id, u"2"_s);
    EXPECT_TRUE(loaded.showOnboardingTips);
    const auto groups = bloc.stateMap().value(u"groups"_s).toList();
    const auto first = groups[0].toMap();
    EXPECT_EQ(first.value(u"totalText"_s).toString(), u"1h 30m"_s);
    const auto row = first.value(u"worklogs"_s).toList()[0].toMap();
    EXPECT_EQ(row.value(u"authorName"_s).toString(), u"Mia"_s);
    EXPECT_EQ(row.value(u"avatarUrl"_s).toString(), u"https://a.test/xxxlarge/m.png"_s);
    EXPECT_EQ(groups[1].toMap().value(u"worklogs"_s).toList()[0].toMap().value(u"authorEmail"_s), u""_s);

    // Once shown, the tip stays off; a group without seconds shows no total.
    bloc.onboardingTipShown();
    bloc.initialize(u"ABC-2"_s);
    ASSERT_TRUE(waitUntil([&] {
        return kind(bloc) == u"loaded"_s && std::get<LogWorkHistoryLoaded>(bloc.state()).worklogGroups[0][0].id == u"9"_s;
    }));
    EXPECT_FALSE(bloc.stateMap().value(u"showOnboardingTips"_s).toBool());
    EXPECT_FALSE(local_data::SharedPreferenceWrapper::getShowWorkLogOnboardingTips());
    EXPECT_EQ(bloc.stateMap().value(u"groups"_s).toList()[0].toMap().value(u"totalText"_s).toString(), u""_s);

    bloc.initialize(u"ABC-3"_s);
    ASSERT_TRUE(waitUntil([&] { return kind(bloc) == u"error"_s; }));
    EXPECT_FALSE(bloc.stateMap().value(u"message"_s).toString().isEmpty());
}

// The edit dialog stays open above the history after a save: the history
// reads the issue's worklogs again, so the row behind the dialog shows the
// time the site now holds. Writes to another issue, or after the page is
// gone, read nothing.
TEST_F(LogWorkHistoryTest, anEditSavedFromTheDialogReloadsTheHistoryBehindIt)
{
    useAccount(false);
    const auto worklogs = [](const char *spent, int seconds) {
        return Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200,
                           QByteArray(R"({"worklogs":[{"id":"1","started":"2026-05-03T09:00:00.000+0000","timeSpent":")")
                               + spent + R"(","timeSpentSeconds":)" + QByteArray::number(seconds) + "}]}");
    };
    jira.setRoutes({worklogs("2h", 7200)});
    LogWorkHistoryBloc bloc;
    bloc.initialize(u"ABC-1"_s);
    ASSERT_TRUE(waitUntil([&] { return kind(bloc) == u"loaded"_s; }));
    const auto spentShown = [&] {
        if (kind(bloc) != u"loaded"_s)
            return QString();
        return std::get<LogWorkHistoryLoaded>(bloc.state()).worklogGroups[0][0].timeSpent.value_or(QString());
    };
    EXPECT_EQ(spentShown(), u"2h"_s);

    jira.setRoutes({Route::json("PUT", "/rest/api/2/issue/ABC-1/worklog/1", 200, R"({"id":"1","timeSpent":"3h"})"),
                    Route::json("PUT", "/rest/api/2/issue/ABC-2/worklog/7", 200, R"({"id":"7","timeSpent":"1h"})"),
                    worklogs("3h", 10800)});
    jira.clearRequests();
    UpdateWorkLogHistoryController edit;
    edit.setProperty("issueKey", u"ABC-1"_s);
    edit.setProperty("worklogId", u"1"_s);
    edit.setProperty("started", u"2026-05-03T09:00:00.000+0000"_s);
    edit.setTimeSpentText(u"3h"_s);
    QSignalSpy saved(&edit, &UpdateWorkLogHistoryController::saved);
    QStringList kinds;
    QObject::connect(&bloc, &LogWorkHistoryBloc::stateChanged, [&] { kinds << kind(bloc); });
    edit.save();
    ASSERT_TRUE(waitUntil([&] { return !saved.isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return spentShown() == u"3h"_s; })) << spentShown().toStdString();
    EXPECT_FALSE(kinds.contains(u"initial"_s)) << "the rows stay while the list is read again";

    const auto historyReads = [&] {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"GET"_s && r.path.endsWith(u"/worklog"_s) ? 1 : 0;
        return n;
    };
    const auto saveOnce = [&](const QString &key, const QString &id) {
        UpdateWorkLogHistoryController other;
        other.setProperty("issueKey", key);
        other.setProperty("worklogId", id);
        other.setProperty("started", u"2026-05-03T09:00:00.000+0000"_s);
        other.setTimeSpentText(u"1h"_s);
        QSignalSpy done(&other, &UpdateWorkLogHistoryController::saved);
        other.save();
        EXPECT_TRUE(waitUntil([&] { return !done.isEmpty(); }));
        // the hub delivers on a later turn of the event loop
        QTest::qWait(50);
    };
    const int reads = historyReads();
    saveOnce(u"ABC-2"_s, u"7"_s);
    EXPECT_EQ(historyReads(), reads) << "another issue's worklog reads nothing";
    bloc.leave(u"ABC-1"_s);
    saveOnce(u"ABC-1"_s, u"1"_s);
    EXPECT_EQ(historyReads(), reads) << "with the page gone nothing is read";
}

TEST_F(LogWorkHistoryTest, editChoosesParametersAndKeepsTheOriginalStart)
{
    UpdateWorkLogHistoryController edit;
    edit.setProperty("worklogId", u"10001"_s);
    edit.setProperty("issueKey", u"ABC-1"_s);
    edit.setProperty("originalTimeSpent", u"1d 2h"_s);
    edit.setProperty("started", u"2026-05-03T10:15:30.250+0530"_s);
    edit.setProperty("comment", u"Wrote the report"_s);

    // The worklog's own start is the shown value before any pick (Jira's
    // offset without a colon included).
    ASSERT_TRUE(edit.startValue().isValid());
    EXPECT_EQ(edit.startValue().toUTC(), QDateTime(QDate(2026, 5, 3), QTime(4, 45, 30, 250), Qt::UTC));

    EXPECT_EQ(queryText(edit.params()), u""_s);
    edit.setProperty("newEstimate", u"3h & more"_s);
    EXPECT_EQ(queryText(edit.params()), u"adjustEstimate=new&newEstimate=3h & more"_s);
    edit.toggleUseExistingEstimate();
    EXPECT_EQ(queryText(edit.params()), u"adjustEstimate=leave"_s);
    edit.toggleAdjustAutomatically(); // refused while the other box is ticked
    EXPECT_FALSE(edit.adjustAutomatically());
    edit.toggleUseExistingEstimate();
    edit.toggleAdjustAutomatically();
    EXPECT_EQ(queryText(edit.params()), u"adjustEstimate=auto"_s);

    // Untouched: the worklog's own time spent by the token sum, its start unchanged.
    auto body = edit.body();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->serialize(), QByteArray(R"({"comment":"Wrote the report","started":"2026-05-03T10:15:30.250+0530","timeSpentSeconds":36000})"));
    const std::pair<const char *, std::optional<qint64>> spent[] = {
        {"1.5h", 5400}, {"2h 30m", 9000}, {"1,5h", std::nullopt}, {"90", std::nullopt}, {"", std::nullopt}};
    for (const auto &[text, seconds] : spent) {
        edit.setTimeSpentText(QString::fromUtf8(text));
        const auto b = edit.body();
        EXPECT_EQ(b.has_value(), seconds.has_value()) << text;
        if (b && seconds) {
            EXPECT_EQ(b->node().integer("timeSpentSeconds"), *seconds) << text;
        }
    }
    // A new pick is written in the local zone's form.
    edit.setTimeSpentText(u"1h"_s);
    const QDateTime picked(QDate(2026, 5, 4), QTime(8, 0), Qt::UTC);
    edit.setPickedStart(picked);
    EXPECT_EQ(edit.body()->node().text("started"), u"2026-05-04T08:00:00.000+0000"_s);
}

TEST_F(LogWorkHistoryTest, editSucceedsOnlyOn200AndRefusesBadTimeBeforeSending)
{
    useAccount(true);
    UpdateWorkLogHistoryController edit;
    edit.setProperty("worklogId", u"10001"_s);
    edit.setProperty("issueKey", u"ABC-1"_s);
    edit.setProperty("originalTimeSpent", u"1h"_s);
    edit.setProperty("started", u"2026-05-03T10:15:30.000-0300"_s);
    edit.setProperty("newEstimate", u"2h"_s);
    QSignalSpy toasts(&edit, &UpdateWorkLogHistoryController::toast);
    QSignalSpy warnings(&edit, &UpdateWorkLogHistoryController::warning);

    edit.setTimeSpentText(u"90"_s);
    edit.save();
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_FALSE(edit.saving());
    EXPECT_TRUE(jira.requests().isEmpty());

    edit.setTimeSpentText(u"1.5h"_s);
    const std::tuple<int, QByteArray, QString> replies[] = {
        {200, R"({"id":"10001"})", u"Work log edited successfully"_s},
        {201, R"({"id":"10001"})", u"The work log was not updated: The request failed. Try again."_s},
        {400, R"({"errors":{"timeLogged":"Worklog must not be null."}})", u"The work log was not updated: Worklog must not be null."_s},
        {400, R"({"errorMessages":["You do not have the permission"],"errors":{}})",
         u"The work log was not updated: You do not have the permission"_s},
        {502, "<html>Bad gateway</html>",
         u"The work log was not updated: A gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s},
    };
    for (const auto &[status, reply, text] : replies) {
        SCOPED_TRACE(status);
        toasts.clear();
        jira.clearRequests();
        jira.setRoutes({Route::json("PUT", "/rest/api/2/issue/ABC-1/worklog/10001", status, reply)});
        edit.save();
        EXPECT_TRUE(edit.saving());
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
        EXPECT_FALSE(edit.saving());
        EXPECT_EQ(toasts.first().first().toString(), text);
    }
    const auto sent = jira.requests().first();
    EXPECT_EQ(decodedQuery(sent.query), u"adjustEstimate=new&newEstimate=2h"_s);
    EXPECT_EQ(sent.body, QByteArray(R"({"comment":"","started":"2026-05-03T10:15:30.000-0300","timeSpentSeconds":5400})"));
}

TEST_F(LogWorkHistoryTest, deleteParametersAndOutcomes)
{
    DeleteWorkLogHistoryController del;
    EXPECT_TRUE(del.params().isEmpty());
    del.setProperty("increaseBy", u"2h"_s);
    EXPECT_EQ(queryText(del.params()), u"adjustEstimate=manual&increaseBy=2h"_s);
    del.setProperty("setTo", u"1d"_s);
    EXPECT_EQ(queryText(del.params()), u"adjustEstimate=new&newEstimate=1d"_s);
    del.toggleUseExistingEstimate();
    EXPECT_EQ(queryText(del.params()), u"adjustEstimate=leave"_s);
    del.toggleUseExistingEstimate();
    del.toggleAdjustAutomatically();
    EXPECT_EQ(queryText(del.params()), u"adjustEstimate=auto"_s) << "the typed texts are ignored";

    useAccount(false);
    DeleteWorkLogHistoryController empty;
    empty.setProperty("worklogId", u"10001"_s);
    empty.setProperty("issueKey", u"ABC-1"_s);
    QSignalSpy emptyClosed(&empty, &DeleteWorkLogHistoryController::closeRequested);
    QSignalSpy emptyToasts(&empty, &DeleteWorkLogHistoryController::toast);
    // Nothing chosen while both boxes show unticked: nothing is sent, and the
    // toast asks for a choice; the dialog stays with its action.
    jira.setRoutes({Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", 204, "")});
    empty.deleteWorklog();
    ASSERT_EQ(emptyToasts.size(), 1);
    EXPECT_EQ(emptyToasts.first().first().toString(), u"fill at least one field"_s);
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_TRUE(emptyClosed.isEmpty());
    EXPECT_FALSE(empty.deleting());
    EXPECT_TRUE(empty.labelVisible());
    // Ticked, the box's choice is what goes.
    empty.toggleAdjustAutomatically();
    EXPECT_TRUE(empty.adjustAutomatically());
    empty.deleteWorklog();
    ASSERT_TRUE(waitUntil([&] { return !emptyClosed.isEmpty(); }));
    ASSERT_EQ(jira.requests().size(), 1);
    EXPECT_EQ(decodedQuery(jira.requests().last().query), u"adjustEstimate=auto"_s);
    jira.clearRequests();

    del.setProperty("worklogId", u"10001"_s);
    del.setProperty("issueKey", u"ABC-1"_s);
    QSignalSpy toasts(&del, &DeleteWorkLogHistoryController::toast);
    QSignalSpy closed(&del, &DeleteWorkLogHistoryController::closeRequested);
    jira.setRoutes({Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", 403, R"({"errorMessages":["No"]})")});
    del.deleteWorklog();
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.first().first().toString(), u"The work log was not deleted: No"_s);
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(del.labelVisible()) << "a refused delete keeps the action";
    EXPECT_FALSE(del.deleting());

    toasts.clear();
    jira.setRoutes({Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", 204, "")});
    del.deleteWorklog();
    ASSERT_TRUE(waitUntil([&] { return !closed.isEmpty(); }));
    EXPECT_EQ(toasts.first().first().toString(), u"Work log deleted successfully"_s);
    EXPECT_EQ(decodedQuery(jira.requests().last().query), u"adjustEstimate=auto"_s);
}

// An edit or a delete whose connection closes unanswered is sent once, and
// what is told is what the issue's work logs, read back, hold: the dialog
// closes only when the site holds the write.
TEST_F(LogWorkHistoryTest, aLostAnswerIsToldByTheWorkLogsReadBack)
{
    useAccount(false);
    const QByteArray edited = R"({"worklogs":[{"id":"10001","started":"2026-05-03T15:15:30.000+0200","timeSpentSeconds":5400}]})";
    const QByteArray unchanged = R"({"worklogs":[{"id":"10001","started":"2026-05-03T10:15:30.000-0300","timeSpentSeconds":3600}]})";
    const QByteArray gone = R"({"worklogs":[{"id":"10002","started":"2026-05-03T10:15:30.000-0300","timeSpentSeconds":60}]})";
    const QString unknown = u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s;
    struct Case {
        const char *name;
        bool edit; // else delete
        int readStatus;
        QByteArray readBack;
        bool closes;
        QString words;
    };
    const Case cases[] = {
        {"edit held (the same start in another offset)", true, 200, edited, true,
         u"The site did not answer, but it holds your change to the work log."_s},
        {"edit not held", true, 200, unchanged, false,
         u"The site did not answer, and it does not hold your change to the work log. Save it again."_s},
        {"edit, read-back fails", true, 500, "{}", false, unknown},
        {"delete held", false, 200, gone, true, u"The site did not answer, but the work log is deleted."_s},
        {"delete not held", false, 200, unchanged, false,
         u"The site did not answer, and it still holds the work log. Delete it again."_s},
        {"delete, read-back fails", false, 500, "{}", false, unknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route dropped = Route::json(c.edit ? "PUT" : "DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", 200, "{}");
        dropped.drop = true;
        jira.setRoutes({dropped, Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", c.readStatus, c.readBack)});
        jira.clearRequests();
        UpdateWorkLogHistoryController edit;
        DeleteWorkLogHistoryController del;
        QObject *dialog = c.edit ? static_cast<QObject *>(&edit) : &del;
        dialog->setProperty("issueKey", u"ABC-1"_s);
        dialog->setProperty("worklogId", u"10001"_s);
        QSignalSpy toasts(dialog, SIGNAL(toast(QString)));
        QSignalSpy closed(dialog, c.edit ? SIGNAL(saved()) : SIGNAL(closeRequested()));
        if (c.edit) {
            edit.setProperty("started", u"2026-05-03T10:15:30.000-0300"_s);
            edit.setTimeSpentText(u"1.5h"_s);
            edit.save();
        } else {
            del.toggleAdjustAutomatically();
            del.deleteWorklog();
        }
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts.first().first().toString(), c.words);
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0);
        EXPECT_FALSE(c.edit ? edit.saving() : del.deleting());
        int writes = 0;
        for (const auto &r : jira.requests())
            writes += r.path.endsWith(u"/worklog/10001"_s);
        EXPECT_EQ(writes, 1);
    }
}

// An edit or a delete that waits: the dialog says it waits; Cancel stops the
// wait, not the write (sent once), and what is told is what the work logs,
// read back, hold; the late answer tells nothing more.
TEST_F(LogWorkHistoryTest, aWriteThatWaitsIsStoppedAndToldByTheWorkLogsReadBack)
{
    useAccount(false);
    const QByteArray edited = R"({"worklogs":[{"id":"10001","started":"2026-05-03T10:15:30.000-0300","timeSpentSeconds":5400}]})";
    const QByteArray unchanged = R"({"worklogs":[{"id":"10001","started":"2026-05-03T10:15:30.000-0300","timeSpentSeconds":3600}]})";
    const QByteArray gone = R"({"worklogs":[]})";
    const QString notYet =
        u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s;
    struct Case {
        const char *name;
        bool edit; // else delete
        QByteArray readBack;
        bool closes;
        QString words;
    };
    const Case cases[] = {
        {"edit held", true, edited, true, u"The site did not answer, but it holds your change to the work log."_s},
        {"edit not yet held", true, unchanged, false, notYet},
        {"delete held", false, gone, true, u"The site did not answer, but the work log is deleted."_s},
        {"delete not yet held", false, unchanged, false, notYet},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route slow = Route::json(c.edit ? "PUT" : "DELETE", "/rest/api/2/issue/ABC-1/worklog/10001", c.edit ? 200 : 204,
                                 c.edit ? "{}" : "");
        slow.delayMs = 800;
        jira.setRoutes({slow, Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200, c.readBack)});
        jira.clearRequests();
        UpdateWorkLogHistoryController edit;
        DeleteWorkLogHistoryController del;
        QObject *dialog = c.edit ? static_cast<QObject *>(&edit) : &del;
        dialog->setProperty("issueKey", u"ABC-1"_s);
        dialog->setProperty("worklogId", u"10001"_s);
        QSignalSpy toasts(dialog, SIGNAL(toast(QString)));
        QSignalSpy closed(dialog, c.edit ? SIGNAL(saved()) : SIGNAL(closeRequested()));
        QSignalSpy heard(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        const auto writes = [&] {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.path.endsWith(u"/worklog/10001"_s);
            return n;
        };
        if (c.edit) {
            edit.setProperty("started", u"2026-05-03T10:15:30.000-0300"_s);
            edit.setTimeSpentText(u"1.5h"_s);
            edit.save();
        } else {
            del.toggleAdjustAutomatically();
            del.deleteWorklog();
        }
        ASSERT_TRUE(waitUntil([&] { return writes() == 1; }));
        EXPECT_TRUE(dialog->property("waiting").toBool());
        QMetaObject::invokeMethod(dialog, "stopWaiting");
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts.first().first().toString(), c.words);
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0);
        EXPECT_FALSE(dialog->property("waiting").toBool());
        EXPECT_FALSE(c.edit ? edit.saving() : del.deleting()) << "the form takes input again";
        // The late answer: the issue's views hear of it; the dialog tells nothing more.
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
        spin(50);
        EXPECT_EQ(toasts.size(), 1);
        EXPECT_EQ(writes(), 1) << "one press, one write";
    }
}

} // namespace
