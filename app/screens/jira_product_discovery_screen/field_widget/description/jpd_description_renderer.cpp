#include "app/screens/jira_product_discovery_screen/field_widget/description/jpd_description_renderer.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/html/html_document.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_date_format.h"

#include <QColor>
#include <QLocale>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

// Nested layouts deeper than this are left out, so a hostile document cannot
// exhaust the stack.
constexpr int kMaxDepth = 32;

struct Failed : std::exception {
    const char *what() const noexcept override { return "unreadable node"; }
};

// Strict readers over the document as variants (objects are maps, lists are
// lists, whole numbers qlonglong, other numbers double); each fails the node.
bool isNullish(const QVariant &v) { return !v.isValid() || v.isNull(); }

QVariantMap asObject(const QVariant &v)
{
    if (v.metaType() != QMetaType::fromType<QVariantMap>())
        throw Failed();
    return v.toMap();
}

QVariantList asList(const QVariant &v)
{
    if (v.metaType() != QMetaType::fromType<QVariantList>())
        throw Failed();
    return v.toList();
}

QString jpdDescriptionRendererAsText(const QVariant &v)
{
    if (v.metaType() != QMetaType::fromType<QString>())
        throw Failed();
    return v.toString();
}

std::optional<QString> optText(const QVariantMap &m, const QString &key)
{
    const QVariant v = m.value(key);
    if (isNullish(v))
        return std::nullopt;
    return jpdDescriptionRendererAsText(v);
}

std::optional<double> optReal(const QVariantMap &m, const QString &key)
{
    const QVariant v = m.value(key);
    if (isNullish(v))
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<qlonglong>())
        return double(v.toLongLong());
    if (v.metaType() == QMetaType::fromType<double>())
        return v.toDouble();
    throw Failed();
}

QVariantMap attrsOf(const QVariantMap &node) { return asObject(node.value(u"attrs"_s)); }
QVariantMap optAttrs(const QVariantMap &node)
{
    const QVariant v = node.value(u"attrs"_s);
    return isNullish(v) ? QVariantMap() : asObject(v);
}

// The first child of a node's "content"; fails on a missing or empty list.
QVariantMap firstChild(const QVariantMap &node)
{
    const QVariantList content = asList(node.value(u"content"_s));
    if (content.isEmpty())
        throw Failed();
    return asObject(content.first());
}

QVariantList optContent(const QVariantMap &node)
{
    const QVariant v = node.value(u"content"_s);
    return isNullish(v) ? QVariantList() : asList(v);
}

// The style of one span, built mark by mark.
struct SpanStyle {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool underline = false;
    bool code = false;
    std::optional<quint32> colour;
    QString script; // "sub", "sup" or ""
};

