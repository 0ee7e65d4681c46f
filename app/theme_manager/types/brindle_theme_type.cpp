#include "app/theme_manager/types/brindle_theme_type.h"

namespace orvane::theme {

namespace {

// In the order of ColorKey; 0: left to the common table.
constexpr Argb kBrindleColors[kColorKeyCount] = {
    0xFFF15B40, // PrimaryColor
    0xFF37474F, // AccentColor
    0xFF6B778D, // SubtitleColor
    0xFF40C0F1, // SecondaryColor
    0,          // RedColor
    0xFFFAE6E1, // SelectedChip
    0xFFF0F0F0, // UnselectedChip
    0,          // Background
    0,          // PausedSla
    0,          // Placehodler
    0xFF4C6166, // PrimaryText
    0xFFE2EBF4, // SelectedIssueTablet
    0xFF4C6166, // GrayText
    0xFF37474F, // LanguageRaw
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
    0xFF37474F, // SelectedTab
    0xFF6B778D, // UnselectedTab
    0xFF4C6166, // DashboardTitle
    0xFFFAE6E1, // IssueListCounter
    0xFF37474F, // IssueListCounterText
    0xFF37474F, // LoginScreenMain
    0xFF37474F, // ShowHomeBottomSheetIconOut
    0xFFFFFFFF, // ShowHomeBottomSheetIconIn
    0xFFFAE6E1, // ManageAccountsItem
    0xFFFFC107, // YellowColor
    0xFFB0412E, // DarkMain
    0xFFD4D3D3, // BottomSheetBackground
    0xFF9E9D9E, // ActionsGray
    0xFF9E9D9E, // Hint
    0xFFDFE1E5, // SubtaskBg
    0xFFFAE6E1, // ShadowBlue
    0xFFF0F0F0, // ShadowGrey
    0xFFFFE2AE, // LightOrange
    0xFF516063, // ScreenTitle
    0,          // AnnouncementsSectionBg
};

} // namespace

BrindleThemeType::BrindleThemeType() : FlavorThemeType(kBrindleColors, Traits{}) {}

const BrindleThemeType &BrindleThemeType::instance()
{
    static const BrindleThemeType theInstance;
    return theInstance;
}

} // namespace orvane::theme
