// The home shell and the issue list on the navigator's view against the
// fake site: rail and bottom bar by window size, back, the card tap on
// narrow and wide windows, the debounced search and the counter.

#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/home_screen/bloc/home_shell.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/screens/issue_list_screen/issue_pages.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kHome(u"qrc:/Orvane/screens/home_screen/view/HomeScreen.qml"_s);
const QString kHomeScreenViewAssignedJql = u"assignee = currentUser() order by created DESC"_s;

class HomeViews : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        local_data::PreferenceStore::reload();
        user.baseUrl = jira.httpUrl();
        user.username = u"user"_s;
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = [this]() -> std::optional<User> { return user; };
        local_data::SharedPreferenceWrapper::setContext(context);
        home::HomeShell::setLeaveHandler([this] { ++leaves; });
        issue_list::IssueListScreenController::setDetailsPageForTests(testPage(u"DetailsStandIn.qml"_s));
    }
    void TearDown() override
    {
        issue_list::IssueListScreenController::setDetailsPageForTests(
            QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s));
        home::HomeShell::setLeaveHandler({});
        BlocRegistry::instance()->resetForTests();
        spin(20);
        local_data::SharedPreferenceWrapper::setContext({});
        FakeSiteTest::TearDown();
    }

    void serveDemo(bool cloud)
    {
        auto routes = cloud ? cloudSearch(45, kHomeScreenViewAssignedJql) : dcSearch(45, kHomeScreenViewAssignedJql);
        auto search = fake::Route::json(u"POST"_s, cloud ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s,
                                        200, issuePage(12, 1, 1));
        search.bodyMatch = QJsonObject{{"jql", u"assignee = currentUser()  AND key = \"DEMO-12\" order by created DESC"_s}};
        routes.prepend(search);
        routes.push_back(fake::Route::json(u"GET"_s, u"/rest/api/2/field"_s, 200, "[]"));
        jira.setRoutes(routes);
    }

    // Opens the shell as the signed-in start does and waits for the list.
    std::unique_ptr<NavigatorHarness> openHome(QSize size)
    {
        auto h = std::make_unique<NavigatorHarness>(size);
        h->navigator()->pushAndRemoveAllRoute(kHome);
        EXPECT_TRUE(h->waitForItem(u"issueCard_DEMO-1"_s)) << h->error.toStdString();
        h->waitIdle();
        return h;
    }

    int searchCount() { return int(searchBodies(jira).size()); }

    User user;
    int leaves = 0;
};

} // namespace

TEST(HomeShellProjectInView, onlyAJqlWhoseIssuesAllBelongToOneProjectNamesIt)
{
    const QList<std::pair<QString, QString>> cases{
        {u"project = \"DEMO\""_s, u"DEMO"_s},
        {u"project = DEMO ORDER BY created DESC"_s, u"DEMO"_s},
        {u"PROJECT in (\"OPS\") AND status != Done"_s, u"OPS"_s},
        {u"assignee = currentUser() and project=ABC and (labels = x OR labels = y)"_s, u"ABC"_s},
        {u"project = DEMO AND project = \"DEMO\""_s, u"DEMO"_s},
        {u"project = \"OR\""_s, u"OR"_s},
        {u"project = DEMO OR assignee = bob"_s, QString()},
        {u"project in (DEMO, OPS)"_s, QString()},
        {u"project != DEMO"_s, QString()},
        {u"NOT project = DEMO"_s, QString()},
        {u"project = DEMO AND project = OPS"_s, QString()},
        {u"project = 10000"_s, QString()},
        {u"(project = DEMO OR project = OPS)"_s, QString()},
        {u"assignee = currentUser() ORDER BY project"_s, QString()},
        {QString(), QString()},
    };
    for (const auto &[jql, project] : cases)
        EXPECT_EQ(home::HomeShell::projectOfJql(jql), project) << jql.toStdString();
    // A list given no JQL text (a filter's list, a board's) names none.
    EXPECT_EQ(home::HomeShell::projectOfJql(QVariant()), QString());
    const QList<std::pair<QString, QString>> keys{
        {u"DEMO-12"_s, u"DEMO"_s}, {u"MY_PROJ-1"_s, u"MY_PROJ"_s}, {u"DEMO"_s, QString()}, {u"-1"_s, QString()},
        {u"DEMO-x"_s, QString()}, {QString(), QString()}};
    for (const auto &[key, project] : keys)
        EXPECT_EQ(home::HomeShell::projectOfIssueKey(key), project) << key.toStdString();
}

