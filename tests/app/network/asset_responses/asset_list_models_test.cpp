// The Assets schema, object-type, attribute, filter-value, reference and
// activity records: every fixture reads and writes back, wrong member types
// fail naming the member, and the writers leave out what they must.

#include "app/network/asset_responses/object_activity_models.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/network/asset_responses/attribute_entrie_model.h"
#include "app/network/asset_responses/object_model.h"
#include "app/network/asset_responses/object_schema_attribute.h"
#include "app/network/asset_responses/schema_objecttype_model.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/model_registry/model_registry.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace asset_list_models_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::asset_management;
using namespace orvane::test::responses;
using orvane::test::readFixture;

namespace {

// The records at `member` of a fixture ("" for the body itself; a list is
// taken element by element).
QList<json::JsonValue> recordsOf(const char *fixture, const char *member)
{
    const json::JsonValue body = jsonOf(readFixture(u"asset_management/"_s + QString::fromUtf8(fixture)));
    json::JsonValue at = *member ? body.node().optValue(member).value_or(json::JsonValue()) : body;
    if (!at.node().isList())
        return {at};
    return at.node().items([](const json::Node &n) { return n.toValue(); });
}

TEST(AssetModelRegistry, everyFixtureRecordRoundTrips)
{
    const struct {
        const char *model;
        const char *fixture;
        const char *member;
    } cases[] = {
        {"assets.AssetObject", "object.json", ""},
        {"assets.AssetObject", "object_aql.json", "values"},
        {"assets.AssetObject", "navlist.json", "objectEntries"},
        {"assets.AssetObject", "rapidsearch_objects.json", "values"},
        {"assets.ObjectSchemaAttribute", "objecttype_attributes.json", ""},
        {"assets.ObjectSchemaAttribute", "navlist.json", "objectTypeAttributes"},
        {"assets.ObjectSchemaAttribute", "object_aql.json", "objectTypeAttributes"},
        {"assets.ObjectSchema", "objectschema_list.json", "values"},
        {"assets.SchemaObjecttype", "objecttypes_flat.json", ""},
        {"assets.SchemaObjecttype", "rapidsearch_objecttypes.json", "values"},
        {"assets.AttributeEntrie", "filterlist.json", "attributeValueEntries"},
        {"assets.CommentActivity", "objectcomment.json", ""},
        {"assets.ObjectActivity", "activity.json", ""},
        {"assets.BitbucketRepo", "bitbucket_repos.json", "values"},
    };
    const auto &registry = test::ModelRegistry::instance();
    for (const auto &c : cases) {
        const auto records = recordsOf(c.fixture, c.member);
        ASSERT_FALSE(records.isEmpty()) << c.fixture;
        for (qsizetype i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(std::string(c.model) + " " + c.fixture + " #" + std::to_string(i));
            const auto once = registry.roundTrip(QString::fromUtf8(c.model), records[i].serialize());
            ASSERT_TRUE(once.isRight()) << once.leftValue().toString().toStdString();
            const auto twice = registry.roundTrip(QString::fromUtf8(c.model), once.rightValue().serialize());
            ASSERT_TRUE(twice.isRight()) << twice.leftValue().toString().toStdString();
            EXPECT_EQ(twice.rightValue(), once.rightValue()) << once.rightValue().serialize().toStdString();
        }
    }
}

TEST(AssetModelRegistry, wrongMemberTypesFailTheRecord)
{
    const struct {
        const char *model;
        const char *body;
        const char *error;
    } cases[] = {
        {"assets.ObjectSchemaAttribute", R"({"typeValueMulti": "x"})", "typeValueMulti: expected list, found text"},
        {"assets.ObjectSchemaAttribute", R"({"referenceObjectType": [1]})",
         "referenceObjectType: expected object, found list"},
        {"assets.ObjectSchemaAttribute", R"({"referenceType": {"removable": "no"}})",
         "referenceType.removable: expected flag, found text"},
        {"assets.ObjectSchema", R"({"objectCount": "12"})", "objectCount: expected integer, found text"},
        {"assets.SchemaObjecttype", R"({"icon": {"url48": 48}})", "icon.url48: expected text, found integer"},
        {"assets.CommentActivity", R"({"body": {"version": 1, "content": ["text"]}})",
         "body.content[0]: expected object, found text"},
        {"assets.CommentActivity", R"({"actor": {"isDeleted": 0}})", "actor.isDeleted: expected flag, found integer"},
        {"assets.ObjectActivity", R"({"values": [{"activityType": "history", "activity": {"type": "2"}}]})",
         "values[0].activity.type: expected integer, found text"},
        {"assets.AttributeEntrie", R"({"referencedObject": {"timestamp": "1"}})",
         "referencedObject.timestamp: expected integer, found text"},
        {"assets.Status", R"({"category": "1"})", "category: expected integer, found text"},
    };
    const auto &registry = test::ModelRegistry::instance();
    for (const auto &c : cases) {
        const auto result = registry.roundTrip(QString::fromUtf8(c.model), QByteArray(c.body));
        ASSERT_TRUE(result.isLeft()) << c.model << " " << c.body;
        EXPECT_EQ(result.leftValue().toString().toStdString(), c.error) << c.model;
    }
}

TEST(ObjectSchemaAttributeModel, writerLeavesOutWhatItDoesNotCarry)
{
    const auto records = recordsOf("objecttype_attributes.json", "");
    const auto reference = object_schema_attribute::ObjectSchemaAttribute::fromJson(records[1].node());
    EXPECT_EQ(reference.maximumCardinality, -1);
    EXPECT_EQ(reference.referenceObjectTypeId, u"20"_s);
    ASSERT_TRUE(reference.typeValueMulti);
    const auto written = reference.toJson();
    for (const char *key : {"defaultType", "referenceObjectType", "referenceType", "typeValueMulti", "description",
                            "referenceObjectTypeId", "objectType"})
        EXPECT_FALSE(written.node().has(key)) << key;

    const auto bare = readAs(R"({"id": "9", "defaultType": {"id": 4, "name": "Date"}})",
                             object_schema_attribute::ObjectSchemaAttribute::fromJson);
    EXPECT_EQ(bare.toJson(), jsonOf(R"({"workspaceId": null, "globalId": null, "id": "9", "name": null,
        "label": null, "type": null, "defaultType": {"id": 4, "name": "Date"}, "editable": null, "system": null,
        "sortable": null, "summable": null, "indexed": null, "minimumCardinality": null, "maximumCardinality": null,
        "removable": null, "hidden": null, "includeChildObjectTypes": null, "uniqueAttribute": null,
        "options": null, "position": null})"));
}

TEST(AttributeEntrieModel, entriesWriteTheirRecordsFirst)
{
    const auto status = readAs(R"({"displayValue": "Active", "status": {"id": "1", "name": "Active"}})",
                               attribute_entrie_model::AttributeEntrie::fromJson);
    EXPECT_EQ(status.toJson(), jsonOf(R"({"status": {"workspaceId": null, "globalId": null, "id": "1",
        "name": "Active", "description": null, "category": null, "objectSchemaId": null},
        "value": null, "displayValue": "Active", "searchValue": null, "referencedType": null})"));

