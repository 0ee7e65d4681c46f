#pragma once

// The HTML Jira renders for a comment or a rich-text field (and a canned
// response) → a delta document for the editor. Every text node carries the
// styles of all its ancestors; paragraphs, items, quotes, headings, code
// blocks and table rows end their line, and the line attributes sit on the
// "\n" that ends it. Preformatted text keeps every line and blank, each line
// ending with "code-block". An issue link reads as its key, without the marks
// Jira adds to show the issue's state. What is not understood is left out;
// the conversion never fails.

#include "app/app_util/rich_text/delta.h"
#include "app/app_util/rich_text/editor_embeds.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::rich_text {

class HtmlToDelta
{
public:
    explicit HtmlToDelta(ConvertContext context);

    Delta convert(const QString &html) const;

    // "#" and three or six hexadecimal digits.
    static bool isHexColor(const QString &text);
    // A colour written as "color: rgb(r, g, b);" (or "background-color")
    // in a style text; components are clamped to 0–255.
    static std::optional<QString> colorFromStyle(const QString &style);
    static std::optional<QString> backgroundColorFromStyle(const QString &style);
    // The text a Jira emoticon image stands for ("smile.png" → ":)").
    static QString emoticonText(const QString &source);

private:
    ConvertContext m_context;
};

} // namespace orvane::rich_text
