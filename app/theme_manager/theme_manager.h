#pragma once

// The one place views take colours from. Configured with the flavour at
// start-up, it answers each ColorKey from the flavour's theme type and falls
// back to the common table where the flavour gives none. QML reads it through
// the `Theme` singleton (`Theme.color(ColorKey.AccentColor)`, `Theme.light`).

#include "app/enum/flavor_type.h"
#include "app/theme_manager/theme_types.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::theme {

class ThemeManager
{
public:
    static ThemeManager &instance();

    // Stores the flavour and goes back to the light theme type.
    void configure(FlavorType flavor);
    FlavorType flavorType() const { return m_flavorType; }
    ThemeType themeType() const { return m_themeType; }

    // The theme type of the stored flavour.
    const ThemeTypes &prepareService() const;
    // Never none: the flavour's colour, else the common one.
    Argb getColor(ColorKey key) const;
    ThemeData getThemeData(ThemeType type) const;

    // Whether the saved language is written right to left (selects the Arabic
    // text family of the common theme). Integrator: follow
    // `AppBloc.isRightToLeft`.
    void setRightToLeft(bool rightToLeft);
    bool rightToLeft() const { return m_rightToLeft; }

    // The scaler's text factor and the right-to-left flag, as the theme data uses them.
    ThemeEnvironment environment() const;

private:
    ThemeManager() = default;
    FlavorType m_flavorType = FlavorType::vlm;
    ThemeType m_themeType = ThemeType::LightMode;
    bool m_rightToLeft = false;
};

// Tells listeners that the flavour or the right-to-left flag changed.
class ThemeNotifier : public QObject
{
    Q_OBJECT
public:
    static ThemeNotifier *instance();
signals:
    void changed();
};

// The QML face of ThemeManager.
class ThemeQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    // The toolkit theme of the light and the dark type (see ThemeData::toVariantMap).
    Q_PROPERTY(QVariantMap light READ light NOTIFY changed)
    Q_PROPERTY(QVariantMap dark READ dark NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QVariantMap titleStyle READ titleStyle NOTIFY changed)

public:
    explicit ThemeQml(QObject *parent = nullptr);
    static ThemeQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QColor color(orvane::theme::ColorKey key) const;
    // "#RRGGBB", the form SVG colour slots take.
    Q_INVOKABLE QString hex(orvane::theme::ColorKey key) const;

    QVariantMap light() const;
    QVariantMap dark() const;
    QString fontFamily() const;
    QVariantMap titleStyle() const;

signals:
    void changed();
};

} // namespace orvane::theme
