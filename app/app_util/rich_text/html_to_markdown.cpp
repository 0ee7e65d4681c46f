#include "app/app_util/rich_text/html_to_markdown.h"

#include "app/app_util/html/html_document.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using orvane::html::HtmlNode;

namespace orvane::rich_text {

namespace {

bool isBlockTag(const QString &tag)
{
    static const QStringList blocks = {
        u"p"_s, u"div"_s, u"h1"_s, u"h2"_s, u"h3"_s, u"h4"_s, u"h5"_s, u"h6"_s, u"ul"_s, u"ol"_s, u"li"_s,
        u"blockquote"_s, u"pre"_s, u"table"_s, u"hr"_s, u"section"_s, u"article"_s, u"header"_s,
        u"footer"_s, u"main"_s, u"nav"_s, u"aside"_s, u"figure"_s, u"dl"_s, u"dt"_s, u"dd"_s, u"address"_s,
    };
    return blocks.contains(tag);
}

bool isSkipped(const QString &tag)
{
    return tag == u"script"_s || tag == u"style"_s || tag == u"head"_s || tag == u"template"_s
        || tag == u"title"_s;
}

QString collapseSpaces(const QString &text)
{
    static const QRegularExpression spaces(u"[ \\t\\n\\r\\f]+"_s);
    QString out = text;
    return out.replace(spaces, u" "_s);
}

// The longest run of the character in the text.
int longestRun(const QString &text, QChar c)
{
    int best = 0;
    int run = 0;
    for (const QChar ch : text) {
        run = ch == c ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Wraps the non-blank core in a mark, keeping edge blanks outside.
QString wrap(const QString &inner, const QString &mark)
{
    qsizetype start = 0;
    qsizetype end = inner.size();
    while (start < end && inner[start] == u' ')
        ++start;
    while (end > start && inner[end - 1] == u' ')
        --end;
    if (start == end)
        return inner;
    return inner.left(start) + mark + inner.mid(start, end - start) + mark + inner.mid(end);
}

QString indentLines(const QString &text, const QString &first, const QString &rest)
{
    const QStringList lines = text.split(u'\n');
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += u'\n';
        if (lines[i].isEmpty() && i > 0)
            continue;
        out += (i == 0 ? first : rest) + lines[i];
    }
    return out;
}

// Escapes a line's first character when it would begin a block: a heading,
// a quote, a setext underline, a list item.
QString guardLineStart(const QString &line)
{
    static const QRegularExpression marker(u"^(#|>|=|[-+](?= |$)|[0-9]{1,9}(?=[.)]( |$)))"_s);
    const auto m = marker.match(line);
    if (!m.hasMatch())
        return line;
    if (m.captured(1).at(0).isDigit()) {
        const qsizetype at = m.capturedEnd(1);
        return line.left(at) + u'\\' + line.mid(at);
    }
    return u'\\' + line;
}

// Lists and quotes nested deeper than this are written at this depth, so the
// indentation of hostile input cannot grow with the square of its size.
constexpr int kMaxIndentDepth = 16;

class Writer
{
public:
    explicit Writer(const ConvertContext &context) : m_context(context) {}

    QStringList blocks(const HtmlNode &parent, int depth)
    {
        QStringList out;
        QString pending;
        auto flush = [&]() {
            const QString paragraph = finishParagraph(pending);
            if (!paragraph.isEmpty())
                out.append(paragraph);
            pending.clear();
        };
        if (depth > html::kMaxHtmlDepth)
            return out;
        for (const HtmlNode &child : parent.children()) {
            if (child.isElement() && isBlockTag(child.tagName())) {
                flush();
                const QString b = block(child, depth + 1);
                if (!b.isEmpty())
                    out.append(b);
            } else {
                pending += inlineOf(child, depth + 1);
            }
        }
        flush();
        return out;
    }

private:
    QString address(const QString &url) const
    {
        if (url.startsWith(u'/') && !url.startsWith(u"//"_s) && !m_context.baseUrl.isEmpty())
            return m_context.baseUrl + url;
        return url;
    }

    static QString destination(const QString &url)
    {
        QString u = url;
        u.remove(u'\n').remove(u'\r');
        if (u.contains(u' ') || u.contains(u'(') || u.contains(u')') || u.contains(u'<') || u.contains(u'>')) {
            u.replace(u'<', u"%3C"_s).replace(u'>', u"%3E"_s);
            return u'<' + u + u'>';
        }
        return u;
    }

    // Trims a paragraph, drops hard breaks at its ends and the blanks around
    // the others, and guards the start of every line against reading as a
    // block marker.
    static QString finishParagraph(const QString &text)
    {
        QString t = text;
        for (;;) {
            while (t.endsWith(u' ') || t.endsWith(u'\t'))
                t.chop(1);
            while (t.startsWith(u' ') || t.startsWith(u'\t'))
                t.remove(0, 1);
            if (t.endsWith(u"\\\n"_s))
                t.chop(2);
            else if (t.startsWith(u"\\\n"_s))
                t.remove(0, 2);
            else
                break;
        }
        QStringList lines = t.split(u'\n');
        for (QString &line : lines)
            line = guardLineStart(line.trimmed());
        return lines.join(u'\n').trimmed();
    }

    QString block(const HtmlNode &el, int depth)
    {
        const QString tag = el.tagName();
        if (isSkipped(tag))
            return QString();
        if (tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6') {
            QString text = finishParagraph(inlineChildren(el, depth));
            text.replace(u"\\\n"_s, u" "_s).replace(u'\n', u' ');
            if (text.isEmpty())
                return QString();
            return QString(tag[1].digitValue(), u'#') + u' ' + text;
        }
        if (tag == u"ul"_s || tag == u"ol"_s)
            return list(el, depth);
        if (tag == u"blockquote"_s) {
            ++m_quoteDepth;
            const QString inner = blocks(el, depth).join(u"\n\n"_s);
            --m_quoteDepth;
            if (m_quoteDepth >= kMaxIndentDepth)
                return inner;
            if (inner.isEmpty())
                return QString();
            QString out;
            const QStringList lines = inner.split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i)
                out += (i ? u"\n"_s : QString()) + (lines[i].isEmpty() ? u">"_s : u"> "_s + lines[i]);
            return out;
        }
        if (tag == u"pre"_s)
            return codeBlock(el);
        if (tag == u"table"_s)
            return table(el, depth);
        if (tag == u"hr"_s)
            return u"---"_s;
        return blocks(el, depth).join(u"\n\n"_s);
    }

    QString list(const HtmlNode &el, int depth)
    {
        ++m_listDepth;
        const bool indent = m_listDepth <= kMaxIndentDepth;
        const bool ordered = el.is(u"ol");
        int number = el.attribute(u"start").value_or(u"1"_s).toInt();
        QStringList items;
        for (const HtmlNode &child : el.children()) {
            if (!child.isElement())
                continue;
            if (!child.is(u"li")) {
                const QString other = block(child, depth + 1);
                if (!other.isEmpty())
                    items.append(other);
                continue;
            }
            QString marker = ordered ? QString::number(number++) + u". "_s : u"- "_s;
            // A nested list follows its item's text without a blank line.
            static const QRegularExpression listStart(u"^(- |[0-9]+\\. )"_s);
            const QStringList parts = blocks(child, depth + 1);
            QString content;
            for (qsizetype k = 0; k < parts.size(); ++k)
                content += (k == 0 ? QString() : listStart.match(parts[k]).hasMatch() ? u"\n"_s : u"\n\n"_s) + parts[k];
            if (const HtmlNode box = child.selectFirst(u"input[type=\"checkbox\"]"))
                content = (box.hasAttribute(u"checked") ? u"[x] "_s : u"[ ] "_s) + content;
            items.append(indentLines(content, marker, indent ? QString(marker.size(), u' ') : QString()));
        }
        --m_listDepth;
        return items.join(u'\n');
    }

    static QString codeBlock(const HtmlNode &pre)
    {
        QString language;
        auto languageOf = [](const HtmlNode &n) {
            for (const QString &c : n.classList()) {
                if (c.startsWith(u"code-"_s))
                    return c.mid(5);
                if (c.startsWith(u"language-"_s))
                    return c.mid(9);
            }
            return QString();
        };
        language = languageOf(pre);
        if (language.isEmpty())
            if (const HtmlNode code = pre.selectFirst(u"code"))
                language = languageOf(code);
        language.remove(QRegularExpression(u"[^A-Za-z0-9_+#.-]"_s));
        QString text = pre.textContent();
        while (text.endsWith(u'\n'))
            text.chop(1);
        const QString fence(std::max(3, longestRun(text, u'`') + 1), u'`');
        return fence + language + u'\n' + text + u'\n' + fence;
    }

    QString table(const HtmlNode &el, int depth)
    {
        QList<QStringList> rows;
        for (const HtmlNode &tr : el.select(u"tr")) {
            QStringList cells;
            for (const HtmlNode &cell : tr.children()) {
                if (!cell.is(u"td") && !cell.is(u"th"))
                    continue;
                QString text = finishParagraph(inlineChildren(cell, depth + 1));
                text.replace(u"\\\n"_s, u" "_s).replace(u'\n', u' ');
                cells.append(text);
            }
            if (!cells.isEmpty())
                rows.append(cells);
        }
        if (rows.isEmpty())
            return QString();
        qsizetype columns = 0;
        for (const QStringList &r : std::as_const(rows))
            columns = std::max(columns, r.size());
        auto line = [&](QStringList cells) -> QString {
            while (cells.size() < columns)
                cells.append(QString());
            return u"| "_s + cells.join(u" | "_s) + u" |"_s;
        };
        QStringList out;
        out.append(line(rows.first()));
        out.append(line(QStringList(columns, u"---"_s)));
        for (qsizetype i = 1; i < rows.size(); ++i)
            out.append(line(rows[i]));
        return out.join(u'\n');
    }

    QString inlineChildren(const HtmlNode &el, int depth)
    {
        QString out;
        if (depth > html::kMaxHtmlDepth)
            return out;
        for (const HtmlNode &child : el.children())
            out += inlineOf(child, depth + 1);
        return out;
    }

    QString inlineOf(const HtmlNode &node, int depth)
    {
        if (node.isText())
            return HtmlToMarkdown::escapeText(collapseSpaces(node.text()), false);
        if (!node.isElement())
            return QString();
        const QString tag = node.tagName();
        if (isSkipped(tag) || tag == u"input"_s)
            return QString();
        if (tag == u"br"_s)
            return u"\\\n"_s;
        if (tag == u"strong"_s || tag == u"b"_s)
            return wrap(inlineChildren(node, depth), u"**"_s);
        if (tag == u"em"_s || tag == u"i"_s)
            return wrap(inlineChildren(node, depth), u"*"_s);
        if (tag == u"del"_s || tag == u"s"_s || tag == u"strike"_s)
            return wrap(inlineChildren(node, depth), u"~~"_s);
        if (tag == u"code"_s || tag == u"tt"_s || tag == u"kbd"_s || tag == u"samp"_s) {
            const QString text = collapseSpaces(node.textContent());
            if (text.trimmed().isEmpty())
                return text;
            const QString fence(longestRun(text, u'`') + 1, u'`');
            const bool pad = text.startsWith(u'`') || text.endsWith(u'`');
            return fence + (pad ? u" "_s : QString()) + text + (pad ? u" "_s : QString()) + fence;
        }
        if (tag == u"a"_s) {
            const QString inner = inlineChildren(node, depth).trimmed();
            const auto href = node.attribute(u"href");
            if (!href || href->isEmpty() || inner.isEmpty())
                return inner;
            QString out = u'[' + inner + u"]("_s + destination(address(*href));
            if (const auto title = node.attribute(u"title"); title && !title->isEmpty())
                out += u" \""_s + QString(*title).replace(u'"', u"\\\""_s).replace(u'\n', u' ') + u'"';
            return out + u')';
        }
        if (tag == u"img"_s) {
            if (node.hasClass(u"rendericon"))
                return QString();   // the attachment link's decoration
            const QString src = node.attribute(u"src").value_or(QString());
            if (src.isEmpty())
                return QString();
            const QString alt = HtmlToMarkdown::escapeText(collapseSpaces(node.attribute(u"alt").value_or(QString())), false);
            return u"!["_s + alt + u"]("_s + destination(address(src)) + u')';
        }
        // Block content met inside inline content runs on as inline text.
        return inlineChildren(node, depth);
    }

    const ConvertContext &m_context;
    int m_listDepth = 0;
    int m_quoteDepth = 0;
};

} // namespace

HtmlToMarkdown::HtmlToMarkdown(ConvertContext context) : m_context(std::move(context)) {}

QString HtmlToMarkdown::escapeText(const QString &text, bool lineStart)
{
    static const QRegularExpression entity(u"^&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);"_s);
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\\': case '`': case '*': case '_': case '[': case ']': case '<': case '~': case '|':
            out += u'\\';
            break;
        case '&':
            if (entity.match(QStringView(text).mid(i)).hasMatch())
                out += u'\\';
            break;
        default:
            break;
        }
        out += c;
    }
    return lineStart ? guardLineStart(out) : out;
}

QString HtmlToMarkdown::convert(const QString &html) const
{
    const html::HtmlDocument doc = html::HtmlDocument::parse(html);
    const HtmlNode body = doc.body();
    if (!body)
        return QString();
    Writer writer(m_context);
    return writer.blocks(body, 0).join(u"\n\n"_s);
}

} // namespace orvane::rich_text
