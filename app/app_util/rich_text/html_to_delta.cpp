#include "app/app_util/rich_text/html_to_delta.h"

#include "app/app_util/html/html_document.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"

#include <QColor>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using orvane::html::HtmlNode;

namespace orvane::rich_text {

namespace {

const QString kHtmlToDeltaImageStyle = u"width: 200.0; height: 200.0; "_s;

std::optional<QString> rgbFromStyle(const QString &style, const QRegularExpression &pattern)
{
    const auto m = pattern.match(style);
    if (!m.hasMatch())
        return std::nullopt;
    QString out = u"#"_s;
    for (int i = 1; i <= 3; ++i) {
        bool ok = false;
        const qlonglong v = m.captured(i).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        out += QString::number(std::clamp<qlonglong>(v, 0, 255), 16).rightJustified(2, u'0');
    }
    return out;
}

// Sets a phrase mark read from the text and names it among the marks read,
// so that it is written back in the form a stored text gives it.
void addReadMark(QVariantMap &styles, const QString &mark)
{
    styles.insert(mark, true);
    QStringList read = styles.value(WikiMarkupConverter::kReadMarks).toString().split(u' ', Qt::SkipEmptyParts);
    if (!read.contains(mark)) {
        read.append(mark);
        read.sort();
    }
    styles.insert(WikiMarkupConverter::kReadMarks, read.join(u' '));
}

// Adds an element's character styles to the map; line styles go to `line`.
void addElementStyles(const HtmlNode &el, QVariantMap &styles, QVariantMap &line)
{
    const QString tag = el.tagName();
    if (tag == u"strong"_s || tag == u"b"_s)
        addReadMark(styles, u"bold"_s);
    else if (tag == u"em"_s)
        addReadMark(styles, u"italic"_s);
    else if (tag == u"u"_s || tag == u"ins"_s)
        addReadMark(styles, u"underline"_s);
    else if (tag == u"del"_s)
        addReadMark(styles, u"strike"_s);
    else if (tag == u"header"_s)
        line.insert(u"header"_s, true);
    else if (tag == u"blockquote"_s)
        line.insert(u"blockquote"_s, true);
    const QString cls = el.attribute(u"class").value_or(QString());
    if (cls == u"code-java"_s)
        styles.insert(u"code"_s, true);
    if (const auto style = el.attribute(u"style")) {
        if (const auto c = HtmlToDelta::colorFromStyle(*style))
            styles.insert(u"color"_s, *c);
        if (const auto b = HtmlToDelta::backgroundColorFromStyle(*style))
            styles.insert(u"background"_s, *b);
    }
    if (const auto color = el.attribute(u"color")) {
        const QString value = color->trimmed();
        if (HtmlToDelta::isHexColor(value)) {
            styles.insert(u"color"_s, value);
        } else if (QColor::isValidColorName(value) && !value.startsWith(u'#')) {
            styles.insert(u"color"_s, QColor::fromString(value).name());
        }
        if (const auto c = HtmlToDelta::colorFromStyle(value))
            styles.insert(u"color"_s, *c);
        if (const auto b = HtmlToDelta::backgroundColorFromStyle(value))
            styles.insert(u"background"_s, *b);
    }
}

bool isHeading(const QString &tag)
{
    return tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6';
}

class Walker
{
public:
    Walker(const ConvertContext &context, Delta &out) : m_context(context), m_out(out) {}

    struct Scope {
        QVariantMap styles;
        QVariantMap line;
        bool pre = false;
        bool inItem = false;
        bool inCell = false;
        int depth = 0;
        int listDepth = 0;   // the lists this content stands in
    };

