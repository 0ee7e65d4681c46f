#include "app/core_widgets/fields/functions/server_values.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::fields;
using json::JsonValue;
using VT = FieldValueTypeEnum;
using Api = FieldApiTypeEnum;

namespace {

JsonValue serverValuesParse(const char *text)
{
    auto parsed = JsonValue::parse(QByteArray(text));
    EXPECT_TRUE(parsed.isRight()) << text;
    return parsed.isRight() ? parsed.rightValue() : JsonValue();
}

// The expected value as JSON text, or "absent".
std::string serverValuesShown(const std::optional<JsonValue> &value)
{
    return value ? value->serialize().toStdString() : "absent";
}

struct ChosenCase {
    const char *item;
    std::optional<VT> valueType;
    std::optional<Api> apiType;
    std::optional<FieldType> fieldType;
    const char *cloud;
    const char *dataCenter;
};

void expectChosen(const ChosenCase &c, const FieldItem &item)
{
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(item, c.valueType, c.apiType, c.fieldType, true)), c.cloud)
        << "Cloud, item " << c.item;
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(item, c.valueType, c.apiType, c.fieldType, false)), c.dataCenter)
        << "Data Center, item " << c.item;
}

} // namespace

TEST(ChosenItemServerValueTest, MapItems)
{
    const auto sel = FieldType::SelectField;
    const char *user = R"({"accountId":"5b10","name":"jsmith","key":"JIRAUSER1","displayName":"J"})";
    const ChosenCase cases[] = {
        {R"({"name":"jira-users","id":3})", VT::ObjectTypeAttributeGroup, {}, sel, R"("jira-users")", R"("jira-users")"},
        {R"({"id":12})", VT::ObjectTypeAttributeStatus, {}, sel, R"("12")", R"("12")"},
        {R"({"id":"10000"})", VT::ObjectTypeAttributeProject, {}, sel, R"("10000")", R"("10000")"},
        {R"({"key":"VL-1"})", VT::VLinkValue, {}, sel, R"("VL-1")", R"("VL-1")"},
        // Tempo teams by name, accounts by id (also a numeric one).
        {R"({"id":4,"name":"Team A"})", VT::StringValue, Api::GetTeams, sel, R"("Team A")", R"("Team A")"},
        {R"({"id":42,"name":"Acc"})", VT::StringValue, Api::GetAccounts, sel, R"("42")", R"("42")"},
        {R"({"id":"10101","name":"Opt"})", VT::NFeedString, {}, sel, R"("10101")", R"("10101")"},
        {R"({"id":7,"name":"Opt"})", VT::StringValue, {}, sel, "7", "7"},
        {R"({"id":"customfield_10","name":"Opt"})", VT::StringValue, {}, sel, R"("Opt")", R"("Opt")"},
        {R"({"key":"EP-1","name":"Epic"})", VT::StringValue, Api::GetEpics, sel, R"("EP-1")", R"("EP-1")"},
        {R"({"key":"EP-1","name":"Epic"})", VT::StringValue, {}, sel, R"("Epic")", R"("Epic")"},
        {R"({"id":"o1"})", VT::ElementConnect, {}, sel, R"(["o1"])", R"(["o1"])"},
        {R"({"id":5})", VT::IntegerValue, {}, sel, "5", "5"},
        {R"({"id":"1","name":"Blocks","x":1})", VT::LinkIssueType, {}, sel, R"({"id":"1","name":"Blocks"})",
         R"({"id":"1","name":"Blocks"})"},
        {user, VT::User, Api::GetUsers, sel, R"({"accountId":"5b10"})", R"({"name":"jsmith"})"},
        {R"({"name":"admins"})", VT::User, Api::GetGroups, sel, R"({"name":"admins"})", R"({"name":"admins"})"},
        {user, VT::TempoUser, {}, sel, R"({"accountId":"5b10"})", R"({"name":"JIRAUSER1"})"},
        {user, VT::People, {}, sel, R"([{"accountId":"5b10"}])", R"([{"name":"jsmith"}])"},
        {R"({"id":"88","objectKey":"CMDB-88"})", VT::Insight, {}, sel, R"({"id":"88"})", R"({"key":"CMDB-88"})"},
        {user, VT::CustomerRequest, {}, sel, R"("5b10")", R"("jsmith")"},
        {R"({"id":"n1"})", VT::NFeedStandard, {}, sel, R"(["n1"])", R"(["n1"])"},
        {R"({"id":"n1"})", VT::NFeedMultiLevel, {}, sel, R"({"id":"n1"})", R"({"id":"n1"})"},
        {R"({"key":"ABC-1"})", VT::IssuesLinks, {}, sel, R"("ABC-1")", R"("ABC-1")"},
        {R"({"key":"ABC-1","id":"1"})", VT::IssueKeyId, {}, sel, R"({"key":"ABC-1"})", R"({"key":"ABC-1"})"},
        // Plain select lists send the id; a cascade row keeps the option itself.
        {R"({"id":"3","value":"Red"})", {}, {}, sel, R"({"id":"3"})", R"({"id":"3"})"},
        {R"({"id":"3","value":"Red"})", {}, {}, FieldType::CascadeField, R"({"id":"3","value":"Red"})",
         R"({"id":"3","value":"Red"})"},
        {R"({"id":"3","value":"Red"})", {}, {}, FieldType::MultiLevelCascade, R"({"id":"3","value":"Red"})",
         R"({"id":"3","value":"Red"})"},
        // Kinds only typed objects know fall to the last rows as maps.
        {R"({"id":"9","objectKey":"K-9"})", VT::ObjectTypeAttributeObjRef, {}, sel, R"({"id":"9"})", R"({"id":"9"})"},
        {R"({"id":"9"})", VT::LinkedIssues, {}, FieldType::CascadeField, R"({"id":"9"})", R"({"id":"9"})"},
    };
    for (const ChosenCase &c : cases)
        expectChosen(c, serverValuesParse(c.item));
}

