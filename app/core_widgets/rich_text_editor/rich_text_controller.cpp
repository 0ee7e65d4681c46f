#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include "app/network/app_service/active_account.h"
#include "app/app_util/rich_text/editor_embeds.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"
#include "app/core_widgets/rich_text_editor/delta_edit.h"
#include "app/core_widgets/rich_text_editor/editor_rules.h"
#include "app/core_widgets/rich_text_editor/embed_object_handler.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text::editor {

namespace {

// A mark the user sets or clears is the user's from then on: it is written in
// the form the editor writes its own marks, not as the stored text had it.
void forgetReadMark(QVariantMap &attributes, const QString &key)
{
    const QString readKey = WikiMarkupConverter::kReadMarks;
    if (!attributes.contains(readKey))
        return;
    QStringList read = attributes.value(readKey).toString().split(u' ', Qt::SkipEmptyParts);
    read.removeAll(key);
    if (read.isEmpty())
        attributes.remove(readKey);
    else
        attributes.insert(readKey, read.join(u' '));
}

constexpr int kEmbedObjectType = QTextFormat::UserObject + 7;
constexpr int kInlineAttributes = QTextFormat::UserProperty + 100;
constexpr int kOwnFormat = QTextFormat::UserProperty + 101;
constexpr int kLineAttributes = QTextFormat::UserProperty + 102;
constexpr int kEmbedType = QTextFormat::UserProperty + 103;
constexpr int kEmbedData = QTextFormat::UserProperty + 104;

const QColor kGrey800(0x42, 0x42, 0x42);
const QColor kGrey900(0x21, 0x21, 0x21);
const QColor kBlue700(0x19, 0x76, 0xD2);
const QColor kCodeBackground(0xEE, 0xEE, 0xEE);

const double kHeadingSizes[] = {32, 28, 24, 20, 18, 16};
const double kHeadingTop[] = {16, 12, 10, 8, 8, 8};

// The application's private folder for pasted pictures (created 0700).
QTemporaryDir &pasteFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + u"/orvane-editor-XXXXXX"_s);
    return dir;
}

int headerLevel(const QVariantMap &line)
{
    bool ok = false;
    const int level = line.value(u"header"_s).toInt(&ok);
    return ok && level >= 1 && level <= 6 ? level : 0;
}

QTextListFormat::Style listStyle(const QString &value)
{
    if (value == u"ordered"_s)
        return QTextListFormat::ListDecimal;
    return value == u"dash"_s ? QTextListFormat::ListSquare : QTextListFormat::ListDisc;
}

// A nested item's depth below the first level (0 there).
int listIndentOf(const QVariantMap &line)
{
    bool ok = false;
    const int indent = line.value(u"indent"_s).toInt(&ok);
    return ok ? std::clamp(indent, 0, 8) : 0;
}

// Whether a list drawn with this style at this depth is the one the item belongs to.
bool sameList(const QTextList *list, QTextListFormat::Style style, int indent)
{
    return list && list->format().style() == style && list->format().indent() == indent + 1;
}

QTextBlockFormat blockFormatFor(const QVariantMap &line)
{
    QTextBlockFormat f;
    f.setProperty(kLineAttributes, line);
    // Half a line of 16 between lines; a fixed distance, so that tall
    // embeds do not stretch it.
    f.setLineHeight(8, QTextBlockFormat::LineDistanceHeight);
    f.setTopMargin(0);
    f.setBottomMargin(8);
    if (const int level = headerLevel(line)) {
        f.setHeadingLevel(level);
        f.setLineHeight(kHeadingSizes[level - 1] / 4, QTextBlockFormat::LineDistanceHeight);
        f.setTopMargin(kHeadingTop[level - 1]);
        f.setBottomMargin(8);
    }
    if (line.contains(u"list"_s)) {
        f.setBottomMargin(6);
    }
    if (line.contains(u"blockquote"_s)) {
        f.setLeftMargin(20);
        f.setRightMargin(16);
        f.setTopMargin(12);
        f.setBottomMargin(12);
    }
    if (line.contains(u"code-block"_s))
        f.setBackground(kCodeBackground);
    const QString align = line.value(u"align"_s).toString();
    if (align == u"center"_s)
        f.setAlignment(Qt::AlignHCenter);
    else if (align == u"right"_s)
        f.setAlignment(Qt::AlignRight);
    else if (align == u"justify"_s)
        f.setAlignment(Qt::AlignJustify);
    return f;
}

QVariantMap lineAttributesOf(const QTextBlock &block)
{
    QVariantMap line = block.blockFormat().property(kLineAttributes).toMap();
    // A block the editor took out of its list (backspace at an item's start)
    // is no list item any more.
    if (!block.textList())
        line.remove(u"list"_s);
    return line;
}

} // namespace

QSizeF EmbedObjectHandler::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    return m_controller->embedSize(format);
}

RichTextController::RichTextController(QObject *parent)
    : QObject(parent), m_ownDocument(std::make_unique<QTextDocument>()), m_handler(std::make_unique<EmbedObjectHandler>(this))
{
    m_delta.insert(u"\n"_s);
    attachDocument(m_ownDocument.get());
}

RichTextController::~RichTextController()
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
}

// ---- document ----

