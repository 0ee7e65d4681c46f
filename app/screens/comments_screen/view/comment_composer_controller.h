#pragma once

// The hosts of the comment toolbars: the composer under the thread (adds a
// comment) and the edit-comment screen (saves an edited one). Both take what
// a toolbar page sends — text, visibility, the service-desk flag and the
// reply-to-customer flag — and turn it into the comments bloc's event.

#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane::comments {

class CommentComposerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::rich_text::editor::RichTextController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(orvane::comments::CommentsBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY issueKeyChanged)
    // The visibility chosen with the toolbar's button; undefined until one is.
    Q_PROPERTY(QVariant visibilityValue READ visibilityValue WRITE setVisibilityValue NOTIFY visibilityValueChanged)

public:
    explicit CommentComposerController(QObject *parent = nullptr);

    rich_text::editor::RichTextController *controller() const { return m_controller; }
    void setController(rich_text::editor::RichTextController *controller);
    CommentsBloc *bloc() const { return m_bloc; }
    void setBloc(CommentsBloc *bloc);
    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);
    QVariant visibilityValue() const { return m_visibility; }
    void setVisibilityValue(const QVariant &value);

    // A blank document is refused with the alert and nothing is sent (false),
    // and so is any while a comment of the composer is still being sent.
    // Otherwise AddComment goes out: internal exactly for a service-desk note,
    // no visibility from a service-desk page. Once the comment was added the
    // editor is cleared, its typing styles taken off and, for a software
    // comment, the visibility goes back to "All Users"; after a failure all
    // stay as they are, the text with its formatting.
    Q_INVOKABLE bool sendData(const QString &body, const QString &visibility, bool isServiceDesk,
                              bool replyToCustomer);
    // Takes every inline style at the selection off again.
    Q_INVOKABLE void clearSelectionStyles();
    // Whether a comment typed for the issue waits unsent (kept per issue
    // while the app runs, shown again when the issue's composer shows).
    static bool holdsDraft(const QString &issueKey);

Q_SIGNALS:
    void controllerChanged();
    void blocChanged();
    void issueKeyChanged();
    void visibilityValueChanged();
    // The comment was added: the view takes the focus from the editor.
    void added();
    // The blank-comment alert is shown (for tests and the view).
    void refused();

private:
    void keepDraft();
    // Shows the issue's draft; `switched`: the composer came from another
    // issue, whose text is not this one's.
    void restoreDraft(bool switched);

    QPointer<rich_text::editor::RichTextController> m_controller;
    QPointer<CommentsBloc> m_bloc;
    QString m_issueKey;
    QVariant m_visibility;
    bool m_restoring = false;
};

class EditCommentController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::rich_text::editor::RichTextController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(orvane::comments::CommentsBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    // The issue the comment is on: its view holds the edit as input.
    Q_PROPERTY(QString issueKey MEMBER m_issueKey)

public:
    explicit EditCommentController(QObject *parent = nullptr);

    rich_text::editor::RichTextController *controller() const { return m_controller; }
    void setController(rich_text::editor::RichTextController *controller);
    CommentsBloc *bloc() const { return m_bloc; }
    void setBloc(CommentsBloc *bloc);

    // Puts the comment's rendered HTML into the editor, once: a later call
    // leaves what the user typed alone. The caret stands at the start. An
    // edit of the comment the site refused comes back instead, as it was
    // typed, formatting and all. `storedBody` is the comment's wiki text as
    // the site stores it: the save changes only the lines the user edited
    // and keeps the rest (and the empty lines between blocks) as stored.
    Q_INVOKABLE void load(const QString &renderedBody, const QString &commentId = QString(),
                          const QString &storedBody = QString());
    // The user drops the edit of the comment (Cancel): a refused edit kept
    // for it goes too.
    Q_INVOKABLE void drop(const QString &commentId);
    // Whether an edit of the comment waits, refused or still being sent.
    static bool keepsEdit(const QString &commentId);
    // Sends EditComment: on a service-desk page internal follows the reply
    // switch and no visibility is sent; otherwise the comment keeps its own
    // internal flag and takes the visibility given.
    Q_INVOKABLE void save(const QString &issueKey, const QString &commentId, const QString &body,
                          const QString &visibility, bool isServiceDesk, bool replyToCustomer,
                          bool wasInternal);

Q_SIGNALS:
    void controllerChanged();
    void blocChanged();

private:
    QPointer<rich_text::editor::RichTextController> m_controller;
    QPointer<CommentsBloc> m_bloc;
    bool m_loaded = false;
    QString m_commentId;
    QString m_issueKey;
    QString m_storedBody;
    // The markup the editor writes for the comment as read (before any edit).
    QString m_asRead;
};

// What the user typed on an issue's comments and has not sent: the
// composer's draft and edits of its comments in progress or refused. The
// issue's view holds them as unsaved input.
class CommentDrafts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CommentDrafts(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool holds(const QString &issueKey);
    // The user discards them: the draft and every kept edit of the issue go.
    Q_INVOKABLE static void drop(const QString &issueKey);
};

} // namespace orvane::comments
