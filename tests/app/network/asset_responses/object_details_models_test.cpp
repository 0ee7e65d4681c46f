// The object page's records: the object details with its attributes, the
// reference information, connected issues, media access and attachments;
// what each reader keeps and refuses and what each writer leaves out.

#include "app/network/asset_responses/asset_attachments_model.h"
#include "app/network/asset_responses/connected_ticket_model.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_reference_info_model.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/model_registry/model_registry.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace object_details_models_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::asset_management;
using namespace orvane::test::responses;
using orvane::test::readFixture;

namespace {

// The model's written form of `body`, read back by the registry.
json::JsonValue roundTrip(const char *model, QByteArrayView body)
{
    const auto r = test::ModelRegistry::instance().roundTrip(QString::fromUtf8(model), body);
    if (r.isLeft()) {
        ADD_FAILURE() << model << ": " << r.leftValue().toString().toStdString();
        return {};
    }
    return r.rightValue();
}

QString keysOf(const json::JsonValue &object)
{
    QStringList keys;
    object.node().forEachMember([&](std::string_view k, const json::Node &) { keys << QString::fromUtf8(k); });
    return keys.join(u',');
}

TEST(ObjectDetailsModel, fixtureReadsEveryAttributeKind)
{
    const auto d = readAs(readFixture(u"asset_management/object_details.json"_s),
                          object_details_model::ObjectDetails::fromJson);
    EXPECT_EQ(d.label, u"Laptop 12"_s);
    EXPECT_EQ(d.objectType->objectSchemaId, u"6"_s);
    EXPECT_EQ(d.extendedInfo->attachmentsExists, true);
    ASSERT_TRUE(d.attributes);
    ASSERT_EQ(d.attributes->size(), 7);
    const auto &name = d.attributes->at(0);
    EXPECT_EQ(name.objectTypeAttribute->label, true); // the definition's flag; the object's label is a text
    EXPECT_EQ(name.objectAttributeValues->size(), 2);
    const auto &location = d.attributes->at(5).objectTypeAttribute;
    EXPECT_EQ(location->referenceType->color, u"0052CC"_s);
    EXPECT_EQ(location->referenceObjectType->icon->url48, u"https://api.example.net/icon/5?size=48"_s);
    const auto &ref = d.attributes->at(5).objectAttributeValues->at(0).referencedObject;
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->objectKey, u"ITSM-30"_s);
    EXPECT_EQ(ref->links->self, u"https://example.atlassian.net/jira/servicedesk/assets/object/30"_s);

    // Written and read again it is the same object, the raw JSON aside.
    const json::JsonValue written = d.toJson();
    auto again = object_details_model::ObjectDetails::fromJson(written.node());
    EXPECT_EQ(again.attributes->at(2).objectTypeAttribute, d.attributes->at(2).objectTypeAttribute);
    EXPECT_EQ(again.attributes->at(5).objectAttributeValues->at(0).referencedObject, ref);
    EXPECT_EQ(keysOf(written), u"workspaceId,globalId,id,label,objectKey,avatar,objectType,created,updated,hasAvatar,"
                               u"timestamp,attributes,extendedInfo,_links,name"_s);
}

