#include "app/network/board_responses/backlog_data_response.h"

namespace orvane::models::backlog {

using field_io::readInto;

Sprints Sprints::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Sprints sprint;
    readInto(node, "id", sprint.id);
    readInto(node, "name", sprint.name);
    readInto(node, "startDate", sprint.startDate);
    readInto(node, "endDate", sprint.endDate);
    readInto(node, "goal", sprint.goal);
    readInto(node, "state", sprint.state);
    readInto(node, "canUpdateSprint", Check<bool>{});
    readInto(node, "canStartStopSprint", Check<bool>{});
    field_io::readSkipping(node, "issuesIds", sprint.issuesIds);
    return sprint;
}

BacklogDataResponse BacklogDataResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    BacklogDataResponse body;
    field_io::readSkipping(node, "issues", body.issues);
    body.rawJson = RawObject{node.toValue()};
    readInto(node, "rankCustomFieldId", body.rankCustomFieldId);
    field_io::readSkipping(node, "sprints", body.sprints);
    return body;
}

} // namespace orvane::models::backlog
