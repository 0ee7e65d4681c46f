#pragma once

// The comment thread of the issue on screen: loads, adds, edits and deletes
// comments and records which comment is in edit mode. One app-wide instance
// (BlocRegistry). Handlers run concurrently and interleave at their waits;
// every state carries a new revision, so a state with the same content as the
// one before is still delivered. A failed add, edit or delete shows one toast
// and returns to the last loaded list. A load answered for another issue than
// the latest one asked for is dropped.

#include "app/core/bloc/bloc.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/network/responses/comment_list.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::comments {

using CommentList = responses::comment_list::CommentList;

// The moment of a comment's "created" text: Jira's
// "2024-01-02T10:00:00.000+0000" (also with "+01:00" or "Z"); invalid when
// the text is none of these.
QDateTime commentCreatedTime(const QString &created);

struct EditModeModel {
    QString renderedBody;
    QString issueKey;
    QString commentId;
    std::optional<QString> projectType;
    bool hasVisibility = false;
    std::optional<QString> visibilityValue;
    bool isInternal = false;
    bool operator==(const EditModeModel &) const = default;
};

struct RequestComments {
    QString issueKey;
    // Read again with the edit page that is open kept open, its text as the
    // user left it (no placeholder between).
    bool keepEditOpen = false;
};
struct AddComment {
    QString issueKey;
    QString body;
    bool internal = false;
    QString visibility;
    std::function<void()> onSuccess;
};
struct EditComment {
    QString issueKey{};
    QString commentId{};
    QString body{};
    bool internal = false;
    QString visibility{};
    // Told whether the site took the edit; a refused edit reopens the
    // comment's edit mode.
    std::function<void(bool saved)> onDone{};
    // Whether the user changed the edit since it was sent (its page still
    // open): an answer that comes after they stopped waiting then leaves the
    // page open with what they typed.
    std::function<bool()> editedSince{};
};
struct DeleteComment {
    QString issueKey;
    QString commentId;
};
struct SetEditMode {
    bool isEditing = false;
    std::optional<EditModeModel> editModeModel;
};
using CommentsEvent = std::variant<RequestComments, AddComment, EditComment, DeleteComment, SetEditMode>;

struct CommentsInitial {
    int revision = 0;
    bool operator==(const CommentsInitial &) const = default;
};
struct LoadComments {
    int revision = 0;
    bool operator==(const LoadComments &) const = default;
};
struct CommentsLoaded {
    QList<CommentList> comments;
    // The ids of the comments of the reply that could not be read and were left out.
    QStringList unreadable;
    bool isEditing = false;
    std::optional<EditModeModel> editModeModel;
    std::optional<QString> changedCommentId;
    // A comment of the composer is on its way to the site (the draft stays shown).
    bool sending = false;
    // The comments whose edit (its page stays open) or deletion is on its way.
    QStringList savingIds;
    QStringList deletingIds;
    int revision = 0;
    // The same comments and changed id with the given model (the old one when
    // none is given) and edit flag.
    CommentsLoaded copyWith(std::optional<EditModeModel> model, bool editing, int newRevision) const;
    bool operator==(const CommentsLoaded &) const = default;
};
struct ErrorLoadingComments {
    QString message;
    int revision = 0;
    bool operator==(const ErrorLoadingComments &) const = default;
};
using CommentsState = std::variant<CommentsInitial, LoadComments, CommentsLoaded, ErrorLoadingComments>;

// The calls the bloc makes (JiraRepositories by default).
struct CommentsServices {
    std::function<QCoro::Task<responses::comment_list::CommentPage>(QString issueKey)> getAllComments;
    std::function<QCoro::Task<CommentList>(QString issueKey, QString body, bool internal, QString visibility)>
        addAComment;
    std::function<QCoro::Task<CommentList>(QString issueKey, QString id, QString body, bool internal,
                                           QString visibility)>
        editComment;
    std::function<QCoro::Task<bool>(QString issueKey, QString id)> deleteComment;
    std::function<void(QString)> showToast;
};

class CommentsBloc : public bloc::Bloc<CommentsEvent, CommentsState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CommentsBloc comes from the bloc registry")
    // The issue of the thread shown last (several thread views share this
    // bloc): only that view reads its own thread again when a state of
    // another issue arrives, so two views never take turns reloading.
    Q_PROPERTY(QString frontIssueKey READ frontIssueKey WRITE setFrontIssueKey NOTIFY frontIssueKeyChanged)

