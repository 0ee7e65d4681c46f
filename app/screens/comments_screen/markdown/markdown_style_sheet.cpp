/*
 * Holds the look of each Markdown element as optional members and lays such sheets over one
 * another. fromTheme() fills every member and can serve as the bottom layer; commentSheet() and
 * fromVariant() leave members absent, so they work as layers on top. Three macro lists name the
 * members, and merging, copying, comparing and most of the reading expand from them, while hash()
 * spells the members out itself. The tag map behind styleFor() is a copy of the style members, so
 * code that changes such a member directly must call rebuildTagStyles() afterwards.
 */
#include "app/screens/comments_screen/markdown/markdown_style_sheet.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvane::markdown {

// The members in their order (equality compares them in this order).
#define ORVANE_MD_STYLES(X)                                                                                           \
    X(a) X(p) X(code) X(h1) X(h2) X(h3) X(h4) X(h5) X(h6) X(em) X(strong) X(del) X(blockquote) X(img) X(checkbox)      \
        X(listBullet) X(tableHead) X(tableBody)
// Members without properties of their own to merge: a layer that has one replaces it whole. A
// member belongs in this list or in the one above, since merge() and copyWith() carry over from
// the other sheet just what these two name.
#define ORVANE_MD_OTHERS(X)                                                                                           \
    X(pPadding) X(h1Padding) X(h2Padding) X(h3Padding) X(h4Padding) X(h5Padding) X(h6Padding) X(blockSpacing)          \
        X(listIndent) X(listBulletPadding) X(tableHeadAlign) X(tableBorder) X(tableColumnWidth) X(tableCellsPadding)  \
            X(tableCellsDecoration) X(blockquotePadding) X(blockquoteDecoration) X(codeblockPadding)                  \
                X(codeblockDecoration) X(horizontalRuleDecoration) X(textScaleFactor)
// The 18 styles and 21 others again, in the order of comparison. A new member has to be added here
// and in hash() as well; left out here, two sheets that differ only in it count as equal and a
// view would not parse again.
#define ORVANE_MD_EQUALITY(X)                                                                                         \
    X(a) X(p) X(pPadding) X(code) X(h1) X(h1Padding) X(h2) X(h2Padding) X(h3) X(h3Padding) X(h4) X(h4Padding) X(h5)    \
        X(h5Padding) X(h6) X(h6Padding) X(em) X(strong) X(del) X(blockquote) X(img) X(checkbox) X(blockSpacing)        \
            X(listIndent) X(listBullet) X(listBulletPadding) X(tableHead) X(tableBody) X(tableHeadAlign)              \
                X(tableBorder) X(tableColumnWidth) X(tableCellsPadding) X(tableCellsDecoration)                       \
                    X(blockquotePadding) X(blockquoteDecoration) X(codeblockPadding) X(codeblockDecoration)           \
                        X(horizontalRuleDecoration) X(textScaleFactor)

// Works property by property: {size 14, height 1.43, weight 400} merged with {weight 600} gives
// {size 14, height 1.43, weight 600}. A property set here can be changed by `other` but not made
// absent again.
MarkdownTextStyle MarkdownTextStyle::merge(const std::optional<MarkdownTextStyle> &other) const
{
    if (!other)
        return *this;
    MarkdownTextStyle out = *this;
#define ORVANE_TAKE(f)                                                                                                 \
    if (other->f)                                                                                                      \
        out.f = other->f;
    ORVANE_TAKE(color) ORVANE_TAKE(background) ORVANE_TAKE(fontSize) ORVANE_TAKE(height) ORVANE_TAKE(weight)
    ORVANE_TAKE(italic) ORVANE_TAKE(underline) ORVANE_TAKE(lineThrough) ORVANE_TAKE(family)
#undef ORVANE_TAKE
    return out;
}

