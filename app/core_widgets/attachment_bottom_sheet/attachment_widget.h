#pragma once

// A picked file waiting for upload (AttachmentModel) and its entry in the
// lists of picked files (AttachmentWidget), which the tile view draws.

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

struct AttachmentModel {
    // The local file's path.
    QString file;
    // The part of the MIME type before "/" ("image", "application", …), empty when unknown.
    QString fileType;
    // The text after the last "." of the name; the whole name when it has none.
    QString extension;
    // false until an upload answered; then its answer (200: uploaded).
    QVariant uploadStatus = false;

    static std::shared_ptr<AttachmentModel> fromPath(const QString &path);
    static QString fileTypeOf(const QString &path);
    static QString extensionOf(const QString &fileName);
    bool isUploaded() const;
};

struct AttachmentWidget {
    std::shared_ptr<AttachmentModel> attachment;
    QString name;
    // Bytes; absent: the tile reads the file's length.
    std::optional<qint64> fileSize;
    bool uploading = false;
    bool uploaded = false;
    bool isNotBottomSheet = false;
    std::function<void()> deleteItem;
    std::function<void()> editImage;
    // A fresh identity for each new entry.
    quint64 key = nextKey();

    static quint64 nextKey();
    // A tile for a local file as the pickers and drops deliver it.
    static AttachmentWidget forFile(const QString &path);
    // What the tile view reads: name, sizeText, fileType, extension, source,
    // icon, uploading, uploaded, succeeded, failureText, key, filePath, isVideo.
    QVariantMap toViewMap() const;
};

// "512 B", "1.50 KB", "1.00 MB", "1.00 GB", "1.00 TB".
QString formatAttachmentSize(qint64 bytes);
// The icon asset of a file by its extension and type; empty for none.
QString attachmentIconAsset(const QString &extension, const QString &fileType);
// The failure dialog's message for an upload answer (sheet or form variant);
// for a refusal (a map of "status" and "reason") its reason.
QString attachmentFailureText(const QVariant &uploadResult, bool formVariant);
// An upload answer that refused the file for its size (413): sending the same
// file again cannot succeed, so it is offered no Retry.
bool uploadRefusedForSize(const QVariant &uploadResult);
// An entry whose upload ran and failed.
bool uploadFailed(const AttachmentWidget &entry);
// An entry whose upload failed for a reason that sending again may overcome.
bool uploadRetryable(const AttachmentWidget &entry);

} // namespace orvane
