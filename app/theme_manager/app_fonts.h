#pragma once

// The font provider: registers the shipped Montserrat files (weights 400, 500
// and 700) with the application's font database, and the Arabic family the
// common theme uses for a right-to-left language. Neither has Chinese glyphs
// or emoji, so the text families fall back to Debian's Noto CJK and colour
// emoji faces for those.

#include <QString>
#include <QStringList>

namespace orvane::theme {

struct FontLoadResult {
    QStringList loadedFiles;
    QStringList errors; // one line per file that could not be registered
    bool ok() const { return errors.isEmpty(); }
};

class AppFonts
{
public:
    // The Montserrat files, relative to the asset folder.
    static const QStringList &montserratFiles();
    // Where Debian's fonts-noto-core keeps the Arabic face.
    static QString arabicFontPath();

    // The families Chinese text and emoji fall back to, in the order tried
    // (fonts-noto-cjk, fonts-noto-color-emoji).
    static const QStringList &fallbackFamilies();
    // The text families of the views; each falls back to fallbackFamilies().
    static const QStringList &textFamilies();

    // Registers each file once per process (files already registered count as
    // loaded) and sets the fallbacks; a missing fallback family is an error.
    static FontLoadResult load(const QString &assetsRoot);
};

} // namespace orvane::theme
