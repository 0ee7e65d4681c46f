// The Assets object and repository records: fixtures read and written back,
// strict member types, and what the writers leave out.

#include "app/network/asset_responses/bitbucket_repo_model.h"
#include "app/network/asset_responses/object_model.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace asset_object_models_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::asset_management;
using namespace orvane::test::responses;
using orvane::test::readFixture;

namespace {

// The object without one member, the others in their order.
json::JsonValue without(const json::JsonValue &object, std::string_view key)
{
    json::ObjectWriter out;
    object.node().forEachMember([&](std::string_view k, const json::Node &member) {
        if (k != key)
            out.add(k, member.toValue());
    });
    return std::move(out).build();
}

TEST(AssetObjectModel, fixtureRoundTripsWithoutTheSchemaId)
{
    const auto object = readAs(readFixture(u"asset_management/object.json"_s), object_model::AssetObject::fromJson);
    EXPECT_EQ(object.objectKey, u"ITSM-88"_s);
    EXPECT_EQ(object.timestamp, 1613505881527);
    EXPECT_EQ(object.objectSchemaId, u"6"_s);
    ASSERT_TRUE(object.avatar && object.avatar->mediaClientConfig);
    EXPECT_EQ(object.avatar->mediaClientConfig->tokenLifespanInMinutes, 10);
    ASSERT_TRUE(object.objectType && object.objectType->icon);
    EXPECT_TRUE(object.objectType->icon->url48->endsWith(u"size=48"_s));
    ASSERT_TRUE(object.attributes);
    ASSERT_EQ(object.attributes->size(), 1);
    EXPECT_EQ(object.attributes->at(0).objectAttributeValues->at(0).displayValue, u"SYD-1"_s);
    EXPECT_EQ(object.links->self, u"https://example.atlassian.net/jira/servicedesk/assets/object/88"_s);

    const json::JsonValue written = object.toJson();
    EXPECT_FALSE(written.node().has("objectSchemaId"));
    auto expected = object;
    expected.objectSchemaId.reset();
    EXPECT_EQ(object_model::AssetObject::fromJson(written.node()), expected);
    // The fixture lists the members in the writer's order, so the written form
    // is the fixture without its last member.
    const auto fixture = without(jsonOf(readFixture(u"asset_management/object.json"_s)), "objectSchemaId");
    EXPECT_EQ(written, fixture) << written.serialize().toStdString() << "\n" << fixture.serialize().toStdString();
}

TEST(AssetObjectModel, writersLeaveOutAbsentRecordsAndWriteNullScalars)
{
    const auto bare = readAs(R"({"id": "7", "attributes": [], "objectType": {"id": "3"}})",
                             object_model::AssetObject::fromJson);
    ASSERT_TRUE(bare.attributes);
    EXPECT_TRUE(bare.attributes->isEmpty());
    EXPECT_EQ(bare.toJson(), jsonOf(R"({"workspaceId": null, "globalId": null, "id": "7", "label": null,
        "objectKey": null,
        "objectType": {"workspaceId": null, "globalId": null, "id": "3", "name": null, "type": null,
                       "description": null, "position": null, "created": null, "updated": null,
                       "objectCount": null, "parentObjectTypeId": null, "objectSchemaId": null,
                       "inherited": null, "abstractObjectType": null, "parentObjectTypeInherited": null},
        "created": null, "updated": null, "hasAvatar": null, "timestamp": null, "attributes": [], "name": null})"));

    const auto none = readAs(R"({"id": "7", "attributes": null, "_links": {"self": "s"}})",
                             object_model::AssetObject::fromJson);
    EXPECT_FALSE(none.attributes);
    EXPECT_FALSE(none.toJson().node().has("attributes"));
    EXPECT_EQ(none.toJson().node().object("_links", [](const json::Node &n) { return n.toValue(); }),
              jsonOf(R"({"self": "s"})"));

    const auto attribute = readAs(R"({"id": "1"})", object_model::Attributes::fromJson);
    EXPECT_EQ(attribute.toJson(), jsonOf(R"({"workspaceId": null, "globalId": null, "id": "1",
        "objectTypeAttributeId": null, "objectId": null})"));
}

TEST(AssetObjectModel, wrongMemberTypesFailNamingTheMember)
{
    const struct {
        const char *body;
        const char *error;
    } cases[] = {
        {R"({"timestamp": "1613505881527"})", "timestamp: expected integer, found text"},
        {R"({"hasAvatar": "false"})", "hasAvatar: expected flag, found text"},
        {R"({"attributes": {}})", "attributes: expected list, found object"},
        {R"({"attributes": ["x"]})", "attributes[0]: expected object, found text"},
        {R"({"_links": "https://x"})", "_links: expected object, found text"},
        {R"({"attributes": [{"objectAttributeValues": [{"referencedType": 1}]}]})",
         "attributes[0].objectAttributeValues[0].referencedType: expected flag, found integer"},
        {R"({"avatar": {"mediaClientConfig": {"tokenLifespanInMinutes": "10"}}})",
         "avatar.mediaClientConfig.tokenLifespanInMinutes: expected integer, found text"},
        {R"({"objectType": {"icon": []}})", "objectType.icon: expected object, found list"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.body, object_model::AssetObject::fromJson).toStdString(), c.error) << c.body;
}

TEST(BitbucketRepoModel, repositoryValuesReadAndWriteEveryKey)
{
    const auto body = jsonOf(readFixture(u"asset_management/bitbucket_repos.json"_s));
    const auto repos = body.node().list("values", bitbucket_repo_model::BitbucketRepo::fromJson);
    ASSERT_EQ(repos.size(), 2);
    EXPECT_EQ(repos[0].name, u"payments-service"_s);
    EXPECT_EQ(bitbucket_repo_model::BitbucketRepo::fromJson(repos[0].toJson().node()), repos[0]);
    EXPECT_FALSE(repos[1].url);
    EXPECT_EQ(repos[1].toJson(), jsonOf(R"({"uuid": "{a1b2c3d4-0000-4000-8000-00000000bbbb}", "avatarUrl": null,
        "name": "docs", "url": null, "bitbucketWorkspaceId": "{ffff0000-1111-4222-8333-444455556666}"})"));
    EXPECT_EQ(errorOf(R"({"uuid": 5})", bitbucket_repo_model::BitbucketRepo::fromJson),
              u"uuid: expected text, found integer"_s);
}

} // namespace

} // namespace asset_object_models_test
