#include "app/network/responses/configuration_model.h"
#include "app/network/responses/gpt_response_model.h"
#include "app/network/responses/insight_field.h"
#include "app/network/responses/issue_picker.h"
#include "app/network/responses/jira_tempo_user_data_response.h"
#include "app/network/responses/visibility_response.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace picker_roles_app_fields_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::json::JsonValue;
using orvane::test::readFixture;

TEST(RolesModel, projectRoles)
{
    const auto role = readAs(R"({"id": 10002, "name": "Developers", "total": 2,
        "users": [{"name": "hkowal", "displayName": "Hanna Kowal", "active": true, "applicationRoleNames": ["jira-software"]}],
        "groups": [{"id": 3, "name": "jira-developers"}]})",
                             visibility_response::RolesModel::fromJson);
    EXPECT_EQ(role.users->at(0).applicationRoleNames, QList<QString>{u"jira-software"_s});
    EXPECT_EQ(role.groups->at(0).id, 3);
    EXPECT_EQ(readAs(role.toJson().serialize(), visibility_response::RolesModel::fromJson), role);

    const auto noUsers = readAs(R"({"id": 1, "name": "Viewers"})", visibility_response::RolesModel::fromJson);
    EXPECT_FALSE(noUsers.users);
    EXPECT_FALSE(noUsers.groups);
    EXPECT_EQ(noUsers.toJson(), jsonOf(R"({"id": 1, "name": "Viewers", "total": null, "users": null, "groups": null})"));
    // The Cloud role body shares id and name.
    EXPECT_EQ(readAs(readFixture(u"responses/cloud/project_role.json"_s), visibility_response::RolesModel::fromJson).name,
              u"Developers"_s);
    EXPECT_EQ(errorOf(R"({"groups": [{"id": "3"}]})", visibility_response::RolesModel::fromJson),
              u"groups[0].id: expected integer, found text"_s);
}

TEST(IssuePickerModel, sectionsAndSelection)
{
    const char *body = R"({"sections": [
        {"label": "History Search", "sub": "Showing 2 of 2 matching issues", "id": "hs",
         "issues": [{"key": "OPS-1", "keyHtml": "OPS-1", "img": "/i.svg", "summary": "<b>Gate</b>way", "summaryText": "Gateway"},
                    {"key": "OPS-2", "summaryText": "Proxy"}]},
        {"label": "Current Search", "id": "cs"}]})";
    const auto picker = readAs(body, issue_picker::IssuePicker::fromJson);
    ASSERT_EQ(picker.sections.size(), 2);
    EXPECT_TRUE(picker.sections[1].issues.isEmpty());
    for (const auto &t : picker.sections[0].issues) {
        EXPECT_FALSE(t.isSelected);
        EXPECT_FALSE(t.isUploadedSuccessfully);
    }
    EXPECT_TRUE(readAs("{}", issue_picker::IssuePicker::fromJson).sections.isEmpty());

    // Selecting a ticket: a copy of its section with the ticket toggled.
    const auto toggle = [](const issue_picker::IssuePicker &p, const QString &key) {
        for (const auto &section : p.sections) {
            for (qsizetype i = 0; i < section.issues.size(); ++i) {
                if (section.issues[i].key == key) {
                    auto changed = section;
                    changed.label = u"ignored"_s;
                    changed.issues[i] = section.issues[i].copyWith(!section.issues[i].isSelected);
                    return p.copyWith(changed);
                }
            }
        }
        return p;
    };
    const auto once = toggle(picker, u"OPS-2"_s);
    ASSERT_EQ(once.selectedTickets().size(), 1);
    EXPECT_EQ(once.selectedTickets()[0].key, u"OPS-2"_s);
    EXPECT_EQ(once.sections[0].label, u"History Search"_s); // the section keeps its label and place
    EXPECT_EQ(once.sections[0].sub, u"Showing 2 of 2 matching issues"_s);
    EXPECT_TRUE(picker.selectedTickets().isEmpty());         // the old picker is left as it was
    EXPECT_TRUE(toggle(once, u"OPS-2"_s).selectedTickets().isEmpty());

    issue_picker::IssuePickerSection other;
    other.id = u"hs"_s;
    other.label = u"Different"_s;
    EXPECT_EQ(other, picker.sections[0]);
    const auto linked = picker.sections[0].issues[0].copyWith(std::nullopt, false);
    EXPECT_EQ(linked.isUploadedSuccessfully, false);
    EXPECT_EQ(linked.copyWith(true).isUploadedSuccessfully, false);

    EXPECT_EQ(errorOf(R"({"sections": [{"issues": [{"img": 1}]}]})", issue_picker::IssuePicker::fromJson),
              u"sections[0].issues[0].img: expected text, found integer"_s);
}

