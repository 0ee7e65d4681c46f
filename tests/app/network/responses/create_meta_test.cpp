#include "app/network/responses/create_meta_response.h"
#include "app/network/responses/project_meta_data.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace create_meta_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::json::JsonValue;
using orvane::test::readFixture;
using create_meta_response::IssueTypesFields;
using create_meta_response::ScreenMetaResponse;
using create_meta_response::SingleIssueField;

namespace {

QStringList fieldIds(const QList<SingleIssueField> &fields)
{
    QStringList out;
    for (const auto &f : fields)
        out << f.fieldId.value_or(u"(none)"_s);
    return out;
}

const IssueTypesFields &onlyFields(const ScreenMetaResponse &r)
{
    return *r.projects->at(0).issuetypes->at(0).fields;
}

} // namespace

TEST(SingleIssueFieldModel, schemaKeyAndSchema)
{
    struct Case {
        const char *body;
        std::optional<QString> key;
        std::optional<QString> type;
    };
    const Case cases[] = {
        {R"({"schema": {"type": "user", "system": "assignee", "custom": "x:y"}})", u"assignee"_s, u"user"_s},
        {R"({"schema": {"type": "user", "custom": "x:userpicker"}})", u"x:userpicker"_s, u"user"_s},
        {R"({"schema": {"type": "user", "system": null, "custom": "x:userpicker"}})", u"x:userpicker"_s, u"user"_s},
        {R"({"schema": {"type": "array"}})", std::nullopt, u"array"_s},
        {R"({"name": "Summary"})", std::nullopt, std::nullopt},
        {R"({"jiraSchema": {"type": "string", "system": "summary"}})", u"summary"_s, u"string"_s},
        {R"({"schema": null, "jiraSchema": {"type": "string", "system": "summary"}})", u"summary"_s, u"string"_s},
        {R"({"schema": {"type": "option"}, "jiraSchema": {"type": "string", "system": "summary"}})", std::nullopt,
         u"option"_s},
    };
    for (const auto &c : cases) {
        const auto f = readAs(c.body, SingleIssueField::fromJson);
        EXPECT_EQ(f.schemaKey, c.key) << c.body;
        EXPECT_EQ(f.schemaType, c.type) << c.body;
    }

    const auto fromJira = readAs(R"({"fieldId": "summary", "jiraSchema": {"type": "string", "system": "summary"}})",
                                 SingleIssueField::fromJson);
    const auto fromSchema = readAs(R"({"fieldId": "summary", "schema": {"type": "string", "system": "summary"}})",
                                   SingleIssueField::fromJson);
    EXPECT_EQ(fromJira.schema, fromSchema.schema);
    EXPECT_EQ(fromJira.schemaKey, fromSchema.schemaKey);

    const auto full = readAs(R"({"fieldId": "priority", "name": "Priority", "required": true, "hasDefaultValue": true,
        "defaultValue": {"id": "3"}, "allowedValues": [{"id": "1"}, "two"], "autoCompleteUrl": "u", "issuetypes": [1]})",
                             SingleIssueField::fromJson);
    EXPECT_EQ(full.required, true);
    EXPECT_EQ(full.defaultValue, jsonOf(R"({"id": "3"})"));
    ASSERT_EQ(full.allowedValues->size(), 2);
    EXPECT_EQ(full.allowedValues->at(1), JsonValue::fromText(u"two"_s));
    EXPECT_EQ(full.issuetypes, jsonOf("[1]"));
    EXPECT_FALSE(full.editHtml);
    EXPECT_EQ(full.data.node().size(), 8);

    EXPECT_EQ(errorOf(R"({"required": "yes"})", SingleIssueField::fromJson), u"required: expected flag, found text"_s);
    EXPECT_EQ(errorOf(R"({"schema": {"system": 1}})", SingleIssueField::fromJson),
              u"schema.system: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"schema": "string"})", SingleIssueField::fromJson), u"schema: expected object, found text"_s);
    EXPECT_EQ(errorOf(R"({"allowedValues": {}})", SingleIssueField::fromJson),
              u"allowedValues: expected list, found object"_s);
}

