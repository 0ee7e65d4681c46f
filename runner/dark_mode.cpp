#include "runner/dark_mode.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <QWindow>

#include <xcb/xcb.h>

namespace orvane::runner {

namespace {

QString defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/gtk-3.0/settings.ini");
}

// Sets the hint window managers read for a dark or light frame.
void setX11ThemeVariant(QWindow *window, bool dark)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    static const char kAtom[] = "_GTK_THEME_VARIANT";
    static const char kUtf8[] = "UTF8_STRING";
    auto atomCookie = xcb_intern_atom(c, 0, sizeof(kAtom) - 1, kAtom);
    auto typeCookie = xcb_intern_atom(c, 0, sizeof(kUtf8) - 1, kUtf8);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, atomCookie, nullptr);
    xcb_intern_atom_reply_t *type = xcb_intern_atom_reply(c, typeCookie, nullptr);
    if (atom && type) {
        const QByteArray value = dark ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, type->atom, 8,
                            uint32_t(value.size()), value.constData());
        xcb_flush(c);
    }
    free(atom);
    free(type);
}

} // namespace

LightThemeSetting ReadAppsUseLightTheme(const QString &settingsFile)
{
    QFile file(settingsFile.isEmpty() ? defaultSettingsFile() : settingsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inSettings = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        if (!inSettings)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("gtk-application-prefer-dark-theme"))
            continue;
        const QString v = line.mid(eq + 1).trimmed().toLower();
        if (v == QLatin1String("1") || v == QLatin1String("true"))
            return {LightThemeSetting::Type::Unsigned32, 0};
        if (v == QLatin1String("0") || v == QLatin1String("false"))
            return {LightThemeSetting::Type::Unsigned32, 1};
        return {LightThemeSetting::Type::Other, 0};
    }
    return {};
}

std::optional<bool> UseDarkTitleBar(const LightThemeSetting &setting)
{
    if (setting.type != LightThemeSetting::Type::Unsigned32)
        return std::nullopt;
    return setting.value == 0;
}

void ApplySystemDarkMode(QWindow *window, const QString &settingsFile)
{
    if (!window)
        return;
    const auto dark = UseDarkTitleBar(ReadAppsUseLightTheme(settingsFile));
    if (!dark)
        return;
    window->setProperty("orvaneDarkTitleBar", *dark);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        setX11ThemeVariant(window, *dark);
}

} // namespace orvane::runner
