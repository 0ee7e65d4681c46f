// Deleting Tempo worklogs and plans on the demo sites: in the list view a
// card swiped to the right asks first, and once confirmed the deletion goes
// to Tempo, the card leaves and the day's logged time drops; a refused
// deletion keeps the card and shows Tempo's reason; Cancel sends nothing. On
// the board a card's Delete does the same. The log-time form that Tempo
// cannot serve offers Install Now, which opens Tempo's install page.

#include "app/app_util/app_clock.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"
#include "plugins/url_launcher_service.h"
#include "tests/fake_jira/fake_jira.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDate>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class TempoDeleteRecordingLauncher final : public plugins::UrlLauncherService
{
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return true;
    }
    bool launchAppLink(const QUrl &, const QString &) override { return false; }
};

class TempoDeleteE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        // The desktop flavour offers no Tempo; the branded flavours do.
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        webview::WebLinkLauncher::instance()->setLauncher(&launcher);
    }
    void TearDown() override { webview::WebLinkLauncher::instance()->setLauncher(nullptr); }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    DemoSite &own() { return isCloud() ? cloud : dataCenter; }

    void startOnTheList()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
        app.start();
        network::TempoHosts::setCloudApiHost(own().url() + u"/tempo-api"_s);
        network::TempoHosts::setCloudAppHost(own().url() + u"/tempo-app"_s);
        app.driver().waitForScreen(u"homeScreen"_s);
        chooseQuickAction(app.driver(), u"quickActionsPage_tempoTimesheets"_s);
        app.driver().waitFor(u"tempoListView"_s, 20000);
    }
    QString worklogPath(const QString &id) const
    {
        return isCloud() ? u"/tempo-api/4/worklogs/"_s + id : u"/rest/tempo-timesheets/4/worklogs/"_s + id;
    }
    QString planPath(const QString &id) const
    {
        return isCloud() ? u"/tempo-api/4/plans/"_s + id : u"/rest/tempo-planning/1/plan/"_s + id;
    }
    int deletes(const QString &path)
    {
        int n = 0;
        for (const auto &r : own().jira().requests())
            n += r.method == u"DELETE"_s && r.path == path;
        return n;
    }
    // The list card showing the worklog or plan with that Tempo id, "" when none.
    QString listCard(const QString &id)
    {
        for (int i = 0; i < 12; ++i) {
            const QString name = u"tempoCard_%1"_s.arg(i);
            QQuickItem *card = app.driver().find(name);
            if (card && card->property("entry").toMap().value(u"id"_s).toString() == id)
                return name;
        }
        return {};
    }
    // Taps an item once it has stopped moving: the actions sheet slides in.
    void tapOnceSettled(const QString &name)
    {
        E2eDriver &d = app.driver();
        QQuickItem *item = d.waitFor(name);
        QPointF last(-1e9, -1e9);
        int still = 0; // reads, 10 ms apart, at one place
        d.waitUntil([&] {
            const QPointF now = item->mapToScene(QPointF(0, 0));
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 10;
        }, 5000);
        d.click(name);
    }
    // Swipes a list card to the right (its delete side).
    void swipeRight(const QString &card)
    {
        E2eDriver &d = app.driver();
        QQuickItem *item = d.waitFor(card);
        const QPointF start = d.centreOf(card) - QPointF(item->width() / 4, 0);
        d.drag(start, start + QPointF(240, 0), 12);
    }
    // The ids of the worklogs the site holds for today.
    QStringList siteWorklogsToday()
    {
        const QString today = AppClock::today().toString(u"yyyy-MM-dd"_s);
        const QJsonDocument answer =
            isCloud() ? own().read(u"/tempo-api/4/worklogs/user/"_s + own().signedInAccount().accountId + u"?from="_s + today + u"&to="_s + today)
                      : own().read(u"/rest/tempo-timesheets/3/worklogs?dateFrom="_s + today + u"&dateTo="_s + today);
        QStringList ids;
        for (const auto &w : isCloud() ? answer.object().value("results").toArray() : answer.array())
            ids << w.toObject().value("tempoWorklogId").toVariant().toString();
        return ids;
    }
    // Turns the wheel sideways over the board until the item lies wholly in the window.
    void wheelBoardTo(const QString &name)
    {
        E2eDriver &d = app.driver();
        QQuickItem *board = d.waitFor(u"tempoBoard"_s);
        const auto whole = [&] {
            QQuickItem *item = d.find(name);
            const QRectF r = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
            return item && QRectF(0, 0, app.view()->width(), app.view()->height()).contains(r);
        };
        for (int notch = 0; notch < 40; ++notch) {
            d.waitUntil([&] { return !board->property("moving").toBool(); }, 5000);
            if (whole())
                return;
            QQuickItem *item = d.waitFor(name);
            const qreal x = item->mapToScene(QPointF(item->width() / 2, 0)).x();
            d.wheel(u"tempoBoard"_s, 0, x > app.view()->width() / 2 ? 1 : -1);
        }
        ASSERT_TRUE(whole()) << "the wheel did not bring " << name.toStdString() << " into the window";
    }
    QString toastText()
    {
        QString last;
        for (QQuickItem *item : app.view()->contentItem()->findChildren<QQuickItem *>(u"toastMessage"_s))
            if (item->isVisible())
                last = item->property("text").toString();
        // The toast bar's items are not all object children of the content item.
        if (last.isEmpty() && app.driver().find(u"toastMessage"_s))
            last = app.driver().text(u"toastMessage"_s);
        return last;
    }
    // The day's logged and required time as the user reads it (the text is styled).
    QString dayProgress()
    {
        QString shown = app.driver().text(u"tempoDayProgressText"_s);
        shown.remove(QRegularExpression(u"<[^>]*>"_s));
        return shown.simplified();
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    TempoDeleteRecordingLauncher launcher;
};

} // namespace

