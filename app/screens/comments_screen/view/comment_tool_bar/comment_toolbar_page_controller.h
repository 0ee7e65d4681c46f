#pragma once

// What a toolbar page decides, so the QML page only lays out and forwards:
// whether send works, what the document is converted to, the flags that go
// with it, the visibility notice, and for a rich-text field of a service-desk
// page the debounced hand-back of the text after each pause in typing.
//
// `sendData(text, visibility, isServiceDesk, replyToCustomer)` is the one way
// text leaves a page. A comment is sent as Jira wiki markup; a service-desk
// field gets wiki markup too, since comment bodies on both site kinds are
// wiki markup.

#include "app/app_util/debounce_clock.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/core_widgets/rich_text_editor/comment_toolbar_manager.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::comments {

class CommentToolbarPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::rich_text::editor::RichTextController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // The page's kind (ToolBarOption index).
    Q_PROPERTY(int option READ option WRITE setOption NOTIFY optionChanged)
    // A rich-text field is edited (the full-screen field editor), not a comment.
    Q_PROPERTY(bool hasField READ hasField WRITE setHasField NOTIFY fieldChanged)
    // The field is the comment of a transition form.
    Q_PROPERTY(bool fieldOnTransition READ fieldOnTransition WRITE setFieldOnTransition NOTIFY fieldChanged)
    // The field's internal-note flag (absent counts as false).
    Q_PROPERTY(bool fieldInternal READ fieldInternal WRITE setFieldInternal NOTIFY fieldChanged)
    Q_PROPERTY(bool isEdit READ isEdit WRITE setIsEdit NOTIFY isEditChanged)
    // The chosen visibility role; undefined when none was chosen.
    Q_PROPERTY(QVariant visibilityValue READ visibilityValue WRITE setVisibilityValue NOTIFY visibilityChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)

    // The send (or Save) control does anything: the document is not empty.
    Q_PROPERTY(bool canSend READ canSend NOTIFY stateChanged)
    Q_PROPERTY(bool showSendButton READ showSendButton NOTIFY stateChanged)
    Q_PROPERTY(bool showCancelSave READ showCancelSave NOTIFY stateChanged)
    Q_PROPERTY(bool showReplySwitch READ showReplySwitch NOTIFY stateChanged)
    Q_PROPERTY(bool replyToCustomerSelected READ replyToCustomerSelected NOTIFY stateChanged)
    // The software page's "Restricted To" notice: the role, or empty when hidden.
    Q_PROPERTY(QString restrictedTo READ restrictedTo NOTIFY stateChanged)
    // The issue pasted pictures are uploaded to before the comment goes.
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY issueKeyChanged)
    // Pasted pictures are on their way to the issue; send waits for them.
    Q_PROPERTY(bool uploading READ uploading NOTIFY stateChanged)
    // A pasted picture has gone out in full and waits for the site's answer
    // (not while the site is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY stateChanged)

public:
    explicit CommentToolbarPageController(QObject *parent = nullptr);
    ~CommentToolbarPageController() override;

    rich_text::editor::RichTextController *controller() const { return m_controller; }
    void setController(rich_text::editor::RichTextController *controller);
    int option() const { return int(m_option); }
    void setOption(int option);
    bool hasField() const { return m_hasField; }
    void setHasField(bool hasField);
    bool fieldOnTransition() const { return m_fieldOnTransition; }
    void setFieldOnTransition(bool onTransition);
    bool fieldInternal() const { return m_fieldInternal; }
    void setFieldInternal(bool internal);
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool isEdit);
    QVariant visibilityValue() const { return m_visibility; }
    void setVisibilityValue(const QVariant &value);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);

    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);
    bool uploading() const { return m_uploading; }
    bool waiting() const { return m_wait != nullptr && m_wait->bodySent(); }

    bool isServiceDesk() const { return m_option == ToolBarOption::ServiceDesk; }
    bool canSend() const;
    bool showSendButton() const;
    bool showCancelSave() const;
    bool showReplySwitch() const;
    bool replyToCustomerSelected() const { return !m_fieldInternal; }
    QString restrictedTo() const;
    // The visibility that goes with the text: the software page reads an
    // absent value as "All Users", the service-desk page as the empty text.
    QString sentVisibility() const;

    // The document as the page sends it: comment wiki markup.
    Q_INVOKABLE QString convertedText() const;
    // Send (or Save): the software page sends with both flags false; the
    // service-desk page with its own flag and `replyToCustomer`. Nothing
    // happens on a service-desk page while the document is empty. Pictures
    // pasted into the editor are uploaded to the issue first and the text
    // names them as Jira does; when one fails nothing is sent, the text stays
    // and a toast says so.
    Q_INVOKABLE void send(bool replyToCustomer = false);
    // Cancel on the notice of a picture that waits for its answer: stops
    // waiting, not the upload; the issue's attachments are then read back.
    Q_INVOKABLE void stopWaiting();
    // The pasted pictures of the document that are not uploaded yet.
    QStringList pendingPastedPictures() const;
    // The coroutine behind send() when pictures wait.
    QCoro::Task<> uploadThenSend(bool replyToCustomer);
    // Where the upload failure's toast goes (tests); empty: the toast bar.
    static void setToastSinkForTests(std::function<void(const QString &)> sink);
    // The reply switch of a transition field moved.
    Q_INVOKABLE void chooseReplyToCustomer(bool replyToCustomer);

    // Tests drive their own clock; the default is a timer.
    void setClock(std::unique_ptr<DebounceClock> clock);
    static constexpr int kFieldDebounceMs = 500;

Q_SIGNALS:
    void sendData(const QString &text, const QString &visibility, bool isServiceDesk, bool replyToCustomer);
    void replyToCustomerChanged(bool replyToCustomer);
    void controllerChanged();
    void optionChanged();
    void fieldChanged();
    void isEditChanged();
    void visibilityChanged();
    void focusedChanged();
    void stateChanged();
    void issueKeyChanged();

private:
    void emitSend(bool replyToCustomer);
    void onDocumentChanged();
    void sendField();

    QPointer<rich_text::editor::RichTextController> m_controller;
    QMetaObject::Connection m_changed;
    ToolBarOption m_option = ToolBarOption::Description;
    bool m_hasField = false;
    bool m_fieldOnTransition = false;
    bool m_fieldInternal = false;
    bool m_isEdit = false;
    QVariant m_visibility;
    bool m_focused = false;
    QString m_issueKey;
    bool m_uploading = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the picture under way
    std::unique_ptr<DebounceClock> m_clock;
};

} // namespace orvane::comments
