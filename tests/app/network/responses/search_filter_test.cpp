#include "app/network/responses/advanced_search_field.h"
#include "app/network/responses/advanced_search_project.h"
#include "app/network/responses/advanced_search_status.h"
#include "app/network/responses/advanced_search_type.h"
#include "app/network/responses/all_projects_response.h"
#include "app/network/responses/fields_search_response.h"
#include "app/network/responses/other_field_response.h"
#include "app/network/responses/project_type_response.h"
#include "app/network/responses/single_filter_response.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace search_filter_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::json::JsonValue;
using orvane::test::readFixture;
using fields_search_response::FieldsSearchResponse;
using single_filter_response::SingleFilter;

namespace {

// A list body wrapped the way the REST client hands it to a model.
QByteArray wrapped(const char *key, const QByteArray &list) { return "{\"" + QByteArray(key) + "\": " + list + "}"; }

} // namespace

TEST(FieldsSearchModel, autocompleteData)
{
    const auto cloud = readAs(readFixture(u"responses/cloud/jql_autocompletedata.json"_s), FieldsSearchResponse::fromJson);
    ASSERT_EQ(cloud.visibleFieldNames.size(), 2);
    EXPECT_EQ(cloud.visibleFieldNames[0].orderable, u"true"_s);
    EXPECT_EQ(cloud.visibleFieldNames[1].cfid, u"cf[10880]"_s);
    EXPECT_EQ(cloud.visibleFieldNames[1].autoSuggest, u"true"_s);
    EXPECT_FALSE(cloud.visibleFieldNames[0].autoSuggest);
    EXPECT_EQ(cloud.visibleFunctionNames->size(), 2);
    EXPECT_EQ(cloud.jqlReservedWords.size(), 5);
    EXPECT_EQ(readAs(cloud.toJson().serialize(), FieldsSearchResponse::fromJson), cloud);

    const auto minimal = readAs(R"({"jqlReservedWords": []})", FieldsSearchResponse::fromJson);
    EXPECT_TRUE(minimal.visibleFieldNames.isEmpty());
    EXPECT_FALSE(minimal.visibleFunctionNames);
    EXPECT_EQ(minimal.toJson(), jsonOf(R"({"visibleFieldNames": [], "jqlReservedWords": []})"));

    struct Case {
        const char *body;
        const char *error;
    };
    const Case refused[] = {
        {R"({})", "jqlReservedWords: required member is missing"},
        {R"({"jqlReservedWords": [], "visibleFieldNames": [{"types": []}]})",
         "visibleFieldNames[0].operators: required member is missing"},
        {R"({"jqlReservedWords": [], "visibleFieldNames": [{"operators": []}]})",
         "visibleFieldNames[0].types: required member is missing"},
        {R"({"jqlReservedWords": [], "visibleFieldNames": [{"operators": [], "types": [], "orderable": true}]})",
         "visibleFieldNames[0].orderable: expected text, found flag"},
        {R"({"jqlReservedWords": [], "visibleFunctionNames": [{"value": "f"}]})",
         "visibleFunctionNames[0].types: required member is missing"},
        {R"({"jqlReservedWords": [1]})", "jqlReservedWords[0]: expected text, found integer"},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(c.body, FieldsSearchResponse::fromJson), QString::fromUtf8(c.error)) << c.body;
}

TEST(OtherFieldModel, suggestions)
{
    const auto cloud = readAs(readFixture(u"responses/cloud/jql_suggestions.json"_s),
                              other_field_response::OtherFieldResponse::fromJson);
    ASSERT_EQ(cloud.results->size(), 3);
    EXPECT_EQ(cloud.results->at(0).value, u"ActiveObjects"_s);
    EXPECT_FALSE(cloud.results->at(0).iconUrl());
    const auto none = readAs("{}", other_field_response::OtherFieldResponse::fromJson);
    EXPECT_FALSE(none.results);
    EXPECT_EQ(none.toJson(), jsonOf(R"({"results": null})"));
}

