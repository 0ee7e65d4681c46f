#pragma once

// The data as appended to the assistant's prompts: a JSON value in
// plain map form ({key: value, key: value}, lists in square brackets, texts
// without quotes, null as the word null).

#include "app/core/json/json.h"

#include <QString>

namespace orvane::chat_with_ai {

QString plainMapText(const json::Node &node);

} // namespace orvane::chat_with_ai
