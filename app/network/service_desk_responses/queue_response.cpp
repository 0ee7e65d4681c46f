/*
 * Reads service-desk queues and their issue counts. The Cloud counts are an object whose member
 * names are the queue ids, while the Data Center counts are an array of groups whose items carry
 * id and count in their params. A Queue read here has no count or selection yet; copyWith adds
 * those later.
 */
#include "app/network/service_desk_responses/queue_response.h"

namespace orvane::models::service_desk {

using field_io::readInto;


Queue Queue::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Queue queue;
    readInto(node, "id", queue.id);
    readInto(node, "name", queue.name);
    readInto(node, "jql", queue.jql);
    readInto(node, "completeJql", queue.completeJql);
    readInto(node, "order", queue.order);
    queue.columns = node.optList("columns", field_io::textForm).value_or(QList<QString>{});
    return queue;
}

QueueCloudCount QueueCloudCount::fromJson(const json::Node &node, const QString &queueId)
{
    node.expect(json::Kind::Object);
    QueueCloudCount count;
    count.queueId = queueId;
    // A missing count reads as 0 and then looks the same as a queue without issues.
    count.issueCount = node.optInt("issueCount").value_or(0);
    // The value is only type-checked and then dropped.
    readInto(node, "result", Check<QString>{});
    return count;
}

QueueCloudCountResponse QueueCloudCountResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    QueueCloudCountResponse response;
    node.with("issueCounts", [&response](const json::Node &counts) {
        // Null leaves the list empty instead of being walked as an object.
        if (counts.isNull())
            return;
        counts.forEachMember([&response](std::string_view key, const json::Node &member) {
            member.expect(json::Kind::Object);
            // The queue id exists only as the member's name, so it is passed in beside the value.
            // The view carries its own length, hence pointer and size. {"12": {"issueCount": 3}}
            // gives queueId "12" and issueCount 3, which matches the idText of the queue with id
            // 12.
            response.issueCounts.push_back(
                QueueCloudCount::fromJson(member, QString::fromUtf8(key.data(), qsizetype(key.size()))));
        });
    });
    return response;
}

QueueDCCountConfigurationItem QueueDCCountConfigurationItem::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    QueueDCCountConfigurationItem item;
    readInto(node, "key", item.key);
    readInto(node, "label", item.label);
    readInto(node, "href", Check<QString>{});
    readInto(node, "styleClass", Check<QString>{});
    // Read with object because params is required, while key and label may be absent.
    item.params = node.object("params", [](const json::Node &n) { return QueueDCCountConfigurationItemParams::fromJson(n); });
    return item;
}

QueueDCCount QueueDCCount::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    QueueDCCount group;
    readInto(node, "label", group.label);
    readInto(node, "items", group.items);
    return group;
}

QueueDCCountResponse QueueDCCountResponse::fromJson(const json::Node &node)
{
    QueueDCCountResponse response;
    response.counts = node.items([](const json::Node &e) {
        e.expect(json::Kind::Object);
        return QueueDCCount::fromJson(e);
    });
    return response;
}

} // namespace orvane::models::service_desk
