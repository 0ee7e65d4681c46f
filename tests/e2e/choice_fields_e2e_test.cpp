// The choice editors on the Data Center demo site's create form (OPS, Bug):
// components picked in the multi-choice sheet, a label found and a new one
// added, a cascading select's parent and child, and a linked issue (its type,
// then an issue from the picker). The create body carries the chosen values
// and the link is posted once the issue exists.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class ChoiceFieldsE2eTest : public ::testing::Test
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

} // namespace

TEST_F(ChoiceFieldsE2eTest, componentsLabelsCascadeAndLinkReachTheCreatedIssue)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), dataCenter.signedInAccount());
    app.start();
    app.view()->resize(1100, 900);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"railCreate"_s);
    d.click(u"railCreate"_s);
    d.waitFor(u"selectField_project"_s, 20000);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 1)); // OPS
    d.waitFor(u"selectField_issueType"_s);
    // The form shows the project once its issue types have reached the selector.
    ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Operations"_s, u"selectField_project"_s); }, 20000));
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 1)); // Bug
    d.waitFor(u"multiBoxSelect_components"_s, 20000);
    d.waitGone(u"createStackLoader"_s);

    // Components: two of the field's own values.
    d.click(u"multiBoxSelect_components"_s);
    const QString first = multiSheetCandidate(d, 0), second = multiSheetCandidate(d, 1);
    ASSERT_FALSE(second.isEmpty());
    d.click(first);
    d.click(second);
    d.click(u"multiSheetDone"_s);
    d.waitGone(u"multiBoxSearchBottomSheet"_s);
    ASSERT_TRUE(d.find(u"multiBoxSelect_components"_s));
    d.saveScreenshot(u"multi-row-chips"_s);

    // Labels: one the site suggests and a new one typed in.
    d.click(u"multiBoxSelect_labels"_s);
    d.waitFor(u"multiSheetInput"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : dataCenter.jira().requests())
            if (r.path == u"/rest/api/1.0/labels/suggest"_s)
                return true;
        return false;
    }, 15000));
    // The suggestions follow what is typed: "rel" leaves "release" alone.
    ASSERT_FALSE(multiSheetRowReading(d, u"backend"_s).isEmpty());
    d.typeText(u"multiSheetInput"_s, u"rel"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        const QString only = multiSheetCandidate(d, 0);
        return !only.isEmpty() && d.text(only) == u"release"_s && !d.find(u"multiSheetRow_1"_s);
    }, 15000)) << "the typed text filters the site's labels";
    for (int i = 0; i < 3; ++i)
        d.pressKey(Qt::Key_Backspace);
    ASSERT_FALSE(multiSheetRowReading(d, u"backend"_s).isEmpty()) << "an empty text lists every label again";
    const QString suggested = multiSheetCandidate(d, 0);
    ASSERT_FALSE(suggested.isEmpty());
    d.click(suggested);
    d.typeText(u"multiSheetInput"_s, u"floor-3"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"multiSheetAdd"_s) != nullptr; }, 15000));
    d.click(u"multiSheetAdd"_s);
    d.saveScreenshot(u"multi-sheet-labels"_s);
    d.click(u"multiSheetDone"_s);
    d.waitGone(u"multiBoxSearchBottomSheet"_s);

    // Cascade: Hardware, then Laptop.
    ASSERT_TRUE(pickSheetRow(d, u"cascadeParent"_s, 0));
    ASSERT_TRUE(pickSheetRow(d, u"cascadeChild"_s, 0));
    d.saveScreenshot(u"cascade"_s);

    // Linked issues: the type, then an issue from the picker.
    ASSERT_TRUE(pickSheetRow(d, u"linkedIssueType"_s, 0));
    d.click(u"linkedIssueIssues"_s);
    const QString issueRow = multiSheetCandidate(d, 0);
    ASSERT_FALSE(issueRow.isEmpty());
    d.click(issueRow);
    d.click(u"multiSheetDone"_s);
    d.waitGone(u"multiBoxSearchBottomSheet"_s);
    d.saveScreenshot(u"linked-issue"_s);

    d.typeText(u"textInputField_summary"_s, u"Desk lamp flickers"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);

    const auto bodies = postedBodies(dataCenter, u"/rest/api/2/issue"_s);
    ASSERT_EQ(bodies.size(), 1);
    const QJsonObject fields = bodies.first().value(u"fields"_s).toObject();
    EXPECT_EQ(fields.value(u"summary"_s).toString(), u"Desk lamp flickers"_s);
    QStringList components;
    for (const auto &c : fields.value(u"components"_s).toArray())
        components << c.toObject().value(u"id"_s).toString() + c.toObject().value(u"name"_s).toString();
    EXPECT_EQ(components.size(), 2) << QJsonDocument(fields).toJson().toStdString();
    QStringList labels;
    for (const auto &l : fields.value(u"labels"_s).toArray())
        labels << l.toString();
    EXPECT_EQ(labels.size(), 2) << QJsonDocument(fields).toJson().toStdString();
    EXPECT_TRUE(labels.contains(u"floor-3"_s));
    const QJsonObject cascade = fields.value(u"customfield_10030"_s).toObject();
    EXPECT_EQ(cascade.value(u"value"_s).toString(), u"Hardware"_s);
    EXPECT_EQ(cascade.value(u"child"_s).toObject().value(u"value"_s).toString(), u"Laptop"_s);
    EXPECT_FALSE(fields.contains(u"issuelinks"_s)) << "links are posted once the issue exists";

    ASSERT_TRUE(d.waitUntil([&] { return !postedBodies(dataCenter, u"/rest/api/2/issueLink"_s).isEmpty(); }, 10000));
    const QJsonObject link = postedBodies(dataCenter, u"/rest/api/2/issueLink"_s).first();
    EXPECT_EQ(link.value(u"type"_s).toObject().value(u"id"_s).toString(), u"10000"_s)
        << QJsonDocument(link).toJson().toStdString();
    const QString linked = link.value(u"inwardIssue"_s).toObject().value(u"key"_s).toString()
                           + link.value(u"outwardIssue"_s).toObject().value(u"key"_s).toString();
    EXPECT_TRUE(linked.contains(u"DEMO-4"_s) || linked.contains(u"OPS"_s)) << QJsonDocument(link).toJson().toStdString();
}
