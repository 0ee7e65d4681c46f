// The issue actions' dispatcher in list and details mode, with the navigator
// in an offscreen window: the event each key posts, the screens opened with
// their arguments (a probe page stands in for them), a screen that is not
// built, the delete confirmation, copy and share.

#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/screens/issue_list_and_issue_details_screen/bloc/two_pane_issues_controller.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_dispatcher.h"
#include "app/screens/issue_list_screen/issue_actions/share_sheet.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/issue_list_screen/issue_pages.h"
#include "app/screens/issue_list_screen/bloc/issues_bloc.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace issue_action_dispatcher_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_list;
using namespace Qt::Literals::StringLiterals;
using orvane::responses::issue::Issue;

namespace {

struct IssueActionDispatcherRecorder final : ClipboardWriter, ShareSheet {
    QStringList copied, shared;
    bool setText(const QString &t) override { return copied << t, true; }
    bool share(const QString &t) override { return shared << t, true; }
};

QCoro::Task<bool> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

Issue sampleIssue()
{
    const QByteArray body = R"({"id":"10100","key":"ABC-12","fields":{
        "summary":"Broken build","issuetype":{"id":"7","name":"Bug","subtask":false,"iconUrl":"https://x.example/bug.png"},
        "project":{"id":"10000","key":"ABC","projectTypeKey":"service_desk"},
        "reporter":{"self":"https://x.example/rest/api/2/user?username=lee","name":"lee","displayName":"Lee Okafor"}}})";
    return Issue::fromJson(json::JsonValue::parse(body).rightValue().node());
}

class IssueActionDispatcherTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        ClipboardWriter::install(&recorder);
        ShareSheet::install(&recorder);
        for (auto s : {IssueActionScreen::Edit, IssueActionScreen::CreateScreenHome, IssueActionScreen::LogWork,
                       IssueActionScreen::LogWorkHistory, IssueActionScreen::Watchers, IssueActionScreen::IssueLink,
                       IssueActionScreen::History, IssueActionScreen::LogTempoTime, IssueActionScreen::PlanTempoTime})
            IssueActionDispatcher::setScreenUrlForTests(s, testPage(u"IssueActionProbe.qml"_s));
    }
    void TearDown() override
    {
        ClipboardWriter::install(nullptr);
        ShareSheet::install(nullptr);
        for (int s = 0; s <= int(IssueActionScreen::DeleteConfirmation); ++s)
            IssueActionDispatcher::setScreenUrlForTests(IssueActionScreen(s), QUrl());
        FakeSiteTest::TearDown();
    }
    IssueActionTargets targets(bool detailsMode)
    {
        IssueActionTargets t;
        t.isIssueDetails = detailsMode;
        t.listSink = [this](const QString &name, const QVariant &payload) { list << name; payloads << payload; };
        t.detailsSink = [this](const QString &name, const QVariant &payload) { details << name; payloads << payload; };
        return t;
    }
    std::unique_ptr<Pending<bool>> start(const QString &key, bool detailsMode)
    {
        return std::make_unique<Pending<bool>>(finished(IssueActionDispatcher::handleIssueAction(
            QVariantMap{{u"result"_s, key}}, sampleIssue(), targets(detailsMode))));
    }
    IssueActionDispatcherRecorder recorder;
    QStringList list, details;
    QVariantList payloads;
};

} // namespace

