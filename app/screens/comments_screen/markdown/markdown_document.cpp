/*
 * Turns Markdown into a tree of HTML-like elements and texts, and writes that tree back out as
 * HTML. Each entry point runs cmark-gfm through parseText(), which hands back the parser and its
 * document together; parse() then walks the document with convertChildren() and convert(), which
 * call each other down the levels and append to the list they are given. toHtml() works on the
 * finished tree alone, without cmark. referenceHtml() lets cmark render the same text itself, and
 * containsRawHtml() only looks for HTML nodes. Nesting depth is counted per thread, so one deep
 * branch collapses to text instead of recursing further.
 */
#include "app/screens/comments_screen/markdown/markdown_document.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::markdown {

// A text node leaves its tag empty, so test isText before reading tag, as HtmlWriter::write()
// does.
MarkdownNode MarkdownNode::textNode(QString text)
{
    MarkdownNode n;
    n.isText = true;
    n.text = std::move(text);
    return n;
}

// A void element such as "br" or "img" keeps its children absent rather than empty. Code that
// dereferences children must therefore hold a non-void element.
MarkdownNode MarkdownNode::element(QString tag, bool isVoid)
{
    MarkdownNode n;
    n.tag = std::move(tag);
    if (!isVoid)
        n.children = QList<MarkdownNode>();
    return n;
}

// Returns the first match in insertion order. An attribute with an empty value, like "checked" on
// a task box, comes back as a present empty string, while a missing one gives nullopt, so test for
// presence and not for text.
std::optional<QString> MarkdownNode::attribute(QStringView name) const
{
    for (const auto &[key, value] : attributes)
        if (key == name)
            return value;
    return std::nullopt;
}

namespace {

// The footnote option changes parsing. CMARK_OPT_UNSAFE matters when cmark renders:
// referenceHtml() then writes raw HTML as it stands instead of a placeholder comment.
constexpr int kParseOptions = CMARK_OPT_FOOTNOTES | CMARK_OPT_UNSAFE;
const char *const kExtensions[] = {"table", "strikethrough", "autolink", "tasklist"};

// Owns both cmark objects. They stay together because the document's nodes are read after
// parseText() returns, and referenceHtml() also borrows the extension list that belongs to the
// parser.
struct Parsed {
    cmark_parser *parser = nullptr;
    cmark_node *document = nullptr;
    ~Parsed()
    {
        if (document)
            cmark_node_free(document);
        if (parser)
            cmark_parser_free(parser);
    }
};

std::unique_ptr<Parsed> parseText(const QString &markdown)
{
    // Must come before the lookups below, which find only registered extensions. Repeated calls do
    // nothing more.
    cmark_gfm_core_extensions_ensure_registered();
    auto parsed = std::make_unique<Parsed>();
    parsed->parser = cmark_parser_new(kParseOptions);
    // Extensions have to be attached before any text is fed, since they take part in block
    // parsing. A name that isn't found is skipped, and its syntax then stays ordinary text.
    for (const char *name : kExtensions)
        if (cmark_syntax_extension *ext = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parsed->parser, ext);
    const QByteArray utf8 = markdown.toUtf8();
    cmark_parser_feed(parsed->parser, utf8.constData(), size_t(utf8.size()));
    parsed->document = cmark_parser_finish(parsed->parser);
    return parsed;
}

QString literal(cmark_node *node)
{
    const char *text = cmark_node_get_literal(node);
    return text ? QString::fromUtf8(text) : QString();
}

QString typeName(cmark_node *node)
{
    const char *name = cmark_node_get_type_string(node);
    return name ? QString::fromLatin1(name) : QString();
}

// Tightness is stored on the list, two levels above the paragraph: paragraph, item, list. A
// paragraph elsewhere, say directly in a quote inside an item, doesn't count as tight.
bool inTightList(cmark_node *paragraph)
{
    cmark_node *item = cmark_node_parent(paragraph);
    if (!item || cmark_node_get_type(item) != CMARK_NODE_ITEM)
        return false;
    cmark_node *list = cmark_node_parent(item);
    return list && cmark_node_get_type(list) == CMARK_NODE_LIST && cmark_node_get_list_tight(list);
}

// The plain text under a node: an image's "alt", or a subtree nested too deep
// to convert. Walked with cmark's iterator, so no depth can exhaust the stack.
QString plainText(cmark_node *node)
{
    QString out;
    cmark_iter *iter = cmark_iter_new(node);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node *c = cmark_iter_get_node(iter);
        // Containers are reported on entry and on exit, so only entry counts, or nodes would be
        // handled twice. For an image written as ![a *b*](x) the texts "a " and "b" are collected
        // and the emphasis between them adds nothing, giving "a b".
        if (ev != CMARK_EVENT_ENTER || c == node)
            continue;
        switch (cmark_node_get_type(c)) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_CODE_BLOCK:
        case CMARK_NODE_HTML_INLINE:
        case CMARK_NODE_HTML_BLOCK:
            out += literal(c);
            break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK:
            out += u'\n';
            break;
        default:
            break;
        }
    }
    cmark_iter_free(iter);
    return out;
}

