#pragma once

// HTML → CommonMark with the GitHub table and "~~" extensions: paragraphs,
// headings, lists (nested by indentation), quotes, fenced code for "pre",
// hard breaks, emphasis, inline code, links and images, tables. Text is
// escaped so that it reads back as the same text; white space outside "pre"
// collapses as a browser would show it. Unknown elements give their content.

#include "app/app_util/rich_text/editor_embeds.h"

#include <QString>

namespace orvane::rich_text {

class HtmlToMarkdown
{
public:
    explicit HtmlToMarkdown(ConvertContext context);

    QString convert(const QString &html) const;

    // Escapes Markdown punctuation in inline text; `lineStart` also guards
    // block markers ("#", "-", "+", "1.", ">").
    static QString escapeText(const QString &text, bool lineStart);

private:
    ConvertContext m_context;
};

} // namespace orvane::rich_text
