/*
 * Turns the state of a toolbar page into what its buttons show and what leaves the page as
 * `sendData`. The setters store one input each and raise `stateChanged`, the notify signal of the
 * derived properties, so bindings reread them. Text goes out by two paths: `send()`, which may
 * first run the coroutine that uploads pasted pictures, and a delayed hand-back that follows edits
 * of a service-desk field. Both convert the document at the moment of emitting, so they carry its
 * latest state. The controller is held weakly and can vanish during an upload, hence the repeated
 * null checks.
 */
#include "app/screens/comments_screen/view/comment_tool_bar/comment_toolbar_page_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/coro.h"
#include "app/core_widgets/rich_text_editor/account_context.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QSet>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

namespace {

// Goes out as data in `sendData` and is compared in `restrictedTo()`, so both uses must keep the
// same untranslated text.
const QString kAllUsers = u"All Users"_s;

// One sink shared by all page controllers of the process; while it is empty, failures go to the
// normal toast.
std::function<void(const QString &)> &toastSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

// The position of the pasted picture `path` that carries no attachment name yet.
std::optional<int> pendingPictureAt(const rich_text::Delta &delta, const QString &path)
{
    // Positions are document offsets, so every op advances by its length: after the text "Hello"
    // an image stands at 5. A name of blanks only counts as no name.
    int position = 0;
    for (const rich_text::DeltaOp &op : delta.ops()) {
        if (op.isEmbed() && op.embed().type == rich_text::embed_type::kImage && op.embed().dataText() == path &&
            op.attributes.value(u"name"_s).toString().trimmed().isEmpty())
            return position;
        position += int(op.length());
    }
    return std::nullopt;
}

// Matches only an op that starts exactly at `position`; an offset inside an op or past the end
// gives a default op, which the caller filters out with `isEmbed()`.
rich_text::DeltaOp opAt(const rich_text::Delta &delta, int position)
{
    int at = 0;
    for (const rich_text::DeltaOp &op : delta.ops()) {
        if (at == position)
            return op;
        at += int(op.length());
    }
    return {};
}

} // namespace

CommentToolbarPageController::CommentToolbarPageController(QObject *parent)
    : QObject(parent)
    , m_clock(makeTimerDebounceClock())
{
}

CommentToolbarPageController::~CommentToolbarPageController()
{
    if (m_clock)
        m_clock->cancel();
}

