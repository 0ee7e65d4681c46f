/*
 * Turns the light theme into start-up settings for Qt Quick Controls. settingsFor derives the
 * values from its argument alone, and apply writes them to process-wide state: the style name,
 * environment variables and the application font.
 */
#include "app/theme_manager/controls_style.h"

#include "app/theme_manager/theme_manager.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>

using namespace Qt::Literals::StringLiterals;

namespace orvane::theme {

namespace {
QString hexOrEmpty(const std::optional<Argb> &c) { return c ? slotHex(*c) : QString(); }

void setOrClear(const char *name, const QString &value)
{
    // An empty value removes the variable instead of skipping it, so one inherited from the
    // launching shell cannot override the style's default.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}
} // namespace

ControlsStyleSettings ControlsStyle::settingsFor(const ThemeData &data)
{
    ControlsStyleSettings s;
    s.style = u"Material"_s;
    s.mode = data.dark ? u"Dark"_s : u"Light"_s;
    s.primary = hexOrEmpty(data.primary);
    // Text buttons, tabs, switches and pickers take the scheme's secondary colour.
    s.accent = hexOrEmpty(data.schemeSecondary);
    s.background = hexOrEmpty(data.pageBackground);
    s.fontFamily = data.fontFamily;
    return s;
}

ControlsStyleSettings ControlsStyle::apply()
{
    const ControlsStyleSettings s = settingsFor(ThemeManager::instance().getThemeData(ThemeType::LightMode));
    QQuickStyle::setStyle(s.style);
    setOrClear("QT_QUICK_CONTROLS_MATERIAL_THEME", s.mode);
    setOrClear("QT_QUICK_CONTROLS_MATERIAL_PRIMARY", s.primary);
    setOrClear("QT_QUICK_CONTROLS_MATERIAL_ACCENT", s.accent);
    setOrClear("QT_QUICK_CONTROLS_MATERIAL_BACKGROUND", s.background);
    if (!s.fontFamily.isEmpty()) {
        // Starting from the current application font keeps its size and weight; only the family
        // changes.
        QFont font = QGuiApplication::font();
        font.setFamilies({s.fontFamily});
        QGuiApplication::setFont(font);
    }
    return s;
}

} // namespace orvane::theme
