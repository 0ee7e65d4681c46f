/*
 * Turns a tree of markdown nodes into a tree of MarkdownBlock, and that tree into maps and lists
 * for QML. The builder walks the nodes depth first: visitElementBefore opens an element on a
 * stack, visitText adds to the innermost inline element, visitElementAfter closes the element and
 * hands its result to the parent. Inline pieces gather in m_inlines until a block opens or closes;
 * then addAnonymousBlockIfNeeded wraps them into one block of their own. Open blocks, tables,
 * links and lists each have their own stack, and build resets them all first. toVariant and
 * blockMap then call each other down the finished tree, with spansToRichText writing the text as
 * HTML.
 */
#include "app/screens/comments_screen/markdown/markdown_builder.h"


#include <QImage>

#include <algorithm>
#include <cmath>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::markdown {

namespace {
// The form of std::equal with both ends compares the lengths too, so a list that is merely the
// start of the other is not equal. Blocks hold rows, rows hold cells and cells hold blocks, so the
// comparison runs down the whole tree.
bool sameBlocks(const QList<MarkdownBlock> &a, const QList<MarkdownBlock> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}
} // namespace

bool MarkdownCell::operator==(const MarkdownCell &other) const
{
    return align == other.align && sameBlocks(children, other.children);
}

bool MarkdownRow::operator==(const MarkdownRow &other) const
{
    return decorated == other.decorated && std::equal(cells.cbegin(), cells.cend(), other.cells.cbegin(), other.cells.cend());
}

// Written out field by field: a field added to the block takes part in the comparison only once it
// is named here.
bool MarkdownBlock::operator==(const MarkdownBlock &o) const
{
    return kind == o.kind && spans == o.spans && align == o.align && source == o.source && width == o.width &&
           height == o.height && linkId == o.linkId && text == o.text && sameBlocks(children, o.children) &&
           marker == o.marker && markerText == o.markerText && checked == o.checked && markerWidth == o.markerWidth &&
           std::equal(rows.cbegin(), rows.cend(), o.rows.cbegin(), o.rows.cend()) && gap == o.gap;
}


namespace {

// th and td are left out on purpose of the walk: a cell is handled as an inline element and is put
// into its table row when it closes.
const QStringList kBlockTags = {u"p"_s,  u"h1"_s, u"h2"_s, u"h3"_s,         u"h4"_s,  u"h5"_s,
                                u"h6"_s, u"li"_s, u"blockquote"_s, u"pre"_s, u"ol"_s,  u"ul"_s,
                                u"hr"_s, u"table"_s, u"thead"_s, u"tbody"_s, u"tr"_s};

bool isListTag(QStringView tag)
{
    return tag == u"ul" || tag == u"ol";
}

// A linkId of -1 means the text belongs to no link.
MarkdownBlock textBlock(QString text, std::optional<MarkdownTextStyle> style, int linkId)
{
    MarkdownBlock b;
    b.kind = MarkdownBlock::Kind::Text;
    b.spans.append(MarkdownSpan{std::move(text), std::move(style), linkId});
    return b;
}

MarkdownBlock column(QList<MarkdownBlock> children)
{
    MarkdownBlock b;
    if (children.isEmpty())
        return b; // an empty view
    b.kind = MarkdownBlock::Kind::Column;
    b.children = std::move(children);
    return b;
}

bool sameStyle(const std::optional<MarkdownTextStyle> &a, const std::optional<MarkdownTextStyle> &b)
{
    return a == b;
}

// Spans of the same link and style joined into one.
QList<MarkdownSpan> mergeSimilarSpans(const QList<MarkdownSpan> &spans)
{
    if (spans.size() < 2)
        return spans;
    QList<MarkdownSpan> merged{spans.first()};
    for (qsizetype i = 1; i < spans.size(); ++i) {
        const auto &next = spans[i];
        auto &last = merged.last();
        // Only neighbours are compared, so the order of the text stays: "a" and "b" in one style
        // followed by a bold "c" and a plain "d" give three spans, "ab", "c" and "d".
        if (next.linkId == last.linkId && sameStyle(next.style, last.style))
            last.text += next.text;
        else
            merged.append(next);
    }
    return merged;
}

// A missing value and an unknown word both give Start.
MarkdownAlign cellAlign(const std::optional<QString> &value)
{
    if (value == u"left")
        return MarkdownAlign::Left;
    if (value == u"center")
        return MarkdownAlign::Center;
    if (value == u"right")
        return MarkdownAlign::Right;
    return MarkdownAlign::Start;
}

bool isNumber(const QString &text, double *out)
{
    bool ok = false;
    *out = text.toDouble(&ok);
    return ok && std::isfinite(*out);
}

} // namespace

