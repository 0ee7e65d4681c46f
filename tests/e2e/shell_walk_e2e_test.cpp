// Every page the home shell leads to, opened by taps on both demo sites: the
// built-in lists and the pages of the quick-actions sheet (reopened from each
// page's own title), then the rail's search, settings and create. None of the
// calls those pages send goes unanswered by the demo site.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include "app/network/extensions/tempo/tempo_endpoints.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// The demo site logs each call no route or state answered to this file; it is
// named before the sites start, since they read it from their environment.
QString unansweredLog(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"unanswered.jsonl"_s);
    qputenv("FAKE_JIRA_UNANSWERED", path.toUtf8());
    return path;
}

// The visible title that opens the sheet on any page (the boards page names its "boardsTitle").
QQuickItem *titleTap(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if ((item->objectName().endsWith(u"TitleTap"_s) || item->objectName() == u"boardsTitle"_s) && item->isEnabled())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = titleTap(child))
            return found;
    return nullptr;
}

class ShellWalkTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    void TearDown() override { qunsetenv("FAKE_JIRA_UNANSWERED"); }

    // Lets a page's calls go out and come back: the site has been asked
    // nothing new while the window came to rest.
    void settle(E2eDriver &d)
    {
        for (int round = 0; round < 20; ++round) {
            const auto asked = site.jira().requests().size();
            d.waitUntilStill();
            if (site.jira().requests().size() == asked)
                return;
        }
    }

    bool openSheet(E2eDriver &d)
    {
        d.waitUntil([&] { return titleTap(app.view()->rootObject()) != nullptr; }, 20000);
        QQuickItem *tap = titleTap(app.view()->rootObject());
        if (!tap)
            return false;
        d.click(tap->objectName());
        waitForQuickActionRows(d);
        d.waitFor(u"quickActionsPage_filters"_s, 10000);
        return true;
    }

    QTemporaryDir folder;
    QString log = unansweredLog(folder);
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(ShellWalkTest, everyPageOfTheShellOpensWithEveryCallAnswered)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    network::TempoHosts::setCloudApiHost(site.url() + u"/tempo-api"_s);
    network::TempoHosts::setCloudAppHost(site.url() + u"/tempo-app"_s);
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    settle(d);

    const QStringList rows{u"quickActionsList_assignedToMe"_s, u"quickActionsList_reportedByMe"_s,
                           u"quickActionsList_recentlyViewed"_s, u"quickActionsList_watchedByMe"_s,
                           u"quickActionsPage_dashboards"_s,  u"quickActionsPage_boards"_s,
                           u"quickActionsPage_projects"_s,    u"quickActionsPage_filters"_s,
                           u"quickActionsPage_assets"_s,      u"quickActionsPage_tempoTimesheets"_s};
    QStringList opened;
    for (const QString &row : rows) {
        SCOPED_TRACE(row.toStdString());
        ASSERT_TRUE(openSheet(d)) << "no title opens the sheet after " << opened.join(u", "_s).toStdString();
        if (!d.find(row)) {
            // Not offered in this flavour or on this shape.
            d.pressKey(Qt::Key_Escape);
            d.waitGone(u"quickActionsSheet"_s, 10000);
            continue;
        }
        d.scrollIntoView(row);
        d.click(row);
        d.waitGone(u"quickActionsSheet"_s, 10000);
        settle(d);
        d.saveScreenshot(row);
        opened << row;
    }
    EXPECT_TRUE(opened.contains(u"quickActionsPage_filters"_s));

    for (const QString &rail : {u"railSearch"_s, u"railSettings"_s, u"railHome"_s, u"railCreate"_s}) {
        d.click(rail);
        settle(d);
        d.saveScreenshot(rail);
    }

    QStringList unanswered;
    QFile file(log);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                unanswered << QString::fromUtf8(line);
    EXPECT_TRUE(unanswered.isEmpty()) << "opened " << opened.join(u", "_s).toStdString() << "\n"
                                      << unanswered.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShellWalkTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
