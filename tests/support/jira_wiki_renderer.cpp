#include "tests/support/jira_wiki_renderer.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

namespace {

QString esc(QStringView s, bool quotes = true)
{
    QString out;
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"_s; break;
        case '<': out += u"&lt;"_s; break;
        case '>': out += u"&gt;"_s; break;
        case '"': out += quotes ? u"&quot;"_s : u"\""_s; break;
        default: out += c;
        }
    }
    return out;
}

QString attr(QStringView s)
{
    QString out;
    for (const QChar c : s) {
        if (c == u'&') out += u"&amp;"_s;
        else if (c == u'"') out += u"&quot;"_s;
        else if (c == u'<') out += u"&lt;"_s;
        else out += c;
    }
    return out;
}

struct Emoticon { const char16_t *text; const char16_t *file; };
const Emoticon kEmoticons[] = {
    {u"(flagoff)", u"flag_grey"}, {u"(flag)", u"flag"}, {u"(off)", u"lightbulb"}, {u"(on)", u"lightbulb_on"},
    {u":)", u"smile"}, {u":(", u"sad"}, {u":P", u"tongue"}, {u":D", u"biggrin"}, {u";)", u"wink"},
    {u"(y)", u"thumbs_up"}, {u"(n)", u"thumbs_down"}, {u"(i)", u"information"}, {u"(/)", u"check"},
    {u"(x)", u"error"}, {u"(!)", u"warning"}, {u"(+)", u"add"}, {u"(-)", u"forbidden"}, {u"(?)", u"help_16"},
    {u"(*)", u"star_yellow"},
};

class Renderer
{
public:
    explicit Renderer(const JiraSite &site) : m_site(site) {}

