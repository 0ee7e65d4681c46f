// The transition chooser's roads to the transition screen and its failures,
// against the fake Jira site, with a probe page where the screen opens.

#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/transition_sheet_model.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// One transition to "In Progress"; with `fields` it asks for input first.
QByteArray transitions(bool fields)
{
    const QByteArray screen = fields ? R"(, "fields": {"resolution": {"required": true, "name": "Resolution"}})" : "";
    return R"({"transitions": [{"id": "21", "name": "Start work", "hasScreen": true, "to": {"name": "In Progress",
        "id": "3", "statusCategory": {"id": 4, "key": "indeterminate", "name": "In Progress"}})" + screen + "}]}";
}

class TransitionSheetPaths : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        TransitionSheetModel::setTransitionScreen(testPage(u"TransitionScreenProbe.qml"_s));
    }
    void TearDown() override
    {
        TransitionSheetModel::setTransitionScreen(
            QUrl(u"qrc:/Orvane/screens/transition_screen/view/TransitionScreen.qml"_s));
        FakeSiteTest::TearDown();
    }

    void refuseTheTransition()
    {
        jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/10001/transitions"_s, 200, transitions(false)));
        jira.addRoute(fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-1/transitions"_s, 400,
                                        R"({"errorMessages": [], "errors": {"comment": "Comment is required"}})"));
    }

    // Chooses the first row and returns once the probe screen is shown.
    void chooseFirst(NavigatorHarness &h)
    {
        ASSERT_TRUE(h.waitForItem(u"transitionRowButton0"_s));
        spin(200);
        h.click(h.item(u"transitionRowButton0"_s));
    }

    int count(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == method && r.path == path;
        return n;
    }
};

} // namespace

TEST_F(TransitionSheetPaths, aRefusedTransitionOpensTheScreenAfterTheSheetClosesAndAnswersWithIt)
{
    struct Case {
        const char *name;
        bool cloud;
        // The Data Center required-field lookup: its status, or none for the Cloud check.
        int lookupStatus;
        // What the screen closes with: its success, or nothing when left.
        bool screenDone;
    };
    const QList<Case> cases{
        {"Cloud, the transition has a screen", true, 0, true},
        {"Data Center, the lookup answers an empty list", false, 200, true},
        {"Data Center, no lookup app on the site", false, 404, true},
        {"Cloud, the screen is left without applying", true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes({});
        jira.clearRequests();
        useSite(c.cloud);
        refuseTheTransition();
        if (c.cloud)
            jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/PROJ-1/transitions"_s, 200, transitions(false)));
        else
            jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/jsu/1/workflow/fieldsrequired/transition/10001/21"_s,
                                            c.lookupStatus, c.lookupStatus == 200 ? "[]" : "Not found"));
        NavigatorHarness h;
        Pending<std::optional<QVariantMap>> chosen(
            CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"software"_s));
        chooseFirst(h);
        ASSERT_TRUE(h.waitForItem(u"transitionScreenProbe"_s));
        EXPECT_TRUE(h.waitForNoItem(u"loadingIndicator"_s));
        EXPECT_TRUE(h.waitForNoItem(u"transitionSheet"_s));
        // The refusal is no answer: the chooser waits for the screen.
        EXPECT_FALSE(chosen.done());
        QQuickItem *probe = h.item(u"transitionScreenProbe"_s);
        EXPECT_TRUE(probe->property("isCommentRequired").toBool());
        EXPECT_EQ(probe->property("issueKey").toString(), u"PROJ-1"_s);
        EXPECT_EQ(probe->property("transitionId").toLongLong(), 21);
        EXPECT_EQ(probe->property("targetStatusName").toString(), u"In Progress"_s);
        if (!c.cloud) {
            EXPECT_EQ(count(u"GET"_s, u"/rest/jsu/1/workflow/fieldsrequired/transition/10001/21"_s), 1);
        }
        h.save(u"transition_screen_opened"_s);
        if (!c.screenDone)
            probe->setProperty("answer", QVariant());
        h.click(probe);
        EXPECT_TRUE(h.waitForNoItem(u"transitionScreenProbe"_s));
        ASSERT_TRUE(waitUntil([&] { return chosen.done(); }, std::chrono::seconds(10)));
        if (!c.screenDone) {
            EXPECT_FALSE(chosen.value());
            continue;
        }
        ASSERT_TRUE(chosen.value());
        EXPECT_EQ(chosen.value()->value(u"result"_s).toInt(), 204);
        EXPECT_EQ(chosen.value()->value(u"name"_s).toString(), u"In Progress"_s);
        EXPECT_EQ(chosen.value()->value(u"statusCategory"_s).toMap().value(u"id"_s).toInt(), 4);
    }
}