// Sets just the properties whose key is in the map, so the absent ones let a lower layer show
// through in merge(). A key that is present counts even when its value does not convert: text that
// is no number gives a font size of 0, not an absent one.
MarkdownTextStyle MarkdownTextStyle::fromVariant(const QVariantMap &map)
{
    MarkdownTextStyle s;
    if (map.contains(u"color"_s))
        s.color = QColor(map.value(u"color"_s).toString());
    if (map.contains(u"background"_s))
        s.background = QColor(map.value(u"background"_s).toString());
    if (map.contains(u"fontSize"_s))
        s.fontSize = map.value(u"fontSize"_s).toDouble();
    if (map.contains(u"height"_s))
        s.height = map.value(u"height"_s).toDouble();
    if (map.contains(u"weight"_s))
        s.weight = map.value(u"weight"_s).toInt();
    if (map.contains(u"italic"_s))
        s.italic = map.value(u"italic"_s).toBool();
    if (map.contains(u"underline"_s))
        s.underline = map.value(u"underline"_s).toBool();
    if (map.contains(u"lineThrough"_s))
        s.lineThrough = map.value(u"lineThrough"_s).toBool();
    if (map.contains(u"family"_s))
        s.family = map.value(u"family"_s).toString();
    return s;
}

MarkdownTheme MarkdownTheme::standard()
{
    MarkdownTheme t;
    const QColor onSurface(0x1D, 0x1B, 0x20);
    auto style = [&](double size, double height, int weight) {
        MarkdownTextStyle s;
        s.color = onSurface;
        s.fontSize = size;
        s.height = height;
        s.weight = weight;
        return s;
    };
    // The second number is a factor of the size, so the lines come out near whole pixels: 14 times
    // 1.43 is about 20, 22 times 1.27 about 28 and 24 times 1.33 about 32.
    t.bodyMedium = style(14, 1.43, 400);
    t.bodyLarge = style(16, 1.5, 400);
    t.titleMedium = style(16, 1.5, 500);
    t.titleLarge = style(22, 1.27, 400);
    t.headlineSmall = style(24, 1.33, 400);
    t.primary = QColor(0x67, 0x50, 0xA4);
    t.card = QColor(0xF7, 0xF2, 0xFA);
    t.divider = QColor(0xCA, 0xC4, 0xD0);
    return t;
}

// Gives every member a value, so whatever is merged over the result still leaves a complete sheet.
// The styles for links, em, strong, del and the table head hold only what sets them apart, with no
// font size of their own.
MarkdownStyleSheet MarkdownStyleSheet::fromTheme(const MarkdownTheme &theme)
{
    MarkdownStyleSheet s;
    const MarkdownTextStyle &body = theme.bodyMedium;
    MarkdownTextStyle link;
    link.color = QColor(0x21, 0x96, 0xF3);
    s.a = link;
    s.p = body;
    s.pPadding = MarkdownInsets{};
    MarkdownTextStyle code = body;
    code.background = theme.card;
    code.family = u"monospace"_s;
    // With the standard body size of 14 this is 11.9; the same 14 stands in when the theme's body
    // style has no size.
    code.fontSize = body.fontSize.value_or(14) * 0.85;
    s.code = code;
    s.h1 = theme.headlineSmall;
    s.h2 = theme.titleLarge;
    s.h3 = theme.titleMedium;
    s.h4 = s.h5 = s.h6 = theme.bodyLarge;
    s.h1Padding = s.h2Padding = s.h3Padding = s.h4Padding = s.h5Padding = s.h6Padding = MarkdownInsets{};
    MarkdownTextStyle em;
    em.italic = true;
    s.em = em;
    MarkdownTextStyle strong;
    strong.weight = 700;
    s.strong = strong;
    MarkdownTextStyle del;
    del.lineThrough = true;
    s.del = del;
    s.blockquote = body;
    s.img = body;
    MarkdownTextStyle box = body;
    box.color = theme.primary;
    s.checkbox = box;
    s.blockSpacing = 8.0;
    s.listIndent = 24.0;
    s.listBullet = body;
    // The order is left, top, right, bottom, so the 4 is space to the right of the bullet.
    s.listBulletPadding = MarkdownInsets{0, 0, 4, 0};
    MarkdownTextStyle head;
    head.weight = 600;
    s.tableHead = head;
    s.tableBody = body;
    s.tableHeadAlign = MarkdownAlign::Center;
    s.tableBorder = MarkdownTableBorder{theme.divider, 1};
    s.tableColumnWidth = 1.0;
    s.tableCellsPadding = MarkdownInsets::symmetric(16, 8);
    s.tableCellsDecoration = MarkdownDecoration{};
    s.blockquotePadding = MarkdownInsets::all(8);
    // The fields are fill colour, radius, border colour, border width and top border only: here a
    // filled box with radius 2 and no border.
    s.blockquoteDecoration = MarkdownDecoration{QColor(0xBB, 0xDE, 0xFB), 2, std::nullopt, 0, false};
    s.codeblockPadding = MarkdownInsets::all(8);
    s.codeblockDecoration = MarkdownDecoration{theme.card, 2, std::nullopt, 0, false};
    // No fill, just a top border 5 thick, which makes the rule itself.
    s.horizontalRuleDecoration = MarkdownDecoration{std::nullopt, 0, theme.divider, 5.0, true};
    s.textScaleFactor = theme.textScaleFactor;
    // Has to follow the last style assignment, because the tag map takes copies of the members as
    // they are now.
    s.rebuildTagStyles();
    return s;
}