// Declared early because convert() and convertChildren() call each other.
void convertChildren(cmark_node *parent, QList<MarkdownNode> &out);

// Joins neighbouring texts into one node. "a", a soft break and "b" arrive as three cmark nodes
// and leave as the single text "a\nb".
void appendText(QList<MarkdownNode> &out, const QString &text)
{
    if (!out.isEmpty() && out.last().isText)
        out.last().text += text;
    else
        out.append(MarkdownNode::textNode(text));
}

// Appends what one cmark node becomes to out: an element, text, or just its converted children.
// The first switch deals with nodes that need no element of their own; in the second, a case that
// breaks has its children converted at the end, and a case that returns has already finished its
// output.
void convert(cmark_node *node, QList<MarkdownNode> &out)
{
    const cmark_node_type type = cmark_node_get_type(node);
    switch (type) {
    case CMARK_NODE_PARAGRAPH:
        // In a tight list the paragraph's content goes straight into the "li", with no "p" around
        // it, as cmark's own HTML does.
        if (inTightList(node)) {
            convertChildren(node, out);
            return;
        }
        break;
    case CMARK_NODE_TEXT:
        appendText(out, literal(node));
        return;
    case CMARK_NODE_SOFTBREAK:
        appendText(out, u"\n"_s);
        return;
    case CMARK_NODE_HTML_INLINE:
    case CMARK_NODE_HTML_BLOCK:
        // Raw HTML becomes plain text in the tree, so its tags are shown as characters and
        // toHtml() escapes them.
        appendText(out, literal(node));
        return;
    default:
        break;
    }

    const QString name = typeName(node);
    MarkdownNode e;
    switch (type) {
    case CMARK_NODE_PARAGRAPH:
        e = MarkdownNode::element(u"p"_s);
        break;
    case CMARK_NODE_HEADING:
        e = MarkdownNode::element(u"h"_s + QString::number(cmark_node_get_heading_level(node)));
        break;
    case CMARK_NODE_BLOCK_QUOTE:
        e = MarkdownNode::element(u"blockquote"_s);
        break;
    case CMARK_NODE_LIST:
        if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST) {
            e = MarkdownNode::element(u"ol"_s);
            const int start = cmark_node_get_list_start(node);
            // A list starting at 1 carries no attribute; "3. x" gives start="3", and a list from 0
            // gives start="0".
            if (start != 1)
                e.attributes.append({u"start"_s, QString::number(start)});
        } else {
            e = MarkdownNode::element(u"ul"_s);
        }
        break;
    case CMARK_NODE_ITEM:
        e = MarkdownNode::element(u"li"_s);
        // A task item still has the ordinary item type; only the type string supplied by the
        // extension tells it apart.
        if (name == u"tasklist") {
            MarkdownNode box = MarkdownNode::element(u"input"_s, true);
            box.attributes.append({u"type"_s, u"checkbox"_s});
            if (cmark_gfm_extensions_get_tasklist_item_checked(node))
                box.attributes.append({u"checked"_s, QString()});
            box.attributes.append({u"disabled"_s, QString()});
            // The box is added now so that it precedes the item's content, which the call at the
            // end of convert() appends after it.
            e.children->append(box);
        }
        break;
    case CMARK_NODE_CODE_BLOCK: {
        e = MarkdownNode::element(u"pre"_s);
        MarkdownNode code = MarkdownNode::element(u"code"_s);
        const char *info = cmark_node_get_fence_info(node);
        // Only the first word of the fence info names the language: "cpp numbered" gives
        // "language-cpp". Skipping empty sections ignores leading spaces, and an indented block,
        // which has no info, gets no class.
        const QString language = info ? QString::fromUtf8(info).section(u' ', 0, 0, QString::SectionSkipEmpty) : QString();
        if (!language.isEmpty())
            code.attributes.append({u"class"_s, u"language-"_s + language});
        code.children->append(MarkdownNode::textNode(literal(node)));
        e.children->append(code);
        out.append(e);
        return;
    }
    case CMARK_NODE_THEMATIC_BREAK:
        out.append(MarkdownNode::element(u"hr"_s, true));
        return;
    case CMARK_NODE_LINEBREAK:
        out.append(MarkdownNode::element(u"br"_s, true));
        return;
    case CMARK_NODE_CODE: {
        e = MarkdownNode::element(u"code"_s);
        e.children->append(MarkdownNode::textNode(literal(node)));
        out.append(e);
        return;
    }
    case CMARK_NODE_EMPH:
        e = MarkdownNode::element(u"em"_s);
        break;
    case CMARK_NODE_STRONG:
        e = MarkdownNode::element(u"strong"_s);
        break;
    case CMARK_NODE_LINK: {
        e = MarkdownNode::element(u"a"_s);
        e.attributes.append({u"href"_s, QString::fromUtf8(cmark_node_get_url(node))});
        const QString title = QString::fromUtf8(cmark_node_get_title(node));
        if (!title.isEmpty())
            e.attributes.append({u"title"_s, title});
        break;
    }
    case CMARK_NODE_IMAGE: {
        e = MarkdownNode::element(u"img"_s, true);
        e.attributes.append({u"src"_s, QString::fromUtf8(cmark_node_get_url(node))});
        // The image's description is flattened to text here because a void element has no children
        // to hold it.
        e.attributes.append({u"alt"_s, plainText(node)});
        const QString title = QString::fromUtf8(cmark_node_get_title(node));
        if (!title.isEmpty())
            e.attributes.append({u"title"_s, title});
        out.append(e);
        return;
    }
    case CMARK_NODE_FOOTNOTE_REFERENCE: {
        e = MarkdownNode::element(u"sup"_s);
        e.children->append(MarkdownNode::textNode(literal(node)));
        out.append(e);
        return;
    }
    case CMARK_NODE_FOOTNOTE_DEFINITION:
        // A definition's blocks follow the text, where cmark-gfm puts them.
        convertChildren(node, out);
        return;
    default:
        // Extension node types are assigned at run time and can't be case labels, so these nodes
        // are matched by their type string.
        if (name == u"table") {
            e = MarkdownNode::element(u"table"_s);
            const uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
            const uint8_t *aligns = cmark_gfm_extensions_get_table_alignments(node);
            MarkdownNode head = MarkdownNode::element(u"thead"_s);
            MarkdownNode body = MarkdownNode::element(u"tbody"_s);
            for (cmark_node *row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
                const bool header = cmark_gfm_extensions_get_table_row_is_header(row);
                MarkdownNode tr = MarkdownNode::element(u"tr"_s);
                int column = 0;
                for (cmark_node *cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell), ++column) {
                    MarkdownNode td = MarkdownNode::element(header ? u"th"_s : u"td"_s);
                    // Alignment is stored once per column as a letter, or 0 when unspecified. For
                    // ":--|:-:|---" the cells get left, center and no attribute. The bound check
                    // keeps the index inside the array.
                    const uint8_t align = aligns && column < columns ? aligns[column] : 0;
                    if (align == 'l')
                        td.attributes.append({u"align"_s, u"left"_s});
                    else if (align == 'c')
                        td.attributes.append({u"align"_s, u"center"_s});
                    else if (align == 'r')
                        td.attributes.append({u"align"_s, u"right"_s});
                    convertChildren(cell, *td.children);
                    tr.children->append(td);
                }
                (header ? head : body).children->append(tr);
            }
            e.children->append(head);
            // A table with only a header row has no "tbody" at all.
            if (!body.children->isEmpty())
                e.children->append(body);
            out.append(e);
            return;
        }
        if (name == u"strikethrough") {
            e = MarkdownNode::element(u"del"_s);
            break;
        }
        // Anything else gives its content.
        convertChildren(node, out);
        return;
    }
    // Dereferencing children relies on each void kind having returned above; a new void element
    // must do the same.
    convertChildren(node, *e.children);
    out.append(std::move(e));
}