TEST(JiraTempoUserModel, roundTrip)
{
    const char *body = R"({"self": "u/1", "key": "k", "displayName": "Pat", "accountId": "a-1", "name": "pat",
                           "avatarUrl": "https://a"})";
    EXPECT_EQ(readAs(body, jira_tempo_user_data_response::JiraTempoUser::fromJson).toJson(), jsonOf(body));
}

TEST(ConfigurationModelTest, elementsConnectConfiguration)
{
    const char *body = R"({"customFieldId": "customfield_10900", "isMultiple": false, "hasUserInputDependency": true,
        "isAutoSelectAllResults": false, "isAutoSelectUniqueResult": true, "logLevel": "WARN",
        "directParentIds": ["customfield_10800"],
        "widgetConfiguration": {"widgetType": "select", "i18n": {"noResultsText": "None", "pleaseSelectText": "Pick"},
                                "minChars": 1, "maxSuggestions": 50, "nbColumns": 2, "columnSizes": [30, "70%"]}})";
    const auto c = readAs(body, configuration_model::ConfigurationModel::fromJson);
    EXPECT_EQ(c.toJson(), jsonOf(body));
    EXPECT_EQ(c.widgetConfiguration->columnSizes->at(1), JsonValue::fromText(u"70%"_s));

    const auto bare = readAs(R"({"customFieldId": "customfield_1"})", configuration_model::ConfigurationModel::fromJson);
    EXPECT_FALSE(bare.widgetConfiguration);
    EXPECT_FALSE(bare.directParentIds);
    EXPECT_EQ(errorOf(R"({"directParentIds": ["a", 2]})", configuration_model::ConfigurationModel::fromJson),
              u"directParentIds[1]: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"widgetConfiguration": {"minChars": "1"}})", configuration_model::ConfigurationModel::fromJson),
              u"widgetConfiguration.minChars: expected integer, found text"_s);
}

TEST(InsightFieldModel, graphQlFields)
{
    const auto f = readAs(R"({"key": "customfield_10700", "content": [{"objectId": "1"}], "schema": {"type": "any"}})",
                          insight_field::InsightField::fromJson);
    EXPECT_EQ(f.key, u"customfield_10700"_s);
    EXPECT_EQ(f.content, jsonOf(R"([{"objectId": "1"}])"));

    struct Case {
        const char *body;
        const char *error;
    };
    const Case refused[] = {
        {R"({"key": "k"})", "schema: required member is missing"},
        {R"({"schema": {"customId": "1"}})", "schema.customId: expected integer, found text"},
        {R"({"schema": {}, "allowedValues": ["a"]})", "allowedValues[0]: expected object, found text"},
        {R"({"schema": {}, "allowedValues": [{"hierarchyLevel": "0"}]})",
         "allowedValues[0].hierarchyLevel: expected integer, found text"},
        {R"({"schema": {}, "operations": [1]})", "operations[0]: expected text, found integer"},
        {R"({"schema": {}, "isRequired": "no"})", "isRequired: expected flag, found text"},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(c.body, insight_field::InsightField::fromJson), QString::fromUtf8(c.error)) << c.body;
}

TEST(GptResponseModelTest, streamFrames)
{
    const char *frame = R"({"gptResponse": {"id": "chatcmpl-1", "object": "chat.completion.chunk", "created": 1718000000,
        "model": "m", "system_fingerprint": "fp_1",
        "choices": [{"index": 0, "delta": {"content": "Hel"}, "logprobs": null, "finish_reason": null}]}})";
    const auto m = readAs(frame, gpt_response_model::GptResponseModel::fromJson);
    EXPECT_EQ(m.gptResponse.choices[0].delta.content, u"Hel"_s);
    EXPECT_FALSE(m.gptResponse.choices[0].finishReason);
    EXPECT_EQ(m.toJson(), jsonOf(frame));

    const auto done = readAs(R"({"choices": [{"delta": {}, "finish_reason": "stop"}]})",
                             gpt_response_model::GptResponse::fromJson);
    EXPECT_EQ(done.choices[0].finishReason, JsonValue::fromText(u"stop"_s));
    EXPECT_TRUE(readAs(R"({"choices": []})", gpt_response_model::GptResponse::fromJson).choices.isEmpty());

    EXPECT_EQ(errorOf(R"({"id": "x"})", gpt_response_model::GptResponse::fromJson), u"choices: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({"choices": [{"index": 0}]})", gpt_response_model::GptResponse::fromJson),
              u"choices[0].delta: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({})", gpt_response_model::GptResponseModel::fromJson), u"gptResponse: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({"gptResponse": {"choices": [{"delta": {"content": 1}}]}})",
                      gpt_response_model::GptResponseModel::fromJson),
              u"gptResponse.choices[0].delta.content: expected text, found integer"_s);
}

} // namespace picker_roles_app_fields_test
