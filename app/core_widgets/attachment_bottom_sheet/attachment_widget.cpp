#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"

#include "app/app_localization/asset_bundle.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

std::shared_ptr<AttachmentModel> AttachmentModel::fromPath(const QString &path)
{
    auto model = std::make_shared<AttachmentModel>();
    model->file = path;
    model->fileType = fileTypeOf(path);
    model->extension = extensionOf(QFileInfo(path).fileName());
    return model;
}

QString AttachmentModel::fileTypeOf(const QString &path)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return {};
    return type.name().section(u'/', 0, 0);
}

QString AttachmentModel::extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

bool AttachmentModel::isUploaded() const
{
    const int type = uploadStatus.typeId();
    const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                        type == QMetaType::ULongLong || type == QMetaType::Double;
    return number && uploadStatus.toInt() == 200;
}

namespace {
// The asset's file URL; empty when this build has no such picture.
QString iconUrl(const QString &asset)
{
    if (asset.isEmpty())
        return {};
    const QString path = AssetBundle::root() + asset.mid(asset.indexOf(u'/'));
    return QFile::exists(path) ? QUrl::fromLocalFile(path).toString() : QString();
}
} // namespace

quint64 AttachmentWidget::nextKey()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

AttachmentWidget AttachmentWidget::forFile(const QString &path)
{
    AttachmentWidget tile;
    tile.attachment = AttachmentModel::fromPath(path);
    const QFileInfo info(path);
    tile.name = info.fileName();
    tile.fileSize = info.size();
    return tile;
}

QVariantMap AttachmentWidget::toViewMap() const
{
    const AttachmentModel &a = *attachment;
    const qint64 size = fileSize ? *fileSize : QFileInfo(a.file).size();
    const bool isImage = isNotBottomSheet ? a.fileType.contains(u"image"_s) : a.fileType == u"image"_s;
    const bool showPicture = isImage && (isNotBottomSheet || a.extension != u"mp4"_s);
    return {{u"name"_s, name},
            {u"sizeText"_s, formatAttachmentSize(size)},
            {u"fileType"_s, a.fileType},
            {u"extension"_s, a.extension},
            {u"source"_s, showPicture ? QUrl::fromLocalFile(a.file).toString() : QString()},
            {u"icon"_s, iconUrl(attachmentIconAsset(a.extension, a.fileType))},
            {u"isImage"_s, isImage},
            {u"uploading"_s, uploading},
            {u"uploaded"_s, uploaded},
            {u"succeeded"_s, a.isUploaded()},
            {u"failureText"_s, attachmentFailureText(a.uploadStatus, isNotBottomSheet)},
            {u"key"_s, QString::number(key)},
            {u"filePath"_s, a.file},
            {u"isVideo"_s, isNotBottomSheet ? a.fileType.contains(u"video"_s) : a.fileType == u"video"_s}};
}

QString formatAttachmentSize(qint64 n)
{
    constexpr qint64 kb = 1024, mb = kb * 1024, gb = mb * 1024, tb = gb * 1024;
    if (n < kb)
        return QString::number(n) + u" B"_s;
    if (n < mb)
        return QString::number(double(n) / kb, 'f', 2) + u" KB"_s;
    if (n < gb)
        return QString::number(double(n) / mb, 'f', 2) + u" MB"_s;
    if (n >= tb)
        return QString::number(double(n) / tb, 'f', 2) + u" TB"_s;
    return QString::number(double(n) / gb, 'f', 2) + u" GB"_s;
}

QString attachmentIconAsset(const QString &extension, const QString &fileType)
{
    if (extension == u"mp3"_s || extension == u"audio"_s || fileType == u"audio"_s)
        return u"assets/Icons/voicerecord.png"_s;
    if (extension == u"pdf"_s)
        return u"assets/Icons/pdf.png"_s;
    if (extension == u"docs"_s || extension == u"docx"_s || extension == u"doc"_s)
        return u"assets/Icons/word.png"_s;
    if (extension == u"pptx"_s || extension == u"ppt"_s)
        return u"assets/Icons/powerpoint.png"_s;
    if (extension == u"xlsx"_s || extension == u"xls"_s)
        return u"assets/Icons/excel.png"_s;
    return {};
}

bool uploadRefusedForSize(const QVariant &uploadResult)
{
    return uploadResult.typeId() == QMetaType::QVariantMap && uploadResult.toMap().value(u"status"_s).toInt() == 413;
}

bool uploadFailed(const AttachmentWidget &entry)
{
    return entry.uploaded && !entry.uploading && !entry.attachment->isUploaded();
}

bool uploadRetryable(const AttachmentWidget &entry)
{
    return uploadFailed(entry) && !uploadRefusedForSize(entry.attachment->uploadStatus);
}

QString attachmentFailureText(const QVariant &uploadResult, bool formVariant)
{
    if (uploadResult.typeId() == QMetaType::QVariantMap)
        return uploadResult.toMap().value(u"reason"_s).toString();
    if (uploadResult.typeId() != QMetaType::QString)
        return formVariant ? u"Attachment failed to upload"_s : u"Internet error"_s;
    const QString text = uploadResult.toString();
    if (text.contains(u"The field file exceeds its maximum permitted size of"_s)) {
        QStringList words = text.split(u' ');
        if (words.size() > 10) {
            bool ok = false;
            const double bytes = words[9].toDouble(&ok);
            if (ok) {
                words[9] = QString::number(bytes / 1000000, 'g', 15);
                words[10] = u"mega bytes"_s;
            }
        }
        return words.join(u' ');
    }
    if (formVariant && text.contains(u"Request Entity Too Large"_s))
        return u"Request Entity Too Large"_s;
    return text;
}

} // namespace orvane
