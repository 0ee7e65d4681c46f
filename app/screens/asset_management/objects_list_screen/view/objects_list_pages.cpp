/*
 * Moves the user into, between and out of objects list pages. A list shown as the home page is
 * described by homePage, whose result goes to the home screen bloc or, through saveAsHomePage, to
 * the preferences as encoded JSON texts; the builder registered by registerPages turns such values
 * back into the same page, so registration has to come before a build of this kind. Other pages go
 * through push, which announces the request in a signal before it touches the navigator. The AQL
 * helpers read the query field and either run the query in the given bloc or open a new list as
 * the home page.
 */
#include "app/screens/asset_management/objects_list_screen/view/objects_list_pages.h"

#include "app/analytics/analytics_manager.h"
#include "app/core/json/json.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/screens/asset_management/objects_list_screen/bloc/objects_list_bloc.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"

#include <QFile>
#include <QJSEngine>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcObjectsList)

using namespace Qt::Literals::StringLiterals;

namespace orvane::objects_list {

namespace {

// The id inside a schema's or type's JSON text ("" for none or unreadable).
QString idOf(const QString &jsonText)
{
    if (jsonText.trimmed().isEmpty())
        return {};
    const auto parsed = json::JsonValue::parse(jsonText.toUtf8());
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        return {};
    // An id that cannot be read as text counts as no id, so homePage can still build its key from
    // a damaged schema or type.
    try {
        return parsed.rightValue().node().optText("id").value_or(QString());
    } catch (const std::exception &) {
        return {};
    }
}

// Throws when a non-empty JSON text is not an object.
void checkObject(const QString &jsonText, const char *what)
{
    if (jsonText.isEmpty())
        return;
    const auto parsed = json::JsonValue::parse(jsonText.toUtf8());
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        throw std::runtime_error(std::string("the stored ") + what + " is not a JSON object");
}

} // namespace

ObjectsListPages::ObjectsListPages(QObject *parent) : QObject(parent) {}

ObjectsListPages *ObjectsListPages::instance()
{
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static ObjectsListPages *pages = new ObjectsListPages;
    return pages;
}

ObjectsListPages *ObjectsListPages::create(QQmlEngine *, QJSEngine *)
{
    ObjectsListPages *pages = instance();
    // Without this the QML engine could take ownership and delete the object that instance() still
    // hands out to C++ callers.
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    return pages;
}

QUrl ObjectsListPages::screen()
{
    return QUrl(u"qrc:/Orvane/screens/asset_management/objects_list_screen/view/ObjectsListScreen.qml"_s);
}
QUrl ObjectsListPages::objectDetailsScreen()
{
    return QUrl(u"qrc:/Orvane/screens/asset_management/object_details_screen/view/ObjectDetailsScreen.qml"_s);
}
QUrl ObjectsListPages::objectCreateScreen()
{
    return QUrl(u"qrc:/Orvane/screens/asset_management/object_create_screen/view/ObjectCreateScreen.qml"_s);
}
QUrl ObjectsListPages::qrScannerScreen() { return QUrl(u"qrc:/Orvane/screens/qr_scanner/view/QRScanner.qml"_s); }

QString ObjectsListPages::encodeStored(const QString &jsonText)
{
    if (jsonText.isEmpty())
        return {};
    // The whole JSON text is wrapped once more as a JSON string: {"id":"7"} is stored as
    // "{\"id\":\"7\"}". decodeStored takes that one layer off again.
    return QString::fromUtf8(json::JsonValue::fromText(jsonText).serialize());
}

QString ObjectsListPages::decodeStored(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    const auto parsed = json::JsonValue::parse(stored.toUtf8());
    // Only a JSON string is unwrapped. A text that parses to an object, or does not parse at all,
    // is returned unchanged, so plain JSON is accepted too and the caller has to check the result.
    if (parsed.isRight() && parsed.rightValue().node().isText())
        return parsed.rightValue().node().toText();
    return stored;
}

home::HomePage ObjectsListPages::homePage(const QString &schemaJson, const QString &workspaceId,
                                          const QString &objecttypeJson, const QString &aql, bool showBackButton)
{
    home::HomePage page;
    page.kind = kind();
    page.source = screen();
    // pushedPage is false here and true in openObjectType; back() takes the same flag to choose
    // between opening another home page and popping a route.
    page.properties = {{u"schemaJson"_s, schemaJson},     {u"workspaceId"_s, workspaceId},
                       {u"objecttypeJson"_s, objecttypeJson}, {u"aql"_s, aql},
                       {u"showBackButton"_s, showBackButton}, {u"pushedPage"_s, false}};
    // The key tells lists apart by workspace, schema id, type id and query. Workspace w1, schema
    // {"id":"3"}, type {"id":"12"} and no query give the kind followed by ":w1:3:12:". A missing
    // id leaves its place empty but keeps the colon. showBackButton is not part of the key.
    page.key = kind() + u':' + workspaceId + u':' + idOf(schemaJson) + u':' + idOf(objecttypeJson) + u':' + aql;
    return page;
}

void ObjectsListPages::registerPages()
{
    home::HomePageBuilder::registerKind(kind(), [](const home::HomePageBuilder::Values &values) {
        const QString schema = decodeStored(values.schema);
        const QString objecttype = decodeStored(values.objecttype);
        // The check comes after decoding because decodeStored lets unreadable text through. A
        // throw from here leaves the builder function, so no page is made from a damaged
        // selection.
        checkObject(schema, "schema");
        checkObject(objecttype, "object type");
        return homePage(schema, values.workspaceId, objecttype, values.aql, values.showBackButton);
    });
}

void ObjectsListPages::saveAsHomePage(const QString &schemaJson, const QString &workspaceId,
                                      const QString &objecttypeJson, const QString &aql, bool showBackButton) const
{
    local_data::HomePageSelectionArgs args;
    // An empty schema or type leaves its field at the default instead of storing an encoded value.
    if (!schemaJson.isEmpty())
        args.schema = encodeStored(schemaJson);
    args.workspaceId = workspaceId;
    if (!objecttypeJson.isEmpty())
        args.objecttype = encodeStored(objecttypeJson);
    args.aql = aql;
    args.showBackButton = showBackButton;
    // A failed save is only logged. The caller is not told, and the page on screen is not
    // affected.
    try {
        local_data::SharedPreferenceWrapper::setHomePageSelections(kind(), args);
    } catch (const std::exception &e) {
        qCWarning(lcObjectsList) << "the objects list was not stored as the home page:" << e.what();
    }
}

void ObjectsListPages::push(const QUrl &page, const QVariantMap &properties, const QString &how)
{
    // Emitted before the checks below, so a listener hears of the request even when the page is
    // absent or there is no navigator. The value of how travels only in this signal.
    Q_EMIT navigationRequested(how, page, properties);
    // QFile wants the ":" form of a resource name: the path of qrc:/Orvane/x.qml is /Orvane/x.qml,
    // which becomes :/Orvane/x.qml.
    if (!QFile::exists(u":"_s + page.path())) {
        qCInfo(lcObjectsList) << "this build has no page" << page.toString();
        return;
    }
    if (auto *navigator = AppNavigator::instance())
        navigator->pushRoute(page, properties);
}

void ObjectsListPages::setHome(const home::HomePage &page)
{
    Q_EMIT navigationRequested(u"home"_s, page.source, page.properties);
    // Without a home screen bloc in the registry, the signal above is the only effect.
    if (auto *home = BlocRegistry::instance()->homeScreenBloc())
        home->setHomeScreen(page.toMap());
}

void ObjectsListPages::back(QObject *page, bool pushedPage, const QString &schemaJson, const QString &workspaceId)
{
    // A pushed page never falls through to the home page logic, even when there is no navigator or
    // page to pop.
    if (pushedPage) {
        if (auto *navigator = AppNavigator::instance(); navigator && page)
            navigator->popRoute(page);
        return;
    }
    home::HomePageBuilder::Values values;
    QString target = u"assets"_s;
    if (!schemaJson.isEmpty()) {
        target = u"SingleSchema"_s;
        // The builder's values carry the stored form, so the schema is encoded here just as
        // saveAsHomePage does it.
        values.schema = encodeStored(schemaJson);
        values.workspaceId = workspaceId;
    }
    values.homePageSelection = target;
    // Stays empty when the build throws, which leads to the same fallback request as a target
    // without a page.
    std::optional<home::HomePage> built;
    try {
        built = home::HomePageBuilder::build(target, values);
    } catch (const std::exception &e) {
        qCWarning(lcObjectsList) << "the page" << target << "could not be built:" << e.what();
    }
    if (built) {
        setHome(*built);
        return;
    }
    // The page's area is not in this build: the request is all there is.
    qCInfo(lcObjectsList) << "no page is registered for" << target;
    Q_EMIT navigationRequested(u"home"_s, QUrl(u"home:"_s + target),
                               {{u"schemaJson"_s, schemaJson}, {u"workspaceId"_s, workspaceId}});
}

void ObjectsListPages::openObject(const QString &objectJson, const QString &schemaJson, const QString &workspaceId)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsObjectClick);
    push(objectDetailsScreen(),
         {{u"objectJson"_s, objectJson}, {u"schemaJson"_s, schemaJson}, {u"workspaceId"_s, workspaceId}});
}

