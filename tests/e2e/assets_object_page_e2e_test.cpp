// The page of one Assets object on the Cloud demo site, reached the way a
// user walks the Assets browser: schemas, a schema's types, a type's objects,
// an object. Its Details tab shows the attributes with the linked objects and
// issues; its Activity tab the comments, a comment added from the panel, the
// filter sheet; the edit form saves and the details load again. The walk
// starts at the quick-actions sheet's Assets row, which the branded flavours
// offer (the desktop one offers no Assets).

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"

#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kAssetsObjectPageWs = u"/gateway/api/jsm/assets/workspace/demo-ws-1/v1"_s;

class AssetsObjectPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    QList<fake::RecordedRequest> requestsTo(const QString &method, const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : cloud.jira().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    // Turns the wheel over the details' rows until the row shows: the linked
    // objects and issues come last.
    static bool wheelUntilShown(E2eDriver &d, const QString &row)
    {
        return d.waitUntil([&] {
            if (d.find(row))
                return true;
            d.wheel(u"objectDetailsRows"_s, 2);
            return d.find(row) != nullptr;
        }, 20000);
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(AssetsObjectPageTest, fromTheSchemasToAnObjectItsActivityACommentAndAnEdit)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    // The schemas list, then schema 6, its type 23, its object ITA-101.
    chooseQuickAction(d, u"quickActionsPage_assets"_s);
    d.waitFor(u"objectSchemaListScreen"_s, 20000);
    d.waitFor(u"objectSchemaRow_0"_s, 20000);
    d.click(u"objectSchemaRow_0"_s);
    d.waitFor(u"objecttypesListScreen"_s, 20000);
    d.waitFor(u"objecttypeRowTap_23"_s, 20000);
    d.click(u"objecttypeRowTap_23"_s);
    d.waitFor(u"objectsListScreen"_s, 20000);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    d.click(u"objectWidget_ITA-101"_s);

    // Details: the attributes, the linked objects and the linked issues.
    d.waitFor(u"objectDetailsScreen"_s, 20000);
    EXPECT_EQ(d.text(u"objectDetailsTitle"_s), u"MacBook Pro 14"_s);
    d.waitFor(u"objectDetailsRows"_s, 20000);
    d.saveScreenshot(u"object_page_attributes"_s);
    d.waitFor(u"detailsRowText"_s, 20000);
    // The linked objects and issues come last: scrolled to.
    ASSERT_TRUE(wheelUntilShown(d, u"linkSubTasksRow_SUP-7"_s));
    d.waitFor(u"linkSubTasksRow_ITA-30"_s, 5000);
    EXPECT_FALSE(d.find(u"objectDetailsFilter"_s)) << "no filter on the Details tab";
    // Both tabs' first loads went out (they run side by side, so the site may
    // see them in either order).
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(u"GET"_s, kAssetsObjectPageWs + u"/object/101/activity"_s).isEmpty(); }, 10000));
    EXPECT_FALSE(requestsTo(u"GET"_s, kAssetsObjectPageWs + u"/object/101"_s).isEmpty());
    d.saveScreenshot(u"object_page_details"_s);

    // Activity: comments only, the badge 1.
    d.click(u"objectDetailsTab_1"_s);
    d.waitFor(u"objectActivityTab"_s, 10000);
    d.waitFor(u"activityRow_601"_s, 10000);
    EXPECT_FALSE(d.find(u"activityRow_902"_s)) << "history is hidden at first";
    EXPECT_EQ(d.text(u"objectDetailsFilterCount"_s), u"1"_s);

    // A comment from the panel goes first into the timeline.
    d.click(u"objectActivityExpand"_s);
    d.waitUntil([&] { return d.property(u"objectActivityTab"_s, "panelState").toString() == u"expanded"_s; }, 5000);
    d.typeText(u"objectActivityCommentField"_s, u"Battery checked, all good."_s);
    d.saveScreenshot(u"object_page_activity_comment_panel"_s);
    d.click(u"objectActivitySend"_s);
    d.waitFor(u"activityRow_602"_s, 20000);
    const auto posts = requestsTo(u"POST"_s, kAssetsObjectPageWs + u"/objectcomment"_s);
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject posted = QJsonDocument::fromJson(posts.first().body).object();
    EXPECT_EQ(posted.value(u"objectId"_s).toString(), u"101"_s);
    EXPECT_EQ(posted.value(u"body"_s).toObject().value(u"content"_s).toArray().first().toObject()
                  .value(u"content"_s).toArray().first().toObject().value(u"text"_s).toString(),
              u"Battery checked, all good."_s);
    EXPECT_TRUE(d.text(u"objectActivityCommentField"_s).isEmpty());
    EXPECT_TRUE(cloud.read(kAssetsObjectPageWs + u"/object/101/activity"_s).toJson().contains("Battery checked, all good."))
        << "the site holds the comment on the object";
    d.saveScreenshot(u"object_page_activity"_s);

    // The filter sheet: history on as well.
    d.click(u"objectDetailsFilter"_s);
    d.waitFor(u"activityFiltersMenu"_s, 5000);
    d.saveScreenshot(u"object_page_filter_sheet"_s);
    d.click(u"activityFilter_history"_s);
    d.click(u"activityFiltersDone"_s);
    d.waitGone(u"activityFiltersMenu"_s, 5000);
    d.waitFor(u"activityRow_902"_s, 5000);
    EXPECT_FALSE(d.find(u"objectDetailsFilterBadge"_s));

    // Edit: the form in edit mode; a saved edit loads the details again.
    d.click(u"objectDetailsTab_0"_s);
    const qsizetype detailLoads = requestsTo(u"GET"_s, kAssetsObjectPageWs + u"/object/101"_s).size();
    d.click(u"objectDetailsEdit"_s);
    d.waitFor(u"objectCreateScreen"_s, 20000);
    d.waitFor(u"objectCreateAction"_s, 20000);
    d.saveScreenshot(u"object_page_edit_form"_s);
    d.click(u"objectCreateAction"_s);
    ASSERT_TRUE(d.waitGone(u"objectCreateScreen"_s, 20000));
    d.waitFor(u"objectDetailsScreen"_s, 10000);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"GET"_s, kAssetsObjectPageWs + u"/object/101"_s).size() > detailLoads; }, 20000));
    EXPECT_EQ(requestsTo(u"PUT"_s, kAssetsObjectPageWs + u"/object/101"_s).size(), 1);
    ASSERT_TRUE(wheelUntilShown(d, u"linkSubTasksRow_SUP-7"_s));

    // Back to the objects list.
    d.click(u"objectDetailsBack"_s);
    ASSERT_TRUE(d.waitGone(u"objectDetailsScreen"_s, 10000));
    d.waitFor(u"objectsListScreen"_s, 10000);
}

