#pragma once

// The theme of the vlm flavour (the desktop colours).

#include "app/theme_manager/types/flavor_theme_type.h"

namespace orvane::theme {

class VLMThemeType final : public FlavorThemeType
{
public:
    static const VLMThemeType &instance();

private:
    VLMThemeType();
};

} // namespace orvane::theme
