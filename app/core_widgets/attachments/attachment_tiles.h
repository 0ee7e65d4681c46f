#pragma once

// The tiles an issue's attachments are shown as, in the issue view's section
// and in the gallery page: at most nine (the ninth a "N +" tile when there
// are more), each with its preview.

#include "app/app_util/attachment_download/file_download.h"
#include "app/core/either.h"
#include "app/network/responses/issue_parts.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace orvane::issue_details {

using responses::issue_parts::Attachment;

struct AttachmentTiles {
    static int tileCount(int attachments) { return attachments > 9 ? 9 : attachments; }
    // "N +" for the ninth place when there are more than nine, else empty.
    static QString moreText(int attachments);
    // The asset picture of a file's kind, or empty.
    static QString kindPicture(const QString &mimeType, const QString &contentUrl, const QString &fileName);
    // [{kind: "attachment" | "more", index, id, filename, sizeText, mimeType,
    //   preview: "image" | "video" | "kind" | "icon", imageSource, kindPicture, play, text}]
    static QVariantList tilesFor(const QList<Attachment> &attachments);

    // After a tap's download: opens the file (asking first for a file that
    // runs programs), or tells through `toast` why there is none. A
    // cancelled download tells nothing.
    static void openDownloaded(const Attachment &attachment, const Either<DownloadFailure, QString> &result,
                               const std::function<void(const QString &)> &toast);
};

// The downloads the user started from tiles, by attachment id: how far each
// one is and the way to stop it.
class TileDownloads
{
public:
    bool running(const QString &id) const { return m_runs.contains(id); }
    bool isEmpty() const { return m_runs.isEmpty(); }
    QStringList ids() const { return m_runs.keys(); }
    // A new run at 0; its stop.
    std::shared_ptr<DownloadCancel> start(const QString &id);
    void update(const QString &id, qint64 received, qint64 total);
    // The progress callback of the run of `id`, for the object that holds
    // these downloads: moves the run on and emits the holder's `changed`
    // signal; nothing once the holder is gone or the run has ended.
    template <class Holder>
    FileDownload::Progress progressOf(Holder *holder, void (Holder::*changed)(), const QString &id)
    {
        return [alive = QPointer<Holder>(holder), this, changed, id](qint64 received, qint64 total) {
            if (!alive || !running(id))
                return;
            update(id, received, total);
            Q_EMIT(alive.data()->*changed)();
        };
    }
    void finish(const QString &id) { m_runs.remove(id); }
    // Stops the run of that id; false when none runs.
    bool cancel(const QString &id);
    // id -> the fraction received, or -1 while the total is not known.
    QVariantMap fractions() const;
    // id -> "<received> of <total>" (or only what was received), once the
    // download has told how far it is.
    QVariantMap texts() const;

private:
    struct Run {
        qint64 received = 0;
        qint64 total = -1;
        bool told = false;
        std::shared_ptr<DownloadCancel> cancel;
    };
    QHash<QString, Run> m_runs;
};

} // namespace orvane::issue_details
