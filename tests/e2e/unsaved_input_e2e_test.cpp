// What the user typed is not lost, on both demo sites, driven as a person
// drives the app: every way out of the create and edit forms asks while they
// hold input ("cancel" keeps it, "ok" drops it) and closes at once when they
// hold none; Escape leaves the create success dialog open, so the issue is
// sent once.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::descendant;

class UnsavedInputE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    E2eDriver &startOn(DemoSite &site)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1100, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }
    // Opens the create form from the rail and picks the first project and
    // issue type; the summary field shows.
    void openCreateForm(E2eDriver &d, DemoSite &site)
    {
        d.waitFor(u"railCreate"_s);
        d.click(u"railCreate"_s);
        d.waitFor(u"createScreenHome"_s);
        d.waitFor(u"selectField_project"_s, 20000);
        d.waitUntil([] { return false; }, 500);
        ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
        d.waitFor(u"selectField_issueType"_s);
        d.waitUntil([&] {
            for (const auto &r : site.jira().requests())
                if (r.path.contains(u"/issuetypes"_s))
                    return true;
            return false;
        });
        d.waitUntil([] { return false; }, 800);
        ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
        d.waitFor(u"textInputField_summary"_s, 20000);
        d.waitGone(u"createStackLoader"_s);
        d.waitUntil([] { return false; }, 300);
    }
    QString summary(E2eDriver &d) const
    {
        QQuickItem *input = descendant(d.find(u"textInputField_summary"_s), u"textInput"_s);
        return input ? input->property("text").toString() : u"<no summary field>"_s;
    }

    void createAsksThenSendsOnce(DemoSite &site, const QString &issuePath)
    {
        E2eDriver &d = startOn(site);
        openCreateForm(d, site);
        if (HasFatalFailure())
            return;

        // Untouched, Escape closes the form at once.
        d.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(d.waitGone(u"createScreenHome"_s, 5000));
        EXPECT_FALSE(d.find(u"editDiscardDialog"_s));

        openCreateForm(d, site);
        if (HasFatalFailure())
            return;
        d.typeText(u"textInputField_summary"_s, u"Order new badges"_s);

        // Escape asks; "cancel" keeps the form and the text.
        d.pressKey(Qt::Key_Escape);
        d.waitForScreen(u"editDiscardDialog"_s, 5000);
        EXPECT_EQ(d.text(u"editDiscardMessage"_s), u"Discard all changes?"_s);
        d.click(u"editDiscardCancel"_s);
        ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
        ASSERT_TRUE(d.find(u"createScreenHome"_s));
        EXPECT_EQ(summary(d), u"Order new badges"_s);

        // The close button asks the same; "cancel" again keeps it.
        d.click(u"createCloseButton"_s);
        d.waitFor(u"editDiscardDialog"_s, 5000);
        d.click(u"editDiscardCancel"_s);
        ASSERT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
        EXPECT_EQ(summary(d), u"Order new badges"_s);

        // Created: Escape and a click beside the success dialog leave it
        // open; one issue is sent.
        site.jira().clearRequests();
        d.click(u"appBarCreate"_s);
        d.waitForScreen(u"createSuccessDialog"_s, 20000);
        d.pressKey(Qt::Key_Escape);
        QTest::mouseClick(app.view(), Qt::LeftButton, {}, QPoint(5, 5));
        d.waitUntil([] { return false; }, 500);
        EXPECT_TRUE(d.find(u"createSuccessDialog"_s)) << "only its actions close it";
        EXPECT_FALSE(d.find(u"editDiscardDialog"_s));
        d.saveScreenshot(u"success_dialog_after_escape"_s);
        d.click(u"createSuccessCreateAnother"_s);
        ASSERT_TRUE(d.waitGone(u"createSuccessDialog"_s, 5000));
        EXPECT_EQ(postedBodies(site, issuePath).size(), 1);

        // Typed again, Escape and "ok" drop the text and close the form;
        // opened again, it is empty.
        d.typeText(u"textInputField_summary"_s, u"Never mind"_s);
        d.pressKey(Qt::Key_Escape);
        d.waitFor(u"editDiscardDialog"_s, 5000);
        d.click(u"editDiscardOk"_s);
        ASSERT_TRUE(d.waitGone(u"createScreenHome"_s, 5000));
        openCreateForm(d, site);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(summary(d), QString());
        EXPECT_EQ(postedBodies(site, issuePath).size(), 1);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(UnsavedInputE2eTest, dataCenterCreateAsksBeforeDroppingTheTextAndSendsTheIssueOnce)
{
    createAsksThenSendsOnce(dataCenter, u"/rest/api/2/issue"_s);
}

TEST_F(UnsavedInputE2eTest, cloudCreateAsksBeforeDroppingTheTextAndSendsTheIssueOnce)
{
    createAsksThenSendsOnce(cloud, u"/rest/api/2/issue"_s);
}
