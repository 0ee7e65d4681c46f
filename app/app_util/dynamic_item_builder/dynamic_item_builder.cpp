#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"

#include "app/network/app_service/active_account.h"

#include <gumbo.h>

#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::app_util::dynamic_item_detail {

namespace {

using json::JsonValue;
using json::Kind;
using json::Node;

// HTML parsing goes through gumbo; the output tree lives until the guard ends.
class ParsedHtml
{
public:
    explicit ParsedHtml(const QString &html) : m_bytes(html.toUtf8())
    {
        GumboOptions options = kGumboDefaultOptions;
        options.fragment_context = GUMBO_TAG_BODY;
        options.fragment_namespace = GUMBO_NAMESPACE_HTML;
        m_output = gumbo_parse_with_options(&options, m_bytes.constData(), size_t(m_bytes.size()));
    }
    ~ParsedHtml()
    {
        if (m_output)
            gumbo_destroy_output(&kGumboDefaultOptions, m_output);
    }
    ParsedHtml(const ParsedHtml &) = delete;
    ParsedHtml &operator=(const ParsedHtml &) = delete;

    const GumboNode *root() const { return m_output ? m_output->root : nullptr; }

private:
    QByteArray m_bytes;
    GumboOutput *m_output = nullptr;
};

void appendText(const GumboNode *node, QByteArray &out)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        out.append(node->v.text.text);
        break;
    case GUMBO_NODE_DOCUMENT:
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboVector &children =
            node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            appendText(static_cast<const GumboNode *>(children.data[i]), out);
        break;
    }
    default:
        break; // comments
    }
}

const GumboNode *firstImage(const GumboNode *node)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE && node->type != GUMBO_NODE_DOCUMENT)
        return nullptr;
    if (node->type != GUMBO_NODE_DOCUMENT && node->v.element.tag == GUMBO_TAG_IMG)
        return node;
    const GumboVector &children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode *found = firstImage(static_cast<const GumboNode *>(children.data[i])))
            return found;
    }
    return nullptr;
}

// The named references that turn up in Jira's texts, and numeric ones.
QString decodeReferences(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    static const QHash<QString, QString> named{
        {u"amp"_s, u"&"_s},      {u"lt"_s, u"<"_s},       {u"gt"_s, u">"_s},       {u"quot"_s, u"\""_s},
        {u"apos"_s, u"'"_s},     {u"nbsp"_s, u"\u00a0"_s}, {u"copy"_s, u"\u00a9"_s}, {u"reg"_s, u"\u00ae"_s},
        {u"trade"_s, u"\u2122"_s}, {u"hellip"_s, u"\u2026"_s}, {u"mdash"_s, u"\u2014"_s}, {u"ndash"_s, u"\u2013"_s},
        {u"lsquo"_s, u"\u2018"_s}, {u"rsquo"_s, u"\u2019"_s}, {u"ldquo"_s, u"\u201c"_s}, {u"rdquo"_s, u"\u201d"_s},
        {u"bull"_s, u"\u2022"_s}, {u"middot"_s, u"\u00b7"_s}, {u"euro"_s, u"\u20ac"_s}, {u"pound"_s, u"\u00a3"_s},
        {u"yen"_s, u"\u00a5"_s},  {u"cent"_s, u"\u00a2"_s},  {u"sect"_s, u"\u00a7"_s},  {u"deg"_s, u"\u00b0"_s},
        {u"times"_s, u"\u00d7"_s}, {u"divide"_s, u"\u00f7"_s}, {u"laquo"_s, u"\u00ab"_s}, {u"raquo"_s, u"\u00bb"_s},
    };
    static const QRegularExpression reference(u"&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z]{2,8});"_s);
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString body = match.captured(1);
        QString replacement;
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
            const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            replacement = named.value(body);
        }
        if (replacement.isEmpty())
            continue;
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += replacement;
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// A member's text: texts as they are, numbers in decimal, flags as
// "true"/"false"; null, records and lists give the empty text.
QString textOf(const Node &node)
{
    switch (node.kind()) {
    case Kind::Text:
        return node.toText();
    case Kind::Integer:
        return QString::number(node.toInt());
    case Kind::Real:
        return QString::number(node.toReal());
    case Kind::Flag:
        return node.toFlag() ? u"true"_s : u"false"_s;
    default:
        return QString();
    }
}

QString memberText(const Node &record, std::string_view key)
{
    return record.with(key, [](const Node &n) { return textOf(n); });
}

// The first key of `keys` that the record has (null values included).
const char *firstKey(const Node &record, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        if (record.has(k))
            return k;
    }
    return nullptr;
}

const char *firstSetKey(const Node &record, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        if (record.present(k))
            return k;
    }
    return nullptr;
}