    void topLevel(const HtmlNode &node)
    {
        if (!node.isElement())
            return;
        const QString tag = node.tagName();
        Scope scope;
        const bool paragraph = tag == u"p"_s;
        const bool afterParagraph = std::exchange(m_lastTopWasParagraph, paragraph);
        if (opaque(node))
            return;
        if (paragraph || tag == u"div"_s || tag == u"blockquote"_s) {
            // Two paragraphs in a row were written with an empty line between
            // them: it is kept, so the text keeps its paragraphs.
            if (paragraph && afterParagraph && endsWithText() && startsWithText(node))
                newline({});
            const qsizetype before = m_out.length();
            addElementStyles(node, scope.styles, scope.line);
            m_keepLeadingBlank = paragraph;
            children(node, scope);
            m_keepLeadingBlank = false;
            const bool emitted = m_out.length() != before;
            if (!emitted || m_lineHasText)
                newline(scope.line);
        } else if (tag == u"br"_s) {
            newline({});
        } else if (isHeading(tag) || tag == u"ol"_s || tag == u"ul"_s) {
            element(node, scope);
        }
    }

private:
    void text(const QString &t, const Scope &scope)
    {
        // Cloud writes a voice note's file name beside its player; a text
        // that only mentions such a file is the writer's and stays.
        static const QRegularExpression voiceName(u"^\\s*\\S*\\.aac\\S*\\s*$"_s);
        if (m_context.isCloud && !scope.pre && t.contains(u".aac"_s) && voiceName.match(t).hasMatch())
            return;
        QString value = t;
        if (!scope.pre) {
            // Outside pre-formatted text line feeds are dropped and blank
            // runs read as one blank, as a browser shows them; a line does
            // not begin with a blank.
            static const QRegularExpression blanks(u"[ \\t\\f]+"_s);
            value.remove(u'\n').remove(u'\r');
            value.replace(blanks, u" "_s);
            // A paragraph that was written beginning with one blank keeps it.
            // It is given back before the text that follows it, not before a
            // picture or an attachment, whose markup brings its own spacing.
            const bool keep = m_keepLeadingBlank && !m_lineHasText && value.startsWith(u' ');
            if (value.startsWith(u' ') && (!m_lineHasText || m_lastWasBlank))
                value.remove(0, 1);
            m_keepLeadingBlank = false;
            if (keep)
                m_pendingBlank = true;
        }
        if (value.isEmpty())
            return;
        if (scope.pre && value.contains(u'\n') && !scope.styles.value(u"code"_s).toBool()) {
            // Pre-formatted lines end as lines of their own.
            const QStringList lines = value.split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    newline(scope.line);
                insertText(lines[i], scope.styles);
            }
            return;
        }
        insertText(value, scope.styles);
    }

    void insertText(const QString &t, const QVariantMap &styles)
    {
        if (t.isEmpty())
            return;
        if (std::exchange(m_pendingBlank, false))
            m_out.insert(u" "_s);
        m_out.insert(t, styles);
        m_keepLeadingBlank = false;
        m_lineHasText = !t.endsWith(u'\n');
        m_lastWasBlank = t.endsWith(u' ');
    }

    void insertEmbed(const Embed &embed, const QVariantMap &attributes)
    {
        m_out.insert(embed, attributes);
        m_keepLeadingBlank = false;
        m_pendingBlank = false;
        m_lineHasText = true;
        m_lastWasBlank = false;
    }

    void newline(const QVariantMap &line)
    {
        if (!m_inPre)
            m_out.trimTrailingBlanks();
        m_out.insert(u"\n"_s, line);
        m_pendingBlank = false;
        m_lineHasText = false;
        m_lastWasBlank = false;
    }

    void endLine(const Scope &scope)
    {
        if (m_lineHasText)
            newline(scope.line);
    }

    void children(const HtmlNode &node, const Scope &scope)
    {
        if (scope.depth > html::kMaxHtmlDepth)
            return;
        for (const HtmlNode &child : node.children()) {
            if (child.isText())
                text(child.text(), scope);
            else if (child.isElement())
                element(child, scope);
        }
    }

