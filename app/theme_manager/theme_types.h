#pragma once

// The vocabulary of the theme: which colour a view asks for (ColorKey), the two
// theme types (light and dark), the flavour a theme is chosen by, and the
// toolkit theme a theme type builds (ThemeData), which the QML `Theme`
// singleton hands to the Qt Quick Controls style and to the views.

#include <QColor>
#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>
#include <utility>

namespace orvane::theme {

namespace theme_type_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ThemeType)
enum class ThemeType { LightMode, DarkMode };
Q_ENUM_NS(ThemeType)
} // namespace theme_type_enum
using ThemeType = theme_type_enum::ThemeType;

namespace color_key_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ColorKey)
// The named colours of the application; `Placehodler` is spelled as views name it.
enum class ColorKey {
    PrimaryColor,
    AccentColor,
    SubtitleColor,
    SecondaryColor,
    RedColor,
    SelectedChip,
    UnselectedChip,
    Background,
    PausedSla,
    Placehodler,
    PrimaryText,
    SelectedIssueTablet,
    GrayText,
    LanguageRaw,
    LightGrayText,
    SecondaryText,
    AttachmentVideoBackground,
    BreachedSla,
    BreachedSlaText,
    SlaAccepted,
    BlueLink,
    FirstStatusCategoryBackground,
    SecondStatusCategoryBackground,
    ThirdStatusCategoryBackground,
    FirstStatusCategoryForeground,
    SecondStatusCategoryForeground,
    ThirdStatusCategoryForeground,
    SelectedTab,
    UnselectedTab,
    DashboardTitle,
    IssueListCounter,
    IssueListCounterText,
    LoginScreenMain,
    ShowHomeBottomSheetIconOut,
    ShowHomeBottomSheetIconIn,
    ManageAccountsItem,
    YellowColor,
    DarkMain,
    BottomSheetBackground,
    ActionsGray,
    Hint,
    SubtaskBg,
    ShadowBlue,
    ShadowGrey,
    LightOrange,
    ScreenTitle,
    AnnouncementsSectionBg,
};
Q_ENUM_NS(ColorKey)
} // namespace color_key_enum
using ColorKey = color_key_enum::ColorKey;

inline constexpr int kColorKeyCount = 47;

// "ColorKey.PrimaryColor": the enumeration's name, a point and the value's name.
QString colorKeyText(ColorKey key);

// A colour as a 32-bit ARGB value (alpha in the top byte).
using Argb = quint32;

// A colour swatch: nine shades of one colour keyed 50, 100, … 450.
struct MaterialSwatch {
    Argb value = 0; // the colour the swatch was made of
    std::array<std::pair<int, Argb>, 9> shades{};
    friend bool operator==(const MaterialSwatch &, const MaterialSwatch &) = default;
};

// The swatch of a colour: same red, green and blue, alphas 12, 51, 102, 153,
// 204, 229, 204, 153, 102 (strength × 255, truncated).
MaterialSwatch createMaterialColor(Argb color);

struct TextStyle {
    QString family;
    double size = 0;      // 0: the toolkit's default size
    int weight = 400;     // CSS-style weight, 400 regular
    std::optional<Argb> color;
    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

// The toolkit theme one theme type builds. An absent colour leaves the
// toolkit's default in place.
struct ThemeData {
    bool dark = false;
    std::optional<Argb> primary;
    std::optional<Argb> pageBackground;
    std::optional<Argb> hint;
    QString fontFamily; // every text style's family

    // Colour scheme; `seed` is the swatch the scheme is derived from (absent:
    // the toolkit's default light scheme).
    std::optional<MaterialSwatch> seed;
    std::optional<Argb> schemePrimary, schemeSecondary, schemeTertiary, schemeSurface, schemeOnSurface;

    // Text theme styles by name (displayLarge, titleLarge, bodyMedium, titleSmall).
    std::vector<std::pair<QString, TextStyle>> textStyles;

    // Raised buttons.
    double buttonPaddingHorizontal = 16;
    double buttonPaddingVertical = 0;
    double buttonRadius = 12;

    // App bar.
    std::optional<Argb> appBarBackground, appBarIcon, appBarActionIcon, appBarForeground;
    double appBarElevation = 0;
    double appBarScrolledUnderElevation = 0;
    bool appBarCenterTitle = false;
    TextStyle appBarTitle;

    // Dialogs.
    std::optional<Argb> dialogBackground, dialogTitleColor, dialogContentColor;
    std::optional<double> dialogElevation;
    std::optional<TextStyle> dialogTitle, dialogContent;

    std::optional<Argb> chipBackground;
    std::optional<Argb> textButtonForeground;
    std::optional<Argb> fabBackground, fabForeground;
    std::optional<double> fabRadius;
    std::optional<Argb> tabIndicator, tabSelectedLabel, tabUnselectedLabel;
    std::optional<Argb> switchTrackSelected, switchTrackUnselected;
    std::optional<Argb> iconColor;
    std::optional<Argb> radioFill;
    std::optional<Argb> bottomAppBar;
    std::optional<Argb> scrollBarThumb;

    // Date and time pickers.
    std::optional<double> datePickerRadius;
    std::optional<Argb> datePickerHeaderBackground, datePickerHeaderForeground, datePickerSelectedDay,
        datePickerDivider, pickerCancelForeground, pickerConfirmBackground, pickerConfirmForeground,
        timePickerDialHand;

    friend bool operator==(const ThemeData &, const ThemeData &) = default;

    // For QML: colours as QColor, absent members left out.
    QVariantMap toVariantMap() const;
};

// What the theme of the common table and the text theme depend on outside the
// flavour: the scaler's text factor and the right-to-left flag of the saved
// language.
struct ThemeEnvironment {
    double textScale = 1.0;
    bool rightToLeft = false;
};

// The base of the theme types. Each flavour's type answers the keys whose
// colour differs for it; the common type answers every key.
class ThemeTypes
{
public:
    virtual ~ThemeTypes() = default;
    virtual ThemeData getThemeData(ThemeType type, const ThemeEnvironment &env) const = 0;
    // A colour, or none when the type leaves the key to the common table.
    virtual std::optional<Argb> getColorForKey(ColorKey key, ThemeType type) const = 0;
    virtual TextStyle getTextStyleByType(ThemeType type) const = 0;
};

// Font families the themes name.
inline const QString kMontserratFamily = QStringLiteral("Montserrat");
// Stands in for "SFArabicRegular", which cannot be shipped.
inline const QString kArabicFamily = QStringLiteral("Noto Sans Arabic");

} // namespace orvane::theme

namespace orvane::theme {
// "#RRGGBB" in upper case, alpha dropped: the form of an SVG colour slot.
QString slotHex(Argb color);
} // namespace orvane::theme