QString colourText(quint32 argb)
{
    const QColor c = QColor::fromRgba(argb);
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// One inline node as rich text; "" for nodes without "text" or with a colour
// that cannot be read.
QString spanHtml(const QVariant &value)
{
    const QVariantMap node = asObject(value);
    const auto text = optText(node, u"text"_s);
    if (!text)
        return {};
    SpanStyle style;
    const QVariant marks = node.value(u"marks"_s);
    if (!isNullish(marks)) {
        for (const QVariant &m : asList(marks)) {
            const QVariantMap mark = asObject(m);
            const QString type = jpdDescriptionRendererAsText(mark.value(u"type"_s));
            if (type == u"strong") {
                style.bold = true;
            } else if (type == u"em") {
                style.italic = true;
            } else if (type == u"textColor") {
                const auto c = adfTextColour(jpdDescriptionRendererAsText(attrsOf(mark).value(u"color"_s)));
                if (!c)
                    return {};
                style.colour = c;
            } else if (type == u"strike") {
                style.strike = true;
            } else if (type == u"subsup") {
                style.script = optText(optAttrs(mark), u"type"_s) == std::optional<QString>(u"sub"_s) ? u"sub"_s : u"sup"_s;
            } else if (type == u"code") {
                style.code = true;
            } else if (type == u"link") {
                style.underline = true;
                style.colour = 0xFF2196F3;
            } else {
                // Any other mark leaves the plain field-value style.
                style = SpanStyle{};
            }
        }
    }
    QStringList css;
    if (style.bold)
        css << u"font-weight:700"_s;
    if (style.italic)
        css << u"font-style:italic"_s;
    if (style.colour)
        css << u"color:"_s + colourText(*style.colour);
    QStringList decorations;
    if (style.strike)
        decorations << u"line-through"_s;
    if (style.underline)
        decorations << u"underline"_s;
    if (!decorations.isEmpty())
        css << u"text-decoration:"_s + decorations.join(u' ');
    if (style.code)
        css << u"font-family:monospace"_s << u"background-color:#eeeeee"_s;
    QString out = html::escapeHtml(*text);
    out.replace(u'\n', u"<br/>"_s);
    if (!style.script.isEmpty())
        out = u"<"_s + style.script + u">"_s + out + u"</"_s + style.script + u">"_s;
    if (!css.isEmpty())
        out = u"<span style=\""_s + css.join(u';') + u"\">"_s + out + u"</span>"_s;
    return out;
}

// The rich text of a paragraph-like node's inline children.
QString paragraphHtml(const QVariantMap &node)
{
    QString html;
    for (const QVariant &child : optContent(node))
        html += spanHtml(child);
    return html;
}

QString alignmentOf(const QVariantMap &node)
{
    QString align = u"start"_s;
    const QVariant marks = node.value(u"marks"_s);
    if (isNullish(marks))
        return align;
    for (const QVariant &m : asList(marks)) {
        const QVariantMap mark = asObject(m);
        if (jpdDescriptionRendererAsText(mark.value(u"type"_s)) != u"alignment")
            continue;
        const auto value = optText(attrsOf(mark), u"align"_s);
        align = value == std::optional<QString>(u"center"_s) ? u"center"_s
                : value == std::optional<QString>(u"end"_s) ? u"end"_s
                                                            : u"start"_s;
    }
    return align;
}

std::optional<QVariantMap> parseItem(const QVariant &node, const AdfRenderContext &context, int depth);

QVariantMap parseHeading(const QVariantMap &node)
{
    const QVariant level = attrsOf(node).value(u"level"_s);
    if (level.metaType() != QMetaType::fromType<qlonglong>())
        throw Failed();
    static const int sizes[] = {32, 28, 24, 20, 18, 16};
    const qlonglong l = level.toLongLong();
    const int size = l >= 1 && l <= 6 ? sizes[l - 1] : 14;
    const QString text = jpdDescriptionRendererAsText(firstChild(node).value(u"text"_s));
    return {{u"type"_s, u"heading"_s}, {u"text"_s, text}, {u"size"_s, size}};
}

std::optional<QVariantMap> parseParagraph(const QVariantMap &node)
{
    const QString html = paragraphHtml(node);
    if (html.isEmpty())
        return std::nullopt;
    return QVariantMap{{u"type"_s, u"paragraph"_s}, {u"html"_s, html}, {u"align"_s, alignmentOf(node)}};
}

QVariantMap parseList(const QVariantMap &node, const QString &type)
{
    QVariantList items;
    int position = 0;
    for (const QVariant &i : asList(node.value(u"content"_s))) {
        const QVariantMap item = asObject(i);
        ++position;
        QVariantMap row;
        if (type == u"bulletList" || type == u"orderedList") {
            row.insert(u"marker"_s, type == u"orderedList" ? QString(QString::number(position) + u'.') : QString());
            row.insert(u"html"_s, paragraphHtml(firstChild(item)));
        } else if (type == u"taskList") {
            row.insert(u"checked"_s, optText(optAttrs(item), u"state"_s) == std::optional<QString>(u"DONE"_s));
            row.insert(u"html"_s, paragraphHtml(item));
        } else {
            row.insert(u"decided"_s, optText(optAttrs(item), u"state"_s) == std::optional<QString>(u"DECIDED"_s));
            row.insert(u"html"_s, paragraphHtml(item));
        }
        items.push_back(row);
    }
    return {{u"type"_s, type}, {u"items"_s, items}};
}

QVariantMap parsePanel(const QVariantMap &node)
{
    const QString panel = optText(optAttrs(node), u"panelType"_s).value_or(QString());
    quint32 colour = 0xFFEEEEEE;
    if (panel == u"info")
        colour = 0xFFE3F2FD;
    else if (panel == u"note")
        colour = 0xFFFFFDE7;
    else if (panel == u"success")
        colour = 0xFFE8F5E9;
    else if (panel == u"warning")
        colour = 0xFFFFF3E0;
    else if (panel == u"error")
        colour = 0xFFFFEBEE;
    return {{u"type"_s, u"panel"_s}, {u"color"_s, QColor::fromRgba(colour)}, {u"html"_s, paragraphHtml(firstChild(node))}};
}

QVariantMap parseMediaSingle(const QVariantMap &node, const AdfRenderContext &context)
{
    const QVariantMap attrs = attrsOf(firstChild(node));
    QString url;
    if (optText(attrs, u"type"_s) == std::optional<QString>(u"file"_s))
        url = context.mediaHost + u"/file/"_s + jpdDescriptionRendererAsText(attrs.value(u"id"_s)) + u"/download"_s;
    const double width = optReal(attrs, u"width"_s).value_or(100);
    const double height = optReal(attrs, u"height"_s).value_or(100);
    return {{u"type"_s, u"media"_s}, {u"url"_s, url}, {u"width"_s, width}, {u"height"_s, height}};
}

QVariantMap parseLayoutSection(const QVariantMap &node, const AdfRenderContext &context, int depth)
{
    QVariantList columns;
    for (const QVariant &c : asList(node.value(u"content"_s))) {
        const QVariantMap column = asObject(c);
        const QVariant width = attrsOf(column).value(u"width"_s);
        if (width.metaType() != QMetaType::fromType<qlonglong>())
            throw Failed();
        QVariantList blocks;
        for (const QVariant &child : asList(column.value(u"content"_s)))
            if (auto block = parseItem(child, context, depth + 1))
                blocks.push_back(*block);
        columns.push_back(QVariantMap{{u"flex"_s, qMax<qlonglong>(0, width.toLongLong())}, {u"blocks"_s, blocks}});
    }
    return {{u"type"_s, u"layout"_s}, {u"columns"_s, columns}};
}

std::optional<QVariantMap> buildDate(const QVariantMap &node, const AdfRenderContext &context)
{
    const QString stamp = jpdDescriptionRendererAsText(attrsOf(node).value(u"timestamp"_s));
    bool ok = false;
    const qint64 ms = stamp.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const auto text = formatAdfDate(ms, context.localeName);
    if (!text)
        return std::nullopt;
    return QVariantMap{{u"type"_s, u"date"_s}, {u"text"_s, *text}};
}

QVariantMap buildEmoji(const QVariantMap &node)
{
    return {{u"type"_s, u"emoji"_s}, {u"text"_s, jpdDescriptionRendererAsText(attrsOf(node).value(u"text"_s))}};
}

QVariantMap parseInlineCard(const QVariantMap &node)
{
    const QString url = jpdDescriptionRendererAsText(attrsOf(node).value(u"url"_s));
    return {{u"type"_s, u"inlineCard"_s}, {u"key"_s, url.mid(url.lastIndexOf(u'/') + 1)}};
}

std::optional<QVariantMap> dispatch(const QVariantMap &node, const AdfRenderContext &context, int depth)
{
    const QString type = jpdDescriptionRendererAsText(node.value(u"type"_s));
    if (type == u"heading")
        return parseHeading(node);
    if (type == u"paragraph") {
        const QVariantList content = optContent(node);
        if (!content.isEmpty()) {
            const QVariantMap first = asObject(content.first());
            const auto firstType = optText(first, u"type"_s);
            if (firstType == std::optional<QString>(u"date"_s))
                return buildDate(first, context);
            if (firstType == std::optional<QString>(u"inlineCard"_s))
                return parseInlineCard(first);
            if (firstType == std::optional<QString>(u"emoji"_s))
                return buildEmoji(first);
        }
        return parseParagraph(node);
    }
    if (type == u"bulletList" || type == u"orderedList" || type == u"taskList" || type == u"decisionList")
        return parseList(node, type);
    if (type == u"codeBlock")
        return QVariantMap{{u"type"_s, u"codeBlock"_s}, {u"text"_s, jpdDescriptionRendererAsText(firstChild(node).value(u"text"_s))}};
    if (type == u"rule")
        return QVariantMap{{u"type"_s, u"rule"_s}};
    if (type == u"mediaSingle")
        return parseMediaSingle(node, context);
    if (type == u"layoutSection") {
        if (depth >= kMaxDepth)
            return std::nullopt;
        return parseLayoutSection(node, context, depth);
    }
    if (type == u"panel")
        return parsePanel(node);
    if (type == u"blockquote") {
        // A quote holds blocks of its own (paragraphs, lists, code); drawn indented
        // behind a bar, as the rich-text editor draws a quote.
        if (depth >= kMaxDepth)
            return std::nullopt;
        QVariantList blocks;
        for (const QVariant &child : optContent(node))
            if (auto block = parseItem(child, context, depth + 1))
                blocks.push_back(*block);
        return QVariantMap{{u"type"_s, u"quote"_s}, {u"blocks"_s, blocks}};
    }
    return QVariantMap{{u"type"_s, u"unsupported"_s}, {u"text"_s, QString(context.unsupportedPrefix + type)}};
}

std::optional<QVariantMap> parseItem(const QVariant &node, const AdfRenderContext &context, int depth)
{
    try {
        return dispatch(asObject(node), context, depth);
    } catch (const std::exception &e) {
        qCDebug(lcJpd) << "a description node was left out:" << e.what();
        return std::nullopt;
    }
}

QVariantList renderVariant(const QVariant &document, const AdfRenderContext &context)
{
    QVariantList blocks;
    if (document.metaType() != QMetaType::fromType<QVariantMap>())
        return blocks;
    const QVariant content = document.toMap().value(u"content"_s);
    if (content.metaType() != QMetaType::fromType<QVariantList>())
        return blocks;
    for (const QVariant &node : content.toList())
        if (auto block = parseItem(node, context, 0))
            blocks.push_back(*block);
    return blocks;
}

} // namespace