TEST(ChosenItemServerValueTest, MissingMapEntriesGiveAbsentValuesNeverTheTextNull)
{
    const auto sel = FieldType::SelectField;
    const ChosenCase cases[] = {
        {"{}", {}, {}, sel, R"({"id":null})", R"({"id":null})"},
        {"{}", {}, {}, FieldType::MultiLevelCascade, "{}", "{}"},
        {"{}", VT::ObjectTypeAttributeGroup, {}, sel, "absent", "absent"},
        {R"({"name":null})", VT::StringValue, {}, sel, "absent", "absent"},
        {"{}", VT::CustomerRequest, {}, sel, "absent", "absent"},
        {"{}", VT::User, {}, sel, R"({"accountId":null})", R"({"name":null})"},
        {"{}", VT::ElementConnect, {}, sel, "[null]", "[null]"},
        {"{}", VT::IssuesLinks, {}, sel, "absent", "absent"},
    };
    for (const ChosenCase &c : cases)
        expectChosen(c, serverValuesParse(c.item));
}

TEST(ChosenItemServerValueTest, RequestTypes)
{
    const JsonValue only24 = serverValuesParse(R"({"id":"12","serviceDeskId":2,"issueTypeId":"10003","description":"Help",
        "icon":{"_links":{"iconUrls":{"24x24":"https://s/i24.png","16x16":"https://s/i16.png"}}}})");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(only24, VT::RequestType, {}, FieldType::SelectField, true)),
              R"({"serviceDeskId":"2","requestTypeId":"12","issueTypeId":"10003","icon":"https://s/i24.png","description":"Help"})");

    // Without an icon the key is left out; other missing entries are null.
    const JsonValue bare = serverValuesParse(R"({"id":"12"})");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(bare, VT::RequestType, {}, FieldType::SelectField, false)),
              R"({"serviceDeskId":null,"requestTypeId":"12","issueTypeId":null,"description":null})");
}