public:
    explicit CommentsBloc(CommentsServices services = {}, QObject *parent = nullptr);

    Q_INVOKABLE void requestComments(const QString &issueKey) { add(RequestComments{issueKey}); }
    // Whether the thread of `issueKey` was read from the site a moment ago
    // (and not written since): a view made again for the same open (beside a
    // list the issue view is made anew a frame after the tap) takes that read
    // instead of asking again.
    Q_INVOKABLE bool threadJustRead(const QString &issueKey) const
    {
        return !m_justReadKey.isEmpty() && m_justReadKey == issueKey && m_justRead.isValid()
               && m_justRead.elapsed() < 2000;
    }
    // From QML: the composer's send (no callback; "added" reports the success).
    Q_INVOKABLE void addComment(const QString &issueKey, const QString &body, bool internal, const QString &visibility);
    Q_INVOKABLE void editComment(const QString &issueKey, const QString &commentId, const QString &body,
                                 bool internal, const QString &visibility)
    {
        add(EditComment{issueKey, commentId, body, internal, visibility});
    }
    Q_INVOKABLE void deleteComment(const QString &issueKey, const QString &commentId)
    {
        add(DeleteComment{issueKey, commentId});
    }
    // Cancel on the wait of a send: the wait ends (the request goes on) and
    // the thread is read back to tell whether the site holds the comment.
    Q_INVOKABLE void stopWaitingForSend()
    {
        if (m_sendWait)
            m_sendWait->stop();
    }
    // Cancel on the wait of a comment's edit: the wait ends (the request
    // goes on), the thread is read back, and the edit page stays open unless
    // the site holds the change.
    Q_INVOKABLE void stopWaitingForEdit(const QString &commentId)
    {
        if (const auto wait = m_editWaits.value(commentId))
            wait->stop();
    }
    // Cancel on the wait of the deletions under way: the thread is read back.
    Q_INVOKABLE void stopWaitingForDeletes()
    {
        const auto waits = m_deleteWaits;
        for (const auto &wait : waits)
            wait->stop();
    }
    // `model`: {renderedBody, issueKey, commentId, projectType, hasVisibility, visibilityValue, isInternal}.
    Q_INVOKABLE void setEditMode(bool isEditing, const QVariantMap &model = {});

    const QList<CommentList> &keptComments() const { return m_comments; }
    std::optional<bool> deleted() const { return m_deleted; }

    // The loaded thread, newest first, one map per comment with the fields
    // CommentListDesign takes (empty unless the state is CommentsLoaded).
    Q_INVOKABLE QVariantList threadRows(const QString &projectType) const;
    static QList<CommentList> newestFirst(QList<CommentList> comments);
    // Keeps a freshly read page of comments and the names of those left out.
    void keep(const responses::comment_list::CommentPage &page);
    // A comment as the list shows it (the fields CommentListDesign takes).
    static QVariantMap commentRow(const CommentList &comment, const std::optional<QString> &projectType);

    QString frontIssueKey() const { return m_frontIssueKey; }
    void setFrontIssueKey(const QString &key)
    {
        if (key == m_frontIssueKey)
            return;
        m_frontIssueKey = key;
        Q_EMIT frontIssueKeyChanged();
    }

Q_SIGNALS:
    void frontIssueKeyChanged();
    // A comment added through addComment was accepted (the composer clears itself).
    void added(const QString &issueKey);
    // A deletion succeeded (the view's "Comment deleted successfully").
    void commentDeleted(const QString &commentId);

protected:
    QVariantMap toMap(const CommentsState &state) const override;

private:
    QCoro::Task<> onRequest(RequestComments event, bloc::Emitter<CommentsState> emitter);
    QCoro::Task<> onDelete(DeleteComment event, bloc::Emitter<CommentsState> emitter);
    QCoro::Task<> onSetEditMode(SetEditMode event, bloc::Emitter<CommentsState> emitter);
    QCoro::Task<> onEdit(EditComment event, bloc::Emitter<CommentsState> emitter);
    QCoro::Task<> onAdd(AddComment event, bloc::Emitter<CommentsState> emitter);
    void toast(const QString &text);
    CommentsLoaded loadedNow(bool sending);
    // The thread as loaded with the edit mode of the state now and the
    // writes under way.
    CommentsLoaded withWritesNow();
    // After a write whose answer was lost: reads the thread back (and keeps
    // it) and tells whether it holds the write — a comment `before` did not
    // hold, a change to `commentId`, or `commentId` gone.
    enum class ThreadCheck { NewComment, ChangedComment, CommentGone };
    QCoro::Task<bool> threadHolds(QString issueKey, QList<CommentList> before, QString commentId, ThreadCheck check);

    CommentsServices m_services;
    // The wait of the send under way (none between sends).
    std::shared_ptr<lost_answer::WriteWait> m_sendWait;
    // The waits of the edits and deletions under way, by comment id.
    QHash<QString, std::shared_ptr<lost_answer::WriteWait>> m_editWaits;
    QHash<QString, std::shared_ptr<lost_answer::WriteWait>> m_deleteWaits;
    QList<CommentList> m_comments;
    QStringList m_unreadable;
    // The last comment put in edit mode: reopened when its edit is refused.
    std::optional<EditModeModel> m_lastEditMode;
    std::optional<bool> m_deleted;
    QString m_latestIssueKey;
    QString m_justReadKey;
    QElapsedTimer m_justRead;
    QString m_frontIssueKey;
    int m_revision = 0;
};

} // namespace orvane::comments

extern template class orvane::bloc::Bloc<orvane::comments::CommentsBloc::EventType, orvane::comments::CommentsBloc::StateType>;
