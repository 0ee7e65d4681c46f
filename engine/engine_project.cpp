/*
 * Builds the asset, ICU and library paths under a data folder and resolves such paths against the
 * executable's folder.
 */
#include "engine/engine_project.h"

#include <QDir>

namespace orvane::engine {

EngineProject EngineProject::fromDataFolder(const QString &dataFolder)
{
    EngineProject p;
    p.assetsPath = dataFolder + QLatin1Char('/') + QLatin1String(kAssetFolderName);
    p.icuDataPath = dataFolder + QLatin1String("/icudtl.dat");
    p.aotLibraryPath = dataFolder + QLatin1String("/app.so");
    return p;
}

QString EngineProject::resolve(const QString &path, const QString &executableDir)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    // With executableDir "/opt/x", "data/app.so" becomes "/opt/x/data/app.so"; cleanPath also
    // folds "." and ".." parts.
    return QDir::cleanPath(executableDir + QLatin1Char('/') + path);
}

} // namespace orvane::engine