void ObjectsListPages::openObjectType(const QString &objecttypeJson, const QString &schemaJson,
                                      const QString &workspaceId)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsGlobalSearchObjectTypeClick);
    // Pushes a second list screen on top of the current one. The empty query leaves the object
    // type to decide what is listed.
    push(screen(), {{u"schemaJson"_s, schemaJson},
                    {u"workspaceId"_s, workspaceId},
                    {u"objecttypeJson"_s, objecttypeJson},
                    {u"aql"_s, QString()},
                    {u"showBackButton"_s, false},
                    {u"pushedPage"_s, true}});
}

void ObjectsListPages::openObjectCreate(const QString &workspaceId, const QString &schemaJson,
                                        const QString &objecttypeJson)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsCreateScreen);
    push(objectCreateScreen(), {{u"workspaceId"_s, workspaceId},
                                {u"schemaJson"_s, schemaJson},
                                {u"objecttypeJson"_s, objecttypeJson},
                                {u"isEdit"_s, false}});
}

void ObjectsListPages::openQrScanner() { push(qrScannerScreen(), {}, u"pushFullScreen"_s); }

bool ObjectsListPages::aqlSearch(bool opensNewList, ObjectsListBloc *bloc, const QString &text, bool hasText,
                                 const QString &schemaJson, const QString &workspaceId)
{
    // A new list replaces the home page and drops the object type, since the query alone selects
    // the objects. hasText is not looked at on this path, so an empty query opens a list as well.
    if (opensNewList) {
        setHome(homePage(schemaJson, workspaceId, QString(), text, false));
        return true;
    }
    // False tells the caller that no search was started.
    if (!hasText || !bloc)
        return false;
    bloc->getObjectsByAql(text);
    return true;
}

