/*
 * Reads an Insight field, keeping its key and raw content and parsing the other members only to
 * check them.
 */
#include "app/network/responses/insight_field.h"

#include "app/network/responses/allowed_values.h"
#include "app/network/responses/schema.h"

namespace orvane::responses::insight_field {

InsightField InsightField::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    InsightField f;
    // The result is dropped; the full element reader still runs on each allowed value.
    node.optList("allowedValues", allowed_values::AllowedValues::fromJson);
    node.optList("operations", [](const json::Node &n) { return n.toText(); });
    node.optText("autocompleteUrl");
    f.content = node.optValue("content");
    node.optFlag("editable");
    node.optFlag("isRequired");
    f.key = node.optText("key");
    // Read with object, so unlike the members around it the schema must be present.
    node.object("schema", schema::Schema::fromJson);
    node.optText("title");
    return f;
}

} // namespace orvane::responses::insight_field
