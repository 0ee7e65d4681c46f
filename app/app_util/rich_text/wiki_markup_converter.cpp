#include "app/app_util/rich_text/wiki_markup_converter.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text {

namespace {

bool wikiMarkupConverterFlag(const QVariantMap &a, const QString &key)
{
    const auto it = a.constFind(key);
    return it != a.cend() && it->typeId() == QMetaType::Bool && it->toBool();
}

bool has(const QVariantMap &a, const QString &key)
{
    const auto it = a.constFind(key);
    return it != a.cend() && !it->isNull();
}

// Where a text's non-blank core begins and ends; both are its size when it
// holds only blanks.
struct Core {
    qsizetype start;
    qsizetype end;
};

Core nonBlankCore(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].isSpace())
        ++start;
    while (end > start && text[end - 1].isSpace())
        --end;
    return {start, end};
}

// Wraps the non-blank core of the text in a mark; leading and trailing
// blanks stay outside, and a text of blanks only gets no mark.
QString wrapCore(const QString &text, const QString &open, const QString &close, bool defaultColour)
{
    const auto [start, end] = nonBlankCore(text);
    if (start == end)
        return text;
    const QString core = text.mid(start, end - start);
    return text.left(start) + open + (defaultColour ? WikiMarkupConverter::applyDefaultColour(core) : core) + close
        + text.mid(end);
}

// The last path segment of a media source; "%20" read as a blank where asked.
QString fileName(const QString &source)
{
    const qsizetype slash = source.lastIndexOf(u'/');
    QString name = slash < 0 ? source : source.mid(slash + 1);
    name.remove(u'}');
    return name;
}

// Jira stores attachments as "<id>_<name>"; only a numeric id prefix is cut.
QString withoutAttachmentId(const QString &name)
{
    static const QRegularExpression idPrefix(u"^[0-9]+_"_s);
    QString out = name;
    return out.remove(idPrefix);
}

// Characters that would end the link target.
QString linkTarget(QString url)
{
    url.replace(u'|', u"%7C"_s).replace(u']', u"%5D"_s).replace(u'[', u"%5B"_s);
    return url.remove(u'\n');
}

int headerLevel(const QVariantMap &a)
{
    const auto it = a.constFind(u"header"_s);
    if (it == a.cend() || it->typeId() == QMetaType::Bool)
        return 0;
    bool ok = false;
    const int level = it->toInt(&ok);
    return ok && level >= 1 && level <= 6 ? level : 0;
}

// A line of preformatted text ("code-block" in the editor's document).
bool isPreformatted(const QVariantMap &a)
{
    const auto it = a.constFind(u"code-block"_s);
    if (it == a.cend() || it->isNull())
        return false;
    return it->typeId() == QMetaType::Bool ? it->toBool() : !it->toString().isEmpty();
}

bool isPhraseMark(QChar c)
{
    switch (c.unicode()) {
    case '*': case '_': case '+': case '-': case '^': case '~':
        return true;
    default:
        return false;
    }
}

// The Jira colour a run's "color" attribute writes, cleaned of what would end
// the mark; empty when the run has none.
QString markColour(const QVariantMap &a)
{
    if (!has(a, u"color"_s))
        return QString();
    QString colour = WikiMarkupConverter::jiraColour(a.value(u"color"_s).toString());
    return colour.remove(u'}').remove(u'\n');
}

// Whether applyAttributes wraps a text's non-blank core in a mark.
bool wrapsCore(const QVariantMap &a)
{
    if (a.isEmpty() || wikiMarkupConverterFlag(a, u"code"_s))
        return false;
    return !markColour(a).isEmpty() || wikiMarkupConverterFlag(a, u"bold"_s) || wikiMarkupConverterFlag(a, u"italic"_s)
        || wikiMarkupConverterFlag(a, u"underline"_s) || wikiMarkupConverterFlag(a, u"strike"_s);
}

// The language a code block is written with: the one it was read with, else Java.
QString codeLanguage(const QVariantMap &a)
{
    static const QRegularExpression word(u"^[A-Za-z0-9+#_-]+$"_s);
    const QString language = a.value(u"code-language"_s).toString();
    return word.match(language).hasMatch() ? language : u"java"_s;
}