std::optional<quint32> adfTextColour(const QString &colour)
{
    const QString digits = colour.startsWith(u'#') ? colour.mid(1) : colour;
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return quint32((value + 0xFF000000ULL) & 0xFFFFFFFFULL);
}

std::optional<QString> formatAdfDate(qint64 ms, const QString &localeName)
{
    QString name = localeName;
    if (name.isEmpty()) {
        if (const auto l = localization::AppLocalization::current(); l && !l->languageCode().isEmpty())
            name = l->languageCode();
        else
            name = QLocale().name();
    }
    const QByteArray utf8 = name.toUtf8();
    const icu::Locale locale(utf8.constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return std::nullopt;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8("yMMMMd"), status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string patternText;
    pattern.toUTF8String(patternText);
    return formatJpdDate(ms, QString::fromStdString(patternText), name);
}

QVariantList renderAdfDocument(const json::Node &document, const AdfRenderContext &context)
{
    return renderVariant(document.toValue().toVariant(), context);
}

QVariantList renderAdfText(const std::optional<QString> &documentText, const AdfRenderContext &context)
{
    if (!documentText)
        return {};
    const auto parsed = json::JsonValue::parse(documentText->toUtf8());
    if (parsed.isLeft())
        return {};
    return renderVariant(parsed.rightValue().toVariant(), context);
}

QVariantList renderAdfValue(const std::optional<json::JsonValue> &document, const AdfRenderContext &context)
{
    if (!document)
        return {};
    if (document->node().isText())
        return renderAdfText(document->node().toText(), context);
    return renderVariant(document->toVariant(), context);
}

namespace {
QString &mediaHostSetting()
{
    static QString host = QStringLiteral("https://api.media.atlassian.com");
    return host;
}
} // namespace

QString adfMediaHost() { return mediaHostSetting(); }
void setAdfMediaHost(const QString &host) { mediaHostSetting() = host; }

AdfRenderContext currentAdfContext()
{
    AdfRenderContext context;
    context.mediaHost = adfMediaHost();
    if (const auto l = localization::AppLocalization::current())
        context.unsupportedPrefix = l->text(u"unsupportedItemType"_s, context.unsupportedPrefix);
    return context;
}

} // namespace orvane::jpd_screen
