// The schemas list and the object types list against the fake Jira site:
// when the site counts as having no Assets, which workspace is used, the
// schema search's rules, the type tree from parent ids (loops and missing
// parents included), the type search and a reply that is not a list.

#include "app/bloc/bloc_registry.h"
#include "app/screens/asset_management/object_schemas_list_screen/bloc/object_schemas_list_bloc.h"
#include "app/screens/asset_management/object_schemas_list_screen/view/assets_home_pages.h"
#include "app/screens/asset_management/objecttypes_list_screen/bloc/objecttypes_list_bloc.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/support/print_qstring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// The addresses build on each other: the first names the workspace and the rest contain its id
// ws-1, so a bloc that picked another workspace would find no route.
const QString kWorkspace = u"/rest/servicedeskapi/assets/workspace"_s;
const QString kAssetsBrowserBlocsWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;
const QString kSchemas = kAssetsBrowserBlocsWs + u"/v1/objectschema/list"_s;
const QString kAssetsBrowserBlocsTypes = kAssetsBrowserBlocsWs + u"/v1/objectschema/6/objecttypes/flat"_s;
const QString kRapidObjects = kAssetsBrowserBlocsWs + u"/v1/rapidsearch/object"_s;
const QString kRapidTypes = kAssetsBrowserBlocsWs + u"/v1/rapidsearch/objecttype"_s;

// QJsonDocument takes an object or an array, so the kind has to be chosen first. Another kind of
// value would be sent as an empty object.
QByteArray jsonBody(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// An empty list of ids gives {"values":[]}, a valid reply that names no workspace.
QByteArray workspaces(const QStringList &ids)
{
    QJsonArray values;
    for (const auto &id : ids)
        values.append(QJsonObject{{u"workspaceId"_s, id}});
    return jsonBody(QJsonObject{{u"values"_s, values}});
}

// A name or key that is not given is left out of the object altogether, not sent as null or as an
// empty string.
QJsonObject schema(const QString &id, std::optional<QString> name, std::optional<QString> key, int count = 2)
{
    QJsonObject s{{u"id"_s, id}, {u"objectCount"_s, count}};
    if (name)
        s.insert(u"name"_s, *name);
    if (key)
        s.insert(u"objectSchemaKey"_s, *key);
    return s;
}

// Without a parent the id is left out, which makes the type a root of the tree.
QJsonObject assetsBrowserBlocsType(const QString &id, const QString &name, std::optional<QString> parent = std::nullopt)
{
    QJsonObject t{{u"id"_s, id}, {u"name"_s, name}, {u"objectSchemaId"_s, u"6"_s}};
    if (parent)
        t.insert(u"parentObjectTypeId"_s, *parent);
    return t;
}

const QByteArray kNoHits = R"({"values":[]})";

// Holds both blocs and the helpers that set routes, start a load and wait for its end. The blocs
// are created with the fixture object, before SetUp runs, so SetUp only has to prepare the site.
class AssetsBrowserTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        useSite(true);
    }
    void TearDown() override
    {
        // The blocs are destroyed before the registry is reset and before the base fixture takes
        // the fake site down.
        schemas.reset();
        types.reset();
        BlocRegistry::instance()->resetForTests();
        FakeSiteTest::TearDown();
    }
    // Clears the request log along with setting the routes, so request counts in a test start from
    // its last serve().
    void serve(QList<Route> routes)
    {
        jira.clearRequests();
        jira.setRoutes(routes);
    }
    QString schemasKind() const { return schemas->stateMap().value(u"kind"_s).toString(); }
    QStringList schemaTitles() const
    {
        QStringList out;
        for (const auto &row : schemas->stateMap().value(u"schemas"_s).toList())
            out << row.toMap().value(u"title"_s).toString();
        return out;
    }
    // Ends with the first state that is not the loading one, whether loaded, failed or not
    // configured; the caller checks which. It relies on getWorkspace entering the loading state
    // promptly, because the bloc is used for several rounds.
    void loadSchemas()
    {
        schemas->getWorkspace();
        ASSERT_TRUE(waitUntil([&] { return schemasKind() != u"ObjectSchemasListLoading"_s; }));
    }
    // A state without an othersSection also reads as settled. That is why the callers combine this
    // with a request count or with the names shown.
    bool searchSettled(bloc::BlocBase *b) const
    {
        const QVariantMap s = b->stateMap();
        return !s.value(u"othersSection"_s).toMap().value(u"isLoading"_s).toBool();
    }
    // Walks the rows depth first and puts one dash per level before the name, so a nested tree can
    // be compared as a flat list: C below B below A gives A, -B, --C.
    QStringList typeNames(const QVariantList &rows, int depth = 0) const
    {
        QStringList out;
        for (const auto &r : rows) {
            const QVariantMap m = r.toMap();
            out << QString(depth, u'-') + m.value(u"name"_s).toString();
            out << typeNames(m.value(u"children"_s).toList(), depth + 1);
        }
        return out;
    }
    QStringList shownTypes() const { return typeNames(types->stateMap().value(u"objecttypes"_s).toList()); }
    // Serves the list as schema 6 and waits for either end state, so it can be used for replies
    // that must fail as well.
    void loadTypes(const QJsonArray &flat)
    {
        serve({Route::json(u"GET"_s, kAssetsBrowserBlocsTypes, 200, jsonBody(flat))});
        types->getSchemaObjectTypes(u"ws-1"_s, uR"({"id":"6","name":"IT Assets"})"_s);
        ASSERT_TRUE(waitUntil([&] {
            const QString k = types->stateMap().value(u"kind"_s).toString();
            return k == u"ObjecttypesListLoaded"_s || k == u"ObjecttypesListLoadingError"_s;
        }));
    }

    std::unique_ptr<object_schemas::ObjectSchemasListBloc> schemas =
        std::make_unique<object_schemas::ObjectSchemasListBloc>();
    std::unique_ptr<objecttypes_list::ObjecttypesListBloc> types =
        std::make_unique<objecttypes_list::ObjecttypesListBloc>();
};

} // namespace

