// The app fields on the Data Center demo site's create form (OPS, Story): an
// Assets object picked from its sheet, an Elements Connect autocomplete, a
// two-column Elements Connect field narrowing its second column, the
// read-only Elements Connect field that follows its parent, and a vLinks
// issue. The create body carries the chosen values.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class AppFieldsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(u"cloud.invalid"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

const QString kOptions = u"/rest/nfeed/3.0/nFeed/field/input/options"_s;

} // namespace

TEST_F(AppFieldsE2eTest, assetsElementsConnectAndVlinksReachTheCreatedIssue)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    app.start();
    app.view()->resize(1100, 1000);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"railCreate"_s);
    d.click(u"railCreate"_s);
    d.waitFor(u"selectField_project"_s, 20000);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 1)); // OPS
    d.waitFor(u"selectField_issueType"_s);
    // The form shows the project once its issue types have reached the selector.
    ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Operations"_s, u"selectField_project"_s); }, 20000));
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 2)); // Story
    d.waitFor(u"selectField_customfield_10500"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    d.waitFor(u"elementConnectField_customfield_10700"_s, 20000);
    d.waitFor(u"elementConnectReadOnly_customfield_10800"_s, 20000);

    // Assets: the sheet lists the objects of the field's configuration.
    d.click(u"selectField_customfield_10500"_s);
    d.waitFor(u"searchSheetRow_1"_s, 15000);
    d.saveScreenshot(u"assets-sheet"_s);
    d.click(u"searchSheetRow_1"_s);
    d.waitGone(u"baseSearchBottomSheet"_s);

    // Elements Connect autocomplete: Lisbon.
    ASSERT_TRUE(pickSheetRow(d, u"selectField_customfield_10600"_s, 1));

    // The read-only field asked again with its parent's value.
    ASSERT_TRUE(d.waitUntil([&] {
        for (const QJsonObject &b : postedBodies(dataCenter, kOptions))
            if (b.value(u"customFieldId"_s) == u"customfield_10800"_s
                && b.value(u"formData"_s).toObject().contains(u"customfield_10600"_s))
                return true;
        return false;
    }, 15000));
    d.waitFor(u"readOnlyPreviewLine"_s, 15000);

    // Two columns: Portugal leaves Lisbon alone in the second.
    const QString country = u"elementConnectColumn_0"_s;
    d.click(country);
    d.waitFor(u"searchSheetRow_1"_s, 15000);
    d.click(u"searchSheetRow_1"_s); // Portugal
    d.waitGone(u"baseSearchBottomSheet"_s);
    d.click(u"elementConnectColumn_1"_s);
    d.waitFor(u"searchSheetRow_0"_s, 15000);
    EXPECT_FALSE(d.find(u"searchSheetRow_1"_s)) << "the second column offers the rows of Portugal only";
    d.click(u"searchSheetRow_0"_s); // Lisbon
    d.waitGone(u"baseSearchBottomSheet"_s);
    d.saveScreenshot(u"ec-columns"_s);
    d.saveScreenshot(u"ec-readonly"_s);

    // vLinks: the count entry is not a row.
    d.click(u"selectField_customfield_10900"_s);
    d.waitFor(u"searchSheetRow_1"_s, 15000);
    EXPECT_FALSE(d.find(u"searchSheetRow_2"_s));
    d.saveScreenshot(u"vlinks-sheet"_s);
    d.click(u"searchSheetRow_0"_s);
    d.waitGone(u"baseSearchBottomSheet"_s);

    const auto vlinks = postedBodies(dataCenter, u"/rest/vene/1.0/vLinks/availableIssues/7"_s);
    ASSERT_FALSE(vlinks.isEmpty());
    EXPECT_EQ(vlinks.first().value(u"formData"_s).toObject().value(u"pid"_s).toString(), u"10001"_s);
    EXPECT_EQ(vlinks.first().value(u"formData"_s).toObject().value(u"issuetype"_s).toString(), u"10003"_s);

    d.typeText(u"textInputField_summary"_s, u"New laptop for the Lisbon office"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);

    const auto bodies = postedBodies(dataCenter, u"/rest/api/2/issue"_s);
    ASSERT_EQ(bodies.size(), 1);
    const QJsonObject fields = bodies.first().value(u"fields"_s).toObject();
    const QString shown = QString::fromUtf8(QJsonDocument(fields).toJson());
    EXPECT_EQ(fields.value(u"summary"_s).toString(), u"New laptop for the Lisbon office"_s);
    EXPECT_TRUE(fields.contains(u"customfield_10500"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"IT-32"_s)) << shown.toStdString();
    EXPECT_TRUE(fields.contains(u"customfield_10600"_s)) << shown.toStdString();
    EXPECT_TRUE(fields.contains(u"customfield_10700"_s)) << shown.toStdString();
    EXPECT_TRUE(fields.contains(u"customfield_10900"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"OPS-1"_s)) << shown.toStdString();
}
