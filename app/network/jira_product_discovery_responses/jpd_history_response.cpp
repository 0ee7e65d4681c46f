/*
 * Turns the reply of an idea's change history into the value types of its header. Parsing runs
 * from the outside in: JPDHistoryResponse::fromJson starts it and nested values are read through
 * the member tables. Two readers look up one more key by hand after the table, for a part that
 * must have the right type but has no place in the result.
 */
#include "app/network/jira_product_discovery_responses/jpd_history_response.h"

namespace orvane::responses::jpd_history_response {

using jpd::readMembers;

namespace {

// The changed field's schema: checked, not kept.
struct FieldSchema {
    std::optional<QString> type;
    std::optional<QString> customFieldType;

    static FieldSchema fromJson(const json::Node &node) { return readMembers<FieldSchema>(node); }
    static auto members()
    {
        return std::tuple{jpd::member("type", &FieldSchema::type),
                          jpd::member("customFieldType", &FieldSchema::customFieldType)};
    }
};

} // namespace

FieldChange FieldChange::fromJson(const json::Node &node)
{
    FieldChange out = readMembers<FieldChange>(node);
    // categoryId is not in members(), so the table does not look at it; the guard leaves a null
    // node at the empty change already built.
    if (!node.isNull())
        (void)node.optInt("categoryId"); // a status's category: checked, not kept
    return out;
}

AvatarUrls AvatarUrls::fromJson(const json::Node &node) { return readMembers<AvatarUrls>(node); }

Actor Actor::fromJson(const json::Node &node) { return readMembers<Actor>(node); }

JPDHistoryNode JPDHistoryNode::fromJson(const json::Node &node)
{
    JPDHistoryNode out = readMembers<JPDHistoryNode>(node);
    // Only the outcome of parsing the schema counts: a wrongly typed part in it fails this node's
    // read, although the node keeps nothing of it.
    if (!node.isNull())
        (void)node.optObject("fieldSchema", &FieldSchema::fromJson);
    return out;
}

JPDHistory JPDHistory::fromJson(const json::Node &node) { return readMembers<JPDHistory>(node); }

JPDHistoryViewIssue JPDHistoryViewIssue::fromJson(const json::Node &node)
{
    return readMembers<JPDHistoryViewIssue>(node);
}

JPDHistoryData JPDHistoryData::fromJson(const json::Node &node) { return readMembers<JPDHistoryData>(node); }

JPDHistoryResponse JPDHistoryResponse::fromJson(const json::Node &node)
{
    return readMembers<JPDHistoryResponse>(node);
}

} // namespace orvane::responses::jpd_history_response