TEST(ChosenItemServerValueTest, TextsNumbersAndTypedItems)
{
    const auto sel = FieldType::SelectField;
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(JsonValue::fromText(u"abc"_s), VT::User, {}, sel, true)), R"("abc")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(JsonValue::fromInt(15), {}, {}, sel, true)), R"("15")");

    responses::jira_user::JiraUser user;
    user.accountId = u"5b10"_s;
    user.name = u"jsmith"_s;
    user.key = u"JIRAUSER1"_s;
    // The group lookup is not looked at for typed users.
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(user, VT::User, Api::GetGroups, sel, true)), R"({"accountId":"5b10"})");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(user, VT::User, {}, sel, false)), R"({"name":"jsmith"})");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(user, VT::ObjectTypeAttributeUser, {}, sel, true)), R"("JIRAUSER1")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(user, VT::CustomerRequest, {}, sel, false)), R"("jsmith")");

    responses::jira_tempo_user_data_response::JiraTempoUser tempo;
    tempo.accountId = u"t1"_s;
    tempo.key = u"tk"_s;
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(tempo, VT::TempoUser, {}, sel, true)), R"({"accountId":"t1"})");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(tempo, VT::TempoUser, {}, sel, false)), R"({"name":"tk"})");

    responses::issue_link_types::IssueLinkTypeResponse link{u"10000"_s, u"is blocked by"_s, true};
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(link, VT::LinkedIssues, {}, sel, true)), R"({"id":"10000","inward":true})");

    responses::project_meta_data::ProjectMetaData project;
    project.id = u"10001"_s;
    project.key = u"DEMO"_s;
    project.name = u"Demo"_s;
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, {}, {}, sel, true)), R"({"id":"10001"})");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::StringValue, {}, sel, true)), R"("10001")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::NFeedStandard, {}, sel, true)), R"(["10001"])");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::IssuesLinks, {}, sel, true)), R"("DEMO")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::VLinkValue, {}, sel, true)), R"("DEMO")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::IntegerValue, {}, sel, true)), R"("10001")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::StringValue, Api::GetTeams, sel, true)), R"("Demo")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::NFeedString, Api::GetAccounts, sel, false)), R"("10001")");
    project.id = u"customfield_10010"_s;
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::StringValue, {}, sel, true)), R"("Demo")");
    // Kinds only maps know fall to the last row for objects.
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(project, VT::ObjectTypeAttributeGroup, {}, sel, true)),
              R"({"id":"customfield_10010"})");
}

