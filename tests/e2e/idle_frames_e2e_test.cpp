// A page at rest draws nothing. Each page the home shell leads to is opened by
// taps on both demo sites, left until it settles (its calls answered, its
// transitions over), and then watched for three seconds: any frame the window
// swaps in that time fails the page, and the animations, busy indicators and
// repeating timers still running are named with the file that declares them.
// After the actions that end in a still picture (an issue opened, a list
// scrolled to its end, a sheet closed) the window must stop drawing with the
// picture: a frame from 0.5 s after it stands still fails the action, and the
// items the first frames moved are named.

#include "tests/app/screens/issue_list_screen/issue_pages.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"
#include "tests/fake_ai/fake_ai.h"

#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"
#include "app/web_socket_manager/ai_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// Where an object sits: the file that declares it and the named items above it.
QString placeOf(QObject *object)
{
    QString where;
    if (QQmlContext *context = qmlContext(object))
        where = context->baseUrl().fileName();
    QObject *up = object;
    while (up && !qobject_cast<QQuickItem *>(up))
        up = up->parent();
    QStringList names;
    for (auto *item = qobject_cast<QQuickItem *>(up); item && names.size() < 4; item = item->parentItem())
        if (!item->objectName().isEmpty())
            names << item->objectName();
    return QString::fromLatin1(object->metaObject()->className()) + u" ("_s + where + u") in "_s +
           names.join(u" < "_s);
}

// What still moves under `object`: running animations (a group names its
// members), running busy indicators, playing animated images and running
// repeating timers. Items are walked both as children and as child items, so
// that delegates a view made are seen too.
void collectMoving(QObject *object, QStringList &out, QSet<QObject *> &seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (object->inherits("QQuickAbstractAnimation")) {
        if (object->property("running").toBool() && !object->property("paused").toBool())
            out << placeOf(object);
        return;
    }
    if (object->inherits("QQuickBusyIndicator") && object->property("running").toBool())
        out << placeOf(object);
    if (object->inherits("QQuickAnimatedImage") && object->property("playing").toBool() &&
        !object->property("paused").toBool())
        out << placeOf(object);
    if (object->inherits("QQmlTimer") && object->property("running").toBool() && object->property("repeat").toBool())
        out << placeOf(object) + u" every %1 ms"_s.arg(object->property("interval").toInt());
    for (QObject *child : object->children())
        collectMoving(child, out, seen);
    if (auto *item = qobject_cast<QQuickItem *>(object))
        for (QQuickItem *child : item->childItems())
            collectMoving(child, out, seen);
}

// Where each visible item lies and how it is drawn, by item: two of these
// taken a frame apart name what a frame moved, even what no animation object
// drives (a list view easing its undrawn highlight after the current item).
using Placements = QHash<QQuickItem *, QString>;

void collectPlacements(QQuickItem *item, Placements &out)
{
    if (!item->isVisible())
        return;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    out.insert(item, u"%1,%2 %3x%4 opacity %5 scale %6 rotation %7"_s.arg(r.x()).arg(r.y()).arg(r.width())
                         .arg(r.height()).arg(item->opacity()).arg(item->scale()).arg(item->rotation()));
    for (QQuickItem *child : item->childItems())
        collectPlacements(child, out);
}

// The items whose placement differs between `before` and `after`, each with
// its class, the named items above it and where it is now.
QStringList movedBetween(const Placements &before, const Placements &after)
{
    QStringList out;
    for (auto it = after.begin(); it != after.end() && out.size() < 6; ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        QStringList above;
        for (QQuickItem *up = it.key()->parentItem(); up && above.size() < 4; up = up->parentItem())
            if (!up->objectName().isEmpty())
                above << up->objectName();
        out << QString::fromLatin1(it.key()->metaObject()->className()) + u" in "_s + above.join(u" < "_s) +
                   u": "_s + before.value(it.key(), u"(not shown)"_s) + u" -> "_s + it.value();
    }
    return out;
}

QStringList movingIn(QQuickView *view)
{
    QStringList out;
    QSet<QObject *> seen;
    collectMoving(view->contentItem(), out, seen);
    return out;
}

class IdleFramesTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    bool isCloud() const { return GetParam() == DemoShape::Cloud; }

    E2eDriver &start(const QString &flavor = u"desktop"_s)
    {
        app.setFlavor(flavor);
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        network::TempoHosts::setCloudApiHost(site.url() + u"/tempo-api"_s);
        network::TempoHosts::setCloudAppHost(site.url() + u"/tempo-app"_s);
        app.view()->resize(1280, 800);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }

    // Lets the page settle (a second without a frame, a page still loading or
    // moving in draws), then counts the frames of the next three seconds.
    void expectAtRest(const QString &page)
    {
        SCOPED_TRACE(page.toStdString());
        E2eDriver &d = app.driver();
        QQuickView *view = app.view();
        int frames = 0;
        QElapsedTimer sinceFrame;
        sinceFrame.start();
        const auto counting = QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] {
            ++frames;
            sinceFrame.restart();
        });
        const bool settled = d.waitUntil([&] { return sinceFrame.elapsed() >= 1000; }, 12000);
        frames = 0;
        QElapsedTimer watched;
        watched.start();
        // Three seconds at rest, or until a frame is drawn: that fails the page
        // at once, and what moves is named while it still moves.
        d.waitUntil([&] { return frames > 0 || watched.elapsed() >= 3000; }, 5000);
        const QStringList moving = movingIn(view);
        QObject::disconnect(counting);
        // The picture is taken after the count: taking it draws a frame.
        d.saveScreenshot(page);
        EXPECT_EQ(frames, 0) << page.toStdString() << (settled ? "" : " never settled and")
                             << " drew " << frames << " frames in 3 s at rest; still moving:\n  "
                             << moving.join(u"\n  "_s).toStdString();
        pagesChecked << page;
    }

    // After an action (an issue opened, a list scrolled to its end, a sheet
    // closed) the window stops drawing with its picture: from 0.5 s after the
    // picture stands still, three seconds pass without a frame. Unlike
    // expectAtRest this does not wait for the frames to stop first, so a
    // window that goes on drawing an unchanged picture fails.
    void expectNoFramesOnceStill(const QString &action)
    {
        SCOPED_TRACE(action.toStdString());
        E2eDriver &d = app.driver();
        QQuickView *view = app.view();
        const bool still = d.waitUntilStill(15000);
        QElapsedTimer sinceStill;
        sinceStill.start();
        d.waitUntil([&] { return sinceStill.elapsed() >= 500; }, 2000);
        QList<qint64> frameTimes;
        QStringList moving;
        QStringList moved;
        Placements last;
        collectPlacements(view->contentItem(), last);
        QElapsedTimer watched;
        watched.start();
        const auto counting = QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] {
            frameTimes << watched.elapsed();
            if (frameTimes.size() > 3)
                return;
            if (moving.isEmpty())
                moving = movingIn(view);
            Placements now;
            collectPlacements(view->contentItem(), now);
            moved << movedBetween(last, now);
            last = now;
        });
        d.waitUntil([&] { return watched.elapsed() >= 3000; }, 5000);
        QObject::disconnect(counting);
        d.saveScreenshot(action);
        QStringList times;
        for (qint64 t : frameTimes.mid(0, 12))
            times << QString::number(t);
        EXPECT_TRUE(frameTimes.isEmpty())
            << action.toStdString() << (still ? "" : " never stood still and") << " drew " << frameTimes.size()
            << " frames in the 3 s from 0.5 s after its picture stood still (at ms " << times.join(u", "_s).toStdString()
            << "); still moving:\n  " << moving.join(u"\n  "_s).toStdString() << "\nmoved by the first frames:\n  "
            << moved.join(u"\n  "_s).toStdString();
    }

    // Any search answered with `total` generated issues (DEMO-1 on), in the
    // list's pages of 20: by "startAt" on Data Center, by token on Cloud. The
    // routes go in front of the demo site's own.
    void servePagedSearch(int total)
    {
        QList<fake::Route> pages;
        const int count = (total + 19) / 20;
        for (int p = count - 1; p >= 0; --p) {
            const int size = std::min(20, total - p * 20);
            const std::optional<QString> next = p + 1 < count ? std::optional(u"t%1"_s.arg(p + 1)) : std::nullopt;
            QJsonObject page = QJsonDocument::fromJson(isCloud() ? test::issuePage(p * 20 + 1, size, std::nullopt, next)
                                                                 : test::issuePage(p * 20 + 1, size, total,
                                                                                   std::nullopt, p * 20))
                                   .object();
            // Summaries of one to three lines, as a site's are: the cards
            // differ in height, so the list's estimate of the rows it has
            // not laid out changes as it scrolls.
            QJsonArray issues = page.value("issues").toArray();
            for (qsizetype i = 0; i < issues.size(); ++i) {
                QJsonObject issue = issues[i].toObject();
                QJsonObject fields = issue.value("fields").toObject();
                const int n = p * 20 + int(i) + 1;
                const QString summary =
                    fields.value("summary").toString() + u" and what it asks for"_s.repeated((n * 7) % 13);
                fields.insert("summary", summary);
                issue.insert("fields", fields);
                issues[i] = issue;
            }
            page.insert("issues", issues);
            auto r = fake::Route::json(u"POST"_s, isCloud() ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s, 200,
                                       QJsonDocument(page).toJson(QJsonDocument::Compact));
            if (isCloud() && p > 0)
                r.bodyMatch = QJsonObject{{"nextPageToken", u"t%1"_s.arg(p)}};
            if (!isCloud())
                r.bodyMatch = QJsonObject{{"startAt", p * 20}};
            pages.push_back(r);
        }
        site.jira().setRoutes(pages + site.routes());
    }

    // Turns the wheel over the home list until it holds all `total` issues
    // and shows its end.
    void scrollHomeListToItsEnd(int total)
    {
        E2eDriver &d = app.driver();
        d.waitFor(u"issueCard_DEMO-1"_s, 20000);
        auto *list = d.find(u"issueList"_s);
        ASSERT_NE(list, nullptr);
        // All its pages read (no spinner under the last card), at its end.
        const auto atEnd = [&] {
            return list->property("count").toInt() >= total && !d.find(u"issueListMoreSpinner"_s) &&
                   list->property("atYEnd").toBool() && !list->property("moving").toBool();
        };
        for (int turn = 0; turn < total && !atEnd(); ++turn) {
            d.wheel(u"issueList"_s, 20);
            d.waitUntil([&] { return !list->property("moving").toBool(); }, 3000);
        }
        ASSERT_TRUE(d.waitUntil(atEnd, 20000)) << "the list holds " << list->property("count").toInt() << " of "
                                               << total << " issues";
    }

    void quickAction(const QString &row, const QString &page)
    {
        chooseQuickAction(app.driver(), row);
        app.driver().waitFor(page, 20000);
        expectAtRest(row);
    }

    QStringList pagesChecked;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(IdleFramesTest, theListsDrawNothingAtRest)
{
    E2eDriver &d = start();
    d.waitFor(u"issueCard_"_s + (isCloud() ? u"EX-1"_s : u"DEMO-1"_s), 20000);
    expectAtRest(u"homeList"_s);

    for (const QString &row : {u"quickActionsList_reportedByMe"_s, u"quickActionsList_watchedByMe"_s,
                               u"quickActionsList_recentlyViewed"_s, u"quickActionsList_assignedToMe"_s})
        quickAction(row, u"homeScreen"_s);
}