    const auto entries = recordsOf("filterlist.json", "attributeValueEntries");
    const auto user = attribute_entrie_model::AttributeEntrie::fromJson(entries[1].node());
    ASSERT_TRUE(user.user);
    EXPECT_EQ(user.user->key, u"5b10a2844c20165700ede21g"_s);
    const auto project = attribute_entrie_model::AttributeEntrie::fromJson(entries[2].node());
    ASSERT_TRUE(project.project);
    EXPECT_EQ(project.project->key, u"SD"_s);
}

TEST(ReferencedObjectModel, writtenFormReadsBackAsAnAssetObject)
{
    const auto entries = recordsOf("filterlist.json", "attributeValueEntries");
    const auto referenced = attribute_entrie_model::AttributeEntrie::fromJson(entries[0].node()).referencedObject;
    ASSERT_TRUE(referenced);
    const json::JsonValue written = referenced->toJson();
    EXPECT_FALSE(written.node().has("attributes"));
    EXPECT_FALSE(written.node().has("objectSchemaId"));

    const auto object = object_model::AssetObject::fromJson(written.node());
    EXPECT_EQ(object.id, u"20"_s);
    EXPECT_EQ(object.label, u"Sydney"_s);
    EXPECT_EQ(object.objectKey, u"ITSM-20"_s);
    EXPECT_EQ(object.name, u"Sydney"_s);
    EXPECT_EQ(object.timestamp, 1613505881527);
    EXPECT_EQ(object.avatar, referenced->avatar);
    ASSERT_TRUE(object.objectType);
    EXPECT_EQ(object.objectType->id, u"20"_s);
    EXPECT_EQ(object.objectType->name, u"Location"_s);
    EXPECT_EQ(object.objectType->icon, referenced->objectType->icon);
    EXPECT_EQ(object.links, referenced->links);

    // Without an avatar, a type or links none of the three is written.
    const auto bare = readAs(R"({"id": "3"})", object_details_model::ReferencedObject::fromJson).toJson();
    for (const char *key : {"avatar", "objectType", "_links"})
        EXPECT_FALSE(bare.node().has(key)) << key;
    EXPECT_TRUE(bare.node().has("hasAvatar"));
}

TEST(ObjectSchemaModel, mapAndTextFormsRoundTrip)
{
    const auto empty = object_schema_model::ObjectSchema::fromMap(json::JsonValue().node());
    EXPECT_EQ(empty, object_schema_model::ObjectSchema{});
    const json::JsonValue nulls = empty.toMap();
    EXPECT_EQ(nulls.node().size(), 14);
    nulls.node().forEachMember([](std::string_view key, const json::Node &n) {
        EXPECT_TRUE(n.isNull()) << key;
    });

    const auto schema = object_schema_model::ObjectSchema::fromMap(recordsOf("objectschema_list.json", "values")[1].node());
    EXPECT_EQ(schema.atlassianTemplateId, u"people"_s);
    EXPECT_EQ(object_schema_model::ObjectSchema::fromJson(schema.toJson()), schema);

    // The home-page selection stores the text form as a JSON string, and
    // reads it back by decoding twice.
    const QByteArray stored = json::JsonValue::fromText(schema.toJson()).serialize();
    const QString text = jsonOf(stored).node().toText();
    EXPECT_EQ(object_schema_model::ObjectSchema::fromJson(text), schema);

    EXPECT_THROW(object_schema_model::ObjectSchema::fromJson(u"{\"id\": 7"_s), json::JsonError);
}

