// The log-work, worklog history, edit and delete views in the navigator's
// offscreen window, through the app-wide blocs and the real REST calls to the
// local fake Jira; each passed screen is saved as a picture.

#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/repositories/request_pin_support.h"

#include "app/app_util/app_clock.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/main/app_recovery_ui.h"
#include "app/bloc/bloc_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kLogWorkScreen(u"qrc:/Orvane/screens/log_work_screen/view/LogWorkScreen.qml"_s);
const QUrl kHistoryScreen(u"qrc:/Orvane/screens/log_work_history_screen/view/LogWorkHistoryScreen.qml"_s);

QByteArray trackingReply(const char *tracking)
{
    return QByteArray(R"({"issues":[{"key":"ABC-1","fields":{"timetracking":)") + tracking + "}}]}";
}

const char *kTracking = R"({"originalEstimate":"1d","remainingEstimate":"6h","timeSpent":"2h",
    "originalEstimateSeconds":28800,"remainingEstimateSeconds":21600,"timeSpentSeconds":7200})";

// The first author's avatar lies on the site itself.
QByteArray worklogsOf(const QString &site)
{
    QByteArray body = R"({"startAt":0,"maxResults":20,"total":3,"worklogs":[
    {"id":"100","started":"2026-05-03T09:00:00.000+0200","timeSpentSeconds":3600,"timeSpent":"1h","comment":"Review",
     "author":{"displayName":"Mia Berg","emailAddress":"mia@example.com","avatarUrls":{"48x48":"SITE/secure/useravatar?size=xsmall&avatarId=7"}}},
    {"id":"101","started":"2026-05-04T10:00:00.000+0200","timeSpentSeconds":28800,"timeSpent":"1d",
     "author":{"displayName":"Tom Vik"}},
    {"id":"102","started":"2026-05-03T17:30:00.000+0200","timeSpentSeconds":1800,"timeSpent":"30m",
     "author":{"displayName":"Mia Berg","emailAddress":"mia@example.com"}}]})";
    return body.replace("SITE", site.toUtf8());
}

class LogWorkViewsTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        local_data::PreferenceStore::reload();
        BlocRegistry::instance()->resetForTests();
        wireToastAndRecoverySeams();
        harness = std::make_unique<NavigatorHarness>(QSize(1100, 800));
        ASSERT_TRUE(harness->error.isEmpty()) << harness->error.toStdString();
    }
    void TearDown() override
    {
        AppClock::reset();
        spin(20);
        DelightToastBar::removeAll();
        harness.reset();
        BlocRegistry::instance()->resetForTests();
        RequestPinTest::TearDown();
    }

    // Also finds the items of popups (menus, pickers, notices) above the page.
    QQuickItem *item(const QString &name) const { return findVisibleItem(harness->view->contentItem(), name); }
    QQuickItem *need(const QString &name) const
    {
        EXPECT_TRUE(waitUntil([&] { return item(name) != nullptr; })) << "no visible " << name.toStdString();
        return item(name);
    }
    void click(const QString &name) const
    {
        if (QQuickItem *target = need(name))
            harness->click(target);
    }
    void type(const QString &inputName, const QString &text) const
    {
        QQuickItem *input = need(inputName);
        if (!input)
            return;
        harness->click(input);
        ASSERT_TRUE(waitUntil([&] { return input->hasActiveFocus(); })) << inputName.toStdString();
        for (const QChar ch : text)
            QTest::keyClick(harness->view.get(), ch.toLatin1());
    }
    QString textOf(const QString &name) const
    {
        QQuickItem *target = need(name);
        return target ? target->property("text").toString() : QString();
    }
    QStringList toastTexts() const
    {
        QStringList out;
        for (DelightToastBar *bar : DelightToastBar::shownToastBars())
            out << bar->contentProperties().value(u"message"_s).toString();
        return out;
    }
    QList<fake::RecordedRequest> requestsTo(const QString &method, const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests()) {
            if (r.method == method && r.path == path)
                out << r;
        }
        return out;
    }
    // Waits for the alert dialog and returns its title and message.
    QPair<QString, QString> alert() const
    {
        need(u"alertDialog"_s);
        return {textOf(u"dialogTitle"_s), textOf(u"dialogMessage"_s)};
    }
    void dismissAlert() const
    {
        click(u"dialogSubmit"_s);
        waitUntil([&] { return item(u"alertDialog"_s) == nullptr; });
    }
    void openLogWork()
    {
        harness->navigator()->pushRoute(kLogWorkScreen, {{u"issueKey"_s, u"ABC-1"_s}});
        need(u"logWorkForm"_s);
        harness->waitIdle();
        spin(600); // the form's slide-in
    }

    std::unique_ptr<NavigatorHarness> harness;
};