TEST(ObjectDetailsModel, writtenFormsFollowTheReply)
{
    const struct {
        const char *model;
        const char *body;
        const char *written;
    } cases[] = {
        // No "attributes": none written back; [] stays [].
        {"assets.ObjectDetails", R"({"id": "7"})",
         R"({"workspaceId": null, "globalId": null, "id": "7", "label": null, "objectKey": null, "created": null,
             "updated": null, "hasAvatar": null, "timestamp": null, "name": null})"},
        {"assets.ObjectDetails", R"({"id": "7", "attributes": [], "_links": {"self": "s"}})",
         R"({"workspaceId": null, "globalId": null, "id": "7", "label": null, "objectKey": null, "created": null,
             "updated": null, "hasAvatar": null, "timestamp": null, "attributes": [], "_links": {"self": "s"},
             "name": null})"},
        // The raw value object is kept in memory, never written.
        {"assets.object_details.ObjectAttributeValues",
         R"({"value": "42", "displayValue": "42", "user": {"displayName": "A", "avatarUrl": "u"}})",
         R"({"value": "42", "displayValue": "42", "searchValue": null, "referencedType": null})"},
        {"assets.object_details.Attributes", R"({"id": "1", "extra": {"x": 1}})",
         R"({"workspaceId": null, "globalId": null, "id": "1", "objectTypeAttributeId": null, "objectId": null})"},
        {"assets.ExtendedInfo", "{}", R"({"openIssuesExists": null, "attachmentsExists": null})"},
        // Reference information: lists and the object type only when set.
        {"assets.ObjectReferenceInfo", R"({"numberOfReferencedObjects": 2})",
         R"({"numberOfReferencedObjects": 2, "openIssuesExists": null})"},
        {"assets.ObjectReferenceInfo", R"({"referenceTypes": [], "objectType": {"id": "40"}})",
         R"({"referenceTypes": [], "objectType": {"workspaceId": null, "globalId": null, "id": "40", "name": null,
             "type": null, "description": null, "position": null, "created": null, "updated": null,
             "objectCount": null, "parentObjectTypeId": null, "objectSchemaId": null, "inherited": null,
             "abstractObjectType": null, "parentObjectTypeInherited": null}, "numberOfReferencedObjects": null,
             "openIssuesExists": null})"},
        // A ticket without a status writes no "status"; the nested records write every key.
        {"assets.ConnectedTicket", R"({"key": "SUP-1", "type": {"iconUrl": "i"}})",
         R"({"workspaceId": null, "globalId": null, "key": "SUP-1", "id": null, "reporter": null, "created": null,
             "updated": null, "title": null, "type": {"name": null, "description": null, "iconUrl": "i"}})"},
        // "collectionId" is not kept and always written as null.
        {"assets.asset_attachments.MediaClientConfig", R"({"clientId": "c", "collectionId": "c-1"})",
         R"({"clientId": "c", "issuer": null, "mediaBaseUrl": null, "mediaJwtToken": null, "fileId": null,
             "tokenLifespanInMinutes": null, "collectionId": null})"},
        {"assets.AssetAttachments", R"({"id": "5", "size": 3})",
         R"({"id": "5", "objectId": null, "mediaId": null, "filename": null, "contentType": null, "size": 3,
             "author": null, "created": null, "comment": null})"},
        {"assets.ObjectMediaCredentials", R"({"clientId": "c", "tokenLifespanInMinutes": 15})",
         R"({"clientId": "c", "issuer": null, "mediaBaseUrl": null, "mediaJwtToken": null,
             "tokenLifespanInMinutes": 15})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.body);
        const json::JsonValue written = roundTrip(c.model, c.body);
        EXPECT_EQ(written, jsonOf(c.written)) << written.serialize().toStdString();
    }
}

TEST(ObjectDetailsModel, rawJsonIsKeptAsReceived)
{
    const auto v = readAs(R"({"value": "42", "user": {"displayName": "A", "avatarUrl": "u"}})",
                          object_details_model::ObjectAttributeValues::fromJson);
    EXPECT_EQ(v.json, jsonOf(R"({"value": "42", "user": {"displayName": "A", "avatarUrl": "u"}})"));
    const auto a = readAs(R"({"id": "1", "objectAttributeValues": [{"value": "x"}]})",
                          object_details_model::Attributes::fromJson);
    EXPECT_EQ(a.json, jsonOf(R"({"id": "1", "objectAttributeValues": [{"value": "x"}]})"));
    EXPECT_EQ(a.objectAttributeValues->at(0).json, jsonOf(R"({"value": "x"})"));
}