void RichTextController::attachDocument(QTextDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    m_doc->setIndentWidth(24);
    m_doc->setDocumentMargin(0);
    QFont font = m_doc->defaultFont();
    font.setPixelSize(16);
    m_doc->setDefaultFont(font);
    m_doc->documentLayout()->registerHandler(kEmbedObjectType, m_handler.get());
    connect(m_doc, &QTextDocument::contentsChange, this, &RichTextController::onContentsChange);
    if (m_doc != m_ownDocument.get()) {
        // A view that goes before the controller takes its document along:
        // the controller keeps its delta in a document of its own again.
        connect(m_doc, &QObject::destroyed, this, [this](QObject *gone) {
            if (gone != m_doc)
                return;
            m_doc = nullptr;
            m_quickDocument = nullptr;
            attachDocument(m_ownDocument.get());
            emit textDocumentChanged();
        });
    }
    setDocument(m_delta);
}

void RichTextController::setTextDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    m_quickDocument = document;
    attachDocument(document ? document->textDocument() : m_ownDocument.get());
    emit textDocumentChanged();
}

void RichTextController::setDocument(const Delta &input)
{
    const Delta delta = withFinalNewline(input);
    m_writing = true;
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    QTextCursor cursor(m_doc);
    cursor.beginEditBlock();
    // The last "\n" is the document's final block end: only its format is set.
    writeDelta(cursor, sliceDelta(delta, 0, delta.length() - 1));
    const QVariantMap lastLine = attributesAt(delta, delta.length() - 1);
    applyLineAttributes(cursor, cursor.block(), lastLine);
    restyleRange(0, m_doc->characterCount());
    relist(0, m_doc->blockCount() - 1);
    cursor.endEditBlock();
    m_doc->setUndoRedoEnabled(true);
    m_writing = false;
    m_delta = readRange(0, m_doc->characterCount());
    m_pendingRestyle.clear();
    m_toggled.clear();
    setSelectionInternal(0, 0, false);
    emit selectionRequested(0, 0);
    afterChange();
}

QString RichTextController::deltaJson() const
{
    return QString::fromUtf8(m_delta.toJsonBytes());
}

bool RichTextController::setDeltaJson(const QString &json)
{
    auto parsed = Delta::parse(json.toUtf8());
    if (parsed.isLeft())
        return false;
    setDocument(parsed.rightValue());
    return true;
}

void RichTextController::clear()
{
    setDocument(Delta());
}

QString RichTextController::plainText() const
{
    if (!m_plainCache)
        m_plainCache = m_delta.toPlainText();
    return *m_plainCache;
}

bool RichTextController::isBlank() const
{
    for (const DeltaOp &op : m_delta.ops()) {
        if (op.isEmbed() || !op.text().trimmed().isEmpty())
            return false;
    }
    return true;
}

// ---- the document → delta direction ----

Delta RichTextController::readRange(int from, int to)
{
    Delta out;
    for (QTextBlock block = m_doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fs = fragment.position();
            const int fe = fs + fragment.length();
            const int a = std::max(from, fs);
            const int b = std::min(to, fe);
            if (a >= b)
                continue;
            const QString text = fragment.text().mid(a - fs, b - a);
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() == kEmbedObjectType) {
                // Embeds are single characters; text typed right after one
                // takes its format, which draws as plain text, and is read as
                // plain text.
                int runStart = -1;
                for (int i = 0; i < text.size(); ++i) {
                    if (text[i] == QChar::ObjectReplacementCharacter) {
                        if (runStart >= 0) {
                            out.insert(text.mid(runStart, i - runStart));
                            runStart = -1;
                        }
                        const Embed embed{format.property(kEmbedType).toString(), format.property(kEmbedData)};
                        out.insert(embed, format.property(kInlineAttributes).toMap());
                    } else if (runStart < 0) {
                        runStart = i;
                    }
                }
                if (runStart >= 0)
                    out.insert(text.mid(runStart));
            } else if (format.hasProperty(kOwnFormat)) {
                out.insert(text, format.property(kInlineAttributes).toMap());
            } else {
                // Text that came in with a format of its own (a rich paste):
                // plain text, drawn as such once this change has finished.
                out.insert(text);
                m_pendingRestyle.append({a, b, {}});
            }
        }
        const int end = block.position() + block.length() - 1;
        if (end >= from && end < to)
            out.insert(u"\n"_s, lineAttributesOf(block));
    }
    return out;
}

QVariantMap RichTextController::endedMarksAt(const Delta &before, int position, int removed) const
{
    const QString plain = before.toPlainText();
    if (position < 0 || position + removed >= plain.size())
        return {};
    const QChar next = plain[position + removed];
    QVariantMap ended;
    if (position == 0 || plain[position - 1] == u'\n') {
        // A new, empty paragraph: typed text there takes none of the marks
        // of the line before it, which the view hands on with the line end.
        if (removed > 0 || next != u'\n')
            return {};
        const QVariantMap typed = attributesAt(m_delta, position);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            if (!isLineAttribute(it.key()))
                ended.insert(it.key(), QVariant());
        }
        return ended;
    }
    // Text typed right after a link is no part of it (typed inside it is).
    const DeltaOp *left = opAt(before, position - 1);
    if (!left || !left->isText() || !left->attributes.contains(u"link"_s))
        return {};
    const QVariant link = left->attributes.value(u"link"_s);
    const DeltaOp *right = next == u'\n' ? nullptr : opAt(before, position + removed);
    if (right && right->isText() && right->attributes.value(u"link"_s) == link)
        return {};
    for (const QString &key : {u"link"_s, u"videoData"_s, u"file"_s}) {
        if (left->attributes.contains(key))
            ended.insert(key, QVariant());
    }
    return ended;
}