TEST_F(LogWorkViewsTest, cloudLogWorkSendsADocumentCommentAndShowsTheNewFigures)
{
    useAccount(true);
    AppClock::setNow(QDateTime(QDate(2026, 12, 27), QTime(10, 0)));
    jira.setRoutes({Route::json("POST", "/rest/api/3/search/jql", 200, trackingReply(kTracking)),
                    Route::json("POST", "/rest/api/3/issue/ABC-1/worklog", 201, "{}")});
    openLogWork();
    EXPECT_EQ(textOf(u"logWorkDateText"_s), u"Sun, 12/27/2026"_s) << "today, in the language's date form";
    EXPECT_EQ(textOf(u"logWorkLogged"_s), u"Logged: 2h"_s);
    EXPECT_EQ(textOf(u"logWorkOriginalEstimate"_s), u"Original Estimate: 1d"_s);
    EXPECT_EQ(item(u"logWorkClock"_s)->property("name").toString(), u"twentyfiveToFourtyPercentClock"_s);
    EXPECT_EQ(textOf(u"remainingEstimateInput"_s), u"6h"_s);
    harness->save(u"log_work_form"_s);

    // A time spent that is not entirely a duration is refused before anything is sent.
    type(u"timeSpentInput"_s, u"2h abc"_s);
    click(u"pageAction"_s);
    EXPECT_EQ(textOf(u"invalidDataTitle"_s), u"Invalid Data"_s);
    EXPECT_EQ(textOf(u"invalidDataMessage"_s), u"(eg. 3w 4d 12h)"_s);
    spin(400); // it slides in
    harness->save(u"log_work_invalid_duration"_s);
    EXPECT_TRUE(requestsTo(u"POST"_s, u"/rest/api/3/issue/ABC-1/worklog"_s).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return item(u"invalidDataTitle"_s) == nullptr; }, std::chrono::seconds(6)))
        << "the notice closes by itself";

    QQuickItem *spent = need(u"timeSpentInput"_s);
    spent->setProperty("text", QString());
    type(u"timeSpentInput"_s, u"1h 30m"_s);
    type(u"descriptionInput"_s, u"Fixed it"_s);
    click(u"pageAction"_s);
    const auto [title, message] = alert();
    EXPECT_EQ(title, u"Success"_s);
    EXPECT_EQ(message, u"Log time added successfully"_s);
    harness->save(u"log_work_success"_s);
    dismissAlert();

    const auto posts = requestsTo(u"POST"_s, u"/rest/api/3/issue/ABC-1/worklog"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].query, QString()) << "the estimate was not changed";
    const QJsonObject body = QJsonDocument::fromJson(posts[0].body).object();
    EXPECT_EQ(body.value("timeSpentSeconds").toInt(), 5400);
    EXPECT_EQ(body.value("comment").toObject().value("type").toString(), u"doc"_s);
    EXPECT_EQ(body.value("comment")["content"][0]["content"][0]["text"].toString(), u"Fixed it"_s);

    // The figures are updated locally and the form starts over.
    EXPECT_TRUE(waitUntil([&] { return textOf(u"logWorkLogged"_s) == u"Logged: 3h 30m"_s; }));
    EXPECT_EQ(textOf(u"remainingEstimateInput"_s), u"4h 30m"_s);
    EXPECT_EQ(textOf(u"timeSpentInput"_s), QString());
    EXPECT_EQ(requestsTo(u"POST"_s, u"/rest/api/3/search/jql"_s).size(), 1) << "nothing was read back";

    // Back hands the form's time tracking to the opener.
    NavigatorRoute *route = harness->navigator()->topRoute();
    QVariant result;
    QObject::connect(route, &NavigatorRoute::finished, [&](const QVariant &v) { result = v; });
    click(u"backButton"_s);
    ASSERT_TRUE(waitUntil([&] { return result.isValid(); }));
    EXPECT_EQ(result.toMap().value(u"timeSpentSeconds"_s).toLongLong(), 12600);
}

