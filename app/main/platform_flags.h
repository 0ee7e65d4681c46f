#pragma once

// The process-wide platform flags. Each is computed at its first read and kept;
// this desktop build has no mobile platform.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class PlatformFlags : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
    Q_PROPERTY(bool isDesktopOrTablet READ isDesktopOrTablet NOTIFY isDesktopOrTabletChanged)

public:
    static PlatformFlags *instance();
    static PlatformFlags *create(QQmlEngine *, QJSEngine *);

    // False: mobile-only behaviour never runs here.
    static bool isMobile();
    // Reads isMobile first.
    static bool isDesktop();
    // True whenever isDesktop is; reads isDesktop first.
    static bool isDesktopOrTablet();
    // The first screen's host sets it on each build of the first screen.
    Q_INVOKABLE static void setIsDesktopOrTablet(bool value);

Q_SIGNALS:
    void isDesktopOrTabletChanged();

private:
    explicit PlatformFlags(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace orvane