void RichTextController::onContentsChange(int position, int removed, int added)
{
    if (m_writing)
        return;
    const Delta before = m_delta;
    const qsizetype oldLength = m_delta.length();
    const int newLength = m_doc->characterCount();
    removed = int(std::clamp<qsizetype>(removed, 0, std::max<qsizetype>(0, oldLength - position)));
    added = removed + int(newLength - oldLength);
    if (position < 0 || added < 0 || position + added > newLength) {
        m_delta = readRange(0, newLength);
    } else {
        // Re-read whole lines, so that line attributes that moved with the
        // change are read again too.
        const int from = m_doc->findBlock(position).position();
        const QTextBlock last = m_doc->findBlock(std::min(position + added, newLength - 1));
        const int newEnd = last.position() + last.length();
        const int oldEnd = position + removed + (newEnd - (position + added));
        m_delta = spliceDelta(m_delta, from, oldEnd, readRange(from, newEnd));
    }
    // The selection moves with the edit as the view's cursor does, so the
    // caret is right before the view reports it.
    auto follow = [&](int p) {
        if (p >= position + removed)
            return p + (added - removed);
        if (p >= position)
            return position + added;
        return p;
    };
    if (added != removed) {
        const int base = follow(m_base);
        const int extent = follow(m_extent);
        if (base != m_base || extent != m_extent) {
            m_base = base;
            m_extent = extent;
            emit selectionChanged();
        }
    }
    // Typed text does not take the marks the user ended: a link it follows,
    // the line's marks in a new paragraph. Text that undo or redo brings
    // back keeps what it had.
    QVariantMap overrides;
    if (added > removed && !m_undoing) {
        if (!m_ended.isEmpty() && position == m_endedAt)
            overrides = m_ended;
        else
            overrides = endedMarksAt(before, position, removed);
        // A line break alone hands nothing on yet: the marks end where text follows it.
        const QString typed = m_delta.toPlainText().mid(position, added - removed);
        if (typed.contains(u'\n'))
            overrides.clear();
        m_ended = overrides;
        m_endedAt = overrides.isEmpty() ? -1 : position + (added - removed);
    }
    // Text typed at a caret with toggled attributes takes them.
    if (!m_toggled.isEmpty() && added > removed && position == m_toggledAt) {
        for (auto it = m_toggled.cbegin(); it != m_toggled.cend(); ++it)
            overrides.insert(it.key(), it.value());
        // Until the restyle runs, further typing at the caret takes them too.
        m_toggledAt = position + (added - removed);
    }
    if (!overrides.isEmpty() && added > removed)
        m_pendingRestyle.append({position, position + (added - removed), overrides});
    // The delta holds typed text as it will look once restyled (the document
    // is read again line by line above), so what is sent before the restyle
    // has run is what the user sees next.
    const qsizetype length = m_delta.length();
    for (const PendingRestyle &pending : std::as_const(m_pendingRestyle)) {
        const qsizetype from = std::clamp<qsizetype>(pending.from, 0, length - 1);
        const qsizetype to = std::clamp<qsizetype>(pending.to, from, length - 1);
        if (pending.overrides.isEmpty() || to <= from)
            continue;
        const Delta typed = sliceDelta(m_delta, from, to);
        Delta fixed;
        for (const DeltaOp &op : typed.ops()) {
            if (op.isEmbed() || op.text().contains(u'\n')) {
                fixed.push(op);
                continue;
            }
            QVariantMap attributes = op.attributes;
            for (auto it = pending.overrides.cbegin(); it != pending.overrides.cend(); ++it) {
                if (it.value().isValid() && !it.value().isNull())
                    attributes.insert(it.key(), it.value());
                else
                    attributes.remove(it.key());
            }
            fixed.insert(op.text(), attributes);
        }
        m_delta = spliceDelta(m_delta, from, to, fixed);
    }
    afterChange();
    if (!m_pendingRestyle.isEmpty() && !m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &RichTextController::flushPending, Qt::QueuedConnection);
    }
}

void RichTextController::flushPending()
{
    m_flushQueued = false;
    if (m_pendingRestyle.isEmpty())
        return;
    auto ranges = std::exchange(m_pendingRestyle, {});
    // Text that came back through undo keeps its format for now: restyling
    // it would be a new edit and drop the redo history.
    if (m_doc->availableRedoSteps() > 0)
        ranges.removeIf([](const PendingRestyle &p) { return p.overrides.isEmpty(); });
    if (ranges.isEmpty())
        return;
    QTextCursor cursor(m_doc);
    cursor.joinPreviousEditBlock();
    const int length = m_doc->characterCount();
    for (const PendingRestyle &pending : ranges) {
        const QVariantMap &toggled = pending.overrides;
        int from = pending.from;
        int to = pending.to;
        from = std::clamp(from, 0, length - 1);
        to = std::clamp(to, from, length - 1);
        // Character by character, keeping embeds and line ends.
        for (int p = from; p < to;) {
            const DeltaOp *op = opAt(m_delta, p);
            if (!op)
                break;
            if (op->isEmbed() && m_doc->characterAt(p) == QChar::ObjectReplacementCharacter) {
                ++p;
                continue;
            }
            int q = p;
            while (q < to && m_doc->characterAt(q) != QChar::ObjectReplacementCharacter
                   && m_doc->characterAt(q) != QChar::ParagraphSeparator)
                ++q;
            if (q == p) {
                ++p;
                continue;
            }
            QVariantMap attributes = op->isText() ? op->attributes : QVariantMap();
            for (auto it = toggled.begin(); it != toggled.end(); ++it) {
                if (it.value().isValid() && !it.value().isNull())
                    attributes.insert(it.key(), it.value());
                else
                    attributes.remove(it.key());
            }
            cursor.setPosition(p);
            cursor.setPosition(q, QTextCursor::KeepAnchor);
            cursor.setCharFormat(textFormat(attributes, lineAttributesOf(m_doc->findBlock(p))));
            p = q;
        }
    }
    cursor.endEditBlock();
    // The toggled marks are used up by text typed with them; a line break
    // alone (Enter) carries them to the new line, so a mark switched off
    // before Enter stays off there.
    bool toggledApplied = false;
    for (const PendingRestyle &pending : ranges) {
        if (pending.overrides.isEmpty())
            continue;
        for (int p = std::clamp(pending.from, 0, length - 1); p < std::clamp(pending.to, 0, length - 1); ++p)
            toggledApplied = toggledApplied || m_doc->characterAt(p) != QChar::ParagraphSeparator;
    }
    if (toggledApplied)
        m_toggled.clear();
    // The document now draws typed text as it is: the next keystroke takes
    // its marks from there.
    m_ended.clear();
    m_endedAt = -1;
    emit selectionStyleChanged();
}