TEST_P(IdleFramesTest, theIssueViewAndItsTabsDrawNothingAtRest)
{
    E2eDriver &d = start();
    const QString key = isCloud() ? u"EX-1"_s : u"DEMO-1"_s;
    openIssueByTaps(d, key);
    expectAtRest(u"issueView"_s);
    showIssueTab(d, 1);
    expectAtRest(u"issueViewComments"_s);
    showIssueTab(d, 0);
    expectAtRest(u"issueViewDetails"_s);
}

TEST_P(IdleFramesTest, openingAnIssueStopsDrawingOnceItsPictureIsStill)
{
    E2eDriver &d = start();
    openIssueByTaps(d, isCloud() ? u"EX-1"_s : u"DEMO-1"_s);
    expectNoFramesOnceStill(u"issueOpened"_s);
    // A second issue opened from the list beside the first.
    openIssueByTaps(d, isCloud() ? u"EX-2"_s : u"DEMO-2"_s);
    expectNoFramesOnceStill(u"secondIssueOpened"_s);
}

TEST_P(IdleFramesTest, onANarrowWindowAnIssuePushedAndLeftStopsDrawingOnceItsPictureIsStill)
{
    E2eDriver &d = start();
    app.view()->resize(560, 900);
    openIssueByTaps(d, isCloud() ? u"EX-1"_s : u"DEMO-1"_s);
    expectNoFramesOnceStill(u"narrowIssueOpened"_s);
    closeIssue(d);
    d.waitFor(u"issueList"_s, 10000);
    expectNoFramesOnceStill(u"narrowIssueLeft"_s);
}

