#pragma once

// The colour palettes option decorations are matched against, the look-ups of
// an option's or a label's decoration, and the values of the option-row cells
// of the filter sheet (the text, avatar, status, select, multi-checkbox and
// label chips, and the number boxes of an operator row).

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QColor>
#include <QVariantMap>

#include <functional>

namespace orvane::jpd_screen {

// "#" and the red, green and blue parts as six upper-case hexadecimal digits;
// the alpha part is dropped.
QString colorToHex(const QColor &color);

// One palette of five opaque shades, lightest first.
class JPDColor
{
public:
    JPDColor(QColor shade1, QColor shade2, QColor shade3, QColor shade4, QColor shade5);

    QColor shade1, shade2, shade3, shade4, shade5;
    QString shade1Hex, shade2Hex, shade3Hex, shade4Hex, shade5Hex;

    // The text colour for a shade of this palette; none for any other colour.
    std::optional<QColor> getForegroundColor(const QColor &background) const;
    // The shade whose hex text is exactly `text` (case-sensitive); none else.
    std::optional<QColor> containsColor(const QString &text) const;
};

struct JPDConstants {
    // Grey, blue, teal, green, yellow, orange, red, magenta, purple.
    static const QList<JPDColor> &epicColors();
};

// A decoration colour found in a palette: the chip's fill and its text colour.
struct JpdChipColors {
    QColor background;
    QColor foreground;
    int palette = -1; // index in epicColors
};

// The first palette holding the colour text; none without a text or a match.
std::optional<JpdChipColors> paletteLookup(const std::optional<QString> &backgroundColor);

// The option of a value entry: the first of the field's options whose id, as
// text, equals the entry as text; an empty option when none matches.
ideas::Option optionOfValue(const JiraProductDiscoveryField &field, const json::JsonValue &entry);
// The first decoration whose "==" value, as text, equals `text`; an empty
// decoration when none does (or the field has no decorations). An absent text
// matches nothing.
ideas::ValueDecoration decorationMatching(const JiraProductDiscoveryField &field, const std::optional<QString> &text);
// The decoration of an option, compared by the option's id as text.
ideas::ValueDecoration decorationOfOption(const JiraProductDiscoveryField &field, const ideas::Option &option);

// A decoration's emoji as a character and a blank; "" when the emoji is
// absent, 0 or no hexadecimal code point.
QString emojiPrefix(const std::optional<QString> &emoji);

// The text of a JSON value: a text as it is, anything else as compact JSON.
QString jsonText(const json::JsonValue &value);

// ---- the cells of an option row (each {"visible": false} when it does not
// apply to the field's kind) ----

struct JpdCellTexts {
    QString unassigned = QStringLiteral("Unassigned");
    QString noValue = QStringLiteral("no value");
    QString error = QStringLiteral("error");
    // The operator keys' translations; a missing key shows "".
    std::function<QString(const QString &)> operatorText;
};

// {visible, text, maxWidth (on wide windows), maxWidthShare (otherwise)}.
QVariantMap getFilterOption(const JpdBoardState &state, const JiraProductDiscoveryField &field, int index,
                            const JpdCellTexts &texts);
// {visible, silhouette, avatarUrl}.
QVariantMap getUserAvatar(const JpdBoardState &state, const JiraProductDiscoveryField &field, int index);
// {visible, text, background, light}.
QVariantMap getStatusDecoration(const JpdBoardState &state, const JiraProductDiscoveryField &field, int index);
// {visible, text, background (absent without a palette), foreground}.
QVariantMap getSelectDecoration(const JiraProductDiscoveryField &field, int index, const JpdCellTexts &texts);
QVariantMap getMutlicheckboxesDecoration(const JiraProductDiscoveryField &field, int index, const JpdCellTexts &texts);
// {visible, boxes: the texts of one or two number boxes}.
QVariantMap getFilterHardCodedOptions(const JiraProductDiscoveryField &field, int index, const QList<bool> &chosen);
// A number box changed: a text that reads as a decimal number is stored at
// once (box 0: months of an interval, else the value; box 1: the upper
// value); any other text changes nothing. True when stored.
bool storeHardCodedValue(JiraProductDiscoveryField &field, int box, const QString &text);
// The shortest decimal text that reads back as the number, with at least one
// digit after the point (0.0, 3.0, 2.5).
QString numberBoxText(double value);

} // namespace orvane::jpd_screen
