#pragma once

// The states of the Insight object page's bloc.

#include "app/network/responses/insight_details_response.h"

#include <variant>

namespace orvane::insight_details {

using InsightDetailsResponse = responses::insight_details_response::InsightDetailsResponse;

struct InsightDetailsScreenInitial {
    friend bool operator==(const InsightDetailsScreenInitial &, const InsightDetailsScreenInitial &) = default;
};
struct InsightDetailsScreenLoading {
    friend bool operator==(const InsightDetailsScreenLoading &, const InsightDetailsScreenLoading &) = default;
};
struct InsightDetailsScreenLoaded {
    InsightDetailsResponse response;
    friend bool operator==(const InsightDetailsScreenLoaded &, const InsightDetailsScreenLoaded &) = default;
};
// The object could not be read; `message` says why in words.
struct InsightDetailsScreenError {
    QString message;
    // The site refused for want of rights (401, 403): only then is the
    // failure told as having no access.
    bool noAccess = false;
    friend bool operator==(const InsightDetailsScreenError &, const InsightDetailsScreenError &) = default;
};

using InsightDetailsScreenState = std::variant<InsightDetailsScreenInitial, InsightDetailsScreenLoading,
                                               InsightDetailsScreenLoaded, InsightDetailsScreenError>;

} // namespace orvane::insight_details
