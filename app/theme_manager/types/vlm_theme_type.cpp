#include "app/theme_manager/types/vlm_theme_type.h"

namespace orvane::theme {

VLMThemeType::VLMThemeType() : FlavorThemeType(kBlueFlavorColors, Traits{}) {}

const VLMThemeType &VLMThemeType::instance()
{
    static const VLMThemeType theInstance;
    return theInstance;
}

} // namespace orvane::theme