    QString blocks(const QStringList &lines)
    {
        QStringList out;
        QStringList paragraph;
        auto flush = [&]() {
            if (paragraph.isEmpty())
                return;
            QStringList rendered;
            for (const QString &l : std::as_const(paragraph))
                rendered.append(inlineText(l));
            out.append(u"<p>"_s + rendered.join(u"<br/>\n"_s) + u"</p>"_s);
            paragraph.clear();
        };
        static const QRegularExpression heading(u"^h([1-6])\\.\\s*(.*)$"_s);
        static const QRegularExpression quoteLine(u"^bq\\.\\s+(.*)$"_s);
        static const QRegularExpression oneLineQuote(u"^\\{quote\\}(.*)\\{quote\\}$"_s);
        static const QRegularExpression listLine(u"^([*#-]+) (.*)$"_s);
        static const QRegularExpression code(u"^\\{code(?::([A-Za-z]+))?\\}"_s);
        static const QRegularExpression unknownMacro(u"^\\{(\\w+)(?::[^}]*)?\\}\\s*$"_s);
        static const QStringList knownMacros = {u"code"_s, u"noformat"_s, u"quote"_s, u"panel"_s, u"color"_s};
        qsizetype i = 0;
        while (i < lines.size()) {
            const QString &line = lines[i];
            QRegularExpressionMatch m;
            if (line.trimmed().isEmpty()) {
                flush();
                ++i;
            } else if ((m = heading.match(line)).hasMatch()) {
                flush();
                const QString body = inlineText(m.captured(2));
                out.append(u"<h"_s + m.captured(1) + u"><a name=\""_s + anchor(body) + u"\"></a>"_s + body
                           + u"</h"_s + m.captured(1) + u'>');
                ++i;
            } else if ((m = quoteLine.match(line)).hasMatch()) {
                flush();
                out.append(u"<blockquote><p>"_s + inlineText(m.captured(1)) + u"</p></blockquote>"_s);
                ++i;
            } else if ((m = oneLineQuote.match(line)).hasMatch()) {
                flush();
                out.append(u"<blockquote>\n<p>"_s + inlineText(m.captured(1)) + u"</p></blockquote>"_s);
                ++i;
            } else if (line == u"{quote}"_s || line == u"{panel}"_s || line.startsWith(u"{panel:"_s)) {
                flush();
                const QString closing = line.startsWith(u"{panel"_s) ? u"{panel}"_s : line;
                const QString params = line.startsWith(u"{panel:"_s) ? line.mid(7).chopped(1) : QString();
                QStringList inner;
                ++i;
                while (i < lines.size() && lines[i] != closing)
                    inner.append(lines[i++]);
                ++i;
                const QString body = blocks(inner);
                if (closing == u"{quote}"_s)
                    out.append(u"<blockquote>\n"_s + body + u"</blockquote>"_s);
                else
                    out.append(panel(params, body));
            } else if (line.startsWith(u"{noformat}"_s) || code.match(line).hasMatch()) {
                flush();
                const bool isCode = !line.startsWith(u"{noformat}"_s);
                const auto cm = code.match(line);
                const QString open = isCode ? cm.captured(0) : u"{noformat}"_s;
                const QString close = isCode ? u"{code}"_s : u"{noformat}"_s;
                QString content = line.mid(open.size());
                while (!content.contains(close) && ++i < lines.size())
                    content += u'\n' + lines[i];
                const qsizetype end = content.indexOf(close);
                const QString rest = end < 0 ? QString() : content.mid(end + close.size());
                content = end < 0 ? content : content.left(end);
                if (content.startsWith(u'\n'))
                    content.remove(0, 1);
                if (isCode) {
                    const QString language = cm.captured(1).isEmpty() ? u"java"_s : cm.captured(1);
                    out.append(u"<div class=\"code panel\" style=\"border-width: 1px;\"><div class=\"codeContent panelContent\">\n<pre class=\"code-"_s
                               + language + u"\">"_s + highlight(content) + u"</pre>\n</div></div>"_s);
                } else {
                    out.append(u"<div class=\"preformatted panel\" style=\"border-width: 1px;\"><div class=\"preformattedContent panelContent\">\n<pre>"_s
                               + esc(content, false) + u"</pre>\n</div></div>"_s);
                }
                ++i;
                if (!rest.trimmed().isEmpty())
                    paragraph.append(rest);
            } else if (line.startsWith(u'|')) {
                flush();
                QStringList rows;
                while (i < lines.size() && lines[i].startsWith(u'|'))
                    rows.append(tableRow(lines[i++]));
                out.append(u"<div class='table-wrap'>\n<table class='confluenceTable'><tbody>\n"_s + rows.join(QString())
                           + u"</tbody></table>\n</div>"_s);
            } else if (listLine.match(line).hasMatch()) {
                flush();
                QList<std::pair<QString, QString>> items;
                while (i < lines.size() && (m = listLine.match(lines[i])).hasMatch()) {
                    items.append({m.captured(1), m.captured(2)});
                    ++i;
                }
                out.append(lists(items));
            } else if ((m = unknownMacro.match(line)).hasMatch() && !knownMacros.contains(m.captured(1))) {
                flush();
                out.append(u"<div class=\"error\"><span class=\"error\">Unknown macro: {"_s + esc(m.captured(1))
                           + u"}</span> </div>"_s);
                ++i;
            } else if (line.trimmed() == u"----"_s) {
                flush();
                out.append(u"<hr />"_s);
                ++i;
            } else {
                paragraph.append(line);
                ++i;
            }
        }
        flush();
        return out.join(u"\n\n"_s);
    }

private:
    // A panel with its options (title, borderStyle, borderColor, bgColor, titleBGColor).
    static QString panel(const QString &params, const QString &body)
    {
        QMap<QString, QString> options;
        for (const QString &part : params.split(u'|')) {
            const qsizetype eq = part.indexOf(u'=');
            if (eq > 0)
                options.insert(part.left(eq).trimmed(), esc(part.mid(eq + 1).trimmed()));
        }
        QString style = u"border-width: 1px;"_s;
        if (options.contains(u"borderStyle"_s))
            style = u"border-style: "_s + options.value(u"borderStyle"_s) + u';' + style;
        if (options.contains(u"borderColor"_s))
            style = u"border-color: "_s + options.value(u"borderColor"_s) + u';' + style;
        QString out = u"<div class=\"panel\" style=\""_s + style + u"\">"_s;
        if (options.contains(u"title"_s)) {
            QString header = u"border-bottom-width: 1px;"_s;
            if (options.contains(u"titleBGColor"_s))
                header += u"background-color: "_s + options.value(u"titleBGColor"_s) + u';';
            out += u"<div class=\"panelHeader\" style=\""_s + header + u"\"><b>"_s + options.value(u"title"_s)
                + u"</b></div>"_s;
        }
        const QString content = options.contains(u"bgColor"_s)
            ? u" style=\"background-color: "_s + options.value(u"bgColor"_s) + u";\""_s
            : QString();
        return out + u"<div class=\"panelContent\""_s + content + u">\n"_s + body + u"\n</div></div>"_s;
    }

    struct Item {
        QString text;
        QList<Item> children;
        QChar childKind;
    };

