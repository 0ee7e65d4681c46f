// The Tempo timesheet board on the demo sites: the list's toggle shows the
// week as day columns with their worklog and plan cards; a card held for half
// a second is dragged onto the next day and moves there once Tempo accepts
// the update; a refused move keeps the card; a card's sheet offers Move on
// Data Center and Delete everywhere, and Delete asks before it deletes. On Data
// Center, Move opens the move screen with the worklog from the site; the
// chosen issue and estimate go out in the move, and the board reloads.

#include "app/app_util/app_clock.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"
#include "tests/fake_jira/fake_jira.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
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
        // The desktop flavour offers no Tempo; the branded flavours do.
        app.setFlavor(u"vlm"_s);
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
    // How much of the item's width the window shows.
    qreal shownWidth(const QString &name)
    {
        QQuickItem *item = app.driver().waitFor(name);
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
            .intersected(QRectF(0, 0, app.view()->width(), app.view()->height()))
            .width();
    }
    // Turns the wheel sideways over the board, a notch at a time towards
    // later days (`towards` 1) or earlier ones (-1), until `enough` holds
    // once the board has stopped.
    void wheelBoardUntil(const std::function<bool()> &enough, int towards, const std::string &what)
    {
        E2eDriver &d = app.driver();
        QQuickItem *board = d.waitFor(u"tempoBoard"_s);
        const auto still = [&] { return !board->property("moving").toBool(); };
        for (int notch = 0; notch < 40; ++notch) {
            d.waitUntil(still, 5000);
            if (enough())
                return;
            d.wheel(u"tempoBoard"_s, 0, towards);
        }
        d.waitUntil(still, 5000);
        ASSERT_TRUE(enough()) << "the wheel did not bring " << what << " into the window";
    }
    // Turns the wheel until the item lies wholly in the window.
    void showColumn(int column, const QString &item)
    {
        const int towards = centre(item).x() > app.view()->width() / 2 ? 1 : -1;
        wheelBoardUntil([&] { return shownCentre(item) == centre(item); }, towards,
                        item.toStdString() + " of column " + std::to_string(column));
    }
    // Clicks the move screen's check (other pages have a bar action too).
    void clickMoveCheck()
    {
        QQuickItem *screen = app.driver().waitFor(u"tempoMoveWorklogScreen"_s);
        QQuickItem *check = screen->findChild<QQuickItem *>(u"pageAction"_s);
        ASSERT_NE(check, nullptr);
        ASSERT_TRUE(app.driver().waitUntil([&] { return check->isVisible() && check->isEnabled(); }, 5000));
        const QPoint at = check->mapRectToScene(QRectF(0, 0, check->width(), check->height())).center().toPoint();
        app.driver().pressAt(at);
        app.driver().releaseAt(at);
    }
    // Whether a popup (a sheet, also one still sliding out) is in the window:
    // it takes the next press.
    bool popupShown()
    {
        for (QQuickItem *top : app.view()->contentItem()->childItems()) {
            if (!top->inherits("QQuickOverlay"))
                continue;
            for (QQuickItem *child : top->childItems())
                if (child->isVisible() && child->inherits("QQuickPopupItem"))
                    return true;
        }
        return false;
    }
    // The text of the newest toast shown, "" when none is.
    QString toastText()
    {
        QString last;
        for (QQuickItem *item : app.view()->contentItem()->findChildren<QQuickItem *>(u"toastMessage"_s))
            if (item->isVisible())
                last = item->property("text").toString();
        if (last.isEmpty() && app.driver().find(u"toastMessage"_s))
            last = app.driver().text(u"toastMessage"_s);
        return last;
    }
    QObject *weekBoard() { return app.driver().property(u"tempoBoardView"_s, "board").value<QObject *>(); }
    // Holds the card until it lifts (the drag picture shows), drags it to
    // `to`, waits until the board lights the column under the pointer
    // (`hovered`, -1 for none) and releases there.
    void dragCard(const QString &card, const QPoint &to, int hovered, const QString &screenshot = {})
    {
        E2eDriver &d = app.driver();
        d.pressAt(grabPoint(card));
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"tempoBoardDragProxy"_s) && weekBoard()->property("dragging").toBool(); }, 5000))
            << "the held card did not lift";
        d.moveTo(to, 12);
        EXPECT_TRUE(d.waitUntil([&] { return weekBoard()->property("hoveredColumn").toInt() == hovered; }, 5000))
            << "the board lights column " << weekBoard()->property("hoveredColumn").toInt() << ", not " << hovered;
        if (!screenshot.isEmpty()) {
            d.waitUntilStill();
            d.saveScreenshot(screenshot);
        }
        d.releaseAt(to);
    }
    // The requests the site received after the first of `from` and before
    // the first of `until` ("METHOD path").
    QStringList requestsBetween(const QString &from, const QString &until)
    {
        QStringList out;
        bool in = false;
        for (const auto &r : own().jira().requests()) {
            // The pictures a card shows may arrive at any time: they are no read of the week.
            if (!r.path.startsWith(u"/rest/"_s) && !r.path.startsWith(u"/tempo-api/"_s))
                continue;
            const QString line = r.method + u' ' + r.path;
            if (in && line == until)
                break;
            if (in)
                out << line;
            in = in || line == from;
        }
        return out;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(TempoBoardE2eTest, theBoardShowsTheWeekMovesADraggedCardAndOffersTheCardsActions)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    network::TempoHosts::setCloudApiHost(own().url() + u"/tempo-api"_s);
    network::TempoHosts::setCloudAppHost(own().url() + u"/tempo-app"_s);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    chooseQuickAction(d, u"quickActionsPage_tempoTimesheets"_s);
    d.waitFor(u"tempoBoardToggle"_s, 20000);
    d.click(u"tempoBoardToggle"_s);
    d.waitFor(u"tempoBoardView"_s, 20000);

    const QString first = isCloud() ? u"9101"_s : u"501"_s;
    const QString second = isCloud() ? u"9102"_s : u"502"_s;
    const QString worklog = u"tempoBoardCard_"_s + first;
    ASSERT_TRUE(d.waitUntil([&] { return d.find(worklog) != nullptr; }, 30000)) << "the week did not load";
    const QDate today = AppClock::today();
    const int todayColumn = today.dayOfWeek() - 1;
    EXPECT_EQ(columnOf(worklog), todayColumn);
    // Monday also holds the week's first worklog; the demo schedule asks 8h a
    // weekday and nothing at the weekend.
    const QString required = today.dayOfWeek() <= 5 ? u" of 8h"_s : u" of 0h"_s;
    const QString todayTime = (today.dayOfWeek() == 1 ? u"4h 30m"_s : u"2h 30m"_s) + required;
    EXPECT_EQ(d.text(u"tempoBoardDayTime_%1"_s.arg(todayColumn)), todayTime);
    EXPECT_TRUE(d.text(u"tempoBoardTotals"_s).startsWith(u"4h 30m / 40h"_s)) << d.text(u"tempoBoardTotals"_s).toStdString();

    // Today's column in view, with the next day (or the day before on Sunday).
    const int target = todayColumn < 6 ? todayColumn + 1 : todayColumn - 1;
    QQuickItem *board = d.waitFor(u"tempoBoard"_s);
    QQuickItem *todayItem = d.waitFor(u"tempoBoardColumn_%1"_s.arg(todayColumn));
    // Both columns in the window: the wheel turned towards the target until
    // the card and the target's drop area show.
    ASSERT_TRUE(board && todayItem);
    // The board opens on the week's first days: the wheel turns towards
    // where the target lies (later days on a Sunday too).
    const QString targetDrop = u"tempoBoardDrop_%1"_s.arg(target);
    wheelBoardUntil([&] { return shownWidth(worklog) >= 60 && shownWidth(targetDrop) >= 60; },
                    centre(targetDrop).x() > app.view()->width() / 2 ? 1 : -1, "the card and the next day's column");
    d.waitForScreen(u"tempoBoardView"_s);
    d.saveScreenshot(u"tempo_board_week"_s);

    // Held and dragged onto the next column: one PUT, then the card is there.
    own().jira().clearRequests();
    const QPoint onTarget = shownCentre(u"tempoBoardDrop_%1"_s.arg(target));
    dragCard(worklog, onTarget, target, u"tempo_board_drag_over_column"_s);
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
    EXPECT_EQ(d.text(u"tempoBoardDayTime_%1"_s.arg(todayColumn)), (today.dayOfWeek() == 1 ? u"3h"_s : u"1h"_s) + required);
    EXPECT_EQ(d.text(u"tempoBoardDayTime_%1"_s.arg(target)).startsWith(u"1h 30m"_s) ||
                  d.text(u"tempoBoardDayTime_%1"_s.arg(target)).startsWith(u"3h 30m"_s),
              true)
        << d.text(u"tempoBoardDayTime_%1"_s.arg(target)).toStdString();
    const QString secondPath = isCloud() ? QString(u"/tempo-api/4/worklogs/"_s + second)
                                         : QString(u"/rest/tempo-timesheets/4/worklogs/"_s + second + u"/"_s);

    // Tempo refuses the other worklog: once the refusal is in, it stays on its day.
    dragCard(u"tempoBoardCard_"_s + second, shownCentre(u"tempoBoardDrop_%1"_s.arg(target)), target);
    ASSERT_TRUE(d.waitUntil([&] { return bodiesOf(u"PUT"_s, secondPath).size() == 1; }, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return !weekBoard()->property("dropRunning").toBool(); }, 20000))
        << "the refusal was not answered";
    // Between the move's answer and the next drag the board read nothing again.
    EXPECT_EQ(requestsBetween(u"PUT "_s + path, u"PUT "_s + secondPath).join(u", "_s).toStdString(), "") << "no reload after a move";
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_board_refused"_s);
    EXPECT_EQ(columnOf(u"tempoBoardCard_"_s + second), todayColumn);
    // The site holds the moved worklog on the target day and the refused one on today.
    const auto startOf = [&](const QString &id) {
        const QJsonObject held = own().read(isCloud() ? u"/tempo-api/4/worklogs/"_s + id
                                                      : u"/rest/tempo-timesheets/4/worklogs/"_s + id).object();
        return (isCloud() ? held.value("startDate").toString() : held.value("started").toString().left(10)).toStdString();
    };
    EXPECT_EQ(startOf(first), targetDay.toStdString());
    EXPECT_EQ(startOf(second), today.toString(u"yyyy-MM-dd"_s).toStdString());

    // Released over the header, outside every column: the drag ends and
    // nothing is sent (the sheet's Cancel below sends nothing either; the
    // requests are read after the Move screen's first read on Data Center).
    own().jira().clearRequests();
    dragCard(u"tempoBoardCard_"_s + second, centre(u"tempoBoardToday"_s), -1);
    EXPECT_TRUE(d.waitUntil([&] { return !weekBoard()->property("dragging").toBool(); }, 5000));
    EXPECT_FALSE(d.find(u"tempoBoardDragProxy"_s));

    // The card's sheet: Move on Data Center, Delete on both; Delete asks
    // first, and Cancel keeps the card without a request. On Sunday the board
    // was scrolled to show Saturday too: today's column back in view first.
    showColumn(todayColumn, u"boardCardMore_"_s + second);
    d.click(u"boardCardMore_"_s + second);
    d.waitFor(u"tempoBoardActionDelete"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_board_actions"_s);
    EXPECT_EQ(d.find(u"tempoBoardActionMove"_s) != nullptr, !isCloud());
    own().jira().clearRequests();
    d.click(u"tempoBoardActionDelete"_s);
    EXPECT_TRUE(d.waitGone(u"tempoBoardActionDelete"_s));
    d.click(u"dialogCancel"_s);
    EXPECT_TRUE(d.waitGone(u"alertDialog"_s));
    EXPECT_NE(d.find(u"tempoBoardCard_"_s + second), nullptr);
    if (isCloud()) {
        // The week read again by its Today button: the first request since
        // the drop and the Cancel, and the site still holds the card.
        d.click(u"tempoBoardToday"_s);
        ASSERT_TRUE(d.waitUntil([&] { return !own().jira().requests().isEmpty(); }, 20000));
        EXPECT_EQ(own().jira().requests().first().method, u"GET"_s) << "nothing was written before the reload";
        EXPECT_EQ(putCount(), 0);
        EXPECT_TRUE(d.waitUntil([&] { return columnOf(u"tempoBoardCard_"_s + second) == todayColumn; }, 30000));
        EXPECT_TRUE(d.waitUntil([&] { return columnOf(worklog) == target; }, 30000)) << "the moved worklog stays moved";
        return;
    }

    // Move: the screen loads the worklog, the work attributes, the favourites
    // and the picker groups from the site, in that order.
    // The worklog was dragged onto the target day: that column in view.
    showColumn(target, u"boardCardMore_"_s + first);
    EXPECT_EQ(putCount(), 0) << "nothing written since the drop outside the columns and the Cancel";
    for (const auto &r : own().jira().requests())
        EXPECT_EQ(r.method.toStdString(), "GET") << r.path.toStdString();
    own().jira().clearRequests();
    d.click(u"boardCardMore_"_s + first);
    d.click(u"tempoBoardActionMove"_s);
    d.waitFor(u"tempoMoveWorklogScreen"_s, 20000);
    d.waitFor(u"tempoMoveWorklogForm"_s, 30000);
    QStringList loads;
    for (const auto &r : own().jira().requests())
        loads << r.method + u' ' + r.path;
    ASSERT_GE(loads.size(), 4);
    EXPECT_EQ(loads.mid(0, 4), (QStringList{u"GET /rest/tempo-timesheets/4/worklogs/501"_s,
                                           u"GET /rest/tempo-core/1/work-attribute"_s,
                                           u"GET /rest/tempo-core/1/favorites/issue/"_s,
                                           u"GET /rest/api/2/mypreferences"_s}));
    const QString sentence = d.text(u"tempoMoveWorklogSentence"_s);
    EXPECT_TRUE(sentence.contains(u"You are moving "_s) && sentence.contains(u"1h 30m"_s) &&
                sentence.contains(u"from issue DEMO-1 to the following issue:"_s))
        << sentence.toStdString();
    // The site remembers the drag: the worklog is on the target day.
    EXPECT_EQ(d.property(u"tempoMoveWorklogDate"_s, "label").toString(),
              QLocale(QLocale::English).toString(today.addDays(target - todayColumn), u"M/d/yyyy"_s));
    EXPECT_EQ(d.property(u"tempoMoveWorklogDescription"_s, "label").toString(), u"Reviewed the demo site set-up"_s);
    d.saveScreenshot(u"tempo_move_worklog"_s);

    // The check without a target sends nothing.
    own().jira().clearRequests();
    clickMoveCheck();
    EXPECT_TRUE(d.waitUntil([&] { return toastText() == u"Please choose an issue"_s; }, 10000)) << toastText().toStdString();
    EXPECT_EQ(putCount(), 0);

    // An estimate of 1h, DEMO-3 from the first group, then the check.
    d.typeText(u"tempoMoveWorklogRemaining"_s, u"1h"_s);
    d.pressKey(Qt::Key_Return);
    d.click(u"issuePickerOpen"_s);
    d.waitFor(u"issuePickerRow_DEMO-3"_s, 20000);
    d.click(u"issuePickerRow_DEMO-3"_s);
    ASSERT_TRUE(d.waitGone(u"issuePickerSheet"_s));
    EXPECT_EQ(d.text(u"issuePickerShownKey"_s), u"DEMO-3"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !popupShown(); }, 10000)) << "the picker sheet did not close";

    own().jira().clearRequests();
    clickMoveCheck();
    const QString movePath = u"/rest/tempo-timesheets/4/worklogs/501/issue/10102"_s;
    ASSERT_TRUE(d.waitUntil([&] { return bodiesOf(u"PUT"_s, movePath).size() == 1; }, 20000)) << toastText().toStdString();
    const QJsonObject move = QJsonDocument::fromJson(bodiesOf(u"PUT"_s, movePath).first()).object();
    EXPECT_EQ(move.value("originTaskId").toInt(), 10100);
    EXPECT_EQ(move.value("originId").toInt(), 501);
    EXPECT_EQ(move.value("remainingEstimate").toInt(), 3600);
    EXPECT_EQ(move.value("timeSpentSeconds").toInt(), 5400);
    EXPECT_EQ(move.value("billableSeconds").toInt(), 5400);
    EXPECT_EQ(move.value("worker").toString(), u"JIRAUSER10000"_s);
    EXPECT_EQ(move.value("started").toString(), targetDay + u" 09:00:00.000"_s);
    EXPECT_EQ(move.value("attributes").toObject().value("_Billing_").toObject().value("value").toString(), u"INT"_s);

    // The screen closes with the toast and the board reloads its week from the site.
    ASSERT_TRUE(d.waitGone(u"tempoMoveWorklogScreen"_s, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return toastText() == u"Worklog moved successfully."_s; }, 10000))
        << toastText().toStdString();
    // The site holds the move: DEMO-3, still on the day it was dragged to.
    {
        const QJsonObject held = own().read(u"/rest/tempo-timesheets/4/worklogs/501"_s).object();
        EXPECT_EQ(held.value("issue").toObject().value("key").toString(), u"DEMO-3"_s) << QJsonDocument(held).toJson().toStdString();
        EXPECT_EQ(held.value("started").toString().left(10).toStdString(), targetDay.toStdString());
    }
    ASSERT_TRUE(d.waitUntil(
        [&] {
            QQuickItem *card = d.find(worklog);
            QQuickItem *key = card ? card->findChild<QQuickItem *>(u"boardCardKey"_s) : nullptr;
            return key && key->property("text").toString() == u"DEMO-3"_s;
        },
        30000))
        << "the board did not reload after the move";
    EXPECT_FALSE(bodiesOf(u"GET"_s, u"/rest/tempo-timesheets/3/worklogs"_s).isEmpty());
    EXPECT_EQ(columnOf(worklog), target);
    showColumn(target, worklog);
    d.saveScreenshot(u"tempo_board_after_move"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TempoBoardE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
