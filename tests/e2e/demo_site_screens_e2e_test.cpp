// Screens a person reaches by taps read what the demo sites hold: the Data Center service desk's queues
// from its project's issue list, each counted by what its query selects on the site and listing those
// issues when chosen; the History page of an issue shows a change the site was sent, with the values
// before and after, and a failure switch naming its query fails that page alone; and a service-desk
// request's comment composer offers the site's canned responses, searched as typed, on both shapes.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace demo_site_screens_test {

class DemoSiteScreensTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    bool cloud() const { return GetParam() == DemoShape::Cloud; }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1280, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }

    int put(const QString &path, const QJsonObject &body)
    {
        QNetworkRequest request{QUrl(site.url() + path)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        QNetworkReply *reply = network.put(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // The searches the list sent with this query.
    int searchesFor(const QString &jql)
    {
        int n = 0;
        for (const auto &r : site.jira().requests()) {
            if (!r.path.contains(u"/search"_s))
                continue;
            const QString sent = r.method == u"GET"_s
                                     ? r.queryValue(u"jql"_s)
                                     : QJsonDocument::fromJson(r.body).object().value(u"jql"_s).toString();
            n += sent == jql;
        }
        return n;
    }

    // The queue sheet's row titled `title`, opened from the list's queue chip; empty when none shows.
    QString queueRow(E2eDriver &d, const QString &title, QString *count = nullptr)
    {
        d.click(u"issueListQueueChip"_s);
        d.waitFor(u"queueRow_0"_s, 10000);
        for (int i = 0; i < 10; ++i) {
            QQuickItem *row = d.find(u"queueRow_%1"_s.arg(i));
            if (!row)
                continue;
            const auto titles = orvane::test::visibleNamed(row, u"queueTitle"_s);
            if (!titles.isEmpty() && titles.first()->property("text").toString() == title) {
                const auto counts = orvane::test::visibleNamed(row, u"queueCount"_s);
                if (count)
                    *count = counts.isEmpty() ? QString() : counts.first()->property("text").toString();
                return u"queueRowTap_%1"_s.arg(i);
            }
        }
        return {};
    }

    // A click at the centre of an item that has no name of its own.
    void tap(QQuickItem *item)
    {
        ASSERT_NE(item, nullptr);
        // A press within the double-click interval of the last one would make a double click.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        app.driver().waitUntil([&] { return !lastTap.isValid() || lastTap.elapsed() > interval; }, interval + 1000);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, at);
        lastTap.start();
    }

    QElapsedTimer lastTap;
    QNetworkAccessManager network;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

// Operations (OPS) is the Data Center site's service desk: its issue list offers its queues, each with
// the number of issues its query selects on the site; a queue chosen lists what its query selects.
TEST_P(DemoSiteScreensTest, theServiceDesksQueuesAreReachedByTapsAndListWhatTheirQueriesSelect)
{
    if (cloud())
        GTEST_SKIP() << "the Cloud site's service-desk queues are those of its own project";
    E2eDriver &d = start();
    openProjectByTaps(d, u"OPS"_s);
    d.waitFor(u"issueCard_OPS-1"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"issueListQueueChip"_s) != nullptr; }, 20000))
        << "the service desk's list offers its queues";

    QString count;
    const QString done = queueRow(d, u"Done requests"_s, &count);
    ASSERT_FALSE(done.isEmpty()) << "the queue sheet lists the site's queues";
    EXPECT_EQ(count, u"0"_s) << "no request of OPS is done";
    d.saveScreenshot(u"service_desk_queues"_s);
    d.click(done);
    const QString doneJql = u"project = OPS AND statusCategory = Done ORDER BY created DESC"_s;
    ASSERT_TRUE(d.waitUntil([&] { return searchesFor(doneJql) > 0; }, 20000)) << "the list searched the queue's query";
    ASSERT_TRUE(d.waitGone(u"issueCard_OPS-1"_s, 20000)) << "the done queue lists no open request";
    ASSERT_TRUE(d.waitGone(u"queuesList"_s, 10000));
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"issueListScreen"_s, "loaded").toBool(); }, 20000));

    const QString open = queueRow(d, u"Open requests"_s, &count);
    ASSERT_FALSE(open.isEmpty());
    EXPECT_EQ(count, u"1"_s);
    d.click(open);
    d.waitFor(u"issueCard_OPS-1"_s, 20000);
    d.saveScreenshot(u"service_desk_open_requests"_s);
}

