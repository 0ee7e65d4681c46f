#include "app/directories_manager/types/directories_types.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

DirectoryError::DirectoryError(const QString &path)
    : std::runtime_error("cannot create the folder " + path.toStdString()), m_path(path)
{
}

namespace {

// The platform's folder of `location` joined with `sub`, created when missing.
QString ensureFolder(QStandardPaths::StandardLocation location, const QString &sub)
{
    const QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty())
        throw DirectoryError(sub.isEmpty() ? u"(no platform folder)"_s : sub);
    const QString path = QDir::cleanPath(base + sub);
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw DirectoryError(path);
    return path;
}

} // namespace

const WindowsDirectoriesType &WindowsDirectoriesType::instance()
{
    static const WindowsDirectoriesType type;
    return type;
}

QCoro::Task<QString> WindowsDirectoriesType::getCachedFilesDirectory()
{
    co_return ensureFolder(QStandardPaths::DocumentsLocation, u"/Jira/Cached"_s);
}

QCoro::Task<QString> WindowsDirectoriesType::getDBDirectory()
{
    co_return ensureFolder(QStandardPaths::AppDataLocation, u"/database"_s);
}

QCoro::Task<QString> WindowsDirectoriesType::getCacheDirectory()
{
    co_return ensureFolder(QStandardPaths::AppDataLocation, QString());
}

DirectoriesModel WindowsDirectoriesType::getConfiguration() const
{
    DirectoriesModel model;
    model.cachedFilesDirectory = &WindowsDirectoriesType::getCachedFilesDirectory;
    model.dbDirectory = &WindowsDirectoriesType::getDBDirectory;
    model.cacheDirectory = &WindowsDirectoriesType::getCacheDirectory;
    return model;
}

const MobileDirectoriesType &MobileDirectoriesType::instance()
{
    static const MobileDirectoriesType type;
    return type;
}

QCoro::Task<QString> MobileDirectoriesType::getCachedFilesDirectory()
{
    co_return ensureFolder(QStandardPaths::CacheLocation, QString());
}

QCoro::Task<QString> MobileDirectoriesType::getDocumentsDirectory()
{
    co_return ensureFolder(QStandardPaths::DocumentsLocation, QString());
}

DirectoriesModel MobileDirectoriesType::getConfiguration() const
{
    DirectoriesModel model;
    model.cachedFilesDirectory = &MobileDirectoriesType::getCachedFilesDirectory;
    model.dbDirectory = &MobileDirectoriesType::getDocumentsDirectory;
    model.cacheDirectory = &MobileDirectoriesType::getDocumentsDirectory;
    return model;
}

} // namespace orvane
