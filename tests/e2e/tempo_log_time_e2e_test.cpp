// The Tempo "Log Time" form on the demo sites: a tracker started on the
// tracker page and paused on the bottom bar's strip shows the form as the
// home page; it loads the configuration, the picker groups and
// the work attributes from the site, the picker sheet shows the groups and
// the search, and a save posts the worklog.

#include "app/app_util/app_clock.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/test_seams.h"
#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// The name of a visible item under `item` that starts with `prefix` and is not `other`, or "".
QString otherRow(QQuickItem *item, const QString &prefix, const QString &other)
{
    if (!item->isVisible())
        return {};
    if (item->objectName().startsWith(prefix) && item->objectName() != other)
        return item->objectName();
    for (QQuickItem *child : item->childItems())
        if (const QString found = otherRow(child, prefix, other); !found.isEmpty())
            return found;
    return {};
}

class TempoLogTimeE2eTest : public ::testing::TestWithParam<DemoShape>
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

    QList<fake::RecordedRequest> requestsTo(const QString &path)
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : own().jira().requests())
            if (r.path == path)
                out << r;
        return out;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(TempoLogTimeE2eTest, aPausedTrackerOpensTheFormWhichPicksAnIssueAndLogsTime)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    network::TempoHosts::setCloudApiHost(own().url() + u"/tempo-api"_s);
    network::TempoHosts::setCloudAppHost(own().url() + u"/tempo-app"_s);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    const QString first = isCloud() ? u"EX-1"_s : u"DEMO-1"_s;
    const QString second = isCloud() ? u"EX-2"_s : u"DEMO-2"_s;
    // The tracker page from the Tempo menu: an issue found by its search,
    // Track Time, then the strip's pause.
    testSeam::showTempoMenu();
    d.waitFor(u"tempoMenuTracker"_s, 20000);
    d.click(u"tempoMenuTracker"_s);
    d.waitFor(u"trackerTempoScreen"_s, 20000);
    d.typeText(u"trackerIssueSearch"_s, u"demo"_s);
    // Any issue but the one the form picks later.
    QString tracked;
    ASSERT_TRUE(d.waitUntil([&] {
        tracked = otherRow(app.view()->contentItem(), u"trackerIssueRow_"_s, u"trackerIssueRow_"_s + second);
        return !tracked.isEmpty();
    }, 20000)) << "the tracker's search found no issue";
    d.click(tracked);
    d.click(u"trackerTrackTime"_s);
    // The tracker's strip shows the tracked issue.
    const QString trackedKey = tracked.mid(QString(u"trackerIssueRow_"_s).size());
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"trackerIssueKey"_s) && d.text(u"trackerIssueKey"_s) == trackedKey; }, 10000));
    d.waitFor(u"trackerPauseButton"_s, 10000);
    d.click(u"trackerPauseButton"_s);
    d.waitFor(u"logTempoTimeScreen"_s, 20000);
    if (!d.waitUntil([&] { return d.find(u"logTempoTimeForm"_s) != nullptr; }, 30000)) {
        for (const auto &r : own().jira().requests())
            ADD_FAILURE() << r.method.toStdString() << " " << r.path.toStdString() << "?" << r.query.toStdString();
        FAIL() << "the form did not load";
    }
    // Data Center may log for others here: the User field shows.
    EXPECT_EQ(d.find(u"logTempoTimeUser"_s) != nullptr, !isCloud());
    d.waitForScreen(u"logTempoTimeForm"_s);

    // The picker sheet: the groups as chips, the first group's issues.
    d.click(u"issuePickerOpen"_s);
    d.waitFor(u"issuePickerChip_0"_s);
    d.waitFor(u"issuePickerRow_"_s + first);
    d.waitUntilStill(); // the sheet slides in
    d.saveScreenshot(u"tempo_issue_picker_groups"_s);
    const int chips = isCloud() ? 4 : 5;
    EXPECT_TRUE(d.find(u"issuePickerChip_%1"_s.arg(chips - 1)));
    EXPECT_FALSE(d.find(u"issuePickerChip_%1"_s.arg(chips)));
    if (!isCloud()) {
        // The favourites group holds the starred issue; the star toggles it.
        d.click(u"issuePickerChip_2"_s);
        d.waitFor(u"issuePickerRow_DEMO-2"_s);
        EXPECT_EQ(d.text(u"issuePickerStar_DEMO-2"_s), u"★"_s);
        d.click(u"issuePickerChip_0"_s);
        d.waitFor(u"issuePickerStar_DEMO-1"_s);
        EXPECT_EQ(d.text(u"issuePickerStar_DEMO-1"_s), u"☆"_s);
    } else {
        EXPECT_FALSE(d.find(u"issuePickerStar_"_s + first));
    }

    // Searching shows the two headed lists (the site's issues whose key or summary holds the text).
    d.typeText(u"issuePickerSearch"_s, u"the"_s);
    d.waitFor(u"issuePickerHistoryHeader"_s);
    d.waitFor(u"issuePickerCurrentHeader"_s);
    d.waitFor(u"issuePickerRow_"_s + second);
    d.waitUntilStill();
    d.saveScreenshot(u"tempo_issue_picker_search"_s);
    d.click(u"issuePickerRow_"_s + second);
    d.waitGone(u"issuePickerCurrentHeader"_s);
    EXPECT_EQ(d.text(u"issuePickerShownKey"_s), second);

    // Worked 1.5 becomes 1h 30m; the check button saves.
    d.typeText(u"logTempoTimeWorked"_s, u"1.5"_s);
    d.pressKey(Qt::Key_Return);
    d.waitUntil([&] { return d.property(u"logTempoTimeBillable"_s, "initialValue").toString() == u"1h 30m"_s; });
    d.typeText(u"logTempoTimeDescription"_s, u"Pairing on the picker"_s);
    d.saveScreenshot(u"tempo_log_time_filled"_s);
    d.click(u"pageAction"_s);

    const QString postPath = isCloud() ? u"/tempo-api/4/worklogs"_s : u"/rest/tempo-timesheets/4/worklogs"_s;
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(postPath).isEmpty(); }, 20000));
    const auto posted = requestsTo(postPath).first();
    const QJsonObject body = QJsonDocument::fromJson(posted.body).object();
    EXPECT_EQ(body.value("timeSpentSeconds").toInt(), 5400);
    EXPECT_EQ(body.value("billableSeconds").toInt(), 5400);
    if (isCloud()) {
        EXPECT_EQ(body.value("description").toString(), u"Pairing on the picker"_s);
        EXPECT_EQ(body.value("authorAccountId").toString(), own().signedInAccount().accountId);
        EXPECT_FALSE(body.value("issueId").toString().isEmpty());
        EXPECT_FALSE(posted.header(u"authorization"_s).value_or(QString()).startsWith(u"Basic"_s));
    } else {
        EXPECT_EQ(body.value("comment").toString(), u"Pairing on the picker"_s);
        EXPECT_EQ(body.value("originTaskId").toString(), u"10101"_s) << "looked up by key";
        EXPECT_EQ(body.value("originId").toInt(), -1);
        // Tempo Server names the worker by the Jira user key, not the user name.
        EXPECT_EQ(body.value("worker").toString(), u"JIRAUSER10000"_s);
    }
    d.waitFor(u"logTempoTimeForm"_s);
    d.saveScreenshot(u"tempo_log_time_saved"_s);

    // The site holds the worklog in the signed-in user's day (as the user's
    // week reads it), on the picked issue, with the time and the words of the form.
    const QString today = AppClock::today().toString(u"yyyy-MM-dd"_s);
    QJsonObject held;
    const auto heldNow = [&] {
        const QJsonDocument answer =
            isCloud() ? own().read(u"/tempo-api/4/worklogs/user/"_s + own().signedInAccount().accountId + u"?from="_s + today + u"&to="_s + today)
                      : own().read(u"/rest/tempo-timesheets/3/worklogs?username="_s + own().signedInAccount().username + u"&dateFrom="_s + today + u"&dateTo="_s + today);
        const QJsonArray all = isCloud() ? answer.object().value("results").toArray() : answer.array();
        for (const auto &w : all) {
            const QJsonObject o = w.toObject();
            if (o.value(isCloud() ? "description" : "comment").toString() == u"Pairing on the picker"_s)
                return o;
        }
        return QJsonObject();
    };
    // Read once the site has answered the write (the request is recorded before it is applied).
    ASSERT_TRUE(d.waitUntil([&] { return !(held = heldNow()).isEmpty(); }, 10000)) << "the user's day on the site holds no such worklog";
    EXPECT_EQ(held.value("timeSpentSeconds").toInt(), 5400);
    if (isCloud())
        EXPECT_EQ(held.value("issue").toObject().value("id").toVariant().toString(), body.value("issueId").toVariant().toString());
    else
        EXPECT_EQ(held.value("issue").toObject().value("key").toString().toStdString(), second.toStdString());
}

INSTANTIATE_TEST_SUITE_P(DemoSites, TempoLogTimeE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
