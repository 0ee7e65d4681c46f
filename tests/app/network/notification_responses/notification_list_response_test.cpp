#include "app/network/notification_responses/notification_list_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

namespace notification_list_response_test {

using namespace orvane::models::notifications;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;

TEST(NotificationListResponse, FixtureReadsAndRoundTrips)
{
    const JsonValue source = fixtureJson(u"notification_responses/dc_notifications.json"_s);
    const auto body = NotificationListResponse::fromJson(source.node());
    ASSERT_TRUE(body.data.has_value());
    EXPECT_EQ(body.data->total, 7);
    EXPECT_EQ(body.data->maxResult, u"20"_s);
    ASSERT_EQ(body.data->values->size(), 2);
    const auto &first = body.data->values->first();
    EXPECT_EQ(first.issueKey, u"PLAT-7"_s);
    EXPECT_EQ(first.isCustomEvent, u"true"_s);
    EXPECT_EQ(first.status->kind(), orvane::json::Kind::Object);
    EXPECT_EQ(memberOf(*first.status, "name"), JsonValue::fromText(u"In Progress"_s));
    EXPECT_EQ(first.notificationDate->left(10), u"2026-12-15"_s);

    const JsonValue written = first.toJson();
    EXPECT_EQ(keysOf(written).first(), u"NotificationDateAsTimestamp"_s);
    EXPECT_EQ(keysOf(written).size(), 11);
    EXPECT_EQ(NotificationListResponse::fromJson(body.toJson().node()), body);
}

TEST(NotificationListResponse, CountWithoutValuesAndWrongTypes)
{
    const auto body = readModel<NotificationListResponse>(R"({"data": {"total": 7}})");
    EXPECT_EQ(body.data->total, 7);
    EXPECT_FALSE(body.data->values.has_value());
    EXPECT_TRUE(sameJson(body.toJson(), R"({"data":{"total":7,"maxResult":null,"values":null,"startAt":null},"status":null})"));

    struct Case {
        const char *body;
        const char *path;
    };
    const Case cases[] = {
        {R"({"data": {"startAt": 0}})", "data.startAt"},
        {R"({"data": {"maxResult": 20}})", "data.maxResult"},
        {R"({"data": {"total": "7"}})", "data.total"},
        {R"({"data": {"values": ["PLAT-7"]}})", "data.values[0]"},
        {R"({"data": {"values": [{"IsCustomEvent": true}]}})", "data.values[0].IsCustomEvent"},
        {R"({"data": []})", "data"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto error = readError<NotificationListResponse>(c.body);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), QString::fromUtf8(c.path));
    }
}

} // namespace notification_list_response_test
