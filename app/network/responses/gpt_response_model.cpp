/*
 * Reads and writes one frame of the answer stream as nested levels: the wrapper, the response, its
 * choices, and the delta of each choice, which holds the text. Each fromJson checks for an object
 * and passes the inner node to the reader of the next level, and toJson mirrors that path.
 */
#include "app/network/responses/gpt_response_model.h"

namespace orvane::responses::gpt_response_model {

Delta Delta::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Delta d;
    // Optional, so a delta that brings no text still parses.
    d.content = node.optText("content");
    return d;
}

json::JsonValue Delta::toJson() const
{
    json::ObjectWriter o;
    o.add("content", content);
    return std::move(o).build();
}

Choice Choice::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Choice c;
    c.index = node.optInt("index");
    // Read with object, not optObject: a choice must carry a delta, even one without content.
    c.delta = node.object("delta", Delta::fromJson);
    // This value and finish_reason stay raw JSON, with no type imposed on them.
    c.logprobs = node.optValue("logprobs");
    c.finishReason = node.optValue("finish_reason");
    return c;
}

json::JsonValue Choice::toJson() const
{
    json::ObjectWriter o;
    // An absent logprobs or finish_reason is written as a default JsonValue, an explicit null, so
    // both keys are in the output.
    o.add("index", index)
        .add("delta", delta.toJson())
        .add("logprobs", logprobs.value_or(json::JsonValue()))
        .add("finish_reason", finishReason.value_or(json::JsonValue()));
    return std::move(o).build();
}

GptResponse GptResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    GptResponse r;
    r.id = node.optText("id");
    r.object = node.optText("object");
    r.created = node.optInt("created");
    r.model = node.optText("model");
    r.systemFingerprint = node.optText("system_fingerprint");
    r.choices = node.list("choices", Choice::fromJson);
    return r;
}

json::JsonValue GptResponse::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id)
        .add("object", object)
        .add("created", created)
        .add("model", model)
        .add("system_fingerprint", systemFingerprint)
        .add("choices", json::writeList(choices, [](const Choice &c) { return c.toJson(); }));
    return std::move(o).build();
}

GptResponseModel GptResponseModel::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    GptResponseModel m;
    m.gptResponse = node.object("gptResponse", GptResponse::fromJson);
    return m;
}

json::JsonValue GptResponseModel::toJson() const
{
    json::ObjectWriter o;
    o.add("gptResponse", gptResponse.toJson());
    return std::move(o).build();
}

} // namespace orvane::responses::gpt_response_model