TEST_P(IdleFramesTest, aListScrolledToItsEndStopsDrawingOnceItsPictureIsStill)
{
    servePagedSearch(45);
    start();
    scrollHomeListToItsEnd(45);
    expectNoFramesOnceStill(u"listEnd"_s);
}

TEST_P(IdleFramesTest, aLongListScrolledToItsEndStopsDrawingOnceItsPictureIsStill)
{
    servePagedSearch(200);
    start();
    scrollHomeListToItsEnd(200);
    expectNoFramesOnceStill(u"longListEnd"_s);
}

TEST_P(IdleFramesTest, aSheetOrADialogClosedStopsDrawingOnceThePictureIsStill)
{
    E2eDriver &d = start();
    d.waitFor(u"issueCard_"_s + (isCloud() ? u"EX-1"_s : u"DEMO-1"_s), 20000);
    // The quick-actions sheet, opened by the page's title and closed by Escape.
    QQuickItem *title = nullptr;
    ASSERT_TRUE(d.waitUntil([&] { return (title = homeSheetTitle(d)) != nullptr; }, 20000));
    d.click(title->objectName());
    waitForQuickActionRows(d);
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitGone(u"quickActionsSheet"_s, 10000));
    expectNoFramesOnceStill(u"quickActionsSheetClosed"_s);

    // The list's sort sheet, its search field holding the focus, closed by
    // Escape.
    d.click(u"issueListSortChip"_s);
    d.waitFor(u"sortersList"_s, 10000);
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitGone(u"sortersBottomSheet"_s, 10000));
    expectNoFramesOnceStill(u"sortSheetClosed"_s);

    // The issue's actions menu, opened by its button and closed by Escape.
    openIssueByTaps(d, isCloud() ? u"EX-1"_s : u"DEMO-1"_s);
    d.waitFor(u"detailsSpeedDialButton"_s, 20000);
    d.click(u"detailsSpeedDialButton"_s);
    d.waitFor(u"actionMenuEntry0"_s, 5000);
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitGone(u"actionMenuEntry0"_s, 5000));
    expectNoFramesOnceStill(u"issueActionsMenuClosed"_s);

    // The sign-out question, asked from the settings and answered Cancel.
    d.click(u"railSettings"_s);
    d.waitFor(u"signOutRow"_s, 20000);
    d.scrollIntoView(u"signOutRow"_s);
    d.click(u"signOutRow"_s);
    d.waitFor(u"confirmCancel"_s, 10000);
    d.click(u"confirmCancel"_s);
    ASSERT_TRUE(d.waitGone(u"settingsConfirmDialog"_s, 10000));
    EXPECT_NE(d.find(u"signOutRow"_s), nullptr) << "Cancel left the settings";
    expectNoFramesOnceStill(u"signOutQuestionClosed"_s);
}

TEST_P(IdleFramesTest, theFiltersProjectsDashboardsBoardsAndBacklogDrawNothingAtRest)
{
    E2eDriver &d = start();
    quickAction(u"quickActionsPage_filters"_s, u"filterScreenList"_s);
    quickAction(u"quickActionsPage_projects"_s, u"projectScreen"_s);
    quickAction(u"quickActionsPage_dashboards"_s, u"dashboardListScreen"_s);
    quickAction(u"quickActionsPage_boards"_s, u"boardRow_1"_s);
    d.click(u"boardRow_1"_s);
    d.waitFor(u"boardViewScreen"_s, 20000);
    expectAtRest(u"board"_s);
    d.click(u"boardBacklog"_s);
    d.waitFor(u"backlogViewScreen"_s, 20000);
    expectAtRest(u"backlog"_s);
}

