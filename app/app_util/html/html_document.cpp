/*
 * Parses HTML text with gumbo and gives read-only access to the tree: node kinds, names,
 * attributes, text, markup and matches for a small selector language. A document owns both the
 * UTF-8 bytes and gumbo's output, while a node is only a pointer into that output, so nodes must
 * not be used after their document is gone. Selecting turns the selector into a chain of
 * compounds, walks the descendants in document order and checks each element against the chain
 * through its ancestors. Text and markup come from recursive walks bounded by the same depth
 * limit. The entity helpers work on plain strings, decoding by way of a throwaway document.
 */
#include "app/app_util/html/html_document.h"

#include <gumbo.h>

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvane::html {

namespace {

const GumboNode *node(const GumboInternalNode *n) { return reinterpret_cast<const GumboNode *>(n); }
const GumboInternalNode *wrap(const GumboNode *n) { return reinterpret_cast<const GumboInternalNode *>(n); }

// A null pointer gives a null string, so callers can pass gumbo's strings on unchecked.
QString fromUtf8(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// Null means the node cannot have children (text, comment, null node), whereas an element without
// content gives a vector of length 0. Template nodes keep their data in the same union member as
// elements.
const GumboVector *childVector(const GumboNode *n)
{
    if (!n)
        return nullptr;
    switch (n->type) {
    case GUMBO_NODE_DOCUMENT:
        return &n->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return &n->v.element.children;
    default:
        return nullptr;
    }
}

// Elements that have no end tag; serialize() stops after their start tag.
bool isVoidTag(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED: case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK: case GUMBO_TAG_META: case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK: case GUMBO_TAG_WBR:
        return true;
    default:
        return false;
    }
}

// The parser leaves entities in these elements undecoded, so their text must be written back
// unescaped: a script holding "a<b" would otherwise come out as "a&lt;b".
bool isRawTextTag(GumboTag tag)
{
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_XMP
        || tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_NOEMBED || tag == GUMBO_TAG_NOFRAMES
        || tag == GUMBO_TAG_PLAINTEXT;
}

QString elementName(const GumboElement &el)
{
    if (el.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(el.tag));
    // Gumbo has no name for tags outside its table, so the name is cut from the source. The piece
    // is copied because the call below narrows it in place: "<My-Tag x=1>" becomes "My-Tag",
    // returned as "my-tag". This reads the document's source bytes, which must still be alive.
    GumboStringPiece original = el.original_tag;
    if (!original.data || original.length == 0)
        return QString();
    gumbo_tag_from_original_text(&original);
    return QString::fromUtf8(original.data, qsizetype(original.length)).toLower();
}

// One simple selector: tag, classes, id and attribute tests.
struct Compound {
    // Empty when the selector names no tag or uses "*"; any element then passes the tag test.
    QString tag;
    QStringList classes;
    QString id;
    // A value of nullopt asks only that the attribute is present; an empty string asks for an
    // empty value.
    QList<std::pair<QString, std::optional<QString>>> attrs;
    // Once false, the compound matches nothing, and so neither does a chain containing it.
    bool valid = true;
};

// Splits a selector at white space into compounds, outermost first; a blank selector gives an
// empty list, which matches nothing. 'div.note[data-k="a b"]' gives one compound with tag "div",
// class "note" and the pair data-k, "a b". Only the descendant relation is supported: "div > p"
// gives three compounds of which the middle one is invalid, so it finds nothing.
QList<Compound> parseSelector(QStringView s)
{
    QList<Compound> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // The colon counts as part of a name, so prefixed tags such as "ac:link" can be selected;
    // pseudo-classes are therefore not recognised.
    auto isName = [](QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':'; };
    auto readName = [&]() {
        const qsizetype start = i;
        while (i < n && isName(s[i]))
            ++i;
        return s.mid(start, i - start).toString();
    };
    while (i < n) {
        while (i < n && s[i].isSpace())
            ++i;
        if (i >= n)
            break;
        Compound c;
        if (s[i] == u'*')
            ++i;
        else if (isName(s[i]))
            c.tag = readName().toLower();
        while (i < n && !s[i].isSpace()) {
            const QChar ch = s[i++];
            if (ch == u'.') {
                c.classes << readName();
            } else if (ch == u'#') {
                c.id = readName();
            } else if (ch == u'[') {
                const QString name = readName().toLower();
                std::optional<QString> value;
                if (i < n && s[i] == u'=') {
                    ++i;
                    if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
                        const QChar quote = s[i++];
                        const qsizetype start = i;
                        // Runs to the matching quote, so a quoted value may hold spaces and "]".
                        while (i < n && s[i] != quote)
                            ++i;
                        value = s.mid(start, i - start).toString();
                        if (i < n)
                            ++i;
                    } else {
                        const qsizetype start = i;
                        while (i < n && s[i] != u']')
                            ++i;
                        value = s.mid(start, i - start).toString();
                    }
                }
                // The bracket must close right after the name or value; other operators such as
                // "~=" end up here and invalidate the compound.
                if (i < n && s[i] == u']')
                    ++i;
                else
                    c.valid = false;
                c.attrs.append({name, value});
            } else {
                c.valid = false;
                break;
            }
        }
        out.append(c);
    }
    return out;
}

// Tag names are compared exactly, which works because both sides are already lower case. Ids,
// classes and attribute values are case-sensitive, and a missing id attribute counts as different.
bool matchesCompound(const HtmlNode &n, const Compound &c)
{
    if (!c.valid || !n.isElement())
        return false;
    if (!c.tag.isEmpty() && n.tagName() != c.tag)
        return false;
    if (!c.id.isEmpty() && n.attribute(u"id") != c.id)
        return false;
    for (const QString &cls : c.classes)
        if (!n.hasClass(cls))
            return false;
    for (const auto &[name, value] : c.attrs) {
        const auto actual = n.attribute(name);
        if (!actual || (value && *actual != *value))
            return false;
    }
    return true;
}

// Matches from right to left: the last compound must fit the node itself, the others its ancestors
// in order. Taking the nearest fitting ancestor each time is enough, since it leaves the most
// ancestors for the rest. For "div p" and a p inside a section inside a div, k starts at 0, the
// section is passed over, the div lowers k to -1 and the chain matches.
bool matchesChain(const HtmlNode &n, const QList<Compound> &chain, const HtmlNode &scope)
{
    if (chain.isEmpty() || !matchesCompound(n, chain.last()))
        return false;
    qsizetype k = chain.size() - 2;
    HtmlNode up = n.parentElement();
    // The scope itself is not tested, so selecting "div p" from a div needs another div between it
    // and the p. A null scope lets the walk run up to the outermost element.
    while (k >= 0 && up && !(scope && up == scope)) {
        if (matchesCompound(up, chain[k]))
            --k;
        up = up.parentElement();
    }
    return k < 0;
}

void serialize(const GumboNode *n, QString &out, int depth);

void serializeChildren(const GumboNode *n, QString &out, int depth)
{
    const GumboVector *kids = childVector(n);
    // Beyond the limit the children are dropped, while the enclosing element still gets its tags.
    if (!kids || depth > kMaxHtmlDepth)
        return;
    for (unsigned i = 0; i < kids->length; ++i)
        serialize(static_cast<const GumboNode *>(kids->data[i]), out, depth + 1);
}

void serialize(const GumboNode *n, QString &out, int depth)
{
    switch (n->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE: {
        const QString text = fromUtf8(n->v.text.text);
        const GumboNode *p = n->parent;
        if (p && p->type == GUMBO_NODE_ELEMENT && isRawTextTag(p->v.element.tag))
            out += text;
        else
            out += escapeHtml(text);
        break;
    }
    case GUMBO_NODE_CDATA:
        out += u"<![CDATA["_s + fromUtf8(n->v.text.text) + u"]]>"_s;
        break;
    case GUMBO_NODE_COMMENT:
        out += u"<!--"_s + fromUtf8(n->v.text.text) + u"-->"_s;
        break;
    // Only the children are written, so a doctype does not appear in the markup.
    case GUMBO_NODE_DOCUMENT:
        serializeChildren(n, out, depth);
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement &el = n->v.element;
        const QString name = elementName(el);
        out += u'<' + name;
        for (unsigned i = 0; i < el.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(el.attributes.data[i]);
            // Quotes are escaped here because the value is placed between double quotes.
            out += u' ' + fromUtf8(a->name) + u"=\""_s + escapeHtml(fromUtf8(a->value), true) + u'"';
        }
        out += u'>';
        if (isVoidTag(el.tag))
            break;
        serializeChildren(n, out, depth);
        out += u"</"_s + name + u'>';
        break;
    }
    }
}

