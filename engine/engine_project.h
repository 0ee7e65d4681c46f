#pragma once

#include <QString>

#include <string>
#include <vector>

namespace orvane::engine {

// Where the engine finds what it runs. Paths are relative to the folder that
// holds the executable unless they are absolute.
struct EngineProject {
    QString assetsPath;             // "data/assets"
    QString icuDataPath;            // "data/icudtl.dat" (Qt uses the system's ICU; kept for the layout)
    QString aotLibraryPath;         // "data/app.so"
    std::string entryPointName;     // empty: the default entry point
    std::vector<std::string> entryPointArguments;

    // The project of the install folder `dataFolder` ("data").
    static EngineProject fromDataFolder(const QString &dataFolder);

    // Resolves a project path against `executableDir`.
    static QString resolve(const QString &path, const QString &executableDir);
};

// The name of the asset folder inside the data folder.
inline constexpr const char *kAssetFolderName = "assets";

} // namespace orvane::engine