// A partial sheet: paddings, decorations, em, strong, the table head and others stay absent and
// come from the sheet below. Merged over the theme's sheet, inline code takes this grey but keeps
// the theme's background and its size of 11.9.
MarkdownStyleSheet MarkdownStyleSheet::commentSheet()
{
    const QColor darkGrey(0x42, 0x52, 0x6E);
    const QColor darkerGrey(0x17, 0x2B, 0x4D);
    auto text = [&](double size, double height) {
        MarkdownTextStyle t;
        t.color = darkGrey;
        t.fontSize = size;
        t.height = height;
        return t;
    };
    MarkdownStyleSheet s;
    MarkdownTextStyle link;
    link.color = QColor(0x00, 0x52, 0xCC);
    link.underline = true;
    s.a = link;
    s.p = text(16, 1.5);
    MarkdownTextStyle code;
    code.color = darkGrey;
    code.family = u"monospace"_s;
    s.code = code;
    const double sizes[] = {32, 28, 24, 20, 18, 16};
    // Runs parallel to `sizes`, h1 with 32 down to h6 with 16, so the two arrays and the loop
    // bound must keep the same length.
    std::optional<MarkdownTextStyle> *heads[] = {&s.h1, &s.h2, &s.h3, &s.h4, &s.h5, &s.h6};
    for (int i = 0; i < 6; ++i) {
        MarkdownTextStyle h;
        h.color = darkerGrey;
        h.weight = 700;
        h.height = 1.25;
        h.fontSize = sizes[i];
        *heads[i] = h;
    }
    MarkdownTextStyle quote;
    quote.color = darkGrey;
    quote.italic = true;
    s.blockquote = quote;
    MarkdownTextStyle bullet;
    bullet.color = darkGrey;
    bullet.height = 1.5;
    s.listBullet = bullet;
    s.tableBody = text(16, 1.5);
    s.rebuildTagStyles();
    return s;
}

// Returns a new sheet and leaves both inputs as they are. For example, p with size 14 and weight
// 400 under a p with size 16 and no weight becomes size 16, weight 400. The tag map is rebuilt at
// the end, as the copied one still holds the styles from before the merge.
MarkdownStyleSheet MarkdownStyleSheet::merge(const MarkdownStyleSheet &other) const
{
    MarkdownStyleSheet out = *this;
// When this sheet lacks the style there is nothing to merge into, and the other sheet's style is
// taken as it is.
#define ORVANE_MERGE_STYLE(f)                                                                                          \
    if (other.f)                                                                                                       \
        out.f = f ? f->merge(other.f) : *other.f;
#define ORVANE_MERGE_OTHER(f)                                                                                          \
    if (other.f)                                                                                                       \
        out.f = other.f;
    ORVANE_MD_STYLES(ORVANE_MERGE_STYLE)
    ORVANE_MD_OTHERS(ORVANE_MERGE_OTHER)
#undef ORVANE_MERGE_STYLE
#undef ORVANE_MERGE_OTHER
    out.rebuildTagStyles();
    return out;
}