TEST_P(TempoDeleteE2eTest, worklogsAndPlansAreDeletedFromTheListAndTheBoardAfterConfirmation)
{
    startOnTheList();
    E2eDriver &d = app.driver();
    const QString worklog = isCloud() ? u"9101"_s : u"501"_s;
    const QString refused = isCloud() ? u"9102"_s : u"502"_s;
    const QString plan = isCloud() ? u"802"_s : u"701"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !listCard(worklog).isEmpty() && !listCard(plan).isEmpty(); }, 30000))
        << "the week did not load";
    d.waitUntilStill(10000); // the first card's one-time sway
    const bool monday = AppClock::today().dayOfWeek() == 1;
    EXPECT_TRUE(dayProgress().startsWith(monday ? u"4h 30m"_s : u"2h 30m"_s)) << dayProgress().toStdString();

    // Swiped to the right: the question, and Cancel sends nothing.
    own().jira().clearRequests();
    swipeRight(listCard(worklog));
    d.waitFor(u"dialogSubmit"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_list_delete_question"_s);
    d.click(u"dialogCancel"_s);
    ASSERT_TRUE(d.waitGone(u"alertDialog"_s));
    // Once the window is at rest (a deletion would have taken the card away by then) nothing went out.
    d.waitUntilStill();
    for (const auto &r : own().jira().requests())
        EXPECT_EQ(r.method.toStdString(), "GET") << "Cancel sent " << r.path.toStdString();
    EXPECT_FALSE(listCard(worklog).isEmpty());

    // Confirmed: the deletion goes out, the card leaves and the day's time drops.
    swipeRight(listCard(worklog));
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return deletes(worklogPath(worklog)) == 1; }, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return listCard(worklog).isEmpty(); }, 10000));
    EXPECT_TRUE(dayProgress().startsWith(monday ? u"3h /"_s : u"1h /"_s)) << dayProgress().toStdString();
    d.waitGone(u"loadingIndicator"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_list_worklog_deleted"_s);

    // A plan the same way.
    swipeRight(listCard(plan));
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return deletes(planPath(plan)) == 1; }, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return listCard(plan).isEmpty(); }, 10000));

    // Tempo refuses the other worklog: the card stays and its reason shows.
    const QString reason = u"Worklog %1 belongs to an approved timesheet"_s.arg(refused);
    own().jira().setRoutes(
        QList{fake::Route::json(u"DELETE"_s, worklogPath(refused), 400,
                                isCloud() ? QByteArray(R"({"errors":[{"message":")" + reason.toUtf8() + R"("}]})")
                                          : QByteArray(R"({"errorMessages":[")" + reason.toUtf8() + R"("]})"))} +
        own().routes());
    d.waitGone(u"loadingIndicator"_s);
    d.waitUntilStill();
    swipeRight(listCard(refused));
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return deletes(worklogPath(refused)) == 1; }, 20000));
    EXPECT_TRUE(d.waitUntil([&] { return toastText() == reason; }, 10000)) << toastText().toStdString();
    EXPECT_FALSE(listCard(refused).isEmpty());
    d.saveScreenshot(u"tempo_list_delete_refused"_s);
    own().jira().setRoutes(own().routes());

    // The board (loaded afresh): what was deleted stays gone; a card's Delete asks, then deletes.
    d.waitGone(u"loadingIndicator"_s);
    d.click(u"tempoBoardToggle"_s);
    d.waitFor(u"tempoBoardView"_s, 20000);
    const QString boardWorklog = u"tempoBoardCard_"_s + refused;
    const QString boardPlan = isCloud() ? u"803"_s : u"702"_s;
    ASSERT_TRUE(d.waitUntil([&] { return d.find(boardWorklog) != nullptr; }, 30000)) << "the board did not load";
    EXPECT_FALSE(d.find(u"tempoBoardCard_"_s + worklog));
    EXPECT_FALSE(d.find(u"tempoBoardCard_"_s + plan));
    const int todayColumn = AppClock::today().dayOfWeek() - 1;
    const QString dayTime = u"tempoBoardDayTime_%1"_s.arg(todayColumn);
    wheelBoardTo(u"boardCardMore_"_s + refused);
    wheelBoardTo(dayTime);
    // The demo schedule asks 8h a weekday and nothing at the weekend.
    const QString required = todayColumn < 5 ? u" of 8h"_s : u" of 0h"_s;
    EXPECT_EQ(d.text(dayTime), (monday ? u"3h"_s : u"1h"_s) + required);
    own().jira().clearRequests();
    d.click(u"boardCardMore_"_s + refused);
    tapOnceSettled(u"tempoBoardActionDelete"_s);
    d.waitFor(u"dialogSubmit"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_board_delete_question"_s);
    d.click(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return deletes(worklogPath(refused)) == 1; }, 20000));
    ASSERT_TRUE(d.waitGone(boardWorklog, 10000));
    EXPECT_EQ(d.text(dayTime), (monday ? u"2h"_s : u"0h"_s) + required);
    EXPECT_TRUE(d.text(u"tempoBoardTotals"_s).startsWith(u"2h / 40h"_s)) << d.text(u"tempoBoardTotals"_s).toStdString();

    d.waitGone(u"loadingIndicator"_s);
    d.waitUntilStill();
    d.click(u"boardCardMore_"_s + boardPlan);
    tapOnceSettled(u"tempoBoardActionDelete"_s);
    // The question shows as the actions sheet slides away; it is answered
    // once the sheet has gone.
    d.waitGone(u"tempoBoardActions"_s, 5000);
    tapOnceSettled(u"dialogSubmit"_s);
    ASSERT_TRUE(d.waitUntil([&] { return deletes(planPath(boardPlan)) == 1; }, 20000));
    ASSERT_TRUE(d.waitGone(u"tempoBoardCard_"_s + boardPlan, 10000));
    d.waitGone(u"loadingIndicator"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_board_deleted"_s);
    // The two deletions, and no read of the week after them (the pictures a
    // card shows may still arrive: they are no reload).
    QStringList sent;
    for (const auto &r : own().jira().requests())
        if (r.path.startsWith(u"/rest/"_s) || r.path.startsWith(u"/tempo-api/"_s))
            sent << r.method + u' ' + r.path;
    EXPECT_EQ(sent, (QStringList{u"DELETE "_s + worklogPath(refused), u"DELETE "_s + planPath(boardPlan)}))
        << "no reload after a deletion: " << sent.join(u", "_s).toStdString();
    // The site holds neither deleted worklog for today any more.
    const QStringList held = siteWorklogsToday();
    EXPECT_FALSE(held.contains(worklog)) << held.join(u", "_s).toStdString();
    EXPECT_FALSE(held.contains(refused)) << held.join(u", "_s).toStdString();
}