// A code run that stands in a line with other text: written as the inline
// monospace phrase, its text escaped like any other.
QString inlineCode(const QString &escaped)
{
    // "}}" would end the phrase early; the escaping already guards braces.
    return u"{{"_s + escaped + u"}}"_s;
}

int listIndent(const QVariantMap &a)
{
    bool ok = false;
    const int indent = a.value(u"indent"_s).toInt(&ok);
    return ok ? std::clamp(indent, 0, 8) : 0;
}

QChar listMark(const QVariantMap &a)
{
    const QString kind = a.value(u"list"_s).toString();
    return kind == u"ordered"_s ? u'#' : kind == u"dash"_s ? u'-' : u'*';
}

} // namespace

WikiMarkupConverter::Profile WikiMarkupConverter::profileOf(Flavour flavour)
{
    if (flavour == Flavour::Field)
        return Profile{.commentEmbeds = false, .listSeparator = false};
    return Profile{};
}

WikiMarkupConverter::WikiMarkupConverter(ConvertContext context, Flavour flavour)
    : m_context(std::move(context)), m_profile(profileOf(flavour))
{
}

QString WikiMarkupConverter::applyDefaultColour(const QString &text)
{
    if (text.contains(u"color"_s))
        return text;
    return u"{color:"_s + kDefaultColour + u'}' + text + u"{color}"_s;
}

QString WikiMarkupConverter::jiraColour(const QString &editorColour)
{
    static const QHash<QString, QString> table = {
        {u"#FF000000"_s, u"#172b4d"_s}, {u"#FF505F79"_s, u"#505f79"_s}, {u"#FFC1C7D0"_s, u"#c1c7d0"_s},
        {u"#FF2196F3"_s, u"#0747a6"_s}, {u"#FF03A9F4"_s, u"#4c9aff"_s}, {u"#FF4CAF50"_s, u"#00875a"_s},
        {u"#FF8BC34A"_s, u"#57d9a3"_s}, {u"#DEDE350B"_s, u"#de350b"_s}, {u"#FFFF9800"_s, u"#ff8b00"_s},
        {u"#FFFFAB40"_s, u"#ffab00"_s}, {u"#FF9C27B0"_s, u"#403294"_s}, {u"#DEFFBDAD"_s, u"#ffbdad"_s},
    };
    return table.value(editorColour, editorColour);
}

bool WikiMarkupConverter::allowsPlainMark(QChar beside)
{
    if (beside.isNull() || beside.isSpace())
        return true;
    if (beside.isLetterOrNumber())
        return false;
    static const QString markup = u"_*+-^~{}[]|!?#\\&"_s;
    return !markup.contains(beside);
}

QString WikiMarkupConverter::applyAttributes(const QVariantMap &a, const QString &text, bool plainEdges)
{
    if (a.isEmpty())
        return text;
    if (wikiMarkupConverterFlag(a, u"code"_s))
        return u"{code:"_s + codeLanguage(a) + u'}' + text + u"\n{code}"_s;
    QString s = text;
    const QString colour = markColour(a);
    if (!colour.isEmpty())
        s = wrapCore(s, u"{color:"_s + colour + u'}', u"{color}"_s, false);
    const QStringList read = a.value(kReadMarks).toString().split(u' ', Qt::SkipEmptyParts);
    // The short form needs the text beside the run and inside it to leave the
    // mark alone; a coloured run keeps the braces the colour is written in.
    const QString core = text.trimmed();
    auto plainFits = [&](QChar mark) {
        return plainEdges && colour.isEmpty() && !core.isEmpty() && !core.contains(mark) && !core.contains(u'\\')
            && !core.contains(u'{') && !core.contains(u'}');
    };
    auto mark = [&](const QString &key, QChar sign) {
        if (!wikiMarkupConverterFlag(a, key))
            return;
        if (!read.contains(key)) {
            s = wrapCore(s, u'{' + QString(sign) + u'}', u'{' + QString(sign) + u'}', true);
            return;
        }
        const QString form = plainFits(sign) ? QString(sign) : u'{' + QString(sign) + u'}';
        s = wrapCore(s, form, form, false);
    };
    mark(u"bold"_s, u'*');
    mark(u"italic"_s, u'_');
    mark(u"underline"_s, u'+');
    mark(u"strike"_s, u'-');
    const bool media = has(a, u"videoData"_s) || has(a, u"file"_s);
    if (has(a, u"link"_s) && !media)
        return u'[' + s + u'|' + linkTarget(a.value(u"link"_s).toString()) + u']';
    if (has(a, u"videoData"_s))
        return u"\n\n[^"_s + a.value(u"videoData"_s).toString().trimmed() + u"]\n"_s;
    if (has(a, u"file"_s))
        return u"\n\n[^"_s + a.value(u"file"_s).toString().trimmed() + u"]\n"_s;
    return s;
}

