#include "app/theme_manager/app_fonts.h"

#include "app/theme_manager/theme_types.h"

#include <QFile>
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

    for (const QString &e : std::as_const(result.errors))
        qCWarning(lcTheme).noquote() << e;
    return result;
}

} // namespace orvane::theme
