// The Tempo timesheet board on the demo sites: the list's toggle shows the
// week as day columns with their worklog and plan cards; a card held for half
// a second is dragged onto the next day and moves there once Tempo accepts
// the update; a refused move keeps the card; a card's sheet offers Move on
// Data Center and Delete everywhere, and Delete only closes it.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "app/main/bloc_registry.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_home_pages.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class TempoBoardE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    DemoSite &own() { return isCloud() ? cloud : dataCenter; }

    QList<QByteArray> bodiesOf(const QString &method, const QString &path)
    {
        QList<QByteArray> out;
        for (const auto &r : own().jira().requests())
            if (r.method == method && r.path == path)
                out << r.body;
        return out;
    }
    int putCount()
    {
        int n = 0;
        for (const auto &r : own().jira().requests())
            n += r.method == u"PUT"_s;
        return n;
    }
    QPoint centre(const QString &name)
    {
        QQuickItem *item = app.driver().waitFor(name);
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).center().toPoint();
    }
    // The middle of the part of the item inside the window.
    QPoint shownCentre(const QString &name)
    {
        QQuickItem *item = app.driver().waitFor(name);
        const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                 .intersected(QRectF(0, 0, app.view()->width(), app.view()->height()));
        return shown.center().toPoint();
    }
    // A point on the card's tap area (its right edge holds the "more" button).
    QPoint grabPoint(const QString &card)
    {
        QQuickItem *item = app.driver().waitFor(card);
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width() - 40, item->height()))
                             .intersected(QRectF(0, 0, app.view()->width(), app.view()->height()));
        return r.center().toPoint();
    }
    // The index of the day column that holds the item.
    int columnOf(const QString &name)
    {
        for (QQuickItem *item = app.driver().find(name); item; item = item->parentItem())
            if (item->objectName().startsWith(u"tempoBoardColumn_"_s))
                return item->objectName().mid(17).toInt();
        return -1;
    }
    // Holds the card for 700 ms, drags it to `to` and releases there.
    void dragCard(const QString &card, const QPoint &to, const QString &screenshot = {})
    {
        QQuickView *view = app.view();
        const QPoint start = grabPoint(card);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
        QTest::qWait(700);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(view, start + (to - start) * i / 12);
            QTest::qWait(20);
        }
        QTest::qWait(150);
        if (!screenshot.isEmpty())
            app.driver().saveScreenshot(screenshot);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

std::string shapeName(const ::testing::TestParamInfo<DemoShape> &info)
{
    return info.param == DemoShape::Cloud ? "Cloud" : "DataCenter";
}

} // namespace