// ---- the delta → document direction ----

QTextCharFormat RichTextController::textFormat(const QVariantMap &attributes, const QVariantMap &line) const
{
    QTextCharFormat f;
    f.setProperty(kOwnFormat, true);
    f.setProperty(kInlineAttributes, attributes);
    double size = 16;
    QColor colour = kGrey800;
    bool bold = false;
    if (const int level = headerLevel(line)) {
        size = kHeadingSizes[level - 1];
        bold = true;
        colour = kGrey900;
    }
    if (attributes.value(u"bold"_s).toBool()) {
        bold = true;
        colour = kGrey900;
    }
    if (attributes.value(u"small"_s).toBool() || attributes.value(u"size"_s).toString() == u"small"_s)
        size = 12;
    f.setProperty(QTextFormat::FontPixelSize, int(size));
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(attributes.value(u"italic"_s).toBool() || line.contains(u"blockquote"_s));
    f.setFontUnderline(attributes.value(u"underline"_s).toBool());
    f.setFontStrikeOut(attributes.value(u"strike"_s).toBool());
    const QString script = attributes.value(u"script"_s).toString();
    if (script == u"sub"_s)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (script == u"super"_s)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (attributes.value(u"code"_s).toBool() || line.contains(u"code-block"_s)) {
        f.setFontFamilies({u"monospace"_s});
        f.setBackground(kCodeBackground);
    }
    if (attributes.contains(u"link"_s)) {
        colour = kBlue700;
        f.setFontUnderline(true);
        f.setAnchor(true);
        f.setAnchorHref(attributes.value(u"link"_s).toString());
    }
    if (auto c = parseEditorColor(attributes.value(u"color"_s).toString()))
        colour = *c;
    if (auto c = parseEditorColor(attributes.value(u"background"_s).toString()))
        f.setBackground(*c);
    f.setForeground(colour);
    return f;
}

QTextCharFormat RichTextController::embedFormat(const Embed &embed, const QVariantMap &attributes) const
{
    QTextCharFormat f;
    f.setObjectType(kEmbedObjectType);
    f.setProperty(kEmbedType, embed.type);
    f.setProperty(kEmbedData, embed.data);
    f.setProperty(kInlineAttributes, attributes);
    f.setVerticalAlignment(QTextCharFormat::AlignBottom);
    return f;
}

void RichTextController::writeDelta(QTextCursor &cursor, const Delta &delta)
{
    for (const DeltaOp &op : delta.ops()) {
        if (op.isEmbed()) {
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), embedFormat(op.embed(), op.attributes));
            continue;
        }
        const QStringList segments = op.text().split(u'\n');
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (!segments[i].isEmpty())
                cursor.insertText(segments[i], textFormat(op.attributes, {}));
            if (i + 1 < segments.size()) {
                // The line before the break takes the "\n"'s attributes; the
                // new line after it keeps the format of the line it split.
                const QTextBlockFormat rest = cursor.blockFormat();
                applyLineAttributes(cursor, cursor.block(), op.attributes);
                cursor.insertBlock(rest, textFormat({}, {}));
            }
        }
    }
}

void RichTextController::applyLineAttributes(QTextCursor &cursor, const QTextBlock &block, const QVariantMap &line)
{
    QTextCursor c(block);
    Q_UNUSED(cursor);
    c.setBlockFormat(blockFormatFor(line));
    c.setBlockCharFormat(textFormat({}, line));
}

void RichTextController::relist(int fromBlock, int toBlock)
{
    fromBlock = std::max(0, fromBlock - 1);
    toBlock = std::min(m_doc->blockCount() - 1, toBlock + 1);
    QTextBlock block = m_doc->findBlockByNumber(fromBlock);
    for (int n = fromBlock; n <= toBlock && block.isValid(); ++n, block = block.next()) {
        const QVariantMap line = block.blockFormat().property(kLineAttributes).toMap();
        const QString kind = line.value(u"list"_s).toString();
        QTextList *current = block.textList();
        if (kind.isEmpty()) {
            if (current)
                current->remove(block);
            continue;
        }
        const int indent = listIndentOf(line);
        // The list the item joins: the one of the item before it at the same
        // depth, as long as only deeper items stand between them.
        QTextList *before = nullptr;
        for (QTextBlock previous = block.previous(); previous.isValid(); previous = previous.previous()) {
            QTextList *list = previous.textList();
            if (!list)
                break;
            const int depth = list->format().indent() - 1;
            if (depth == indent) {
                before = list;
                break;
            }
            if (depth < indent)
                break;
        }
        const auto style = listStyle(kind);
        if (sameList(current, style, indent) && (current == before || !before || !sameList(before, style, indent)))
            continue;
        if (current)
            current->remove(block);
        if (sameList(before, style, indent)) {
            before->add(block);
        } else {
            QTextCursor c(block);
            QTextListFormat format;
            format.setStyle(style);
            format.setIndent(indent + 1);
            c.createList(format);
        }
    }
}