void CommentToolbarPageController::setController(rich_text::editor::RichTextController *controller)
{
    if (m_controller == controller)
        return;
    // The old document must stop reporting here, and a hand-back still scheduled is dropped
    // because `sendField()` would read the new controller's document instead of the one that was
    // edited.
    disconnect(m_changed);
    m_clock->cancel();
    m_controller = controller;
    if (controller)
        m_changed = connect(controller, &rich_text::editor::RichTextController::changed, this,
                            &CommentToolbarPageController::onDocumentChanged);
    emit controllerChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setOption(int option)
{
    // Out-of-range numbers are folded in: 2 and above give Description, 1 gives Software, 0 and
    // below give ServiceDesk.
    const auto value = option > 1 ? ToolBarOption::Description
                       : option > 0 ? ToolBarOption::Software
                                    : ToolBarOption::ServiceDesk;
    if (value == m_option)
        return;
    m_option = value;
    emit optionChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setHasField(bool hasField)
{
    if (hasField == m_hasField)
        return;
    m_hasField = hasField;
    emit fieldChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setFieldOnTransition(bool onTransition)
{
    if (onTransition == m_fieldOnTransition)
        return;
    m_fieldOnTransition = onTransition;
    emit fieldChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setFieldInternal(bool internal)
{
    if (internal == m_fieldInternal)
        return;
    m_fieldInternal = internal;
    emit fieldChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setIsEdit(bool isEdit)
{
    if (isEdit == m_isEdit)
        return;
    m_isEdit = isEdit;
    emit isEditChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setVisibilityValue(const QVariant &value)
{
    if (value == m_visibility)
        return;
    m_visibility = value;
    emit visibilityChanged();
    emit stateChanged();
}

void CommentToolbarPageController::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
    emit stateChanged();
}

bool CommentToolbarPageController::canSend() const
{
    if (!m_controller)
        return false;
    // Only the service-desk page cares about emptiness; the other kinds can send as soon as a
    // controller is set.
    if (m_option != ToolBarOption::ServiceDesk)
        return true;
    // The document's own emptiness: nothing but its final line break.
    const auto &ops = m_controller->document().ops();
    // A lone line break with attributes, such as a list or heading format, counts as content, and
    // so does a single blank.
    return !(ops.isEmpty() || (ops.size() == 1 && ops.first().isText() && ops.first().text() == u"\n"_s &&
                               ops.first().attributes.isEmpty()));
}

bool CommentToolbarPageController::showSendButton() const
{
    if (m_option == ToolBarOption::Description || m_isEdit)
        return false;
    // The software page shows the button even for a field; the service-desk page hides it there,
    // since a field's text is handed back on its own after edits.
    return m_option == ToolBarOption::Software || !m_hasField;
}

bool CommentToolbarPageController::showCancelSave() const
{
    return m_option != ToolBarOption::Description && m_isEdit;
}

bool CommentToolbarPageController::showReplySwitch() const
{
    return m_option == ToolBarOption::ServiceDesk && m_hasField && m_fieldOnTransition;
}

QString CommentToolbarPageController::sentVisibility() const
{
    // Absent means never set or null. A string that is set but empty is passed on as empty, even
    // on the software page, which is why `restrictedTo()` tests for empty as well as for "All
    // Users".
    const bool absent = !m_visibility.isValid() || m_visibility.isNull();
    if (absent)
        return m_option == ToolBarOption::Software ? kAllUsers : QString();
    return m_visibility.toString();
}

QString CommentToolbarPageController::restrictedTo() const
{
    if (m_option != ToolBarOption::Software || !m_focused)
        return {};
    const QString role = sentVisibility();
    return role.isEmpty() || role == kAllUsers ? QString() : role;
}

QString CommentToolbarPageController::convertedText() const
{
    if (!m_controller)
        return {};
    const rich_text::WikiMarkupConverter converter(rich_text::editor::accountContext(), rich_text::WikiMarkupConverter::Flavour::Comment);
    return converter.convert(m_controller->document());
}

void CommentToolbarPageController::setIssueKey(const QString &key)
{
    if (key == m_issueKey)
        return;
    m_issueKey = key;
    emit issueKeyChanged();
}

void CommentToolbarPageController::setToastSinkForTests(std::function<void(const QString &)> sink)
{
    toastSink() = std::move(sink);
}

QStringList CommentToolbarPageController::pendingPastedPictures() const
{
    // Starts from the controller's temporary files and keeps those the document still shows
    // without a name. A picture deleted from the text therefore drops out, and a retry after a
    // failure uploads only what is left.
    QStringList out;
    if (!m_controller)
        return out;
    const QStringList pasted = m_controller->temporaryFiles();
    for (const QString &path : pasted)
        if (pendingPictureAt(m_controller->document(), path))
            out.append(path);
    return out;
}

void CommentToolbarPageController::send(bool replyToCustomer)
{
    // A second press during an upload is ignored, otherwise the same pictures would be uploaded
    // twice.
    if (!m_controller || m_option == ToolBarOption::Description || m_uploading)
        return;
    if (m_option == ToolBarOption::ServiceDesk && !canSend())
        return;
    // A form's field leaves its pasted pictures to the form's own uploads.
    if (!m_hasField && !pendingPastedPictures().isEmpty()) {
        // `sendData` is now left to the coroutine, which emits it once no picture is pending.
        runDetached(uploadThenSend(replyToCustomer), u"upload pasted pictures"_s);
        return;
    }
    emitSend(replyToCustomer);
}

void CommentToolbarPageController::emitSend(bool replyToCustomer)
{
    // Text and visibility are read here, so after an upload they include edits made meanwhile,
    // whereas `replyToCustomer` is the value from the press.
    if (m_option == ToolBarOption::Software)
        emit sendData(convertedText(), sentVisibility(), false, false);
    else
        emit sendData(convertedText(), sentVisibility(), true, replyToCustomer);
}

QCoro::Task<> CommentToolbarPageController::uploadThenSend(bool replyToCustomer)
{
    // The page may be destroyed during any `co_await`, so `self` is tested after each one before a
    // member is touched.
    auto self = guard(this);
    m_uploading = true;
    emit stateChanged();
    QString failure;
    std::optional<QString> lostWords; // what the site held after a lost answer, when it held none
    // What the issue holds before the pictures go: after a lost answer, a file
    // of that name it did not hold before is the one sent.
    std::optional<QSet<QString>> before;
    if (!pendingPastedPictures().isEmpty()) {
        before = co_await lost_answer::attachmentIdsNow(m_issueKey);
        if (!self)
            co_return;
    }
    // The list is taken once. A picture pasted during the uploads is not in it and is caught by
    // the pending check after the loop, which then holds the comment back.
    for (const QString &path : pendingPastedPictures()) {
        lost_answer::WriteWatch watch(u"/issue/"_s + m_issueKey + u"/attachments"_s);
        using Named = Either<QString, QString>;
        const auto wait = std::make_shared<lost_answer::WriteWait>();
        // Lets `waiting()` and `stopWaiting()` reach the wait of the current picture; the
        // coroutine and the callback below keep their own shared ownership.
        m_wait = wait;
        // Once the picture has gone out the upload only waits for the answer:
        // from then on the page says so and offers Cancel.
        connect(wait.get(), &lost_answer::WriteWait::bodySentChanged, this,
                &CommentToolbarPageController::stateChanged);
        std::function<void()> sent = [wait] { wait->markBodySent(); };
        // A picture that ends after the user stopped waiting: the issue's
        // views read what the site now holds.
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto task = network::AttachmentsApiCalls::uploadAttachmentNamed(path, m_issueKey, std::move(sent));
        auto answering = lost_answer::untilAnswerOrStop(std::move(task), wait, m_issueKey);
        const auto answered = co_await std::move(answering);
        if (!self)
            co_return;
        // Cleared before any read-back of the site, so `waiting` turns false and a late Cancel
        // finds nothing to stop.
        if (m_wait == wait) {
            m_wait.reset();
            emit stateChanged();
        }
        // No answer here means the user stopped waiting. It is recorded on the watch and then
        // treated as a failure with an empty reason.
        if (!answered)
            watch.waitStopped();
        auto named = answered ? *answered : Named(Left(QString()));
        if (named.isLeft() && watch.answerLost()) {
            // `held` can stay empty in two ways, which `read` tells apart: the site was read and
            // lacks the picture (NotHeld), or reading it threw (Unknown).
            std::optional<QJsonObject> held;
            bool read = true;
            try {
                held = co_await lost_answer::uploadedAttachment(m_issueKey, QFileInfo(path).fileName(), before);
            } catch (const std::exception &e) {
                Q_UNUSED(e)
                read = false;
            }
            if (!self)
                co_return;
            if (held) {
                // The site kept the picture: the text names it as the site does.
                named = Either<QString, QString>(Right(held->value(u"filename"_s).toString()));
                IssueChangeHub::instance()->announce(m_issueKey);
            } else {
                lostWords = lost_answer::words(lost_answer::Write::AttachmentAdd,
                                               read ? lost_answer::Verdict::NotHeld : lost_answer::Verdict::Unknown,
                                               watch.waitWasStopped());
            }
        }
        if (named.isLeft()) {
            // The reason may be empty after a stopped wait. The comment is still held back,
            // because the picture has no name yet and so remains pending.
            failure = named.leftValue();
            break;
        }
        // The picture keeps its place; from now on the text names the attachment.
        if (!m_controller)
            break;
        // Looked up afresh because the user may have typed during the upload: three characters
        // added in front move a picture from 5 to 8.
        const auto position = pendingPictureAt(m_controller->document(), path);
        if (!position)
            continue; // removed while it was on its way
        const rich_text::DeltaOp op = opAt(m_controller->document(), *position);
        if (!op.isEmbed())
            continue;
        // Copied so that the embed's other attributes, such as its size, survive; adding the name
        // is what takes the picture off the pending list.
        QVariantMap attributes = op.attributes;
        attributes.insert(u"name"_s, named.rightValue());
        // One embed replaces another of length 1, so the offsets of the current selection still
        // fit and the caret can stay where the user has it.
        const std::pair<int, int> selection{m_controller->baseOffset(), m_controller->extentOffset()};
        m_controller->replaceEmbed(*position, 1, op.embed(), attributes, selection);
    }
    // Reset before the outcome is handled, on success and failure alike, so that `send()` works
    // again for a retry.
    m_uploading = false;
    emit stateChanged();
    if (!m_controller)
        co_return;
    if (!failure.isEmpty() || !pendingPastedPictures().isEmpty()) {
        const QString notSent = localization::AppLocalization::current()->text(
            u"pastedPictureUploadFailed"_s, u"A pasted picture could not be uploaded, so the comment was not sent"_s);
        // The site's reason, or what a lost answer left on the site.
        const QString message = network::actionFailed(notSent, lostWords ? *lostWords : failure);
        // The account of a lost answer takes precedence over the upload's own reason.
        if (toastSink())
            toastSink()(message);
        else
            CommonFunctions::showToast(message);
        co_return;
    }
    emitSend(replyToCustomer);
}

void CommentToolbarPageController::stopWaiting()
{
    if (m_wait)
        m_wait->stop();
}

void CommentToolbarPageController::chooseReplyToCustomer(bool replyToCustomer)
{
    emit replyToCustomerChanged(replyToCustomer);
}

void CommentToolbarPageController::setClock(std::unique_ptr<DebounceClock> clock)
{
    // A callback scheduled on the old clock is cancelled before that clock is replaced.
    if (m_clock)
        m_clock->cancel();
    m_clock = std::move(clock);
}

void CommentToolbarPageController::onDocumentChanged()
{
    // Raised on every edit, since `canSend` depends on the content; only a service-desk field goes
    // on to the delayed hand-back.
    emit stateChanged();
    if (m_option != ToolBarOption::ServiceDesk || !m_hasField)
        return;
    QPointer<CommentToolbarPageController> self(this);
    m_clock->schedule(kFieldDebounceMs, [self] {
        if (self)
            self->sendField();
    });
}

void CommentToolbarPageController::sendField()
{
    if (!m_controller)
        return;
    // There is no emptiness check, unlike in `send()`, so clearing the field is handed back too.
    // The reply flag is the inverse of the internal-note flag.
    emit sendData(convertedText(), sentVisibility(), true, !m_fieldInternal);
}

} // namespace orvane::comments

#include "moc_comment_toolbar_page_controller.cpp"