    static QString listOpen(QChar kind)
    {
        if (kind == u'#')
            return u"<ol>"_s;
        if (kind == u'-')
            return u"<ul class=\"alternate\" type=\"square\">"_s;
        return u"<ul>"_s;
    }
    static QString listClose(QChar kind) { return kind == u'#' ? u"</ol>"_s : u"</ul>"_s; }

    QString renderList(int level, QChar kind, const QList<Item> &items)
    {
        const QString tabs(level, u'\t');
        QString s = tabs + listOpen(kind) + u'\n';
        for (const Item &item : items) {
            s += tabs + u'\t' + u"<li>"_s + inlineText(item.text);
            if (!item.children.isEmpty())
                s += u'\n' + renderList(level + 1, item.childKind, item.children) + tabs + u"\t</li>\n"_s;
            else
                s += u"</li>\n"_s;
        }
        return s + tabs + listClose(kind) + u'\n';
    }

    QString lists(const QList<std::pair<QString, QString>> &lines)
    {
        QStringList out;
        QList<Item> top;
        QChar kind;
        auto flushTop = [&]() {
            if (!top.isEmpty())
                out.append(renderList(0, kind, top).chopped(1));
            top.clear();
        };
        for (const auto &[markers, text] : lines) {
            if (markers.size() == 1 || top.isEmpty()) {
                if (!top.isEmpty() && markers.back() != kind)
                    flushTop();
                if (top.isEmpty())
                    kind = markers.back();
                top.append(Item{text, {}, {}});
                continue;
            }
            Item *parent = &top.last();
            for (qsizetype d = 2; d < markers.size() && !parent->children.isEmpty(); ++d)
                parent = &parent->children.last();
            if (parent->children.isEmpty())
                parent->childKind = markers.back();
            parent->children.append(Item{text, {}, {}});
        }
        flushTop();
        return out.join(u"\n\n"_s);
    }

