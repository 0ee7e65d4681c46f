#include "app/core_widgets/attachment_bottom_sheet/attachment_tile_opener.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"

#include <QFileInfo>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QString AttachmentTileOpener::fileToOpen(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isFile())
        return QFileInfo(path).absoluteFilePath();
    const QStringList segments = path.split(u'/');
    if (segments.size() <= 3)
        return {};
    const QString rest = segments.mid(3).join(u'/');
    return QFileInfo(rest).isFile() ? QFileInfo(rest).absoluteFilePath() : QString();
}

bool AttachmentTileOpener::open(const QString &path) const
{
    const QString file = fileToOpen(path);
    if (file.isEmpty())
        return false;
    const QString folder = QFileInfo(file).absolutePath();
    if (FileOpener::isExecutableType(file)) {
        const auto texts = localization::AppLocalization::current();
        CommonFunctions::alertDialog(
            QFileInfo(file).fileName(),
            texts->text(u"openProgramFileQuestion"_s,
                        u"This file can run programs on your computer. Open it only if you trust it. Open it now?"_s),
            [file, folder] { FileOpener::open(file, folder); });
        return true;
    }
    return FileOpener::open(file, folder);
}

} // namespace orvane

#include "moc_attachment_tile_opener.cpp"