QString WikiMarkupConverter::escapeText(const QString &text, bool lineStart, bool lineEnd)
{
    static const QRegularExpression entity(u"^&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);"_s);
    static const QRegularExpression blockStart(u"^\\s*(h[1-6]|bq)\\."_s);
    static const QRegularExpression listStart(u"^\\s*[*#-]+\\s"_s);

    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    // Unknown neighbours count as both a word boundary and a non-blank, so a
    // mark at the edge of a run is always escaped.
    auto prevIsBoundary = [&](qsizetype i) { return i == 0 ? true : !text[i - 1].isLetterOrNumber(); };
    auto prevIsBlank = [&](qsizetype i) { return i == 0 ? lineStart : text[i - 1].isSpace(); };
    auto nextIsBoundary = [&](qsizetype i) { return i + 1 >= n ? true : !text[i + 1].isLetterOrNumber(); };
    auto nextIsBlank = [&](qsizetype i) { return i + 1 >= n ? lineEnd : text[i + 1].isSpace(); };

    // At the start of a line a list marker, a heading or a quote mark would
    // begin a block.
    qsizetype blockMarkAt = -1;
    if (lineStart) {
        if (auto m = blockStart.match(text); m.hasMatch()) {
            blockMarkAt = m.capturedEnd(1);
        } else if (listStart.match(text).hasMatch()) {
            blockMarkAt = 0;
            while (blockMarkAt < n && text[blockMarkAt].isSpace())
                ++blockMarkAt;
        }
    }
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        bool escape = false;
        switch (c.unicode()) {
        case '{': case '}': case '[': case ']': case '|':
            escape = true;
            break;
        case '!':
            escape = !nextIsBlank(i);
            break;
        case '?':
            escape = (i + 1 < n && text[i + 1] == u'?') || (i > 0 && text[i - 1] == u'?') || i == 0 || i + 1 == n;
            break;
        case '\\':
            out += u"&#92;"_s;
            continue;
        case '&':
            if (entity.match(QStringView(text).mid(i)).hasMatch()) {
                out += u"&amp;"_s;
                continue;
            }
            break;
        default:
            if (isPhraseMark(c)) {
                const bool opens = prevIsBoundary(i) && !nextIsBlank(i);
                const bool closes = nextIsBoundary(i) && !prevIsBlank(i);
                const bool dash = c == u'-' && ((i + 1 < n && text[i + 1] == u'-') || (i > 0 && text[i - 1] == u'-'));
                escape = opens || closes || dash;
            }
        }
        if (i == blockMarkAt)
            escape = true;
        if (escape)
            out += u'\\';
        out += c;
    }
    return out;
}