void RichTextController::restyleRange(int from, int to)
{
    QTextCursor cursor(m_doc);
    for (QTextBlock block = m_doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        const QVariantMap line = block.blockFormat().property(kLineAttributes).toMap();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() == kEmbedObjectType)
                continue;
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(textFormat(format.property(kInlineAttributes).toMap(), line));
        }
        QTextCursor(block).setBlockCharFormat(textFormat({}, line));
    }
}

void RichTextController::afterChange()
{
    m_plainCache.reset();
    rebuildEmbeds();
    emit changed();
    emit selectionStyleChanged();
}

// ---- selection ----

void RichTextController::setSelectionInternal(int base, int extent, bool fromView)
{
    const int max = std::max(0, int(m_delta.length()) - 1);
    base = std::clamp(base, 0, max);
    extent = std::clamp(extent, 0, max);
    if (base == m_base && extent == m_extent)
        return;
    // A caret moved elsewhere drops the toggled attributes.
    Q_UNUSED(fromView);
    if (!m_toggled.isEmpty() && !(base == extent && base == m_toggledAt))
        m_toggled.clear();
    if (!m_ended.isEmpty() && !(base == extent && base == m_endedAt)) {
        m_ended.clear();
        m_endedAt = -1;
    }
    m_base = base;
    m_extent = extent;
    emit selectionChanged();
    emit selectionStyleChanged();
}

void RichTextController::updateSelection(int base, int extent)
{
    setSelectionInternal(base, extent, false);
    emit selectionRequested(m_base, m_extent);
}

void RichTextController::viewSelectionChanged(int start, int end, int cursorPosition)
{
    if (m_writing)
        return;
    const int base = cursorPosition == start ? end : start;
    setSelectionInternal(base, cursorPosition, true);
}

// ---- editing ----

void RichTextController::replace(int index, int length, const Delta &insert,
                                 std::optional<std::pair<int, int>> selection)
{
    const int docLength = int(m_delta.length());
    index = std::clamp(index, 0, docLength - 1);
    length = std::clamp(length, 0, docLength - 1 - index);
    m_writing = true;
    QTextCursor cursor(m_doc);
    cursor.beginEditBlock();
    cursor.setPosition(index);
    cursor.setPosition(index + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    const int start = cursor.position();
    writeDelta(cursor, insert);
    const int end = cursor.position();
    restyleRange(start, std::max(end, start + 1));
    relist(m_doc->findBlock(start).blockNumber(), m_doc->findBlock(end).blockNumber());
    cursor.endEditBlock();
    m_writing = false;
    const int inserted = int(insert.length());
    m_delta = readRange(0, m_doc->characterCount());
    m_pendingRestyle.clear();
    auto follow = [&](int p) {
        if (p <= index)
            return p;
        if (p >= index + length)
            return p - length + inserted;
        return index;
    };
    if (selection)
        setSelectionInternal(selection->first, selection->second, false);
    else
        setSelectionInternal(follow(m_base), follow(m_extent), false);
    afterChange();
    emit selectionRequested(m_base, m_extent);
}

void RichTextController::replaceText(int index, int length, const QString &text,
                                     std::optional<std::pair<int, int>> selection)
{
    // Typed text takes the inline attributes of the text before it, as typing does.
    QVariantMap attributes;
    if (index > 0 && plainText().at(index - 1) != u'\n') {
        if (const DeltaOp *op = opAt(m_delta, index - 1); op && op->isText()) {
            for (auto it = op->attributes.begin(); it != op->attributes.end(); ++it) {
                if (!isLineAttribute(it.key()))
                    attributes.insert(it.key(), it.value());
            }
        }
    }
    Delta insert;
    insert.insert(text, attributes);
    replace(index, length, insert, selection);
}

void RichTextController::replaceEmbed(int index, int length, const Embed &embed, const QVariantMap &attributes,
                                      std::optional<std::pair<int, int>> selection)
{
    Delta insert;
    insert.insert(embed, attributes);
    replace(index, length, insert, selection);
}

void RichTextController::formatText(int index, int length, const QString &key, const QVariant &value)
{
    const bool remove = !value.isValid() || value.isNull();
    const int docLength = int(m_delta.length());
    index = std::clamp(index, 0, docLength - 1);
    length = std::clamp(length, 0, docLength - 1 - index);
    if (!isLineAttribute(key) && length == 0) {
        m_toggled.insert(key, remove ? QVariant() : value);
        m_toggledAt = index;
        emit selectionStyleChanged();
        return;
    }
    m_writing = true;
    QTextCursor cursor(m_doc);
    cursor.beginEditBlock();
    if (isLineAttribute(key)) {
        const QTextBlock first = m_doc->findBlock(index);
        const QTextBlock last = m_doc->findBlock(index + length);
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            QVariantMap line = b.blockFormat().property(kLineAttributes).toMap();
            if (remove)
                line.remove(key);
            else
                line.insert(key, value);
            // A heading the user sets or changes is written the editor's way.
            if (key == u"header"_s)
                line.remove(WikiMarkupConverter::kHeadingRead);
            applyLineAttributes(cursor, b, line);
            if (b == last)
                break;
        }
        restyleRange(first.position(), last.position() + last.length());
        relist(first.blockNumber(), last.blockNumber());
    } else {
        for (int p = index; p < index + length;) {
            const DeltaOp *op = opAt(m_delta, p);
            int q = p + 1;
            while (q < index + length && m_doc->characterAt(q) != QChar::ObjectReplacementCharacter
                   && m_doc->characterAt(q) != QChar::ParagraphSeparator && m_doc->characterAt(p) != QChar::ParagraphSeparator
                   && opAt(m_delta, q) == op)
                ++q;
            if (op && op->isText() && m_doc->characterAt(p) != QChar::ParagraphSeparator) {
                QVariantMap attributes = op->attributes;
                if (remove)
                    attributes.remove(key);
                else
                    attributes.insert(key, value);
                forgetReadMark(attributes, key);
                cursor.setPosition(p);
                cursor.setPosition(q, QTextCursor::KeepAnchor);
                cursor.setCharFormat(textFormat(attributes, lineAttributesOf(m_doc->findBlock(p))));
            }
            p = q;
        }
    }
    cursor.endEditBlock();
    m_writing = false;
    m_delta = readRange(0, m_doc->characterCount());
    m_pendingRestyle.clear();
    afterChange();
}