    void image(const HtmlNode &img, const QString &linkTitle, const Scope &scope)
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
            insertText(shown, scope.styles);
            return;
        }
        if (src.isEmpty())
            return;
        QString name = img.attribute(u"data-attachment-name").value_or(QString());
        if (name.isEmpty())
            name = linkTitle;
        if (name.isEmpty() && src.contains(u"/secure/attachment/"_s)) {
            // ".../secure/attachment/10001/10001_cat.png" names "cat.png".
            static const QRegularExpression attachment(u"/secure/attachment/([0-9]+)/\\1_([^/?#]+)"_s);
            if (const auto m = attachment.match(src); m.hasMatch())
                name = QUrl::fromPercentEncoding(m.captured(2).toUtf8()).replace(u'+', u' ');
        }
        if (name.isEmpty() && src.contains(u"/attachment/"_s))
            name = img.attribute(u"alt").value_or(QString());
        if (name.isEmpty() && isExternalPicture(src)) {
            // A picture from another address (wiki "!https://…!"): kept as that
            // address, so an edit of the text around it does not drop it.
            insertEmbed(Embed{embed_type::kImage, src}, {{u"style"_s, kHtmlToDeltaImageStyle}});
            return;
        }
        if (name.isEmpty())
            return;
        QVariantMap attributes{{u"style"_s, kHtmlToDeltaImageStyle}, {u"name"_s, name}};
        // An attachment shown at full size (not through its thumbnail) stays so.
        if (src.contains(u"/attachment/"_s) && !src.contains(u"/thumbnail/"_s))
            attributes.insert(u"thumbnail"_s, false);
        insertEmbed(Embed{embed_type::kImage, src}, attributes);
    }

    void link(const HtmlNode &a, const Scope &scope)
    {
        const std::optional<QString> title = a.attribute(u"title");
        const QString href = a.attribute(u"href").value_or(QString());
        const qsizetype attached = title ? title->indexOf(u"attached"_s) : -1;
        const QString fileName = attached >= 0 ? title->left(attached).trimmed() : QString();
        const QString lowerName = fileName.toLower();
        const QString lowerHref = href.toLower();
        auto kindIs = [&](std::initializer_list<const char16_t *> endings) {
            for (const char16_t *e : endings) {
                const QString ending = QString::fromUtf16(e);
                if (m_context.isCloud ? lowerName.contains(ending) : lowerHref.endsWith(ending))
                    return true;
            }
            return false;
        };
        const QString siteUrl = m_context.isCloud && !isHttpBasedUrl(href) ? m_context.baseUrl + href : href;

        if (a.hasClass(u"issue-link") || a.hasAttribute(u"data-issue-key")) {
            // Jira marks an issue link with the linked issue's state (a strike
            // once it is resolved, its summary as the title): that is no
            // formatting of the writer's, and the key alone links it again.
            const QString key = a.attribute(u"data-issue-key").value_or(QString()).trimmed();
            static const QRegularExpression blanks(u"\\s+"_s);
            QString shown = a.textContent().replace(blanks, u" "_s).trimmed();
            if (shown.isEmpty())
                shown = key;
            Scope inner = scope;
            // A link with a text of its own keeps it and links by the key.
            if (!key.isEmpty() && shown != key)
                inner.styles.insert(u"link"_s, key);
            text(shown, inner);
            return;
        }

        bool walkText = false;
        QVariantMap childStyles = scope.styles;
        if (kindIs({u".aac", u".mp3"})) {
            insertEmbed(Embed{embed_type::kVoice, siteUrl}, {{u"audio"_s, fileName}});
        } else if (kindIs({u".mp4", u".mov"})) {
            QVariantMap attrs = scope.styles;
            attrs.insert(u"link"_s, siteUrl);
            attrs.insert(u"videoData"_s, fileName);
            insertText(fileName, attrs);
        } else if (kindIs({u".pdf", u".docs", u".docx", u".doc", u".pptx", u".ppt", u".xlsx", u".xls"})) {
            QVariantMap attrs = scope.styles;
            attrs.insert(u"link"_s, href);
            attrs.insert(u"file"_s, fileName);
            insertText(fileName, attrs);
        } else if (!fileName.isEmpty()) {
            // An attachment of any other type stays a reference to it.
            QVariantMap attrs = scope.styles;
            attrs.insert(u"link"_s, href);
            attrs.insert(u"file"_s, fileName);
            insertText(fileName, attrs);
        } else if (href.contains(u"/secure/ViewProfile.jspa?"_s)) {
            const QUrlQuery query(href.mid(href.indexOf(u'?') + 1));
            const QString name = query.queryItemValue(u"name"_s, QUrl::FullyDecoded);
            const QString accountId = query.queryItemValue(u"accountId"_s, QUrl::FullyDecoded);
            insertEmbed(Embed{embed_type::kMention,
                              QVariantMap{{u"name"_s, name}, {u"accountId"_s, accountId},
                                          {u"displayName"_s, a.textContent()}}},
                        {});
        } else if (a.hasClass(u"external-link") && !href.isEmpty()) {
            childStyles.insert(u"link"_s, href);
            walkText = true;
        } else {
            // A link of another kind (an issue key, an anchor, an attachment
            // of another type) keeps its text.
            walkText = true;
        }

        if (scope.depth > html::kMaxHtmlDepth)
            return;
        Scope inner = scope;
        inner.styles = childStyles;
        inner.depth = scope.depth + 1;
        const QString imageName = title ? title->trimmed() : QString();
        for (const HtmlNode &child : a.children()) {
            if (child.is(u"img")) {
                image(child, attached >= 0 ? fileName : imageName, inner);
            } else if (child.isElement()) {
                if (walkText)
                    element(child, inner);
                else
                    nonTextChildren(child, inner);
            } else if (child.isText() && walkText) {
                text(child.text(), inner);
            }
        }
    }

    // Images inside an attachment link's decoration (they carry no text).
    void nonTextChildren(const HtmlNode &node, const Scope &scope)
    {
        if (scope.depth > html::kMaxHtmlDepth)
            return;
        for (const HtmlNode &child : node.children()) {
            if (child.is(u"img"))
                image(child, QString(), scope);
        }
    }

    void list(const HtmlNode &listEl, const Scope &scope)
    {
        endLine(scope);
        // Jira draws a "-" list with square marks.
        const QString kind = listEl.is(u"ol")                                                   ? u"ordered"_s
            : listEl.hasClass(u"alternate") && listEl.attribute(u"type") == QStringLiteral("square") ? u"dash"_s
                                                                                                   : u"bullet"_s;
        Scope inner = scope;
        inner.depth = scope.depth + 1;
        inner.listDepth = scope.listDepth + 1;
        addElementStyles(listEl, inner.styles, inner.line);
        for (const HtmlNode &child : listEl.children()) {
            if (child.is(u"li")) {
                Scope item = inner;
                item.depth = inner.depth + 1;
                item.inItem = true;
                item.line.insert(u"list"_s, kind);
                if (scope.listDepth > 0)
                    item.line.insert(u"indent"_s, scope.listDepth);
                else
                    item.line.remove(u"indent"_s);
                if (const HtmlNode box = child.selectFirst(u"input[type=\"checkbox\"]"))
                    item.line.insert(u"checked"_s, box.hasAttribute(u"checked"));
                addElementStyles(child, item.styles, item.line);
                const qsizetype before = m_out.length();
                children(child, item);
                if (m_out.length() == before || m_lineHasText)
                    newline(item.line);
            } else if (child.isElement()) {
                element(child, inner);
            }
        }
    }

    void tableRow(const HtmlNode &tr, const Scope &scope)
    {
        endLine(scope);
        Scope cell = scope;
        cell.inCell = true;
        cell.depth = scope.depth + 1;
        bool lastWasHeader = false;
        bool any = false;
        for (const HtmlNode &child : tr.children()) {
            if (!child.is(u"th") && !child.is(u"td"))
                continue;
            lastWasHeader = child.is(u"th");
            insertText(lastWasHeader ? u"||"_s : u"|"_s, scope.styles);
            Scope inner = cell;
            addElementStyles(child, inner.styles, inner.line);
            children(child, inner);
            any = true;
        }
        if (!any)
            return;
        insertText(lastWasHeader ? u"||"_s : u"|"_s, scope.styles);
        QVariantMap line = scope.line;
        line.insert(u"table"_s, true);
        newline(line);
    }

    void element(const HtmlNode &el, const Scope &scope)
    {
        if (scope.depth > html::kMaxHtmlDepth)
            return;
        const QString tag = el.tagName();
        Scope inner = scope;
        inner.depth = scope.depth + 1;
        if (tag == u"br"_s) {
            if (scope.inItem || scope.inCell)
                insertText(u" "_s, scope.styles);
            else
                newline(scope.line);
            return;
        }
        if (tag == u"img"_s) {
            image(el, QString(), scope);
            return;
        }
        if (tag == u"a"_s) {
            link(el, scope);
            return;
        }
        if (tag == u"script"_s || tag == u"style"_s || tag == u"template"_s)
            return;
        if (!scope.inCell && !scope.inItem && opaque(el, scope))
            return;
        if (tag == u"tt"_s || tag == u"code"_s) {
            // Inline monospace: the editor's code mark, kept inline when written back.
            inner.styles.insert(u"code"_s, true);
            inner.styles.insert(u"code-inline"_s, true);
            addElementStyles(el, inner.styles, inner.line);
            children(el, inner);
            return;
        }
        if (scope.inCell && (tag == u"ul"_s || tag == u"ol"_s || tag == u"pre"_s || isHeading(tag))) {
            // A table cell holds one line: blocks inside it run on.
            addElementStyles(el, inner.styles, inner.line);
            children(el, inner);
            insertText(u" "_s, scope.styles);
            return;
        }
        if (tag == u"ul"_s || tag == u"ol"_s) {
            list(el, scope);
            return;
        }
        if (tag == u"tr"_s) {
            tableRow(el, scope);
            return;
        }
        if (isHeading(tag)) {
            endLine(scope);
            inner.line = QVariantMap{{u"header"_s, tag.mid(1).toInt()}, {WikiMarkupConverter::kHeadingRead, true}};
            addElementStyles(el, inner.styles, inner.line);
            children(el, inner);
            newline(inner.line);
            return;
        }
        if (tag == u"pre"_s) {
            endLine(scope);
            inner.pre = true;
            const QStringList classes = el.classList();
            // A code panel's text is one code run; any other preformatted
            // text keeps its lines as preformatted lines.
            const auto language = std::find_if(classes.cbegin(), classes.cend(),
                                               [](const QString &c) { return c.startsWith(u"code-"_s); });
            if (language != classes.cend()) {
                inner.styles.insert(u"code"_s, true);
                // Java is what a code block without a language is written as.
                if (*language != u"code-java"_s)
                    inner.styles.insert(u"code-language"_s, language->mid(5));
            } else
                inner.line.insert(u"code-block"_s, true);
            addElementStyles(el, inner.styles, inner.line);
            m_inPre = true;
            children(el, inner);
            m_inPre = false;
            endLine(inner);
            return;
        }
        addElementStyles(el, inner.styles, inner.line);
        const bool block = tag == u"p"_s || tag == u"div"_s || tag == u"blockquote"_s || tag == u"li"_s;
        if (block && !scope.inCell)
            endLine(scope);
        children(el, inner);
        if (block) {
            if (scope.inCell)
                return;
            endLine(inner);
        }
    }

    // Whether the line just ended (the document's last line) ends with text
    // that is no attachment's name: the writer set such a paragraph apart
    // with an empty line, where an attachment brings its own spacing.
    bool endsWithText() const
    {
        const QList<DeltaOp> &ops = m_out.ops();
        if (ops.isEmpty() || !ops.last().isText() || !ops.last().text().endsWith(u'\n'))
            return false;
        auto plainText = [](const DeltaOp &op) {
            return op.isText() && !op.attributes.contains(u"file"_s) && !op.attributes.contains(u"videoData"_s);
        };
        const QString &last = ops.last().text();
        if (last.size() > 1)
            return plainText(ops.last()) && last[last.size() - 2] != u'\n';
        if (ops.size() < 2)
            return false;
        const DeltaOp &before = ops[ops.size() - 2];
        return plainText(before) && !before.text().endsWith(u'\n');
    }

    // Whether a paragraph begins with text (not a picture or an attachment).
    static bool startsWithText(const HtmlNode &node, int depth = 0)
    {
        if (depth > 32)
            return false;
        for (const HtmlNode &child : node.children()) {
            if (child.isText()) {
                if (!child.text().trimmed().isEmpty())
                    return true;
                continue;
            }
            if (!child.isElement())
                continue;
            if (child.is(u"img") || child.is(u"br") || child.hasClass(u"nobr") || child.hasClass(u"image-wrap")
                || child.attribute(u"title").value_or(QString()).contains(u"attached"_s))
                return false;
            return startsWithText(child, depth + 1);
        }
        return false;
    }

    // What the editor cannot show, as one line holding its wiki markup: a
    // horizontal rule, a panel, a macro the site did not know. False for any
    // other node.
    bool opaque(const HtmlNode &el) { return opaque(el, Scope{}); }
    bool opaque(const HtmlNode &el, const Scope &scope)
    {
        QString markup;
        if (el.is(u"hr")) {
            markup = u"----"_s;
        } else if (el.is(u"div") && el.hasClass(u"panel") && !el.hasClass(u"code") && !el.hasClass(u"preformatted")
                   && s_panelDepth < 8) {
            markup = panelMarkup(el);
        } else if (el.is(u"table") && s_tableDepth == 0) {
            markup = tableMarkup(el);
        } else if (el.is(u"div") && el.hasClass(u"error")) {
            // "Unknown macro: {name}" is what a site shows of a macro it does not have.
            static const QRegularExpression unknown(u"^\\s*Unknown macro: (\\{[^{}\n]*\\})"_s);
            if (const auto m = unknown.match(el.textContent()); m.hasMatch())
                markup = m.captured(1);
        }
        if (markup.isEmpty())
            return false;
        endLine(scope);
        insertEmbed(Embed{embed_type::kMarkup, markup}, {});
        newline({});
        return true;
    }

    // A panel's wiki markup: its options from the look the site gave it, its
    // content read and written as any other text.
    QString panelMarkup(const HtmlNode &panel)
    {
        auto styleValue = [](const HtmlNode &node, const QString &property) {
            const QString style = node ? node.attribute(u"style").value_or(QString()) : QString();
            const QRegularExpression pattern(u"(?:^|;)\\s*"_s + QRegularExpression::escape(property)
                                             + u"\\s*:\\s*([^;]+)"_s);
            return pattern.match(style).captured(1).trimmed();
        };
        HtmlNode header;
        HtmlNode content;
        for (const HtmlNode &child : panel.children()) {
            if (child.is(u"div") && child.hasClass(u"panelHeader"))
                header = child;
            else if (child.is(u"div") && child.hasClass(u"panelContent"))
                content = child;
        }
        static const QRegularExpression blanks(u"\\s+"_s);
        QStringList options;
        auto option = [&](const QString &name, QString value) {
            value.remove(u'|').remove(u'}').remove(u'=');
            if (!value.isEmpty())
                options.append(name + u'=' + value);
        };
        if (header)
            option(u"title"_s, header.textContent().replace(blanks, u" "_s).trimmed());
        option(u"borderStyle"_s, styleValue(panel, u"border-style"_s));
        option(u"borderColor"_s, styleValue(panel, u"border-color"_s));
        if (const QString width = styleValue(panel, u"border-width"_s); width != u"1px"_s)
            option(u"borderWidth"_s, QString(width).remove(u"px"_s));
        option(u"titleBGColor"_s, styleValue(header, u"background-color"_s));
        option(u"bgColor"_s, styleValue(content, u"background-color"_s));
        ++s_panelDepth;
        QString inner;
        if (content) {
            const Delta body = HtmlToDelta(m_context).convert(QString(content.innerHtml()).remove(u'\n'));
            inner = WikiMarkupConverter(m_context).convert(body);
        }
        --s_panelDepth;
        return u"{panel"_s + (options.isEmpty() ? QString() : u':' + options.join(u'|')) + u"}\n"_s + inner
            + u"\n{panel}"_s;
    }

    // A table's wiki markup: a line per row, each cell's content read and
    // written as any other text (a cell holds one line: its line breaks
    // become blanks). The editor holds it as one block, so an edit elsewhere
    // leaves it as it was.
    QString tableMarkup(const HtmlNode &table)
    {
        QStringList rows;
        std::function<void(const HtmlNode &, int)> walk = [&](const HtmlNode &node, int depth) {
            if (depth > 4)
                return;
            for (const HtmlNode &child : node.children()) {
                if (child.is(u"tr"))
                    rows.append(rowMarkup(child));
                else if (child.is(u"thead") || child.is(u"tbody") || child.is(u"tfoot"))
                    walk(child, depth + 1);
            }
        };
        ++s_tableDepth;
        walk(table, 0);
        --s_tableDepth;
        rows.removeAll(QString());
        return rows.join(u'\n');
    }

    QString rowMarkup(const HtmlNode &tr)
    {
        static const QRegularExpression feeds(u" *\n+ *"_s);
        QString row;
        bool lastWasHeader = false;
        for (const HtmlNode &cell : tr.children()) {
            if (!cell.is(u"th") && !cell.is(u"td"))
                continue;
            lastWasHeader = cell.is(u"th");
            const Delta content = HtmlToDelta(m_context).convert(u"<p>"_s + QString(cell.innerHtml()).remove(u'\n')
                                                                 + u"</p>"_s);
            QString text = WikiMarkupConverter(m_context).convert(content).trimmed().replace(feeds, u" "_s);
            // An empty cell still needs a blank between its marks.
            row += (lastWasHeader ? u"||"_s : u"|"_s) + (text.isEmpty() ? u" "_s : text);
        }
        if (row.isEmpty())
            return row;
        return row + (lastWasHeader ? u"||"_s : u"|"_s);
    }

    static inline thread_local int s_panelDepth = 0;
    static inline thread_local int s_tableDepth = 0;

    const ConvertContext &m_context;
    Delta &m_out;
    bool m_lastTopWasParagraph = false;
    bool m_keepLeadingBlank = false;
    bool m_pendingBlank = false;
    bool m_lineHasText = false;
    bool m_lastWasBlank = false;
    bool m_inPre = false;
};

} // namespace

