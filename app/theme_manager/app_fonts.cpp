#include "app/theme_manager/app_fonts.h"

#include "app/theme_manager/theme_types.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTheme, "orvane.theme")

namespace orvane::theme {

const QStringList &AppFonts::montserratFiles()
{
    static const QStringList files{u"fonts/Montserrat_400Regular.ttf"_s, u"fonts/Montserrat_500Medium.ttf"_s,
                                   u"fonts/Montserrat_700Bold.ttf"_s};
    return files;
}

const QStringList &AppFonts::fallbackFamilies()
{
    // Simplified Chinese first: the shipped Chinese table is in simplified
    // characters, and the Japanese face fontconfig would pick draws some of
    // them differently.
    static const QStringList families{u"Noto Sans CJK SC"_s, u"Noto Color Emoji"_s};
    return families;
}

const QStringList &AppFonts::textFamilies()
{
    static const QStringList families{kMontserratFamily, kArabicFamily, u"Helvetica"_s};
    return families;
}

QString AppFonts::arabicFontPath() { return u"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"_s; }

FontLoadResult AppFonts::load(const QString &assetsRoot)
{
    static QHash<QString, int> registered; // file → font id
    FontLoadResult result;

    auto add = [&](const QString &path, const QString &expectedFamily) {
        if (registered.contains(path)) {
            result.loadedFiles << path;
            return;
        }
        if (!QFile::exists(path)) {
            result.errors << u"font file missing: "_s + path;
            return;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            result.errors << u"font file not readable as a font: "_s + path;
            return;
        }
        if (!QFontDatabase::applicationFontFamilies(id).contains(expectedFamily)) {
            QFontDatabase::removeApplicationFont(id);
            result.errors << u"font file does not hold "_s + expectedFamily + u": "_s + path;
            return;
        }
        registered.insert(path, id);
        result.loadedFiles << path;
    };

    for (const QString &file : montserratFiles())
        add(assetsRoot + u'/' + file, kMontserratFamily);
    // Installed system-wide by the setup; registering it makes the family
    // available even where fontconfig does not list the Noto folder.
    add(arabicFontPath(), kArabicFamily);

    // Glyphs a family lacks are looked up in its substitutes first, so
    // Chinese text and emoji (also those fontconfig would give a
    // black-and-white face) use these.
    const QStringList installed = QFontDatabase::families();
    QStringList fallbacks;
    for (const QString &family : fallbackFamilies()) {
        if (installed.contains(family, Qt::CaseInsensitive))
            fallbacks << family;
        else
            result.errors << u"fallback font family missing: "_s + family;
    }
    for (const QString &family : textFamilies()) {
        QStringList substitutes = QFont::substitutes(family);
        for (const QString &f : std::as_const(fallbacks))
            if (!substitutes.contains(f))
                substitutes << f;
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, substitutes);
    }

    for (const QString &e : std::as_const(result.errors))
        qCWarning(lcTheme).noquote() << e;
    return result;
}

} // namespace orvane::theme