TEST(ObjectDetailsModel, membersOfTheWrongTypeFailTheRead)
{
    const struct {
        const char *model;
        const char *body;
        const char *error;
    } cases[] = {
        {"assets.ObjectDetails", R"({"hasAvatar": "true"})", "hasAvatar: expected flag, found text"},
        {"assets.ObjectDetails", R"({"timestamp": "1"})", "timestamp: expected integer, found text"},
        {"assets.ObjectDetails", R"({"attributes": [1]})", "attributes[0]: expected object, found integer"},
        {"assets.ObjectDetails", R"({"attributes": [{"objectAttributeValues": ["x"]}]})",
         "attributes[0].objectAttributeValues[0]: expected object, found text"},
        {"assets.object_details.ObjectTypeAttribute", R"({"label": "yes"})", "label: expected flag, found text"},
        {"assets.ConnectedTicket", R"({"status": "Done"})", "status: expected object, found text"},
        {"assets.AssetAttachments", R"({"size": "3"})", "size: expected integer, found text"},
        {"assets.ObjectReferenceInfo", R"({"openIssuesExists": 1})", "openIssuesExists: expected flag, found integer"},
    };
    for (const auto &c : cases) {
        const auto r = test::ModelRegistry::instance().roundTrip(QString::fromUtf8(c.model), c.body);
        ASSERT_TRUE(r.isLeft()) << c.body;
        EXPECT_EQ(r.leftValue().toString().toStdString(), c.error) << c.body;
    }
}

TEST(ObjectDetailsModel, repliesOfThePageRoundTrip)
{
    const auto infos = jsonOf(readFixture(u"asset_management/referenceinfo.json"_s));
    const auto first = object_reference_info_model::ObjectReferenceInfo::fromJson(
        infos.node().items([](const json::Node &n) { return n.toValue(); }).at(0).node());
    ASSERT_EQ(first.referenceTypes->size(), 3);
    EXPECT_EQ(first.referenceTypes->last().name, u"Used by"_s);
    EXPECT_EQ(first.objectType->icon->url48, u"https://api.example.net/icon/8?size=48"_s);
    EXPECT_EQ(object_reference_info_model::ObjectReferenceInfo::fromJson(first.toJson().node()), first);

    const auto tickets = jsonOf(readFixture(u"asset_management/connected_tickets.json"_s))
                             .node()
                             .list("tickets", &connected_ticket_model::ConnectedTicket::fromJson);
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_EQ(tickets[0].status->colorName, u"green"_s);
    EXPECT_EQ(connected_ticket_model::ConnectedTicket::fromJson(tickets[1].toJson().node()), tickets[1]);

    const auto attachments = jsonOf(readFixture(u"asset_management/object_attachments.json"_s))
                                 .node()
                                 .items(&asset_attachments_model::AssetAttachments::fromJson);
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].mediaClientConfig->fileId, u"m-501"_s);
    EXPECT_FALSE(attachments[1].mediaClientConfig);
    EXPECT_FALSE(attachments[1].toJson().node().has("mediaClientConfig"));
    EXPECT_EQ(asset_attachments_model::AssetAttachments::fromJson(attachments[0].toJson().node()), attachments[0]);
}

} // namespace

