// The Assets calls against the local fake Jira: what each sends (method, path,
// query, body, the cross-site headers), what each reads from a reply, and how
// each fails.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/asset/asset_api_calls.h"
#include "tests/support/print_qstring.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

const QString kWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;

json::JsonValue parse(QByteArrayView text) { return json::JsonValue::parse(text).rightValue(); }

QList<NavigationListFilter> locationFilter()
{
    NavigationListFilter f;
    f.selectedValues = {u"20"_s, u"21"_s};
    f.selectedDisplayValues = {u"Sydney"_s, u"Melbourne"_s};
    f.objectTypeAttributeId = u"141"_s;
    return {f};
}

enum class Headers { none, accept, crossSite, acceptAndCrossSite };

struct AssetPin {
    const char *name;
    bool cookie; // web-view sign-in; otherwise an API token
    std::function<QCoro::Task<>()> start;
    const char *method;
    QString path;
    const char *query; // decoded
    const char *body;  // nullptr: none
    Headers headers;
};

class AssetApiCallsTest : public RequestPinTest
{
protected:
    ActiveAccount cloudAccount(bool cookie) const
    {
        ActiveAccount a = pinAccount(jira.httpUrl(), true);
        if (cookie) {
            a.authenticationType = u"Cookie"_s;
            a.authentication = u"tenant.session.token=abc"_s;
        }
        return a;
    }

    fake::RecordedRequest runAssetPin(const AssetPin &pin)
    {
        jira.clearRequests();
        jira.setRoutes({Route::json(QString::fromUtf8(pin.method), pin.path, 200, "{}")});
        activate(cloudAccount(pin.cookie));
        runTask(pin.start(), std::chrono::seconds(20));
        return jira.onlyRequest();
    }

    void serve(QList<Route> routes, bool cookie = false)
    {
        jira.clearRequests();
        jira.setRoutes(routes);
        activate(cloudAccount(cookie));
    }
};

