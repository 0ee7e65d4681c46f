#pragma once

// Turns an Atlassian document (the JSON of an idea's description, a comment's
// body or an insight's text) into the blocks the description view draws, one
// map per block in document order:
//
//   {type: "heading", text, size}
//   {type: "paragraph", html, align ("start", "center", "end")}
//   {type: "bulletList" | "orderedList", items: [{marker, html}]}
//   {type: "taskList", items: [{checked, html}]}
//   {type: "decisionList", items: [{decided, html}]}
//   {type: "codeBlock", text}
//   {type: "rule"}
//   {type: "panel", color, html}
//   {type: "media", url, width, height}
//   {type: "layout", columns: [{flex, blocks}]}
//   {type: "date" | "emoji", text}
//   {type: "inlineCard", key}
//   {type: "unsupported", text}
//
// A node that cannot be read (a missing key, a value of another kind, an
// empty list where a first child is needed) yields no block; its neighbours
// are unaffected. Paragraph texts are rich text in which every character of
// the document is escaped: nothing in a document is interpreted as markup and
// no link is followed.

#include "app/core/json/json.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace orvane::jpd_screen {

struct AdfRenderContext {
    // Where media pictures are downloaded from ("/file/<id>/download" under it).
    QString mediaHost;
    // The locale dates are written in; empty: the current language.
    QString localeName;
    QString unsupportedPrefix = QStringLiteral("Unsupported item type: ");
};

// The blocks of a document given as JSON text; none for an absent text, a text
// that is not a JSON object, or a document without content.
QVariantList renderAdfText(const std::optional<QString> &documentText, const AdfRenderContext &context);
// The same for a document value: an object, or a text holding one.
QVariantList renderAdfValue(const std::optional<json::JsonValue> &document, const AdfRenderContext &context);
QVariantList renderAdfDocument(const json::Node &document, const AdfRenderContext &context);

// The text colour of a "textColor" mark: the digits after "#" read as a
// hexadecimal number plus 0xFF000000, kept to 32 bits; none when they are not
// hexadecimal.
std::optional<quint32> adfTextColour(const QString &colour);

// The moment in the locale's pattern for the "yMMMMd" skeleton, local time.
std::optional<QString> formatAdfDate(qint64 msSinceEpoch, const QString &localeName = {});

// The host media pictures come from (the Atlassian media API by default). It is
// not the site, so picture requests to it carry no site credential.
QString adfMediaHost();
void setAdfMediaHost(const QString &host);

// The context of the running app: the media host, the current language.
AdfRenderContext currentAdfContext();

} // namespace orvane::jpd_screen
