#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"

#include "app/app_util/html/html_document.h"
#include "app/network/app_service/active_account.h"


#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::app_util::dynamic_item_detail {

namespace {

using json::JsonValue;
using json::Kind;
using json::Node;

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
    // Read as the content of a body, so that leading blanks stay text. The
    // parser decodes the references once; what the text still holds
    // (references escaped once more) is decoded again.
    return html::decodeEntities(html::HtmlDocument::parse(u"<body>"_s + html).root().textContent());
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
            const auto document = html::HtmlDocument::parse(html::decodeEntities(n.toText()));
            const html::HtmlNode img = document.root().selectFirst(u"img");
            return img ? img.attribute(u"src").value_or(QString()) : QString();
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
