#include "app/screens/create_screen/widgets/safe_rich_text.h"

#include "app/app_util/html/html_document.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

namespace {

bool droppedElement(const QString &tag)
{
    static const QSet<QString> dropped{u"img"_s,   u"script"_s, u"style"_s, u"iframe"_s, u"frame"_s,
                                       u"object"_s, u"embed"_s,  u"video"_s, u"audio"_s,  u"source"_s,
                                       u"link"_s,   u"meta"_s,   u"svg"_s,   u"picture"_s, u"head"_s};
    return dropped.contains(tag);
}

bool droppedAttribute(const QString &name, const QString &value)
{
    const QString lower = name.toLower();
    if (lower == u"src"_s || lower == u"background"_s || lower == u"srcset"_s || lower.startsWith(u"on"_s))
        return true;
    return lower == u"style"_s && value.contains(u"url("_s, Qt::CaseInsensitive);
}

void write(const html::HtmlNode &node, QString &out, int depth)
{
    if (depth > html::kMaxHtmlDepth)
        return;
    for (const html::HtmlNode &child : node.children()) {
        if (child.isText()) {
            out += html::escapeHtml(child.text());
        } else if (child.isElement()) {
            const QString tag = child.tagName();
            if (droppedElement(tag))
                continue;
            out += u'<' + tag;
            for (const auto &[name, value] : child.attributes()) {
                if (droppedAttribute(name, value))
                    continue;
                out += u' ' + name + u"=\""_s + html::escapeHtml(value, true) + u'"';
            }
            out += u'>';
            static const QSet<QString> voidElements{u"br"_s, u"hr"_s, u"wbr"_s, u"col"_s, u"area"_s, u"input"_s};
            if (voidElements.contains(tag))
                continue;
            write(child, out, depth + 1);
            out += u"</"_s + tag + u'>';
        }
    }
}

} // namespace

QString safeRichText(const QString &html)
{
    const auto doc = html::HtmlDocument::parse(html);
    const html::HtmlNode body = doc.body();
    if (!body)
        return {};
    QString out;
    write(body, out, 0);
    return out;
}

} // namespace orvane::create_screen
