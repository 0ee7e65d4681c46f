// The demo site's boards from the board list to the backlog: the list with its
// recent section, the board opened from its row, the backlog opened from the
// board with its two sprints, a card dragged onto the second sprint, the
// backlog loaded again by a pull, and the sprint form of the backlog's create
// action; each screen names its analytics event.

#include "app/analytics/analytics_manager.h"
#include "app/analytics/analytics_types.h"
#include "app/screens/board_list_screen/bloc/board_list_bloc.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// The names of the analytics events the app logs.
class EventNames final : public AnalyticsTypes
{
public:
    void logEvent(const QString &eventName, QVariantMap &) override { names << eventName; }
    QStringList names;
};

class BacklogTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        AnalyticsManager::instance()->addSink(events);
    }
    void TearDown() override { AnalyticsManager::instance()->clearSinks(); }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    QString key(int n) const { return (isCloud() ? u"EX-"_s : u"DEMO-"_s) + QString::number(n); }
    QPoint centre(E2eDriver &d, const QString &name)
    {
        QQuickItem *item = d.waitFor(name);
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).center().toPoint();
    }
    bool requested(const QString &method, const QString &path)
    {
        for (const auto &r : own().jira().requests())
            if (r.method == method && r.path == path)
                return true;
        return false;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    std::shared_ptr<EventNames> events = std::make_shared<EventNames>();
};

} // namespace

TEST_P(BacklogTest, fromTheBoardListThroughTheBoardToTheBacklogAndItsSprintForm)
{
    own().jira().setRoutes(own().routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(1280, 760);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    // The board list from the home quick-actions sheet's "Boards".
    chooseQuickAction(d, u"quickActionsPage_boards"_s);
    d.waitFor(u"boardsScreen"_s);
    d.waitFor(u"recentBoardRow_1"_s, 20000);
    d.waitFor(u"boardRow_1"_s);
    QTest::qWait(300);
    d.saveScreenshot(u"board_list"_s);
    EXPECT_EQ(d.find(u"recentBoardRow_manageRapidViews"_s), nullptr);
    EXPECT_EQ(events->names.count(u"vlm_board_list_page"_s), 1);

    // The board from its row, then its backlog.
    d.click(u"boardRow_1"_s);
    d.waitFor(u"boardViewScreen"_s);
    d.waitFor(u"boardItem_"_s + key(3), 20000);
    d.click(u"boardBacklog"_s);
    d.waitFor(u"backlogViewScreen"_s);
    d.waitFor(u"boardItem_"_s + key(3), 20000);
    d.waitFor(u"sprintActiveChip"_s);
    d.waitFor(u"filterChip_11"_s);
    QTest::qWait(400);
    d.saveScreenshot(u"backlog_two_sprints"_s);
    EXPECT_TRUE(d.text(u"backlogTitleText"_s).startsWith(u"Backlog - "_s));
    EXPECT_EQ(events->names.count(u"vlm_board_view_page"_s), 2) << "the board, then its backlog";

    // A backlog card onto the second sprint.
    QQuickView *view = app.view();
    const QPoint start = centre(d, u"boardItem_"_s + key(3));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(view, start + QPoint(0, 6 * i));
        QTest::qWait(10);
    }
    d.waitFor(u"sprintDragTarget_2"_s);
    const QPoint target = centre(d, u"sprintDragTarget_2"_s);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(view, start + (target - start) * i / 10);
        QTest::qWait(15);
    }
    QTest::qWait(150);
    own().jira().clearRequests();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, target);
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/rank"_s); }));
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"GET"_s, u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json"_s); }));
    for (const auto &r : own().jira().requests())
        if (r.path == u"/rest/greenhopper/1.0/sprint/rank"_s) {
            EXPECT_EQ(r.body, QByteArray(R"({"idOrKeys":[")" + key(3).toUtf8() + R"("],"addToBacklog":false,"sprintId":"2"})"));
        }
    EXPECT_TRUE(d.waitGone(u"sprintDragTarget_2"_s));

    // Pulled down from the top of the backlog list: the backlog loads again.
    d.waitGone(u"loadingIndicator"_s);
    d.waitFor(u"boardItem_"_s + key(3), 20000);
    QTest::qWait(300);
    own().jira().clearRequests();
    const QPoint top = centre(d, u"columnHeader"_s);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, top);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(view, top + QPoint(0, 12 * i));
        QTest::qWait(15);
    }
    d.saveScreenshot(u"backlog_pulled"_s);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, top + QPoint(0, 120));
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"GET"_s, u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json"_s); }))
        << "the pull did not reload the backlog";
    d.waitFor(u"boardItem_"_s + key(3), 20000);
    d.waitFor(u"sprintActiveChip"_s);

    // Opening the search names its event.
    const auto pressSearchButton = [&] {
        QQuickItem *button = d.waitFor(u"backlogSearch"_s)->findChild<QQuickItem *>(u"toggleButton"_s);
        ASSERT_NE(button, nullptr);
        const QPoint at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).center().toPoint();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    };
    pressSearchButton();
    EXPECT_TRUE(d.waitUntil([&] { return events->names.contains(u"vlm_top_navigation_search_button"_s); }, 5000));
    EXPECT_TRUE(d.waitGone(u"backlogCreateSprint"_s));
    QTest::qWait(400);
    pressSearchButton();
    d.waitFor(u"backlogCreateSprint"_s);

    // The create-sprint form.
    d.waitGone(u"loadingIndicator"_s);
    d.click(u"backlogCreateSprint"_s);
    d.waitFor(u"createSprintScreen"_s);
    d.waitFor(u"sprintNameField"_s);
    QTest::qWait(300);
    d.saveScreenshot(u"sprint_form"_s);
    EXPECT_EQ(d.text(u"sprintFormTitle"_s), u"Create sprint"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BacklogTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