TEST(AdvancedSearchModels, cloudListsReadElementByElement)
{
    const auto fields = jsonOf(readFixture(u"responses/cloud/field.json"_s)).node().items(advanced_search_field::AdvancedSearchField::fromJson);
    EXPECT_EQ(fields[0].clauseNames, QList<QString>{u"description"_s});
    EXPECT_EQ(fields[0].schema->system, u"description"_s);
    EXPECT_FALSE(readAs("{}", advanced_search_field::AdvancedSearchField::fromJson).clauseNames);

    const auto statuses = jsonOf(readFixture(u"responses/cloud/status_list.json"_s)).node().items(advanced_search_status::AdvancedSearchStatus::fromJson);
    EXPECT_EQ(statuses[1].statusCategory->id, 9);
    EXPECT_FALSE(statuses[1].statusCategory->name);
    EXPECT_EQ(readAs(statuses[0].toJson().serialize(), advanced_search_status::AdvancedSearchStatus::fromJson), statuses[0]);

    const auto types = jsonOf(readFixture(u"responses/cloud/issuetype_list.json"_s)).node().items(advanced_search_type::AdvancedSearchType::fromJson);
    EXPECT_EQ(types[1].avatarId, 10002);
    EXPECT_EQ(types[1].name, u"Bug"_s);

    const QByteArray projectList = readFixture(u"responses/cloud/project_list.json"_s);
    const auto projects = jsonOf(projectList).node().items(advanced_search_project::AdvancedSearchProject::fromJson);
    EXPECT_EQ(projects[0].key, u"EX"_s);
    EXPECT_TRUE(projects[0].avatarUrls->avatar16); // this picker keeps all four sizes
    EXPECT_EQ(projects[0].projectCategory->name, u"FIRST"_s);
    EXPECT_EQ(projects[0].toJson().node().with("avatarUrls", [](const auto &n) { return n.size(); }), 4);
    // A project the site did not mark stays choosable in the project sheet,
    // which hides every entry holding "disabled" that is not false.
    EXPECT_FALSE(projects[0].toJson().node().has("disabled"));
    const auto marked = readAs(R"({"key": "OLD", "disabled": true})", advanced_search_project::AdvancedSearchProject::fromJson);
    EXPECT_TRUE(marked.toJson().node().with("disabled", [](const auto &n) { return n.toFlag(); }));

    // The same list wrapped for the project screen keeps three sizes.
    const auto all = readAs(wrapped("allProjects", projectList), all_projects_response::AllProjectsResponse::fromJson);
    ASSERT_EQ(all.allProjects->size(), 2);
    EXPECT_EQ(all.allProjects->at(0).avatarUrls->toJson(),
              jsonOf(R"({"48x48": "https://your-domain.atlassian.net/secure/projectavatar?size=large&pid=10000",
                         "24x24": "https://your-domain.atlassian.net/secure/projectavatar?size=small&pid=10000",
                         "32x32": "https://your-domain.atlassian.net/secure/projectavatar?size=medium&pid=10000"})"));
    const auto lead = readAs(R"({"self": "u", "name": "lead", "avatarUrls": {"16x16": "a", "48x48": "b"}, "active": true})",
                             all_projects_response::Lead::fromJson);
    EXPECT_EQ(lead.toJson(), jsonOf(R"({"self": "u", "key": null, "name": "lead",
        "avatarUrls": {"48x48": "b", "24x24": null, "32x32": null}, "displayName": null, "active": true})"));
    EXPECT_EQ(readAs("{}", all_projects_response::AllProjectsResponse::fromJson).toJson(), jsonOf(R"({"allProjects": null})"));
}

TEST(ProjectTypeModel, wrappedList)
{
    const auto r = readAs(wrapped("allTypes", readFixture(u"responses/cloud/project_type_list.json"_s)),
                          project_type_response::ProjectTypeResponse::fromJson);
    ASSERT_EQ(r.allTypes->size(), 2);
    EXPECT_EQ(r.allTypes->at(1).formattedKey, u"Software"_s);
    EXPECT_EQ(readAs(r.toJson().serialize(), project_type_response::ProjectTypeResponse::fromJson), r);

    const auto none = readAs(R"({"allTypes": null})", project_type_response::ProjectTypeResponse::fromJson);
    EXPECT_FALSE(none.allTypes);
    EXPECT_EQ(none.toJson(), jsonOf("{}"));
    EXPECT_EQ(errorOf(R"({"allTypes": [{"color": 1}]})", project_type_response::ProjectTypeResponse::fromJson),
              u"allTypes[0].color: expected text, found integer"_s);
}

