#pragma once

// How each element of a Markdown view looks. Every member is optional so
// that `merge` can lay one sheet over another: a style merges property by
// property, any other member is the other sheet's where it has one. The
// wrap alignments and the cells' vertical alignment are fixed; the tag map
// is rebuilt from the members.

#include <QColor>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::markdown {

struct MarkdownTextStyle {
    std::optional<QColor> color;
    std::optional<QColor> background;
    std::optional<double> fontSize;
    std::optional<double> height; // line height as a factor of the size
    std::optional<int> weight;    // 100..900
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> lineThrough;
    std::optional<QString> family;

    // This style with the properties `other` sets put over it.
    MarkdownTextStyle merge(const std::optional<MarkdownTextStyle> &other) const;
    static MarkdownTextStyle fromVariant(const QVariantMap &map);
    bool operator==(const MarkdownTextStyle &) const = default;
};

struct MarkdownInsets {
    double left = 0, top = 0, right = 0, bottom = 0;
    static MarkdownInsets all(double v) { return {v, v, v, v}; }
    static MarkdownInsets symmetric(double horizontal, double vertical)
    {
        return {horizontal, vertical, horizontal, vertical};
    }
    bool operator==(const MarkdownInsets &) const = default;
};

struct MarkdownDecoration {
    std::optional<QColor> color;
    double radius = 0;
    std::optional<QColor> borderColor;
    double borderWidth = 0;
    bool topBorderOnly = false;
    bool operator==(const MarkdownDecoration &) const = default;
};

struct MarkdownTableBorder {
    QColor color;
    double width = 1;
    bool operator==(const MarkdownTableBorder &) const = default;
};

enum class MarkdownAlign { Start, Left, Center, Right };

struct MarkdownTheme {
    // The text styles and colours of the application's theme the defaults come from.
    MarkdownTextStyle bodyMedium, bodyLarge, titleMedium, titleLarge, headlineSmall;
    QColor primary, card, divider;
    double textScaleFactor = 1.0;
    static MarkdownTheme standard();
};

class MarkdownStyleSheet
{
public:
    std::optional<MarkdownTextStyle> a, p;
    std::optional<MarkdownInsets> pPadding;
    std::optional<MarkdownTextStyle> code, h1;
    std::optional<MarkdownInsets> h1Padding;
    std::optional<MarkdownTextStyle> h2;
    std::optional<MarkdownInsets> h2Padding;
    std::optional<MarkdownTextStyle> h3;
    std::optional<MarkdownInsets> h3Padding;
    std::optional<MarkdownTextStyle> h4;
    std::optional<MarkdownInsets> h4Padding;
    std::optional<MarkdownTextStyle> h5;
    std::optional<MarkdownInsets> h5Padding;
    std::optional<MarkdownTextStyle> h6;
    std::optional<MarkdownInsets> h6Padding;
    std::optional<MarkdownTextStyle> em, strong, del, blockquote, img, checkbox;
    std::optional<double> blockSpacing, listIndent;
    std::optional<MarkdownTextStyle> listBullet;
    std::optional<MarkdownInsets> listBulletPadding;
    std::optional<MarkdownTextStyle> tableHead, tableBody;
    std::optional<MarkdownAlign> tableHeadAlign;
    std::optional<MarkdownTableBorder> tableBorder;
    std::optional<double> tableColumnWidth; // flex factor; the columns share the width equally
    std::optional<MarkdownInsets> tableCellsPadding;
    std::optional<MarkdownDecoration> tableCellsDecoration;
    std::optional<MarkdownInsets> blockquotePadding;
    std::optional<MarkdownDecoration> blockquoteDecoration;
    std::optional<MarkdownInsets> codeblockPadding;
    std::optional<MarkdownDecoration> codeblockDecoration;
    std::optional<MarkdownDecoration> horizontalRuleDecoration;
    std::optional<double> textScaleFactor;

    // Fixed for every sheet.
    static constexpr MarkdownAlign kWrapAlignment = MarkdownAlign::Start;
    static constexpr int kTableVerticalAlignmentMiddle = 1;

    static MarkdownStyleSheet fromTheme(const MarkdownTheme &theme);
    // The sheet of the comment bodies (sizes, greys, link blue).
    static MarkdownStyleSheet commentSheet();

    MarkdownStyleSheet merge(const MarkdownStyleSheet &other) const;
    // A copy with the members that `changes` holds replaced.
    MarkdownStyleSheet copyWith(const MarkdownStyleSheet &changes) const;

    // The style of a tag ("a", "p", "li", "h1" …); absent for a tag without one.
    std::optional<MarkdownTextStyle> styleFor(QStringView tag) const;
    const QHash<QString, MarkdownTextStyle> &tagStyles() const { return m_tagStyles; }
    void rebuildTagStyles();

    // Equality over the members (not the tag map nor the fixed alignments).
    bool operator==(const MarkdownStyleSheet &other) const;
    size_t hash() const;

    // A sheet from QML: {p: {color, fontSize, …}, blockSpacing: 8, …} (members by name).
    static MarkdownStyleSheet fromVariant(const QVariantMap &map);

private:
    QHash<QString, MarkdownTextStyle> m_tagStyles;
};

} // namespace orvane::markdown
