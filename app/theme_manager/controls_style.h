#pragma once

// Maps a theme onto the stock Qt Quick Controls: the Material style with the
// theme's light or dark mode, primary, accent and page background, and the
// theme's text family as the application font. Must run before the first QML
// file that imports QtQuick.Controls is loaded.

#include "app/theme_manager/theme_types.h"

#include <QString>

namespace orvane::theme {

struct ControlsStyleSettings {
    QString style;      // "Material"
    QString mode;       // "Light" or "Dark"
    QString primary;    // "#RRGGBB"; empty: the style's default
    QString accent;
    QString background;
    QString fontFamily;
    friend bool operator==(const ControlsStyleSettings &, const ControlsStyleSettings &) = default;
};

class ControlsStyle
{
public:
    static ControlsStyleSettings settingsFor(const ThemeData &data);
    // Applies the settings of ThemeManager's light theme (the one always shown).
    static ControlsStyleSettings apply();
};

} // namespace orvane::theme
