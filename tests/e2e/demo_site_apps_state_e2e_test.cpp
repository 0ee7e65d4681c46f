// The Cloud demo site keeps what the add-ons' pages write for as long as it
// runs: an Assets object created from a type's list and then edited opens
// with the saved values and is listed under its new name when the list is
// opened again; a Product Discovery idea created on the board and a view
// renamed from the view picker (on the board as it loaded again after the
// create) are still there when the project is opened again from the
// projects list.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include "app/screens/asset_management/object_create_screen/bloc/object_create_bloc.h"
#include "app/screens/asset_management/objects_list_screen/bloc/objects_list_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kAppsStateWs = u"/gateway/api/jsm/assets/workspace/demo-ws-1/v1"_s;

class DemoSiteAppsStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    void start(QSize window)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
        app.start();
        app.view()->resize(window);
        app.driver().waitForScreen(u"homeScreen"_s);
        app.driver().waitFor(u"issueListTitleTap"_s, 20000);
    }
    // A row of the quick-actions sheet, opened from the title of the page on screen.
    void quickAction(const QString &title, const QString &row)
    {
        E2eDriver &d = app.driver();
        d.waitFor(title, 20000);
        d.click(title);
        d.waitFor(u"quickActionsSheet"_s, 10000);
        d.waitFor(row, 10000);
        d.click(row);
        d.waitGone(u"quickActionsSheet"_s, 10000);
    }
    QList<fake::RecordedRequest> requestsTo(const QString &method, const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : cloud.jira().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }

    // Assets: the Laptops list, from the schemas list through the types tree.
    void openLaptops()
    {
        E2eDriver &d = app.driver();
        d.waitFor(u"objectSchemaRow_0"_s, 20000);
        d.click(u"objectSchemaRow_0"_s);
        d.waitFor(u"objecttypeRowTap_23"_s, 20000);
        d.click(u"objecttypeRowTap_23"_s);
        d.waitFor(u"objectsListScreen"_s, 20000);
        d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    }
    objects_list::ObjectsListBloc *objectsList()
    {
        auto *screen = app.driver().find(u"objectsListScreen"_s);
        return screen ? qvariant_cast<objects_list::ObjectsListBloc *>(screen->property("bloc")) : nullptr;
    }
    // Scrolls the objects list on until the row of `key` is made (the list pages as it is scrolled).
    QQuickItem *scrollToObject(const QString &key)
    {
        E2eDriver &d = app.driver();
        QQuickItem *row = nullptr;
        d.waitUntil([&] {
            if ((row = d.find(u"objectWidget_"_s + key)))
                return true;
            if (d.find(u"objectsList"_s))
                d.wheel(u"objectsList"_s, 3);
            return false;
        }, 20000);
        return row;
    }
    QString objectTitle(QQuickItem *row)
    {
        for (QQuickItem *child : row->findChildren<QQuickItem *>())
            if (child->objectName() == u"objectTitle"_s)
                return child->property("text").toString();
        return QString();
    }
    // The texts the object's page shows in its attribute rows, one a line.
    QString shownAttributes()
    {
        QStringList texts;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (!child->isVisible())
                    continue;
                const QVariant text = child->property("text");
                if (text.isValid() && !text.toString().isEmpty())
                    texts << text.toString();
                collect(child);
            }
        };
        if (QQuickItem *rows = app.driver().find(u"objectDetailsRows"_s))
            collect(rows);
        return texts.join(u'\n');
    }
    object_create::ObjectCreateBloc *objectForm()
    {
        auto *screen = app.driver().find(u"objectCreateScreen"_s);
        return screen ? qvariant_cast<object_create::ObjectCreateBloc *>(screen->property("bloc")) : nullptr;
    }

    // Product Discovery: the project's board, from the projects list.
    void openDiscoveryProject()
    {
        E2eDriver &d = app.driver();
        quickAction(u"issueListTitleTap"_s, u"quickActionsPage_projects"_s);
        d.waitForScreen(u"projectScreen"_s);
        d.waitFor(u"projectRow_IDEA"_s, 20000);
        d.click(u"projectRow_IDEA"_s);
        d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
        ASSERT_TRUE(d.waitUntil([&] { return controller() && controller()->loaded() && controller()->projectLoaded(); },
                                20000));
    }
    jpd_screen::JpdScreenController *controller()
    {
        auto *s = app.driver().find(u"jiraProductDiscoveryScreen"_s);
        return s ? qvariant_cast<jpd_screen::JpdScreenController *>(s->property("controller")) : nullptr;
    }
    QString chip(const QString &label)
    {
        const QVariantList chips = controller()->chips();
        for (int i = 0; i < chips.size(); ++i)
            if (chips.at(i).toMap().value(u"label"_s).toString().startsWith(label))
                return u"jpdChip_"_s + QString::number(i);
        ADD_FAILURE() << "no chip " << label.toStdString();
        return QString();
    }
    bool boardHolds(const QString &key, const QString &summary)
    {
        for (const auto &idea : controller()->bloc()->board().ideas)
            if (idea.key == key) {
                const auto v = idea.fieldValue("summary");
                return v && v->serialize().contains(summary.toUtf8());
            }
        return false;
    }
    qsizetype configurationReads() const
    {
        qsizetype n = 0;
        for (const auto &r : requestsTo(u"POST"_s, u"/gateway/api/graphql"_s))
            n += r.body.contains("jira_polaris_ProjectQuery_reduced");
        return n;
    }
    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(DemoSiteAppsStateTest, anAssetsObjectCreatedAndEditedOpensAndListsWithTheSavedValues)
{
    app.setFlavor(u"vlm"_s); // the desktop flavour offers no Assets; the branded flavours do
    start(QSize(1280, 800));
    E2eDriver &d = app.driver();
    quickAction(u"issueListTitleTap"_s, u"quickActionsPage_assets"_s);
    openLaptops();

    // A new laptop from the list's create button.
    d.click(u"objectsListCreate"_s);
    d.waitFor(u"objectCreateScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return objectForm() && objectForm()->attributeFields().size() == 7; }, 20000));
    d.waitFor(u"objectCreateField_140_0"_s, 10000);
    d.typeText(u"objectCreateField_140_0"_s, u"Loaner X1"_s);
    d.click(u"objectCreateAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !requestsTo(u"POST"_s, kAppsStateWs + u"/object/create"_s).isEmpty(); }, 20000));
    d.waitFor(u"dialogSubmit"_s, 10000);
    d.click(u"dialogSubmit"_s); // "Open Object"

    // The object's page reads it back from the site.
    d.waitFor(u"objectDetailsScreen"_s, 20000);
    const QList<fake::RecordedRequest> created = requestsTo(u"POST"_s, kAppsStateWs + u"/object/create"_s);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(d.text(u"objectDetailsTitle"_s), u"Loaner X1"_s);
    ASSERT_TRUE(d.waitUntil([&] { return shownAttributes().contains(u"Loaner X1"_s); }, 20000))
        << shownAttributes().toStdString();
    const QString objectPath = [&] {
        for (const auto &r : cloud.jira().requests())
            if (r.method == u"GET"_s && r.path.startsWith(kAppsStateWs + u"/object/"_s) && !r.path.endsWith(u"/101"_s) &&
                r.path.count(u'/') == kAppsStateWs.count(u'/') + 2)
                return r.path;
        return QString();
    }();
    ASSERT_FALSE(objectPath.isEmpty()) << "the page loads the new object";
    const QString objectKey = u"ITA-"_s + objectPath.section(u'/', -1);
    d.waitFor(u"objectDetailsRows"_s, 20000);
    d.saveScreenshot(u"apps_state_object_created"_s);

    // Edited: the name changes, and the page loads the object again with it.
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"objectDetailsEdit"_s, "enabled").toBool(); }, 20000));
    d.click(u"objectDetailsEdit"_s);
    d.waitFor(u"objectCreateScreen"_s, 20000);
    d.waitFor(u"objectCreateField_140_0"_s, 20000);
    d.typeText(u"objectCreateField_140_0"_s, QString()); // focus, then type at the end
    d.pressKey(Qt::Key_End);
    d.typeText(u"objectCreateField_140_0"_s, u" Carbon"_s);
    const qsizetype reads = requestsTo(u"GET"_s, objectPath).size();
    d.click(u"objectCreateAction"_s);
    ASSERT_TRUE(d.waitGone(u"objectCreateScreen"_s, 20000));
    const QList<fake::RecordedRequest> puts = requestsTo(u"PUT"_s, objectPath);
    ASSERT_EQ(puts.size(), 1);
    const QJsonArray sent = QJsonDocument::fromJson(puts.first().body).object().value(u"attributes"_s).toArray();
    ASSERT_EQ(sent.size(), 1) << puts.first().body.toStdString();
    EXPECT_EQ(sent.first().toObject().value(u"objectAttributeValues"_s).toArray().first().toObject()
                  .value(u"value"_s).toString(),
              u"Loaner X1 Carbon"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requestsTo(u"GET"_s, objectPath).size() > reads; }, 20000));
    ASSERT_TRUE(d.waitUntil([&] { return shownAttributes().contains(u"Loaner X1 Carbon"_s); }, 20000))
        << shownAttributes().toStdString();
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"objectDetailsTitle"_s) == u"Loaner X1 Carbon"_s; }, 5000))
        << "the title names the object as saved: " << d.text(u"objectDetailsTitle"_s).toStdString();

    // The type's list, opened again from the types tree, holds the object under its new name,
    // and one more object than before.
    d.click(u"objectDetailsBack"_s);
    ASSERT_TRUE(d.waitGone(u"objectDetailsScreen"_s, 10000));
    // The form the object was created from is still open under its page, emptied;
    // its back arrow is pressed once the page has come to rest.
    d.waitFor(u"objectCreateBack"_s, 10000);
    EXPECT_TRUE(d.waitUntilStill(10000));
    d.click(u"objectCreateBack"_s);
    ASSERT_TRUE(d.waitGone(u"objectCreateScreen"_s, 10000));
    d.waitFor(u"objectsListBack"_s, 10000);
    d.click(u"objectsListBack"_s);
    d.waitFor(u"objecttypeRowTap_23"_s, 20000);
    d.click(u"objecttypeRowTap_23"_s);
    d.waitFor(u"objectsListScreen"_s, 20000);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    QQuickItem *row = scrollToObject(objectKey);
    ASSERT_TRUE(row) << objectKey.toStdString() << " is not listed";
    EXPECT_TRUE(objectTitle(row).contains(u"Loaner X1 Carbon"_s)) << objectTitle(row).toStdString();
    EXPECT_EQ(objectsList()->rows()->rowCount(), 31);
    d.saveScreenshot(u"apps_state_object_listed"_s);
}

