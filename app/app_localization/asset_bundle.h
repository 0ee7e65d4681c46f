#pragma once

// The files shipped with the application (translation tables, icons, fonts),
// read from the asset folder: by default "data/assets" beside the executable,
// where the build copies the repository's assets/. Reads are cached for the
// life of the process.

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane {

class AssetBundle
{
public:
    static QString root();
    // Replaces the asset folder (tests, other layouts) and empties the cache.
    static void setRoot(const QString &root);

    // The bytes of an asset given by its path relative to the asset folder
    // ("lang/en.json"); none when it is missing or the path leaves the folder.
    static std::optional<QByteArray> load(const QString &relativePath);
};

} // namespace orvane
