#include "app/theme_manager/types/pellor_theme_type.h"

namespace orvane::theme {

PELLORThemeType::PELLORThemeType() : FlavorThemeType(kBlueFlavorColors, Traits{}) {}

const PELLORThemeType &PELLORThemeType::instance()
{
    static const PELLORThemeType theInstance;
    return theInstance;
}

} // namespace orvane::theme