// Joins the text of all descendants without separators, so "a<br>b" gives "ab". Script and style
// contents are included, comments are not.
void collectText(const GumboNode *n, QString &out, int depth)
{
    if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA) {
        out += fromUtf8(n->v.text.text);
        return;
    }
    const GumboVector *kids = childVector(n);
    if (!kids || depth > kMaxHtmlDepth)
        return;
    for (unsigned i = 0; i < kids->length; ++i)
        collectText(static_cast<const GumboNode *>(kids->data[i]), out, depth + 1);
}

// Visits the node's descendants, parents before their children, so results are in document order;
// the starting node is never a result. With firstOnly set, `out` must be empty at the start,
// because its filling is what stops the search.
void selectInto(const HtmlNode &n, const QList<Compound> &chain, const HtmlNode &scope,
                QList<HtmlNode> &out, bool firstOnly, int depth)
{
    if (depth > kMaxHtmlDepth)
        return;
    const GumboVector *kids = childVector(node(n.raw()));
    if (!kids)
        return;
    for (unsigned i = 0; i < kids->length; ++i) {
        HtmlNode child(wrap(static_cast<const GumboNode *>(kids->data[i])));
        if (!child.isElement())
            continue;
        if (matchesChain(child, chain, scope)) {
            out.append(child);
            if (firstOnly)
                return;
        }
        selectInto(child, chain, scope, out, firstOnly, depth + 1);
        // A match found deeper down has to end this level's loop too.
        if (firstOnly && !out.isEmpty())
            return;
    }
}

} // namespace