bool MarkdownBuilder::isBlockTag(QStringView tag)
{
    return kBlockTags.contains(tag);
}

MarkdownBuilder::MarkdownBuilder(CreateLink createLink, MarkdownStyleSheet sheet, MarkdownSite site)
    : m_createLink(std::move(createLink)), m_sheet(std::move(sheet)), m_site(std::move(site))
{
    // A sheet that comes without tag styles has them built here, before the walk asks styleFor for
    // the first one.
    if (m_sheet.tagStyles().isEmpty())
        m_sheet.rebuildTagStyles();
}

// The state of an earlier run is cleared, so one builder can be used again. The element appended
// with an empty tag is the root that collects the top-level blocks; as each block opened is also
// closed, it is the only one left at the end.
QList<MarkdownBlock> MarkdownBuilder::build(const QList<MarkdownNode> &nodes)
{
    m_listTags.clear();
    m_blocks.clear();
    m_tables.clear();
    m_inlines.clear();
    m_links.clear();
    m_inBlockQuote = false;
    m_lastVisitedTag.reset();
    m_blocks.append(BlockElement{});
    for (const auto &node : nodes)
        visit(node);
    Q_ASSERT(m_blocks.size() == 1);
    return m_blocks.isEmpty() ? QList<MarkdownBlock>() : m_blocks.first().children;
}

void MarkdownBuilder::visit(const MarkdownNode &node)
{
    if (node.isText) {
        visitText(node.text);
        return;
    }
    // A copy, because visitElementBefore may add an empty text to a cell's children and the
    // caller's tree is const.
    MarkdownNode element = node;
    // A refusal skips both the children and visitElementAfter, so visitElementBefore must refuse
    // before it pushes anything that the closing step would have to pop.
    if (!visitElementBefore(element))
        return;
    if (element.children)
        for (const auto &child : std::as_const(*element.children))
            visit(child);
    visitElementAfter(element);
}

// The text of an element with children is that of its whole subtree, with a childless image giving
// its alt text: "see " and an image with alt "logo" give "see logo". An element without children
// but with attributes and no alt gives no value at all, unlike the empty text of one without
// attributes; visitElementBefore leaves out a link for which there is no value.
std::optional<QString> MarkdownBuilder::extractTextFromElement(const MarkdownNode &node)
{
    if (node.isText)
        return QString();
    if (node.children && !node.children->isEmpty()) {
        QString out;
        for (const auto &c : *node.children) {
            if (c.isText)
                out += c.text;
            else
                out += extractTextFromElement(c).value_or(QString());
        }
        return out;
    }
    if (node.attributes.isEmpty())
        return QString();
    return node.attribute(u"alt");
}

// Takes off one line end at most: "a\n\n" becomes "a\n".
QString MarkdownBuilder::formatCode(const QString &code)
{
    return code.endsWith(u'\n') ? code.chopped(1) : code;
}