TEST_F(LogWorkViewsTest, dataCenterLogWorkSendsTheChangedEstimateAndTreatsA200AsFailure)
{
    useAccount(false);
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, trackingReply(kTracking)),
                    Route::json("POST", "/rest/api/2/issue/ABC-1/worklog", 200, "{}")});
    openLogWork();
    type(u"timeSpentInput"_s, u"2h"_s);
    QQuickItem *estimate = need(u"remainingEstimateInput"_s);
    estimate->setProperty("text", QString());
    type(u"remainingEstimateInput"_s, u"1d"_s);
    type(u"descriptionInput"_s, u"   "_s);
    click(u"pageAction"_s);
    const auto failed = alert();
    EXPECT_EQ(failed.first, u"Error"_s);
    // What did not happen, then the reason in words.
    EXPECT_EQ(failed.second, u"The work was not logged: The request failed. Try again."_s);
    dismissAlert();
    EXPECT_EQ(textOf(u"logWorkLogged"_s), u"Logged: 2h"_s) << "a refused save changes nothing";

    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, trackingReply(kTracking)),
                    Route::json("POST", "/rest/api/2/issue/ABC-1/worklog", 201, "{}")});
    jira.clearRequests();
    // The refused save kept every field as typed: Log Time again sends it.
    EXPECT_EQ(textOf(u"timeSpentInput"_s), u"2h"_s);
    EXPECT_EQ(textOf(u"remainingEstimateInput"_s), u"1d"_s);
    EXPECT_EQ(textOf(u"descriptionInput"_s), u"   "_s);
    click(u"pageAction"_s);
    EXPECT_EQ(alert().first, u"Success"_s);
    dismissAlert();
    const auto posts = requestsTo(u"POST"_s, u"/rest/api/2/issue/ABC-1/worklog"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(decodedQuery(posts[0].query), u"adjustEstimate=new&newEstimate=1d"_s);
    const QJsonObject body = QJsonDocument::fromJson(posts[0].body).object();
    EXPECT_EQ(body.value("comment").toString(), u""_s) << "blanks only: an empty plain-text comment";
    EXPECT_EQ(body.value("timeSpentSeconds").toInt(), 7200);
    EXPECT_TRUE(waitUntil([&] { return textOf(u"remainingEstimateInput"_s) == u"1d"_s; }));
    EXPECT_EQ(textOf(u"logWorkLogged"_s), u"Logged: 4h"_s);
}

TEST_F(LogWorkViewsTest, aFailedReadShowsTheErrorViewThatAPullReloads)
{
    useAccount(false);
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 500, R"({"errorMessages":["down"]})")});
    harness->navigator()->pushRoute(kLogWorkScreen, {{u"issueKey"_s, u"ABC-1"_s}});
    need(u"logWorkError"_s);
    need(u"logWorkFailure"_s);
    EXPECT_EQ(textOf(u"logWorkFailureMessage"_s), u"down"_s) << "Jira's reason, not its reply";
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, trackingReply(kTracking))});
    QQuickItem *error = need(u"logWorkError"_s);
    QMetaObject::invokeMethod(error, "reload");
    need(u"logWorkForm"_s);
    EXPECT_EQ(requestsTo(u"POST"_s, u"/rest/api/2/search"_s).size(), 2);
    const QJsonObject body = QJsonDocument::fromJson(requestsTo(u"POST"_s, u"/rest/api/2/search"_s).last().body).object();
    EXPECT_EQ(body.value("jql").toString(), u"issueKey=ABC-1"_s) << "the reload keeps the issue";
}