// Past this many levels a subtree is shown as its plain text: hostile nesting
// (thousands of quote markers, say) must not exhaust the stack.
constexpr int kMaxNesting = 100;
// Counts the convertChildren() calls now active on this thread, so parses on different threads
// don't use up each other's depth.
thread_local int t_nesting = 0;

void convertChildren(cmark_node *parent, QList<MarkdownNode> &out)
{
    // The document itself takes the first level. With nested quotes, the 100th still gets its
    // "blockquote" element, but its content arrives here with the count at 100 and becomes one
    // text.
    if (t_nesting >= kMaxNesting) {
        appendText(out, plainText(parent));
        return;
    }
    // Tied to the scope so that the count drops again however the function is left; a missed
    // decrement would flatten later parses on the thread.
    struct Level {
        Level() { ++t_nesting; }
        ~Level() { --t_nesting; }
    } level;
    for (cmark_node *c = cmark_node_first_child(parent); c; c = cmark_node_next(c))
        convert(c, out);
}

// ---- HTML as cmark-gfm writes it ----

QString escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"_s; break;
        case '<': out += u"&lt;"_s; break;
        case '>': out += u"&gt;"_s; break;
        case '"': out += u"&quot;"_s; break;
        default: out += c;
        }
    }
    return out;
}

