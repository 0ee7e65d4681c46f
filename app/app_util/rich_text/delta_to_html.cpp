#include "app/app_util/rich_text/delta_to_html.h"

#include "app/app_util/html/html_document.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using orvane::html::escapeHtml;

namespace orvane::rich_text {

namespace {

const QString kQuoteStyle = u"border-left: 4px solid #ccc; margin: 5px 0; padding-left: 16px;"_s;
const QString kImageStyle = u"max-width: 100%; object-fit: contain;"_s;
const QString kPreStyle = u"background-color: #f4f5f7; padding: 8px; white-space: pre-wrap;"_s;

bool flag(const QVariantMap &a, const QString &key) { return a.value(key).toBool() && a.value(key).typeId() == QMetaType::Bool; }

// "width: 200.0; height: 120.0; " → "width: 200px; height: 120px;"
QString imageSize(const QString &style)
{
    static const QRegularExpression decl(u"(?:^|;)\\s*(width|height)\\s*:\\s*([0-9]+(?:\\.[0-9]+)?)"_s);
    QString out;
    auto it = decl.globalMatch(style);
    while (it.hasNext()) {
        const auto m = it.next();
        out += u' ' + m.captured(1) + u": "_s + QString::number(m.captured(2).toDouble(), 'g', 10) + u"px;"_s;
    }
    return out;
}

struct Line {
    QString html;
    QVariantMap attributes;
    bool isCode = false;   // a pre-formatted block of its own
    bool isPreformatted = false;
};

bool preformatted(const QVariantMap &a)
{
    const QVariant v = a.value(u"code-block"_s);
    return v.typeId() == QMetaType::Bool ? v.toBool() : !v.toString().isEmpty();
}

} // namespace

DeltaToHtml::DeltaToHtml(ConvertContext context) : m_context(std::move(context)) {}

QString DeltaToHtml::cssColour(const QString &value)
{
    static const QRegularExpression argb(u"^#[0-9A-Fa-f]{8}$"_s);
    if (argb.match(value).hasMatch())
        return u'#' + value.mid(3).toLower();
    return value;
}

QString DeltaToHtml::convert(const Delta &delta) const
{
    // A server-relative address is made absolute against the site.
    auto siteAddress = [&](const QString &source) -> QString {
        return source.startsWith(u'/') && !source.startsWith(u"//"_s) && !m_context.baseUrl.isEmpty()
            ? m_context.baseUrl + source
            : source;
    };
    auto inlineHtml = [&](const QString &text, const QVariantMap &a) -> QString {
        QString s = escapeHtml(text);
        if (flag(a, u"code"_s))
            s = u"<code>"_s + s + u"</code>"_s;
        if (flag(a, u"bold"_s))
            s = u"<strong>"_s + s + u"</strong>"_s;
        if (flag(a, u"italic"_s))
            s = u"<em>"_s + s + u"</em>"_s;
        if (flag(a, u"underline"_s))
            s = u"<u>"_s + s + u"</u>"_s;
        if (flag(a, u"strike"_s))
            s = u"<s>"_s + s + u"</s>"_s;
        QString style;
        if (a.contains(u"color"_s))
            style += u"color: "_s + cssColour(a.value(u"color"_s).toString()) + u';';
        if (a.contains(u"background"_s))
            style += QString(style.isEmpty() ? u""_s : u" "_s) + u"background-color: "_s
                + cssColour(a.value(u"background"_s).toString()) + u';';
        if (!style.isEmpty())
            s = u"<span style=\""_s + escapeHtml(style, true) + u"\">"_s + s + u"</span>"_s;
        const QString link = siteAddress(a.value(u"link"_s).toString());
        if (!link.isEmpty())
            s = u"<a href=\""_s + escapeHtml(link, true) + u"\" target=\"_blank\">"_s + s + u"</a>"_s;
        return s;
    };
    auto embedHtml = [&](const Embed &e, const QVariantMap &a) -> QString {
        if (e.type == embed_type::kMention) {
            const QVariantMap user = e.dataMap();
            QString shown = user.value(u"displayName"_s).toString();
            if (shown.isEmpty())
                shown = e.dataIsMap() ? user.value(u"name"_s).toString() : e.dataText();
            return u"<span style=\"font-weight: 600;\">@"_s + escapeHtml(shown) + u"</span>"_s;
        }
        const QString source = siteAddress(e.dataText());
        if (e.type == embed_type::kImage) {
            QString name = a.value(u"name"_s).toString();
            if (name.isEmpty())
                name = source.section(u'/', -1);
            return u"<img src=\""_s + escapeHtml(source, true)
                + u"\" alt=\""_s + escapeHtml(name, true) + u"\" style=\""_s + kImageStyle
                + imageSize(a.value(u"style"_s).toString()) + u"\">"_s;
        }
        if (e.type == embed_type::kVideo || e.type == embed_type::kVoice || e.type == embed_type::kDocument) {
            QString name = a.value(u"audio"_s).toString();
            if (name.isEmpty())
                name = source.section(u'/', -1).replace(u"%20"_s, u" "_s);
            return u"<a href=\""_s + escapeHtml(source, true) + u"\" target=\"_blank\">"_s + escapeHtml(name)
                + u"</a>"_s;
        }
        return escapeHtml(QString(u'{' + e.type + u": "_s + e.data.toString() + u'}'));
    };

    // Split the document into lines; a code run with line feeds is a block.
    QList<Line> lines;
    Line current;
    bool currentHasContent = false;
    auto finish = [&](const QVariantMap &attributes) {
        current.attributes = attributes;
        if (preformatted(attributes)) {
            // Preformatted lines in a row are one block, their text unmarked
            // (escaped text holds no "<", so only the marks' tags go).
            static const QRegularExpression tags(u"<[^>]*>"_s);
            const QString text = current.html.remove(tags);
            if (!lines.isEmpty() && lines.last().isPreformatted) {
                lines.last().html += u'\n' + text;
            } else {
                Line block;
                block.isCode = block.isPreformatted = true;
                block.html = text;
                lines.append(block);
            }
            current = Line();
            currentHasContent = false;
            return;
        }
        lines.append(current);
        current = Line();
        currentHasContent = false;
    };
    for (const DeltaOp &op : delta.ops()) {
        if (op.isEmbed()) {
            current.html += embedHtml(op.embed(), op.attributes);
            currentHasContent = true;
            continue;
        }
        const QString &text = op.text();
        if (flag(op.attributes, u"code"_s) && text.contains(u'\n')) {
            QString body = text;
            while (body.endsWith(u'\n'))
                body.chop(1);
            if (currentHasContent)
                finish({});
            Line block;
            block.isCode = true;
            block.html = escapeHtml(body);
            lines.append(block);
            continue;
        }
        qsizetype pos = 0;
        while (true) {
            const qsizetype nl = text.indexOf(u'\n', pos);
            const QString segment = text.mid(pos, nl < 0 ? -1 : nl - pos);
            if (!segment.isEmpty()) {
                current.html += inlineHtml(segment, op.attributes);
                currentHasContent = true;
            }
            if (nl < 0)
                break;
            finish(op.attributes);
            pos = nl + 1;
        }
    }
    if (currentHasContent)
        finish({});

    QString out;
    QString openList;          // "ul" / "ol" while a list is open
    bool quoteOpen = false;
    auto closeBlocks = [&](const QString &keepList, bool keepQuote) {
        if (!openList.isEmpty() && openList != keepList) {
            out += u"</"_s + openList + u'>';
            openList.clear();
        }
        if (quoteOpen && !keepQuote) {
            out += u"</blockquote>"_s;
            quoteOpen = false;
        }
    };
    for (const Line &line : std::as_const(lines)) {
        const QVariantMap &a = line.attributes;
        const QString body = line.html.isEmpty() ? u"<br>"_s : line.html;
        if (line.isCode) {
            closeBlocks(QString(), false);
            out += u"<pre style=\""_s + kPreStyle + u"\"><code>"_s + line.html + u"</code></pre>"_s;
            continue;
        }
        if (a.contains(u"list"_s)) {
            const QString tag = a.value(u"list"_s).toString() == u"ordered"_s ? u"ol"_s : u"ul"_s;
            closeBlocks(tag, false);
            if (openList.isEmpty()) {
                out += u'<' + tag + u'>';
                openList = tag;
            }
            out += u"<li>"_s + body + u"</li>"_s;
            continue;
        }
        const int level = a.value(u"header"_s).typeId() == QMetaType::Bool ? 0 : a.value(u"header"_s).toInt();
        if (level >= 1 && level <= 6) {
            closeBlocks(QString(), false);
            const QString tag = u'h' + QString::number(level);
            out += u'<' + tag + u'>' + body + u"</"_s + tag + u'>';
            continue;
        }
        if (flag(a, u"blockquote"_s)) {
            closeBlocks(QString(), true);
            if (!quoteOpen) {
                out += u"<blockquote style=\""_s + kQuoteStyle + u"\">"_s;
                quoteOpen = true;
            } else {
                out += u"<br>"_s;
            }
            out += line.html;
            continue;
        }
        closeBlocks(QString(), false);
        out += u"<p>"_s + body + u"</p>"_s;
    }
    closeBlocks(QString(), false);
    return out;
}

} // namespace orvane::rich_text