TEST_F(LogWorkViewsTest, historyGroupsByDayShowsTheTipOnceAndEditsAndDeletesWithConfirm)
{
    useAccount(false);
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200, worklogsOf(jira.httpUrl())),
                    Route::json("PUT", "/rest/api/2/issue/ABC-1/worklog/100", 200, R"({"id":"100"})"),
                    Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/101", 400,
                                R"({"errorMessages":["You cannot delete this worklog"]})")});
    NavigatorRoute *route = harness->navigator()->pushRoute(kHistoryScreen, {{u"issueKey"_s, u"ABC-1"_s}});
    need(u"worklogGroups"_s);
    harness->waitIdle();

    QQuickItem *groups = need(u"worklogGroups"_s);
    QStringList days;
    QStringList totals;
    for (QQuickItem *child : groups->childItems()) {
        if (QQuickItem *day = findVisibleItem(child, u"worklogDay"_s))
            days << day->property("text").toString();
        if (QQuickItem *total = findVisibleItem(child, u"worklogDayTotal"_s))
            totals << total->property("text").toString();
    }
    EXPECT_EQ(days, (QStringList{u"Sun, 5/3/2026"_s, u"Mon, 5/4/2026"_s}));
    EXPECT_EQ(totals, (QStringList{u"1h 30m"_s, u"1d"_s}));
    EXPECT_NE(item(u"worklogRow_102"_s), nullptr);
    EXPECT_TRUE(waitUntil([&] {
        const auto avatars = requestsTo(u"GET"_s, u"/secure/useravatar"_s);
        return !avatars.isEmpty() && avatars[0].queryValue(u"size"_s) == u"xxxlarge"_s &&
               avatars[0].header(u"authorization"_s) == u"Basic dXNlcjpzM2NyZXQ="_s;
    })) << "the avatar is the larger one, asked of the site with the credential";

    // The first visit shows the tip once.
    need(u"worklogSpotlight"_s);
    EXPECT_EQ(textOf(u"worklogSpotlightTip"_s), u"Tap here to log your work"_s);
    harness->save(u"worklog_history_tip"_s);
    EXPECT_FALSE(local_data::SharedPreferenceWrapper::getShowWorkLogOnboardingTips());
    click(u"worklogSpotlight"_s);
    harness->waitForNoItem(u"worklogSpotlight"_s);
    harness->save(u"worklog_history"_s);

    // Edit: the worklog's own start goes back unchanged.
    harness->click(findVisibleItem(item(u"worklogRow_100"_s), u"worklogMenuButton"_s));
    click(u"worklogEdit"_s);
    need(u"updateWorkLogHistoryScreen"_s);
    harness->waitIdle();
    spin(300);
    EXPECT_EQ(need(u"editTimeSpentInput"_s)->property("placeholderText").toString(), u"1h"_s);
    EXPECT_EQ(textOf(u"editDescriptionInput"_s), u"Review"_s);
    // The start field shows the worklog's own start, not the empty-field hint.
    EXPECT_NE(textOf(u"worklogStartText"_s), u"Select a date"_s);
    EXPECT_TRUE(textOf(u"worklogStartText"_s).contains(u"2026"_s)) << textOf(u"worklogStartText"_s).toStdString();
    type(u"editTimeSpentInput"_s, u"1,5h"_s);
    click(u"pageAction"_s);
    EXPECT_EQ(alert().first, u"Warning"_s);
    dismissAlert();
    EXPECT_TRUE(requestsTo(u"PUT"_s, u"/rest/api/2/issue/ABC-1/worklog/100"_s).isEmpty());
    need(u"editTimeSpentInput"_s)->setProperty("text", QString());
    type(u"editTimeSpentInput"_s, u"1.5h"_s);
    click(u"editUseExistingEstimate"_s);
    click(u"editAdjustAutomatically"_s); // excluded while the other is ticked
    EXPECT_FALSE(need(u"updateWorkLogHistoryScreen"_s)->property("controller").value<QObject *>()->property("adjustAutomatically").toBool());
    harness->save(u"worklog_edit"_s);
    const int readsAtSave = int(requestsTo(u"GET"_s, u"/rest/api/2/issue/ABC-1/worklog"_s).size());
    click(u"pageAction"_s);
    ASSERT_TRUE(waitUntil([&] { return toastTexts().contains(u"Work log edited successfully"_s); }));
    const auto puts = requestsTo(u"PUT"_s, u"/rest/api/2/issue/ABC-1/worklog/100"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(decodedQuery(puts[0].query), u"adjustEstimate=leave"_s);
    const QJsonObject edited = QJsonDocument::fromJson(puts[0].body).object();
    EXPECT_EQ(edited.value("started").toString(), u"2026-05-03T09:00:00.000+0200"_s);
    EXPECT_EQ(edited.value("timeSpentSeconds").toInt(), 5400);
    EXPECT_EQ(edited.value("comment").toString(), u"Review"_s);
    // The dialog stays open; the history behind it reads the edit back.
    EXPECT_TRUE(waitUntil([&] {
        return requestsTo(u"GET"_s, u"/rest/api/2/issue/ABC-1/worklog"_s).size() == readsAtSave + 1;
    })) << "the list behind the dialog is read again after the save";
    EXPECT_NE(item(u"updateWorkLogHistoryScreen"_s), nullptr);
    spin(200);
    const int readsBefore = int(requestsTo(u"GET"_s, u"/rest/api/2/issue/ABC-1/worklog"_s).size());
    click(u"backButton"_s);
    harness->waitForNoItem(u"updateWorkLogHistoryScreen"_s);
    EXPECT_TRUE(waitUntil([&] {
        return requestsTo(u"GET"_s, u"/rest/api/2/issue/ABC-1/worklog"_s).size() == readsBefore + 1;
    })) << "closing the edit reloads the list";
    need(u"worklogGroups"_s);
    EXPECT_EQ(item(u"worklogSpotlight"_s), nullptr) << "the tip shows once";

    // Delete: with nothing chosen (both boxes unticked) nothing is sent and
    // the toast asks for a choice; a refusal keeps the action; 204 closes.
    harness->click(findVisibleItem(need(u"worklogRow_101"_s), u"worklogMenuButton"_s));
    click(u"worklogDelete"_s);
    need(u"deleteWorkLogHistoryScreen"_s);
    harness->waitIdle();
    spin(300);
    click(u"pageAction"_s);
    ASSERT_TRUE(waitUntil([&] { return toastTexts().contains(u"fill at least one field"_s); }));
    spin(200);
    EXPECT_TRUE(requestsTo(u"DELETE"_s, u"/rest/api/2/issue/ABC-1/worklog/101"_s).isEmpty());
    need(u"pageAction"_s);
    type(u"deleteSetToInput"_s, u"3h"_s);
    click(u"deleteAdjustAutomatically"_s);
    harness->save(u"worklog_delete"_s);
    const qsizetype toastsBefore = toastTexts().size();
    click(u"pageAction"_s);
    ASSERT_TRUE(waitUntil([&] { return toastTexts().size() > toastsBefore; })) << "a refusal says so";
    EXPECT_FALSE(toastTexts().contains(u"Work log deleted successfully"_s));
    need(u"pageAction"_s);
    EXPECT_NE(item(u"deleteWorkLogHistoryScreen"_s), nullptr);

    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200, worklogsOf(jira.httpUrl())),
                    Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/101", 204, "")});
    click(u"pageAction"_s);
    ASSERT_TRUE(harness->waitForNoItem(u"deleteWorkLogHistoryScreen"_s));
    EXPECT_TRUE(waitUntil([&] { return toastTexts().contains(u"Work log deleted successfully"_s); }));
    const auto deletes = requestsTo(u"DELETE"_s, u"/rest/api/2/issue/ABC-1/worklog/101"_s);
    ASSERT_EQ(deletes.size(), 2);
    EXPECT_EQ(decodedQuery(deletes.first().query), u"adjustEstimate=auto"_s) << "the set-to text is ignored";
    EXPECT_EQ(decodedQuery(deletes.last().query), u"adjustEstimate=auto"_s);

    // Leaving the history hands back its flag.
    QVariant result;
    QObject::connect(route, &NavigatorRoute::finished, [&](const QVariant &v) { result = v; });
    need(u"worklogGroups"_s);
    click(u"backButton"_s);
    ASSERT_TRUE(waitUntil([&] { return result.isValid(); }));
    EXPECT_EQ(result.toMap(), (QVariantMap{{u"result"_s, false}}));
}