// Encodes an address byte by byte from its UTF-8 form, so "é" becomes "%C3%A9". A percent sign
// passes through, which keeps an existing "%20" from being encoded twice.
QString escapeHref(const QString &href)
{
    static const char *safe = "-_.+!*(),%#@?=;:/,$~'&";
    QString out;
    const QByteArray bytes = href.toUtf8();
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '&') {
            out += u"&amp;"_s;
        } else if (c == '\'') {
            out += u"&#x27;"_s;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   (c < 128 && std::strchr(safe, c))) {
            out += QChar(c);
        } else {
            // Padding keeps two hex digits for small bytes: a tab is "%09", not "%9".
            out += u'%' + QString::number(c, 16).toUpper().rightJustified(2, u'0');
        }
    }
    return out;
}

struct HtmlWriter {
    QString out;
    // Starts a new line only when the output isn't already at one, so adjacent blocks don't leave
    // blank lines between them.
    void cr()
    {
        if (!out.isEmpty() && !out.endsWith(u'\n'))
            out += u'\n';
    }
    void attributes(const MarkdownNode &n)
    {
        for (const auto &[key, value] : n.attributes) {
            const bool url = key == u"href" || key == u"src";
            out += u' ' + key + u"=\""_s + (url ? escapeHref(value) : escapeHtml(value)) + u'"';
        }
    }
    void children(const MarkdownNode &n)
    {
        if (n.children)
            for (const auto &c : *n.children)
                write(c);
    }
    // The branches differ mainly in where line breaks go, since whitespace is part of the output.
    // Depth is bounded for trees from parse(), whose nesting is already limited.
    void write(const MarkdownNode &n)
    {
        if (n.isText) {
            out += escapeHtml(n.text);
            return;
        }
        const QString &t = n.tag;
        // Requiring a digit after "h" keeps "hr" out of this branch.
        if (t == u"p" || (t.size() == 2 && t[0] == u'h' && t[1].isDigit())) {
            cr();
            out += u'<' + t + u'>';
            children(n);
            out += u"</"_s + t + u">\n"_s;
        } else if (t == u"blockquote" || t == u"ul" || t == u"ol" || t == u"table" || t == u"thead" ||
                   t == u"tbody" || t == u"tr") {
            cr();
            out += u'<' + t;
            attributes(n);
            out += u">\n"_s;
            children(n);
            cr();
            out += u"</"_s + t + u">\n"_s;
        } else if (t == u"li") {
            cr();
            out += u"<li>"_s;
            children(n);
            out += u"</li>\n"_s;
        } else if (t == u"th" || t == u"td") {
            cr();
            out += u'<' + t;
            attributes(n);
            out += u'>';
            children(n);
            out += u"</"_s + t + u">\n"_s;
        } else if (t == u"pre") {
            cr();
            out += u"<pre>"_s;
            children(n);
            out += u"</pre>\n"_s;
        } else if (t == u"hr") {
            cr();
            out += u"<hr />\n"_s;
        } else if (t == u"br") {
            out += u"<br />\n"_s;
        } else if (t == u"img" || t == u"input") {
            out += u'<' + t;
            attributes(n);
            // The space after a task box separates it from the item's text.
            out += t == u"input" ? u" /> "_s : u" />"_s;
        } else {
            // Inline elements and the "code" inside "pre" are written without added line breaks,
            // because any would become part of the shown text.
            out += u'<' + t;
            attributes(n);
            out += u'>';
            children(n);
            out += u"</"_s + t + u'>';
        }
    }
};

} // namespace

