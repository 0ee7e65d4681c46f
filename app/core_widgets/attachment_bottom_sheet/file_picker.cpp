#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"

#include "app/app_util/common_functions.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcFilePicker, "orvane.files")

namespace orvane {

namespace {

const QUrl kFileDialog(u"qrc:/Orvane/core_widgets/attachment_bottom_sheet/FilePickerDialog.qml"_s);

QUrl g_dialogSource;

QString localText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

class DialogFilePicker final : public FilePicker
{
public:
    QCoro::Task<std::optional<QStringList>> pickFiles() override { return open(true); }
    QCoro::Task<std::optional<QStringList>> pickFile() override { return open(false); }

private:
    static QCoro::Task<std::optional<QStringList>> open(bool multiple)
    {
        AppNavigator *navigator = CommonFunctions::context();
        if (!navigator)
            co_return std::nullopt;
        const QUrl source = g_dialogSource.isEmpty() ? kFileDialog : g_dialogSource;
        if (source == kFileDialog) {
            const QString reason = qtFileDialogUnavailableReason(navigator->engine());
            if (!reason.isEmpty()) {
                qCWarning(lcFilePicker).noquote() << "the file dialog cannot be shown:" << reason;
                CommonFunctions::showToast(localText(u"fileDialogUnavailable"_s, u"The file dialog cannot be opened: "_s) +
                                           reason);
                co_return std::nullopt;
            }
        }
        const QVariantMap properties{{u"multiple"_s, multiple}};
        QPointer<NavigatorRoute> route = navigator->showOverlayRoute(source, properties);
        const QVariant chosen = co_await NavigatorRoute::awaitResult(route);
        if (!chosen.isValid())
            co_return std::nullopt;
        QStringList paths;
        for (const QVariant &url : chosen.toList()) {
            const QUrl u = url.toUrl().isValid() ? url.toUrl() : QUrl(url.toString());
            paths.append(u.isLocalFile() ? u.toLocalFile() : url.toString());
        }
        if (!multiple && paths.size() > 1)
            paths = paths.mid(0, 1);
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

QString qtFileDialogUnavailableReason(QQmlEngine *engine)
{
    if (!engine)
        return u"no QML engine"_s;
    // Qt's own dialog is made from QML files of its dialogs module, loaded
    // only when a dialog opens. Their imports are compiled here (nothing is
    // created): read from the installed files, the plain one and the one of
    // the controls style in use, or the imports of Qt 6.4 when they are not
    // found.
    const QString folder =
        QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + u"/QtQuick/Dialogs/quickimpl/qml/"_s;
    QStringList imports;
    static const QRegularExpression importLine(uR"(^\s*import\s+([A-Za-z][A-Za-z0-9_.]*)(\s+as\s+[A-Za-z_][A-Za-z0-9_]*)?\s*;?\s*$)"_s);
    const QString dialogFile = u"FileDialog"_s + u".qml"_s;
    const QStringList files{folder + dialogFile, folder + u"+"_s + QQuickStyle::name() + u'/' + dialogFile};
    for (const QString &file : files) {
        QFile qml(file);
        if (!qml.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!qml.atEnd()) {
            const QRegularExpressionMatch m = importLine.match(QString::fromUtf8(qml.readLine()).trimmed());
            if (m.hasMatch() && !imports.contains(m.captured(1)))
                imports.append(m.captured(1));
        }
    }
    if (imports.isEmpty()) {
        imports = QStringList{u"Qt.labs.folderlistmodel"_s, u"QtQuick"_s,         u"QtQuick.Controls"_s,
                              u"QtQuick.Controls.impl"_s,  u"QtQuick.Dialogs"_s, u"QtQuick.Dialogs.quickimpl"_s,
                              u"QtQuick.Layouts"_s,        u"QtQuick.Templates"_s};
    }
    QByteArray text;
    for (const QString &module : std::as_const(imports))
        text += "import " + module.toUtf8() + " as M" + QByteArray::number(imports.indexOf(module)) + '\n';
    text += "import QtQml\nQtObject {}\n";
    QQmlComponent probe(engine);
    probe.setData(text, QUrl::fromLocalFile(QDir::tempPath() + u"/orvane-file-dialog-check.qml"_s));
    if (probe.isReady())
        return {};
    QStringList reasons;
    for (const QQmlError &error : probe.errors()) {
        const QString description = error.description().trimmed();
        if (!description.isEmpty() && !reasons.contains(description))
            reasons.append(description);
    }
    return reasons.isEmpty() ? u"the dialog does not load"_s : reasons.join(u"; "_s);
}

void setFileDialogSourceForTests(const QUrl &source)
{
    g_dialogSource = source;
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
