#pragma once

// The workflow steps of an issue: the transitions the user may take, whether
// one shows a screen, the fields the JSU workflow app makes required, and the
// request that performs a transition.

#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/responses/transition_destination_response.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::network {

class TransitionsApiCalls
{
public:
    using Transitions = responses::transition_destination_response::Transitions;

    // The transitions with their screen fields; nothing on an error status,
    // with the reason in words in `failure` when given.
    // A body that is no transitions body fails with "Error parsing TRANSITION RESPONSE".
    static QCoro::Task<std::optional<QList<Transitions>>>
    getTransitionsIssueDestinations(qint64 issueId, std::shared_ptr<QString> failure = nullptr);
    // The "hasScreen" of the last listed transition whose id is transitionId;
    // false when none matches, it has none, or the request failed.
    static QCoro::Task<bool> transitionHasScreen(QString issueKey, qint64 transitionId);
    // Performs a transition: {"transition": {"id": "<id>"}} followed by the
    // members of `fields` (a "transition" among them replaces the first one).
    // Resolves to the response, whatever its status; fails (CallbackError, the
    // reason in words) when none came.
    static QCoro::Task<std::optional<ApiResponse>> putTransitionsIssueDestinations(
        QString issueKey, qint64 transitionId, std::optional<QString> className,
        std::optional<json::JsonValue> fields = std::nullopt);
    // The JSU app's required fields of a transition: the body's list on 200 or
    // 201, an empty list on 204; an error status fails (CallbackError).
    static QCoro::Task<QList<json::JsonValue>> getJSURequiredFields(qint64 issueId, qint64 transitionId);

    // The body the transition request sends.
    static json::JsonValue transitionBody(qint64 transitionId, const std::optional<json::JsonValue> &fields);
};

} // namespace orvane::network
