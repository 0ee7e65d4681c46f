#include "app/core/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::private_files {

namespace {

constexpr QFile::Permissions kFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kFile = QFile::ReadOwner | QFile::WriteOwner;

// The owner's, group's and others' bits (Qt adds the running user's own).
QFile::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

void restrictFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir() && modeOf(folder) != kFolder)
        QFile::setPermissions(folder, kFolder);
}

} // namespace

bool ensureFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The folders this call makes, deepest last.
    QStringList missing;
    for (QString at = clean; !at.isEmpty() && !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (QFileInfo(at).path() == at)
            break;
    }
    if (!QDir().mkpath(clean))
        return false;
    for (const QString &made : std::as_const(missing))
        restrictFolder(made);
    restrictFolder(clean);
    return true;
}

void restrictFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (info.isFile() && !info.isSymLink() && modeOf(filePath) != kFile)
        QFile::setPermissions(filePath, kFile);
}

void restrictTree(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    restrictFolder(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            continue;
        if (info.isDir())
            restrictFolder(info.filePath());
        else
            restrictFile(info.filePath());
    }
}

QStringList applicationFolders()
{
    QStringList folders;
    for (const auto location : {QStandardPaths::AppConfigLocation, QStandardPaths::AppDataLocation,
                                QStandardPaths::CacheLocation}) {
        const QString own = QStandardPaths::writableLocation(location);
        if (own.isEmpty())
            continue;
        // Only a folder named after the organisation is the app's own (never
        // ~/.config itself).
        const QString organisation = QFileInfo(own).path();
        const QString orgName = QCoreApplication::organizationName();
        if (!orgName.isEmpty() && QFileInfo(organisation).fileName() == orgName && !folders.contains(organisation))
            folders << organisation;
        if (!folders.contains(own))
            folders << own;
    }
    return folders;
}

void restrictProfile()
{
    // The organisation's folders hold the application's: their trees cover it.
    const QStringList folders = applicationFolders();
    for (const QString &folder : folders) {
        const bool inside = std::any_of(folders.cbegin(), folders.cend(), [&](const QString &other) {
            return other != folder && folder.startsWith(other + u'/');
        });
        if (!inside)
            restrictTree(folder);
    }
}

} // namespace orvane::private_files