TEST_F(IssueActionDispatcherTest, keysWithoutADialogPostTheirEventInEachMode)
{
    NavigatorHarness h;
    struct Case {
        QString key;
        QString listEvent, detailsEvent;
    };
    const QList<Case> cases{{u"watchIssue"_s, u"WatchIssue"_s, u"UpdateWatch"_s},
                            {u"stopWatching"_s, u"WatchIssue"_s, u"UpdateWatch"_s},
                            {u"addVote"_s, u"VoteForAnIssue"_s, u"VoteFieldRequest"_s},
                            {u"removeVote"_s, u"VoteForAnIssue"_s, u"VoteFieldRequest"_s},
                            {u"noSuchAction"_s, {}, {}}};
    for (const auto &c : cases) {
        for (bool detailsMode : {false, true}) {
            list.clear();
            details.clear();
            auto run = start(c.key, detailsMode);
            ASSERT_TRUE(waitUntil([&] { return run->done(); }));
            const QString expected = detailsMode ? c.detailsEvent : c.listEvent;
            EXPECT_EQ(detailsMode ? details : list, expected.isEmpty() ? QStringList() : QStringList{expected})
                << c.key.toStdString() << (detailsMode ? " details" : " list");
            EXPECT_TRUE((detailsMode ? list : details).isEmpty());
        }
    }
    // No map: nothing at all.
    Pending<bool> none(finished(IssueActionDispatcher::handleIssueAction(std::nullopt, sampleIssue(), targets(false))));
    ASSERT_TRUE(waitUntil([&] { return none.done(); }));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(IssueActionDispatcherTest, dialogsOpenWithTheirArgumentsAndPostOnlyAfterClosing)
{
    NavigatorHarness h;
    struct Case {
        QString key;
        bool detailsMode;
        QString probeProperty, probeValue;
        QStringList listEvents, detailsEvents;
    };
    const QList<Case> cases{
        {u"edit"_s, false, u"issueTypeId"_s, u"7"_s, {u"EditIssue"_s}, {}},
        {u"edit"_s, true, u"projectId"_s, u"10000"_s, {}, {u"LoadDetails"_s}},
        {u"logwork"_s, false, u"issueKey"_s, u"ABC-12"_s, {}, {}},
        {u"logwork"_s, true, u"issueKey"_s, u"ABC-12"_s, {}, {u"UpdateLogwork"_s}},
        {u"addWatchers"_s, false, u"issueKey"_s, u"ABC-12"_s, {u"EditIssue"_s}, {}},
        {u"addWatchers"_s, true, u"issueKey"_s, u"ABC-12"_s, {}, {u"UpdateWatchers"_s}},
        {u"linkIssue"_s, false, u"projectTypeKey"_s, u"service_desk"_s, {}, {}},
        {u"linkIssue"_s, true, u"projectTypeKey"_s, u"service_desk"_s, {}, {u"LoadDetails"_s}},
        {u"createSubtask"_s, false, u"subTaskIssueKey"_s, u"ABC-12"_s, {}, {}},
        {u"createLinkedIssue"_s, false, u"selectedIssueTypeId"_s, u"Bug"_s, {}, {}},
        {u"createNewIssue"_s, true, u"selectedProjectId"_s, u"ABC"_s, {}, {}},
    };
    for (const auto &c : cases) {
        list.clear();
        details.clear();
        auto run = start(c.key, c.detailsMode);
        ASSERT_TRUE(h.waitForItem(u"issueActionProbe"_s)) << c.key.toStdString();
        EXPECT_EQ(h.item(u"issueActionProbe"_s)->property(c.probeProperty.toUtf8()).toString(), c.probeValue)
            << c.key.toStdString();
        EXPECT_TRUE(list.isEmpty() && details.isEmpty()) << "nothing is posted while the dialog is open";
        h.click(h.item(u"probeClose"_s));
        ASSERT_TRUE(waitUntil([&] { return run->done(); })) << c.key.toStdString();
        EXPECT_EQ(list, c.listEvents) << c.key.toStdString();
        EXPECT_EQ(details, c.detailsEvents) << c.key.toStdString();
        ASSERT_TRUE(h.waitForNoItem(u"issueActionProbe"_s));
    }
}

TEST_F(IssueActionDispatcherTest, pagesArePushedAndAMissingScreenShowsAToast)
{
    NavigatorHarness h;
    auto history = start(u"history"_s, false);
    ASSERT_TRUE(waitUntil([&] { return history->done(); }));
    ASSERT_TRUE(h.waitForItem(u"issueActionProbe"_s));
    EXPECT_EQ(h.item(u"issueActionProbe"_s)->property("issueKey").toString(), u"ABC-12"_s);
    h.navigator()->pop();
    ASSERT_TRUE(h.waitForNoItem(u"issueActionProbe"_s));

    auto tempo = start(u"logTimeTempo"_s, false);
    ASSERT_TRUE(h.waitForItem(u"issueActionProbe"_s));
    const QVariantMap preselected = h.item(u"issueActionProbe"_s)->property("issue").toMap();
    EXPECT_EQ(preselected.value(u"key"_s).toString(), u"ABC-12"_s);
    EXPECT_EQ(preselected.value(u"summary"_s).toString(), u"Broken build"_s);
    EXPECT_EQ(preselected.value(u"iconUrl"_s).toString(), u"https://x.example/bug.png"_s);
    EXPECT_EQ(preselected.value(u"id"_s).toString(), u"10100"_s);
    h.navigator()->pop();
    ASSERT_TRUE(h.waitForNoItem(u"issueActionProbe"_s));

    IssueActionDispatcher::setScreenUrlForTests(IssueActionScreen::Edit, QUrl(u"qrc:/Orvane/no/such/EditScreen.qml"_s));
    const int depth = h.navigator()->depth();
    auto edit = start(u"edit"_s, false);
    ASSERT_TRUE(waitUntil([&] { return edit->done(); }));
    EXPECT_EQ(h.navigator()->depth(), depth);
    EXPECT_TRUE(list.isEmpty()) << "nothing follows a screen that never opened";
    ASSERT_TRUE(h.waitForItem(u"toastMessage"_s));
    EXPECT_EQ(h.item(u"toastMessage"_s)->property("text").toString(), u"This screen is not available in this version."_s);
}

TEST_F(IssueActionDispatcherTest, theReportedIssuesListOpensAsTwoPanesOnAWideWindow)
{
    TwoPaneIssuesController::registerWideOpener();
    {
        NavigatorHarness wide(QSize(1280, 720));
        auto run = start(u"listReportedIssues"_s, false);
        ASSERT_TRUE(waitUntil([&] { return run->done(); }));
        const NavigatorRoute *top = wide.navigator()->topRoute();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->source(), TwoPaneIssuesController::page());
        EXPECT_EQ(top->item()->property("jql").toString(), u"reporter = \"lee\""_s);
        EXPECT_EQ(top->item()->property("title").toString(), u"Lee Okafor"_s);
    }
    NavigatorHarness narrow(QSize(500, 800));
    auto run = start(u"listReportedIssues"_s, false);
    ASSERT_TRUE(waitUntil([&] { return run->done(); }));
    ASSERT_TRUE(narrow.navigator()->topRoute());
    EXPECT_EQ(narrow.navigator()->topRoute()->source(), IssueListOpener::listPage());
    IssueListOpener::setWideOpener({});
}

