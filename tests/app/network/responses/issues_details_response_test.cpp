#include "app/network/responses/issues_details_response.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace issues_details_response_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses::issues_details_response;
using namespace orvane::test::responses;
using orvane::json::JsonValue;
using orvane::test::readFixture;

namespace {

QStringList ids(const QList<InstanceField> &fields)
{
    QStringList out;
    for (const auto &f : fields)
        out << f.id.value_or(u"?"_s);
    return out;
}

InstanceField withSchema(const char *type, const char *custom)
{
    InstanceField f;
    if (type)
        f.schema.type = QString::fromUtf8(type);
    if (custom)
        f.schema.custom = QString::fromUtf8(custom);
    return f;
}

} // namespace

TEST(IssuesDetailsResponseModel, fieldsFollowTheBodysOrder)
{
    const auto r = readAs(readFixture(u"responses/data_center/issue_details.json"_s), IssuesDetailsResponse::fromJson);
    EXPECT_EQ(r.id, u"20417"_s);
    EXPECT_EQ(r.key, u"OPS-88"_s);
    EXPECT_EQ(ids(r.instanceFields), (QStringList{u"summary"_s, u"status"_s, u"customfield_10400"_s, u"assignee"_s,
                                                  u"description"_s, u"labels"_s, u"customfield_10301"_s}));
    const auto &f = r.instanceFields;
    EXPECT_EQ(f[2].name, u"Region"_s);
    EXPECT_EQ(f[2].value, JsonValue::fromText(u"EU-West"_s));
    EXPECT_EQ(f[2].renderedValue, JsonValue::fromText(u"EU-West"_s));
    EXPECT_EQ(getIssueFieldType(f[2]), IssueFieldType::custom_string);
    EXPECT_EQ(f[4].renderedValue, JsonValue::fromText(u"<p>Uploads above <b>20 MB</b> stop.</p>"_s));
    EXPECT_EQ(f[0].renderedValue, JsonValue()); // present with null
    EXPECT_FALSE(f[1].renderedValue);           // no such key
    EXPECT_EQ(f[3].value, JsonValue());         // the assignee is null, and kept so
    EXPECT_EQ(getIssueFieldType(f[3]), IssueFieldType::user);
    EXPECT_EQ(f[5].schema, InstanceFieldSchema{}); // "labels" has no schema entry
    EXPECT_EQ(getIssueFieldType(f[5]), IssueFieldType::string);
    EXPECT_EQ(f[6].schema.customId, 10301);
    EXPECT_EQ(getIssueFieldType(f[6]), IssueFieldType::option);
    for (const auto &field : f) {
        EXPECT_FALSE(field.order);
        EXPECT_FALSE(field.chosen);
        EXPECT_FALSE(field.clauseNames);
    }
    ASSERT_TRUE(r.properties);
    EXPECT_TRUE(r.names);
    EXPECT_EQ(r.fields->node().size(), 7);
}

TEST(IssuesDetailsResponseModel, bodyWithoutNamesSchemaOrRenderedFields)
{
    // The epic look-up asks for names only; the Cloud example has none of the three.
    const auto r = readAs(readFixture(u"responses/cloud/issue.json"_s), IssuesDetailsResponse::fromJson);
    EXPECT_EQ(ids(r.instanceFields).first(), u"watcher"_s);
    EXPECT_EQ(r.instanceFields.size(), 10);
    for (const auto &f : r.instanceFields) {
        EXPECT_FALSE(f.name);
        EXPECT_FALSE(f.renderedValue);
        EXPECT_EQ(f.schema, InstanceFieldSchema{});
    }
    EXPECT_FALSE(r.schema);
    EXPECT_TRUE(readAs("{}", IssuesDetailsResponse::fromJson).instanceFields.isEmpty());
}

