#include "tests/support/rich_text_fixture.h"

#include "app/app_util/html/html_document.h"
#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"

#include <QColor>
#include <QUrlQuery>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;

namespace orvane::test {

namespace {

QMap<QString, QString> pairs(const QString &text)
{
    QMap<QString, QString> out;
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.lastIndexOf(u'=');
        if (eq > 0)
            out.insert(item.left(eq).trimmed(), item.mid(eq + 1).trimmed());
    }
    return out;
}

bool mediaRun(const DeltaOp &op)
{
    return op.isText() && (op.attributes.contains(u"file"_s) || op.attributes.contains(u"videoData"_s));
}

class ReaderView
{
public:
    QStringList lines;

    void block(const html::HtmlNode &node, const QString &kind, const QStringList &marks)
    {
        for (const html::HtmlNode &child : node.children()) {
            if (child.isText())
                text(child.text(), kind, marks);
            else if (child.isElement())
                element(child, kind, marks);
        }
    }

private:
    void put(const QString &kind, const QStringList &marks, const QString &chars)
    {
        QString visible;
        for (const QChar c : chars)
            if (!c.isSpace())
                visible += c;
        if (visible.isEmpty())
            return;
        const QString head = kind + u" ["_s + marks.join(u',') + u"] "_s;
        if (!lines.isEmpty() && lines.last().startsWith(head) && m_open)
            lines.last() += visible;
        else
            lines.append(head + visible);
        m_open = true;
    }

    void mark(const QString &line)
    {
        lines.append(line);
        m_open = false;
    }

    void text(const QString &t, const QString &kind, const QStringList &marks) { put(kind, marks, t); }

    static QStringList with(QStringList marks, const QString &m)
    {
        if (!marks.contains(m))
            marks.append(m);
        marks.sort();
        return marks;
    }

    static QString colour(const QString &value)
    {
        const QColor c = QColor::fromString(value.trimmed());
        return c.isValid() ? c.name() : value.trimmed().toLower();
    }

    static QStringList withColour(const QStringList &marks, const QString &value)
    {
        QStringList out;
        for (const QString &m : marks)
            if (!m.startsWith(u"c="_s))
                out.append(m);
        const QString c = colour(value);
        return c == WikiMarkupConverter::kDefaultColour ? out : with(out, u"c="_s + c);
    }

    void element(const html::HtmlNode &el, const QString &kind, const QStringList &marks)
    {
        const QString tag = el.tagName();
        if (tag == u"script"_s || tag == u"style"_s)
            return;
        if (tag == u"p"_s || tag == u"div"_s || tag == u"span"_s) {
            QString inner = kind;
            if (tag == u"div"_s && el.hasClass(u"panel") && !el.hasClass(u"code") && !el.hasClass(u"preformatted"))
                inner = u"panel>"_s + kind;
            QStringList m = marks;
            if (const auto style = el.attribute(u"style")) {
                if (const auto c = HtmlToDelta::colorFromStyle(*style))
                    m = withColour(m, *c);
            }
            block(el, inner, m);
            return;
        }
        if (tag == u"blockquote"_s) {
            block(el, u"quote>"_s + kind, marks);
            return;
        }
        if (tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6') {
            mark(tag + u" ¶"_s);
            block(el, kind.section(u'>', 0, -2, QString::SectionIncludeTrailingSep) + tag, marks);
            return;
        }
        if (tag == u"ul"_s || tag == u"ol"_s) {
            const QChar marker = tag == u"ol"_s ? u'#' : el.hasClass(u"alternate") ? u'-' : u'*';
            const QString path = kind.startsWith(u"li"_s) ? kind.mid(2) : QString();
            const QString prefix = kind.startsWith(u"li"_s) ? QString() : kind.section(u'>', 0, -2, QString::SectionIncludeTrailingSep);
            for (const html::HtmlNode &child : el.children()) {
                if (!child.is(u"li"))
                    continue;
                const QString item = prefix + u"li"_s + path + marker;
                mark(item + u" ¶"_s);
                block(child, item, marks);
            }
            return;
        }
        if (tag == u"pre"_s) {
            const QStringList classes = el.classList();
            const bool code = std::any_of(classes.cbegin(), classes.cend(),
                                          [](const QString &c) { return c.startsWith(u"code-"_s); });
            QStringList rows = el.textContent().split(u'\n');
            if (!rows.isEmpty() && rows.last().isEmpty())
                rows.removeLast();
            for (const QString &row : std::as_const(rows))
                mark((code ? u"code | "_s : u"pre | "_s) + row);
            return;
        }
        if (tag == u"tr"_s) {
            mark(u"tr ¶"_s);
            block(el, kind, marks);
            return;
        }
        if (tag == u"td"_s || tag == u"th"_s) {
            mark(tag + u" ¶"_s);
            block(el, tag, marks);
            return;
        }
        if (tag == u"hr"_s) {
            mark(u"hr"_s);
            return;
        }
        if (tag == u"img"_s) {
            image(el, kind, marks, QString());
            return;
        }
        if (tag == u"a"_s) {
            anchor(el, kind, marks);
            return;
        }
        static const QMap<QString, QString> phrase = {
            {u"strong"_s, u"b"_s}, {u"b"_s, u"b"_s}, {u"em"_s, u"i"_s}, {u"i"_s, u"i"_s}, {u"ins"_s, u"u"_s},
            {u"u"_s, u"u"_s}, {u"del"_s, u"s"_s}, {u"s"_s, u"s"_s}, {u"sup"_s, u"sup"_s}, {u"sub"_s, u"sub"_s},
            {u"tt"_s, u"tt"_s}, {u"code"_s, u"tt"_s}, {u"cite"_s, u"cite"_s}};
        QStringList m = marks;
        if (phrase.contains(tag))
            m = with(m, phrase.value(tag));
        if (tag == u"font"_s && el.hasAttribute(u"color"))
            m = withColour(m, *el.attribute(u"color"));
        block(el, kind, m);
    }