void RichTextController::formatSelection(const QString &key, const QVariant &value)
{
    formatText(selectionStart(), selectionEnd() - selectionStart(), key, value);
}

QVariantMap RichTextController::selectionStyleMap() const
{
    QVariantMap style = editor::selectionStyle(m_delta, selectionStart(), selectionEnd());
    for (auto it = m_toggled.begin(); it != m_toggled.end(); ++it) {
        if (it.value().isValid() && !it.value().isNull())
            style.insert(it.key(), it.value());
        else
            style.remove(it.key());
    }
    return style;
}

QList<QVariantMap> RichTextController::selectionStyles() const
{
    return editor::selectionStyles(m_delta, selectionStart(), selectionEnd());
}

QVariant RichTextController::takeToggled(const QString &key)
{
    if (!m_toggled.contains(key))
        return {};
    const QVariant value = m_toggled.take(key);
    emit selectionStyleChanged();
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

void RichTextController::insertImageBlock(const QString &source)
{
    setSkipRequestKeyboard(true);
    const int start = selectionStart();
    replaceEmbed(start, selectionEnd() - start, Embed{embed_type::kImage, source});
    updateSelection(start + 1, start + 1);
}

void RichTextController::insertVideoBlock(const QString &source)
{
    setSkipRequestKeyboard(true);
    const int start = selectionStart();
    replaceEmbed(start, selectionEnd() - start, Embed{embed_type::kVideo, source});
    updateSelection(start + 1, start + 1);
}

QString RichTextController::getImageStyleString() const
{
    for (const QVariantMap &style : selectionStyles()) {
        if (style.contains(u"style"_s))
            return style.value(u"style"_s).toString();
    }
    return {};
}

// ---- mentions ----

QVariantMap RichTextController::mentionTriggerAtCaret() const
{
    // Only the text back to the "@" matters: scan the document there.
    const int caret = m_base;
    if (caret < 1)
        return {};
    for (int p = caret - 1; p >= 0; --p) {
        const QChar c = m_doc->characterAt(p);
        if (c == u'@') {
            QString query;
            for (int q = p + 1; q < caret; ++q)
                query += m_doc->characterAt(q);
            return {{u"atPosition"_s, p}, {u"query"_s, query}};
        }
        if (c.isSpace() || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            return {};
    }
    return {};
}

bool RichTextController::insertMention(const QVariantMap &user)
{
    const auto trigger = mentionTrigger(plainText(), m_base);
    if (!trigger)
        return false;
    setSkipRequestKeyboard(true);
    const int at = trigger->atPosition;
    replaceEmbed(at, m_base - at, Embed{embed_type::kMention, user}, {}, std::pair{at + 1, at + 1});
    return true;
}

// ---- links ----

QString RichTextController::linkAtSelection() const
{
    return selectionStyleMap().value(u"link"_s).toString();
}

QVariantMap RichTextController::linkDialogInitialValues() const
{
    const QString link = linkAtSelection();
    const int start = selectionStart();
    QString text;
    bool found = false;
    if (!link.isEmpty()) {
        if (const DeltaOp *op = opAt(m_delta, start)) {
            text = op->isEmbed() ? QString(QChar(kEmbedCharacter)) : op->text();
            found = true;
        }
    }
    if (!found)
        text = start == selectionEnd() ? QString() : plainText().mid(start, selectionEnd() - start);
    return {{u"text"_s, text}, {u"link"_s, link}};
}

void RichTextController::submitLink(const QString &text, const QString &link)
{
    int start = selectionStart();
    int length = selectionEnd() - start;
    if (!linkAtSelection().isEmpty()) {
        // The whole run that carries the same link.
        const auto [from, to] = attributeRunAt(m_delta, start, u"link"_s);
        if (to > from) {
            start = int(from);
            length = int(to - from);
        }
    }
    QVariantMap attributes = attributesAt(m_delta, start);
    for (auto it = attributes.begin(); it != attributes.end();) {
        if (isLineAttribute(it.key()))
            it = attributes.erase(it);
        else
            ++it;
    }
    if (opAt(m_delta, start) && opAt(m_delta, start)->isEmbed())
        attributes.clear();
    attributes.insert(u"link"_s, link);
    Delta insert;
    insert.insert(text, attributes);
    // The caret stands after the link, where the user goes on typing.
    const int after = start + int(text.size());
    replace(start, length, insert, std::pair{after, after});
}

// ---- keys ----

bool RichTextController::endListAtCaret()
{
    if (m_base != m_extent)
        return false;
    const QTextBlock block = m_doc->findBlock(m_base);
    if (!block.isValid() || block.length() > 1 || !lineAttributesOf(block).contains(u"list"_s))
        return false;
    formatText(block.position(), 0, u"list"_s, QVariant());
    setSelectionInternal(block.position(), block.position(), false);
    emit selectionRequested(block.position(), block.position());
    return true;
}

bool RichTextController::liftLineAtCaret()
{
    if (m_base != m_extent)
        return false;
    const QTextBlock block = m_doc->findBlock(m_base);
    if (!block.isValid() || block.position() != m_base)
        return false;
    const QVariantMap line = lineAttributesOf(block);
    const QString key = line.contains(u"list"_s) ? u"list"_s
                        : line.contains(u"blockquote"_s) ? u"blockquote"_s : QString();
    if (key.isEmpty())
        return false;
    formatText(block.position(), 0, key, QVariant());
    setSelectionInternal(block.position(), block.position(), false);
    emit selectionRequested(block.position(), block.position());
    return true;
}

bool RichTextController::nestListAtCaret(int step)
{
    const QTextBlock first = m_doc->findBlock(selectionStart());
    const QTextBlock last = m_doc->findBlock(selectionEnd());
    if (!first.isValid() || !last.isValid())
        return false;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (!lineAttributesOf(b).contains(u"list"_s))
            return false;
        if (b == last)
            break;
    }
    m_writing = true;
    QTextCursor cursor(m_doc);
    cursor.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        QVariantMap line = b.blockFormat().property(kLineAttributes).toMap();
        const int indent = std::clamp(listIndentOf(line) + (step > 0 ? 1 : -1), 0, 8);
        if (indent == 0)
            line.remove(u"indent"_s);
        else
            line.insert(u"indent"_s, indent);
        applyLineAttributes(cursor, b, line);
        if (b == last)
            break;
    }
    restyleRange(first.position(), last.position() + last.length());
    relist(first.blockNumber(), m_doc->blockCount() - 1);
    cursor.endEditBlock();
    m_writing = false;
    m_delta = readRange(0, m_doc->characterCount());
    m_pendingRestyle.clear();
    afterChange();
    emit selectionRequested(m_base, m_extent);
    return true;
}