TEST_F(TransitionSheetPaths, aTransitionAskingForInputPassesTheScreensAnswer)
{
    jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/10001/transitions"_s, 200, transitions(true)));
    NavigatorHarness h;

    // An issue list gets the screen's result with the new status.
    Pending<std::optional<QVariantMap>> listed(
        CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"software"_s));
    chooseFirst(h);
    ASSERT_TRUE(h.waitForItem(u"transitionScreenProbe"_s));
    EXPECT_FALSE(h.item(u"transitionScreenProbe"_s)->property("isCommentRequired").toBool());
    EXPECT_TRUE(h.item(u"transitionScreenProbe"_s)->property("transitionFields").toString().contains(u"resolution"_s));
    h.click(h.item(u"transitionScreenProbe"_s));
    ASSERT_TRUE(waitUntil([&] { return listed.done(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(listed.value());
    EXPECT_EQ(listed.value()->value(u"result"_s).toInt(), 204);
    EXPECT_EQ(listed.value()->value(u"name"_s).toString(), u"In Progress"_s);
    EXPECT_EQ(count(u"POST"_s, u"/rest/api/2/issue/PROJ-1/transitions"_s), 0);

    // A Product Discovery idea gets the screen's whole answer as "value", without the icon.
    ASSERT_TRUE(h.waitIdle());
    Pending<std::optional<QVariantMap>> idea(
        CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"product_discovery"_s, true));
    chooseFirst(h);
    ASSERT_TRUE(h.waitForItem(u"transitionScreenProbe"_s));
    h.click(h.item(u"transitionScreenProbe"_s));
    ASSERT_TRUE(waitUntil([&] { return idea.done(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(idea.value());
    EXPECT_EQ(idea.value()->value(u"value"_s).toMap().value(u"result"_s).toInt(), 204);
    EXPECT_FALSE(idea.value()->contains(u"iconUrl"_s));
    EXPECT_FALSE(idea.value()->contains(u"result"_s));
}

TEST_F(TransitionSheetPaths, aFailedLoadSaysWhyAndRetryReadsAgainOrCloseLeaves)
{
    const QString path = u"/rest/api/2/issue/10001/transitions"_s;
    jira.addRoute(fake::Route::json(u"GET"_s, path, 403,
                                    R"({"errorMessages":["You may not transition this issue."],"errors":{}})"));
    NavigatorHarness h;
    Pending<std::optional<QVariantMap>> retried(
        CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"software"_s));
    ASSERT_TRUE(h.waitForItem(u"transitionSheetFailureMessage"_s));
    EXPECT_EQ(h.item(u"transitionSheetFailureMessage"_s)->property("text").toString(),
              u"You may not transition this issue."_s);
    EXPECT_EQ(h.item(u"transitionRow0"_s), nullptr);
    EXPECT_FALSE(retried.done());
    h.save(u"transition_sheet_failed"_s);
    // Retry, with the site answering again: the rows replace the reason.
    jira.setRoutes({fake::Route::json(u"GET"_s, path, 200, transitions(false))});
    h.click(h.item(u"transitionSheetFailureRetry"_s));
    ASSERT_TRUE(h.waitForItem(u"transitionRow0"_s));
    EXPECT_TRUE(h.waitForNoItem(u"transitionSheetFailureMessage"_s));
    EXPECT_EQ(count(u"GET"_s, path), 2);
    h.clickAt(QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return retried.done(); }));
    EXPECT_FALSE(retried.value());

    // Close leaves without a choice; an error page's markup is never shown.
    jira.setRoutes({fake::Route::json(u"GET"_s, path, 500, "<html><title>500 Internal Server Error</title></html>")});
    Pending<std::optional<QVariantMap>> closed(
        CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"software"_s));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *message = h.item(u"transitionSheetFailureMessage"_s);
        return message && !message->property("text").toString().isEmpty();
    }));
    EXPECT_FALSE(h.item(u"transitionSheetFailureMessage"_s)->property("text").toString().contains(u"<"_s));
    h.click(h.item(u"transitionSheetFailureClose"_s));
    ASSERT_TRUE(waitUntil([&] { return closed.done(); }));
    EXPECT_FALSE(closed.value());
}

