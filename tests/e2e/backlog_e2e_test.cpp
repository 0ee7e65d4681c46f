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
#include <QJsonArray>
#include <QJsonObject>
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
    // Whether the card lies in the backlog's column `index` (0 the backlog, then the sprints).
    static bool inColumn(E2eDriver &d, const QString &card, int index)
    {
        QQuickItem *item = d.find(card);
        QQuickItem *column = d.find(u"boardColumn"_s + QString::number(index));
        if (!item || !column)
            return false;
        const QRectF area = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
        return area.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).center());
    }
    // Whether the site's backlog holds the issue in the sprint.
    bool sprintHolds(int sprint, const QString &issue)
    {
        const QJsonObject backlog =
            own().read(u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json?rapidViewId=1"_s).object();
        QString id;
        for (const auto &i : backlog.value(u"issues"_s).toArray())
            if (i.toObject().value(u"key"_s).toString() == issue)
                id = QString::number(i.toObject().value(u"id"_s).toVariant().toLongLong());
        for (const auto &s : backlog.value(u"sprints"_s).toArray()) {
            if (s.toObject().value(u"id"_s).toInt() != sprint)
                continue;
            for (const auto &held : s.toObject().value(u"issuesIds"_s).toArray())
                if (!id.isEmpty() && QString::number(held.toVariant().toLongLong()) == id)
                    return true;
        }
        return false;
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
    d.waitForScreen(u"boardRow_1"_s);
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
    d.waitForScreen(u"filterChip_11"_s);
    EXPECT_TRUE(d.text(u"backlogTitleText"_s).startsWith(u"Backlog - "_s));
    EXPECT_EQ(events->names.count(u"vlm_board_view_page"_s), 2) << "the board, then its backlog";

    // A card of the first sprint dragged by hand and let go over the second
    // sprint's column, where its drop target opens once the drag begins.
    const QString card = u"boardItem_"_s + key(3);
    EXPECT_TRUE(inColumn(d, card, 1)) << "the card starts in the first sprint";
    QQuickItem *second = d.find(u"boardColumn2"_s);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->property("sprintId").toString(), u"2"_s);
    const QPointF target = second->mapRectToScene(QRectF(0, 0, second->width(), second->height())).center();
    own().jira().clearRequests();
    d.drag(d.centreOf(card), target, 24);
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/rank"_s); }));
    for (const auto &r : own().jira().requests())
        if (r.path == u"/rest/greenhopper/1.0/sprint/rank"_s) {
            EXPECT_EQ(r.body, QByteArray(R"({"idOrKeys":[")" + key(3).toUtf8() + R"("],"addToBacklog":false,"sprintId":"2"})"));
        }
    EXPECT_TRUE(d.waitGone(u"sprintDragTarget_2"_s));
    // The backlog read again shows the card in the second sprint, where the site now holds it.
    ASSERT_TRUE(d.waitUntil([&] { return inColumn(d, card, 2); }, 20000)) << "the card is shown in the second sprint";
    EXPECT_TRUE(sprintHolds(2, key(3)));
    EXPECT_FALSE(sprintHolds(1, key(3)));
    d.saveScreenshot(u"backlog_after_move"_s);

    // Pulled down from the top of the backlog list: the backlog loads again.
    ASSERT_TRUE(d.waitGone(u"loadingIndicator"_s));
    own().jira().clearRequests();
    d.dragBy(u"columnHeader"_s, QPointF(0, 120));
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"GET"_s, u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json"_s); }))
        << "the pull did not reload the backlog";
    d.waitFor(u"boardItem_"_s + key(3), 20000);
    d.waitFor(u"sprintActiveChip"_s);
    EXPECT_TRUE(d.waitUntil([&] { return inColumn(d, card, 2); }, 20000));

    // Opening the search names its event; the second press closes it once it is open.
    QQuickItem *search = d.waitFor(u"backlogSearch"_s);
    const auto pressSearchButton = [&] {
        QQuickItem *button = search->findChild<QQuickItem *>(u"toggleButton"_s);
        ASSERT_NE(button, nullptr);
        const QPoint at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).center().toPoint();
        QTest::mouseMove(app.view(), at);
        QTest::mouseClick(app.view(), Qt::LeftButton, Qt::NoModifier, at);
    };
    pressSearchButton();
    EXPECT_TRUE(d.waitUntil([&] { return events->names.contains(u"vlm_top_navigation_search_button"_s); }, 5000));
    EXPECT_TRUE(d.waitGone(u"backlogCreateSprint"_s));
    ASSERT_TRUE(d.waitUntil([&] { return search->property("open").toBool() && search->property("progress").toReal() >= 1; }, 5000));
    pressSearchButton();
    d.waitFor(u"backlogCreateSprint"_s);

    // The create-sprint form.
    ASSERT_TRUE(d.waitGone(u"loadingIndicator"_s));
    d.click(u"backlogCreateSprint"_s);
    d.waitFor(u"createSprintScreen"_s);
    d.waitForScreen(u"sprintNameField"_s);
    EXPECT_EQ(d.text(u"sprintFormTitle"_s), u"Create sprint"_s);
}

