#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QWindow;

namespace orvane::runner {

// The desktop's "applications use a light theme" setting, the way the host
// reads it: a 32-bit unsigned value, missing, or of another type.
struct LightThemeSetting {
    enum class Type { Missing, Unsigned32, Other };
    Type type = Type::Missing;
    quint32 value = 0;
};

// Reads the setting from the desktop's GTK settings file
// ($XDG_CONFIG_HOME/gtk-3.0/settings.ini, key gtk-application-prefer-dark-theme
// in [Settings]): prefer-dark 1/true gives the value 0 (dark applications),
// 0/false gives 1 (light); anything else is a value of another type.
LightThemeSetting ReadAppsUseLightTheme(const QString &settingsFile = QString());

// The title-bar decision: 0 → dark, any other value → light; a missing value
// or one of another type leaves the title bar as it is (nullopt).
std::optional<bool> UseDarkTitleBar(const LightThemeSetting &setting);

// Reads the setting and applies the decision to the window's title bar.
void ApplySystemDarkMode(QWindow *window, const QString &settingsFile = QString());

} // namespace orvane::runner