QString templateText(const QString &viewTemplate)
{
    QString text = htmlText(viewTemplate);
    text.remove(u'\n');
    text.replace(u"     "_s, u"    "_s);
    text.replace(u"    "_s, u"   "_s);
    text.replace(u"   "_s, u"  "_s);
    text.replace(u"  "_s, u" "_s);
    return text;
}

QString recordRule(const Node &r, bool isLinkedIssue)
{
    if (isLinkedIssue && r.has("key") && r.has("summaryText"))
        return memberText(r, "key") + u"- "_s + memberText(r, "summaryText");
    if (r.has("name"))
        return memberText(r, "name");
    if (r.has("viewTemplate"))
        return templateText(memberText(r, "viewTemplate"));
    if (const char *k = firstKey(r, {"displayName", "value", "label"}))
        return memberText(r, k);
    if (r.has("summary") || r.has("summaryText")) {
        const char *summary = firstSetKey(r, {"summaryText", "summary"});
        return memberText(r, "key") + u"- "_s + (summary ? memberText(r, summary) : QString());
    }
    return memberText(r, "key");
}

} // namespace

QString htmlText(const QString &html)
{
    if (html.isEmpty())
        return html;
    ParsedHtml parsed(html);
    QByteArray out;
    if (parsed.root())
        appendText(parsed.root(), out);
    return decodeReferences(QString::fromUtf8(out));
}

QString recordName(const JsonValue &item, bool isLinkedIssue)
{
    const Node n = item.node();
    if (n.isText())
        return n.toText();
    QString name;
    if (n.isObject())
        name = recordRule(n, isLinkedIssue);
    else
        name = textOf(n);
    if (name.isEmpty()) {
        name = recordDisplayName(item).value_or(QString());
        if (name.isEmpty() && n.isObject() && n.has("key") && n.has("summaryText"))
            name = memberText(n, "key") + u" - "_s + memberText(n, "summaryText");
    }
    return htmlText(name);
}

std::optional<QString> recordDisplayName(const JsonValue &item)
{
    const Node n = item.node();
    if (n.isText())
        return n.toText();
    if (!n.isObject())
        return std::nullopt;
    if (n.has("displayName")) {
        if (!n.present("displayName"))
            return std::nullopt;
        return memberText(n, "displayName");
    }
    if (const char *k = firstSetKey(n, {"name", "value", "label"}))
        return memberText(n, k);
    return std::nullopt;
}

QString recordId(const JsonValue &item)
{
    const Node n = item.node();
    if (!n.isObject())
        return textOf(n);
    if (const char *k = firstKey(n, {"name", "accountId", "objectKey", "label", "key"}))
        return memberText(n, k);
    return memberText(n, "id");
}

QString recordValues(const JsonValue &item)
{
    const Node n = item.node();
    if (!n.isObject())
        return textOf(n);
    if (n.has("values")) {
        static const QRegularExpression markup(u"<[^>]*>|&[^;]+;"_s);
        const QString first = n.with("values", [](const Node &v) {
            if (!v.isList() || v.size() == 0)
                return QString();
            return v.items([](const Node &e) { return textOf(e); }).first();
        });
        return QString(first).replace(markup, u" "_s);
    }
    return memberText(n, "id");
}

QString recordImageUrl(const JsonValue &item)
{
    try {
        const Node n = item.node();
        if (n.isText()) {
            ParsedHtml parsed(decodeReferences(n.toText()));
            const GumboNode *img = parsed.root() ? firstImage(parsed.root()) : nullptr;
            if (!img)
                return QString();
            const GumboAttribute *src = gumbo_get_attribute(&img->v.element.attributes, "src");
            return src ? QString::fromUtf8(src->value) : QString();
        }
        if (!n.isObject())
            return QString();
        if (n.has("iconUrl"))
            return memberText(n, "iconUrl");
        if (n.has("avatarUrls"))
            return n.with("avatarUrls", [](const Node &a) { return a.isObject() ? memberText(a, "48x48") : QString(); });
        if (n.has("img")) {
            const auto account = network::CurrentAccount::get();
            return (account ? account->baseUrl : QString()) + memberText(n, "img");
        }
        if (n.has("icon")) {
            return n.with("icon", [](const Node &icon) {
                if (!icon.isObject() || !icon.present("_links"))
                    return QString();
                return icon.with("_links", [](const Node &links) {
                    if (!links.isObject() || !links.present("iconUrls"))
                        return QString();
                    return links.with("iconUrls",
                                      [](const Node &urls) { return urls.isObject() ? memberText(urls, "48x48") : QString(); });
                });
            });
        }
        return QString();
    } catch (const json::JsonError &) {
        return QString();
    }
}

bool recordDisabled(const JsonValue &item)
{
    const Node n = item.node();
    if (!n.isObject() || !n.has("disabled"))
        return false;
    return n.with("disabled", [](const Node &d) { return !(d.isFlag() && !d.toFlag()); });
}

} // namespace orvane::app_util::dynamic_item_detail