TEST_P(TempoDeleteE2eTest, theLogTimeFormTempoCannotServeOffersInstallNow)
{
    // The work attributes fail: the form shows Tempo as unavailable.
    const fake::Route failing = fake::Route::json(
        u"GET"_s, isCloud() ? u"/tempo-api/4/work-attributes"_s : u"/rest/tempo-core/1/work-attribute"_s, 500,
        R"({"errors":[{"message":"down"}]})");
    own().jira().setRoutes(QList{failing} + own().routes());
    startOnTheList();
    E2eDriver &d = app.driver();
    ASSERT_TRUE(d.waitUntil([&] { return !listCard(isCloud() ? u"802"_s : u"701"_s).isEmpty(); }, 30000));
    d.waitUntilStill(10000); // the first card's one-time sway

    // A plan's card opens the log-time form.
    d.click(listCard(isCloud() ? u"802"_s : u"701"_s));
    d.waitFor(u"logTempoTimeUnavailable"_s, 20000);
    d.waitUntilStill();
    d.waitForScreen(u"logTempoTimeScreen"_s);
    QQuickItem *install = d.waitFor(u"logTempoTimeUnavailable"_s)->findChild<QQuickItem *>(u"actionText"_s);
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->property("text").toString(), u"Install Now"_s);

    own().jira().clearRequests();
    const QPoint at = install->mapRectToScene(QRectF(0, 0, install->width(), install->height())).center().toPoint();
    QTest::mouseClick(app.view(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(d.waitUntil([&] { return !launcher.launched.isEmpty(); }, 10000)) << "the install page did not open";
    const QString expected = own().url() + (isCloud() ? u"/jira/marketplace/discover/app/is.origo.jira.tempo-plugin"_s
                                                      : u"/plugins/servlet/upm/marketplace/search?q=tempo"_s);
    EXPECT_EQ(launcher.launched.first().toString(), expected);
    // The form loads again once the page has gone.
    EXPECT_TRUE(d.waitUntil(
        [&] {
            for (const auto &r : own().jira().requests())
                if (r.path.endsWith(isCloud() ? u"/4/work-attributes"_s : u"/1/work-attribute"_s))
                    return true;
            return false;
        },
        20000));
    d.saveScreenshot(u"tempo_log_time_install_now"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TempoDeleteE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
