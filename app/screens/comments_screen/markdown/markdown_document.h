#pragma once

// Markdown parsed by cmark-gfm (tables, strikethrough, autolinks, task lists,
// footnotes) into a small element tree of HTML tag names, the shape the view
// builder walks: an element has a tag, attributes in order and, unless it is
// void (img, hr, br, input), a child list; a text node has its text.
//
// The tree follows cmark-gfm's own HTML: "p" is left out inside tight list
// items, a task item's first child is an "input" of type "checkbox" (with
// "checked" when ticked), "ol" carries "start" only when it is not 1, a code
// block is "pre" > "code" (class "language-…" from the info word), a soft
// break is the text "\n", raw HTML (inline or block) is plain text.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orvane::markdown {

struct MarkdownNode {
    bool isText = false;
    QString tag;  // elements
    QString text; // text nodes
    QList<std::pair<QString, QString>> attributes;
    std::optional<QList<MarkdownNode>> children; // absent for void elements

    static MarkdownNode textNode(QString text);
    static MarkdownNode element(QString tag, bool isVoid = false);

    std::optional<QString> attribute(QStringView name) const;
    bool hasAttribute(QStringView name) const { return attribute(name).has_value(); }
    bool operator==(const MarkdownNode &) const = default;
};

class MarkdownParser
{
public:
    // The top-level block nodes of the text; lines may end in "\n", "\r\n" or "\r".
    static QList<MarkdownNode> parse(const QString &markdown);

    // The tree written as cmark-gfm writes its HTML (same escaping, same line
    // breaks), so the two can be compared.
    static QString toHtml(const QList<MarkdownNode> &nodes);
    // Whether the text holds raw HTML (inline or as a block).
    static bool containsRawHtml(const QString &markdown);
    // cmark-gfm's own HTML of the text with the same extensions (raw HTML kept).
    static QString referenceHtml(const QString &markdown);
};

} // namespace orvane::markdown