void ObjectsListPages::aqlCancel(bool opensNewList, ObjectsListBloc *bloc, const QString &workspaceId,
                                 const QString &schemaJson, const QString &aql, const QString &objecttypeJson)
{
    // When searches open their own list, this one was never changed by the query, so there is
    // nothing to restore.
    if (opensNewList || !bloc)
        return;
    // Loads the list again from the arguments passed in, which takes the place of the query's
    // results.
    bloc->getInitialObjects(workspaceId, schemaJson, aql, objecttypeJson);
}

fields::FieldModelHandle *ObjectsListPages::aqlFieldModel(QObject *owner, const QString &labelText) const
{
    fields::CreateTextFieldSettings settings;
    settings.labelText = labelText;
    auto model = std::make_shared<fields::CreateTextFieldModel>(u"filterNameField"_s, settings);
    auto *handle = new fields::FieldModelHandle(model, owner);
    // With no owner, nothing in C++ would delete the handle, so the JavaScript garbage collector
    // is given that job.
    if (!owner)
        QJSEngine::setObjectOwnership(handle, QJSEngine::JavaScriptOwnership);
    return handle;
}

QString ObjectsListPages::aqlText(fields::FieldModelHandle *model) const
{
    if (!model || !model->model())
        return {};
    // No value and a value that is not text both read as an empty query.
    const auto value = model->model()->getServerValue();
    if (!value || !value->node().isText())
        return {};
    return value->node().toText();
}

bool ObjectsListPages::aqlTyped(fields::FieldModelHandle *model) const
{
    // Tests only that a value is present, not that it is text, so this can be true while aqlText
    // returns an empty string.
    return model && model->model() && model->model()->getServerValue().has_value();
}

} // namespace orvane::objects_list

#include "moc_objects_list_pages.cpp"
