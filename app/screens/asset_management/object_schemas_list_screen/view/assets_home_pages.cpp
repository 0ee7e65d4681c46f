/*
 * Supplies the home area with its Assets pages and turns taps on their rows and buttons into
 * navigation. Each change of home content is built as a HomePage and goes through setHome, which
 * announces it by signal and then hands it to the home bloc. A second path, for the object form,
 * pushes a route on top instead. registerPages supplies the builders that remake a page from
 * stored values, and saveSingleSchema writes the values that the "SingleSchema" builder reads, so
 * the encoding on one side and the decoding on the other must change together.
 */
#include "app/screens/asset_management/object_schemas_list_screen/view/assets_home_pages.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/config_manager/deployment_values.h"
#include "app/core/json/json.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/screens/asset_management/objects_list_screen/view/objects_list_pages.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAssetsBrowser)

using namespace Qt::Literals::StringLiterals;

namespace orvane::object_schemas {

namespace {

using objects_list::ObjectsListPages;

// The schema's id inside its JSON text ("" for none or unreadable).
QString schemaIdOf(const QString &schemaJson)
{
    try {
        // A schema without an id and a text that does not read both give "", so building a page
        // key never throws.
        return asset_management::object_schema_model::ObjectSchema::fromJson(schemaJson).id.value_or(QString());
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

AssetsHomePages::AssetsHomePages(QObject *parent) : QObject(parent) {}

AssetsHomePages *AssetsHomePages::instance()
{
    // Made on the first call and never deleted, so C++ callers and the QML engine share one object
    // and its signal connections.
    static AssetsHomePages *pages = new AssetsHomePages;
    return pages;
}

AssetsHomePages *AssetsHomePages::create(QQmlEngine *, QJSEngine *)
{
    AssetsHomePages *pages = instance();
    // Without this the engine could take the singleton as its own and delete it on shutdown, while
    // the static pointer in instance() still refers to it.
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    return pages;
}

QUrl AssetsHomePages::schemasScreen()
{
    return QUrl(u"qrc:/Orvane/screens/asset_management/object_schemas_list_screen/view/ObjectSchemaListScreen.qml"_s);
}
QUrl AssetsHomePages::objecttypesScreen()
{
    return QUrl(u"qrc:/Orvane/screens/asset_management/objecttypes_list_screen/view/ObjecttypesListScreen.qml"_s);
}
QUrl AssetsHomePages::objectCreateScreen() { return ObjectsListPages::objectCreateScreen(); }

QString AssetsHomePages::guideUrl()
{
    return deployment::kAssetsGuideOrigin.toString() +
           u"/software/jira/service-management/product-guide/tips-and-tricks/assets-cloud-get-started#overview"_s;
}

home::HomePage AssetsHomePages::schemasPage()
{
    home::HomePage page;
    page.kind = schemasKind();
    page.source = schemasScreen();
    // There is one schemas list, so its kind alone is enough of a key.
    page.key = schemasKind();
    return page;
}

home::HomePage AssetsHomePages::objecttypesPage(const QString &schemaJson, const QString &workspaceId)
{
    home::HomePage page;
    page.kind = singleSchemaKind();
    page.source = objecttypesScreen();
    page.properties = {{u"schemaJson"_s, schemaJson}, {u"workspaceId"_s, workspaceId}};
    // The key tells apart pages of the same kind: workspace "w1" and schema id "12" give
    // "SingleSchema:w1:12". An unreadable schema leaves the last part empty.
    page.key = singleSchemaKind() + u':' + workspaceId + u':' + schemaIdOf(schemaJson);
    return page;
}

void AssetsHomePages::registerPages()
{
    // The schemas list takes no parameters, so the stored values are ignored.
    home::HomePageBuilder::registerKind(schemasKind(), [](const home::HomePageBuilder::Values &) {
        return schemasPage();
    });
    home::HomePageBuilder::registerKind(singleSchemaKind(), [](const home::HomePageBuilder::Values &values) {
        // Undoes the encodeStored step of saveSingleSchema. The page itself takes the plain schema
        // JSON, the same form openSchema passes.
        const QString schema = ObjectsListPages::decodeStored(values.schema);
        // Throws for a stored text that is not a schema: the restore falls back.
        asset_management::object_schema_model::ObjectSchema::fromJson(schema);
        return objecttypesPage(schema, values.workspaceId);
    });
}

void AssetsHomePages::saveSingleSchema(const QString &schemaJson, const QString &workspaceId) const
{
    local_data::HomePageSelectionArgs args;
    // Must stay the counterpart of the decodeStored call in registerPages, or a saved home page
    // could not be restored.
    args.schema = ObjectsListPages::encodeStored(schemaJson);
    args.workspaceId = workspaceId;
    // A failed store costs only the remembered home page, so it is logged and does not reach the
    // QML caller.
    try {
        local_data::SharedPreferenceWrapper::setHomePageSelections(singleSchemaKind(), args);
    } catch (const std::exception &e) {
        qCWarning(lcAssetsBrowser) << "the schema was not stored as the home page:" << e.what();
    }
}

void AssetsHomePages::setHome(const home::HomePage &page)
{
    // The signal goes out first and does not depend on the home bloc, so listeners hear of the
    // request even when no home screen is registered.
    Q_EMIT navigationRequested(u"home"_s, page.source, page.properties);
    if (auto *home = BlocRegistry::instance()->homeScreenBloc())
        home->setHomeScreen(page.toMap());
}

void AssetsHomePages::openSchema(const QString &schemaJson, const QString &workspaceId)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::objectSchemaItemClick);
    setHome(objecttypesPage(schemaJson, workspaceId));
}

void AssetsHomePages::backToSchemas() { setHome(schemasPage()); }

void AssetsHomePages::openObjectType(const QString &objecttypeJson, const QString &schemaJson,
                                     const QString &workspaceId)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsObjectTypeClick);
    // The object list takes the place of the home content here too; the empty text and the final
    // flag are what set this call's page apart, the flag asking for the back arrow.
    setHome(ObjectsListPages::homePage(schemaJson, workspaceId, objecttypeJson, QString(), true));
}

void AssetsHomePages::navigateToObjectCreate(const QString &workspaceId, const QString &schemaJson,
                                             const QString &objecttypeJson)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsCreateScreen);
    const QVariantMap properties{{u"workspaceId"_s, workspaceId},
                                 {u"schemaJson"_s, schemaJson},
                                 {u"objecttypeJson"_s, objecttypeJson},
                                 {u"isEdit"_s, false}};
    // Signal and route carry the same map, so a listener sees exactly the properties the form is
    // opened with. Without a navigator only the signal is sent.
    Q_EMIT navigationRequested(u"push"_s, objectCreateScreen(), properties);
    if (auto *navigator = AppNavigator::instance())
        navigator->pushRoute(objectCreateScreen(), properties);
}

void AssetsHomePages::openQrScanner()
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsQRScan);
    ObjectsListPages::instance()->openQrScanner();
}

void AssetsHomePages::learnMore()
{
    const QString title = localization::AppLocalization::current()->text(u"assetsOnboardingGuide"_s,
                                                                          u"Assets onboarding guide"_s);
    CommonFunctions::navigateToDocumentation(title, guideUrl());
}

} // namespace orvane::object_schemas

#include "moc_assets_home_pages.cpp"
