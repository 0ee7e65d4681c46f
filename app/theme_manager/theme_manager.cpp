/*
 * Answers colour and theme requests from one process-wide state, chiefly the flavour and the
 * right-to-left flag. Requests go through prepareService, which picks the flavour's theme type,
 * and are worked out again on every call, as this layer keeps no copy of the results. State
 * changes travel from ThemeManager through ThemeNotifier to ThemeQml, whose signal makes QML
 * bindings on its properties read again.
 */
#include "app/theme_manager/theme_manager.h"

#include "app/core_widgets/screen_util/screen_util.h"
#include "app/theme_manager/types/brindle_theme_type.h"
#include "app/theme_manager/types/common_theme_type.h"
#include "app/theme_manager/types/desktop_theme_type.h"
#include "app/theme_manager/types/pellor_theme_type.h"
#include "app/theme_manager/types/vlm_theme_type.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::theme {

ThemeManager &ThemeManager::instance()
{
    static ThemeManager theInstance;
    return theInstance;
}

void ThemeManager::configure(FlavorType flavor)
{
    // Compared before the assignment, which would otherwise hide the change. Configuring the
    // default vlm flavour at start-up therefore notifies nobody.
    const bool changed = flavor != m_flavorType;
    m_flavorType = flavor;
    m_themeType = ThemeType::LightMode;
    if (changed)
        emit ThemeNotifier::instance()->changed();
}

const ThemeTypes &ThemeManager::prepareService() const
{
    switch (m_flavorType) {
    case FlavorType::vlm:
        return VLMThemeType::instance();
    case FlavorType::rdx:
        return CommonThemeType::instance();
    case FlavorType::desktop:
        return DesktopThemeType::instance();
    case FlavorType::pellor:
        return PELLORThemeType::instance();
    case FlavorType::brindle:
        return BrindleThemeType::instance();
    }
    // Reached only by a value outside the enumerators above; with no default label, the compiler
    // can warn when a new flavour lacks a case.
    return CommonThemeType::instance();
}

Argb ThemeManager::getColor(ColorKey key) const
{
    // Brindle, for example, leaves RedColor to the common table, so the answer there is
    // 0xFFF61515.
    if (auto c = prepareService().getColorForKey(key, ThemeType::LightMode))
        return *c;
    return CommonThemeType::instance().getNonOptionalColorForKey(key, ThemeType::LightMode);
}

ThemeData ThemeManager::getThemeData(ThemeType type) const
{
    return prepareService().getThemeData(type, environment());
}

void ThemeManager::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    emit ThemeNotifier::instance()->changed();
}

ThemeEnvironment ThemeManager::environment() const
{
    ThemeEnvironment env;
    const double scale = screen::ScreenUtil::scaleText();
    // The common styles multiply sizes by this factor, so zero, a negative number, infinity or NaN
    // is replaced by 1.0, and a text of size 14 stays 14.
    env.textScale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    env.rightToLeft = m_rightToLeft;
    return env;
}

ThemeNotifier *ThemeNotifier::instance()
{
    static ThemeNotifier theInstance;
    return &theInstance;
}

ThemeQml::ThemeQml(QObject *parent) : QObject(parent)
{
    connect(ThemeNotifier::instance(), &ThemeNotifier::changed, this, &ThemeQml::changed);
    // The common text sizes follow the scaler.
    connect(screen::ScreenUtilNotifier::instance(), &screen::ScreenUtilNotifier::measured, this,
            &ThemeQml::changed);
}

ThemeQml *ThemeQml::create(QQmlEngine *, QJSEngine *) { return new ThemeQml; }

QColor ThemeQml::color(ColorKey key) const { return QColor::fromRgba(ThemeManager::instance().getColor(key)); }

QString ThemeQml::hex(ColorKey key) const
{
    return slotHex(ThemeManager::instance().getColor(key));
}

QVariantMap ThemeQml::light() const
{
    return ThemeManager::instance().getThemeData(ThemeType::LightMode).toVariantMap();
}

QVariantMap ThemeQml::dark() const
{
    return ThemeManager::instance().getThemeData(ThemeType::DarkMode).toVariantMap();
}

QString ThemeQml::fontFamily() const { return ThemeManager::instance().getThemeData(ThemeType::LightMode).fontFamily; }

QVariantMap ThemeQml::titleStyle() const
{
    // This style is asked for without a ThemeEnvironment, so its size does not follow the text
    // scaler: the common title stays at 20.
    const auto style = ThemeManager::instance().prepareService().getTextStyleByType(ThemeType::LightMode);
    QVariantMap m{{u"family"_s, style.family}, {u"size"_s, style.size}, {u"weight"_s, style.weight}};
    if (style.color)
        m.insert(u"color"_s, QColor::fromRgba(*style.color));
    return m;
}

} // namespace orvane::theme

#include "moc_theme_manager.cpp"
