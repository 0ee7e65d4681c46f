#include "app/theme_manager/types/desktop_theme_type.h"

namespace orvane::theme {

// No dialog background of its own; a scroll-bar thumb; titles in GrayText.
DesktopThemeType::DesktopThemeType()
    : FlavorThemeType(kBlueFlavorColors,
                      Traits{.dialogBackground = false, .scrollBarThumb = true, .titleColor = ColorKey::GrayText})
{
}

const DesktopThemeType &DesktopThemeType::instance()
{
    static const DesktopThemeType theInstance;
    return theInstance;
}

} // namespace orvane::theme
