/*
 * Converts theme values into the forms QML and text need. Colours stay ARGB integers inside
 * ThemeData and become QColor only in toVariantMap, whose helpers decide how an absent value
 * appears; slotHex gives the text form instead. Each result depends only on the input, with no
 * shared state.
 */
#include "app/theme_manager/theme_types.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::theme {

QString colorKeyText(ColorKey key)
{
    // A value outside the enumeration has no key name, so the result is then just "ColorKey." with
    // nothing after the point.
    const QMetaEnum e = QMetaEnum::fromType<ColorKey>();
    return u"ColorKey."_s + QString::fromLatin1(e.valueToKey(static_cast<int>(key)));
}

MaterialSwatch createMaterialColor(Argb color)
{
    static constexpr double strengths[] = {0.05, 0.2, 0.4, 0.6, 0.8, 0.9};
    // Indexes into strengths: the ramp climbs to 0.9 at the sixth shade, then comes back down and
    // stops at 0.4.
    static constexpr int order[] = {0, 1, 2, 3, 4, 5, 4, 3, 2};
    MaterialSwatch swatch;
    swatch.value = color;
    // The colour's own alpha must go, or it would mix with the shade's alpha in the OR below;
    // swatch.value keeps it.
    const Argb rgb = color & 0x00FFFFFFu;
    for (int i = 0; i < 9; ++i) {
        // For 0xFF5B36C4 the first strength gives 0.05 × 255 = 12.75, cut to 12 (0x0C), so key 50
        // holds 0x0C5B36C4.
        const auto alpha = static_cast<Argb>(std::trunc(strengths[order[i]] * 255.0));
        swatch.shades[i] = {50 * (i + 1), (alpha << 24) | rgb};
    }
    return swatch;
}

namespace {

// fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would ignore, so 0x4D9063F8
// stays translucent.
QColor toColor(Argb argb) { return QColor::fromRgba(argb); }

void put(QVariantMap &map, const QString &name, const std::optional<Argb> &color)
{
    // With the key left out QML reads undefined, which a view can tell from a real colour.
    if (color)
        map.insert(name, toColor(*color));
}

QVariantMap styleMap(const TextStyle &style)
{
    QVariantMap m{{u"family"_s, style.family}, {u"size"_s, style.size}, {u"weight"_s, style.weight}};
    put(m, u"color"_s, style.color);
    return m;
}

} // namespace

// Each key is spelled like its ThemeData member and the list is kept by hand: a new member stays
// invisible to QML until it is added here.
QVariantMap ThemeData::toVariantMap() const
{
    QVariantMap m;
    m.insert(u"dark"_s, dark);
    m.insert(u"fontFamily"_s, fontFamily);
    put(m, u"primary"_s, primary);
    put(m, u"pageBackground"_s, pageBackground);
    put(m, u"hint"_s, hint);
    if (seed) {
        QVariantMap shades;
        // Keys are text and sort as such, "100" before "50", so shades are to be looked up by key,
        // not by position.
        for (const auto &[k, c] : seed->shades)
            shades.insert(QString::number(k), toColor(c));
        m.insert(u"seed"_s, QVariantMap{{u"value"_s, toColor(seed->value)}, {u"shades"_s, shades}});
    }
    put(m, u"schemePrimary"_s, schemePrimary);
    put(m, u"schemeSecondary"_s, schemeSecondary);
    put(m, u"schemeTertiary"_s, schemeTertiary);
    put(m, u"schemeSurface"_s, schemeSurface);
    put(m, u"schemeOnSurface"_s, schemeOnSurface);
    QVariantMap styles;
    for (const auto &[name, style] : textStyles)
        styles.insert(name, styleMap(style));
    // Inserted even when empty, so a view can look up a style name without first checking for the
    // map.
    m.insert(u"textStyles"_s, styles);
    m.insert(u"buttonPaddingHorizontal"_s, buttonPaddingHorizontal);
    m.insert(u"buttonPaddingVertical"_s, buttonPaddingVertical);
    m.insert(u"buttonRadius"_s, buttonRadius);
    put(m, u"appBarBackground"_s, appBarBackground);
    put(m, u"appBarIcon"_s, appBarIcon);
    put(m, u"appBarActionIcon"_s, appBarActionIcon);
    put(m, u"appBarForeground"_s, appBarForeground);
    m.insert(u"appBarElevation"_s, appBarElevation);
    m.insert(u"appBarScrolledUnderElevation"_s, appBarScrolledUnderElevation);
    m.insert(u"appBarCenterTitle"_s, appBarCenterTitle);
    m.insert(u"appBarTitle"_s, styleMap(appBarTitle));
    put(m, u"dialogBackground"_s, dialogBackground);
    put(m, u"dialogTitleColor"_s, dialogTitleColor);
    put(m, u"dialogContentColor"_s, dialogContentColor);
    // The test is for presence, not for a non-zero number, so an elevation of 0 still reaches QML.
    if (dialogElevation)
        m.insert(u"dialogElevation"_s, *dialogElevation);
    if (dialogTitle)
        m.insert(u"dialogTitle"_s, styleMap(*dialogTitle));
    if (dialogContent)
        m.insert(u"dialogContent"_s, styleMap(*dialogContent));
    put(m, u"chipBackground"_s, chipBackground);
    put(m, u"textButtonForeground"_s, textButtonForeground);
    put(m, u"fabBackground"_s, fabBackground);
    put(m, u"fabForeground"_s, fabForeground);
    if (fabRadius)
        m.insert(u"fabRadius"_s, *fabRadius);
    put(m, u"tabIndicator"_s, tabIndicator);
    put(m, u"tabSelectedLabel"_s, tabSelectedLabel);
    put(m, u"tabUnselectedLabel"_s, tabUnselectedLabel);
    put(m, u"switchTrackSelected"_s, switchTrackSelected);
    put(m, u"switchTrackUnselected"_s, switchTrackUnselected);
    put(m, u"iconColor"_s, iconColor);
    put(m, u"radioFill"_s, radioFill);
    put(m, u"bottomAppBar"_s, bottomAppBar);
    put(m, u"scrollBarThumb"_s, scrollBarThumb);
    if (datePickerRadius)
        m.insert(u"datePickerRadius"_s, *datePickerRadius);
    put(m, u"datePickerHeaderBackground"_s, datePickerHeaderBackground);
    put(m, u"datePickerHeaderForeground"_s, datePickerHeaderForeground);
    put(m, u"datePickerSelectedDay"_s, datePickerSelectedDay);
    put(m, u"datePickerDivider"_s, datePickerDivider);
    put(m, u"pickerCancelForeground"_s, pickerCancelForeground);
    put(m, u"pickerConfirmBackground"_s, pickerConfirmBackground);
    put(m, u"pickerConfirmForeground"_s, pickerConfirmForeground);
    put(m, u"timePickerDialHand"_s, timePickerDialHand);
    return m;
}

} // namespace orvane::theme

namespace orvane::theme {
QString slotHex(Argb color)
{
    // Padding restores leading zeros lost in the conversion: 0xFF0FBED6 is masked to 0x0FBED6,
    // printed as "fbed6" and ends as "#0FBED6".
    return u"#"_s + QString::number(color & 0xFFFFFFu, 16).rightJustified(6, u'0').toUpper();
}
} // namespace orvane::theme

#include "moc_theme_types.cpp"