TEST_F(HomeViews, railOnWideWindowsBarOnNarrowOnesAndBackLeadsHome)
{
    serveDemo(false);
    auto h = openHome(QSize(1000, 800));
    spin(450); // the rail's slide
    EXPECT_TRUE(h->item(u"railHome"_s));
    EXPECT_FALSE(h->item(u"kestronaBottomBar"_s));
    h->save(u"home_wide"_s);

    h->view->resize(500, 800);
    EXPECT_TRUE(waitUntil([&] { return h->item(u"kestronaBottomBar"_s) && !h->item(u"homeRail"_s); }));
    EXPECT_TRUE(h->waitForItem(u"issueCard_DEMO-1"_s));
    spin(100);
    h->save(u"home_narrow"_s);

    h->click(h->item(u"bottomBarSearch"_s));
    EXPECT_TRUE(h->waitForNoItem(u"homeTab"_s));
    QQuickItem *shell = h->item(u"homeScreen"_s);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->property("currentPage").toInt(), int(home::HomeShell::AdvancedSearch));
    shell->forceActiveFocus();
    // Escape on the first page changes nothing and never leaves the application.
    QTest::keyClick(h->view.get(), Qt::Key_Escape);
    spin(100);
    EXPECT_EQ(shell->property("currentPage").toInt(), int(home::HomeShell::AdvancedSearch));
    EXPECT_EQ(leaves, 0);
    // The system back goes to the home tab, then leaves.
    QTest::keyClick(h->view.get(), Qt::Key_Back);
    EXPECT_TRUE(h->waitForItem(u"homeTab"_s));
    EXPECT_EQ(leaves, 0);
    QTest::keyClick(h->view.get(), Qt::Key_Escape);
    spin(100);
    EXPECT_EQ(leaves, 0);
    QTest::keyClick(h->view.get(), Qt::Key_Back);
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(h->item(u"homeTab"_s));

    h->view->resize(1000, 800);
    EXPECT_TRUE(waitUntil([&] { return !h->item(u"kestronaBottomBar"_s) && h->item(u"railHome"_s); }));
}

TEST_F(HomeViews, aTapPushesTheDetailsUpToSixHundredAndOnlySelectsAbove)
{
    serveDemo(false);
    auto h = openHome(QSize(600, 800));
    h->click(h->item(u"issueCardTap_DEMO-2"_s), QPointF(20, 20));
    ASSERT_TRUE(h->waitForItem(u"detailsStandIn"_s));
    NavigatorRoute *top = h->navigator()->topRoute();
    EXPECT_EQ(top->source(), testPage(u"DetailsStandIn.qml"_s));
    EXPECT_EQ(top->item()->property("issue").toMap().value(u"key"_s), u"DEMO-2"_s);

    // Closing with a changed issue updates its card.
    QVariantMap changed = top->item()->property("issue").toMap();
    QVariantMap fields = changed.value(u"fields"_s).toMap();
    fields[u"summary"_s] = u"Changed on the details page"_s;
    changed[u"fields"_s] = fields;
    h->navigator()->pop(changed);
    ASSERT_TRUE(h->waitForItem(u"issueCard_DEMO-2"_s));
    // Looked up on each check: the list may rebuild its cards when the issue
    // changes, and a card found before that is gone.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *card = h->item(u"issueCard_DEMO-2"_s);
        return card && card->property("summary").toString() == u"Changed on the details page"_s;
    }));
    h.reset();

    auto w = openHome(QSize(601, 800));
    const int depth = w->navigator()->depth();
    w->click(w->item(u"issueCardTap_DEMO-3"_s), QPointF(20, 20));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *third = w->item(u"issueCard_DEMO-3"_s);
        return third && third->property("isSelected").toBool();
    }));
    spin(200);
    EXPECT_EQ(w->navigator()->depth(), depth);
    w->save(u"issue_list_selected_wide"_s);
}

TEST_F(HomeViews, aBurstOfTypingSendsOneSearchAndTheCounterReadsTheTotal)
{
    serveDemo(false);
    auto h = openHome(QSize(500, 800));
    QQuickItem *list = h->item(u"issueList"_s);
    ASSERT_TRUE(list);
    EXPECT_FALSE(h->item(u"issueListUpArrow"_s));
    // Scroll until the fifteenth issue is the last one in view.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 14), Q_ARG(int, 2 /* ListView.End */));
    spin(100);
    ASSERT_TRUE(h->item(u"issueListCounterText"_s));
    EXPECT_EQ(h->item(u"issueListCounterText"_s)->property("text").toString(), u"15 of 45"_s);
    EXPECT_TRUE(h->item(u"issueListUpArrow"_s));
    // The counter sits in a strip of its own under the list: it covers no card
    // that is in view, the last one's counts among them.
    QQuickItem *counter = h->item(u"issueListCounter"_s);
    ASSERT_TRUE(counter);
    const qreal listBottom = list->mapToScene(QPointF(0, list->height())).y();
    EXPECT_GE(counter->mapToScene(QPointF(0, 0)).y(), listBottom);
    h->save(u"issue_list_counter"_s);

    // Scrolling to the end loads the second page once.
    const int before = searchCount();
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    EXPECT_TRUE(waitUntil([&] { return list->property("count").toInt() == 40; }));
    spin(300);
    EXPECT_EQ(searchCount(), before + 1);

    jira.clearRequests();
    QQuickItem *search = h->item(u"issueListSearch"_s);
    ASSERT_TRUE(search);
    QQuickItem *input = search->property("inputItem").value<QQuickItem *>();
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    for (const QChar c : u"DEMO-12"_s)
        QTest::keyClick(h->view.get(), c.toLatin1());
    spin(200);
    EXPECT_EQ(searchCount(), 0);
    EXPECT_TRUE(waitUntil([&] { return h->item(u"issueCard_DEMO-12"_s) && !h->item(u"issueCard_DEMO-1"_s); }));
    EXPECT_EQ(searchCount(), 1);
    h->save(u"issue_list_searched"_s);
}

TEST_F(HomeViews, cloudListsShowNoCounter)
{
    useSite(true);
    serveDemo(true);
    auto h = openHome(QSize(500, 800));
    spin(100);
    EXPECT_FALSE(h->item(u"issueListCounter"_s));
    EXPECT_TRUE(h->item(u"issueListMoreSpinner"_s));
}
