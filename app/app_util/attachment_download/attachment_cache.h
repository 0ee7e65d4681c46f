#pragma once

// Where an attachment of an issue is kept on this machine, and its download.
//
// Cache: one folder per account and attachment id under the cached-files
// folder. In it a downloaded file is kept twice: under its name key (the MD5
// of the lookup name before its last ".", then that extension) and under its
// content key (the SHA-256 of its bytes, then the extension). An extension is
// kept only when it is 1 to 16 letters or digits. Files are written 0600.

#include "app/app_util/attachment_download/file_download.h"
#include "app/core/either.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_types.h"
#include "app/network/responses/issue_parts.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::issue_details {

using responses::issue_parts::Attachment;

// The cache names and the download of one attachment.
class AttachmentCache
{
public:
    // The MD5 (lowercase hex) of the name up to its last ".", then the safe
    // extension with its dot; a name without a dot: the MD5 of all of it.
    static QString generateMd5(const QString &name);
    // When a file exists at the path: the SHA-256 of its bytes and the safe
    // extension of `name`; otherwise the path's last component.
    static QString hashFileContent(const QString &path, const QString &name);
    // ".png" for "a.b.png"; empty for no dot or an extension that is not 1 to
    // 16 letters or digits.
    static QString safeExtension(const QString &name);
    // <root>/<account folder>/<attachment id, letters and digits only>.
    static QString folderFor(const QString &root, const network::ActiveAccount &account, const QString &attachmentId);

    // The address a tile opens: the media URL with a media configuration,
    // else the content URL.
    static QString address(const Attachment &attachment);
    // The media URL of the preview or download of an attachment with a media
    // configuration: <mediaBaseUrl>/file/<fileId>/artifact/<image.png or image.jpg>/binary.
    static QString mediaUrl(const Attachment &attachment);
    // "Authorization: Bearer <token>" and "X-Client-Id: <clientId>".
    static network::HeaderMap mediaHeaders(const Attachment &attachment);
    // The headers a request to `url` carries: the media headers only on the
    // media base URL's origin, the account's credential only on its own.
    static network::HeaderMap headersFor(const QUrl &url, const Attachment &attachment);
    // The name the cache looks the attachment up by.
    static QString lookupName(const Attachment &attachment, bool isCloud);
    // The cached copy to open, when the folder holds one.
    static std::optional<QString> cachedCopy(const QString &folder, const Attachment &attachment, bool isCloud);

    using Progress = FileDownload::Progress;
    // Streams the file into the folder (FileDownload), then keeps it under
    // both names. Right: the path to open; left: why it failed (nothing kept).
    static QCoro::Task<Either<DownloadFailure, QString>> download(Attachment attachment, QString folder, bool isCloud,
                                                                  Progress progress,
                                                                  std::shared_ptr<DownloadCancel> cancel = {});
    // The cached copy or a fresh download into the account's folder.
    static QCoro::Task<Either<DownloadFailure, QString>> open(Attachment attachment, Progress progress,
                                                              std::shared_ptr<DownloadCancel> cancel = {});
    // The file URL of a video attachment's first frame (JPEG, quality 33, no
    // size limit): the video is taken from the cache, else streamed into it
    // with the account's credential, then the thumbnailer makes the frame
    // from the file (and keeps it). Empty for no video, a failed fetch or no
    // frame; a video that gave none is not asked for again while the
    // application runs (until its attachment changes).
    static QCoro::Task<QString> videoThumbnail(Attachment attachment);
};

} // namespace orvane::issue_details
