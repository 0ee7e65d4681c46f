#include "app/core_widgets/attachments/attachment_tiles.h"

#include "app/app_util/attachment_download/attachment_cache.h"
#include "app/app_util/site_image_provider.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/labelled_alert_dialog.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

QString AttachmentTiles::moreText(int attachments)
{
    return attachments > 9 ? QString::number(attachments - 8) + u" +"_s : QString();
}

QString AttachmentTiles::kindPicture(const QString &mime, const QString &content, const QString &name)
{
    if (mime.contains(u"pdf"_s))
        return u"assets/Icons/pdf.png"_s;
    if (mime.contains(u"presentation"_s))
        return u"assets/Icons/powerpoint.png"_s;
    if (mime.contains(u"sheet"_s))
        return u"assets/Icons/excel.png"_s;
    if (mime.contains(u"document"_s) || mime.contains(u"msword"_s))
        return u"assets/Icons/word.png"_s;
    const QString voice = u"assets/Icons/voicerecord.png"_s;
    if (mime.contains(u"audio"_s) || content.contains(u".m4a"_s) || content.contains(u".flac"_s) ||
        name.contains(u".m4a"_s))
        return voice;
    for (const char16_t *ext : {u".wav", u".wma", u".aac", u".mp3"})
        if (content.contains(QString::fromUtf16(ext)))
            return voice;
    return {};
}

QVariantList AttachmentTiles::tilesFor(const QList<Attachment> &attachments)
{
    QVariantList out;
    const int total = int(attachments.size());
    const int shown = tileCount(total);
    for (int i = 0; i < shown; ++i) {
        if (i == 8 && total > 9) {
            out.push_back(QVariantMap{{u"kind"_s, u"more"_s}, {u"index"_s, i}, {u"text"_s, moreText(total)}});
            break;
        }
        const Attachment &a = attachments.at(i);
        QString preview = u"icon"_s;
        QString imageSource;
        const QString kind = kindPicture(a.mimeType, a.content, a.filename);
        if (a.mimeType.contains(u"image"_s)) {
            preview = u"image"_s;
            const QString url = a.mediaClientConfig ? AttachmentCache::mediaUrl(a) : a.thumbnail;
            if (a.mediaClientConfig)
                SiteImageProvider::setRequestHeaders(QUrl(url), AttachmentCache::mediaHeaders(a));
            if (!url.isEmpty()) {
                SiteImageRequest request;
                request.url = QUrl(url);
                request.cover = true;
                if (request.url.isValid() && !request.url.host().isEmpty())
                    imageSource = u"image://site/"_s + SiteImageProvider::encodeId(request);
            }
        } else if (a.mimeType.contains(u"video"_s)) {
            preview = u"video"_s; // the first frame, once made
        } else if (!kind.isEmpty()) {
            preview = u"kind"_s;
        }
        out.push_back(QVariantMap{{u"kind"_s, u"attachment"_s},
                                  {u"index"_s, i},
                                  {u"id"_s, a.id},
                                  {u"filename"_s, a.filename},
                                  {u"sizeText"_s, formatAttachmentSize(a.size)},
                                  {u"mimeType"_s, a.mimeType},
                                  {u"preview"_s, preview},
                                  {u"imageSource"_s, imageSource},
                                  {u"kindPicture"_s, kind},
                                  {u"play"_s, a.mimeType.contains(u"mp4"_s)}});
    }
    return out;
}

void AttachmentTiles::openDownloaded(const Attachment &attachment, const Either<DownloadFailure, QString> &result,
                                     const std::function<void(const QString &)> &toast)
{
    const auto texts = localization::AppLocalization::current();
    if (result.isLeft()) {
        if (result.leftValue().kind != DownloadFailure::Kind::Cancelled && toast)
            toast(result.leftValue().text());
        return;
    }
    const QString path = result.rightValue();
    const QString folder = QFileInfo(path).absolutePath();
    if (FileOpener::isExecutableType(attachment.filename)) {
        labelledAlertDialog(
            attachment.filename,
            texts->text(u"openProgramFileQuestion"_s,
                        u"This file can run programs on your computer. Open it only if you trust it. Open it now?"_s),
            [path, folder] { FileOpener::open(path, folder); }, u"cancel"_s, u"Cancel"_s, u"open"_s, u"Open"_s);
        return;
    }
    if (!FileOpener::open(path, folder) && toast)
        toast(texts->text(u"cannotOpenAttachment"_s, u"No application opens this file"_s));
}

std::shared_ptr<DownloadCancel> TileDownloads::start(const QString &id)
{
    Run run;
    run.cancel = std::make_shared<DownloadCancel>();
    m_runs.insert(id, run);
    return run.cancel;
}

void TileDownloads::update(const QString &id, qint64 received, qint64 total)
{
    const auto it = m_runs.find(id);
    if (it == m_runs.end())
        return;
    it->received = received;
    it->total = total;
    it->told = true;
}

bool TileDownloads::cancel(const QString &id)
{
    const auto it = m_runs.find(id);
    if (it == m_runs.end())
        return false;
    const auto stop = it->cancel;
    if (stop)
        stop->cancel();
    return true;
}

QVariantMap TileDownloads::fractions() const
{
    QVariantMap out;
    for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it)
        out.insert(it.key(), it->total > 0 ? std::min(1.0, double(it->received) / double(it->total)) : -1.0);
    return out;
}

QVariantMap TileDownloads::texts() const
{
    const auto texts = localization::AppLocalization::current();
    QVariantMap out;
    for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it) {
        if (!it->told)
            continue; // a copy found in the cache opens before anything is told
        const QString received = formatAttachmentSize(it->received);
        out.insert(it.key(), it->total > 0 ? texts->text(u"downloadReceivedOf"_s, u"%1 of %2"_s)
                                                 .arg(received, formatAttachmentSize(it->total))
                                           : received);
    }
    return out;
}

} // namespace orvane::issue_details
