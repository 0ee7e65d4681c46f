#pragma once

// The workflow-transition paths of an issue (REST API version 2 on Cloud and
// Data Center alike).

#include <QString>

#include <optional>

namespace orvane::network {

enum class TransitionsEndpoints {
    putTransitionsIssueDestinations,
    getTransitionHasScreen,
    getTransitionsIssueDestinations,
    getJSURequiredFields,
};

// "TransitionsEndpoints.getJSURequiredFields".
QString toString(TransitionsEndpoints value);

struct TransitionsArgs {
    std::optional<QString> issueId{};
    std::optional<QString> issueKey{};
    std::optional<QString> transitionId{};
};

// The base URL followed by the value's path; arguments percent-encoded, an
// absent one written as "null".
QString getStringPresentation(TransitionsEndpoints value, const QString &baseUrl, const TransitionsArgs &args = {});

} // namespace orvane::network
