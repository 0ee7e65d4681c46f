// The Assets browser on the Cloud demo site, as a user walks it: the quick
// actions' Assets row opens the schemas list, a schema its object types tree,
// a type its objects list; the tree's create button opens the object form,
// which creates an object. A site without Assets shows the not-configured view.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include "app/app_util/site_image_provider.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/asset_management/object_create_screen/bloc/object_create_bloc.h"
#include "app/screens/asset_management/object_schemas_list_screen/bloc/object_schemas_list_bloc.h"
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

const QString kCreate = u"/gateway/api/jsm/assets/workspace/demo-ws-1/v1/object/create"_s;
const QString kLaptopIcon48 = u"/gateway/api/jsm/assets/workspace/demo-ws-1/v1/objecttype/23/icon/1/icon.png?size=48"_s;

// The address of the picture an Image shows through the site image provider.
QString pictureUrl(const QUrl &source)
{
    const QString prefix = u"image://site/"_s;
    const QString text = source.toString();
    if (!text.startsWith(prefix))
        return text;
    const auto request = SiteImageProvider::decodeId(text.mid(prefix.size()));
    return request ? request->url.toString() : QString();
}

class AssetsFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        // The desktop flavour offers no Assets; the branded flavours do.
        app.setFlavor(u"vlm"_s);
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    void openAssetsFromQuickActions(E2eDriver &d)
    {
        d.click(u"issueListTitleTap"_s);
        d.waitFor(u"quickActionsSheet"_s, 10000);
        d.waitFor(u"quickActionsPage_assets"_s, 10000);
        d.click(u"quickActionsPage_assets"_s);
        d.waitGone(u"quickActionsSheet"_s, 10000);
        d.waitFor(u"objectSchemaListScreen"_s, 20000);
    }
    QList<fake::RecordedRequest> requestsTo(const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : cloud.jira().requests())
            if (r.path == path)
                out << r;
        return out;
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(AssetsFormsTest, fromTheQuickActionsToATypesObjectsAndTheCreatedObject)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueListTitleTap"_s, 20000);

    openAssetsFromQuickActions(d);
    d.waitFor(u"objectSchemaRow_0"_s, 20000);
    EXPECT_EQ(d.text(u"objectSchemaRowTitle_0"_s), u"IT Assets (ITA) "_s);
    EXPECT_EQ(d.text(u"objectSchemaRowCount_0"_s), u"42 Objects"_s);
    EXPECT_TRUE(d.find(u"objectSchemasCreate"_s));
    EXPECT_TRUE(d.find(u"objectSchemasQr"_s));
    d.saveScreenshot(u"assets_schemas_list"_s);

    // The schema's types: the tree starts expanded.
    d.click(u"objectSchemaRow_0"_s);
    d.waitFor(u"objecttypesListScreen"_s, 20000);
    d.waitFor(u"objecttypeWidget_31"_s, 20000);
    EXPECT_EQ(d.text(u"objecttypesTitle"_s), u"IT Assets"_s);
    EXPECT_TRUE(d.find(u"objecttypeWidget_23"_s));
    EXPECT_TRUE(d.find(u"objecttypeExpander_20"_s));
    EXPECT_TRUE(d.find(u"objecttypeBullet_23"_s));
    d.saveScreenshot(u"assets_types_tree"_s);

    // Folding Software hides its licences.
    d.click(u"objecttypeExpanderTap_30"_s);
    ASSERT_TRUE(d.waitGone(u"objecttypeWidget_31"_s, 5000));
    d.click(u"objecttypeExpanderTap_30"_s);
    d.waitFor(u"objecttypeWidget_31"_s, 5000);

    // A type's objects (the objects list), and back to the tree.
    d.click(u"objecttypeRowTap_23"_s);
    d.waitFor(u"objectsListScreen"_s, 20000);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    EXPECT_EQ(d.text(u"objectsListTitle"_s), u"Laptops"_s);
    d.click(u"objectsListBack"_s);
    d.waitFor(u"objecttypesListScreen"_s, 20000);
    d.waitFor(u"objecttypeWidget_23"_s, 20000);

    // The form in this schema: pick Laptops, fill it and create.
    d.click(u"objecttypesCreate"_s);
    d.waitFor(u"objectCreateScreen"_s, 20000);
    d.waitFor(u"objectCreateField_objectType_-2"_s, 20000);
    auto *screen = d.find(u"objectCreateScreen"_s);
    auto *bloc = qvariant_cast<object_create::ObjectCreateBloc *>(screen->property("bloc"));
    ASSERT_TRUE(bloc);
    EXPECT_EQ(bloc->selectedSchema()->name, u"IT Assets"_s);
    // The type selector's sheet offers the schema's concrete types; choosing one posts it.
    d.click(u"objectCreateField_objectType_-2"_s);
    d.waitFor(u"baseSearchBottomSheet"_s, 10000);
    d.waitFor(u"searchSheetRow_0"_s, 5000);
    // Each type's row shows the type's own 48-pixel icon from the site.
    for (const QString &row : {u"searchSheetRow_0"_s, u"searchSheetRow_1"_s}) {
        EXPECT_TRUE(d.waitUntil([&] {
            QQuickItem *picture = test::descendant(d.find(row), u"sitePicture"_s);
            return picture && picture->property("status").toInt() == 1 // Image.Ready
                   && pictureUrl(picture->property("source").toUrl()).endsWith(kLaptopIcon48);
        }, 10000)) << row.toStdString();
        // While an icon loads, or when it cannot, the row shows the Assets item picture.
        QQuickItem *image = test::descendant(d.find(row), u"searchSheetRowImage"_s);
        ASSERT_TRUE(image) << row.toStdString();
        EXPECT_EQ(image->property("errorSvg").toString(), u"defaultItemSVG"_s);
    }
    const auto rowText = [&d](const QString &row) {
        QQuickItem *label = test::descendant(d.find(row), u"label"_s);
        return label ? label->property("text").toString() : QString();
    };
    EXPECT_EQ(rowText(u"searchSheetRow_0"_s), u"Laptops"_s);
    EXPECT_EQ(rowText(u"searchSheetRow_1"_s), u"Docks"_s);
    d.saveScreenshot(u"assets_type_picker"_s);
    d.click(u"searchSheetRow_0"_s);
    ASSERT_TRUE(d.waitUntil([&] { return bloc->attributeFields().size() == 7; }, 20000));
    // The chosen type shows in its field with the same icon.
    EXPECT_TRUE(d.waitUntil([&] {
        QQuickItem *picture = test::descendant(d.find(u"objectCreateField_objectType_-2"_s), u"fieldRowPicture"_s);
        return picture && picture->property("status").toInt() == 1
               && pictureUrl(picture->property("source").toUrl()).endsWith(kLaptopIcon48);
    }, 10000));
    d.waitFor(u"objectCreateField_140_0"_s, 10000);
    d.typeText(u"objectCreateField_140_0"_s, u"ThinkPad X1"_s);
    d.typeText(u"objectCreateField_144_2"_s, u"32"_s);
    d.saveScreenshot(u"assets_filled_form"_s);
    d.click(u"objectCreateAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(kCreate).isEmpty(); }, 20000));
    const QJsonObject body = QJsonDocument::fromJson(requestsTo(kCreate).first().body).object();
    EXPECT_EQ(body.value(u"objectTypeId"_s).toString(), u"23"_s);
    const QJsonObject name = body.value(u"attributes"_s).toArray().at(0).toObject();
    EXPECT_EQ(name.value(u"objectTypeAttributeId"_s).toString(), u"140"_s);
    EXPECT_EQ(name.value(u"objectAttributeValues"_s).toArray().at(0).toObject().value(u"value"_s).toString(),
              u"ThinkPad X1"_s);
    const QJsonObject ram = body.value(u"attributes"_s).toArray().at(2).toObject();
    EXPECT_EQ(ram.value(u"objectAttributeValues"_s).toArray().at(0).toObject().value(u"value"_s).toInt(), 32);
    d.waitForScreen(u"dialogSubmit"_s, 10000);
}

TEST_F(AssetsFormsTest, aSiteWithoutAssetsShowsTheNotConfiguredView)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    const fake::Route refused = fake::Route::json(u"GET"_s, u"/rest/servicedeskapi/assets/workspace"_s, 403, R"({"errorMessages":["no"]})");
    cloud.jira().setRoutes(QList{refused} + cloud.routes());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueListTitleTap"_s, 20000);
    openAssetsFromQuickActions(d);
    d.waitFor(u"assetsNotConfigured"_s, 20000);
    EXPECT_EQ(d.text(u"assetsNotConfiguredTitle"_s), u"Assets Module Not Enabled"_s);
    EXPECT_TRUE(d.find(u"assetsLearnMore"_s));
    EXPECT_FALSE(d.find(u"objectSchemasCreate"_s));
    d.saveScreenshot(u"assets_not_configured"_s);
}