void RichTextController::toggleInline(const QString &key)
{
    const QVariant current = selectionStyleMap().value(key);
    const bool set = current.isValid() && !current.isNull() && current.toBool();
    formatSelection(key, set ? QVariant() : QVariant(true));
}

// ---- paste ----

void RichTextController::pastePlainText(const QString &text)
{
    const int start = selectionStart();
    QString clean = text;
    clean.replace(u"\r\n"_s, u"\n"_s);
    clean.replace(u'\r', u'\n');
    clean.remove(QChar::ObjectReplacementCharacter);
    replaceText(start, selectionEnd() - start, clean, std::pair{start + int(clean.size()), start + int(clean.size())});
}

QString RichTextController::savePastedImage(const QImage &image)
{
    if (image.isNull() || !pasteFolder().isValid())
        return QString();
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd_HHmmss_zzz"_s);
    auto file = new QTemporaryFile(pasteFolder().path() + u"/pasted_"_s + stamp + u"_XXXXXX.png"_s, this);
    if (!file->open() || !image.save(file, "PNG") || !file->flush()) {
        delete file;
        return QString();
    }
    m_temporaryFiles.append(file->fileName());
    return file->fileName();
}

bool RichTextController::pasteImage(const QImage &image)
{
    const QString path = savePastedImage(image);
    if (path.isEmpty())
        return false;
    insertImageBlock(path);
    return true;
}

QImage RichTextController::clipboardImage()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasImage())
        return QImage();
    return qvariant_cast<QImage>(data->imageData());
}

void RichTextController::pasteFromClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QMimeData *data = clipboard->mimeData();
    if (data && data->hasImage()) {
        pasteImage(qvariant_cast<QImage>(data->imageData()));
        return;
    }
    const QString text = clipboard->text();
    if (!text.isEmpty())
        pastePlainText(text);
}

QStringList RichTextController::temporaryFiles() const
{
    return m_temporaryFiles;
}

// ---- undo ----

void RichTextController::undo()
{
    const bool was = std::exchange(m_undoing, true);
    m_doc->undo();
    m_undoing = was;
}

void RichTextController::redo()
{
    const bool was = std::exchange(m_undoing, true);
    m_doc->redo();
    m_undoing = was;
}

// ---- view support ----

void RichTextController::setSkipRequestKeyboard(bool skip)
{
    if (m_skipRequestKeyboard == skip)
        return;
    m_skipRequestKeyboard = skip;
    emit skipRequestKeyboardChanged();
}

void RichTextController::setEmbedAreaWidth(qreal width)
{
    if (qFuzzyCompare(m_embedAreaWidth, width) || width <= 0)
        return;
    m_embedAreaWidth = width;
    // The layout asks the sizes again.
    m_writing = true;
    m_doc->markContentsDirty(0, m_doc->characterCount());
    m_writing = false;
    emit embedAreaWidthChanged();
    afterChange();
}

void RichTextController::setVideoPlayers(bool available)
{
    if (m_videoPlayers == available)
        return;
    m_videoPlayers = available;
    m_writing = true;
    m_doc->markContentsDirty(0, m_doc->characterCount());
    m_writing = false;
    emit videoPlayersChanged();
    afterChange();
}