TEST(ScreenMetaResponseModel, classicCreateMetadata)
{
    const auto cloud = readAs(readFixture(u"responses/cloud/createmeta.json"_s), ScreenMetaResponse::fromJson);
    ASSERT_EQ(cloud.projects->size(), 1);
    const auto &project = cloud.projects->at(0);
    EXPECT_EQ(project.key, u"ED"_s);
    EXPECT_TRUE(project.avatarUrls->avatar16); // this file's avatars keep the 16-pixel one
    const auto fields = onlyFields(cloud).toList();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].name, u"Issue Type"_s);
    EXPECT_FALSE(fields[0].fieldId); // only the entry key names it

    const auto ordered = readAs(R"({"projects": [{"key": "P", "issuetypes": [{"id": "1", "fields": {
        "summary": {"fieldId": "summary", "name": "Summary"},
        "customfield_2": {"fieldId": "customfield_2", "name": "Second"},
        "assignee": {"fieldId": "assignee", "name": "Assignee"}}}]}]})",
                                ScreenMetaResponse::fromJson);
    EXPECT_EQ(fieldIds(onlyFields(ordered).toList()),
              (QStringList{u"summary"_s, u"customfield_2"_s, u"assignee"_s}));

    EXPECT_FALSE(readAs("{}", ScreenMetaResponse::fromJson).projects);
    EXPECT_EQ(readAs("{}", ScreenMetaResponse::fromJson).toJson(), jsonOf("{}"));
    EXPECT_EQ(errorOf(R"({"projects": [{"issuetypes": [{"subtask": "no"}]}]})", ScreenMetaResponse::fromJson),
              u"projects[0].issuetypes[0].subtask: expected flag, found text"_s);
    EXPECT_EQ(errorOf(R"({"projects": [{"issuetypes": [{"fields": []}]}]})", ScreenMetaResponse::fromJson),
              u"projects[0].issuetypes[0].fields: expected object, found list"_s);
}

TEST(ScreenMetaResponseModel, writersLeaveTheRawFieldsOut)
{
    const auto r = readAs(R"({"projects": [{"id": "1", "key": "P", "name": "N", "issuetypes": [
        {"id": "10", "description": "d", "iconUrl": "i", "name": "Bug", "subtask": false,
         "fields": {"summary": {"fieldId": "summary"}}}]}]})",
                          ScreenMetaResponse::fromJson);
    EXPECT_EQ(r.toJson(), jsonOf(R"({"projects": [{"id": "1", "key": "P", "name": "N", "issuetypes": [
        {"id": "10", "description": "d", "iconUrl": "i", "name": "Bug", "subtask": false, "fields": {}}]}]})"));

    const auto bare = readAs(R"({"id": "1", "avatarUrls": {"16x16": "a", "24x24": "b", "32x32": "c", "48x48": "d"}})",
                             create_meta_response::Projects::fromJson);
    EXPECT_EQ(bare.toJson(), jsonOf(R"({"id": "1", "key": null, "name": null,
        "avatarUrls": {"48x48": "d", "24x24": "b", "16x16": "a", "32x32": "c"}})"));
}

