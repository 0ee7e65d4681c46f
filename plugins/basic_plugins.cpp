#include "plugins/basic_plugins.h"

#include <sqlcipher/sqlite3.h>

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

Q_LOGGING_CATEGORY(lcPlugins, "orvane.plugins")

namespace orvane::plugins {

namespace {
Display toDisplay(const QScreen *s)
{
    Display d;
    d.id = s->name();
    d.name = s->model().isEmpty() ? s->name() : s->model();
    d.bounds = QRectF(s->geometry());
    d.visibleBounds = QRectF(s->availableGeometry());
    d.scaleFactor = s->devicePixelRatio();
    return d;
}
} // namespace

Display ScreenPlugin::primaryDisplay() const
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? toDisplay(s) : Display{};
}

QList<Display> ScreenPlugin::allDisplays() const
{
    QList<Display> out;
    for (const QScreen *s : QGuiApplication::screens())
        out.push_back(toDisplay(s));
    return out;
}

QPointF ScreenPlugin::cursorScreenPoint() const { return QPointF(QCursor::pos()); }

bool isLaunchableUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty() || url.hasQuery();
    return false;
}

UrlLauncherPlugin::UrlLauncherPlugin(Opener opener) : m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

bool UrlLauncherPlugin::canLaunch(const QUrl &url) const { return isLaunchableUrl(url); }

bool UrlLauncherPlugin::launch(const QUrl &url, LaunchMode)
{
    if (!isLaunchableUrl(url)) {
        qCWarning(lcPlugins) << "refused to open an address of scheme" << url.scheme();
        return false;
    }
    return m_opener(url);
}

QString SqlCipherPlugin::sqliteVersion() const { return QString::fromLatin1(sqlite3_libversion()); }

QString SqlCipherPlugin::cipherVersion() const
{
    sqlite3 *db = nullptr;
    QString version;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "pragma cipher_version", -1, &stmt, nullptr) == SQLITE_OK) {
            if (sqlite3_step(stmt) == SQLITE_ROW)
                version = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return version;
}

void registerScreenPlugin(engine::PluginRegistrar *registrar) { registrar->publish(std::make_shared<ScreenPlugin>()); }

void registerUrlLauncherPlugin(engine::PluginRegistrar *registrar)
{
    registrar->publish(std::make_shared<UrlLauncherPlugin>());
}

void registerSqlCipherPlugin(engine::PluginRegistrar *registrar)
{
    registrar->publish(std::make_shared<SqlCipherPlugin>());
}

} // namespace orvane::plugins
