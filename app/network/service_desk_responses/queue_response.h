#pragma once

// Service-desk queues and their issue counts, in the Cloud and the Data Center
// shapes. None of these has a writer.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::service_desk {

struct Queue {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> jql;
    std::optional<QString> completeJql;
    std::optional<qint64> order;
    QList<QString> columns; // each element in its text form; empty when absent
    std::optional<qint64> count; // set by copyWith, never read
    std::optional<bool> isSelected; // set by copyWith, never read

    static Queue fromJson(const json::Node &node);

    // Two queues are the same queue when their ids are equal.
    friend bool operator==(const Queue &a, const Queue &b) { return a.id == b.id; }

    Queue copyWith(std::optional<qint64> newCount = std::nullopt,
                   std::optional<bool> newIsSelected = std::nullopt) const
    {
        Queue next = *this;
        if (newCount)
            next.count = newCount;
        if (newIsSelected)
            next.isSelected = newIsSelected;
        return next;
    }

    // The id as text, "-1" when absent (how counts are matched to queues).
    QString idText() const { return id ? QString::number(*id) : QStringLiteral("-1"); }
};

struct QueueCategory {
    std::optional<QString> name;
    QList<Queue> queues;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("name", s.name);
        v("queues", s.queues);
    }
    static QueueCategory fromJson(const json::Node &node) { return field_io::readFields<QueueCategory>(node); }
};

// The Cloud queue list.
struct QueueCloudResponse {
    QList<QueueCategory> categories;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("categories", s.categories);
    }
    static QueueCloudResponse fromJson(const json::Node &node) { return field_io::readFields<QueueCloudResponse>(node); }
};

// The Data Center queue list.
struct QueueDCResponse {
    QList<Queue> queues;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("queues", s.queues);
    }
    static QueueDCResponse fromJson(const json::Node &node) { return field_io::readFields<QueueDCResponse>(node); }
};

// One Cloud count: the member of "issueCounts" keyed by the queue id.
struct QueueCloudCount {
    QString queueId;
    qint64 issueCount = 0;

    static QueueCloudCount fromJson(const json::Node &node, const QString &queueId);
    friend bool operator==(const QueueCloudCount &, const QueueCloudCount &) = default;
};

struct QueueCloudCountResponse {
    QList<QueueCloudCount> issueCounts; // in the body's member order

    static QueueCloudCountResponse fromJson(const json::Node &node);
};

struct QueueDCCountConfigurationItemParams {
    std::optional<QString> count;
    std::optional<QString> entityId; // the queue id as text

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("count", s.count);
        v("entityId", s.entityId);
        v("pageId", Check<QString>{});
    }
    static QueueDCCountConfigurationItemParams fromJson(const json::Node &node)
    {
        return field_io::readFields<QueueDCCountConfigurationItemParams>(node);
    }
};

struct QueueDCCountConfigurationItem {
    std::optional<QString> key;
    std::optional<QString> label;
    QueueDCCountConfigurationItemParams params; // required

    static QueueDCCountConfigurationItem fromJson(const json::Node &node);
};

struct QueueDCCount {
    std::optional<QString> label;
    QList<QueueDCCountConfigurationItem> items;

    static QueueDCCount fromJson(const json::Node &node);
};

// The Data Center counts: the body is a JSON array of count groups.
struct QueueDCCountResponse {
    QList<QueueDCCount> counts;

    static QueueDCCountResponse fromJson(const json::Node &node);
};

} // namespace orvane::models::service_desk