QString WikiMarkupConverter::embedMarkup(const Embed &embed, const QVariantMap &a) const
{
    const bool comment = m_profile.commentEmbeds;
    if (embed.type == embed_type::kMention) {
        if (!embed.dataIsMap())
            return u"[~"_s + embed.dataText() + u']';
        const QVariantMap user = embed.dataMap();
        const QString accountId = user.value(u"accountId"_s).toString();
        const QString name = user.value(u"name"_s).toString();
        if (m_context.isCloud)
            return u"[~accountId:"_s + (accountId.isEmpty() ? u"null"_s : accountId) + u']';
        if (!name.isEmpty())
            return u"[~"_s + name + u']';
        if (!accountId.isEmpty())
            return u"[~accountId:"_s + accountId + u']';
        return escapeText(user.value(u"displayName"_s).toString(), false, false);
    }
    // What the editor cannot show is kept as the markup it was read from.
    if (embed.type == embed_type::kMarkup)
        return embed.dataText();
    const QString source = embed.dataText();
    const QString name = fileName(source);
    if (embed.type == embed_type::kImage) {
        // A picture read as shown at full size stays so; others are thumbnails.
        const bool fullSize = a.value(u"thumbnail"_s).typeId() == QMetaType::Bool && !a.value(u"thumbnail"_s).toBool();
        const QString size = fullSize ? u"!"_s : u"|thumbnail!"_s;
        auto image = [&](const QString &file, bool attachment) -> QString {
            if (comment)
                return attachment ? u"\n!"_s + file + size + u'\n' : u" !"_s + file + size + u' ';
            return u"\n\n!"_s + file + size + u"\n\n"_s;
        };
        const QString attachmentName = a.value(u"name"_s).toString().trimmed();
        if (!attachmentName.isEmpty())
            return comment ? u"  !"_s + attachmentName + size + u"  "_s : image(attachmentName, true);
        if (source.contains(u"/secure/attachment/"_s))
            return image(withoutAttachmentId(name), true);
        if (!comment && name.contains(u"link_attachment_7.gif"_s))
            return QString();
        // A picture from another address is written as that address: its file
        // name alone would name an attachment the issue does not have.
        if (isExternalPicture(source))
            return comment ? u" !"_s + source + u"! "_s : u"\n\n!"_s + source + u"!\n\n"_s;
        return image(name, false);
    }
    if (embed.type == embed_type::kVideo)
        return u"\n\n[^"_s + name + u"]\n"_s;
    if (embed.type == embed_type::kVoice) {
        const QString audio = a.value(u"audio"_s).toString().trimmed();
        return u"\n\n[^"_s + (audio.isEmpty() ? name : audio) + u"]\n"_s;
    }
    if (embed.type == embed_type::kDocument)
        return u"\n\n[^"_s + QString(name).replace(u"%20"_s, u" "_s) + u"]\n"_s;
    // An unknown kind is written as its text form, as plain text.
    return escapeText(u'{' + embed.type + u": "_s + embed.data.toString() + u'}', false, false);
}