TEST(SchemaObjecttypeModel, childrenStayOutOfJson)
{
    const auto withChildren = readAs(R"({"id": "20", "hasChildren": true, "children": [{"id": "23"}]})",
                                     schema_objecttype_model::SchemaObjecttype::fromJson);
    EXPECT_FALSE(withChildren.hasChildren);
    EXPECT_TRUE(withChildren.children.isEmpty());

    auto tree = schema_objecttype_model::SchemaObjecttype::fromJson(recordsOf("objecttypes_flat.json", "")[0].node());
    tree.children.push_back(
        schema_objecttype_model::SchemaObjecttype::fromJson(recordsOf("objecttypes_flat.json", "")[1].node()));
    tree.hasChildren = true;
    const auto written = tree.toJson();
    EXPECT_EQ(written.node().size(), 15);
    EXPECT_FALSE(written.node().has("children"));
    EXPECT_FALSE(written.node().has("hasChildren"));
    EXPECT_EQ(schema_objecttype_model::SchemaObjecttype::fromJson(written.node()).icon, tree.icon);
}

// The log forms: every schema member in the JSON order, absent ones as null;
// a type with its children below it.
TEST(AssetLogForms, schemasAndTypesWriteThemselvesOut)
{
    object_schema_model::ObjectSchema schema;
    schema.id = u"6"_s;
    schema.name = u"IT Assets"_s;
    schema.objectCount = 42;
    schema.canManage = false;
    EXPECT_EQ(schema.toString(),
              u"ObjectSchema(workspaceId: null, globalId: null, id: 6, name: IT Assets, objectSchemaKey: null, "
              "status: null, description: null, atlassianTemplateId: null, created: null, updated: null, "
              "objectCount: 42, objectTypeCount: null, canManage: false, idAsInt: null)"_s);

    schema_objecttype_model::SchemaObjecttype laptops;
    laptops.id = u"23"_s;
    laptops.name = u"Laptops"_s;
    schema_objecttype_model::SchemaObjecttype hardware;
    hardware.id = u"20"_s;
    hardware.name = u"Hardware"_s;
    EXPECT_EQ(hardware.toString(), u"20-Hardware\n\t--\n\n"_s);
    hardware.children = {laptops};
    EXPECT_EQ(hardware.toString(), u"20-Hardware\n\t--\n\n"_s) << "children only once the tree says so";
    hardware.hasChildren = true;
    EXPECT_EQ(hardware.toString(), u"20-Hardware\n\t--[23-Laptops\n\t--\n\n]\n\n"_s);
}

TEST(ObjectActivityModel, activitiesCarryTheirKindAndWritersOmitAbsentRecords)
{
    const auto page = object_activity::ObjectActivity::fromJson(recordsOf("activity.json", "")[0].node());
    ASSERT_TRUE(page.values);
    ASSERT_EQ(page.values->size(), 3);
    ASSERT_TRUE(page.values->at(0).comment());
    EXPECT_EQ(page.values->at(0).comment()->body->content->size(), 1);
    ASSERT_TRUE(page.values->at(1).history());
    EXPECT_EQ(page.values->at(1).history()->newValue, u"Melbourne"_s);
    EXPECT_FALSE(page.values->at(2).activity);
    EXPECT_EQ(page.values->at(2).toJson(), jsonOf(R"({"activityType": "attachment"})"));
    EXPECT_EQ(page.total, 3);

    const auto noValues = readAs(R"({"total": 0})", object_activity::ObjectActivity::fromJson);
    EXPECT_FALSE(noValues.values);
    EXPECT_FALSE(noValues.toJson().node().has("values"));
    EXPECT_TRUE(readAs(R"({"values": []})", object_activity::ObjectActivity::fromJson).values->isEmpty());

    const auto bare = readAs(R"({"id": "5", "body": {"version": 1, "type": "doc"}})",
                             object_activity::CommentActivity::fromJson);
    EXPECT_FALSE(bare.body->content);
    EXPECT_EQ(bare.toJson(), jsonOf(R"({"workspaceId": null, "globalId": null, "created": null, "updated": null,
        "id": "5", "role": null, "body": {"version": 1, "type": "doc"}, "objectId": null, "canEdit": null,
        "canDelete": null})"));

    const auto history = readAs(R"({"id": "9"})", object_activity::HistoryActivity::fromJson);
    EXPECT_EQ(history.toJson(), jsonOf(R"({"id": "9", "affectedAttribute": null, "oldValue": null,
        "newValue": null, "type": null, "created": null, "objectId": null})"));
}

} // namespace

} // namespace asset_list_models_test
