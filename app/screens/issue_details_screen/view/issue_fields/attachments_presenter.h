#pragma once

// What the attachments section shows and does: at most nine tiles (the ninth
// a "N +" tile when there are more), the preview of each, opening a file
// from the local cache or after a download with its progress, "Add" and
// deletion.
//
// Cache: one folder per account and attachment id under the cached-files
// folder. In it a downloaded file is kept twice: under its name key (the MD5
// of the lookup name before its last ".", then that extension) and under its
// content key (the SHA-256 of its bytes, then the extension). An extension is
// kept only when it is 1 to 16 letters or digits. Files are written 0600.

#include "app/core/either.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_types.h"
#include "app/network/responses/issue_parts.h"

#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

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

    using Progress = std::function<void(double fraction)>;
    // Downloads into memory (progress per chunk), then writes both copies.
    // Right: the path to open; left: "Failed to download file" (nothing written).
    static QCoro::Task<Either<QString, QString>> download(Attachment attachment, QString folder, bool isCloud,
                                                          Progress progress,
                                                          std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // The cached copy or a fresh download into the account's folder.
    static QCoro::Task<Either<QString, QString>> open(Attachment attachment, Progress progress);
    // The file URL of a video attachment's first frame (JPEG, quality 33, no
    // size limit): the video is taken from the cache, else fetched into it
    // with the account's credential, then the thumbnailer makes the frame
    // (and keeps it). Empty for no video, a failed fetch or no frame.
    static QCoro::Task<QString> videoThumbnail(Attachment attachment);
};

class AttachmentsPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The section's field map (IssueSectionsModel::fieldMap).
    Q_PROPERTY(QVariantMap field READ field WRITE setField NOTIFY changed)
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY issueKeyChanged)
    Q_PROPERTY(orvane::issue_details::IssueDetailsScreenBloc *detailsBloc READ detailsBloc WRITE setDetailsBloc NOTIFY
                   detailsBlocChanged)
    // [{kind: "attachment" | "more", index, id, filename, sizeText, mimeType,
    //   preview: "image" | "video" | "kind" | "icon", imageSource, kindPicture, play, text}]
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // attachment id → fraction received, for the tiles downloading now.
    Q_PROPERTY(QVariantMap downloads READ downloads NOTIFY downloadsChanged)
    // attachment id → file URL of a video's first frame, once made.
    Q_PROPERTY(QVariantMap videoThumbs READ videoThumbs NOTIFY videoThumbsChanged)

public:
    explicit AttachmentsPresenter(QObject *parent = nullptr);

    QVariantMap field() const { return m_field; }
    void setField(const QVariantMap &field);
    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);
    IssueDetailsScreenBloc *detailsBloc() const { return m_detailsBloc; }
    void setDetailsBloc(IssueDetailsScreenBloc *bloc);
    QVariantList tiles() const { return m_tiles; }
    int count() const { return int(m_attachments.size()); }
    QVariantMap downloads() const { return m_downloads; }
    QVariantMap videoThumbs() const { return m_videoThumbs; }

    // Opens the tile's file; a tap while it downloads is ignored.
    Q_INVOKABLE void open(int index);
    // After a confirmed deletion.
    Q_INVOKABLE void remove(int index);
    // The attachment sheet; when its uploads are done the attachments load again.
    Q_INVOKABLE QCoro::QmlTask add();
    // The height of the three-column grid for the tiles shown (narrow windows).
    Q_INVOKABLE static int gridHeight(int tileCount);
    // The gallery of every attachment (the "N +" tile); the attachments it
    // deleted leave the section when it closes.
    Q_INVOKABLE QCoro::QmlTask openGallery();

    // --- the rules, for tests ---
    static int tileCount(int attachments) { return attachments > 9 ? 9 : attachments; }
    // "N +" for the ninth place when there are more than nine, else empty.
    static QString moreText(int attachments);
    // The asset picture of a file's kind, or empty.
    static QString kindPicture(const QString &mimeType, const QString &contentUrl, const QString &fileName);
    static QVariantList tilesFor(const QList<Attachment> &attachments);
    static QList<Attachment> parse(const QVariant &value);

Q_SIGNALS:
    void changed();
    void issueKeyChanged();
    void detailsBlocChanged();
    void downloadsChanged();
    void videoThumbsChanged();
    // An event went to the issue view's bloc (its name).
    void eventSent(const QString &name);

private:
    QCoro::Task<> openTask(Attachment attachment);
    QCoro::Task<> addTask();
    QCoro::Task<> galleryTask();
    QCoro::Task<> loadVideoThumb(Attachment attachment);

    QVariantMap m_field;
    QString m_issueKey;
    QList<Attachment> m_attachments;
    QVariantList m_tiles;
    QVariantMap m_downloads;
    QVariantMap m_videoThumbs;
    QSet<QString> m_thumbsAsked;
    QPointer<IssueDetailsScreenBloc> m_detailsBloc;
};

} // namespace orvane::issue_details