bool MarkdownBuilder::visitElementBefore(MarkdownNode &element)
{
    const QString tag = element.tag;
    m_lastVisitedTag = tag;
    if (isBlockTag(tag)) {
        // Inline content gathered so far belongs before the new block, such as the words of a list
        // item ahead of its nested list, so it is wrapped up while the parent is still the last
        // block.
        addAnonymousBlockIfNeeded();
        int counter = 0;
        if (isListTag(tag)) {
            m_listTags.append(tag);
            if (const auto start = element.attribute(u"start")) {
                bool ok = false;
                const int n = start->toInt(&ok);
                // The counter holds the number before the first item, as the marker is made from
                // counter + 1: start "3" gives 2 here and "3." on the first item. A start that is
                // no integer counts from one.
                counter = ok ? n - 1 : 0;
            }
        } else if (tag == u"blockquote") {
            m_inBlockQuote = true;
        } else if (tag == u"table") {
            m_tables.append(QList<MarkdownRow>());
        } else if (tag == u"tr" && !m_tables.isEmpty()) {
            const qsizetype count = m_tables.last().size();
            // Counts the rows already in the table, the heading row included: rows 0 and 1 are
            // plain, 2 is decorated, 3 plain, 4 decorated.
            m_tables.last().append(MarkdownRow{count % 2 == 0 && count != 0, {}});
        }
        m_blocks.append(BlockElement{tag, {}, counter});
        return true;
    }
    if (tag == u"a") {
        const auto text = extractTextFromElement(element);
        if (!text)
            return false;
        // What m_createLink returns is the link's id. It stays on the stack until the element
        // closes, and texts and images inside take it from there.
        m_links.append(m_createLink(*text, element.attribute(u"href").value_or(QString()),
                                    element.attribute(u"title").value_or(QString())));
    }
    // The first inline content in a block gets a base element with the block's own style beneath
    // it. The finished pieces end up in this base, which is where addAnonymousBlockIfNeeded looks
    // for them.
    if (m_inlines.isEmpty())
        m_inlines.append(InlineElement{m_sheet.styleFor(m_blocks.last().tag), {}});
    // An empty cell gets an empty text, so that its Wrap block still holds a text piece.
    if (tag == u"td" && element.children && element.children->isEmpty())
        element.children->append(MarkdownNode::textNode(QString()));
    const auto &parentStyle = m_inlines.last().style;
    const auto own = m_sheet.styleFor(tag);
    // A copy is taken because parentStyle refers into m_inlines, and the append below may move
    // that list's contents.
    std::optional<MarkdownTextStyle> style = parentStyle;
    if (own)
        style = parentStyle ? parentStyle->merge(own) : *own;
    m_inlines.append(InlineElement{style, {}});
    return true;
}

void MarkdownBuilder::visitText(const QString &rawText)
{
    if (m_blocks.last().tag.isEmpty())
        return; // text at the root
    if (m_inlines.isEmpty())
        m_inlines.append(InlineElement{m_sheet.styleFor(m_blocks.last().tag), {}});

    // Code keeps its spaces and line breaks as they are. An inline code element inside pre arrives
    // here as well, since the last open block is still the pre.
    if (m_blocks.last().tag == u"pre") {
        MarkdownBlock code;
        code.kind = MarkdownBlock::Kind::Code;
        code.text = formatCode(rawText);
        m_inlines.last().children.append(code);
        m_lastVisitedTag.reset();
        return;
    }

    std::optional<MarkdownTextStyle> style = m_inlines.last().style;
    // The quote's style is the base here and the text's own style is merged into it.
    if (m_inBlockQuote && m_sheet.blockquote)
        style = m_sheet.blockquote->merge(style);
    QString text = rawText;
    // Texts in a quote skip this tidying: their line breaks stay and become <br> in
    // spansToRichText.
    if (!m_inBlockQuote) {
        // Spaces at the start are dropped right after a paragraph opens or a line break, where
        // they would show as an indent. After other inline elements they must stay: in "**b** y"
        // the last tag is not one of these, so " y" keeps its space.
        if (m_lastVisitedTag &&
            (*m_lastVisitedTag == u"ul" || *m_lastVisitedTag == u"ol" || *m_lastVisitedTag == u"p" ||
             *m_lastVisitedTag == u"br")) {
            static const QRegularExpression leading(u"^ *"_s);
            text.remove(leading);
        }
        // A line break in the source is just a space between words: "one \n   two" becomes "one
        // two". A real break comes as a br element.
        static const QRegularExpression lineBreak(u" ?\n *"_s);
        text.replace(lineBreak, u" "_s);
    }
    m_inlines.last().children.append(textBlock(text, style, m_links.isEmpty() ? -1 : m_links.last()));
    // Clearing the tag keeps the dropping of leading spaces to the first text after the tag.
    m_lastVisitedTag.reset();
}

