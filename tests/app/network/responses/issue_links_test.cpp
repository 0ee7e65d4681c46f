#include "app/network/responses/issue_link_types.h"
#include "app/network/responses/issue_links.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace issue_links_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::test::readFixture;

TEST(IssueLinksModel, cloudLinkAndItsWriter)
{
    const auto link = readAs(readFixture(u"responses/cloud/issue_link.json"_s), issue_links::IssueLinks::fromJson);
    EXPECT_EQ(link.type.name, u"Duplicate"_s);
    ASSERT_TRUE(link.inwardIssue);
    ASSERT_TRUE(link.outwardIssue);
    EXPECT_EQ(link.outwardIssue->fields.status->statusCategory->key, u"in-flight"_s);
    EXPECT_EQ(link.inwardIssue->fields.priority->name, u"Trivial"_s);

    const auto only = readAs(R"({"id": "1", "type": {"id": "9"},
        "outwardIssue": {"id": "2", "key": "B-2", "fields": {"summary": "x", "labels": ["a"],
                         "assignee": {"name": "n"}, "attachment": [{"author": {}, "size": 1}]}}})",
                             issue_links::IssueLinks::fromJson);
    EXPECT_FALSE(only.inwardIssue);
    EXPECT_EQ(only.toJson(), jsonOf(R"({"id": "1",
        "type": {"id": "9", "name": null, "inward": null, "outward": null, "self": null},
        "outwardIssue": {"id": "2", "key": "B-2",
                         "fields": {"summary": "x", "status": null, "priority": null, "issuetype": null},
                         "self": null},
        "inwardIssue": null, "self": null})"));
}

TEST(IssueLinksModel, refusedLinks)
{
    EXPECT_EQ(errorOf(R"({"id": "1"})", issue_links::IssueLinks::fromJson), u"type: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({"type": "Blocks"})", issue_links::IssueLinks::fromJson), u"type: expected object, found text"_s);
    EXPECT_EQ(errorOf(R"({"type": {}, "inwardIssue": {"key": "A-1"}})", issue_links::IssueLinks::fromJson),
              u"inwardIssue.fields: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({"type": {}, "outwardIssue": {"fields": null}})", issue_links::IssueLinks::fromJson),
              u"outwardIssue.fields: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({"type": {}, "outwardIssue": {"fields": {"status": []}}})", issue_links::IssueLinks::fromJson),
              u"outwardIssue.fields.status: expected object, found list"_s);
}

TEST(IssueLinkTypesModel, directionsOfEachType)
{
    const auto body = readAs(readFixture(u"responses/cloud/issue_link_types.json"_s),
                             issue_link_types::IssueLinkTypesResponse::fromJson);
    ASSERT_EQ(body.issueLinkTypes.size(), 2);
    EXPECT_FALSE(body.issueLinkTypes[0].isSelected);

    // Both example types have two distinct phrases; add one whose phrases are equal.
    auto types = body.issueLinkTypes;
    issue_link_types::IssueLinkType relates;
    relates.id = u"1020"_s;
    relates.inward = u"relates to"_s;
    relates.outward = u"relates to"_s;
    types << relates;

    const auto directions = issue_link_types::IssueLinkTypeResponse::directionsOf(types);
    const QList<issue_link_types::IssueLinkTypeResponse> expected = {
        {u"1000"_s, u"Duplicates"_s, false}, {u"1000"_s, u"Duplicated by"_s, true},
        {u"1010"_s, u"Blocks"_s, false},     {u"1010"_s, u"Blocked by"_s, true},
        {u"1020"_s, u"relates to"_s, true},
    };
    EXPECT_EQ(directions, expected);
    EXPECT_EQ(directions[0].toJson(), jsonOf(R"({"name": "Duplicates", "id": "1000", "inWard": false})"));

    EXPECT_TRUE(readAs("{}", issue_link_types::IssueLinkTypesResponse::fromJson).issueLinkTypes.isEmpty());
    EXPECT_EQ(errorOf(R"({"issueLinkTypes": [{"inward": 1}]})", issue_link_types::IssueLinkTypesResponse::fromJson),
              u"issueLinkTypes[0].inward: expected text, found integer"_s);
}

TEST(IssueLinkTypesModel, equalityAndCopies)
{
    const auto type = readAs(readFixture(u"responses/cloud/issue_link_type.json"_s),
                             issue_link_types::IssueLinkType::fromJson);
    auto renamed = type;
    renamed.name = u"Other"_s;
    renamed.isSelected = true;
    EXPECT_EQ(type, renamed);

    const auto selected = type.copyWith(type.inward, type.outward, true);
    EXPECT_TRUE(selected.isSelected);
    EXPECT_EQ(selected, type);

    const auto inwardOnly = selected.copyWith(u"Duplicated by"_s);
    EXPECT_FALSE(inwardOnly.outward); // an outward phrase left out becomes absent
    EXPECT_TRUE(inwardOnly.isSelected); // the selection is taken over
    EXPECT_EQ(inwardOnly.name, type.name);
    EXPECT_EQ(inwardOnly.self, type.self);
    EXPECT_NE(inwardOnly, type);
}

} // namespace issue_links_test