bool RichTextController::isCloud() const
{
    if (m_isCloud)
        return *m_isCloud;
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

void RichTextController::setIsCloud(bool cloud)
{
    m_isCloud = cloud;
    emit isCloudChanged();
}

QSizeF RichTextController::embedSize(const QTextFormat &format) const
{
    const QString type = format.property(kEmbedType).toString();
    const QVariant data = format.property(kEmbedData);
    const QVariantMap attributes = format.property(kInlineAttributes).toMap();
    QFont font = m_doc ? m_doc->defaultFont() : QFont();
    font.setPixelSize(16);
    const QFontMetricsF metrics(font);
    const qreal area = std::max<qreal>(160, m_embedAreaWidth - 4);
    if (type == embed_type::kMention)
        return {metrics.horizontalAdvance(mentionChipLabel(data.toMap(), isCloud())) + 10, metrics.height() + 8};
    if (type == embed_type::kDocument)
        return {160, 160};
    if (type == embed_type::kMarkup) {
        QFont mono = font;
        mono.setPixelSize(13);
        const QFontMetricsF lines(mono);
        const qsizetype count = std::clamp<qsizetype>(data.toString().count(u'\n') + 1, 1, 40);
        return {area, lines.lineSpacing() * qreal(count) + 14};
    }
    if (type == embed_type::kVoice)
        return {area, 70};
    if (type == embed_type::kImage) {
        const auto element = getElementAttributes(attributes, CssContext{m_embedAreaWidth, 800, 1});
        const double margin = element.margin.value_or(0);
        double height = 200;
        if (element.width && element.height && *element.width > 0)
            height = 200 * *element.height / *element.width;
        else if (element.height)
            height = *element.height;
        return {200 + 2 * margin, std::clamp(height, 16.0, 2000.0) + 2 * margin};
    }
    if (type == embed_type::kVideo) {
        const QString source = data.toString();
        if (m_videoPlayers && !youTubeVideoId(source).isEmpty()) {
            const qreal width = std::min<qreal>(area, 480);
            return {width, width * 9 / 16 + 16};
        }
        const QString label = isYouTubeUrl(source) ? source : videoLinkText(source);
        return {std::min<qreal>(area, metrics.horizontalAdvance(label) + 4), metrics.height()};
    }
    return {metrics.height(), metrics.height()};
}

QRectF RichTextController::caretRect(int position) const
{
    position = std::clamp(position, 0, std::max(0, m_doc->characterCount() - 1));
    const QTextBlock block = m_doc->findBlock(position);
    const QRectF blockRect = m_doc->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    if (!layout)
        return {};
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return {blockRect.x(), blockRect.y(), 1, blockRect.height()};
    const QPointF origin = layout->position();
    return {origin.x() + line.cursorToX(position - block.position()), origin.y() + line.y(), 1, line.height()};
}

void RichTextController::rebuildEmbeds()
{
    // Worked out when the views ask, after the view has laid the text out.
    m_layoutDirty = true;
    emit embedsChanged();
}

void RichTextController::refreshLayout()
{
    m_layoutDirty = true;
    emit embedsChanged();
}

QVariantList RichTextController::embeds() const
{
    if (m_layoutDirty)
        computeLayout();
    return m_embeds;
}

QVariantList RichTextController::quoteBars() const
{
    if (m_layoutDirty)
        computeLayout();
    return m_quoteBars;
}

void RichTextController::computeLayout() const
{
    m_layoutDirty = false;
    QVariantList embeds;
    QVariantList quotes;
    qsizetype at = 0;
    for (const DeltaOp &op : m_delta.ops()) {
        if (op.isEmbed()) {
            const int position = int(at);
            QRectF rect;
            const QTextBlock block = m_doc->findBlock(position);
            m_doc->documentLayout()->blockBoundingRect(block);
            const QTextLayout *layout = block.layout();
            const QTextCharFormat format = embedFormat(op.embed(), op.attributes);
            const QSizeF size = embedSize(format);
            if (layout) {
                const QTextLine line = layout->lineForTextPosition(position - block.position());
                if (line.isValid()) {
                    const QPointF origin = layout->position();
                    const qreal x = origin.x() + line.cursorToX(position - block.position());
                    // The object sits at the bottom of its line's box.
                    const qreal top = origin.y() + line.y() + std::max<qreal>(0, line.height() - size.height());
                    rect = QRectF(x, top, size.width(), size.height());
                }
            }
            embeds.append(QVariantMap{{u"position"_s, position},
                                      {u"type"_s, op.embed().type},
                                      {u"data"_s, op.embed().data},
                                      {u"attributes"_s, op.attributes},
                                      {u"x"_s, rect.x()},
                                      {u"y"_s, rect.y()},
                                      {u"width"_s, rect.width()},
                                      {u"height"_s, rect.height()}});
        }
        at += op.length();
    }
    // Quote bars: one per run of quote lines.
    std::optional<QRectF> run;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const bool quote = b.blockFormat().property(kLineAttributes).toMap().contains(u"blockquote"_s);
        if (quote) {
            const QRectF r = m_doc->documentLayout()->blockBoundingRect(b);
            run = run ? run->united(r) : r;
        }
        if ((!quote || !b.next().isValid()) && run) {
            quotes.append(QVariantMap{{u"top"_s, run->top()}, {u"bottom"_s, run->bottom()}});
            run.reset();
        }
    }
    m_embeds = embeds;
    m_quoteBars = quotes;
}

} // namespace orvane::rich_text::editor

#include "moc_rich_text_controller.cpp"
