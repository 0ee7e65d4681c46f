#pragma once

// The event of the Insight object page's bloc.

#include <QString>

#include <variant>

namespace orvane::insight_details {

// Loads the object `objectKey`; every sender sets the two other texts empty
// and they are not read.
struct LoadDetailsRequest {
    QString objectKey;
    QString second;
    QString third;
};

using InsightDetailsScreenEvent = std::variant<LoadDetailsRequest>;

} // namespace orvane::insight_details