    void image(const html::HtmlNode &img, const QString &kind, const QStringList &marks, const QString &title)
    {
        if (img.hasClass(u"rendericon"))
            return;
        const QString src = img.attribute(u"src").value_or(QString());
        if (img.hasClass(u"emoticon")) {
            QString shown = img.attribute(u"data-emoji-fallback").value_or(QString());
            if (shown.isEmpty())
                shown = HtmlToDelta::emoticonText(src);
            if (shown.isEmpty())
                shown = img.attribute(u"alt").value_or(QString());
            put(kind, marks, shown);
            return;
        }
        QString name = img.attribute(u"data-attachment-name").value_or(QString());
        if (name.isEmpty())
            name = img.attribute(u"alt").value_or(QString());
        if (name.isEmpty())
            name = title;
        static const QRegularExpression attachment(u"/secure/attachment/([0-9]+)/\\1_([^/?#]+)$"_s);
        const auto m = attachment.match(src);
        if (name.isEmpty())
            name = m.hasMatch() ? QUrl::fromPercentEncoding(m.captured(2).toUtf8()) : src.section(u'/', -1);
        // An attachment shown at full size, not as a thumbnail.
        mark(u"img "_s + name + (m.hasMatch() ? u" (full size)"_s : QString()));
    }

    void anchor(const html::HtmlNode &a, const QString &kind, const QStringList &marks)
    {
        static const QRegularExpression blanks(u"\\s+"_s);
        const QString href = a.attribute(u"href").value_or(QString());
        const QString title = a.attribute(u"title").value_or(QString());
        if (a.hasClass(u"issue-link")) {
            // The strike of a resolved issue is the link's own look.
            put(kind, with(marks, u"issue="_s + a.attribute(u"data-issue-key").value_or(QString())), a.textContent());
            return;
        }
        if (href.contains(u"/secure/ViewProfile.jspa?"_s)) {
            const QUrlQuery query(href.section(u'?', 1));
            QString who = query.queryItemValue(u"accountId"_s, QUrl::FullyDecoded);
            if (who.isEmpty())
                who = query.queryItemValue(u"name"_s, QUrl::FullyDecoded);
            put(kind, with(marks, u"@"_s + who), a.textContent());
            return;
        }
        const bool hasImage = !a.select(u"img").isEmpty();
        const qsizetype attached = title.indexOf(u" attached to "_s);
        if (attached > 0 && a.select(u"img").size() == a.select(u"img.rendericon").size()) {
            mark(u"attachment "_s + title.left(attached).trimmed());
            return;
        }
        if (hasImage) {
            for (const html::HtmlNode &img : a.select(u"img"))
                image(img, kind, marks, attached > 0 ? title.left(attached).trimmed() : title.trimmed());
            return;
        }
        block(a, kind, href.isEmpty() ? marks : with(marks, u"l="_s + href));
    }

