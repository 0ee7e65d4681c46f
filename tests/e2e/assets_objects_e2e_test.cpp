// The Assets objects list on the Cloud demo site: opened from the Assets
// browser (the quick-actions sheet's Assets row, which the branded flavours
// offer), stored as the home page and restored by the home shell once the
// home settings are left, paged while scrolled, narrowed by a filter chip
// through the value sheet, and searched with the workspace's hits below.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/item_search.h"

#include "app/screens/asset_management/objects_list_screen/bloc/objects_list_bloc.h"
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

const QString kNavlist = u"/gateway/api/jsm/assets/workspace/demo-ws-1/v1/object/navlist"_s;

class AssetsObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    objects_list::ObjectsListBloc *bloc()
    {
        auto *screen = app.driver().find(u"objectsListScreen"_s);
        return screen ? qvariant_cast<objects_list::ObjectsListBloc *>(screen->property("bloc")) : nullptr;
    }
    QList<fake::RecordedRequest> navlistRequests() const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : cloud.jira().requests())
            if (r.path == kNavlist)
                out << r;
        return out;
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(AssetsObjectsTest, theStoredListRestoresPagesFiltersAndSearches)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    // A type's objects, opened from the schemas and the type tree, store
    // themselves as the home page: leaving the home settings builds the home
    // page from what is stored, and that is the list again.
    chooseQuickAction(d, u"quickActionsPage_assets"_s);
    d.waitFor(u"objectSchemaRow_0"_s, 20000);
    d.click(u"objectSchemaRow_0"_s);
    d.waitFor(u"objecttypeRowTap_23"_s, 20000);
    d.click(u"objecttypeRowTap_23"_s);
    d.waitFor(u"objectsListScreen"_s, 20000);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    reopenStoredHomePageByTaps(d);
    d.waitFor(u"objectsListScreen"_s, 20000);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return bloc() && bloc()->rows()->rowCount() == 25; }, 10000));
    EXPECT_EQ(d.text(u"objectsListTitle"_s), u"Laptops"_s);
    EXPECT_TRUE(d.find(u"objectsListCreate"_s));
    EXPECT_TRUE(d.find(u"objectsListQr"_s));
    d.waitFor(u"objectFilterChip_2"_s);
    QStringList labels;
    for (const auto &c : bloc()->filterChips())
        labels << c.label;
    EXPECT_EQ(labels, (QStringList{u"Key"_s, u"Name"_s, u"Location"_s, u"Owner"_s}));
    const QJsonObject first = QJsonDocument::fromJson(navlistRequests().first().body).object();
    EXPECT_EQ(first.value(u"objectTypeId"_s).toString(), u"23"_s);
    EXPECT_EQ(first.value(u"objectSchemaId"_s).toString(), u"6"_s);
    d.saveScreenshot(u"objects_list_with_chips"_s);

    // The QR button opens the scanner page full screen; its close button returns.
    d.click(u"objectsListQr"_s);
    d.waitForScreen(u"qrScannerScreen"_s, 10000);
    d.click(u"qrScannerClose"_s);
    ASSERT_TRUE(d.waitGone(u"qrScannerScreen"_s, 10000));
    d.waitFor(u"objectsListScreen"_s);

    // The wheel turned down the list: past its half it asks for page 2.
    QQuickItem *list = d.waitFor(u"objectsList"_s);
    ASSERT_GT(list->property("contentHeight").toReal(), list->height());
    ASSERT_TRUE(d.waitUntil([&] {
        if (bloc()->rows()->rowCount() != 30)
            d.wheel(u"objectsList"_s, 1);
        return bloc()->rows()->rowCount() == 30;
    }, 10000));
    EXPECT_EQ(QJsonDocument::fromJson(navlistRequests().last().body).object().value(u"page"_s).toInt(), 2);
    // And back up to the top, where the chips are.
    ASSERT_TRUE(d.waitUntil([&] {
        if (list->property("atYBeginning").toBool() && !list->property("moving").toBool())
            return true;
        d.wheel(u"objectsList"_s, -2);
        return false;
    }, 10000));

    // The Location chip opens its values; ticking Sydney and Done filters the list.
    d.click(u"objectFilterChip_2"_s);
    d.waitFor(u"attributeValuesSheet"_s, 10000);
    d.waitFor(u"valueSheetRow_0"_s, 10000);
    d.click(u"valueSheetTick_0"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"valueSheetTick_0"_s, "checked").toBool(); }, 5000));
    d.saveScreenshot(u"objects_value_sheet"_s);
    d.click(u"valueSheetDone"_s);
    ASSERT_TRUE(d.waitGone(u"attributeValuesSheet"_s, 10000));
    ASSERT_TRUE(d.waitUntil([&] { return bloc()->rows()->rowCount() == 3; }, 10000));
    EXPECT_EQ(bloc()->filterChips().at(2).label, u"Sydney"_s);
    EXPECT_TRUE(bloc()->filterChips().at(2).selected);

    // Searching: the list's own matches, then the workspace's dock and its type.
    QQuickItem *bar = d.waitFor(u"objectsListSearch"_s);
    auto *toggle = qvariant_cast<QQuickItem *>(bar->property("toggleButton"));
    ASSERT_TRUE(toggle);
    QTest::mouseClick(app.view(), Qt::LeftButton, {},
                      toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    // The field has faded in before it is typed into.
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *field = test::descendant(bar, u"field"_s);
        return bar->property("open").toBool() && field && field->opacity() >= 1.0;
    }, 5000));
    d.typeText(u"objectsListSearch"_s, u"dock"_s);
    ASSERT_TRUE(d.waitUntil([&] { return bloc()->stateMap().value(u"hasSearchSection"_s).toBool() &&
                                         !bloc()->stateMap().value(u"isLoadingMore"_s).toBool(); }, 10000));
    d.waitFor(u"othersSection"_s, 5000);
    d.waitFor(u"othersSectionType_24"_s, 5000);
    EXPECT_FALSE(d.find(u"objectsListBack"_s)) << "search mode hides the back arrow";
    EXPECT_FALSE(d.find(u"objectsListCreate"_s));
    d.saveScreenshot(u"objects_search_section"_s);
}
