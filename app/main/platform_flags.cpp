/*
 * Answers which kind of platform the process runs on from three cached optionals, where reading
 * one flag first fills the one it derives from, and announces a change of the last through the
 * single instance.
 */
#include "app/main/platform_flags.h"

#include <QJSEngine>

#include <optional>

namespace orvane {

namespace {
std::optional<bool> g_isMobile;
std::optional<bool> g_isDesktop;
std::optional<bool> g_isDesktopOrTablet;
} // namespace

PlatformFlags *PlatformFlags::instance()
{
    static PlatformFlags *flags = new PlatformFlags;
    return flags;
}

PlatformFlags *PlatformFlags::create(QQmlEngine *, QJSEngine *)
{
    PlatformFlags *flags = instance();
    // The instance is a C++ static that outlives any QML engine, so the engine must not own and
    // delete it.
    QJSEngine::setObjectOwnership(flags, QJSEngine::CppOwnership);
    return flags;
}

bool PlatformFlags::isMobile()
{
    if (!g_isMobile) {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
        g_isMobile = true;
#else
        g_isMobile = false;
#endif
    }
    return *g_isMobile;
}

bool PlatformFlags::isDesktop()
{
    if (!g_isDesktop)
        g_isDesktop = !isMobile();
    return *g_isDesktop;
}

bool PlatformFlags::isDesktopOrTablet()
{
    if (!g_isDesktopOrTablet)
        g_isDesktopOrTablet = isDesktop();
    return *g_isDesktopOrTablet;
}

void PlatformFlags::setIsDesktopOrTablet(bool value)
{
    // Reading first settles the derived value, so setting that same value emits nothing.
    const bool changed = isDesktopOrTablet() != value;
    g_isDesktopOrTablet = value;
    if (changed)
        Q_EMIT instance()->isDesktopOrTabletChanged();
}

} // namespace orvane

#include "moc_platform_flags.cpp"