TEST(SelectionServerValueTest, ValueKinds)
{
    struct Case {
        const char *items; // a JSON list
        std::optional<VT> valueType;
        std::optional<Api> apiType;
        std::optional<ScreensEnum> screen;
        const char *cloud;
        const char *dataCenter;
    };
    const auto create = ScreensEnum::CreateScreen;
    const char *users = R"([{"accountId":"a1","displayName":"A"},{"name":null,"username":"bob"}])";
    const Case cases[] = {
        {R"([{"name":"g1"},{"name":"g2"}])", VT::ObjectTypeAttributeGroup, {}, create, R"(["g1","g2"])", R"(["g1","g2"])"},
        {R"([{"id":1}])", VT::ObjectTypeAttributeProject, {}, create, "[1]", "[1]"},
        {R"([{"objectKey":"K-1"}])", VT::ObjectTypeAttributeObjRef, {}, create, R"(["K-1"])", R"(["K-1"])"},
        {R"([{"key":"u1"}])", VT::ObjectTypeAttributeUser, {}, create, R"(["u1"])", R"(["u1"])"},
        {R"([{"id":1,"v":2}])", VT::CheckBox, {}, create, R"([{"id":1,"v":2}])", R"([{"id":1,"v":2}])"},
        {R"([{"key":"A-1","id":10}])", VT::IssueKeyId, {}, create, R"([{"key":"A-1","id":10}])", R"([{"key":"A-1","id":10}])"},
        {R"([{"key":"A-1"},{"key":"A-2"}])", VT::LinkedIssues, {}, create, R"(["A-1","A-2"])", R"(["A-1","A-2"])"},
        {R"(["a","b","c"])", VT::NFeedStandard, {}, create, R"("a, b, c")", R"("a, b, c")"},
        {R"([{"id":4},"x"])", VT::NFeedStandard, {}, create, R"("4, x")", R"("4, x")"},
        {R"([{"key":"V-1"},{"key":"V-2"}])", VT::VLinkValue, {}, create, R"("V-1,V-2")", R"("V-1,V-2")"},
        {"[]", VT::VLinkValue, {}, create, R"("")", R"("")"},
        {"[]", VT::NFeedStandard, {}, create, R"("")", R"("")"},
        {"[]", VT::User, {}, create, "[]", "[]"},
        {R"([{"id":"o1"}])", VT::Organization, {}, create, R"(["o1"])", R"(["o1"])"},
        {R"([{"key":"DEMO"}])", VT::SearchPageValue, {}, create, R"(["\"DEMO\""])", R"(["\"DEMO\""])"},
        {R"([{"name":"Bug"}])", VT::SelectType, {}, create, R"(["Bug"])", R"(["Bug"])"},
        {R"([{"clauseNames":["created","createdDate"]}])", VT::OrderBy, {}, create, R"(["created"])", R"(["created"])"},
        {R"([{"label":"ux","html":"<b>ux</b>"},"plain"])", VT::Labels, {}, create,
         R"([{"label":"ux","html":"<b>ux</b>"},"plain"])", R"([{"label":"ux","html":"<b>ux</b>"},"plain"])"},
        {R"([{"label":"ux","html":"<b>ux</b>"},"plain"])", VT::Labels, {}, ScreensEnum::EditScreen, R"(["ux","plain"])",
         R"(["ux","plain"])"},
        {R"([{"name":null,"username":"bob"},{"name":"amy"}])", VT::RequestParticipant, {}, create,
         R"([{"name":"bob"},{"name":"amy"}])", R"([{"name":"bob"},{"name":"amy"}])"},
        {users, VT::User, {}, create, R"([{"accountId":"a1"},{"accountId":null}])", R"([{"name":null},{"name":"bob"}])"},
        // Groups keep their names on Cloud as well, and the list form wins over the text kinds.
        {R"([{"name":"admins"}])", VT::User, Api::GetGroups, create, R"([{"name":"admins"}])", R"([{"name":"admins"}])"},
        {R"([{"accountId":"a1"}])", VT::UserAdvancedSearch, {}, create, R"(["a1"])", "[]"},
        {R"([{"id":"1","objectKey":"K-1"},{"objectKey":"K-2"},{"key":"K-3"}])", VT::Insight, {}, create,
         R"([{"id":"1"},{"id":"K-2"},{"id":"K-3"}])", R"([{"key":"K-1"},{"key":"K-2"},{"key":"K-3"}])"},
        {R"([{"name":"To &amp; Do"}])", VT::SearchStatus, {}, create, R"([{"name":"To & Do"}])", R"([{"name":"To & Do"}])"},
        {R"([{"value":"x"}])", VT::otherFieldSearch, {}, create, R"(["x"])", R"(["x"])"},
        {R"(["t",{"id":"2"},{"key":"K"}])", {}, {}, create, R"(["t",{"id":"2"},{"id":"K"}])", R"(["t",{"id":"2"},{"id":"K"}])"},
    };
    for (const Case &c : cases) {
        const JsonValue list = serverValuesParse(c.items);
        FieldItems items;
        for (qsizetype i = 0; i < list.node().size(); ++i) {
            json::PathSegment seg;
            items.append(list.node().item(i, &seg).toValue());
        }
        EXPECT_EQ(selectionServerValue(items, c.valueType, c.apiType, c.screen, true).serialize().toStdString(), c.cloud)
            << "Cloud, items " << c.items;
        EXPECT_EQ(selectionServerValue(items, c.valueType, c.apiType, c.screen, false).serialize().toStdString(),
                  c.dataCenter)
            << "Data Center, items " << c.items;
    }
}

TEST(ChosenItemServerValueTest, AssetsObjects)
{
    const auto sel = FieldType::SelectField;
    asset_management::object_model::AssetObject object;
    object.id = u"88"_s;
    object.objectKey = u"CMDB-88"_s;
    object.label = u"Laptop"_s;
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(object, VT::ObjectTypeAttributeObjRef, {}, sel, true)), R"("CMDB-88")");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(object, VT::Insight, {}, sel, true)), R"({"id":"88"})");
    EXPECT_EQ(serverValuesShown(chosenItemServerValue(object, VT::Insight, {}, sel, false)), R"({"key":"CMDB-88"})");
    // The object itself, as the Assets reply described it.
    const auto whole = chosenItemServerValue(object, VT::ObjectTypeAttribute, {}, sel, true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, object.toJson());
    EXPECT_EQ(FieldItem(object), FieldItem(object));
    EXPECT_NE(FieldItem(object), FieldItem(JsonValue::fromText(u"CMDB-88"_s)));
}