// White space and CDATA count as text and templates as elements, so callers need not know gumbo's
// finer kinds.
HtmlNode::Type HtmlNode::type() const
{
    const GumboNode *n = node(m_node);
    if (!n)
        return Type::None;
    switch (n->type) {
    case GUMBO_NODE_DOCUMENT:
        return Type::Document;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return Type::Element;
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        return Type::Text;
    case GUMBO_NODE_COMMENT:
        return Type::Comment;
    }
    return Type::Other;
}

QString HtmlNode::tagName() const
{
    if (!isElement())
        return QString();
    return elementName(node(m_node)->v.element);
}

bool HtmlNode::is(QStringView tag) const
{
    return isElement() && tagName().compare(tag, Qt::CaseInsensitive) == 0;
}

// The node's own text, empty for elements; textContent() gathers that of descendants.
QString HtmlNode::text() const
{
    return isText() ? fromUtf8(node(m_node)->v.text.text) : QString();
}

QList<std::pair<QString, QString>> HtmlNode::attributes() const
{
    QList<std::pair<QString, QString>> out;
    if (!isElement())
        return out;
    const GumboVector &attrs = node(m_node)->v.element.attributes;
    for (unsigned i = 0; i < attrs.length; ++i) {
        const auto *a = static_cast<const GumboAttribute *>(attrs.data[i]);
        out.append({fromUtf8(a->name), fromUtf8(a->value)});
    }
    return out;
}

// Returns nullopt when the attribute is absent, but an empty string when it is present without a
// value, as in "<input disabled>".
std::optional<QString> HtmlNode::attribute(QStringView name) const
{
    if (!isElement())
        return std::nullopt;
    const GumboVector &attrs = node(m_node)->v.element.attributes;
    for (unsigned i = 0; i < attrs.length; ++i) {
        const auto *a = static_cast<const GumboAttribute *>(attrs.data[i]);
        if (name.compare(QString::fromUtf8(a->name), Qt::CaseInsensitive) == 0)
            return fromUtf8(a->value);
    }
    return std::nullopt;
}

QStringList HtmlNode::classList() const
{
    static const QRegularExpression blanks(u"\\s+"_s);
    return attribute(u"class").value_or(QString()).split(blanks, Qt::SkipEmptyParts);
}

bool HtmlNode::hasClass(QStringView name) const
{
    const QStringList classes = classList();
    return std::any_of(classes.cbegin(), classes.cend(), [&](const QString &c) { return c == name; });
}

// Includes text and comment nodes, not just elements.
QList<HtmlNode> HtmlNode::children() const
{
    QList<HtmlNode> out;
    const GumboVector *kids = childVector(node(m_node));
    if (!kids)
        return out;
    out.reserve(kids->length);
    for (unsigned i = 0; i < kids->length; ++i)
        out.append(HtmlNode(wrap(static_cast<const GumboNode *>(kids->data[i]))));
    return out;
}

qsizetype HtmlNode::childCount() const
{
    const GumboVector *kids = childVector(node(m_node));
    return kids ? qsizetype(kids->length) : 0;
}

HtmlNode HtmlNode::parent() const
{
    return m_node ? HtmlNode(wrap(node(m_node)->parent)) : HtmlNode();
}