TEST(IssuesDetailsResponseModel, refusedBodies)
{
    struct Case {
        const char *body;
        const char *error;
    };
    const Case cases[] = {
        {R"({"fields": []})", "fields: expected object, found list"},
        {R"({"fields": {"a": 1}, "names": {"a": 2}})", "names.a: expected text, found integer"},
        {R"({"fields": {"a": 1}, "schema": {"a": "string"}})", "schema.a: expected object, found text"},
        {R"({"fields": {"a": 1}, "schema": {"a": {"customId": "1"}}})", "schema.a.customId: expected integer, found text"},
        {R"({"names": "x"})", "names: expected object, found text"},
        {R"({"renderedFields": 1})", "renderedFields: expected object, found integer"},
        {R"({"properties": []})", "properties: expected object, found list"},
        {R"({"key": 1})", "key: expected text, found integer"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.body, IssuesDetailsResponse::fromJson), QString::fromUtf8(c.error)) << c.body;
}

TEST(InstanceFieldModel, entriesOfTheFieldList)
{
    const JsonValue list = jsonOf(readFixture(u"responses/cloud/field.json"_s));
    const auto fields = list.node().items(InstanceField::fromJson);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[1].name, u"Summary"_s);
    EXPECT_EQ(*fields[1].clauseNames, QList<QString>{u"summary"_s});
    EXPECT_EQ(fields[1].schema.system, u"summary"_s);
    EXPECT_EQ(fields[1].order, 0);
    EXPECT_EQ(fields[1].navigable, true);

    const JsonValue page = jsonOf(readFixture(u"responses/cloud/field_search.json"_s));
    const auto searched = page.node().list("values", InstanceField::fromJson);
    EXPECT_EQ(getIssueFieldType(searched[0]), IssueFieldType::array);
    EXPECT_EQ(getIssueFieldType(searched[1]), IssueFieldType::option);
    EXPECT_TRUE(searched[0].clauseNames->isEmpty());

    const auto bare = readAs(R"({"id": "x"})", InstanceField::fromJson);
    EXPECT_TRUE(bare.clauseNames->isEmpty());
    EXPECT_EQ(bare.order, 0);
    EXPECT_EQ(bare.schema, InstanceFieldSchema{});
    EXPECT_EQ(errorOf(R"({"clauseNames": ["a", 1]})", InstanceField::fromJson),
              u"clauseNames[1]: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"custom": "false"})", InstanceField::fromJson), u"custom: expected flag, found text"_s);
}

TEST(InstanceFieldModel, copiesReplaceOnlyWhatIsGiven)
{
    auto f = readAs(R"({"id": "priority", "name": "Priority", "clauseNames": ["priority"]})", InstanceField::fromJson);
    const auto chosen = f.copyWith(std::nullopt, true);
    EXPECT_TRUE(chosen.chosen);
    EXPECT_FALSE(chosen.asc);
    EXPECT_EQ(chosen.order, 0);
    EXPECT_EQ(chosen.name, f.name);
    EXPECT_EQ(chosen.clauseNames, f.clauseNames);
    EXPECT_EQ(chosen, f); // equality is by id

    const auto same = f.copyWith();
    EXPECT_EQ(same.chosen, f.chosen);
    EXPECT_EQ(same.order, f.order);
    EXPECT_FALSE(same.value);

    const auto placed = f.copyWith(true, std::nullopt, 4, JsonValue::fromText(u"High"_s));
    EXPECT_TRUE(placed.asc);
    EXPECT_EQ(placed.order, 4);
    EXPECT_EQ(placed.value, JsonValue::fromText(u"High"_s));
}

