#pragma once

// A write whose answer was lost: the request may have reached the site, and
// no answer came back (the connection closed, the wait ran out, the user
// stopped waiting). Its outcome is not known, so nothing is told until the
// site is read back: it holds the write, it does not, or the read-back failed
// too and the outcome stays unknown (the user is asked to look again).
//
// A screen takes a WriteWatch before its write; when the write fails without
// an answer of the site, the watch tells whether that write lost its answer,
// and readBack asks the site what it now holds.

#include <QCoro/QCoroTask>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::lost_answer {

enum class Verdict { Held, NotHeld, Unknown };

// The writes whose lost answer is told in words of their own.
enum class Write {
    CommentAdd,
    CommentEdit,
    CommentDelete,
    WorklogAdd,
    Transition,
    Assign,
    Watchers,
    Vote,
    LinkAdd,
    LinkDelete,
    RemoteLinkAdd,
    WorklogEdit,
    WorklogDelete,
    AttachmentAdd,
    AttachmentDelete,
    FieldEdit,
    WorklogMove,
};

class WriteWatch
{
public:
    // `urlPart`: a part of the write's address that names it (its issue and
    // resource, "/issue/DEMO-1/comment").
    explicit WriteWatch(QString urlPart);
    // Whether a write to such an address lost its answer since the watch was
    // taken, or the user stopped waiting for it.
    bool answerLost() const;
    // The user stopped waiting for the write (Cancel on its wait): its
    // answer is as good as lost.
    void waitStopped() { m_stopped = true; }
    bool waitWasStopped() const { return m_stopped; }

private:
    quint64 m_count;
    QString m_urlPart;
    bool m_stopped = false;
};

// Asks the site once: `holds` reads it back and resolves to whether it now
// holds the write; a read-back that fails gives Unknown.
QCoro::Task<Verdict> readBack(std::function<QCoro::Task<bool>()> holds);

// What the user reads for a verdict. After the user stopped waiting, a site
// that does not hold the write may still take it: the words say so instead
// of asking for the write again.
QString words(Write write, Verdict verdict, bool waitStopped = false);

// Reads `path` of the signed-in site ("/rest/api/2/issue/DEMO-1?fields=assignee")
// and tells whether `holds` finds the write in its answer (an object). A
// failed read throws.
QCoro::Task<bool> siteHolds(QString path, std::function<bool(const QJsonObject &)> holds);
// The same for a path whose answer is a list ("/rest/api/2/issue/DEMO-1/remotelink").
QCoro::Task<bool> siteListHolds(QString path, std::function<bool(const QJsonArray &)> holds);

// Whether a list field of an issue read back (`attachment`, `issuelinks`)
// holds an entry with this id.
bool issueListHoldsId(const QJsonObject &issue, const QString &field, const QString &id);

// Whether an issue read back (with its `issuelinks`) links the other issue by
// the link type (either way round).
bool issueLinksTo(const QJsonObject &issue, const QString &linkTypeId, const QString &otherKey);

// Whether `held` (read back from the site) carries `sent` (what a write sent):
// every member of a sent object is in the held one with a value it carries,
// a sent list has as many elements each carried by its namesake, numbers are
// equal as numbers, a sent null is carried by null or by nothing.
bool carries(const QJsonValue &held, const QJsonValue &sent);

// Whether an issue read back (`fields` as the site gives them) holds what an
// edit sent in its body: each of the body's `fields` is carried, and each
// `update` operation's value is carried by its field ("set", "edit") or is in
// its list ("add") or not ("remove").
bool issueHoldsEdit(const QJsonObject &issue, const QJsonObject &body);

struct Outcome {
    Verdict verdict;
    QString words; // what is told for it
};

// After a write failed: when the watch says its answer was lost, the site is
// read back by `holds` and the outcome is what it holds; otherwise none (the
// failure is told as it came).
QCoro::Task<std::optional<Outcome>> outcomeAfterFailure(WriteWatch watch, Write write,
                                                        std::function<QCoro::Task<bool>()> holds);

// The same for a change of the issue `issueKey` read back at `path` of the
// site: when the site holds it, the issue's views are told to read it again.
QCoro::Task<std::optional<Outcome>> issueOutcomeAfterFailure(QString issueKey, WriteWatch watch, Write write,
                                                             QString path,
                                                             std::function<bool(const QJsonObject &)> holds);

// Where an issue's common change is read back and how it is found there.
struct IssueReadBack {
    QString path;
    std::function<bool(const QJsonObject &)> holds;
};
// The assignee is the user (by account id or name; "-1" by both: nobody).
IssueReadBack assigneeReadBack(const QString &issueKey, const QString &accountId, const QString &name);
// The vote of the user is the other way round from `hadVoted`.
IssueReadBack voteReadBack(const QString &issueKey, bool hadVoted);
// The user's watch is the other way round from `wasWatching`.
IssueReadBack watchReadBack(const QString &issueKey, bool wasWatching);

// The ids of the issue's attachments now; none when they could not be read.
QCoro::Task<std::optional<QSet<QString>>> attachmentIdsNow(QString issueKey);
// After an upload of `fileName` lost its answer: the attachment of that name
// the issue now holds that was not among `known` (its ids before the upload),
// none when it holds none. Throws when it could not be read or `known` is none.
QCoro::Task<std::optional<QJsonObject>> uploadedAttachment(QString issueKey, QString fileName,
                                                           std::optional<QSet<QString>> known);

// Whether it holds such an attachment.
QCoro::Task<bool> uploadHeld(QString issueKey, QString fileName, std::optional<QSet<QString>> known);

// The issue has the status `statusId`.
IssueReadBack statusReadBack(const QString &issueKey, const QString &statusId);

QCoro::Task<std::optional<Outcome>> issueOutcomeAfterFailure(QString issueKey, WriteWatch watch, Write write,
                                                             IssueReadBack readBack);

} // namespace orvane::lost_answer