TEST_P(TempoBoardE2eTest, theBoardShowsTheWeekMovesADraggedCardAndOffersTheCardsActions)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    network::TempoHosts::setCloudApiHost(own().url() + u"/tempo-api"_s);
    network::TempoHosts::setCloudAppHost(own().url() + u"/tempo-app"_s);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    BlocRegistry::instance()->homeScreenBloc()->setHomeScreen(
        tempo::TempoHomePages::build(tempo::TempoHomePages::timesheetsKind()).toMap());
    d.waitFor(u"tempoBoardToggle"_s, 20000);
    d.click(u"tempoBoardToggle"_s);
    d.waitFor(u"tempoBoardView"_s, 20000);

    const QString first = isCloud() ? u"9101"_s : u"501"_s;
    const QString second = isCloud() ? u"9102"_s : u"502"_s;
    const QString worklog = u"tempoBoardCard_"_s + first;
    ASSERT_TRUE(d.waitUntil([&] { return d.find(worklog) != nullptr; }, 30000)) << "the week did not load";
    const QDate today = QDate::currentDate();
    const int todayColumn = today.dayOfWeek() - 1;
    EXPECT_EQ(columnOf(worklog), todayColumn);
    // Monday also holds the week's first worklog.
    const QString todayTime = today.dayOfWeek() == 1 ? u"4h 30m of 8h"_s : u"2h 30m of 8h"_s;
    EXPECT_EQ(d.text(u"tempoBoardDayTime_%1"_s.arg(todayColumn)), todayTime);
    EXPECT_TRUE(d.text(u"tempoBoardTotals"_s).startsWith(u"4h 30m / 40h"_s)) << d.text(u"tempoBoardTotals"_s).toStdString();

    // Today's column in view, with the next day (or the day before on Sunday).
    const int target = todayColumn < 6 ? todayColumn + 1 : todayColumn - 1;
    QQuickItem *board = d.waitFor(u"tempoBoard"_s);
    QQuickItem *todayItem = d.waitFor(u"tempoBoardColumn_%1"_s.arg(todayColumn));
    // Both columns partly in the window: today's on the left, the target's on the right.
    const qreal leftColumn = std::min<qreal>(todayColumn, target) == todayColumn ? todayItem->x() : todayItem->x() - todayItem->width() - 10;
    board->setProperty("contentX", std::max<qreal>(0, leftColumn + todayItem->width() * 0.25));
    QTest::qWait(300);
    d.waitForScreen(u"tempoBoardView"_s);
    d.saveScreenshot(u"tempo_board_week"_s);

    // Held and dragged onto the next column: one PUT, then the card is there.
    own().jira().clearRequests();
    const QPoint onTarget = shownCentre(u"tempoBoardDrop_%1"_s.arg(target));
    dragCard(worklog, onTarget, u"tempo_board_drag_over_column"_s);
    const QString path = isCloud() ? QString(u"/tempo-api/4/worklogs/"_s + first) : QString(u"/rest/tempo-timesheets/4/worklogs/"_s + first + u"/"_s);
    ASSERT_TRUE(d.waitUntil([&] { return bodiesOf(u"PUT"_s, path).size() == 1; }, 20000));
    const QJsonObject body = QJsonDocument::fromJson(bodiesOf(u"PUT"_s, path).first()).object();
    const QString targetDay = today.addDays(target - todayColumn).toString(u"yyyy-MM-dd"_s);
    if (isCloud()) {
        EXPECT_EQ(body.value("startDate").toString(), targetDay);
        EXPECT_EQ(body.value("startTime").toString(), u"09:00:00"_s);
        EXPECT_EQ(body.value("authorAccountId").toString(), u"5b10a2844c20165700ede21g"_s);
    } else {
        EXPECT_EQ(body.value("started").toString(), targetDay + u"T09:00:00.000"_s);
        EXPECT_EQ(body.value("worker").toString(), u"JIRAUSER10000"_s);
        EXPECT_EQ(body.value("comment").toString(), u"Reviewed the demo site set-up"_s);
    }
    ASSERT_TRUE(d.waitUntil([&] { return columnOf(worklog) == target; }, 10000));
    EXPECT_EQ(d.text(u"tempoBoardDayTime_%1"_s.arg(todayColumn)), today.dayOfWeek() == 1 ? u"3h of 8h"_s : u"1h of 8h"_s);
    EXPECT_EQ(d.text(u"tempoBoardDayTime_%1"_s.arg(target)).startsWith(u"1h 30m"_s) ||
                  d.text(u"tempoBoardDayTime_%1"_s.arg(target)).startsWith(u"3h 30m"_s),
              true)
        << d.text(u"tempoBoardDayTime_%1"_s.arg(target)).toStdString();
    QTest::qWait(400);
    EXPECT_EQ(putCount(), 1) << "no reload after a move";
    EXPECT_EQ(own().jira().requests().size(), 1);

    // Tempo refuses the other worklog: it stays on its day.
    own().jira().clearRequests();
    dragCard(u"tempoBoardCard_"_s + second, shownCentre(u"tempoBoardDrop_%1"_s.arg(target)));
    ASSERT_TRUE(d.waitUntil([&] { return putCount() == 1; }, 20000));
    QTest::qWait(600);
    d.saveScreenshot(u"tempo_board_refused"_s);
    EXPECT_EQ(columnOf(u"tempoBoardCard_"_s + second), todayColumn);

    // Released over the header, outside every column: nothing is sent.
    own().jira().clearRequests();
    dragCard(u"tempoBoardCard_"_s + second, centre(u"tempoBoardToday"_s));
    QTest::qWait(500);
    EXPECT_EQ(putCount(), 0);
    EXPECT_FALSE(d.property(u"tempoBoardView"_s, "board").value<QObject *>()->property("dragging").toBool());

    // The card's sheet: Move on Data Center, Delete on both; Delete just closes it.
    d.click(u"boardCardMore_"_s + second);
    d.waitFor(u"tempoBoardActionDelete"_s);
    QTest::qWait(500);
    d.saveScreenshot(u"tempo_board_actions"_s);
    EXPECT_EQ(d.find(u"tempoBoardActionMove"_s) != nullptr, !isCloud());
    own().jira().clearRequests();
    d.click(u"tempoBoardActionDelete"_s);
    EXPECT_TRUE(d.waitGone(u"tempoBoardActionDelete"_s));
    EXPECT_EQ(own().jira().requests().size(), 0);
    EXPECT_NE(d.find(u"tempoBoardCard_"_s + second), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TempoBoardE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