TEST_F(DemoSiteAppsStateTest, anIdeaCreatedAndAViewRenamedAreThereWhenTheProjectIsOpenedAgain)
{
    start(QSize(1280, 800));
    E2eDriver &d = app.driver();
    openDiscoveryProject();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(controller()->viewName(), u"All ideas"_s);

    // A new idea from the create chip.
    d.click(chip(u"Create"_s));
    d.waitFor(u"jpdCreateIdeaForm"_s, 5000);
    d.typeText(u"jpdCreateIdeaSummary"_s, u"Offline drafts"_s);
    d.click(u"jpdCreateIdeaCreate"_s);
    ASSERT_TRUE(d.waitGone(u"jpdCreateIdeaForm"_s, 10000));
    ASSERT_EQ(requestsTo(u"POST"_s, u"/rest/api/3/issue"_s).size(), 1);
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && boardHolds(u"IDEA-13"_s, u"Offline drafts"_s); },
                            10000))
        << "the board loads again with the new idea";

    // The view renamed from the picker's row menu, on the board as it loaded again.
    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewMenu_All ideas"_s, 10000);
    d.click(u"jpdViewMenu_All ideas"_s);
    d.waitFor(u"jpdViewEdit_rename"_s, 5000);
    d.click(u"jpdViewEdit_rename"_s);
    d.waitFor(u"jpdRenameViewInput"_s, 5000);
    d.typeText(u"jpdRenameViewInput"_s, u" Q3"_s);
    d.click(u"jpdRenameViewUpdate"_s);
    ASSERT_TRUE(d.waitGone(u"jpdRenameViewSheet"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && controller()->viewName() == u"All ideas Q3"_s; },
                            10000))
        << "the header names the view as renamed";

    // Opened again from the projects list: the site gives back the renamed view and the new idea.
    const qsizetype configurations = configurationReads();
    d.click(u"jpdBackButton"_s);
    ASSERT_TRUE(d.waitGone(u"jiraProductDiscoveryScreen"_s, 10000));
    d.waitFor(u"projectRow_IDEA"_s, 20000);
    d.click(u"projectRow_IDEA"_s);
    d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return controller() && controller()->loaded() && controller()->projectLoaded(); },
                            20000));
    EXPECT_GT(configurationReads(), configurations);
    d.click(u"jpdViewPickerButton"_s);
    d.waitFor(u"jpdViewRow_All ideas Q3"_s, 10000);
    EXPECT_FALSE(d.find(u"jpdViewRow_All ideas"_s)) << "the view holds its new name";
    d.saveScreenshot(u"apps_state_view_renamed"_s);
    d.click(u"jpdViewRow_All ideas Q3"_s);
    ASSERT_TRUE(d.waitGone(u"jpdViewPicker"_s, 5000));
    ASSERT_TRUE(d.waitUntil([&] { return controller()->loaded() && controller()->viewName() == u"All ideas Q3"_s; },
                            10000));
    EXPECT_TRUE(d.waitUntil([&] { return boardHolds(u"IDEA-13"_s, u"Offline drafts"_s); }, 10000))
        << "the new idea is on the board";
    d.saveScreenshot(u"apps_state_idea_listed"_s);
}
