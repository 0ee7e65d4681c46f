// A wide window shows the list and the issue side by side. A status changed
// in either place shows in both: the issue view's own status chip, and the
// list card's chip beside it; the site holds the new status.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class TwoPaneStatusE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    // The status the site holds for the issue now.
    QString siteStatus(const QString &key)
    {
        return site.read(u"/rest/api/2/issue/"_s + key + u"?fields=status"_s).object().value(u"fields"_s).toObject()
            .value(u"status"_s).toObject().value(u"name"_s).toString();
    }
    // Taps the row of the open transition sheet that leads to `status`.
    static void chooseTransitionTo(E2eDriver &d, const QString &status)
    {
        int row = -1;
        d.waitUntil([&] {
            for (int i = 0; i < 10; ++i)
                if (d.find(u"transitionStatus%1"_s.arg(i)) &&
                    d.text(u"transitionStatus%1"_s.arg(i)).replace(QChar(0x00a0), u' ').compare(status, Qt::CaseInsensitive) == 0)
                    row = i;
            return row >= 0;
        }, 15000);
        if (row < 0) {
            d.saveScreenshot(u"no_transition"_s);
            throw std::runtime_error("no transition leads to " + status.toStdString());
        }
        d.click(u"transitionRowButton%1"_s.arg(row));
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(TwoPaneStatusE2eTest, aStatusChangedOnTheCardOrInTheIssueViewShowsInBoth)
{
    const QString key = u"DEMO-2"_s;
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(1400, 900);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, key);
    d.waitFor(u"statusName"_s, 20000);
    const QString card = u"issueCard_"_s + key;
    d.waitFor(card, 20000);
    ASSERT_EQ(d.text(u"statusName"_s), u"To Do"_s);

    // From the card beside the issue.
    QQuickItem *chip = test::descendant(d.find(card), u"issueStatusChipTap"_s);
    ASSERT_NE(chip, nullptr);
    chip->setObjectName(u"cardStatusChipTap"_s);
    d.click(u"cardStatusChipTap"_s);
    chooseTransitionTo(d, u"In Progress"_s);
    ASSERT_TRUE(d.waitUntil([&] { return siteStatus(key) == u"In Progress"_s; }, 15000));
    EXPECT_TRUE(d.waitUntil([&] { return d.find(card) && d.find(card)->property("statusName") == u"In Progress"_s; }))
        << "the card";
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == u"In Progress"_s; }, 10000))
        << "the issue beside it still shows " << d.text(u"statusName"_s).toStdString();
    d.saveScreenshot(u"after_the_card"_s);

    // From the issue view's own chip.
    d.click(u"statusChipTap"_s);
    chooseTransitionTo(d, u"Done"_s);
    ASSERT_TRUE(d.waitUntil([&] { return siteStatus(key) == u"Done"_s; }, 15000));
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"statusName"_s) == u"Done"_s; }, 10000))
        << "the issue view still shows " << d.text(u"statusName"_s).toStdString();
    EXPECT_TRUE(d.waitUntil([&] { return d.find(card) && d.find(card)->property("statusName") == u"Done"_s; }, 10000))
        << "the card beside it";
    d.saveScreenshot(u"after_the_issue_view"_s);
}