TEST_F(AssetApiCallsTest, requestsArePinned)
{
    const char *navlistBody = R"({"filters": [{"selectedValues": ["20", "21"],
        "selectedDisplayValues": ["Sydney", "Melbourne"], "objectTypeAttributeId": "141"}],
        "page": 2, "asc": 1, "resultsPerPage": 25, "objectSchemaId": null, "objectTypeId": "23"})";
    const QList<AssetPin> pins = {
        {"workspace discovery", false, [] { return settle(AssetApiCalls::getAssetsWorkspace()); }, "GET",
         u"/rest/servicedeskapi/assets/workspace"_s, "", nullptr, Headers::none},
        {"schemas", false, [] { return settle(AssetApiCalls::getListOfObjectSchemas("ObjectsListBloc", "ws-1")); },
         "GET", kWs + u"/v1/objectschema/list"_s, "", nullptr, Headers::none},
        {"object types", true, [] { return settle(AssetApiCalls::getListOfObjecttypes("6", "ws-1")); }, "GET",
         kWs + u"/v1/objectschema/6/objecttypes/flat"_s, "includeObjectCounts=true", nullptr, Headers::none},
        {"concrete object types", false,
         [] { return settle(AssetApiCalls::getObjectTypesExecludesAbstracts("6", "ws-1")); }, "GET",
         kWs + u"/v1/objectschema/6/objecttypes"_s, "excludeAbstract=true", nullptr, Headers::none},
        {"editable attributes", false,
         [] { return settle(AssetApiCalls::getObjectTypeAttributesOnlyEditable("23", "ws-1")); }, "GET",
         kWs + u"/v1/objecttype/23/attributes"_s, "onlyValueEditable=true", nullptr, Headers::none},
        {"quick search of types", true, [] { return settle(AssetApiCalls::rapidSearchObjecttypes("a b&c", "ws-1")); },
         "GET", kWs + u"/v1/rapidsearch/objecttype"_s, "searchTerm=a b&c", nullptr, Headers::none},
        {"quick search of objects", false, [] { return settle(AssetApiCalls::rapidSearchObjects("lap", "ws-1")); },
         "GET", kWs + u"/v1/rapidsearch/object"_s, "searchTerm=lap", nullptr, Headers::none},
        {"filter values, web sign-in", true,
         [] { return settle(AssetApiCalls::getAttributeEntries("141", "23", "ws-1")); }, "POST",
         kWs + u"/v1/objectattributefilter/filterlist"_s, "",
         R"({"objectTypeId": "23", "objectTypeAttributeId": "141", "query": ""})", Headers::crossSite},
        {"filter values, API token", false,
         [] { return settle(AssetApiCalls::getAttributeEntries("141", "23", "ws-1", u"syd"_s)); }, "POST",
         kWs + u"/v1/objectattributefilter/filterlist"_s, "",
         R"({"objectTypeId": "23", "objectTypeAttributeId": "141", "query": "syd"})", Headers::none},
        {"navigation list, web sign-in", true,
         [] { return settle(AssetApiCalls::getObjectsByNavlist(locationFilter(), "23", 2, "ws-1")); }, "POST",
         kWs + u"/v1/object/navlist"_s, "", navlistBody, Headers::acceptAndCrossSite},
        {"navigation list, API token", false,
         [] { return settle(AssetApiCalls::getObjectsByNavlist({}, "23", 1, "ws-1", u"6"_s)); }, "POST",
         kWs + u"/v1/object/navlist"_s, "",
         R"({"filters": [], "page": 1, "asc": 1, "resultsPerPage": 25, "objectSchemaId": "6", "objectTypeId": "23"})",
         Headers::accept},
        {"AQL navigation list", false,
         [] { return settle(AssetApiCalls::getObjectsByAqlNavlist("Name = A", "6", "23", 3, "ws-1")); }, "POST",
         kWs + u"/v1/object/navlist/aql"_s, "",
         R"({"qlQuery": "Name = A", "resultsPerPage": 25, "objectSchemaId": "6", "objectTypeId": "23", "page": 3})",
         Headers::accept},
        {"AQL within a schema", true, [] { return settle(AssetApiCalls::getObjectsByAql("Name = A", u"7"_s, "ws-1")); },
         "POST", kWs + u"/v1/object/aql"_s, "", R"x({"qlQuery": "objectSchemaId = 7 AND (Name = A)"})x",
         Headers::acceptAndCrossSite},
        {"AQL, whole schema", false, [] { return settle(AssetApiCalls::getObjectsByAql("", u"7"_s, "ws-1")); }, "POST",
         kWs + u"/v1/object/aql"_s, "", R"({"qlQuery": "objectSchemaId = 7"})", Headers::accept},
        {"AQL without a schema", false,
         [] { return settle(AssetApiCalls::getObjectsByAql("", std::nullopt, "ws-1")); }, "POST",
         kWs + u"/v1/object/aql"_s, "", R"({"qlQuery": ""})", Headers::accept},
        {"comment, API token", false,
         [] {
             return settle(AssetApiCalls::addCommentToObject(parse(R"({"version": 1, "type": "doc", "content": []})"),
                                                             "88", "ws-1"));
         },
         "POST", kWs + u"/v1/objectcomment"_s, "",
         R"({"role": 0, "objectId": "88", "body": {"version": 1, "type": "doc", "content": []}})",
         Headers::crossSite},
        {"activity page", false, [] { return settle(AssetApiCalls::getAssetActivity("ws-1", "88", 40)); }, "GET",
         kWs + u"/v1/object/88/activity"_s, "startAt=40&maxResults=20", nullptr, Headers::none},
        {"create", false,
         [] { return settle(AssetApiCalls::createObject(parse(R"({"objectTypeId": "23", "attributes": []})"), "ws-1")); },
         "POST", kWs + u"/v1/object/create"_s, "", R"({"objectTypeId": "23", "attributes": []})", Headers::crossSite},
        {"edit", true,
         [] {
             return settle(AssetApiCalls::editObject("88", parse(R"({"objectTypeId": "23", "attributes": []})"), "ws-1"));
         },
         "PUT", kWs + u"/v1/object/88"_s, "", R"({"objectTypeId": "23", "attributes": []})", Headers::crossSite},
    };
    for (const auto &pin : pins) {
        SCOPED_TRACE(pin.name);
        fake::RecordedRequest r;
        try {
            r = runAssetPin(pin);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(r.method.toStdString(), pin.method);
        EXPECT_EQ(r.path, pin.path);
        EXPECT_EQ(decodedQuery(r.query).toStdString(), pin.query) << r.query.toStdString();
        if (pin.body) {
            const auto sent = json::JsonValue::parse(r.body);
            ASSERT_TRUE(sent.isRight()) << r.body.toStdString();
            EXPECT_EQ(sent.rightValue(), parse(QByteArray(pin.body))) << r.body.toStdString();
        } else {
            EXPECT_TRUE(r.body.isEmpty()) << r.body.toStdString();
        }
        const bool crossSite = pin.headers == Headers::crossSite || pin.headers == Headers::acceptAndCrossSite;
        EXPECT_EQ(r.header(u"origin"_s), crossSite ? std::optional(jira.httpUrl()) : std::nullopt);
        EXPECT_EQ(r.header(u"sec-fetch-mode"_s), crossSite ? std::optional(u"cors"_s) : std::nullopt);
        EXPECT_EQ(r.header(u"sec-fetch-site"_s), crossSite ? std::optional(u"cross-site"_s) : std::nullopt);
        if (pin.headers == Headers::accept || pin.headers == Headers::acceptAndCrossSite) {
            EXPECT_EQ(r.header(u"accept"_s), u"application/json"_s);
        }
        EXPECT_EQ(r.header(u"content-type"_s), u"application/json"_s);
        if (pin.cookie) {
            EXPECT_EQ(r.header(u"cookie"_s), u"tenant.session.token=abc"_s);
        } else {
            EXPECT_EQ(r.header(u"authorization"_s), u"Basic dXNlcjpzM2NyZXQ="_s);
        }
    }
}