QList<MarkdownNode> MarkdownParser::parse(const QString &markdown)
{
    QList<MarkdownNode> out;
    if (markdown.isEmpty())
        return out;
    const auto parsed = parseText(markdown);
    convertChildren(parsed->document, out);
    return out;
}

// Raw HTML makes this differ from referenceHtml(): an inline <b> comes out here as &lt;b&gt;, and
// there unchanged.
QString MarkdownParser::toHtml(const QList<MarkdownNode> &nodes)
{
    HtmlWriter writer;
    for (const auto &n : nodes)
        writer.write(n);
    return writer.out;
}

bool MarkdownParser::containsRawHtml(const QString &markdown)
{
    const auto parsed = parseText(markdown);
    cmark_iter *iter = cmark_iter_new(parsed->document);
    bool found = false;
    // Checks found before advancing, so the walk ends at the first HTML node. HTML-looking text
    // inside code is a code node and doesn't count.
    for (cmark_event_type ev; !found && (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        const cmark_node_type type = cmark_node_get_type(cmark_iter_get_node(iter));
        found = ev == CMARK_EVENT_ENTER && (type == CMARK_NODE_HTML_BLOCK || type == CMARK_NODE_HTML_INLINE);
    }
    cmark_iter_free(iter);
    return found;
}

QString MarkdownParser::referenceHtml(const QString &markdown)
{
    const auto parsed = parseText(markdown);
    char *html = cmark_render_html(parsed->document, kParseOptions, cmark_parser_get_syntax_extensions(parsed->parser));
    const QString out = QString::fromUtf8(html);
    // The rendered string comes from cmark's allocator and must go back to it. It has been copied
    // into out by then.
    cmark_get_default_mem_allocator()->free(html);
    return out;
}

} // namespace orvane::markdown