    QString tableRow(const QString &line)
    {
        QString out = u"<tr>\n"_s;
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n) {
            bool header = line.mid(i, 2) == u"||"_s;
            i += header ? 2 : 1;
            if (i >= n)
                break;
            const qsizetype start = i;
            int brackets = 0;
            while (i < n) {
                const QChar c = line[i];
                if (c == u'\\' && i + 1 < n) {
                    i += 2;
                    continue;
                }
                if (c == u'[')
                    ++brackets;
                else if (c == u']' && brackets > 0)
                    --brackets;
                else if (c == u'|' && brackets == 0)
                    break;
                ++i;
            }
            const QString cell = inlineText(line.mid(start, i - start));
            out += header ? u"<th class='confluenceTh'>"_s + cell + u"</th>\n"_s
                          : u"<td class='confluenceTd'>"_s + cell + u"</td>\n"_s;
            if ((i < n && line.mid(i) == u"||"_s) || (i + 1 == n && line[i] == u'|'))
                break;
        }
        return out + u"</tr>\n"_s;
    }

    static QString anchor(const QString &html)
    {
        static const QRegularExpression tags(u"<[^>]*>"_s);
        QString text = QString(html).remove(tags);
        QString out;
        for (const QChar c : std::as_const(text))
            if (c.isLetterOrNumber())
                out += c;
        return out;
    }

    static QString highlight(const QString &code)
    {
        static const QSet<QString> keywords = {
            u"public"_s, u"private"_s, u"protected"_s, u"class"_s, u"static"_s, u"final"_s, u"void"_s,
            u"return"_s, u"new"_s, u"if"_s, u"else"_s, u"for"_s, u"while"_s, u"import"_s, u"this"_s,
            u"int"_s, u"boolean"_s, u"var"_s, u"const"_s, u"null"_s, u"true"_s, u"false"_s};
        static const QSet<QString> objects = {u"String"_s, u"Integer"_s, u"Object"_s, u"Boolean"_s, u"Long"_s};
        QString out;
        qsizetype i = 0;
        const qsizetype n = code.size();
        while (i < n) {
            const QChar c = code[i];
            if (c == u'"') {
                qsizetype j = i + 1;
                while (j < n && code[j] != u'"' && code[j] != u'\n')
                    j += code[j] == u'\\' ? 2 : 1;
                j = std::min(j + 1, n);
                out += u"<span class=\"code-quote\">"_s + esc(code.mid(i, j - i), false) + u"</span>"_s;
                i = j;
            } else if (c == u'/' && i + 1 < n && code[i + 1] == u'/') {
                qsizetype j = code.indexOf(u'\n', i);
                j = j < 0 ? n : j + 1;
                out += u"<span class=\"code-comment\">"_s + esc(code.mid(i, j - i), false) + u"</span>"_s;
                i = j;
            } else if (c.isLetter()) {
                qsizetype j = i;
                while (j < n && (code[j].isLetterOrNumber() || code[j] == u'_'))
                    ++j;
                const QString word = code.mid(i, j - i);
                if (keywords.contains(word))
                    out += u"<span class=\"code-keyword\">"_s + word + u"</span>"_s;
                else if (objects.contains(word))
                    out += u"<span class=\"code-object\">"_s + word + u"</span>"_s;
                else
                    out += word;
                i = j;
            } else {
                out += esc(QString(c), false);
                ++i;
            }
        }
        return out;
    }

    // Finds `token` from `from`, skipping backslash escapes.
    static qsizetype findUnescaped(const QString &s, const QString &token, qsizetype from)
    {
        for (qsizetype i = from; i < s.size(); ++i) {
            if (s[i] == u'\\') {
                ++i;
                continue;
            }
            if (QStringView(s).mid(i).startsWith(token))
                return i;
        }
        return -1;
    }

    QString attachmentId(const QString &file, QString *media = nullptr) const
    {
        const QString value = m_site.attachments.value(file);
        if (media)
            *media = value.section(u'/', 1);
        return value.section(u'/', 0, 0);
    }

    // The link Jira makes of an issue key it knows: the summary as its title,
    // the key struck out once the issue is resolved.
    QString issueLink(const QString &key, const QString &shownHtml) const
    {
        const QString shown = m_site.resolved.contains(key) ? u"<del>"_s + shownHtml + u"</del>"_s : shownHtml;
        return u"<a href=\""_s + m_site.baseUrl + u"/browse/"_s + key + u"\" title=\""_s + attr(m_site.issues.value(key))
            + u"\" class=\"issue-link\" data-issue-key=\""_s + key + u"\">"_s + shown + u"</a>"_s;
    }

    // The issue key Jira links at this position of the text, or an empty text.
    QString issueKeyAt(const QString &s, qsizetype i) const
    {
        static const QRegularExpression key(u"^[A-Z][A-Z0-9_]+-[0-9]+"_s);
        if (m_site.issues.isEmpty() || (i > 0 && s[i - 1].isLetterOrNumber()))
            return {};
        const auto m = key.match(QStringView(s).mid(i));
        if (!m.hasMatch() || !m_site.issues.contains(m.captured(0)))
            return {};
        const qsizetype end = i + m.capturedLength();
        return end < s.size() && s[end].isLetterOrNumber() ? QString() : m.captured(0);
    }

    QString link(const QString &content)
    {
        const QString base = m_site.baseUrl;
        if (m_site.issues.contains(content.trimmed()))
            return issueLink(content.trimmed(), esc(content.trimmed()));
        if (content.startsWith(u'~')) {
            QString who = content.mid(1);
            if (m_site.isCloud && who.startsWith(u"accountId:"_s)) {
                const QString id = who.mid(10);
                return u"<a href=\""_s + base + u"/secure/ViewProfile.jspa?accountId="_s
                    + QString::fromUtf8(QUrl::toPercentEncoding(id)) + u"\" class=\"user-hover\" rel=\""_s + attr(id)
                    + u"\" data-account-id=\""_s + attr(id) + u"\" accountid=\""_s + attr(id)
                    + u"\" rel=\"noreferrer\">"_s + esc(m_site.users.value(id, id)) + u"</a>"_s;
            }
            return u"<a href=\""_s + base + u"/secure/ViewProfile.jspa?name="_s
                + QString::fromUtf8(QUrl::toPercentEncoding(who)) + u"\" class=\"user-hover\" rel=\""_s + attr(who)
                + u"\">"_s + esc(m_site.users.value(who, who)) + u"</a>"_s;
        }
        if (content.startsWith(u'^')) {
            const QString file = content.mid(1);
            QString media;
            const QString id = attachmentId(file, &media);
            if (id.isEmpty())
                return u"<span class=\"error\">&#91;^"_s + esc(file) + u"&#93;</span>"_s;
            const QString title = u" title=\""_s + attr(file) + u" attached to "_s + m_site.issueKey + u'"';
            if (m_site.isCloud) {
                return u"<span class=\"nobr\"><a href=\"/rest/api/3/attachment/content/"_s + id + u'"' + title
                    + u" data-attachment-type=\"file\" data-attachment-name=\""_s + attr(file)
                    + u"\" data-media-services-type=\"file\" data-media-services-id=\""_s + media
                    + u"\" rel=\"noreferrer\">"_s + esc(file)
                    + u"<sup><img class=\"rendericon\" src=\"/images/icons/link_attachment_7.gif\" height=\"7\" width=\"7\" align=\"absmiddle\" alt=\"\" border=\"0\"/></sup></a></span>"_s;
            }
            return u"<span class=\"nobr\"><a href=\""_s + base + u"/secure/attachment/"_s + id + u'/' + id + u'_'
                + QString::fromUtf8(QUrl::toPercentEncoding(file)) + u'"' + title + u'>' + esc(file)
                + u"<sup><img class=\"rendericon\" src=\""_s + base
                + u"/images/icons/link_attachment_7.gif\" height=\"7\" width=\"7\" align=\"absmiddle\" alt=\"\" border=\"0\"/></sup></a></span>"_s;
        }
        const qsizetype bar = findUnescaped(content, u"|"_s, 0);
        const QString url = bar < 0 ? content : content.mid(bar + 1);
        if (bar > 0 && m_site.issues.contains(url.trimmed()))
            return issueLink(url.trimmed(), inlineText(content.left(bar)));
        const QString text = bar < 0 ? esc(url) : inlineText(content.left(bar));
        const QString rel = m_site.isCloud ? u"\" class=\"external-link\" target=\"_blank\" rel=\"nofollow noopener\">"_s
                                           : u"\" class=\"external-link\" rel=\"nofollow\">"_s;
        return u"<a href=\""_s + attr(url) + rel + text + u"</a>"_s;
    }

    QString image(const QString &content)
    {
        const QString file = content.section(u'|', 0, 0);
        const bool thumb = content.section(u'|', 1) == u"thumbnail"_s;
        const QString base = m_site.baseUrl;
        QString media;
        const QString id = attachmentId(file, &media);
        if (id.isEmpty())
            return u"<span class=\"image-wrap\" style=\"\"><img src=\""_s + attr(file)
                + u"\" style=\"border: 0px solid black\" /></span>"_s;
        const QString full = base + u"/secure/attachment/"_s + id + u'/' + id + u'_' + file;
        if (m_site.isCloud) {
            if (thumb)
                return u"<span class=\"image-wrap\" style=\"\"><a id=\""_s + id + u"_thumb\" title=\""_s + attr(file)
                    + u"\" href=\""_s + attr(full) + u"\"><img style=\"border: 0px solid black;\" src=\""_s + base
                    + u"/secure/thumbnail/"_s + id + u'/' + attr(file) + u"\" data-attachment-name=\""_s + attr(file)
                    + u"\" data-attachment-type=\"thumbnail\" data-media-services-id=\""_s + media
                    + u"\" data-media-services-type=\"file\" /></a></span>"_s;
            return u"<span class=\"image-wrap\" style=\"\"><img src=\""_s + base + u"/rest/api/3/attachment/content/"_s
                + id + u"\" alt=\""_s + attr(file) + u"\" style=\"border: 0px solid black\" /></span>"_s;
        }
        if (thumb)
            return u"<span class=\"image-wrap\" style=\"\"><a id=\""_s + id + u"_thumb\" href=\""_s + attr(full)
                + u"\" title=\""_s + attr(file) + u"\"><img src=\""_s + base + u"/secure/thumbnail/"_s + id
                + u"/_thumb_"_s + id + u".png\" style=\"border: 0px solid black\" /></a></span>"_s;
        return u"<span class=\"image-wrap\" style=\"\"><img src=\""_s + attr(full)
            + u"\" style=\"border: 0px solid black\" /></span>"_s;
    }

    QString inlineText(const QString &s)
    {
        static const QRegularExpression entity(u"^&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);"_s);
        static const QList<std::pair<QString, QString>> braced = {
            {u"{*}"_s, u"b"_s}, {u"{_}"_s, u"em"_s}, {u"{+}"_s, u"ins"_s}, {u"{-}"_s, u"del"_s},
            {u"{^}"_s, u"sup"_s}, {u"{~}"_s, u"sub"_s}};
        static const QMap<QChar, QString> simple = {
            {u'*', u"b"_s}, {u'_', u"em"_s}, {u'+', u"ins"_s}, {u'-', u"del"_s}, {u'^', u"sup"_s}, {u'~', u"sub"_s}};
        QString out;
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = s[i];
            const QStringView rest = QStringView(s).mid(i);
            if (c == u'\\') {
                if (i + 1 < n && s[i + 1] == u'\\') {
                    out += u"<br/>"_s;
                    i += 2;
                } else if (i + 1 < n && !s[i + 1].isLetterOrNumber() && !s[i + 1].isSpace()) {
                    out += esc(s.mid(i + 1, 1));
                    i += 2;
                } else {
                    out += c;
                    ++i;
                }
                continue;
            }
            if (c == u'&') {
                const auto m = entity.match(rest);
                if (m.hasMatch()) {
                    out += m.captured(0);
                    i += m.capturedLength();
                } else {
                    out += u"&amp;"_s;
                    ++i;
                }
                continue;
            }
            if (c == u'{') {
                if (rest.startsWith(u"{color:"_s)) {
                    const qsizetype close = s.indexOf(u'}', i);
                    const qsizetype end = close < 0 ? -1 : s.indexOf(u"{color}"_s, close);
                    if (end > 0) {
                        const QString colour = s.mid(i + 7, close - i - 7);
                        out += u"<font color=\""_s + attr(colour) + u"\">"_s + inlineText(s.mid(close + 1, end - close - 1))
                            + u"</font>"_s;
                        i = end + 7;
                        continue;
                    }
                }
                bool matched = false;
                for (const auto &[token, tag] : braced) {
                    if (!rest.startsWith(token))
                        continue;
                    const qsizetype end = findUnescaped(s, token, i + 3);
                    if (end > 0) {
                        out += u'<' + tag + u'>' + inlineText(s.mid(i + 3, end - i - 3)) + u"</"_s + tag + u'>';
                        i = end + 3;
                        matched = true;
                    }
                    break;
                }
                if (matched)
                    continue;
                if (rest.startsWith(u"{{"_s)) {
                    const qsizetype end = findUnescaped(s, u"}}"_s, i + 2);
                    if (end > 0) {
                        out += u"<tt>"_s + inlineText(s.mid(i + 2, end - i - 2)) + u"</tt>"_s;
                        i = end + 2;
                        continue;
                    }
                }
            }
            if (c == u'[') {
                const qsizetype end = findUnescaped(s, u"]"_s, i + 1);
                if (end > i + 1) {
                    out += link(s.mid(i + 1, end - i - 1));
                    i = end + 1;
                    continue;
                }
            }
            if (c == u'!' && i + 1 < n && !s[i + 1].isSpace()) {
                const qsizetype end = findUnescaped(s, u"!"_s, i + 1);
                if (end > i + 1 && !s[end - 1].isSpace()) {
                    out += image(s.mid(i + 1, end - i - 1));
                    i = end + 1;
                    continue;
                }
            }
            bool emoticon = false;
            for (const Emoticon &e : kEmoticons) {
                if (rest.startsWith(QStringView(e.text))) {
                    out += u"<img class=\"emoticon\" src=\""_s + m_site.baseUrl + u"/images/icons/emoticons/"_s
                        + QString::fromUtf16(e.file)
                        + u".png\" height=\"16\" width=\"16\" align=\"absmiddle\" alt=\"\" border=\"0\"/>"_s;
                    i += QStringView(e.text).size();
                    emoticon = true;
                    break;
                }
            }
            if (emoticon)
                continue;
            if (const QString key = issueKeyAt(s, i); !key.isEmpty()) {
                out += issueLink(key, key);
                i += key.size();
                continue;
            }
            if (simple.contains(c) && (i == 0 || !s[i - 1].isLetterOrNumber()) && i + 1 < n && !s[i + 1].isSpace()) {
                qsizetype j = i + 1;
                qsizetype close = -1;
                while (j < n) {
                    if (s[j] == u'\\') {
                        j += 2;
                        continue;
                    }
                    if (s[j] == c && j > i + 1 && !s[j - 1].isSpace() && (j + 1 == n || !s[j + 1].isLetterOrNumber())) {
                        close = j;
                        break;
                    }
                    ++j;
                }
                if (close > 0) {
                    const QString tag = simple.value(c);
                    out += u'<' + tag + u'>' + inlineText(s.mid(i + 1, close - i - 1)) + u"</"_s + tag + u'>';
                    i = close + 1;
                    continue;
                }
            }
            out += esc(QString(c));
            ++i;
        }
        return out;
    }

    const JiraSite &m_site;
};

} // namespace

QString renderJiraWiki(const QString &wiki, const JiraSite &site)
{
    Renderer renderer(site);
    return renderer.blocks(wiki.split(u'\n'));
}

} // namespace orvane::test
