#include "app/theme_manager/types/common_theme_type.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::theme {

namespace {

// In the order of ColorKey.
constexpr Argb kCommonColors[kColorKeyCount] = {
    0xFF5B36C4, // PrimaryColor
    0xFF4C6166, // AccentColor
    0xFF9E9D9E, // SubtitleColor
    0xFF0FBED6, // SecondaryColor
    0xFFF61515, // RedColor
    0xFF0FBED6, // SelectedChip
    0xFF9063F8, // UnselectedChip
    0xFFFFFFFF, // Background
    0xFFFF991F, // PausedSla
    0xFFFFFFFF, // Placehodler
    0xFFFFFFFF, // PrimaryText
    0x4D9063F8, // SelectedIssueTablet: 9063F8 at opacity 0.3
    0xFF4C6166, // GrayText
    0xFFE6E6E6, // LanguageRaw
    0xFF9E9D9E, // LightGrayText
    0xFF5B36C4, // SecondaryText
    0xFFE1842A, // AttachmentVideoBackground
    0xFFE3E2E2, // BreachedSla
    0xFF707070, // BreachedSlaText
    0xFF36C46B, // SlaAccepted
    0xFF2196F3, // BlueLink
    0xFFE7F0FE, // FirstStatusCategoryBackground
    0xFFDBFDEF, // SecondStatusCategoryBackground
    0xFFEFF0F2, // ThirdStatusCategoryBackground
    0xFF154AC0, // FirstStatusCategoryForeground
    0xFF2C6248, // SecondStatusCategoryForeground
    0xFF182642, // ThirdStatusCategoryForeground
    0xFF0FBED6, // SelectedTab
    0xFFFFFFFF, // UnselectedTab
    0xFF1B0692, // DashboardTitle
    0xFF9D8DD8, // IssueListCounter
    0xFFFFFFFF, // IssueListCounterText
    0xFF5B36C4, // LoginScreenMain
    0xFFFFFFFF, // ShowHomeBottomSheetIconOut
    0xFF5B36C4, // ShowHomeBottomSheetIconIn
    0xFF5B36C4, // ManageAccountsItem
    0xFFF2A93B, // YellowColor
    0xFF1B5494, // DarkMain
    0xFFD4D3D3, // BottomSheetBackground
    0xFF9E9D9E, // ActionsGray
    0xFF9E9D9E, // Hint
    0xFFDFE1E5, // SubtaskBg
    0xFFE0ECF5, // ShadowBlue
    0xFFF0F0F0, // ShadowGrey
    0xFFFFE2AE, // LightOrange
    0xFF516063, // ScreenTitle
    0xFFE8F5E9, // AnnouncementsSectionBg
};

// Text sizes of the dialog and text-theme styles follow the scaler's text factor.
double scaled(double size, const ThemeEnvironment &env) { return size * env.textScale; }

} // namespace

const CommonThemeType &CommonThemeType::instance()
{
    static const CommonThemeType theInstance;
    return theInstance;
}

Argb CommonThemeType::getNonOptionalColorForKey(ColorKey key, ThemeType) const
{
    const int i = static_cast<int>(key);
    // A value outside the enumeration has no row; it gets the page background.
    if (i < 0 || i >= kColorKeyCount)
        return kCommonColors[static_cast<int>(ColorKey::Background)];
    return kCommonColors[i];
}

TextStyle CommonThemeType::getTextStyleByType(ThemeType type) const
{
    // The title of the common app bar.
    return {kMontserratFamily, 20, 400, getNonOptionalColorForKey(ColorKey::PrimaryText, type)};
}

ThemeData CommonThemeType::getNonOptionalThemeData(ThemeType type, const ThemeEnvironment &env) const
{
    auto c = [&](ColorKey key) { return getNonOptionalColorForKey(key, type); };
    const QString textFamily = env.rightToLeft ? kArabicFamily : kMontserratFamily;

    ThemeData d;
    d.dark = false; // the common theme is always light
    d.fontFamily = textFamily;
    d.hint = c(ColorKey::Placehodler);
    d.primary = c(ColorKey::PrimaryColor);
    d.pageBackground = c(ColorKey::Background);

    d.dialogBackground = 0xFFFFFFFF;
    d.dialogElevation = 3;
    d.dialogTitle = TextStyle{kMontserratFamily, scaled(16, env), 700, c(ColorKey::SecondaryText)};
    d.dialogContent = TextStyle{kMontserratFamily, scaled(14, env), 500, c(ColorKey::SecondaryText)};

    d.textStyles = {
        {u"displayLarge"_s, TextStyle{textFamily, scaled(72, env), 700, c(ColorKey::PrimaryText)}},
        {u"titleLarge"_s, TextStyle{textFamily, scaled(22, env), 700, c(ColorKey::PrimaryText)}},
        {u"bodyMedium"_s, TextStyle{textFamily, scaled(14, env), 500, c(ColorKey::PrimaryText)}},
        {u"titleSmall"_s, TextStyle{textFamily, scaled(15, env), 400, Argb(0xFF5B36C4)}},
    };

    d.radioFill = c(ColorKey::AccentColor);

    d.appBarBackground = c(ColorKey::PrimaryColor);
    d.appBarElevation = 5;
    d.appBarScrolledUnderElevation = 5;
    d.appBarIcon = 0xFFFFFFFF;
    d.appBarActionIcon = 0xFFFFFFFF;
    d.appBarForeground = 0xFFFFFFFF;
    d.appBarCenterTitle = false;
    d.appBarTitle = TextStyle{textFamily, 20, 400, c(ColorKey::PrimaryText)};

    d.iconColor = c(ColorKey::AccentColor);
    d.bottomAppBar = 0xFFFFFFFF;

    // The toolkit's default light scheme, with secondary and surface set.
    d.schemeSecondary = c(ColorKey::AccentColor);
    d.schemeSurface = c(ColorKey::Background);

    d.tabIndicator = c(ColorKey::AccentColor);
    d.tabSelectedLabel = c(ColorKey::PrimaryText);
    d.tabUnselectedLabel = c(ColorKey::UnselectedTab);
    d.scrollBarThumb = c(ColorKey::ActionsGray);
    return d;
}

} // namespace orvane::theme
