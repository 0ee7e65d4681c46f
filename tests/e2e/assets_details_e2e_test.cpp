// The Insight object page on the Data Center demo site: an issue's Insight
// chip opens the object with its attribute rows; an object the site refuses
// shows the error view with the site's reason, and Retry reads it again.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {


class InsightDetailsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    int count(const QString &path)
    {
        int n = 0;
        for (const auto &r : dataCenter.jira().requests())
            if (r.method == u"GET"_s && r.path == path)
                ++n;
        return n;
    }
    // Turns the wheel over the issue's sections until the chip shows, taps it
    // and waits for the object's page.
    void openObject(E2eDriver &d, const QString &chip)
    {
        d.scrollIntoView(chip);
        d.click(chip);
        if (!d.waitUntil([&] { return d.find(u"insightDetailsScreen"_s) != nullptr; }, 10000))
            FAIL() << "the object page did not open from " << chip.toStdString();
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(InsightDetailsE2eTest, anInsightChipOpensTheObjectAndARefusedObjectTheErrorView)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    openIssueByTaps(d, u"DEMO-5"_s);
    openObject(d, u"chip_customfield_10600_0"_s);

    // The object's page: titled with its key, one row per attribute with a value kind or a reference.
    d.waitFor(u"insightDetailsRows"_s, 30000);
    d.waitFor(u"insightRow_5"_s);
    d.waitForScreen(u"insightDetailsScreen"_s);
    EXPECT_EQ(d.text(u"insightDetailsTitle"_s), u"ITSM-5"_s);
    EXPECT_EQ(count(u"/rest/insight/1.0/object/ITSM-5"_s), 1);
    EXPECT_NE(d.find(u"dateChip_143"_s), nullptr); // the purchase date as a date row
    EXPECT_EQ(d.text(u"dateText_143"_s), u"3/1/2024"_s);

    // Back to the issue; the second object is refused by the site.
    d.click(u"insightDetailsBack"_s);
    ASSERT_TRUE(d.waitGone(u"insightDetailsScreen"_s));
    openObject(d, u"chip_customfield_10600_1"_s);
    d.waitFor(u"insightDetailsError"_s, 30000);
    d.waitFor(u"messageEntry"_s);
    d.waitForScreen(u"insightDetailsScreen"_s);
    EXPECT_EQ(d.text(u"insightDetailsTitle"_s), u"ITSM-9"_s);
    // Not found is no refusal of rights: the headline names what did not happen.
    EXPECT_EQ(d.text(u"messageEntry"_s), u"The object's details could not be loaded"_s);
    EXPECT_EQ(d.text(u"insightDetailsErrorMessage"_s),
              u"The object ITSM-9 does not exist or you have no permission to see it"_s)
        << "Jira's reason under the message, never the reply";
    EXPECT_EQ(count(u"/rest/insight/1.0/object/ITSM-9"_s), 1);

    // The site lets the object be read; Retry shows it.
    dataCenter.jira().setRoutes(
        QList{fake::Route::json("GET", "/rest/insight/1.0/object/ITSM-9", 200,
                                R"({"id": 9, "objectKey": "ITSM-9", "name": "Laptop 9", "attributes": [
          {"objectTypeAttribute": {"name": "Name", "defaultType": {"name": "Text"}},
           "objectAttributeValues": [{"displayValue": "Laptop 9"}]}]})")} +
        dataCenter.routes());
    d.click(u"insightDetailsErrorRetry"_s);
    d.waitFor(u"insightDetailsRows"_s, 20000);
    EXPECT_EQ(count(u"/rest/insight/1.0/object/ITSM-9"_s), 2);
}