void MarkdownBuilder::visitElementAfter(const MarkdownNode &element)
{
    const QString &tag = element.tag;
    if (isBlockTag(tag)) {
        // Must run before the block is taken off the stack: the remaining inline pieces are
        // children of the block that closes here, not of its parent.
        addAnonymousBlockIfNeeded();
        const BlockElement current = m_blocks.takeLast();
        MarkdownBlock content = column(current.children);
        MarkdownBlock view;
        if (isListTag(tag)) {
            if (!m_listTags.isEmpty())
                m_listTags.removeLast();
            view = content;
        } else if (tag == u"li") {
            // An item outside a list has no marker and passes on its content alone.
            if (!m_listTags.isEmpty()) {
                view.kind = MarkdownBlock::Kind::ListItem;
                const MarkdownInsets pad = m_sheet.listBulletPadding.value_or(MarkdownInsets{});
                // The width covers the indent and both side paddings: without settings 24, with a
                // padding of 4 left and 4 right 32.
                view.markerWidth = m_sheet.listIndent.value_or(24.0) + pad.left + pad.right;
                // A task item is known by its first child, an element with type "checkbox"; this
                // goes before the bullet or number of the list.
                const bool box = element.children && !element.children->isEmpty() &&
                                 !element.children->first().isText &&
                                 element.children->first().attribute(u"type") == u"checkbox";
                if (box) {
                    view.marker = u"checkbox"_s;
                    view.checked = element.children->first().hasAttribute(u"checked");
                } else if (m_listTags.last() == u"ul") {
                    view.marker = u"bullet"_s;
                    view.markerText = u"\u2022"_s;
                } else {
                    view.marker = u"number"_s;
                    // The item is already off the stack, so the last block is its list.
                    // addBlockChild below raises that list's counter, which makes the next item
                    // one higher.
                    view.markerText = QString::number(m_blocks.last().counter + 1) + u'.';
                }
                view.children.append(content);
            } else {
                view = content;
            }
        } else if (tag == u"table") {
            view.kind = MarkdownBlock::Kind::Table;
            // The rows were filled by the cells as they closed. The same pieces also moved up as
            // ordinary content of the row, and that copy is dropped here by not using content.
            if (!m_tables.isEmpty())
                view.rows = m_tables.takeLast();
        } else if (tag == u"blockquote") {
            m_inBlockQuote = false;
            view.kind = MarkdownBlock::Kind::Quote;
            view.children.append(content);
        } else if (tag == u"pre") {
            view.kind = MarkdownBlock::Kind::Pre;
            view.children.append(content);
        } else if (tag == u"hr") {
            view.kind = MarkdownBlock::Kind::Rule;
        } else {
            view = content;
        }
        addBlockChild(view);
    } else {
        // Takes the element that visitElementBefore pushed; its pieces go to the enclosing inline
        // element further down.
        InlineElement current = m_inlines.takeLast();
        if (tag == u"img") {
            current.children.append(buildImage(element.attribute(u"src").value_or(QString()), m_site));
            if (!m_links.isEmpty())
                current.children.last().linkId = m_links.last();
        } else if (tag == u"br") {
            // A line end as a text of its own, without style or link, which spansToRichText writes
            // as <br>.
            current.children.append(textBlock(u"\n"_s, std::nullopt, -1));
        } else if (tag == u"th" || tag == u"td") {
            // An align attribute decides for both kinds of cell, an unknown word giving Start.
            // Without one, td is left and th follows the sheet, centred if the sheet says nothing.
            MarkdownAlign align = MarkdownAlign::Left;
            if (const auto a = element.attribute(u"align"))
                align = cellAlign(a);
            else if (tag == u"th")
                align = m_sheet.tableHeadAlign.value_or(MarkdownAlign::Center);
            MarkdownCell cell{align, {}};
            MarkdownBlock wrap;
            wrap.kind = MarkdownBlock::Kind::Wrap;
            wrap.align = align;
            wrap.children = mergeInlineChildren(current.children, align);
            cell.children.append(wrap);
            // The row was opened by the tr, so the last row of the innermost table is the one this
            // cell belongs to.
            if (!m_tables.isEmpty() && !m_tables.last().isEmpty())
                m_tables.last().last().cells.append(cell);
        } else if (tag == u"a") {
            if (!m_links.isEmpty())
                m_links.removeLast();
        }
        if (!current.children.isEmpty() && !m_inlines.isEmpty())
            m_inlines.last().children.append(current.children);
    }
    m_lastVisitedTag = tag;
}

