#pragma once

// What a form sends for a chosen item or a list of chosen items, by the
// field's value kind, lookup kind, row kind, form and the site's kind (Jira
// Cloud or Data Center). Pure functions of their arguments.

#include "app/core_widgets/fields/models/field_item.h"
#include "app/enum/field_api_type_enum.h"
#include "app/enum/field_type.h"
#include "app/enum/field_value_type_enum.h"
#include "app/enum/screens_enum.h"

#include <QString>

#include <optional>

namespace orvane::fields {

// The text form of a value: a text as it is, numbers and flags written out,
// lists and maps as compact JSON; absent for null.
std::optional<QString> textForm(const json::JsonValue &value);

// The id of a candidate: a map's "name" when it has that key, else the first
// of "accountId", "objectKey", "label" and "key" it has, else its "id"; a
// typed item's id.
std::optional<json::JsonValue> itemId(const FieldItem &item);

// The shown name of a candidate, HTML removed: a map's "name", "displayName",
// "value" or "label", else key "- " summary, else "key"; a text itself; a
// typed item's name, else its display name.
QString itemName(const FieldItem &item);

// The server value of one picked item.
std::optional<json::JsonValue> chosenItemServerValue(const FieldItem &item,
                                                     std::optional<FieldValueTypeEnum> valueType,
                                                     std::optional<FieldApiTypeEnum> apiType,
                                                     std::optional<FieldType> fieldType, bool isCloud);

// The server value of a list of chosen items (in their order).
json::JsonValue selectionServerValue(const FieldItems &items, std::optional<FieldValueTypeEnum> valueType,
                                     std::optional<FieldApiTypeEnum> apiType,
                                     std::optional<ScreensEnum> screensType, bool isCloud);

} // namespace orvane::fields
