// Screens a person reaches by taps read what the demo sites hold: the Data Center service desk's queues
// from its project's issue list, each counted by what its query selects on the site and listing those
// issues when chosen; and the History page of an issue shows a change the site was sent, with the
// values before and after, on both shapes.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace demo_site_screens_test {

// The visible items under `root` named `name`.
QList<QQuickItem *> named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (!root)
        return out;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            out.append(child);
        out.append(named(child, name));
    }
    return out;
}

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
            const auto titles = named(row, u"queueTitle"_s);
            if (!titles.isEmpty() && titles.first()->property("text").toString() == title) {
                const auto counts = named(row, u"queueCount"_s);
                if (count)
                    *count = counts.isEmpty() ? QString() : counts.first()->property("text").toString();
                return u"queueRowTap_%1"_s.arg(i);
            }
        }
        return {};
    }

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
        for (QQuickItem *label : named(screen, u"historyItemLabel"_s)) {
            if (!label->property("text").toString().startsWith(u"summary"_s))
                continue;
            QQuickItem *item = label->parentItem();
            while (item && !item->objectName().startsWith(u"historyItem_"_s))
                item = item->parentItem();
            const auto from = named(item, u"historyItemFrom"_s);
            const auto to = named(item, u"historyItemTo"_s);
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

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteScreensTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);

} // namespace demo_site_screens_test