// The html element's parent is the document, which is not an element, so the result is a null node
// there; this ends the ancestor walk in matchesChain().
HtmlNode HtmlNode::parentElement() const
{
    HtmlNode p = parent();
    return p.isElement() ? p : HtmlNode();
}

QString HtmlNode::textContent() const
{
    QString out;
    if (m_node)
        collectText(node(m_node), out, 0);
    return out;
}

QString HtmlNode::innerHtml() const
{
    QString out;
    if (m_node)
        serializeChildren(node(m_node), out, 0);
    return out;
}

QString HtmlNode::outerHtml() const
{
    QString out;
    if (m_node)
        serialize(node(m_node), out, 0);
    return out;
}

QList<HtmlNode> HtmlNode::select(QStringView selector) const
{
    QList<HtmlNode> out;
    const QList<Compound> chain = parseSelector(selector);
    if (m_node && !chain.isEmpty())
        selectInto(*this, chain, *this, out, false, 0);
    return out;
}

HtmlNode HtmlNode::selectFirst(QStringView selector) const
{
    QList<HtmlNode> out;
    const QList<Compound> chain = parseSelector(selector);
    if (m_node && !chain.isEmpty())
        selectInto(*this, chain, *this, out, true, 0);
    return out.isEmpty() ? HtmlNode() : out.first();
}

// Unlike select(), tests the node itself and takes every ancestor into account.
bool HtmlNode::matches(QStringView selector) const
{
    return matchesChain(*this, parseSelector(selector), HtmlNode());
}

struct HtmlDocument::Impl {
    QByteArray source;   // gumbo's tree points into it
    GumboOutput *output = nullptr;
    // The body runs before the members are destroyed, so the tree is released while its source
    // still exists. The options must be those used for parsing, as they carry the deallocator.
    ~Impl()
    {
        if (output)
            gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

HtmlDocument HtmlDocument::parse(const QString &html)
{
    HtmlDocument doc;
    doc.m_impl = std::make_unique<Impl>();
    // The bytes are stored before parsing and must not change afterwards, since tag names are
    // later read from them.
    doc.m_impl->source = html.toUtf8();
    doc.m_impl->output = gumbo_parse_with_options(&kGumboDefaultOptions, doc.m_impl->source.constData(),
                                                  size_t(doc.m_impl->source.size()));
    return doc;
}

// Defaulted here because Impl is complete only in this file. A move hands over the pointer and
// leaves Impl where it is, so existing nodes stay valid with the new owner.
HtmlDocument::HtmlDocument(HtmlDocument &&) noexcept = default;
HtmlDocument &HtmlDocument::operator=(HtmlDocument &&) noexcept = default;
HtmlDocument::~HtmlDocument() = default;

// The document node, one level above the html element; null for a document that was never parsed
// or was moved from.
HtmlNode HtmlDocument::root() const
{
    return m_impl && m_impl->output ? HtmlNode(wrap(m_impl->output->document)) : HtmlNode();
}

// The parser supplies html and body when the input lacks them, so "<b>x</b>" is found under a
// body. A frameset page has none and gives a null node.
HtmlNode HtmlDocument::body() const
{
    if (!m_impl || !m_impl->output)
        return HtmlNode();
    HtmlNode html(wrap(m_impl->output->root));
    for (const HtmlNode &child : html.children())
        if (child.is(u"body"))
            return child;
    return HtmlNode();
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString guarded = text;
    // Keeps tags in the input as literal text instead of letting them be parsed: "&amp; <b>" is
    // parsed as "&amp; &lt;b>" and comes back as "& <b>".
    guarded.replace(u'<', u"&lt;"_s);
    // A leading line feed right after <textarea> or <pre> would be eaten; a
    // plain body keeps every character.
    const HtmlDocument doc = HtmlDocument::parse(u"<!DOCTYPE html><body>"_s + guarded);
    return doc.body().textContent();
}

// Escapes each ampersand, even one that begins an entity, so "&lt;" becomes "&amp;lt;" and
// decoding restores the input. Double quotes are replaced only for attribute values.
QString escapeHtml(QStringView text, bool attribute)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"_s; break;
        case '<': out += u"&lt;"_s; break;
        case '>': out += u"&gt;"_s; break;
        case '"':
            if (attribute) {
                out += u"&quot;"_s;
                break;
            }
            out += c;
            break;
        // A no-break space is written by name, so it stays distinguishable from an ordinary space
        // in the markup.
        case 0xA0: out += u"&nbsp;"_s; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace orvane::html