// Unlike merge(), a style in `changes` replaces the old one whole: a p that holds only a font size
// leaves the copy's p without colour, height and weight. Absent members of `changes` keep the old
// value, so a member cannot be cleared this way.
MarkdownStyleSheet MarkdownStyleSheet::copyWith(const MarkdownStyleSheet &changes) const
{
    MarkdownStyleSheet out = *this;
#define ORVANE_REPLACE(f)                                                                                              \
    if (changes.f)                                                                                                     \
        out.f = changes.f;
    ORVANE_MD_STYLES(ORVANE_REPLACE)
    ORVANE_MD_OTHERS(ORVANE_REPLACE)
#undef ORVANE_REPLACE
    out.rebuildTagStyles();
    return out;
}

// Starts from an empty map, so a member that has become absent also loses its tag. Several tags
// share a member: li, pre and table use p, while tr and td use tableBody. The checkbox and
// listBullet styles have no tag and are read from the members.
void MarkdownStyleSheet::rebuildTagStyles()
{
    m_tagStyles.clear();
    auto put = [this](const char *tag, const std::optional<MarkdownTextStyle> &style) {
        // An absent member gets no entry, which is how styleFor() comes to return nothing for its
        // tag.
        if (style)
            m_tagStyles.insert(QString::fromLatin1(tag), *style);
    };
    put("a", a);
    put("p", p);
    put("li", p);
    put("code", code);
    put("pre", p);
    put("h1", h1);
    put("h2", h2);
    put("h3", h3);
    put("h4", h4);
    put("h5", h5);
    put("h6", h6);
    put("em", em);
    put("strong", strong);
    put("del", del);
    put("blockquote", blockquote);
    put("img", img);
    put("table", p);
    put("th", tableHead);
    put("tr", tableBody);
    put("td", tableBody);
}

// Reads the copies made by the last rebuildTagStyles(), not the members. Tags must match exactly,
// in lower case as they were put in.
std::optional<MarkdownTextStyle> MarkdownStyleSheet::styleFor(QStringView tag) const
{
    const auto it = m_tagStyles.constFind(tag.toString());
    if (it == m_tagStyles.cend())
        return std::nullopt;
    return *it;
}

// Stops at the first member that differs. The tag map can be left out because it is derived from
// the members compared here.
bool MarkdownStyleSheet::operator==(const MarkdownStyleSheet &other) const
{
    if (this == &other)
        return true;
#define ORVANE_EQ(f)                                                                                                   \
    if (!(f == other.f))                                                                                               \
        return false;
    ORVANE_MD_EQUALITY(ORVANE_EQ)
#undef ORVANE_EQ
    return true;
}