// A delete of the history that waits 3 s says so in its dialog; Cancel stops
// the wait, not the delete (sent once), the work logs are read back and the
// dialog, still open with its choice, says the site does not hold it yet.
TEST_F(LogWorkViewsTest, aHistoryDeleteThatWaitsOffersCancelAndTellsWhatTheSiteHolds)
{
    useAccount(false);
    Route slow = Route::json("DELETE", "/rest/api/2/issue/ABC-1/worklog/101", 204, "");
    slow.delayMs = 4500;
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200, worklogsOf(jira.httpUrl())), slow});
    harness->navigator()->pushRoute(kHistoryScreen, {{u"issueKey"_s, u"ABC-1"_s}});
    need(u"worklogGroups"_s);
    harness->waitIdle();
    if (item(u"worklogSpotlight"_s)) {
        click(u"worklogSpotlight"_s);
        harness->waitForNoItem(u"worklogSpotlight"_s);
    }
    harness->click(findVisibleItem(need(u"worklogRow_101"_s), u"worklogMenuButton"_s));
    click(u"worklogDelete"_s);
    need(u"deleteWorkLogHistoryScreen"_s);
    harness->waitIdle();
    click(u"deleteAdjustAutomatically"_s);
    const int readsBefore = int(requestsTo(u"GET"_s, u"/rest/api/2/issue/ABC-1/worklog"_s).size());
    click(u"pageAction"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"worklogDeleteWaitCancel"_s) != nullptr; }, std::chrono::seconds(6)))
        << "a wait of 3 s offers Cancel";
    EXPECT_EQ(textOf(u"worklogDeleteWaitingText"_s), u"Still waiting for the site…"_s);
    harness->save(u"worklog_delete_waiting"_s);
    click(u"worklogDeleteWaitCancel"_s);
    const QString words =
        u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s;
    ASSERT_TRUE(waitUntil([&] { return toastTexts().contains(words); })) << toastTexts().join(u" | "_s).toStdString();
    EXPECT_EQ(requestsTo(u"GET"_s, u"/rest/api/2/issue/ABC-1/worklog"_s).size(), readsBefore + 1) << "read back once";
    EXPECT_EQ(item(u"worklogDeleteWaiting"_s), nullptr);
    EXPECT_NE(item(u"deleteWorkLogHistoryScreen"_s), nullptr) << "the dialog stays with the user's choice";
    EXPECT_TRUE(need(u"deleteWorkLogHistoryScreen"_s)->property("controller").value<QObject *>()->property("adjustAutomatically").toBool());
    EXPECT_EQ(requestsTo(u"DELETE"_s, u"/rest/api/2/issue/ABC-1/worklog/101"_s).size(), 1) << "one press, one write";
}