// Joins neighbouring texts into one block with several spans, so that a sentence with bold words
// or links wraps as one text. Other blocks keep their place and split the run: text, bold text,
// image, text give a Text with two spans, the Image and a second Text. The alignment is set on the
// texts alone.
QList<MarkdownBlock> MarkdownBuilder::mergeInlineChildren(const QList<MarkdownBlock> &children,
                                                          MarkdownAlign align) const
{
    QList<MarkdownBlock> out;
    for (const auto &child : children) {
        if (child.kind == MarkdownBlock::Kind::Text && !out.isEmpty() &&
            out.last().kind == MarkdownBlock::Kind::Text) {
            QList<MarkdownSpan> spans = out.last().spans;
            spans.append(child.spans);
            out.last().spans = mergeSimilarSpans(spans);
            out.last().align = align;
        } else {
            out.append(child);
            if (child.kind == MarkdownBlock::Kind::Text)
                out.last().align = align;
        }
    }
    return out;
}

void MarkdownBuilder::addAnonymousBlockIfNeeded()
{
    if (m_inlines.isEmpty())
        return;
    // The base element is the first one; closed inline elements have passed their pieces down the
    // stack to it. The reference points into m_inlines, so the wrap has to be built before the
    // list is cleared.
    InlineElement &inlineElement = m_inlines.first();
    if (inlineElement.children.isEmpty())
        return;
    MarkdownBlock wrap;
    wrap.kind = MarkdownBlock::Kind::Wrap;
    wrap.children = mergeInlineChildren(inlineElement.children, MarkdownAlign::Start);
    m_inlines.clear();
    addBlockChild(wrap);
}

// Puts a gap between siblings but none before the first or after the last, so three children give
// five entries. The counter rises by one for each child and leaves the gaps out, which keeps list
// numbers right.
void MarkdownBuilder::addBlockChild(MarkdownBlock view)
{
    BlockElement &parent = m_blocks.last();
    if (!parent.children.isEmpty()) {
        MarkdownBlock gap;
        gap.kind = MarkdownBlock::Kind::Gap;
        gap.gap = m_sheet.blockSpacing.value_or(8.0);
        parent.children.append(gap);
    }
    parent.children.append(std::move(view));
    ++parent.counter;
}

// Reads a size written after the address: "pic.png#200x100" gives width 200 and height 100. Unless
// there is exactly one "#" followed by two finite numbers with an "x" between, the size stays
// open; what follows the "#" is cut from the address in either case.
MarkdownBlock MarkdownBuilder::buildImage(const QString &source, const MarkdownSite &site)
{
    const QStringList parts = source.split(u'#');
    std::optional<double> width, height;
    if (parts.size() == 2) {
        const QStringList size = parts[1].split(u'x');
        double w = 0, h = 0;
        if (size.size() == 2 && isNumber(size[0], &w) && isNumber(size[1], &h)) {
            width = w;
            height = h;
        }
    }
    return imageFor(parts.first(), width, height, site);
}

