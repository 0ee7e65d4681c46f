#include "app/theme_manager/types/flavor_theme_type.h"

namespace orvane::theme {

// In the order of ColorKey; 0: left to the common table.
const Argb kBlueFlavorColors[kColorKeyCount] = {
    0xFF828182, // PrimaryColor
    0xFF2F81BB, // AccentColor
    0xFF6B778D, // SubtitleColor
    0xFFFFA500, // SecondaryColor
    0,          // RedColor
    0xFFE0ECF5, // SelectedChip
    0xFFF0F0F0, // UnselectedChip
    0,          // Background
    0,          // PausedSla
    0,          // Placehodler
    0xFF4C6166, // PrimaryText
    0xFFE2EBF4, // SelectedIssueTablet
    0xFF4C6166, // GrayText
    0xFF2F81BB, // LanguageRaw
    0xFF828182, // LightGrayText
    0xFF828182, // SecondaryText
    0,          // AttachmentVideoBackground
    0,          // BreachedSla
    0,          // BreachedSlaText
    0,          // SlaAccepted
    0,          // BlueLink
    0xFFE7F0FE, // FirstStatusCategoryBackground
    0xFFDBFDEF, // SecondStatusCategoryBackground
    0xFFEFF0F2, // ThirdStatusCategoryBackground
    0xFF154AC0, // FirstStatusCategoryForeground
    0xFF2C6248, // SecondStatusCategoryForeground
    0xFF182642, // ThirdStatusCategoryForeground
    0xFF2F81BB, // SelectedTab
    0xFF6B778D, // UnselectedTab
    0xFF4C6166, // DashboardTitle
    0xFFE0ECF5, // IssueListCounter
    0xFF2F81BB, // IssueListCounterText
    0xFF2F81BB, // LoginScreenMain
    0xFF2F81BB, // ShowHomeBottomSheetIconOut
    0xFFFFFFFF, // ShowHomeBottomSheetIconIn
    0xFFE0ECF5, // ManageAccountsItem
    0xFFFFC107, // YellowColor
    0xFF1B5494, // DarkMain
    0xFFD4D3D3, // BottomSheetBackground
    0xFF9E9D9E, // ActionsGray
    0xFF9E9D9E, // Hint
    0xFFDFE1E5, // SubtaskBg
    0xFFE0ECF5, // ShadowBlue
    0xFFF0F0F0, // ShadowGrey
    0xFFFFE2AE, // LightOrange
    0xFF516063, // ScreenTitle
    0,          // AnnouncementsSectionBg
};

std::optional<Argb> FlavorThemeType::getColorForKey(ColorKey key, ThemeType) const
{
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kColorKeyCount || m_column[i] == 0)
        return std::nullopt;
    return m_column[i];
}

TextStyle FlavorThemeType::getTextStyleByType(ThemeType type) const
{
    // The medium cut of Montserrat, at weight 500.
    return {kMontserratFamily, 20, 500, getColorForKey(m_traits.titleColor, type)};
}

ThemeData FlavorThemeType::getThemeData(ThemeType type, const ThemeEnvironment &) const
{
    auto c = [&](ColorKey key) { return getColorForKey(key, type); };
    const auto accent = c(ColorKey::AccentColor);

    ThemeData d;
    d.dark = type == ThemeType::DarkMode;
    d.primary = c(ColorKey::PrimaryColor);
    d.pageBackground = 0xFFFFFFFF;
    d.fontFamily = kMontserratFamily;

    if (accent)
        d.seed = createMaterialColor(*accent);
    d.schemePrimary = c(ColorKey::PrimaryColor);
    d.schemeSecondary = accent;
    d.schemeTertiary = c(ColorKey::SubtitleColor);
    d.schemeSurface = 0xFFFFFFFF;
    d.schemeOnSurface = 0xFFFFFFFF;

    d.chipBackground = 0xFFFFFFFF;

    d.appBarBackground = 0xFFFFFFFF;
    d.appBarElevation = 0;
    d.appBarScrolledUnderElevation = 0;
    d.appBarCenterTitle = false;
    d.appBarIcon = c(ColorKey::PrimaryColor);
    d.appBarActionIcon = c(ColorKey::ActionsGray);
    d.appBarForeground = c(ColorKey::DarkMain);
    d.appBarTitle = getTextStyleByType(type);

    d.textButtonForeground = accent;
    d.fabBackground = accent;
    d.fabForeground = 0xFFFFFFFF;
    d.fabRadius = 10;

    d.tabIndicator = accent;
    d.tabSelectedLabel = c(ColorKey::PrimaryText);
    d.tabUnselectedLabel = c(ColorKey::UnselectedTab);

    d.switchTrackSelected = 0xFF4CAF50;
    d.switchTrackUnselected = 0xFF9E9E9E;
    d.iconColor = accent;

    d.datePickerRadius = 10;
    d.datePickerHeaderBackground = c(ColorKey::SelectedIssueTablet);
    d.datePickerHeaderForeground = accent;
    d.datePickerSelectedDay = accent;
    d.datePickerDivider = accent;
    d.pickerCancelForeground = accent;
    d.pickerConfirmBackground = accent;
    d.pickerConfirmForeground = 0xFFFFFFFF;
    d.timePickerDialHand = accent;

    // The dialog colours read keys these types leave to the common table, so
    // the toolkit's defaults stay in place.
    d.dialogBackground = m_traits.dialogBackground ? c(ColorKey::Background) : std::nullopt;
    d.dialogTitleColor = c(ColorKey::BlueLink);
    d.dialogContentColor = c(ColorKey::RedColor);

    if (m_traits.scrollBarThumb)
        d.scrollBarThumb = c(ColorKey::ActionsGray);
    return d;
}

} // namespace orvane::theme
