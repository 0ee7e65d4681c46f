#include "app/network/responses/create_field_order_response.h"
#include "app/network/responses/transition_destination_response.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace field_order_transitions_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::test::readFixture;
using create_field_order_response::ScreenFieldOrderResponse;
using transition_destination_response::TransitionDestinationResponse;
using transition_destination_response::Transitions;

TEST(ScreenFieldOrderModel, dialogBody)
{
    const auto r = readAs(readFixture(u"responses/data_center/quick_create.json"_s), ScreenFieldOrderResponse::fromJson);
    ASSERT_EQ(r.fields->size(), 3);
    EXPECT_EQ(r.fields->at(1).id, u"customfield_10400"_s);
    EXPECT_EQ(r.fields->at(0).tab->position, 0);
    EXPECT_FALSE(r.fields->at(2).tab);
    EXPECT_EQ(r.sortedTabs->at(0).fields->size(), 2);
    EXPECT_EQ(r.atlToken, u"B3WY-Q2KO-CNT8-4GVB_ab12cd34_lin"_s);
    EXPECT_EQ(readAs(r.toJson().serialize(), ScreenFieldOrderResponse::fromJson), r);
    EXPECT_EQ(r.fields->at(2).toJson(), jsonOf(R"({"id": "description", "label": "Description", "required": false,
        "editHtml": "<textarea id=\"description\"></textarea>"})"));

    const auto noTabs = readAs(R"({"fields": [{"id": "summary"}]})", ScreenFieldOrderResponse::fromJson);
    EXPECT_FALSE(noTabs.sortedTabs);
    EXPECT_EQ(noTabs.toJson(), jsonOf(R"({"fields": [{"id": "summary", "label": null, "required": null,
        "editHtml": null}], "formToken": null, "atl_token": null})"));
    EXPECT_EQ(readAs(R"({"label": "T"})", create_field_order_response::SortedTabs::fromJson).toJson(),
              jsonOf(R"({"label": "T"})"));

    EXPECT_EQ(errorOf(R"({"fields": [{"tab": {"position": "1"}}]})", ScreenFieldOrderResponse::fromJson),
              u"fields[0].tab.position: expected integer, found text"_s);
    EXPECT_EQ(errorOf(R"({"sortedTabs": [{"fields": [{"id": 4}]}]})", ScreenFieldOrderResponse::fromJson),
              u"sortedTabs[0].fields[0].id: expected text, found integer"_s);
}

TEST(TransitionsModel, cloudExample)
{
    const auto r = readAs(readFixture(u"responses/cloud/transitions.json"_s), TransitionDestinationResponse::fromJson);
    ASSERT_EQ(r.transitions->size(), 2);
    const auto &close = r.transitions->at(0);
    EXPECT_EQ(close.id, 2);
    EXPECT_EQ(close.to->id, u"10000"_s);
    EXPECT_EQ(close.to->statusCategory->id, 1);
    EXPECT_EQ(close.fields->toList().size(), 1);
    EXPECT_EQ(r.transitions->at(1).fields->toList().size(), 2);
    EXPECT_EQ(r.toJson(), jsonOf(R"({"transitions": [{"id": 2, "name": "Close Issue"},
                                                     {"id": 711, "name": "QA Review"}]})"));
}

TEST(TransitionsModel, idsAndFields)
{
    struct Case {
        const char *body;
        qint64 id;
    };
    const Case read[] = {
        {R"({"id": "31"})", 31},
        {R"({"id": "-4"})", -4},
        {R"({})", -1},
        {R"({"id": null})", -1},
    };
    for (const auto &c : read)
        EXPECT_EQ(readAs(c.body, Transitions::fromJson).id, c.id) << c.body;

    struct Refused {
        const char *body;
        const char *error;
    };
    const Refused refused[] = {
        {R"({"transitions": [{"id": 31}]})", "transitions[0].id: expected text, found integer"},
        {R"({"transitions": [{"id": "3a"}]})", "transitions[0].id: expected a decimal integer, found \"3a\""},
        {R"({"transitions": [{"id": ""}]})", "transitions[0].id: expected a decimal integer, found \"\""},
        {R"({"transitions": [{"id": "99999999999999999999"}]})",
         "transitions[0].id: expected a decimal integer, found \"99999999999999999999\""},
        {R"({"transitions": [{"to": {"statusCategory": {"id": "1"}}}]})",
         "transitions[0].to.statusCategory.id: expected integer, found text"},
        {R"({"transitions": [{"to": {"id": 3}}]})", "transitions[0].to.id: expected text, found integer"},
        {R"({"transitions": [{"description": 1}]})", "transitions[0].description: expected text, found integer"},
        {R"({"transitions": [{"fields": []}]})", "transitions[0].fields: expected object, found list"},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(c.body, TransitionDestinationResponse::fromJson), QString::fromUtf8(c.error)) << c.body;

    EXPECT_FALSE(readAs(R"({"id": "1"})", Transitions::fromJson).fields);
    const auto empty = readAs(R"({"id": "1", "fields": {}})", Transitions::fromJson);
    ASSERT_TRUE(empty.fields);
    EXPECT_TRUE(empty.fields->toList().isEmpty());
    EXPECT_EQ(readAs(R"({"id": "7", "name": "Go", "to": {"name": "Done"}})", Transitions::fromJson).toJson(),
              jsonOf(R"({"id": 7, "name": "Go"})"));

    const auto none = readAs("{}", TransitionDestinationResponse::fromJson);
    EXPECT_FALSE(none.transitions);
    EXPECT_EQ(none.toJson(), jsonOf("{}"));
}

} // namespace field_order_transitions_test