TEST(IssueFieldTypeMapping, everyKindAndCustomKey)
{
    struct Case {
        const char *type;
        const char *custom;
        IssueFieldType kind;
    };
    using K = IssueFieldType;
    const Case cases[] = {
        // The custom keys that make a custom text field, whatever the schema type.
        {"string", "com.intenso.jira.plugin.dynamic-forms:dynamic-select-customfield", K::custom_string},
        {"option", "com.intenso.jira.plugin.dynamic-forms:dynamic-radiobutton-customfield", K::custom_string},
        {"string", "com.atlassian.jira.plugin.system.customfieldtypes:textfield", K::custom_string},
        {"string", "com.googlecode.jira-suite-utilities:locationselect", K::custom_string},
        {"string", "ru.mail.jira.plugins.uniqueregexfield:unique-regex-cf", K::custom_string},
        {"any", "com.atlassian.jira.plugin.system.customfieldtypes:readonlyfield", K::custom_string},
        {"option", "com.intenso.jira.plugin.dynamic-forms:secured-select", K::custom_string},
        {"option", "com.intenso.jira.plugin.dynamic-forms:mapping-select", K::custom_string},
        {"option", "com.deniz.jira.customfields:single-select", K::custom_string},
        {"option", "com.deniz.jira.customfields:cf-radiobutton", K::custom_string},
        {"option", "com.deniz.jira.customfields:cf-lookup", K::custom_string},
        {"array", "com.deniz.jira.customfields:cf-checkbox", K::custom_string},
        {nullptr, "com.deniz.jira.customfields:cf-checkbox", K::custom_string},
        // Custom keys match exactly, case included.
        {"option", "com.deniz.jira.customfields:CF-LOOKUP", K::option},
        {"option", "com.atlassian.jira.plugin.system.customfieldtypes:select", K::option},
        // Every schema type.
        {"string", nullptr, K::string},
        {"text", nullptr, K::string},
        {"number", nullptr, K::number},
        {"array", nullptr, K::array},
        {"datetime", nullptr, K::datetime},
        {"resolution", nullptr, K::resolution},
        {"option-with-child", nullptr, K::option_with_child},
        {"any", nullptr, K::any},
        {"sd-approvals", nullptr, K::sd_approvals},
        {"sd-servicelevelagreement", nullptr, K::sd_servicelevelagreement},
        {"option", nullptr, K::option},
        {"date", nullptr, K::date},
        {"user", nullptr, K::user},
        {"progress", nullptr, K::progress},
        {"votes", nullptr, K::votes},
        {"issuetype", nullptr, K::issuetype},
        {"project", nullptr, K::project},
        {"watches", nullptr, K::watches},
        {"timetracking", nullptr, K::timetracking},
        {"version", nullptr, K::version},
        {"comments-page", nullptr, K::comments_page},
        {"account", nullptr, K::account},
        {"team", nullptr, K::team},
        {"priority", nullptr, K::priority},
        {"related_articles", nullptr, K::related_articles},
        {"slas", nullptr, K::slas},
        {"securitylevel", nullptr, K::security},
        {"issues_in_epic", nullptr, K::issues_in_epic},
        {"sd-customerrequesttype", nullptr, K::customer_request},
        {"status", nullptr, K::status},
        // Upper case is read as lower case; unknown and absent types are texts.
        {"Number", nullptr, K::number},
        {"SD-APPROVALS", nullptr, K::sd_approvals},
        {"object", nullptr, K::string},
        {"security", nullptr, K::string},
        {"", nullptr, K::string},
        {nullptr, nullptr, K::string},
        {"option_with_child", "com.example:other", K::string},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getIssueFieldType(withSchema(c.type, c.custom)), c.kind)
            << (c.type ? c.type : "(none)") << " / " << (c.custom ? c.custom : "(none)");

    EXPECT_EQ(toString(IssueFieldType::option_with_child), u"IssueFieldType.option_with_child"_s);
    EXPECT_EQ(toString(IssueFieldType::status), u"IssueFieldType.status"_s);
    EXPECT_EQ(toString(IssueFieldType::string), u"IssueFieldType.string"_s);
}

TEST(IssueDetailsSortingModel, fieldIdsInOrder)
{
    EXPECT_EQ(readAs(R"({"data": ["summary", "customfield_1", "status"]})", IssueDetailsSorting::fromJson).data,
              (QList<QString>{u"summary"_s, u"customfield_1"_s, u"status"_s}));
    EXPECT_TRUE(readAs("{}", IssueDetailsSorting::fromJson).data.isEmpty());
    EXPECT_EQ(errorOf(R"({"data": ["summary", 3]})", IssueDetailsSorting::fromJson),
              u"data[1]: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"data": [null]})", IssueDetailsSorting::fromJson), u"data[0]: expected text, found null"_s);
}

} // namespace issues_details_response_test