TEST(ScreenMetaResponseModel, formsBuiltAroundOtherBodies)
{
    // A Jira 9 page: its "values", whatever it says about further pages.
    const JsonValue page = jsonOf(readFixture(u"responses/data_center/createmeta_v9_page.json"_s));
    const auto paged = ScreenMetaResponse::fromPagedCreateMeta(u"OPS"_s, u"10004"_s, page.node());
    EXPECT_EQ(paged.projects->at(0).key, u"OPS"_s);
    EXPECT_EQ(paged.projects->at(0).issuetypes->at(0).id, u"10004"_s);
    const auto v9 = onlyFields(paged).toListV9();
    EXPECT_EQ(fieldIds(v9), (QStringList{u"summary"_s, u"components"_s, u"customfield_10500"_s}));
    EXPECT_EQ(v9[2].schemaKey, u"com.atlassian.jira.plugin.system.customfieldtypes:userpicker"_s);
    EXPECT_TRUE(IssueTypesFields{jsonOf(R"({"total": 0})")}.toListV9().isEmpty());

    // Edit metadata of ABC-123.
    const JsonValue edit = jsonOf(readFixture(u"responses/cloud/editmeta.json"_s));
    const auto editMeta = ScreenMetaResponse::fromEditMeta(u"ABC-123"_s, edit.node());
    ASSERT_EQ(editMeta.projects->size(), 1);
    EXPECT_EQ(editMeta.projects->at(0).key, u"ABC"_s);
    ASSERT_EQ(editMeta.projects->at(0).issuetypes->size(), 1);
    EXPECT_FALSE(editMeta.projects->at(0).issuetypes->at(0).id);
    const auto editFields = onlyFields(editMeta).toList();
    ASSERT_EQ(editFields.size(), 1);
    EXPECT_EQ(editFields[0].schemaKey, u"com.atlassian.jira.plugin.system.customfieldtypes:multiselect"_s);

    // Request-type fields, with the "raise on behalf of" field first.
    const JsonValue request = jsonOf(readFixture(u"responses/data_center/request_type_fields.json"_s));
    const auto form = ScreenMetaResponse::fromRequestTypeFields(u"SD"_s, u"12"_s, request.node(),
                                                                u"https://jira.example.org"_s);
    const auto requestFields = onlyFields(form).toList();
    EXPECT_EQ(fieldIds(requestFields), (QStringList{u"raiseOnBehalfOf"_s, u"summary"_s, u"customfield_10600"_s}));
    EXPECT_EQ(requestFields[0].required, true);
    EXPECT_EQ(requestFields[0].autoCompleteUrl, u"https://jira.example.org/rest/api/2/user/search?query="_s);
    EXPECT_EQ(requestFields[0].schemaKey, u"raiseOnBehalfOf"_s);
    EXPECT_EQ(requestFields[0].name, u"Raise this request on behalf of"_s);
    EXPECT_EQ(requestFields[1].schemaKey, u"summary"_s); // from "jiraSchema"
    EXPECT_EQ(onlyFields(form).fields.node().size(), 3);

    const auto noBehalf = ScreenMetaResponse::fromRequestTypeFields(
        u"SD"_s, u"12"_s, jsonOf(R"({"requestTypeFields": [{"fieldId": "a"}, {"fieldId": "b"}, {"fieldId": "a", "name": "again"}]})").node(),
        u"https://x"_s);
    const auto plain = onlyFields(noBehalf).toList();
    EXPECT_EQ(fieldIds(plain), (QStringList{u"a"_s, u"b"_s})); // a repeated id keeps its place
    EXPECT_EQ(plain[0].name, u"again"_s);
}

TEST(ProjectMetaDataModel, projectsOfTheCreateForm)
{
    const auto body = readAs(R"({"projects": [{"id": "1", "key": "P", "name": "N",
        "avatarUrls": {"16x16": "a", "24x24": "b", "32x32": "c", "48x48": "d"},
        "issuetypes": [{"self": "s", "id": "10", "name": "Bug", "subtask": false, "expand": "fields"}]}]})",
                             project_meta_data::ProjectsMetaDataModel::fromJson);
    const auto &p = body.projects->at(0);
    EXPECT_EQ(p.avatarUrls->toJson(), jsonOf(R"({"48x48": "d", "24x24": "b", "32x32": "c"})"));
    EXPECT_EQ(p.issuetypes->at(0).toJson(), jsonOf(R"({"self": "s", "id": "10", "description": null,
        "iconUrl": null, "name": "Bug", "subtask": false, "expand": "fields"})"));
    EXPECT_FALSE(p.label);
    EXPECT_FALSE(p.iconUrl());

    const auto labelled = p.copyWith(u"Recent"_s);
    EXPECT_EQ(labelled.label, u"Recent"_s);
    EXPECT_EQ(labelled.copyWith().label, u"Recent"_s);
    EXPECT_EQ(labelled.copyWith().issuetypes, p.issuetypes);
    EXPECT_FALSE(readAs("{}", project_meta_data::ProjectsMetaDataModel::fromJson).projects);

    // The plain project list reads into the same record, without issue types.
    const JsonValue list = jsonOf(readFixture(u"responses/cloud/project_list.json"_s));
    const auto projects = list.node().items(project_meta_data::ProjectMetaData::fromJson);
    EXPECT_EQ(projects[1].key, u"ABC"_s);
    EXPECT_FALSE(projects[1].issuetypes);
}

} // namespace create_meta_test