// Chooses by the address's scheme how the picture is found. An address that fits no case, or whose
// content cannot be used, gives an empty block instead of an error, so the rest of the text still
// shows.
MarkdownBlock MarkdownBuilder::imageFor(const QString &address, std::optional<double> width,
                                        std::optional<double> height, const MarkdownSite &site)
{
    MarkdownBlock b;
    b.kind = MarkdownBlock::Kind::Image;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    auto siteImage = [&site](const QUrl &target) { return site.siteImage ? site.siteImage(target) : QString(); };
    if (scheme == u"http" || scheme == u"https") {
        b.source = siteImage(url); // the size stays open
        return b;
    }
    b.width = width;
    b.height = height;
    if (scheme == u"data") {
        // data:[<type>][;base64],<data>
        const qsizetype comma = address.indexOf(u',');
        if (comma < 0)
            return MarkdownBlock{};
        // "data:" takes five characters, so in "data:image/png;base64,..." the comma is at 21 and
        // the header is the 16 characters "image/png;base64".
        const QString header = address.mid(5, comma - 5);
        const QString mime = header.section(u';', 0, 0).trimmed().toLower();
        const bool base64 = header.split(u';').contains(u"base64"_s, Qt::CaseInsensitive);
        const QByteArray raw = address.mid(comma + 1).toUtf8();
        // Checked before decoding, so that an oversized text is not decoded first. Base64 uses 4
        // characters for 3 bytes, with 4 more allowed for the padding: a limit of 3000 bytes lets
        // 4004 characters through. The exact limit is checked on the decoded bytes below.
        if (raw.size() > kMaxDataBytes * 4 / 3 + 4)
            return MarkdownBlock{};
        const QByteArray bytes = base64 ? QByteArray::fromBase64(raw) : QByteArray::fromPercentEncoding(raw);
        if (bytes.size() > kMaxDataBytes)
            return MarkdownBlock{};
        if (mime.startsWith(u"image/")) {
            // The bytes are decoded once to see that they hold a readable picture. The source is
            // then written anew from them, so percent-encoded data also leaves here as base64.
            if (QImage::fromData(bytes).isNull())
                return MarkdownBlock{};
            b.source = u"data:"_s + mime + u";base64,"_s + QString::fromLatin1(bytes.toBase64());
            return b;
        }
        if (mime.startsWith(u"text/")) {
            MarkdownBlock text;
            text.kind = MarkdownBlock::Kind::DataText;
            text.text = QString::fromUtf8(bytes);
            return text;
        }
        return MarkdownBlock{};
    }
    if (scheme == u"resource") {
        QString path = url.path();
        // The asset function gets a path without leading slashes: "/a/b.png" becomes "a/b.png". A
        // path with ".." in it is not looked up.
        while (path.startsWith(u'/'))
            path.remove(0, 1);
        const QUrl asset = site.asset && !path.contains(u".."_s) ? site.asset(path) : QUrl();
        if (asset.isEmpty())
            return MarkdownBlock{};
        b.source = asset.toString();
        return b;
    }
    // Relative to the site (never a local file).
    if (!scheme.isEmpty() || site.baseUrl.isEmpty())
        return MarkdownBlock{};
    QUrl base(site.baseUrl);
    // Without the closing slash, resolving would replace the last part of the base path: for the
    // base path "/jira", "img/a.png" would become "/img/a.png" instead of "/jira/img/a.png".
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    const QUrl resolved = base.resolved(QUrl(address));
    if (resolved.scheme() != u"http" && resolved.scheme() != u"https")
        return MarkdownBlock{};
    b.source = siteImage(resolved);
    return b;
}

// ---- the view model for QML ----

