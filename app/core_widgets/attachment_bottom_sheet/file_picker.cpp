#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"

#include "app/app_util/common_functions.h"
#include "app/main/app_navigator.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcFilePicker, "orvane.files")

namespace orvane {

namespace {

const QUrl kFileDialog(u"qrc:/Orvane/core_widgets/attachment_bottom_sheet/FilePickerDialog.qml"_s);

class DialogFilePicker final : public FilePicker
{
public:
    QCoro::Task<std::optional<QStringList>> pickFiles() override
    {
        AppNavigator *navigator = CommonFunctions::context();
        if (!navigator)
            co_return std::nullopt;
        QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kFileDialog);
        const QVariant chosen = co_await NavigatorRoute::awaitResult(route);
        if (!chosen.isValid())
            co_return std::nullopt;
        QStringList paths;
        for (const QVariant &url : chosen.toList()) {
            const QUrl u = url.toUrl().isValid() ? url.toUrl() : QUrl(url.toString());
            paths.append(u.isLocalFile() ? u.toLocalFile() : url.toString());
        }
        co_return paths;
    }
};

FilePicker *g_picker = nullptr;
QString g_editedFolder;

} // namespace

FilePicker &FilePicker::current()
{
    static DialogFilePicker dialog;
    return g_picker ? *g_picker : dialog;
}

void FilePicker::install(FilePicker *picker)
{
    g_picker = picker;
}

QString editedImagesFolder()
{
    if (!g_editedFolder.isEmpty())
        return g_editedFolder;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/edited_images"_s;
}

void setEditedImagesFolder(const QString &folder)
{
    g_editedFolder = folder;
}

QString storeEditedImage(const QByteArray &bytes)
{
    const QString folder = editedImagesFolder();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcFilePicker) << "cannot create the folder for edited images";
        return {};
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (int n = 0; n < 100000; ++n) {
        const QString path = folder + u"/image"_s + QString::number(n) + u".jpg"_s;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (QFile::exists(path))
                continue; // taken: the next name
            qCWarning(lcFilePicker) << "cannot create an edited image:" << file.errorString();
            return {};
        }
        if (file.write(bytes) != bytes.size()) {
            file.close();
            file.remove();
            qCWarning(lcFilePicker) << "cannot write an edited image";
            return {};
        }
        return path;
    }
    return {};
}

} // namespace orvane
