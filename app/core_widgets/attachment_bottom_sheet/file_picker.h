#pragma once

// Where the attachment sheet gets files from: the platform's file dialog, or
// a picker that tests install.

#include <QCoro/QCoroTask>

#include <QStringList>

#include <optional>

namespace orvane {

class FilePicker
{
public:
    virtual ~FilePicker() = default;
    // Several files of any type; nothing when the picker is cancelled.
    virtual QCoro::Task<std::optional<QStringList>> pickFiles() = 0;

    // The installed picker; the file dialog when none is.
    static FilePicker &current();
    // Installs a picker (null: back to the file dialog); not owned.
    static void install(FilePicker *picker);
};

// Stores the bytes of an edited image as a new "imageN.jpg" (the smallest
// free N from 0, created exclusively, never overwriting) in the
// application's own folder for edited images, readable only by this user.
// Empty when the file cannot be written.
QString storeEditedImage(const QByteArray &bytes);
// The folder storeEditedImage writes to; tests point it elsewhere (empty: the default).
QString editedImagesFolder();
void setEditedImagesFolder(const QString &folder);

} // namespace orvane