// A change the site was sent is on the issue's History page: the field, and the values before and after.
TEST_P(DemoSiteScreensTest, theHistoryPageShowsAChangeTheSiteHolds)
{
    const QString key = cloud() ? u"EX-3"_s : u"DEMO-3"_s;
    ASSERT_EQ(put((cloud() ? u"/rest/api/3/issue/"_s : u"/rest/api/2/issue/"_s) + key,
                  QJsonObject{{u"fields"_s, QJsonObject{{u"summary"_s, u"Show the sprint on the board"_s}}}}),
              204);
    E2eDriver &d = start();
    openIssueByTaps(d, key);
    tapIssueAction(d, u"History"_s);
    d.waitFor(u"historyCard"_s, 15000);
    d.waitForScreen(u"historyScreen"_s);
    QQuickItem *screen = d.find(u"historyScreen"_s);
    bool shown = false;
    ASSERT_TRUE(d.waitUntil([&] {
        for (QQuickItem *label : orvane::test::visibleNamed(screen, u"historyItemLabel"_s)) {
            if (!label->property("text").toString().startsWith(u"summary"_s))
                continue;
            QQuickItem *item = label->parentItem();
            while (item && !item->objectName().startsWith(u"historyItem_"_s))
                item = item->parentItem();
            const auto from = orvane::test::visibleNamed(item, u"historyItemFrom"_s);
            const auto to = orvane::test::visibleNamed(item, u"historyItemTo"_s);
            shown = !from.isEmpty() && !to.isEmpty() &&
                    from.first()->property("text").toString().contains(u"Show the active sprint on the board"_s) &&
                    to.first()->property("text").toString().contains(u"Show the sprint on the board"_s);
            if (shown)
                return true;
        }
        return false;
    }, 15000)) << "the History page lists the summary's change";
    d.saveScreenshot(u"history_of_an_edit"_s);
}

// A failure switch naming the History page's query fails that page while the issue page, read from the
// same path, still loads; cleared, the page's Retry shows the history.
TEST_P(DemoSiteScreensTest, aSwitchNamingTheHistorysQueryFailsOnlyTheHistoryPage)
{
    const QString key = cloud() ? u"EX-1"_s : u"DEMO-1"_s;
    site.addFailures(DemoSite::failuresFrom(u"GET /rest/api/2/issue/"_s + key + u"?expand=changelog=503:History is down"_s));
    // Something to show once the history answers.
    ASSERT_EQ(put((cloud() ? u"/rest/api/3/issue/"_s : u"/rest/api/2/issue/"_s) + key,
                  QJsonObject{{u"fields"_s, QJsonObject{{u"summary"_s, u"Set up the demo sites"_s}}}}),
              204);
    E2eDriver &d = start();
    openIssueByTaps(d, key);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000))
        << "the issue page loads";
    tapIssueAction(d, u"History"_s);
    d.waitFor(u"historyError"_s, 20000);
    d.waitForScreen(u"historyError"_s);
    EXPECT_TRUE(d.text(u"historyErrorMessage"_s).contains(u"History is down"_s)) << d.text(u"historyErrorMessage"_s).toStdString();
    site.clearFailures();
    d.click(u"historyErrorRetry"_s);
    d.waitFor(u"historyCard"_s, 20000);
    EXPECT_EQ(d.find(u"historyError"_s), nullptr);
}

// The comment composer of a service-desk request offers the project's canned responses from the site,
// searched by what is typed; the one chosen goes into the comment.
TEST_P(DemoSiteScreensTest, theComposersCannedResponsesComeFromTheSite)
{
    const QString key = cloud() ? u"EX-7"_s : u"DEMO-7"_s;
    E2eDriver &d = start();
    openIssueByTaps(d, key);
    showIssueTab(d, 1);
    lastTap.start();
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return !orvane::test::visibleNamed(composer, u"serviceDeskToolbarPage"_s).isEmpty(); }, 20000))
        << "the request's composer has the service desk's toolbar";
    QQuickItem *edit = nullptr;
    ASSERT_TRUE(d.waitUntil([&] {
        const auto edits = orvane::test::visibleNamed(composer, u"quillTextEdit"_s);
        edit = edits.isEmpty() ? nullptr : edits.first();
        return edit != nullptr;
    }, 10000));
    tap(edit);
    QQuickItem *canned = nullptr;
    ASSERT_TRUE(d.waitUntil([&] {
        const auto found = orvane::test::visibleNamed(composer, u"cannedButton"_s);
        canned = found.isEmpty() ? nullptr : found.first();
        return canned != nullptr;
    }, 10000)) << "the toolbar offers the canned responses";
    tap(canned);
    d.waitFor(u"selectCannedDialog"_s, 10000);
    d.waitFor(u"cannedRow2"_s, 15000);
    EXPECT_TRUE(d.find(u"cannedRow0"_s));
    d.saveScreenshot(u"canned_responses"_s);
    d.typeText(u"cannedSearch"_s, u"vpn"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"cannedRow0"_s) && !d.find(u"cannedRow1"_s); }, 15000))
        << "the search keeps the one about the VPN";
    bool searched = false;
    for (const auto &r : site.jira().requests())
        searched = searched || (r.path == u"/rest/servicedesk/canned-responses/1/search/"_s + key.section(u'-', 0, 0) &&
                                r.queryValue(u"query"_s) == u"vpn"_s);
    EXPECT_TRUE(searched);
    d.click(u"cannedRow0"_s);
    ASSERT_TRUE(d.waitGone(u"selectCannedDialog"_s, 10000));
    ASSERT_TRUE(d.waitUntil([&] { return edit->property("text").toString().contains(u"VPN client"_s); }, 10000))
        << "the chosen reply is in the comment: " << edit->property("text").toString().toStdString();
    d.saveScreenshot(u"canned_response_chosen"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteScreensTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);

} // namespace demo_site_screens_test