HtmlToDelta::HtmlToDelta(ConvertContext context) : m_context(std::move(context)) {}

bool HtmlToDelta::isHexColor(const QString &text)
{
    static const QRegularExpression pattern(u"^#(?:[0-9a-fA-F]{3}){1,2}$"_s);
    return pattern.match(text).hasMatch();
}

std::optional<QString> HtmlToDelta::colorFromStyle(const QString &style)
{
    static const QRegularExpression pattern(u"(?:^|\\s)color: rgb\\((\\d+), (\\d+), (\\d+)\\);"_s);
    return rgbFromStyle(style, pattern);
}

std::optional<QString> HtmlToDelta::backgroundColorFromStyle(const QString &style)
{
    static const QRegularExpression pattern(u"(?:^|\\s)background-color: rgb\\((\\d+), (\\d+), (\\d+)\\);"_s);
    return rgbFromStyle(style, pattern);
}

QString HtmlToDelta::emoticonText(const QString &source)
{
    static const QHash<QString, QString> shortcuts = {
        {u"smile"_s, u":)"_s}, {u"sad"_s, u":("_s}, {u"tongue"_s, u":P"_s}, {u"biggrin"_s, u":D"_s},
        {u"wink"_s, u";)"_s}, {u"thumbs_up"_s, u"(y)"_s}, {u"thumbs_down"_s, u"(n)"_s},
        {u"information"_s, u"(i)"_s}, {u"check"_s, u"(/)"_s}, {u"error"_s, u"(x)"_s},
        {u"warning"_s, u"(!)"_s}, {u"add"_s, u"(+)"_s}, {u"forbidden"_s, u"(-)"_s},
        {u"help_16"_s, u"(?)"_s}, {u"lightbulb_on"_s, u"(on)"_s}, {u"lightbulb"_s, u"(off)"_s},
        {u"star_yellow"_s, u"(*)"_s}, {u"star_red"_s, u"(*r)"_s}, {u"star_green"_s, u"(*g)"_s},
        {u"star_blue"_s, u"(*b)"_s}, {u"flag"_s, u"(flag)"_s}, {u"flag_grey"_s, u"(flagoff)"_s},
    };
    QString name = source.section(u'/', -1);
    name = name.section(u'?', 0, 0);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return shortcuts.value(name);
}

Delta HtmlToDelta::convert(const QString &html) const
{
    Delta out;
    const html::HtmlDocument doc = html::HtmlDocument::parse(html);
    if (const HtmlNode body = doc.body()) {
        Walker walker(m_context, out);
        for (const HtmlNode &child : body.children())
            walker.topLevel(child);
    }
    // The last line's own line feed is the document's closing one; only a
    // text that does not end its line gets one added.
    if (out.isEmpty() || !out.ops().last().isText() || !out.ops().last().text().endsWith(u'\n'))
        out.insert(u"\n"_s);
    return out;
}

} // namespace orvane::rich_text