TEST_F(TransitionSheetPaths, anUnansweredTransitionClosesWithoutAResult)
{
    jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/10001/transitions"_s, 200, transitions(false)));
    jira.addRoute([] {
        auto r = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-1/transitions"_s, 204, QByteArray());
        r.drop = true;
        return r;
    }());
    NavigatorHarness h;
    Pending<std::optional<QVariantMap>> dropped(
        CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"software"_s));
    chooseFirst(h);
    ASSERT_TRUE(waitUntil([&] { return dropped.done(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(dropped.value());
    EXPECT_TRUE(h.waitForNoItem(u"loadingIndicator"_s));
    EXPECT_TRUE(waitUntil([&] { return h.item(u"toastMessage"_s) != nullptr; }));
}

// A transition whose connection closes unanswered is sent once, and what is
// told is the status the issue read back has.
TEST_F(TransitionSheetPaths, aLostAnswerIsToldByTheStatusReadBack)
{
    struct Case {
        const char *name;
        int readStatus;
        QByteArray issue; // what the read-back finds
        bool moved;       // the chooser answers with the new status
        QString toast;
    };
    const Case cases[] = {
        {"moved", 200, R"({"key":"PROJ-1","fields":{"status":{"id":"3","name":"In Progress"}}})", true,
         u"The site did not answer, but the issue has the new status."_s},
        {"not moved", 200, R"({"key":"PROJ-1","fields":{"status":{"id":"1","name":"To Do"}}})", false,
         u"The site did not answer, and the issue keeps its status. Change it again."_s},
        {"read-back fails", 500, "{}", false,
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes({});
        jira.clearRequests();
        jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/10001/transitions"_s, 200, transitions(false)));
        jira.addRoute(fake::Route::json(u"GET"_s, u"/rest/api/2/issue/PROJ-1"_s, c.readStatus, c.issue));
        auto dropped = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/PROJ-1/transitions"_s, 204, QByteArray());
        dropped.drop = true;
        jira.addRoute(dropped);
        NavigatorHarness h;
        Pending<std::optional<QVariantMap>> chosen(
            CommonFunctions::issueTransition(10001, u"PROJ-1"_s, [] {}, u"software"_s));
        chooseFirst(h);
        ASSERT_TRUE(waitUntil([&] { return chosen.done(); }, std::chrono::seconds(20)));
        EXPECT_EQ(chosen.value().has_value(), c.moved);
        ASSERT_TRUE(waitUntil([&] { return h.item(u"toastMessage"_s) != nullptr; }));
        EXPECT_EQ(h.item(u"toastMessage"_s)->property("text").toString(), c.toast);
        EXPECT_EQ(count(u"POST"_s, u"/rest/api/2/issue/PROJ-1/transitions"_s), 1);
    }
}