TEST_F(AssetApiCallsTest, userAqlStaysInsideTheSchema)
{
    const struct {
        const char *aql;
        std::optional<QString> schema;
        const char *query;
    } cases[] = {
        {"Name = A", u"7"_s, "objectSchemaId = 7 AND (Name = A)"},
        {"Name = A OR Name = B", u"7"_s, "objectSchemaId = 7 AND (Name = A OR Name = B)"},
        {"Name = A OR Name = B order by Name ASC", u"7"_s,
         "objectSchemaId = 7 AND (Name = A OR Name = B) order by Name ASC"},
        {"ORDER BY Created DESC", u"7"_s, "objectSchemaId = 7 ORDER BY Created DESC"},
        {R"(Name = "order by x")", u"7"_s, R"(objectSchemaId = 7 AND (Name = "order by x"))"},
        {"  ", u"7"_s, "objectSchemaId = 7"},
        {"Name = A OR Name = B", std::nullopt, "Name = A OR Name = B"},
        {"", std::nullopt, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AssetApiCalls::objectsAqlQuery(QString::fromUtf8(c.aql), c.schema).toStdString(), c.query) << c.aql;
}

TEST_F(AssetApiCallsTest, repliesAreReadIntoTheModels)
{
    serve({
        Route::json("POST", kWs + u"/v1/object/navlist"_s, 200, readFixture(u"asset_management/navlist.json"_s)),
        Route::json("POST", kWs + u"/v1/object/navlist/aql"_s, 200, R"({"totalFilterCount": 4})"),
        Route::json("POST", kWs + u"/v1/object/aql"_s, 200, readFixture(u"asset_management/object_aql.json"_s)),
        Route::json("GET", kWs + u"/v1/objectschema/list"_s, 200,
                    readFixture(u"asset_management/objectschema_list.json"_s)),
        Route::json("GET", kWs + u"/v1/objectschema/6/objecttypes/flat"_s, 200,
                    readFixture(u"asset_management/objecttypes_flat.json"_s)),
        Route::json("GET", kWs + u"/v1/objectschema/6/objecttypes"_s, 200, R"({"values": []})"),
        Route::json("GET", kWs + u"/v1/objecttype/23/attributes"_s, 200,
                    readFixture(u"asset_management/objecttype_attributes.json"_s)),
        Route::json("GET", kWs + u"/v1/rapidsearch/object"_s, 200, R"({"values": []})"),
        Route::json("GET", kWs + u"/v1/rapidsearch/objecttype"_s, 200,
                    readFixture(u"asset_management/rapidsearch_objecttypes.json"_s)),
        Route::json("POST", kWs + u"/v1/objectattributefilter/filterlist"_s, 200,
                    readFixture(u"asset_management/filterlist.json"_s)),
        Route::json("POST", kWs + u"/v1/objectcomment"_s, 201, readFixture(u"asset_management/objectcomment.json"_s)),
        Route::json("GET", kWs + u"/v1/object/88/activity"_s, 200, readFixture(u"asset_management/activity.json"_s)),
        Route::json("GET", u"/rest/servicedeskapi/assets/workspace"_s, 200,
                    readFixture(u"asset_management/workspace.json"_s)),
        Route::json("POST", kWs + u"/v1/object/create"_s, 201, R"({"id": "90", "objectKey": "ITSM-90"})"),
    });

    const auto navlist = runTask(AssetApiCalls::getObjectsByNavlist({}, "23", 1, "ws-1"));
    ASSERT_TRUE(navlist);
    ASSERT_EQ(navlist->objects.size(), 2);
    EXPECT_EQ(navlist->objects[1].objectKey, u"ITSM-89"_s);
    ASSERT_TRUE(navlist->attributes);
    EXPECT_EQ(navlist->attributes->at(1).maximumCardinality, -1);
    EXPECT_EQ(navlist->totalFilterCount, 2);
    // A reply without "objectEntries" has no result at all.
    EXPECT_FALSE(runTask(AssetApiCalls::getObjectsByAqlNavlist("Name = A", "6", "23", 1, "ws-1")));

    const auto aql = runTask(AssetApiCalls::getObjectsByAql("Name = A", std::nullopt, "ws-1"));
    ASSERT_TRUE(aql);
    EXPECT_EQ(aql->size(), 2);

    const auto schemas = runTask(AssetApiCalls::getListOfObjectSchemas("ObjectSchemasListBloc", "ws-1"));
    ASSERT_TRUE(schemas);
    ASSERT_EQ(schemas->size(), 2);
    EXPECT_EQ(schemas->at(0).objectCount, 95);
    EXPECT_EQ(schemas->at(1).canManage, false);

    const auto types = runTask(AssetApiCalls::getListOfObjecttypes("6", "ws-1"));
    ASSERT_TRUE(types);
    EXPECT_EQ(types->at(1).parentObjectTypeId, u"20"_s);
    // A reply that is not a list gives no types.
    EXPECT_FALSE(runTask(AssetApiCalls::getObjectTypesExecludesAbstracts("6", "ws-1")));
    const auto attributes = runTask(AssetApiCalls::getObjectTypeAttributesOnlyEditable("23", "ws-1"));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->at(0).defaultType->name, u"Text"_s);

    const auto none = runTask(AssetApiCalls::rapidSearchObjects("x", "ws-1"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    const auto found = runTask(AssetApiCalls::rapidSearchObjecttypes("off", "ws-1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->at(0).name, u"Office"_s);

    const auto entries = runTask(AssetApiCalls::getAttributeEntries("141", "23", "ws-1"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4);
    EXPECT_EQ(entries->at(3).status->name, u"Active"_s);

    const auto comment = runTask(AssetApiCalls::addCommentToObject(parse(R"({"version": 1})"), "88", "ws-1"));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->actor->displayName, u"Mia Krystof"_s);

    const auto page = runTask(AssetApiCalls::getAssetActivity("ws-1", "88"));
    ASSERT_TRUE(page && page->values);
    EXPECT_EQ(page->values->size(), 3);
    ASSERT_TRUE(page->values->at(1).history());

    const auto workspace = runTask(AssetApiCalls::getAssetsWorkspace());
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->node().list("values", [](const json::Node &n) { return n.text("workspaceId"); }).at(0),
              u"g2778e1d-939d-581d-c8e2-9d5g59de456b"_s);

    const ApiResponse created = runTask(AssetApiCalls::createObject(parse("{}"), "ws-1"));
    EXPECT_EQ(created.statusCode, 201);
    EXPECT_EQ(parse(created.body).node().text("objectKey"), u"ITSM-90"_s);
}

TEST_F(AssetApiCallsTest, navigationListShapes)
{
    const struct {
        const char *body;
        bool result;
        int objects;
        bool attributes;
        std::optional<qint64> total;
    } cases[] = {
        {R"({"objectEntries": [{"id": "1"}]})", true, 1, false, std::nullopt},
        {R"({"objectEntries": [], "totalFilterCount": 0, "objectTypeAttributes": []})", true, 0, true, 0},
        {R"({"totalFilterCount": 3, "objectTypeAttributes": []})", false, 0, false, std::nullopt},
        {"", false, 0, false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        serve({Route::json("POST", kWs + u"/v1/object/navlist"_s, 200, c.body)});
        const auto r = runTask(AssetApiCalls::getObjectsByNavlist({}, "23", 1, "ws-1"));
        ASSERT_EQ(r.has_value(), c.result);
        if (!r)
            continue;
        EXPECT_EQ(r->objects.size(), c.objects);
        EXPECT_EQ(r->attributes.has_value(), c.attributes);
        EXPECT_EQ(r->totalFilterCount, c.total);
    }
}

// The error a call failed with; fails the test when it did not fail.
template <class T>
AssetApiError assetFailureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const AssetApiError &e) {
        return e;
    }
    ADD_FAILURE() << "the call did not fail";
    return AssetApiError(QString());
}

TEST_F(AssetApiCallsTest, failures)
{
    const QString comm = u"Error occurred while Communication with Server with StatusCode: "_s;
    const char *denied = R"({"errorMessages": ["Assets is not configured"]})";
    for (const int status : {403, 404, 500}) {
        SCOPED_TRACE(status);
        serve({Route::json("GET", kWs + u"/v1/objectschema/list"_s, status, denied),
               Route::json("POST", kWs + u"/v1/object/aql"_s, status, denied),
               Route::json("PUT", kWs + u"/v1/object/88"_s, status, denied)});
        for (const auto &e : {assetFailureOf(AssetApiCalls::getListOfObjectSchemas("ObjectSchemasListBloc", "ws-1")),
                              assetFailureOf(AssetApiCalls::getObjectsByAql("", std::nullopt, "ws-1")),
                              assetFailureOf(AssetApiCalls::editObject("88", parse("{}"), "ws-1"))}) {
            EXPECT_EQ(e.statusCode(), status);
            EXPECT_EQ(e.text(), QString::fromUtf8(denied));
        }
    }

    serve({Route::json("GET", kWs + u"/v1/rapidsearch/object"_s, 418, "{}"),
           Route::json("POST", kWs + u"/v1/objectcomment"_s, 418, "{}"),
           Route::json("POST", kWs + u"/v1/object/create"_s, 202, "{}")});
    const auto teapot = assetFailureOf(AssetApiCalls::rapidSearchObjects("x", "ws-1"));
    EXPECT_EQ(teapot.text(), comm + u"418"_s);
    EXPECT_FALSE(teapot.response());
    EXPECT_EQ(assetFailureOf(AssetApiCalls::addCommentToObject(parse("{}"), "88", "ws-1")).text(), comm + u"418"_s);
    EXPECT_EQ(assetFailureOf(AssetApiCalls::createObject(parse("{}"), "ws-1")).text(), comm + u"202"_s);

    // A reply of the wrong shape fails the call, naming the member.
    serve({Route::json("GET", kWs + u"/v1/rapidsearch/object"_s, 200, R"({"values": [{"timestamp": "1"}]})"),
           Route::json("GET", kWs + u"/v1/rapidsearch/objecttype"_s, 200, R"({"total": 0})")});
    EXPECT_EQ(assetFailureOf(AssetApiCalls::rapidSearchObjects("x", "ws-1")).text(),
              u"values[0].timestamp: expected integer, found text"_s);
    EXPECT_EQ(assetFailureOf(AssetApiCalls::rapidSearchObjecttypes("x", "ws-1")).text(),
              u"values: required member is missing"_s);

    // No reply at all: every call fails, a GET too (nothing read is not an empty list).
    Route dropGet = Route::json("GET", kWs + u"/v1/objectschema/list"_s, 200, "{}");
    dropGet.drop = true;
    Route dropPost = Route::json("POST", kWs + u"/v1/object/navlist"_s, 200, "{}");
    dropPost.drop = true;
    Route dropPut = Route::json("PUT", kWs + u"/v1/object/88"_s, 200, "{}");
    dropPut.drop = true;
    serve({dropGet, dropPost, dropPut});
    EXPECT_FALSE(assetFailureOf(AssetApiCalls::getListOfObjectSchemas("ObjectSchemasListBloc", "ws-1")).text().isEmpty());
    EXPECT_FALSE(assetFailureOf(AssetApiCalls::getObjectsByNavlist({}, "23", 1, "ws-1")).text().isEmpty());
    EXPECT_FALSE(assetFailureOf(AssetApiCalls::editObject("88", parse("{}"), "ws-1")).text().isEmpty());
}

TEST_F(AssetApiCallsTest, callerNamesReachTheLog)
{
    serve({Route::json("GET", kWs + u"/v1/objectschema/list"_s, 200, R"({"values": []})"),
           Route::json("POST", kWs + u"/v1/object/navlist"_s, 200, "{}"),
           Route::json("GET", u"/rest/servicedeskapi/assets/workspace"_s, 200, "{}")});
    runTask(AssetApiCalls::getListOfObjectSchemas("ObjectCreateBloc", "ws-1"));
    runTask(AssetApiCalls::getObjectsByNavlist({}, "23", 1, "ws-1"));
    runTask(AssetApiCalls::getAssetsWorkspace());
    const QStringList records = logRecords();
    ASSERT_EQ(records.size(), 3);
    EXPECT_TRUE(records[0].contains(u"\"functionName\": \"ObjectCreateBloc\""_s)) << records[0].toStdString();
    EXPECT_TRUE(records[1].contains(u"\"functionName\": \"ObjectsListBloc\""_s)) << records[1].toStdString();
    EXPECT_TRUE(records[2].contains(u"\"functionName\": \"ObjectSchemasListBloc\""_s)) << records[2].toStdString();
}

TEST_F(AssetApiCallsTest, onlyCloudAccountsSendAssetsRequests)
{
    jira.setRoutes({Route::json("GET", u"/rest/servicedeskapi/assets/workspace"_s, 200, "{}")});
    EXPECT_EQ(assetFailureOf(AssetApiCalls::getAssetsWorkspace()).text(), AssetApiCalls::kNoAccountText);
    activate(pinAccount(jira.httpUrl(), false));
    EXPECT_EQ(assetFailureOf(AssetApiCalls::getAssetsWorkspace()).text(), AssetApiCalls::kNotCloudText);
    EXPECT_EQ(assetFailureOf(AssetApiCalls::getObjectsByAql("", std::nullopt, "ws-1")).text(),
              AssetApiCalls::kNotCloudText);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(AssetApiCallsTest, mediaTokensNeverReachTheLog)
{
    const QByteArray object = readFixture(u"asset_management/object.json"_s);
    const QString token = u"eyJhbGciOiJIUzI1NiJ9.media-token-secret"_s;
    ASSERT_TRUE(object.contains(token.toUtf8()));
    const QString masked = QString::fromUtf8(ApplicationLogger::maskSecrets(parse(object)).serialize());
    EXPECT_FALSE(masked.contains(token));
    EXPECT_TRUE(masked.contains(u"\"mediaJwtToken\":\"***\""_s));

    // A failed search whose reply carries an avatar with its token.
    const QByteArray reply = "{\"errorMessages\": [\"partial\"], \"values\": [" + object + "]}";
    serve({Route::json("POST", kWs + u"/v1/object/aql"_s, 400, reply)});
    const auto failure = assetFailureOf(AssetApiCalls::getObjectsByAql("", std::nullopt, "ws-1"));
    EXPECT_EQ(failure.statusCode(), 400);
    EXPECT_FALSE(failure.text().contains(token));
    EXPECT_TRUE(failure.text().contains(u"partial"_s));
    const QString log = logRecords().join(u'\n');
    EXPECT_TRUE(log.contains(u"/v1/object/aql"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(token));
}

} // namespace