QString WikiMarkupConverter::convert(const Delta &delta) const
{
    QString out;
    QString line;          // the current line as rendered so far
    bool lineHasText = false;
    bool previousWasList = false;
    bool inNoformat = false;
    // The marks of the list items the current item stands in, outermost first.
    QString listMarks;
    // The empty lines since the last line that holds something.
    qsizetype trailingEmpty = 0;

    auto closeNoformat = [&]() {
        if (inNoformat)
            out += u"{noformat}\n"_s;
        inNoformat = false;
    };
    auto endLine = [&](const QVariantMap &a) {
        if (isPreformatted(a)) {
            // Preformatted lines run on in one block, each as it stands.
            if (!inNoformat)
                out += (previousWasList && m_profile.listSeparator ? u"\n"_s : QString()) + u"{noformat}\n"_s;
            inNoformat = true;
            out += line + u'\n';
            previousWasList = false;
            line.clear();
            lineHasText = false;
            trailingEmpty = 0;
            return;
        }
        closeNoformat();
        const bool isList = has(a, u"list"_s);
        const int level = headerLevel(a);
        if ((isList || level > 0 || wikiMarkupConverterFlag(a, u"blockquote"_s)) && !line.contains(u"{code:"_s)) {
            // A marker covers one line: the line feeds that attachments and
            // images bring along become blanks inside it.
            qsizetype start = 0;
            qsizetype end = line.size();
            while (start < end && line[start] == u'\n')
                ++start;
            while (end > start && line[end - 1] == u'\n')
                --end;
            static const QRegularExpression feeds(u" *\n+ *"_s);
            line = line.mid(start, end - start).replace(feeds, u" "_s);
        }
        QString rendered;
        if (isList) {
            if (lineHasText) {
                // A nested item repeats the marks of the items it stands in.
                const int indent = listIndent(a);
                const QChar mark = listMark(a);
                while (listMarks.size() < indent)
                    listMarks.append(listMarks.isEmpty() ? mark : listMarks.back());
                listMarks.resize(indent);
                listMarks.append(mark);
                rendered = listMarks + u' ' + line + u'\n';
            }
        } else {
            listMarks.clear();
            if (previousWasList && lineHasText && m_profile.listSeparator)
                rendered += u'\n';
            // An empty line where the markup already has one (after an
            // attachment's own spacing) would add nothing a reader sees.
            if (!lineHasText && !out.endsWith(u"\n\n"_s))
                rendered += u'\n';
            else if (wikiMarkupConverterFlag(a, u"table"_s))
                rendered += line + u'\n';
            else if (level > 0 && wikiMarkupConverterFlag(a, kHeadingRead))
                // As it was read: the editor's own headings hold the default
                // colour right after the mark, others a blank.
                rendered += u'h' + QString::number(level) + u'.' + (line.startsWith(u"{color:"_s) ? QString() : u" "_s)
                    + line + u'\n';
            else if (level > 0)
                rendered += u'h' + QString::number(level) + u'.' + applyDefaultColour(line) + u'\n';
            else if (wikiMarkupConverterFlag(a, u"blockquote"_s))
                rendered += u"{quote}"_s + line + u"{quote}\n"_s;
            else
                rendered += line + u'\n';
        }
        out += rendered;
        if (lineHasText)
            trailingEmpty = 0;
        else if (!isList)
            ++trailingEmpty;
        previousWasList = isList;
        line.clear();
        lineHasText = false;
    };

    const QList<DeltaOp> &ops = delta.ops();
    static const QVariantMap kNoAttributes;
    // Whether anything but blanks follows op k up to the end of its line (when
    // op k's own text does not end there already).
    auto restOfLineHasContent = [&ops](qsizetype k, bool opReachesItsEnd) {
        if (!opReachesItsEnd)
            return false;
        for (qsizetype j = k + 1; j < ops.size(); ++j) {
            if (ops[j].isEmbed())
                return true;
            const QString &t = ops[j].text();
            const qsizetype nl = t.indexOf(u'\n');
            if (!QStringView(t).left(nl < 0 ? t.size() : nl).trimmed().isEmpty())
                return true;
            if (nl >= 0)
                return false;
        }
        return false;
    };
    for (qsizetype k = 0; k < ops.size(); ++k) {
        const DeltaOp &op = ops[k];
        if (op.isEmbed()) {
            QString markup = embedMarkup(op.embed(), op.attributes);
            // A field's picture that begins a line after another line already
            // has that line's feed in front of it: one more makes the blank line
            // that sets it apart, and a second would add an empty line.
            const bool picture = op.embed().type == embed_type::kImage && !m_profile.commentEmbeds;
            if (picture && line.isEmpty() && out.endsWith(u'\n') && !inNoformat && markup.startsWith(u"\n\n"_s))
                markup.remove(0, 1);
            // A picture in a paragraph of its own ends the text before it: the
            // blanks there would end a paragraph and are not kept by a reader.
            if (picture && markup.startsWith(u'\n'))
                while (line.endsWith(u' '))
                    line.chop(1);
            // An embed that sets itself apart with line feeds needs none where
            // the markup already has an empty line.
            if (line.isEmpty() && out.endsWith(u"\n\n"_s) && !inNoformat)
                while (markup.startsWith(u'\n'))
                    markup.remove(0, 1);
            // So does one that ends its line: the line's own feed follows.
            if (picture && markup.endsWith(u"\n\n"_s) && k + 1 < ops.size() && ops[k + 1].isText()
                && ops[k + 1].text().startsWith(u'\n'))
                markup.chop(1);
            line += markup;
            lineHasText = true;
            continue;
        }
        const QString &text = op.text();
        // The attributes of the line feed that ends this op's last segment:
        // its own when the text ends in one, else those of the first line
        // feed after it (none at the end of the document).
        const QVariantMap *after = nullptr;
        auto lineAfter = [&]() -> const QVariantMap & {
            if (!after) {
                after = &kNoAttributes;
                for (qsizetype j = k + 1; j < ops.size(); ++j) {
                    if (ops[j].isText() && ops[j].text().contains(u'\n')) {
                        after = &ops[j].attributes;
                        break;
                    }
                }
            }
            return *after;
        };
        const bool firstNl = text.contains(u'\n');
        const bool code = wikiMarkupConverterFlag(op.attributes, u"code"_s)
            && !isPreformatted(firstNl ? op.attributes : lineAfter());
        if (code) {
            qsizetype end = text.size();
            while (end > 0 && text[end - 1] == u'\n')
                --end;
            const QString body = text.left(end);
            if (body.contains(QChar::LineSeparator)) {
                // A line break inside inline code (Shift+Enter) breaks the
                // text's line: each part stays an inline phrase.
                QStringList parts;
                for (const QString &part : body.split(QChar::LineSeparator))
                    parts.append(part.isEmpty() ? QString() : inlineCode(escapeText(part, false, false)));
                line += parts.join(u'\n');
                lineHasText = true;
                for (qsizetype i = end; i < text.size(); ++i)
                    endLine(op.attributes);
                continue;
            }
            // A code run within a line of other text is an inline monospace
            // phrase; a line of code alone is a code block.
            if (!body.contains(u'\n') && (lineHasText || restOfLineHasContent(k, end == text.size())
                                          || wikiMarkupConverterFlag(op.attributes, u"code-inline"_s))) {
                if (!body.isEmpty()) {
                    const bool endsLine = end < text.size() || !restOfLineHasContent(k, true);
                    line += inlineCode(escapeText(body, false, endsLine));
                    lineHasText = true;
                }
            } else if (end > 0) {
                // The block stays one, line feeds included; line feeds after
                // its last character end lines.
                line += applyAttributes(op.attributes, body);
                lineHasText = true;
            }
            for (qsizetype i = end; i < text.size(); ++i)
                endLine(op.attributes);
            continue;
        }
        qsizetype pos = 0;
        while (pos <= text.size()) {
            const qsizetype nl = text.indexOf(u'\n', pos);
            const qsizetype segEnd = nl < 0 ? text.size() : nl;
            if (segEnd > pos) {
                const QString segment = text.mid(pos, segEnd - pos);
                const QVariantMap &lineAttributes = nl >= 0 ? op.attributes : lineAfter();
                if (isPreformatted(lineAttributes)) {
                    line += segment;
                } else {
                    bool endsLine = nl >= 0;
                    if (!endsLine && k + 1 < ops.size() && ops[k + 1].isText() && ops[k + 1].text().startsWith(u'\n'))
                        endsLine = true;
                    if (!endsLine && k + 1 == ops.size())
                        endsLine = true;
                    QString escaped;
                    bool plainEdges = false;
                    if (wrapsCore(op.attributes)) {
                        // The marks go round the non-blank core and leave its
                        // blanks outside, so the core's edges sit beside a mark:
                        // escaped as a text of its own, it is written the same
                        // once saved, rendered and read back.
                        const auto [start, end] = nonBlankCore(segment);
                        escaped = segment.left(start)
                            + escapeText(segment.mid(start, end - start), !lineHasText && start == 0,
                                         endsLine && end == segment.size())
                            + segment.mid(end);
                        // The characters beside the marks: the line written so
                        // far before them, the next run (as it begins once
                        // written) after them.
                        const QChar before = start > 0 ? segment[start - 1] : line.isEmpty() ? QChar() : line.back();
                        QChar next;
                        if (end < segment.size()) {
                            next = segment[end];
                        } else if (nl < 0 && k + 1 < ops.size()) {
                            const DeltaOp &following = ops[k + 1];
                            if (following.isEmbed())
                                next = u'[';
                            else if (!following.text().isEmpty() && following.text().front() != u'\n')
                                next = following.attributes.isEmpty() || following.text().front().isSpace()
                                    ? escapeText(following.text(), false, false).front()
                                    : u'{';
                        }
                        plainEdges = allowsPlainMark(before) && allowsPlainMark(next);
                    } else {
                        escaped = escapeText(segment, !lineHasText, endsLine);
                    }
                    // A table row's own text is written as it stands, cell
                    // marks and all.
                    if (wikiMarkupConverterFlag(lineAttributes, u"table"_s))
                        escaped.replace(u"\\|"_s, u"|"_s);
                    escaped.replace(QChar::LineSeparator, u'\n');
                    line += applyAttributes(op.attributes, escaped, plainEdges);
                }
                lineHasText = true;
            }
            if (nl < 0)
                break;
            endLine(op.attributes);
            pos = nl + 1;
        }
    }
    closeNoformat();
    if (lineHasText) {
        out += (previousWasList && m_profile.listSeparator ? u"\n"_s : QString()) + line;
        return out;
    }
    // The document's closing line feed ends its last line and is no line of
    // its own: the text ends where its last line does, with only the empty
    // lines the document holds after it, and without the spacing an embed
    // brings along.
    while (out.endsWith(u'\n'))
        out.chop(1);
    const qsizetype emptyLines = out.isEmpty() ? std::max<qsizetype>(0, trailingEmpty - 1) : trailingEmpty;
    out += QString(emptyLines, u'\n');
    return out;
}

} // namespace orvane::rich_text