TEST_F(IssueActionDispatcherTest, deleteIsPostedOnceAndOnlyAfterDelete)
{
    NavigatorHarness h;
    auto cancelled = start(u"deleteIssue"_s, true);
    ASSERT_TRUE(h.waitForItem(u"issueDeleteCancel"_s));
    h.save(u"delete_confirmation"_s);
    h.click(h.item(u"issueDeleteCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return cancelled->done(); }));
    auto outside = start(u"deleteIssue"_s, false);
    ASSERT_TRUE(h.waitForItem(u"issueDeleteCancel"_s));
    h.clickAt(QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return outside->done(); }));
    EXPECT_TRUE(list.isEmpty());

    auto confirmed = start(u"deleteIssue"_s, true);
    ASSERT_TRUE(h.waitForItem(u"issueDeleteConfirm"_s));
    h.click(h.item(u"issueDeleteConfirm"_s));
    ASSERT_TRUE(waitUntil([&] { return confirmed->done(); }));
    EXPECT_EQ(list, QStringList{u"DeleteIssue"_s}) << "the list takes the delete in either mode";
    EXPECT_TRUE(details.isEmpty());
}

TEST_F(IssueActionDispatcherTest, deleteInTheIssueViewDeletesThenLeavesTheViewOnlyWhenTheSiteDid)
{
    // The view's issue carries more than the list's entry of it (its
    // renderedFields), so the list finds the row by the key.
    QJsonObject viewed = demoIssue(1);
    viewed.insert("renderedFields", QJsonObject{{"description", "<p>x</p>"}});
    const Issue issue =
        Issue::fromJson(json::JsonValue::parse(QJsonDocument(viewed).toJson()).rightValue().node());
    struct Case {
        const char *name;
        bool fromList;
        int status;
        bool deleted;
    };
    const Case cases[] = {
        {"opened from a list", true, 204, true},
        {"opened from a list, the site refuses", true, 403, false},
        {"opened from elsewhere", false, 204, true},
        {"opened from elsewhere, the site refuses", false, 403, false},
    };
    NavigatorHarness h;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<fake::Route> routes = dcSearch(2, u"project = DEMO"_s);
        routes << fake::Route::json(u"GET"_s, u"/rest/api/2/field"_s, 200, "[]")
               << fake::Route::json(u"DELETE"_s, u"/rest/api/2/issue/DEMO-1"_s, c.status,
                                    c.status == 204 ? QByteArray() : R"({"errorMessages":["Not allowed"]})");
        jira.setRoutes(routes);
        IssuesBloc list;
        if (c.fromList) {
            GetIssues get;
            get.jql = u"project = DEMO"_s;
            get.skipHomePageSave = true;
            list.add(get);
            ASSERT_TRUE(waitUntil([&] { return list.issueList().size() == 2; }));
        }
        jira.clearRequests();
        QPointer<NavigatorRoute> view = h.navigator()->pushRoute(testPage(u"IssueActionProbe.qml"_s));
        ASSERT_TRUE(view && waitUntil([&] { return view->item() != nullptr; }));
        IssueActionTargets t;
        t.isIssueDetails = true;
        t.issuesBloc = c.fromList ? &list : nullptr;
        t.detailsPage = view->item();
        Pending<bool> run(finished(IssueActionDispatcher::handleIssueAction(QVariantMap{{u"result"_s, u"deleteIssue"_s}},
                                                                            issue, t)));
        ASSERT_TRUE(h.waitForItem(u"issueDeleteConfirm"_s));
        h.click(h.item(u"issueDeleteConfirm"_s));
        ASSERT_TRUE(waitUntil([&] { return run.done(); }, std::chrono::seconds(20)));
        int deletes = 0;
        for (const auto &r : jira.requests())
            deletes += r.method == u"DELETE"_s;
        EXPECT_EQ(deletes, 1);
        EXPECT_EQ(view.isNull() || view->isCompleted(), c.deleted) << "the view is left only after a delete";
        if (c.fromList) {
            EXPECT_EQ(list.issueList().size(), c.deleted ? 1 : 2);
        }
        if (view && !view->isCompleted())
            h.navigator()->popRoute(view);
    }
}

TEST_F(IssueActionDispatcherTest, copyPutsTheKeyOnTheClipboardAndShareTheIssueAddress)
{
    NavigatorHarness h;
    auto copy = start(u"copyKey"_s, false);
    ASSERT_TRUE(waitUntil([&] { return copy->done(); }));
    EXPECT_EQ(recorder.copied, QStringList{u"ABC-12"_s});
    ASSERT_TRUE(h.waitForItem(u"toastMessage"_s));
    EXPECT_EQ(h.item(u"toastMessage"_s)->property("text").toString(), u"Issue key copied to clipboard"_s);
    auto share = start(u"share"_s, false);
    ASSERT_TRUE(waitUntil([&] { return share->done(); }));
    EXPECT_EQ(recorder.shared, QStringList{jira.httpUrl() + u"/browse/ABC-12"_s});
}

} // namespace issue_action_dispatcher_test
