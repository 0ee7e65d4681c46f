#pragma once

// One frame of the AI assistant's answer stream.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::gpt_response_model {

struct Delta {
    std::optional<QString> content; // the next chunk of the answer text

    static Delta fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const Delta &) const = default;
};

struct Choice {
    std::optional<qint64> index;
    Delta delta; // required
    std::optional<json::JsonValue> logprobs;
    std::optional<json::JsonValue> finishReason; // null while the answer goes on

    static Choice fromJson(const json::Node &node);
    // "index", "delta", "logprobs", "finish_reason".
    json::JsonValue toJson() const;
    bool operator==(const Choice &) const = default;
};

struct GptResponse {
    std::optional<QString> id;
    std::optional<QString> object; // "chat.completion.chunk" for an answer chunk
    std::optional<qint64> created;
    std::optional<QString> model;
    std::optional<QString> systemFingerprint;
    QList<Choice> choices; // required

    static GptResponse fromJson(const json::Node &node);
    // "id", "object", "created", "model", "system_fingerprint", "choices".
    json::JsonValue toJson() const;
    bool operator==(const GptResponse &) const = default;
};

struct GptResponseModel {
    GptResponse gptResponse; // required

    static GptResponseModel fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const GptResponseModel &) const = default;
};

} // namespace orvane::responses::gpt_response_model