namespace {

// An opaque colour becomes "#rrggbb"; one with transparency needs the rgba form, as the short one
// would lose the alpha.
QString cssColor(const QColor &c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb)
                            : u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// Writes just the properties the style sets, so the others come from the surrounding text. No
// style gives an empty text, for which spansToRichText leaves out the span.
QString spanCss(const std::optional<MarkdownTextStyle> &style, double scale)
{
    if (!style)
        return {};
    QString css;
    if (style->color)
        css += u"color:"_s + cssColor(*style->color) + u';';
    if (style->background)
        css += u"background-color:"_s + cssColor(*style->background) + u';';
    // Scaled and rounded to one decimal: size 14 at scale 1.5 gives "21.0px".
    if (style->fontSize)
        css += u"font-size:"_s + QString::number(*style->fontSize * scale, 'f', 1) + u"px;"_s;
    if (style->weight)
        css += u"font-weight:"_s + QString::number(*style->weight) + u';';
    if (style->italic)
        css += *style->italic ? u"font-style:italic;"_s : u"font-style:normal;"_s;
    // Both lines go into one property, because a second text-decoration would replace the first.
    QStringList decorations;
    if (style->underline && *style->underline)
        decorations << u"underline"_s;
    if (style->lineThrough && *style->lineThrough)
        decorations << u"line-through"_s;
    if (!decorations.isEmpty())
        css += u"text-decoration:"_s + decorations.join(u' ') + u';';
    // The name stands in single quotes, so quotes of that kind are taken out of it.
    if (style->family)
        css += u"font-family:'"_s + QString(*style->family).remove(u'\'') + u"';"_s;
    return css;
}

// Values that are not set get no key, so a reader of the map has to allow for their absence.
QVariantMap styleMap(const std::optional<MarkdownTextStyle> &style, double scale)
{
    QVariantMap m;
    if (!style)
        return m;
    if (style->color)
        m.insert(u"color"_s, cssColor(*style->color));
    if (style->fontSize)
        m.insert(u"fontSize"_s, *style->fontSize * scale);
    return m;
}

// No decoration gives an empty map; one without a colour names "transparent", so its colour keys
// are present.
QVariantMap decorationMap(const std::optional<MarkdownDecoration> &d)
{
    QVariantMap m;
    if (!d)
        return m;
    m.insert(u"color"_s, d->color ? cssColor(*d->color) : u"transparent"_s);
    m.insert(u"radius"_s, d->radius);
    m.insert(u"borderColor"_s, d->borderColor ? cssColor(*d->borderColor) : u"transparent"_s);
    m.insert(u"borderWidth"_s, d->borderWidth);
    return m;
}

QVariantMap insetsMap(const std::optional<MarkdownInsets> &i)
{
    const MarkdownInsets v = i.value_or(MarkdownInsets{});
    return {{u"left"_s, v.left}, {u"top"_s, v.top}, {u"right"_s, v.right}, {u"bottom"_s, v.bottom}};
}

QString alignName(MarkdownAlign a)
{
    switch (a) {
    case MarkdownAlign::Left: return u"left"_s;
    case MarkdownAlign::Center: return u"center"_s;
    case MarkdownAlign::Right: return u"right"_s;
    default: return u"start"_s;
    }
}

QVariantMap blockMap(const MarkdownBlock &b, const MarkdownStyleSheet &sheet)
{
    const double scale = sheet.textScaleFactor.value_or(1.0);
    using K = MarkdownBlock::Kind;
    QVariantMap m;
    switch (b.kind) {
    case K::Text:
        m = {{u"kind"_s, u"text"_s}, {u"html"_s, spansToRichText(b.spans, scale)}, {u"align"_s, alignName(b.align)}};
        // The line height is one value for the whole block and comes from the first span, 1.0 if
        // its style has none.
        if (!b.spans.isEmpty() && b.spans.first().style)
            m.insert(u"lineHeight"_s, b.spans.first().style->height.value_or(1.0));
        break;
    case K::Image:
        m = {{u"kind"_s, u"image"_s}, {u"source"_s, b.source}, {u"linkId"_s, b.linkId}};
        if (b.width)
            m.insert(u"width"_s, *b.width);
        if (b.height)
            m.insert(u"height"_s, *b.height);
        break;
    case K::DataText:
        m = {{u"kind"_s, u"dataText"_s}, {u"text"_s, b.text}};
        break;
    case K::Code:
        m = {{u"kind"_s, u"code"_s},
             {u"text"_s, b.text},
             {u"style"_s, styleMap(sheet.code, scale)},
             {u"padding"_s, insetsMap(sheet.codeblockPadding)}};
        break;
    case K::Column:
    case K::Wrap:
    case K::Quote:
    case K::Pre: {
        // Indexed by the value of the kind, with Column at 3, Wrap at 4, Quote at 7 and Pre at 8.
        // The empty places belong to kinds handled in other cases, so a change in the order of
        // Kind must be made here too.
        static const char *names[] = {"", "", "", "column", "wrap", "", "", "quote", "pre"};
        m.insert(u"kind"_s, QString::fromLatin1(names[int(b.kind)]));
        m.insert(u"children"_s, toVariant(b.children, sheet));
        if (b.kind == K::Quote) {
            m.insert(u"padding"_s, insetsMap(sheet.blockquotePadding));
            m.insert(u"decoration"_s, decorationMap(sheet.blockquoteDecoration));
        } else if (b.kind == K::Pre) {
            m.insert(u"decoration"_s, decorationMap(sheet.codeblockDecoration));
        } else if (b.kind == K::Wrap) {
            m.insert(u"align"_s, alignName(b.align));
        }
        break;
    }
    case K::ListItem: {
        const MarkdownInsets pad = sheet.listBulletPadding.value_or(MarkdownInsets{});
        m = {{u"kind"_s, u"listItem"_s},
             {u"marker"_s, b.marker},
             {u"markerText"_s, b.markerText},
             {u"checked"_s, b.checked},
             {u"markerWidth"_s, b.markerWidth},
             {u"markerPadding"_s, insetsMap(pad)},
             {u"markerStyle"_s, styleMap(b.marker == u"checkbox" ? sheet.checkbox : sheet.listBullet, scale)},
             {u"children"_s, toVariant(b.children, sheet)}};
        break;
    }
    case K::Table: {
        QVariantList rows;
        for (const auto &row : b.rows) {
            QVariantList cells;
            for (const auto &cell : row.cells)
                cells.append(QVariantMap{{u"align"_s, alignName(cell.align)},
                                         {u"children"_s, toVariant(cell.children, sheet)}});
            rows.append(QVariantMap{{u"decorated"_s, row.decorated}, {u"cells"_s, cells}});
        }
        // Rows may differ in length, so the widest one sets the number of columns.
        int columns = 0;
        for (const auto &row : b.rows)
            columns = std::max(columns, int(row.cells.size()));
        const auto border = sheet.tableBorder.value_or(MarkdownTableBorder{QColor(0xCA, 0xC4, 0xD0), 1});
        m = {{u"kind"_s, u"table"_s},
             {u"rows"_s, rows},
             {u"columns"_s, columns},
             {u"borderColor"_s, cssColor(border.color)},
             {u"borderWidth"_s, border.width},
             {u"cellPadding"_s, insetsMap(sheet.tableCellsPadding)},
             {u"stripe"_s, decorationMap(sheet.tableCellsDecoration)}};
        break;
    }
    case K::Rule:
        m = {{u"kind"_s, u"rule"_s}, {u"decoration"_s, decorationMap(sheet.horizontalRuleDecoration)}};
        break;
    case K::Gap:
        m = {{u"kind"_s, u"gap"_s}, {u"height"_s, b.gap}};
        break;
    case K::Empty:
        m = {{u"kind"_s, u"empty"_s}};
        break;
    }
    return m;
}

} // namespace