TEST_P(IdleFramesTest, theTempoWeekAndBoardDrawNothingAtRest)
{
    E2eDriver &d = start(u"vlm"_s);
    chooseQuickAction(d, u"quickActionsPage_tempoTimesheets"_s);
    d.waitFor(u"tempoBoardToggle"_s, 20000);
    expectAtRest(u"tempoWeek"_s);
    d.click(u"tempoBoardToggle"_s);
    d.waitFor(u"tempoBoardView"_s, 20000);
    expectAtRest(u"tempoBoard"_s);
}

TEST_P(IdleFramesTest, theAssetsListsAndAnObjectDrawNothingAtRest)
{
    if (!isCloud())
        GTEST_SKIP() << "the Assets schemas are on the Cloud demo only";
    E2eDriver &d = start(u"vlm"_s);
    chooseQuickAction(d, u"quickActionsPage_assets"_s);
    d.waitFor(u"objectSchemaRow_0"_s, 20000);
    expectAtRest(u"assetsSchemas"_s);
    d.click(u"objectSchemaRow_0"_s);
    d.waitFor(u"objecttypesListScreen"_s, 20000);
    expectAtRest(u"assetsTypes"_s);
    d.waitFor(u"objecttypeRowTap_23"_s, 20000);
    d.click(u"objecttypeRowTap_23"_s);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    expectAtRest(u"assetsObjects"_s);
    d.click(u"objectWidget_ITA-101"_s);
    d.waitFor(u"objectDetailsTab_1"_s, 20000);
    expectAtRest(u"assetsObject"_s);
}

TEST_P(IdleFramesTest, theProductDiscoveryBoardAndAnIdeaDrawNothingAtRest)
{
    if (!isCloud())
        GTEST_SKIP() << "the Product Discovery project is on the Cloud demo only";
    E2eDriver &d = start();
    openProjectByTaps(d, u"IDEA"_s);
    d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
    d.waitFor(u"jpdCell_IDEA-1_summary"_s, 20000);
    expectAtRest(u"discoveryBoard"_s);
    // The cell's own button opens the idea beside the board.
    QQuickItem *open = test::descendant(d.waitFor(u"jpdCell_IDEA-1_summary"_s), u"jpdOpenDetailsButton"_s);
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(app.view(), Qt::LeftButton, {},
                      open->mapToScene(QPointF(open->width() / 2, open->height() / 2)).toPoint());
    d.waitFor(u"jpdIdeaDetailsPanel"_s, 10000);
    d.waitFor(u"jpdIdeaDetailsTab_0"_s, 10000);
    expectAtRest(u"discoveryIdea"_s);
}

TEST_P(IdleFramesTest, theSettingsAndAccountsDrawNothingAtRest)
{
    E2eDriver &d = start();
    d.click(u"railSettings"_s);
    d.waitFor(u"manageAccountButton"_s, 20000);
    expectAtRest(u"settings"_s);
    d.click(u"manageAccountButton"_s);
    d.waitFor(u"manageAccountsScreen"_s, 20000);
    expectAtRest(u"accounts"_s);
}

TEST_P(IdleFramesTest, theAiChatDrawsNothingAtRest)
{
    if (!isCloud())
        GTEST_SKIP() << "the AI assistant is offered on Cloud sites only";
    fake::TestCertificates certificates;
    fake::TrustTestCa trust(certificates);
    fake::FakeAi ai(certificates);
    {
        QSettings settings;
        settings.setValue(ai::AiSettings::kHostKey, ai.host());
        settings.sync();
    }
    E2eDriver &d = start();
    openIssueByTaps(d, u"EX-1"_s);
    d.waitFor(u"aiChatButton"_s, 15000);
    if (d.waitUntil([&] { return d.find(u"chatOnboarding"_s) != nullptr; }, 3000)) {
        d.click(u"chatOnboardingDismiss"_s);
        d.waitGone(u"chatOnboarding"_s, 5000);
    }
    d.click(u"aiChatButton"_s);
    d.waitFor(u"chatEmptyView"_s, 15000);
    expectAtRest(u"aiChat"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IdleFramesTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
