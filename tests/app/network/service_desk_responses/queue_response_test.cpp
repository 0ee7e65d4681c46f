#include "app/network/service_desk_responses/queue_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

namespace queue_response_test {

using namespace orvane::models::service_desk;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;

TEST(QueueResponse, CloudQueuesAndCountsMatchByIdText)
{
    const JsonValue queues = fixtureJson(u"service_desk_responses/cloud_queues.json"_s);
    const auto list = QueueCloudResponse::fromJson(queues.node());
    ASSERT_EQ(list.categories.size(), 2);
    const auto &first = list.categories.first().queues;
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].columns, (QList<QString>{u"issuekey"_s, u"summary"_s, u"status"_s, u"3"_s}));
    EXPECT_TRUE(first[1].columns.isEmpty());
    EXPECT_FALSE(first[0].count.has_value());

    const JsonValue counts = fixtureJson(u"service_desk_responses/cloud_queue_counts.json"_s);
    const auto issueCounts = QueueCloudCountResponse::fromJson(counts.node()).issueCounts;
    ASSERT_EQ(issueCounts.size(), 2);
    EXPECT_EQ(issueCounts[0], (QueueCloudCount{u"2"_s, 4}));
    EXPECT_EQ(issueCounts[1], (QueueCloudCount{u"1"_s, 0}));
    EXPECT_EQ(first[1].idText(), issueCounts[0].queueId);
    EXPECT_EQ(Queue{}.idText(), u"-1"_s);

    EXPECT_TRUE(readModel<QueueCloudCountResponse>("{}").issueCounts.isEmpty());
    EXPECT_TRUE(readModel<QueueCloudResponse>("{}").categories.isEmpty());
}

TEST(QueueResponse, DataCenterQueuesAndCounts)
{
    const JsonValue queues = fixtureJson(u"service_desk_responses/dc_queues.json"_s);
    EXPECT_EQ(QueueDCResponse::fromJson(queues.node()).queues.first().id, 11);

    const JsonValue counts = fixtureJson(u"service_desk_responses/dc_queue_counts.json"_s);
    const auto groups = QueueDCCountResponse::fromJson(counts.node()).counts;
    ASSERT_EQ(groups.size(), 2);
    const auto &items = groups.first().items;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].params.count, u"12"_s);
    EXPECT_EQ(items[0].params.entityId, u"11"_s);
    EXPECT_FALSE(items[1].params.count.has_value());

    EXPECT_EQ(readError<QueueDCCountResponse>(R"([{"items": [{"key": "queue-11"}]}])")->path(), u"[0].items[0].params"_s);
    EXPECT_EQ(readError<QueueDCCountResponse>(R"([{"items": [{"params": {"count": 12}}]}])")->path(),
              u"[0].items[0].params.count"_s);
    EXPECT_EQ(readError<QueueDCCountResponse>(R"({"items": []})")->message(), u"expected list, found object"_s);
}

TEST(QueueResponse, StrictIdsEqualityAndCopy)
{
    EXPECT_EQ(readError<QueueDCResponse>(R"({"queues": [{"id": "5"}]})")->path(), u"queues[0].id"_s);
    EXPECT_EQ(readError<QueueCloudResponse>(R"({"categories": [{"queues": [{"order": 1.5}]}]})")->path(),
              u"categories[0].queues[0].order"_s);

    const auto a = readModel<Queue>(R"({"id": 5, "name": "All"})");
    const auto b = readModel<Queue>(R"({"id": 5, "name": "Other"})");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, readModel<Queue>(R"({"id": 6, "name": "All"})"));

    const auto counted = a.copyWith(12);
    EXPECT_EQ(counted.count, 12);
    EXPECT_FALSE(counted.isSelected.has_value());
    EXPECT_EQ(counted.name, u"All"_s);
    const auto selected = counted.copyWith(std::nullopt, true);
    EXPECT_EQ(selected.count, 12);
    EXPECT_EQ(selected.isSelected, true);
}

} // namespace queue_response_test