// Writes spans as HTML, with an outer pre-wrap that keeps runs of spaces, which HTML would
// otherwise fold into one.
QString spansToRichText(const QList<MarkdownSpan> &spans, double scale)
{
    QString out = u"<span style=\"white-space:pre-wrap\">"_s;
    for (const auto &span : spans) {
        // Escaping must come first: done after the replacement, it would turn the <br> tags into
        // visible text.
        QString text = span.text.toHtmlEscaped();
        text.replace(u'\n', u"<br>"_s);
        const QString css = spanCss(span.style, scale);
        QString piece = css.isEmpty() ? text : u"<span style=\""_s + css + u"\">"_s + text + u"</span>"_s;
        // The link carries its id, not its address: id 3 becomes "mdlink:3". The link's own style
        // turns off the underline that links have by default.
        if (span.linkId >= 0)
            piece = u"<a href=\"mdlink:"_s + QString::number(span.linkId) + u"\" style=\"text-decoration:none\">"_s +
                    piece + u"</a>"_s;
        out += piece;
    }
    return out + u"</span>"_s;
}

// Keeps the order and gives one entry for each block, gaps and empty ones included.
QVariantList toVariant(const QList<MarkdownBlock> &blocks, const MarkdownStyleSheet &sheet)
{
    QVariantList out;
    out.reserve(blocks.size());
    for (const auto &b : blocks)
        out.append(blockMap(b, sheet));
    return out;
}

} // namespace orvane::markdown
