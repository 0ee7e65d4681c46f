#pragma once

// Where the attachment sheet and the certificate screens get files from: the
// platform's file dialog (the desktop's own where the platform theme offers
// one, Qt's QML dialog otherwise), or a picker that tests install.

#include <QCoro/QCoroTask>

#include <QStringList>
#include <QUrl>

#include <optional>

class QQmlEngine;

namespace orvane {

class FilePicker
{
public:
    virtual ~FilePicker() = default;
    // Several files of any type; nothing when the picker is cancelled.
    virtual QCoro::Task<std::optional<QStringList>> pickFiles() = 0;
    // One file of any type; nothing when the picker is cancelled.
    virtual QCoro::Task<std::optional<QStringList>> pickFile() { return pickFiles(); }

    // The installed picker; the file dialog when none is.
    static FilePicker &current();
    // Installs a picker (null: back to the file dialog); not owned.
    static void install(FilePicker *picker);
};

// Stores the bytes of an edited image as a new "imageN.jpg" (the smallest
// free N from 0, created exclusively, never overwriting) in the
// application's own folder for edited images, readable only by this user.
// Empty when the file cannot be written.
// Why Qt's own QML file dialog cannot be shown in `engine` (a module its
// implementation imports is not installed, or a file of it does not
// compile); empty when it can. Opening that dialog when it cannot load ends
// the process inside Qt, so the picker asks first.
QString qtFileDialogUnavailableReason(QQmlEngine *engine);
// The dialog's QML file the picker shows; tests point it elsewhere (empty: the default).
void setFileDialogSourceForTests(const QUrl &source);

QString storeEditedImage(const QByteArray &bytes);
// The folder storeEditedImage writes to; tests point it elsewhere (empty: the default).
QString editedImagesFolder();
void setEditedImagesFolder(const QString &folder);

} // namespace orvane