    bool m_open = false;
};

} // namespace

QStringList readerView(const QString &html)
{
    const html::HtmlDocument doc = html::HtmlDocument::parse(html);
    ReaderView view;
    if (const html::HtmlNode body = doc.body())
        view.block(body, u"p"_s, {});
    return view.lines;
}

QList<RichTextFixture> loadRichTextFixtures()
{
    QList<RichTextFixture> out;
    const QDir dir((orvane::test::fixturesDir() + QStringLiteral("/rich_text")));
    for (const QString &name : dir.entryList({u"*.txt"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        RichTextFixture f;
        f.file = name;
        QString current;
        QString body;
        auto close = [&]() {
            if (current.isEmpty())
                return;
            if (body.endsWith(u'\n'))
                body.chop(1);
            f.sections.insert(current, body);
            body.clear();
        };
        for (const QString &line : text.split(u'\n')) {
            if (line.startsWith(u"=== "_s)) {
                close();
                current = line.mid(4).trimmed();
                continue;
            }
            if (!current.isEmpty()) {
                body += line + u'\n';
                continue;
            }
            const QString key = line.section(u':', 0, 0).trimmed();
            const QString value = line.section(u':', 1).trimmed();
            if (key == u"reference"_s)
                f.reference = value;
            else if (key == u"site"_s)
                f.site.isCloud = value == u"cloud"_s;
            else if (key == u"base"_s)
                f.site.baseUrl = value;
            else if (key == u"users"_s)
                f.site.users = pairs(value);
            else if (key == u"attachments"_s)
                f.site.attachments = pairs(value);
            else if (key == u"issue"_s)
                f.site.issueKey = value;
            else if (key == u"issues"_s)
                f.site.issues = pairs(value);
            else if (key == u"resolved"_s)
                f.site.resolved = value.split(u' ', Qt::SkipEmptyParts);
        }
        // The text after the last section marker ends with the file's own line feed.
        if (body.endsWith(u'\n'))
            body.chop(1);
        close();
        out.append(f);
    }
    return out;
}

QString visibleText(const Delta &delta, bool isCloud)
{
    QString out;
    for (const DeltaOp &op : delta.ops()) {
        if (mediaRun(op)) {
            const QString name = op.attributes.value(u"file"_s, op.attributes.value(u"videoData"_s)).toString();
            out += u" ^"_s + name.trimmed() + u' ';
        } else if (op.isText()) {
            out += op.text();
        } else if (op.embed().type == embed_type::kMention) {
            out += u" @"_s + embedPlainText(op.embed(), isCloud) + u' ';
        } else if (op.embed().type == embed_type::kImage) {
            out += u" !"_s + op.attributes.value(u"name"_s).toString() + u' ';
        } else {
            QString name = op.attributes.value(u"audio"_s).toString();
            if (name.isEmpty())
                name = op.embed().dataText().section(u'/', -1).replace(u"%20"_s, u" "_s);
            out += u" ^"_s + name + u' ';
        }
    }
    static const QRegularExpression blanks(u"\\s+"_s);
    return out.replace(blanks, u" "_s).trimmed();
}

QStringList characterMarks(const Delta &delta)
{
    QStringList out;
    for (const DeltaOp &op : delta.ops()) {
        if (!op.isText() || mediaRun(op))
            continue;
        const QVariantMap &a = op.attributes;
        QStringList marks;
        if (a.value(u"bold"_s).toBool())
            marks << u"b"_s;
        if (a.value(u"italic"_s).toBool())
            marks << u"i"_s;
        if (a.value(u"underline"_s).toBool())
            marks << u"u"_s;
        if (a.value(u"strike"_s).toBool())
            marks << u"s"_s;
        const QString colour = WikiMarkupConverter::jiraColour(a.value(u"color"_s).toString()).toLower();
        if (!colour.isEmpty() && colour != WikiMarkupConverter::kDefaultColour)
            marks << u"c="_s + colour;
        if (a.contains(u"link"_s))
            marks << u"l="_s + a.value(u"link"_s).toString();
        const QString tag = marks.join(u',');
        for (const QChar c : op.text())
            if (!c.isSpace())
                out << QString(c) + u'|' + tag;
    }
    return out;
}

} // namespace orvane::test
