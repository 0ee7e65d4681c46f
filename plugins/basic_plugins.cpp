/*
 * Implements three small plug-ins over Qt and SQLCipher: screen queries, opening of links and
 * folders, and library version queries. The launcher carries most of the rules: an address or
 * folder passes the check of its own method before m_opener hands it to the system, and a refusal
 * gives false. The launcher's constructor fills in both callables when they are empty, so its
 * methods call them without testing. The register functions publish one shared instance of each
 * class.
 */
#include "plugins/basic_plugins.h"

#include <sqlcipher/sqlite3.h>

#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcPlugins, "orvane.plugins")

namespace orvane::plugins {

namespace {
Display toDisplay(const QScreen *s)
{
    Display d;
    d.id = s->name();
    // A screen may report no model, so its name, which also serves as the id, stands in for it.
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
    // With no screen attached the caller gets a default Display: empty id, empty bounds, scale
    // 1.0.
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
    // "mailto:?subject=Hi" has no path but a query and passes; a bare "mailto:" is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty() || url.hasQuery();
    return false;
}

UrlLauncherPlugin::UrlLauncherPlugin(Opener opener, HandlerQuery handlerQuery)
    : m_opener(std::move(opener)), m_handlerQuery(std::move(handlerQuery))
{
    if (!m_opener)
        m_opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!m_handlerQuery)
        m_handlerQuery = [](const QString &scheme) {
            QProcess query;
            query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"x-scheme-handler/"_s + scheme});
            // This blocks the calling thread for up to three seconds. A missing xdg-mime also ends
            // up here, since a process that never started cannot finish.
            if (!query.waitForFinished(3000)) {
                query.kill();
                // Gives the killed process time to end before the QProcess is destroyed.
                query.waitForFinished(1000);
                return false;
            }
            // Exit code 0 is not enough: blank output means that no handler is named.
            return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
                   !query.readAllStandardOutput().trimmed().isEmpty();
        };
}

bool UrlLauncherPlugin::canLaunch(const QUrl &url) const
{
    if (!isLaunchableUrl(url))
        return false;
    // Web addresses skip the handler query and count as launchable once they pass the rule above.
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return m_handlerQuery(u"mailto"_s);
    return true;
}

bool UrlLauncherPlugin::launchAppLink(const QUrl &url, const QString &scheme)
{
    // Refused even when the caller names them, so "file" with a matching file: address still
    // fails.
    static const QStringList kNeverAppSchemes{u"file"_s, u"http"_s, u"https"_s, u"mailto"_s, u"javascript"_s,
                                              u"data"_s, u"ftp"_s, u"smb"_s};
    const QString wanted = scheme.toLower();
    if (!url.isValid() || wanted.isEmpty() || kNeverAppSchemes.contains(wanted) || url.scheme().toLower() != wanted) {
        qCWarning(lcPlugins) << "refused to open an application link of scheme" << url.scheme();
        return false;
    }
    return m_opener(url);
}

bool UrlLauncherPlugin::openFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        qCWarning(lcPlugins) << "no folder to open at" << path;
        return false;
    }
    // A file URL needs an absolute path, so a relative one is resolved against the current
    // directory.
    return m_opener(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// The mode is left unnamed because both modes take the same route.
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
            // The text is copied into the QString before this, because finalizing frees it; an
            // unfinalized statement would keep the connection from closing.
            sqlite3_finalize(stmt);
        }
    }
    // Runs after a failed open too, since SQLite may still have allocated a handle; closing null
    // does nothing.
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
