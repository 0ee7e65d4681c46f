#pragma once

// What the attachments section shows and does: at most nine tiles (the ninth
// a "N +" tile when there are more), the preview of each, opening a file
// from the local cache or after a download with its progress, "Add" and
// deletion. Where the files are kept: AttachmentCache.

#include "app/app_util/attachment_download/attachment_cache.h"
#include "app/core_widgets/attachments/attachment_tiles.h"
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

class AttachmentsPresenter : public QObject, public AttachmentTiles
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
    // attachment id → fraction received (-1 while the total is unknown), for
    // the tiles downloading now; and "<received> of <total>" for each.
    Q_PROPERTY(QVariantMap downloads READ downloads NOTIFY downloadsChanged)
    Q_PROPERTY(QVariantMap downloadTexts READ downloadTexts NOTIFY downloadsChanged)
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
    QVariantMap downloads() const { return m_downloads.fractions(); }
    QVariantMap downloadTexts() const { return m_downloads.texts(); }
    QVariantMap videoThumbs() const { return m_videoThumbs; }

    // Opens the tile's file; a tap while it downloads is ignored.
    Q_INVOKABLE void open(int index);
    // Stops the tile's download; nothing is kept of it.
    Q_INVOKABLE void cancel(int index);
    // After a confirmed deletion.
    Q_INVOKABLE void remove(int index);
    // The attachment sheet; when its uploads are done the attachments load again.
    Q_INVOKABLE QCoro::QmlTask add();
    // The least height of the three-column grid for the tiles shown (narrow
    // windows); the grid grows where its rows need more.
    Q_INVOKABLE static int gridHeight(int tileCount);
    // The gallery of every attachment (the "N +" tile); the attachments it
    // deleted leave the section when it closes.
    Q_INVOKABLE QCoro::QmlTask openGallery();

    // --- the rules, for tests (the tile rules: AttachmentTiles) ---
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
    TileDownloads m_downloads;
    QVariantMap m_videoThumbs;
    QSet<QString> m_thumbsAsked;
    QPointer<IssueDetailsScreenBloc> m_detailsBloc;
};

} // namespace orvane::issue_details