// An issue created on the site after the backlog was read, then dragged from
// the backlog into the second sprint: the backlog read again shows it there
// and every other card and sprint as before (the site holds the move by the
// issue's id), with no failure shown.
TEST_P(BacklogTest, aNewIssueDraggedIntoASprintLeavesTheWholeBacklogShown)
{
    own().jira().setRoutes(own().routes());
    const QString project = isCloud() ? u"EX"_s : u"DEMO"_s;
    const QJsonObject created =
        own().post(u"/rest/api/2/issue"_s,
                   QJsonDocument(QJsonObject{{u"fields"_s, QJsonObject{{u"project"_s, QJsonObject{{u"key"_s, project}}},
                                                                      {u"summary"_s, u"Plan the sprint review"_s},
                                                                      {u"issuetype"_s, QJsonObject{{u"name"_s, u"Task"_s}}}}}})
                       .toJson(QJsonDocument::Compact))
            .object();
    const QString newKey = created.value(u"key"_s).toString();
    ASSERT_FALSE(newKey.isEmpty()) << QJsonDocument(created).toJson().toStdString();
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(1280, 760);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    chooseQuickAction(d, u"quickActionsPage_boards"_s);
    d.waitFor(u"boardRow_1"_s, 20000);
    d.waitForScreen(u"boardRow_1"_s);
    d.click(u"boardRow_1"_s);
    d.waitFor(u"boardViewScreen"_s);
    d.waitFor(u"boardItem_"_s + key(3), 20000);
    d.click(u"boardBacklog"_s);
    d.waitFor(u"backlogViewScreen"_s);
    const QString card = u"boardItem_"_s + newKey;
    d.waitFor(card, 20000);
    d.waitUntilStill();
    ASSERT_TRUE(inColumn(d, card, 0)) << "the new issue starts in the backlog";

    QQuickItem *second = d.find(u"boardColumn2"_s);
    ASSERT_NE(second, nullptr);
    const QPointF target = second->mapRectToScene(QRectF(0, 0, second->width(), second->height())).center();
    own().jira().clearRequests();
    d.drag(d.centreOf(card), target, 24);
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/rank"_s); }));
    ASSERT_TRUE(d.waitUntil([&] { return sprintHolds(2, newKey); }, 20000)) << "the site holds it in the second sprint";
    ASSERT_TRUE(d.waitUntil([&] { return inColumn(d, card, 2); }, 20000)) << "the card is shown in the second sprint";
    d.waitUntilStill();
    d.saveScreenshot(u"backlog_new_issue_in_sprint"_s);
    // The rest of the backlog is shown as before, with no failure in its place.
    EXPECT_TRUE(inColumn(d, u"boardItem_"_s + key(3), 1)) << "the first sprint keeps its card";
    EXPECT_NE(d.find(u"sprintActiveChip"_s), nullptr);
    EXPECT_FALSE(d.shows(u"expected integer"_s, u"backlogViewScreen"_s)) << "no member path on screen";

    // Read again by a pull, it stays so.
    ASSERT_TRUE(d.waitGone(u"loadingIndicator"_s));
    own().jira().clearRequests();
    d.dragBy(u"columnHeader"_s, QPointF(0, 120));
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"GET"_s, u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json"_s); }));
    d.waitFor(card, 20000);
    EXPECT_TRUE(d.waitUntil([&] { return inColumn(d, card, 2); }, 20000));
    EXPECT_TRUE(inColumn(d, u"boardItem_"_s + key(3), 1));
}

