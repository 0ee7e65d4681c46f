#pragma once

// The delivery progress of ideas ("/rest/polaris/delivery-data/data"): per
// idea id, the counts of its delivery tickets in the status categories to do,
// in progress and done.

#include "app/core/json/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orvane::responses::polaris_delivery_data {

struct PolarisDeliveryData {
    // A missing date aggregation becomes an empty object.
    explicit PolarisDeliveryData(std::optional<QString> aggregationTimestamp = std::nullopt,
                                 std::optional<json::JsonValue> ideaDateAggregation = std::nullopt,
                                 std::optional<QMap<QString, QList<double>>> ideaToProgressAggregation = std::nullopt);

    std::optional<QMap<QString, QList<double>>> ideaToProgressAggregation;
    std::optional<QString> aggregationTimestamp;
    json::JsonValue ideaDateAggregation; // an object, kept as it came

    // Progress lists take any JSON number; an entry that is not a list of
    // numbers fails the read.
    static PolarisDeliveryData fromJson(const json::Node &node);
    // The progress and the timestamp only when present, then the date aggregation.
    json::JsonValue toJson() const;
    bool operator==(const PolarisDeliveryData &) const = default;
};

} // namespace orvane::responses::polaris_delivery_data
