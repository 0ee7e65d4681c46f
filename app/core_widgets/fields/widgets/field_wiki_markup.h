#pragma once

// The rich-text field's conversion of its editor document to the Jira wiki
// markup it stores: the field profile of the shared line renderer (embeds in
// paragraphs of their own, no blank line after lists; plain text that reads
// as markup is escaped, as in a comment).

#include "app/core/either.h"
#include "app/core/json/json.h"

#include <QString>
#include <QVariantMap>

namespace orvane::fields {

// The list form of a delta to wiki markup; mentions take the current
// account's site kind. A list that is no delta is the left side, naming the
// operation at fault.
Either<json::JsonError, QString> convertJsonToMarkdown(const json::JsonValue &delta);
// The inline marks of one run.
QString applyAttributes(const QVariantMap &attributes, const QString &text);
// The text in the default text colour, unless it already holds "color".
QString applyDefaultColort(const QString &text);

} // namespace orvane::fields
