#pragma once

// What the four flavour theme types share: one theme recipe over each type's
// own colour column (without the common fallback), and the colour swatch.

#include "app/theme_manager/theme_types.h"

#include <span>

namespace orvane::theme {

class FlavorThemeType : public ThemeTypes
{
public:
    ThemeData getThemeData(ThemeType type, const ThemeEnvironment &env) const override;
    std::optional<Argb> getColorForKey(ColorKey key, ThemeType type) const override;
    TextStyle getTextStyleByType(ThemeType type) const override;

    MaterialSwatch createMaterialColor(Argb color) const { return theme::createMaterialColor(color); }

protected:
    struct Traits {
        bool dialogBackground = true;  // the dialog background reads `Background`
        bool scrollBarThumb = false;   // the scroll-bar thumb reads `ActionsGray`
        ColorKey titleColor = ColorKey::ScreenTitle;
    };
    // `column` holds one colour per ColorKey in order, 0 where the type leaves
    // the key to the common table.
    FlavorThemeType(std::span<const Argb, kColorKeyCount> column, Traits traits)
        : m_column(column), m_traits(traits)
    {
    }

private:
    std::span<const Argb, kColorKeyCount> m_column;
    Traits m_traits;
};

// The column Desktop, VLM and PELLOR share.
extern const Argb kBlueFlavorColors[kColorKeyCount];

} // namespace orvane::theme