TEST_F(AssetsBrowserTest, aRefusedWorkspaceIsNotConfiguredAnEmptyReplyFailsAndTheFirstOfSeveralIsUsed)
{
    struct Case {
        const char *name;
        Route workspace;
        QString kind;
    };
    // The same bloc goes through the cases one after the other. The case that loads comes last,
    // because the checks after the loop read the state and the requests it leaves behind.
    const QList<Case> cases{
        {"403", Route::json(u"GET"_s, kWorkspace, 403, R"({"errorMessages":["no"]})"), u"AssetsConfigurationRequired"_s},
        // Only a refusal means not configured: a reply naming no workspace is a failure, said as such.
        {"no entry", Route::json(u"GET"_s, kWorkspace, 200, workspaces({})), u"ObjectSchemasListLoadingError"_s},
        {"no values", Route::json(u"GET"_s, kWorkspace, 200, R"({"size":0})"), u"ObjectSchemasListLoadingError"_s},
        {"500", Route::json(u"GET"_s, kWorkspace, 500, R"({"message":"broken"})"), u"ObjectSchemasListLoadingError"_s},
        {"two", Route::json(u"GET"_s, kWorkspace, 200, workspaces({u"ws-1"_s, u"ws-2"_s})), u"ObjectSchemasListLoaded"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve({c.workspace, Route::json(u"GET"_s, kSchemas, 200, jsonBody(QJsonObject{{u"values"_s, QJsonArray{schema(u"6"_s, u"IT"_s, u"ITA"_s)}}}))});
        loadSchemas();
        EXPECT_EQ(schemasKind(), c.kind);
        // The prefix "no " selects the two cases whose reply is fine but empty, and these share
        // one message.
        if (QString::fromUtf8(c.name).startsWith(u"no "_s)) {
            EXPECT_EQ(schemas->stateMap().value(u"message"_s).toString(), u"The site's reply names no Assets workspace"_s);
        }
    }
    EXPECT_EQ(schemas->stateMap().value(u"workspaceId"_s).toString(), u"ws-1"_s);
    // The last request going to the ws-1 address proves that the first of the two workspaces was
    // taken.
    EXPECT_EQ(jira.requests().last().path, kSchemas);
    EXPECT_EQ(schemas->stateMap().value(u"schemas"_s).toList().size(), 1);
    // A 500's body is the message.
    serve({Route::json(u"GET"_s, kWorkspace, 500, R"({"message":"broken"})")});
    loadSchemas();
    EXPECT_TRUE(schemas->stateMap().value(u"message"_s).toString().contains(u"broken"_s));
}

TEST_F(AssetsBrowserTest, theSchemaSearchKeepsLetterCaseFallsBackToTheKeyAndClosingRestoresAll)
{
    // Each row has a purpose: Facilities has the key IT to show whether keys of named rows are
    // searched, the third row has a key but no name, and the fourth has neither.
    const QJsonArray list{schema(u"1"_s, u"IT Assets"_s, u"ITA"_s, 1), schema(u"2"_s, u"Facilities"_s, u"IT"_s, 0),
                          schema(u"3"_s, std::nullopt, u"ITX"_s), schema(u"4"_s, std::nullopt, std::nullopt)};
    serve({Route::json(u"GET"_s, kWorkspace, 200, workspaces({u"ws-1"_s})),
           Route::json(u"GET"_s, kSchemas, 200, jsonBody(QJsonObject{{u"values"_s, list}})),
           Route::json(u"GET"_s, kRapidObjects, 200, kNoHits), Route::json(u"GET"_s, kRapidTypes, 200, kNoHits)});
    loadSchemas();
    // A title is the name, the key in parentheses and a blank at the end. Without a name the
    // zero-based place stands in for it, so the third row shows 2 and the fourth shows 3.
    EXPECT_EQ(schemaTitles(), (QStringList{u"IT Assets (ITA) "_s, u"Facilities (IT) "_s, u"2 (ITX) "_s, u"3 () "_s}));
    object_schemas::ObjectSchema one;
    one.objectCount = 1;
    // A count of exactly 1 takes the singular. A schema without a count shows no number, just a
    // blank and the plural.
    EXPECT_EQ(object_schemas::schemaRowCount(one, u"Object"_s, u"Objects"_s), u"1 Object"_s);
    EXPECT_EQ(object_schemas::schemaRowCount(object_schemas::ObjectSchema{}, u"Object"_s, u"Objects"_s), u" Objects"_s);

    struct Case {
        QString text;
        QStringList titles;
    };
    // "IT" is found in the name IT Assets and in the key ITX; that row is now second, so its place
    // is 1 where it was 2 before. "it" is found inside Facilities. The empty text still leaves out
    // the fourth row, which has neither name nor key to search.
    const QList<Case> cases{
        // Facilities' key is not searched (it has a name); a row without a name shows its place.
        {u"IT"_s, {u"IT Assets (ITA) "_s, u"1 (ITX) "_s}},
        {u"it"_s, {u"Facilities (IT) "_s}}, // letter case counts
        {u""_s, {u"IT Assets (ITA) "_s, u"Facilities (IT) "_s, u"2 (ITX) "_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        jira.clearRequests();
        schemas->searchText(c.text);
        // Both parts are needed: before the searches start the state may already look settled, and
        // after two requests the replies may still be on their way.
        ASSERT_TRUE(waitUntil([&] { return searchSettled(schemas.get()) && jira.requests().size() == 2; }));
        EXPECT_EQ(schemaTitles(), c.titles);
        // The workspace searches run also for an empty text.
        EXPECT_EQ(jira.requests().size(), 2);
    }
    schemas->clearSearchText();
    ASSERT_TRUE(waitUntil([&] { return !schemas->stateMap().value(u"hasSection"_s).toBool(); }));
    // Four rows again, including the one without name and key, which an empty search text does not
    // bring back.
    EXPECT_EQ(schemaTitles().size(), 4);
    EXPECT_TRUE(schemas->searchControllerText().isEmpty());
}

TEST_F(AssetsBrowserTest, theTreeNestsByParentLeavesOrphansOutAndShowsALoopOnce)
{
    // A is the only root, with B and D below it and C below B. E names a parent, 99, that is not
    // in the list, and F and G name each other, so none of these three can be reached from a root.
    loadTypes({assetsBrowserBlocsType(u"1"_s, u"A"_s), assetsBrowserBlocsType(u"2"_s, u"B"_s, u"1"_s), assetsBrowserBlocsType(u"3"_s, u"C"_s, u"2"_s),
               assetsBrowserBlocsType(u"4"_s, u"D"_s, u"1"_s), assetsBrowserBlocsType(u"5"_s, u"E"_s, u"99"_s), assetsBrowserBlocsType(u"6"_s, u"F"_s, u"7"_s),
               assetsBrowserBlocsType(u"7"_s, u"G"_s, u"6"_s)});
    EXPECT_EQ(shownTypes(), (QStringList{u"A"_s, u"-B"_s, u"--C"_s, u"-D"_s}));
    const QVariantMap a = types->stateMap().value(u"objecttypes"_s).toList().first().toMap();
    EXPECT_TRUE(a.value(u"hasChildren"_s).toBool());

    // This also drops the tree's routes and its request, so the count of two below covers just the
    // workspace searches for objects and object types.
    serve({Route::json(u"GET"_s, kRapidObjects, 200, kNoHits), Route::json(u"GET"_s, kRapidTypes, 200, kNoHits)});
    // The orphan is found by the search, in any letter case.
    types->searchText(u"e"_s);
    ASSERT_TRUE(waitUntil([&] { return searchSettled(types.get()) && jira.requests().size() == 2; }));
    EXPECT_EQ(shownTypes(), (QStringList{u"E"_s}));
    // A loop: each type shows the other below it, and itself once.
    types->searchText(u"F"_s);
    // Two requests are already logged from the search before, so the count would not tell the
    // searches apart; the wait looks for F as the first name shown.
    ASSERT_TRUE(waitUntil([&] { return shownTypes().value(0) == u"F"_s && searchSettled(types.get()); }));
    // G appears below F, but F is not listed again below G. Without that stop the walk through the
    // parents would not end.
    EXPECT_EQ(shownTypes(), (QStringList{u"F"_s, u"-G"_s}));
    // The empty text goes back to the tree.
    types->searchText(QString());
    ASSERT_TRUE(waitUntil([&] { return !types->stateMap().value(u"isSearch"_s).toBool(); }));
    // The four names are A to D: the types found by the searches do not stay in the tree.
    EXPECT_EQ(shownTypes().size(), 4);
}

TEST_F(AssetsBrowserTest, aTypeListThatIsNotAListOrHasATypeWithoutAnIdIsAnError)
{
    // The reply is an object, which loadTypes cannot serve as it takes an array, so the route and
    // the call are written out here.
    serve({Route::json(u"GET"_s, kAssetsBrowserBlocsTypes, 200, R"({"values":[]})")});
    types->getSchemaObjectTypes(u"ws-1"_s, uR"({"id":"6"})"_s);
    ASSERT_TRUE(waitUntil([&] { return types->stateMap().value(u"kind"_s) == u"ObjecttypesListLoadingError"_s; }));
    EXPECT_EQ(types->stateMap().value(u"message"_s).toString(), u"Error loading object types"_s);

    QJsonObject noId{{u"name"_s, u"X"_s}};
    // One type without an id fails the whole list; the valid type A beside it is not shown on its
    // own.
    loadTypes({assetsBrowserBlocsType(u"1"_s, u"A"_s), noId});
    EXPECT_EQ(types->stateMap().value(u"kind"_s).toString(), u"ObjecttypesListLoadingError"_s);
}

TEST_F(AssetsBrowserTest, theHomePagesRestoreFromTheStoredSelection)
{
    // The pages are registered before the builder is asked to restore one of them.
    object_schemas::AssetsHomePages::registerPages();
    home::HomePageBuilder::Values values;
    values.homePageSelection = u"SingleSchema"_s;
    const QString schemaJson = uR"({"id":"6","name":"IT Assets"})"_s;
    // The stored form is a JSON string literal that contains the schema's JSON. QJsonDocument does
    // not take a bare string, so it is wrapped in an array and the two brackets are cut off again,
    // which leaves the quotes and the escapes in place.
    values.schema = QString::fromUtf8(QJsonDocument(QJsonArray{schemaJson}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    values.workspaceId = u"ws-1"_s;
    const auto page = home::HomePageBuilder::restore(values);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->source, object_schemas::AssetsHomePages::objecttypesScreen());
    // The page receives the inner JSON text with the quotes and escapes undone, equal to what was
    // encoded above.
    EXPECT_EQ(page->properties.value(u"schemaJson"_s).toString(), schemaJson);
    EXPECT_EQ(page->properties.value(u"workspaceId"_s).toString(), u"ws-1"_s);
    // The selection alone decides here: the schema is still set, yet the list of schemas opens.
    values.homePageSelection = u"assets"_s;
    EXPECT_EQ(home::HomePageBuilder::restore(values)->source, object_schemas::AssetsHomePages::schemasScreen());
    // A stored schema that is not one falls back.
    values.homePageSelection = u"SingleSchema"_s;
    // Valid JSON, but an array and not the string literal expected, so no page is restored.
    values.schema = u"[1]"_s;
    EXPECT_FALSE(home::HomePageBuilder::restore(values));
}