// The records that share member runs (an object's head and tail, an object
// type, an attribute, a value, an attribute definition) each write them in
// their own place: every key, nested records included, in the record's order.
TEST(AssetRecordMemberRuns, eachRecordWritesItsKeysInItsOwnOrder)
{
    const QString objectHead = u"workspaceId,globalId,id,label,objectKey,avatar,objectType,created,updated,hasAvatar,"
                               u"timestamp,"_s;
    const QString typeTail = u"icon,position,created,updated,objectCount,parentObjectTypeId,objectSchemaId,inherited,"
                             u"abstractObjectType,parentObjectTypeInherited"_s;
    const QString definitionRules = u"editable,system,sortable,summable,indexed,minimumCardinality,"
                                    u"maximumCardinality,removable,hidden,includeChildObjectTypes,uniqueAttribute,"
                                    u"options,position"_s;
    const struct {
        const char *model;
        const char *body;
        QString keys;
    } cases[] = {
        {"assets.AssetObject",
         R"({"avatar": {}, "objectType": {}, "attributes": [], "_links": {}, "objectSchemaId": "3"})",
         objectHead + u"attributes,_links,name"_s},
        {"assets.ReferencedObject", R"({"avatar": {}, "objectType": {}, "_links": {}})", objectHead + u"_links,name"_s},
        {"assets.ObjectDetails",
         R"({"avatar": {}, "objectType": {}, "attributes": [], "extendedInfo": {}, "_links": {}})",
         objectHead + u"attributes,extendedInfo,_links,name"_s},
        {"assets.ObjectType", R"({"icon": {}})", u"workspaceId,globalId,id,name,type,description,"_s + typeTail},
        {"assets.object_reference_info.ObjectType", R"({"icon": {}})",
         u"workspaceId,globalId,id,name,type,description,"_s + typeTail},
        {"assets.ReferenceObjectType", R"({"icon": {}, "description": "d"})",
         u"workspaceId,globalId,id,name,type,"_s + typeTail},
        {"assets.SchemaObjecttype", R"({"icon": {}, "description": "d"})",
         u"workspaceId,globalId,id,name,type,icon,position,created,updated,objectCount,objectSchemaId,inherited,"
         u"abstractObjectType,parentObjectTypeInherited,parentObjectTypeId"_s},
        {"assets.Attributes", R"({"objectTypeAttribute": {}, "objectAttributeValues": []})",
         u"workspaceId,globalId,id,objectTypeAttributeId,objectAttributeValues,objectId"_s},
        {"assets.object_details.Attributes", R"({"objectTypeAttribute": {}, "objectAttributeValues": []})",
         u"workspaceId,globalId,id,objectTypeAttribute,objectTypeAttributeId,objectAttributeValues,objectId"_s},
        {"assets.ObjectAttributeValues", R"({"referencedObject": {}})",
         u"value,displayValue,searchValue,referencedType"_s},
        {"assets.object_details.ObjectAttributeValues", R"({"referencedObject": {}})",
         u"referencedObject,value,displayValue,searchValue,referencedType"_s},
        {"assets.object_details.ObjectTypeAttribute",
         R"({"defaultType": {}, "referenceType": {}, "referenceObjectType": {}})",
         u"workspaceId,globalId,id,name,label,type,defaultType,referenceType,referenceObjectTypeId,"
         u"referenceObjectType,"_s + definitionRules + u",description"_s},
        {"assets.ObjectSchemaAttribute", R"({"defaultType": {}, "description": "d", "objectType": {}})",
         u"workspaceId,globalId,id,name,label,type,defaultType,"_s + definitionRules},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.body);
        EXPECT_EQ(keysOf(roundTrip(c.model, c.body)), c.keys);
    }
}

// A wrong member type in a shared run still fails the record naming the
// member, whichever record reads it.
TEST(AssetRecordMemberRuns, wrongTypesInASharedRunNameTheMember)
{
    const struct {
        const char *model;
        const char *body;
        const char *error;
    } cases[] = {
        {"assets.AssetObject", R"({"hasAvatar": "yes"})", "hasAvatar: expected flag, found text"},
        {"assets.ReferencedObject", R"({"_links": []})", "_links: expected object, found list"},
        {"assets.ObjectDetails", R"({"objectType": {"objectCount": "4"}})",
         "objectType.objectCount: expected integer, found text"},
        {"assets.ReferenceObjectType", R"({"icon": {"url16": 16}})", "icon.url16: expected text, found integer"},
        {"assets.object_details.Attributes", R"({"objectAttributeValues": [{"referencedType": 1}]})",
         "objectAttributeValues[0].referencedType: expected flag, found integer"},
        {"assets.object_details.ObjectTypeAttribute", R"({"maximumCardinality": "-1"})",
         "maximumCardinality: expected integer, found text"},
        {"assets.ObjectSchemaAttribute", R"({"label": "name"})", "label: expected flag, found text"},
    };
    const auto &registry = test::ModelRegistry::instance();
    for (const auto &c : cases) {
        const auto result = registry.roundTrip(QString::fromUtf8(c.model), QByteArray(c.body));
        ASSERT_TRUE(result.isLeft()) << c.model << " " << c.body;
        EXPECT_EQ(result.leftValue().toString().toStdString(), c.error) << c.model;
    }
}

} // namespace object_details_models_test
