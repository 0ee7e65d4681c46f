#pragma once

// A small HTML toolkit over the gumbo HTML5 parser: a parsed document that
// owns the tree, light node views (elements, texts, other nodes), attributes
// in source order, inner and outer HTML, text content, character-reference
// decoding and a small selector language:
//
//   compound   := tag? ( "." class | "#" id | "[" attr ( "=" value )? "]" )*
//   selector   := compound ( " " compound )*        (descendant combinator)
//
// where value is quoted with ' or " or written bare. Tag and attribute names
// compare without regard to case, classes and values exactly.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace orvane::html {

class HtmlSelector;

class HtmlNode
{
public:
    enum class Type { None, Document, Element, Text, Comment, Other };

    HtmlNode() = default;

    Type type() const;
    bool isNull() const { return m_node == nullptr; }
    bool isElement() const { return type() == Type::Element; }
    bool isText() const { return type() == Type::Text; }
    explicit operator bool() const { return m_node != nullptr; }

    // Lower-case local name of an element ("p", "my-tag"); empty otherwise.
    QString tagName() const;
    bool is(QStringView tag) const;
    // Decoded text of a text node (character references resolved); empty otherwise.
    QString text() const;

    QList<std::pair<QString, QString>> attributes() const;
    std::optional<QString> attribute(QStringView name) const;
    bool hasAttribute(QStringView name) const { return attribute(name).has_value(); }
    QStringList classList() const;
    bool hasClass(QStringView name) const;

    QList<HtmlNode> children() const;
    qsizetype childCount() const;
    HtmlNode parent() const;
    HtmlNode parentElement() const;

    // The decoded text of every descendant text node, in order.
    QString textContent() const;
    // Serialised children / the node itself; texts and attribute values are escaped.
    QString innerHtml() const;
    QString outerHtml() const;

    // Descendants (not the node itself) matching the selector, in document order.
    QList<HtmlNode> select(QStringView selector) const;
    HtmlNode selectFirst(QStringView selector) const;
    bool matches(QStringView selector) const;

    friend bool operator==(const HtmlNode &a, const HtmlNode &b) { return a.m_node == b.m_node; }

    // For the toolkit's own use.
    explicit HtmlNode(const GumboInternalNode *node) : m_node(node) {}
    const GumboInternalNode *raw() const { return m_node; }

private:
    const GumboInternalNode *m_node = nullptr;
};

class HtmlDocument
{
public:
    // Parses a whole document the way a browser would (implied html, head, body).
    static HtmlDocument parse(const QString &html);

    HtmlNode root() const;
    HtmlNode body() const;   // null only for an empty tree

    HtmlDocument(HtmlDocument &&) noexcept;
    HtmlDocument &operator=(HtmlDocument &&) noexcept;
    ~HtmlDocument();

private:
    HtmlDocument() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Resolves character references ("&amp;", "&#91;", "&nbsp;") the way an HTML
// text would; markup characters stay as they are.
QString decodeEntities(const QString &text);
// Escapes "&", "<", ">" (and '"' when `attribute`) for HTML output.
QString escapeHtml(QStringView text, bool attribute = false);

// Nodes nested deeper than this are not walked by the toolkit's recursive
// operations (serialising, text content, selecting), so hostile input cannot
// exhaust the stack.
inline constexpr int kMaxHtmlDepth = 400;

} // namespace orvane::html
