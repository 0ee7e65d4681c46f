#pragma once

// The common theme type: a colour for every key. It is the theme of the rdx
// flavour and the table every other flavour falls back to.

#include "app/theme_manager/theme_types.h"

namespace orvane::theme {

class CommonThemeType final : public ThemeTypes
{
public:
    static const CommonThemeType &instance();

    Argb getNonOptionalColorForKey(ColorKey key, ThemeType type) const;
    ThemeData getNonOptionalThemeData(ThemeType type, const ThemeEnvironment &env) const;

    ThemeData getThemeData(ThemeType type, const ThemeEnvironment &env) const override
    {
        return getNonOptionalThemeData(type, env);
    }
    std::optional<Argb> getColorForKey(ColorKey key, ThemeType type) const override
    {
        return getNonOptionalColorForKey(key, type);
    }
    TextStyle getTextStyleByType(ThemeType type) const override;

private:
    CommonThemeType() = default;
};

} // namespace orvane::theme