namespace {

// Mixes the earlier seed into each step, so the order of the values matters: swapping two
// different styles between h1 and h2 changes what is fed in at each step.
void combine(size_t &seed, size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
size_t hashOf(const QColor &c)
{
    // The added 1 keeps transparent black, whose rgba is 0, apart from an invalid colour, which is
    // hashed as 0 too.
    return std::hash<unsigned>()(c.isValid() ? c.rgba() : 0u) + (c.isValid() ? 1 : 0);
}
size_t hashOf(double v)
{
    return std::hash<double>()(v);
}
size_t hashOf(int v)
{
    return std::hash<int>()(v);
}
size_t hashOf(bool v)
{
    return v ? 0x51ed : 0x2a1b;
}
size_t hashOf(const QString &v)
{
    return qHash(v);
}
size_t hashOf(MarkdownAlign v)
{
    return std::hash<int>()(int(v));
}
// Declared ahead of the template below because its call to hashOf(*v) finds only overloads
// declared before it; argument-dependent lookup does not search an unnamed namespace.
size_t hashOf(const MarkdownTextStyle &s);
size_t hashOf(const MarkdownInsets &i);
size_t hashOf(const MarkdownDecoration &d);
size_t hashOf(const MarkdownTableBorder &b);
template <class T>
size_t hashOf(const std::optional<T> &v)
{
    // Keeps a present value apart from an absent one even when its own hash is 0: that gives 7,
    // against 3 for absent.
    return v ? hashOf(*v) * 31 + 7 : 0x3;
}
size_t hashOf(const MarkdownTextStyle &s)
{
    size_t h = 17;
    combine(h, hashOf(s.color));
    combine(h, hashOf(s.background));
    combine(h, hashOf(s.fontSize));
    combine(h, hashOf(s.height));
    combine(h, hashOf(s.weight));
    combine(h, hashOf(s.italic));
    combine(h, hashOf(s.underline));
    combine(h, hashOf(s.lineThrough));
    combine(h, hashOf(s.family));
    return h;
}
size_t hashOf(const MarkdownInsets &i)
{
    size_t h = 19;
    combine(h, hashOf(i.left));
    combine(h, hashOf(i.top));
    combine(h, hashOf(i.right));
    combine(h, hashOf(i.bottom));
    return h;
}
size_t hashOf(const MarkdownDecoration &d)
{
    size_t h = 23;
    combine(h, hashOf(d.color));
    combine(h, hashOf(d.radius));
    combine(h, hashOf(d.borderColor));
    combine(h, hashOf(d.borderWidth));
    combine(h, hashOf(d.topBorderOnly));
    return h;
}
size_t hashOf(const MarkdownTableBorder &b)
{
    size_t h = 29;
    combine(h, hashOf(b.color));
    combine(h, hashOf(b.width));
    return h;
}

} // namespace

// Feeds in the same 39 members that operator== compares, so the two have to be changed together:
// equal sheets must give equal hashes. The fixed alignments are the same for every sheet and do
// not tell sheets apart.
size_t MarkdownStyleSheet::hash() const
{
    // Members a to tableCellsDecoration, the cells' vertical alignment,
    // blockquotePadding to horizontalRuleDecoration, the eleven wrap
    // alignments, textScaleFactor: 51 values.
    size_t h = 0;
#define ORVANE_H(f) combine(h, hashOf(f));
    ORVANE_H(a) ORVANE_H(p) ORVANE_H(pPadding) ORVANE_H(code) ORVANE_H(h1) ORVANE_H(h1Padding) ORVANE_H(h2)
    ORVANE_H(h2Padding) ORVANE_H(h3) ORVANE_H(h3Padding) ORVANE_H(h4) ORVANE_H(h4Padding) ORVANE_H(h5)
    ORVANE_H(h5Padding) ORVANE_H(h6) ORVANE_H(h6Padding) ORVANE_H(em) ORVANE_H(strong) ORVANE_H(del)
    ORVANE_H(blockquote) ORVANE_H(img) ORVANE_H(checkbox) ORVANE_H(blockSpacing) ORVANE_H(listIndent)
    ORVANE_H(listBullet) ORVANE_H(listBulletPadding) ORVANE_H(tableHead) ORVANE_H(tableBody)
    ORVANE_H(tableHeadAlign) ORVANE_H(tableBorder) ORVANE_H(tableColumnWidth) ORVANE_H(tableCellsPadding)
    ORVANE_H(tableCellsDecoration)
    combine(h, hashOf(kTableVerticalAlignmentMiddle));
    ORVANE_H(blockquotePadding) ORVANE_H(blockquoteDecoration) ORVANE_H(codeblockPadding)
    ORVANE_H(codeblockDecoration) ORVANE_H(horizontalRuleDecoration)
    for (int i = 0; i < 11; ++i)
        combine(h, hashOf(kWrapAlignment));
    ORVANE_H(textScaleFactor)
#undef ORVANE_H
    return h;
}

MarkdownStyleSheet MarkdownStyleSheet::fromVariant(const QVariantMap &map)
{
    MarkdownStyleSheet s;
// The key is the member's own name, made from the macro argument, so renaming a member also
// renames the key that QML has to use. A value that is not a map gives a style without properties,
// which changes nothing when merged over a present style.
#define ORVANE_READ_STYLE(f)                                                                                           \
    if (map.contains(QStringLiteral(#f)))                                                                              \
        s.f = MarkdownTextStyle::fromVariant(map.value(QStringLiteral(#f)).toMap());
    ORVANE_MD_STYLES(ORVANE_READ_STYLE)
#undef ORVANE_READ_STYLE
    if (map.contains(u"blockSpacing"_s))
        s.blockSpacing = map.value(u"blockSpacing"_s).toDouble();
    if (map.contains(u"listIndent"_s))
        s.listIndent = map.value(u"listIndent"_s).toDouble();
    if (map.contains(u"textScaleFactor"_s))
        s.textScaleFactor = map.value(u"textScaleFactor"_s).toDouble();
    s.rebuildTagStyles();
    return s;
}

} // namespace orvane::markdown
