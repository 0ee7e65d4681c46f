#pragma once

// The attachment sheet's state: the listed tiles, the upload runs (one file
// after another), the retry state and the drop hover. In the hand-back mode
// Upload returns the tiles without sending anything.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

struct AttachmentSheetOptions {
    bool returnAttachments = false;
    // The key of the confirm button's text; empty: "upload".
    QString uploadText;
    std::function<void()> updateSingleIssueCard;
    std::function<void()> updateAttachmentFiled;
    std::function<void(const AttachmentWidget &)> updateToolbar;
};

class AttachmentSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CommonFunctions::attachmentBottomSheet")
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool showRetry READ showRetry NOTIFY changed)
    Q_PROPERTY(bool canUpload READ canUpload NOTIFY changed)
    Q_PROPERTY(bool dragHover READ dragHover NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    // An upload's file has gone out in full and it waits for the site's
    // answer (not while the site is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(QString uploadText READ uploadText CONSTANT)
public:
    AttachmentSheetModel(QString issueKey, AttachmentSheetOptions options, QObject *parent = nullptr);

    QVariantList tiles() const;
    int count() const { return int(m_attachments.size()); }
    // A file failed for a reason that sending again may overcome.
    bool showRetry() const { return m_showRetry; }
    // A file is waiting to be sent: neither uploaded nor refused for its size.
    bool canUpload() const;
    bool dragHover() const { return m_dragHover; }
    bool running() const { return m_running; }
    bool waiting() const { return m_wait != nullptr && m_wait->bodySent(); }
    QString uploadText() const { return m_options.uploadText.isEmpty() ? QStringLiteral("upload") : m_options.uploadText; }
    const QList<AttachmentWidget> &attachments() const { return m_attachments; }

    Q_INVOKABLE void attachView(QQuickItem *view);
    Q_INVOKABLE void attachFiles();
    Q_INVOKABLE void setDragHover(bool hover);
    // File URLs or paths, in the order delivered.
    Q_INVOKABLE void dropFiles(const QVariantList &urls);
    Q_INVOKABLE void deleteTile(int index);
    Q_INVOKABLE void editTile(int index);
    Q_INVOKABLE void upload();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void cancel();
    // Cancel on the notice of an upload that waits for its answer: stops
    // waiting, not the upload; the issue's attachments are then read back.
    Q_INVOKABLE void stopWaiting();

    // The editor page's bytes for an image; nothing when cancelled. Tests install their own.
    using ImageEditor = std::function<QCoro::Task<std::optional<QByteArray>>(QByteArray)>;
    static void setImageEditor(ImageEditor editor);
    // The installed editor, else the image editor page pushed over the current page.
    static QCoro::Task<std::optional<QByteArray>> runImageEditor(QByteArray bytes);

signals:
    void changed();

private:
    QCoro::Task<> pick();
    QCoro::Task<> edit(quint64 key);
    QCoro::Task<> run();
    void startRun(bool logEvent);
    void close(const QVariant &value);
    qsizetype indexOfKey(quint64 key) const;

    QString m_issueKey;
    AttachmentSheetOptions m_options;
    QList<AttachmentWidget> m_attachments;
    QList<AttachmentWidget> m_batch;
    QList<quint64> m_uploadedBySheet;
    int m_failedCount = 0;
    bool m_showRetry = false;
    bool m_dragHover = false;
    bool m_running = false;
    bool m_closed = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the upload under way
    QPointer<QQuickItem> m_view;
};

} // namespace orvane
