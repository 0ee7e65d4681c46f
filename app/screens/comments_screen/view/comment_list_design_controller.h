#pragma once

// The C++ side of one comment of the thread (CommentListDesign.qml): the
// shown name and dates, the body split into parts (Markdown for a part with
// a picture or a link, rich text otherwise), link taps (attachments fetched
// into the account's cached-files folder and opened, a cached one opened at
// once; web pages to the browser) and the Copy action.

#include "app/app_util/attachment_download/file_download.h"
#include "app/network/app_service/active_account.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::comments {

class CommentListDesignController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString renderedBody READ renderedBody WRITE setRenderedBody NOTIFY bodyChanged)
    Q_PROPERTY(QString created READ created WRITE setCreated NOTIFY createdChanged)
    // {kind: "markdown", text} or {kind: "html", html}, in order.
    Q_PROPERTY(QVariantList bodyParts READ bodyParts NOTIFY bodyChanged)
    Q_PROPERTY(QString relativeDate READ relativeDate NOTIFY createdChanged)
    Q_PROPERTY(QString absoluteDate READ absoluteDate NOTIFY createdChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY downloadChanged)
    Q_PROPERTY(double progress READ progress NOTIFY downloadChanged)
    // "<received> of <total>" (or what was received) while a link's file downloads.
    Q_PROPERTY(QString progressText READ progressText NOTIFY downloadChanged)

public:
    explicit CommentListDesignController(QObject *parent = nullptr);

    QString renderedBody() const { return m_renderedBody; }
    void setRenderedBody(const QString &html);
    QString created() const { return m_created; }
    void setCreated(const QString &created);
    QVariantList bodyParts() const { return m_parts; }
    QString relativeDate() const;
    QString absoluteDate() const;
    bool downloading() const { return m_downloading; }
    double progress() const { return m_progress; }
    QString progressText() const { return m_progressText; }
    // Stops the link's download that runs; nothing is kept of it.
    Q_INVOKABLE void cancelDownload();

    Q_INVOKABLE static QString truncateString(const QString &text);
    // What a tap on a link of the body does (href as written, the link's text).
    Q_INVOKABLE void handleLinkTap(const QString &href, const QString &text);
    // The whole body as Markdown on the clipboard, then the toast.
    Q_INVOKABLE void copyBody();
    // The delete confirmation; its Delete button sends DeleteComment (the
    // thread shows "Comment deleted successfully" once the bloc reports it).
    Q_INVOKABLE void confirmDelete(const QString &issueKey, const QString &commentId);

    // --- the rules, for tests ---
    static QVariantList processHtmlData(const QString &html, const network::ActiveAccount &account);
    // The time from `created` to `now` in words ("5 minutes ago").
    static QString relativeTime(const QDateTime &created, const QDateTime &now);
    static QDateTime parseCreated(const QString &created);

    enum class LinkAction { DownloadByPathName, DownloadByReplyName, OpenInBrowser, Refuse };
    struct LinkTarget {
        LinkAction action = LinkAction::Refuse;
        QUrl url;
        QString attachmentId; // empty when the address names none
        QString fileName;     // the path name's file (DownloadByPathName)
    };
    static LinkTarget resolveLink(const QString &href, const network::ActiveAccount &account);

Q_SIGNALS:
    void bodyChanged();
    void createdChanged();
    void downloadChanged();

private:
    QCoro::Task<> download(LinkTarget target);
    void setDownload(bool downloading, double progress);

    QString m_renderedBody;
    QString m_created;
    QVariantList m_parts;
    bool m_downloading = false;
    double m_progress = 0;
    QString m_progressText;
    std::shared_ptr<DownloadCancel> m_cancel;
};

} // namespace orvane::comments
