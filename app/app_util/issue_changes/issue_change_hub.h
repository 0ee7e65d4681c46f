#pragma once

// The one place that hears of a change to an issue and tells every view that
// shows it. The REST client reports each write the site accepted (an edit,
// an assignment, a transition, a comment, a work log, an upload, watchers, a
// link, a remote link, a new issue); a view that made a change the request
// does not name by issue (an attachment or a link deleted by its id)
// announces it itself. Changes are delivered on the next turn of the event
// loop, one per issue however many writes touched it in the meantime; a view
// that shows the issue reads it again (the site's answers to these writes do
// not carry the issue as it now is) and takes what changed in place.

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

struct IssueChange {
    QString site; // the base URL of the account the change was made on
    QString key;  // the issue's key or id, as the write named it
    bool created = false;
    bool removed = false;
    // The view that made the change and shows it already (through its own
    // events, and those of the view paired with it); none when unknown.
    const QObject *origin = nullptr;
};

class IssueChangeHub : public QObject
{
    Q_OBJECT

public:
    static IssueChangeHub *instance();

    // A change of the issue `keyOrId` on the current account's site.
    void announce(const QString &keyOrId, bool created = false, bool removed = false,
                  const QObject *origin = nullptr);
    // `origin` is about to write to the issue and shows the outcome itself:
    // the next write heard for it is announced as the origin's.
    void claim(const QString &keyOrId, const QObject *origin);
    // The write `origin` claimed is over: a claim no write took lapses.
    void release(const QString &keyOrId, const QObject *origin);
    // A request (with the body sent) the site answered (status and body): the
    // change it made, if it names an issue of the current account's site.
    void heardWrite(const QString &method, const QString &url, int status, const QByteArray &sent,
                    const QByteArray &answer);

    // The issue a write of that method, URL and answer changed; absent when it
    // names none. `created` is set for a new issue.
    static std::optional<IssueChange> changeOfWrite(const QString &method, const QString &url, const QString &siteBase,
                                                    const QByteArray &body);
    // Whether the change is about the issue with this key or id on the
    // current account's site.
    static bool concerns(const IssueChange &change, const std::optional<QString> &key,
                         const std::optional<QString> &id);

Q_SIGNALS:
    void issueChanged(const orvane::IssueChange &change);

private:
    explicit IssueChangeHub(QObject *parent = nullptr);
    void deliver();

    QList<IssueChange> m_pending;
    QList<QPair<QString, const QObject *>> m_claims;
    bool m_scheduled = false;
};

} // namespace orvane