// The same on a narrow window, where the backlog's lists stand side by side
// wider than the window: the card carried to the window's edge scrolls the
// lists until the second sprint is in view, and is dropped there.
TEST_P(BacklogTest, onANarrowWindowANewIssueCarriedIntoASprintLeavesTheWholeBacklogShown)
{
    own().jira().setRoutes(own().routes());
    const QString project = isCloud() ? u"EX"_s : u"DEMO"_s;
    const QJsonObject created =
        own().post(u"/rest/api/2/issue"_s,
                   QJsonDocument(QJsonObject{{u"fields"_s, QJsonObject{{u"project"_s, QJsonObject{{u"key"_s, project}}},
                                                                      {u"summary"_s, u"Plan the sprint review"_s},
                                                                      {u"issuetype"_s, QJsonObject{{u"name"_s, u"Task"_s}}}}}})
                       .toJson(QJsonDocument::Compact))
            .object();
    const QString newKey = created.value(u"key"_s).toString();
    ASSERT_FALSE(newKey.isEmpty()) << QJsonDocument(created).toJson().toStdString();
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    app.view()->resize(600, 900);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    chooseQuickAction(d, u"quickActionsPage_boards"_s);
    d.waitFor(u"boardRow_1"_s, 20000);
    d.waitForScreen(u"boardRow_1"_s);
    d.click(u"boardRow_1"_s);
    d.waitFor(u"boardViewScreen"_s);
    d.waitFor(u"boardItem_"_s + key(3), 20000);
    d.click(u"boardBacklog"_s);
    d.waitFor(u"backlogViewScreen"_s);
    const QString card = u"boardItem_"_s + newKey;
    d.waitFor(card, 20000);
    d.waitUntilStill();
    ASSERT_TRUE(inColumn(d, card, 0)) << "the new issue starts in the backlog";

    const qreal windowWidth = app.view()->width();
    const auto secondInView = [&] {
        QQuickItem *second = d.find(u"boardColumn2"_s);
        if (!second)
            return false;
        const QRectF area = second->mapRectToScene(QRectF(0, 0, second->width(), second->height()));
        return area.left() >= 0 && area.center().x() < windowWidth - 40;
    };
    ASSERT_FALSE(secondInView()) << "the second sprint starts out of view";
    own().jira().clearRequests();
    const QPointF from = d.centreOf(card);
    d.pressAt(from);
    const QPointF edge(windowWidth - 8, from.y());
    d.moveTo(edge, 24);
    // Held at the edge, the lists scroll; each small move is the hand still holding there.
    bool toward = true;
    const bool scrolled = d.waitUntil([&] {
        d.moveTo(edge + QPointF(toward ? -2 : 0, 0), 1);
        toward = !toward;
        return secondInView();
    }, 20000);
    QQuickItem *second = d.find(u"boardColumn2"_s);
    ASSERT_TRUE(scrolled && second) << "the lists scroll to the second sprint";
    const QPointF target = second->mapRectToScene(QRectF(0, 0, second->width(), second->height())).center();
    d.moveTo(QPointF(std::min(target.x(), windowWidth - 60), target.y()), 12);
    d.releaseAt(QPointF(std::min(target.x(), windowWidth - 60), target.y()));
    ASSERT_TRUE(d.waitUntil([&] { return requested(u"PUT"_s, u"/rest/greenhopper/1.0/sprint/rank"_s); }));
    ASSERT_TRUE(d.waitUntil([&] { return sprintHolds(2, newKey); }, 20000)) << "the site holds it in the second sprint";
    ASSERT_TRUE(d.waitUntil([&] { return d.find(card) && inColumn(d, card, 2); }, 20000))
        << "the card is shown in the second sprint";
    d.waitUntilStill();
    EXPECT_FALSE(d.shows(u"expected integer"_s, u"backlogViewScreen"_s)) << "no member path on screen";
    EXPECT_EQ(d.find(u"backlogError"_s), nullptr);
    EXPECT_TRUE(d.find(u"boardItem_"_s + key(3)) && inColumn(d, u"boardItem_"_s + key(3), 1))
        << "the first sprint keeps its card";
    // Turned sideways to it, the card stands in the second sprint inside the window.
    const auto cardSeen = [&] {
        QQuickItem *item = d.find(card);
        if (!item)
            return false;
        const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return shown.left() >= 0 && shown.right() <= windowWidth;
    };
    // The lists' scroll bar carried to the right, as a hand moves them.
    const bool seen = d.waitUntil([&] {
        QQuickItem *bar = d.find(u"boardScrollBar"_s);
        if (!bar)
            return false;
        const QPointF left = bar->mapToScene(QPointF(8, bar->height() / 2));
        d.drag(left, QPointF(windowWidth - 8, left.y()), 16);
        return cardSeen();
    }, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"narrow_backlog_new_issue_in_sprint"_s);
    EXPECT_TRUE(seen) << "the card can be seen in the second sprint";
    EXPECT_TRUE(inColumn(d, card, 2));
}

INSTANTIATE_TEST_SUITE_P(Shapes, BacklogTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