TEST_F(LogWorkViewsTest, theHistoryPlusButtonOpensLogWorkAndReloadsWhenItCloses)
{
    useAccount(false);
    local_data::SharedPreferenceWrapper::setShowWorkLogOnboardingTips();
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200, R"({"worklogs":[]})"),
                    Route::json("POST", "/rest/api/2/search", 200, trackingReply(kTracking))});
    harness->navigator()->pushRoute(kHistoryScreen, {{u"issueKey"_s, u"ABC-1"_s}, {u"fromBoard"_s, true}});
    need(u"worklogHistoryEmpty"_s);
    EXPECT_EQ(item(u"worklogSpotlight"_s), nullptr);
    harness->waitIdle();
    click(u"logWorkFab"_s);
    need(u"logWorkForm"_s);
    spin(600);
    harness->save(u"worklog_history_log_work_dialog"_s);
    click(u"backButton"_s);
    ASSERT_TRUE(harness->waitForNoItem(u"logWorkForm"_s));
    EXPECT_TRUE(waitUntil([&] { return requestsTo(u"GET"_s, u"/rest/api/2/issue/ABC-1/worklog"_s).size() == 2; }));
}

TEST_F(LogWorkViewsTest, theHistoryNamesAWorklogItCouldNotReadUnderTheList)
{
    useAccount(false);
    local_data::SharedPreferenceWrapper::setShowWorkLogOnboardingTips();
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/ABC-1/worklog", 200,
                                R"({"startAt":0,"maxResults":20,"total":2,"worklogs":[
        {"id":"200","author":{"displayName":"Ada Admin"},"started":"2026-05-04T09:00:00.000+0200",
         "timeSpent":"1h 30m","timeSpentSeconds":5400.5},
        {"id":"201","author":{"displayName":"Bo Builder"},"started":"2026-05-04T14:00:00.000+0200",
         "timeSpent":"1h","timeSpentSeconds":3600}]})")});
    harness->navigator()->pushRoute(kHistoryScreen, {{u"issueKey"_s, u"ABC-1"_s}});
    need(u"worklogGroups"_s);
    harness->waitIdle();
    EXPECT_NE(item(u"worklogRow_201"_s), nullptr);
    EXPECT_EQ(item(u"worklogRow_200"_s), nullptr);
    QQuickItem *line = need(u"worklogHistoryUnreadable"_s);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->property("shownText").toString(), u"1 worklog could not be shown: 200"_s);
    // Under the day's group, not over it.
    QQuickItem *groups = need(u"worklogGroups"_s);
    EXPECT_GE(line->mapToScene(QPointF(0, 0)).y(), groups->mapToScene(QPointF(0, groups->height())).y());
    harness->save(u"worklog_history_unreadable"_s);
}

} // namespace
