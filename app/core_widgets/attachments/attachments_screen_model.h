#pragma once

// The attachments gallery, a full page of tiles in one of two modes.
// Field mode: every picked file of an attachment field; deleting and editing
// change the field, and each change is posted to the form at once.
// Issue mode: an issue's attachments; a tap downloads the file into the
// account's cache (with its progress) and opens it, a confirmed deletion
// removes it on the site, and the page hands back the list less the
// attachments whose deletion the site confirmed.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core_widgets/attachments/attachment_tiles.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/network/responses/issue_parts.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::fields {
class FieldFormScope;
}

namespace orvane::attachments {

using responses::issue_parts::Attachment;

class AttachmentsScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the attachment field and the issue view")
    Q_PROPERTY(bool issueMode READ issueMode CONSTANT)
    // Field mode: AttachmentWidget::toViewMap (sheet layout) plus "index".
    // Issue mode: {index, id, filename, sizeText, mimeType, preview, imageSource, kindPicture, play}.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // attachment id → fraction received (-1 while the total is unknown),
    // while it downloads; and "<received> of <total>" for each.
    Q_PROPERTY(QVariantMap downloads READ downloads NOTIFY downloadsChanged)
    Q_PROPERTY(QVariantMap downloadTexts READ downloadTexts NOTIFY downloadsChanged)
    // attachment id → file URL of a video's first frame, once made.
    Q_PROPERTY(QVariantMap videoThumbs READ videoThumbs NOTIFY videoThumbsChanged)
    // Issue mode: a deletion waits for the site's answer (not while the site
    // is read back).
    Q_PROPERTY(bool deleteWaits READ deleteWaits NOTIFY changed)

public:
    explicit AttachmentsScreenModel(QObject *parent = nullptr);

    void setFieldMode(std::shared_ptr<fields::AttachmentFieldModel> field, int position, fields::FieldFormScope *scope);
    // `issueKey`: the issue the attachments are of (read back after a lost answer).
    void setIssueMode(QList<Attachment> attachments, QString issueKey = {});

    bool issueMode() const { return m_issueMode; }
    QVariantList tiles() const;
    QVariantMap downloads() const { return m_downloads.fractions(); }
    QVariantMap downloadTexts() const { return m_downloads.texts(); }
    QVariantMap videoThumbs() const { return m_videoThumbs; }
    bool deleteWaits() const { return !m_deleteWaits.isEmpty(); }
    // Issue mode: the list handed back to the issue view.
    const QList<Attachment> &handedBack() const { return m_handedBack; }

    // Field mode: removes the entry; issue mode: deletes the attachment on
    // the site (after the page's confirmation).
    Q_INVOKABLE QCoro::QmlTask remove(int index);
    // Field mode: the image editor for a picture entry.
    Q_INVOKABLE QCoro::QmlTask edit(int index);
    // Issue mode: the cached copy, else a download, then opening it.
    Q_INVOKABLE QCoro::QmlTask open(int index);
    // Issue mode: stops the tile's download; nothing is kept of it.
    Q_INVOKABLE void cancel(int index);
    // Issue mode: Cancel on the page's notice of a long wait. It stops
    // waiting for every deletion under way, not the deletions; the issue's
    // attachments are then read back for each.
    Q_INVOKABLE void stopWaiting();

    // The coroutines behind remove(), edit() and open().
    QCoro::Task<> removeAt(int index);
    QCoro::Task<> editAt(int index);
    QCoro::Task<> openAt(int index);

    // Pushes the gallery page for the model; completes when the page is left.
    static QCoro::Task<> push(AttachmentsScreenModel *model);
    // Where the page's toasts go (tests); empty: the toast bar.
    static void setToastSinkForTests(std::function<void(const QString &)> sink);

signals:
    void changed();
    void downloadsChanged();
    void videoThumbsChanged();

private:
    QCoro::Task<> editTask(quint64 key);
    QCoro::Task<> openTask(Attachment attachment);
    void postField();
    QCoro::Task<> loadVideoThumb(Attachment attachment);

    bool m_issueMode = false;
    QString m_issueKey;
    std::shared_ptr<fields::AttachmentFieldModel> m_field;
    int m_position = 0;
    QPointer<fields::FieldFormScope> m_scope;
    QList<Attachment> m_tilesShown;
    QList<Attachment> m_handedBack;
    issue_details::TileDownloads m_downloads;
    QVariantMap m_videoThumbs;
    QSet<QString> m_deleting;
    // The waits of the deletions under way, by attachment id.
    QHash<QString, std::shared_ptr<lost_answer::WriteWait>> m_deleteWaits;
};

} // namespace orvane::attachments