TEST(SingleFilterModel, cloudFilters)
{
    const auto filter = readAs(readFixture(u"responses/cloud/filter.json"_s), SingleFilter::fromJson);
    EXPECT_EQ(filter.id, u"10000"_s);
    EXPECT_EQ(filter.jql, u"type = Bug and resolution is empty"_s);
    EXPECT_EQ(filter.owner->displayName, u"Mia Krystof"_s);
    EXPECT_EQ(filter.subscriptions->size, 0);
    EXPECT_TRUE(filter.sharePermissions->isEmpty());

    const auto favourites = jsonOf(readFixture(u"responses/cloud/filter_favourite.json"_s)).node().items(SingleFilter::fromJson);
    ASSERT_EQ(favourites.size(), 2);
    ASSERT_EQ(favourites[1].sharePermissions->size(), 2);
    EXPECT_EQ(favourites[1].sharePermissions->at(0).id, 10000);
    EXPECT_EQ(favourites[1].name, u"My issues"_s);
    EXPECT_EQ(favourites[1].description, u"Issues assigned to me"_s);

    // The search example lists "subscriptions" as a list: the reading stops there,
    // keeping what came before it.
    const auto searched = jsonOf(readFixture(u"responses/cloud/filter_search.json"_s)).node().list("values", SingleFilter::fromJson);
    ASSERT_EQ(searched.size(), 2);
    EXPECT_EQ(searched[1].jql, favourites[1].jql);
    EXPECT_EQ(searched[1].editable, favourites[1].editable);
    EXPECT_FALSE(searched[1].subscriptions);
    EXPECT_TRUE(searched[1].sharePermissions->isEmpty());
}

TEST(SingleFilterModel, keepsWhatItCouldRead)
{
    // An id of the wrong type stops the reading at once.
    const auto numberId = readAs(R"({"id": 10000, "name": "Bugs", "jql": "x"})", SingleFilter::fromJson);
    EXPECT_FALSE(numberId.id);
    EXPECT_FALSE(numberId.name);
    EXPECT_FALSE(numberId.jql);
    EXPECT_TRUE(numberId.sharePermissions->isEmpty());

    // A later failure keeps the members read before it.
    const auto badOwner = readAs(R"({"id": "1", "name": "Bugs", "owner": {"active": "yes"}, "jql": "x"})", SingleFilter::fromJson);
    EXPECT_EQ(badOwner.name, u"Bugs"_s);
    EXPECT_FALSE(badOwner.owner);
    EXPECT_FALSE(badOwner.jql);

    const auto badSubscriptions = readAs(R"({"id": "1", "editable": true, "subscriptions": {"size": "3"}})", SingleFilter::fromJson);
    EXPECT_EQ(badSubscriptions.editable, true);
    EXPECT_FALSE(badSubscriptions.subscriptions);

    // A broken user among the subscribers stops only the reading of the users.
    const auto badSubscriber = readAs(R"({"id": "1", "subscriptions": {"size": 2, "items": [{"name": 3}]}})", SingleFilter::fromJson);
    EXPECT_EQ(badSubscriber.subscriptions->size, 2);

    // A share permission keeps what it read; permissions that are not a list become absent.
    const auto permissions = readAs(R"({"id": "1", "sharePermissions": [{"id": 7, "type": 1, "view": true}, "x",
                                                                         {"id": 8, "user": {"name": 1}}]})",
                                    SingleFilter::fromJson);
    ASSERT_EQ(permissions.sharePermissions->size(), 3);
    EXPECT_EQ(permissions.sharePermissions->at(0).id, 7);
    EXPECT_FALSE(permissions.sharePermissions->at(1).id);
    EXPECT_EQ(permissions.sharePermissions->at(2).id, 8);
    EXPECT_FALSE(readAs(R"({"id": "1", "sharePermissions": {"id": 7}})", SingleFilter::fromJson).sharePermissions);
    EXPECT_TRUE(readAs(R"({"id": "1", "sharePermissions": []})", SingleFilter::fromJson).sharePermissions->isEmpty());
    EXPECT_TRUE(readAs(R"({"id": "1"})", SingleFilter::fromJson).sharePermissions->isEmpty());

    EXPECT_FALSE(readAs("[1, 2]", SingleFilter::fromJson).id);

    EXPECT_EQ(readAs(R"({"id": "5", "name": "A"})", SingleFilter::fromJson),
              readAs(R"({"id": "5", "name": "B"})", SingleFilter::fromJson));
    EXPECT_NE(readAs(R"({"id": "5"})", SingleFilter::fromJson), readAs(R"({"id": "6"})", SingleFilter::fromJson));
}

} // namespace search_filter_test