// The site refuses a comment with only "errors": the toast names the action
// and the reason, the typed text stays, and the same text goes out again.
TEST_F(AssetsObjectPageTest, aRefusedCommentSaysWhyAndKeepsTheText)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    chooseQuickAction(d, u"quickActionsPage_assets"_s);
    d.waitFor(u"objectSchemaRow_0"_s, 20000);
    d.click(u"objectSchemaRow_0"_s);
    d.waitFor(u"objecttypeRowTap_23"_s, 20000);
    d.click(u"objecttypeRowTap_23"_s);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    d.click(u"objectWidget_ITA-101"_s);
    d.waitFor(u"objectDetailsScreen"_s, 20000);
    d.click(u"objectDetailsTab_1"_s);
    d.waitFor(u"activityRow_601"_s, 10000);

    cloud.jira().setRoutes(QList{fake::Route::json(u"POST"_s, kAssetsObjectPageWs + u"/objectcomment"_s, 400,
                                                   R"({"errorMessages":[],"errors":{"body":"The comment may not be longer than 100 characters."}})")} +
                           cloud.routes());
    d.click(u"objectActivityExpand"_s);
    d.waitUntil([&] { return d.property(u"objectActivityTab"_s, "panelState").toString() == u"expanded"_s; }, 5000);
    d.typeText(u"objectActivityCommentField"_s, u"Battery checked, all good."_s);
    d.click(u"objectActivitySend"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *t = d.find(u"toastMessage"_s);
        return t && t->property("text").toString() ==
                        u"The comment could not be added. body: The comment may not be longer than 100 characters."_s;
    }, 20000)) << "the action and the reason, never an empty toast";
    d.saveScreenshot(u"object_comment_refused"_s);
    EXPECT_EQ(d.text(u"objectActivityCommentField"_s), u"Battery checked, all good."_s) << "the text stays";
    EXPECT_FALSE(d.find(u"activityRow_602"_s));

    cloud.jira().setRoutes(cloud.routes());
    if (!d.find(u"objectActivitySend"_s)) {
        d.click(u"objectActivityExpand"_s);
        d.waitFor(u"objectActivitySend"_s, 5000);
    }
    d.click(u"objectActivitySend"_s);
    d.waitFor(u"activityRow_602"_s, 20000);
    EXPECT_EQ(requestsTo(u"POST"_s, kAssetsObjectPageWs + u"/objectcomment"_s).size(), 2);
    EXPECT_TRUE(cloud.read(kAssetsObjectPageWs + u"/object/101/activity"_s).toJson().contains("Battery checked, all good."));
}
