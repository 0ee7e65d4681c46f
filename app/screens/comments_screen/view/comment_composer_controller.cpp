/*
 * Keeps comments that were typed but not sent, and edits that were not yet accepted, in maps that
 * outlive the editors showing them. The composer controller writes its editor's document to the
 * draft map on each change, brings it back when its issue is shown again, and hands a new comment
 * to the bloc. The edit controller does the same by comment id, and load() must have filled the
 * editor before changes are kept. CommentDrafts answers for both maps by issue. All keys carry the
 * account, and the maps are plain statics without a lock, so they belong to one thread.
 */
#include "app/screens/comments_screen/view/comment_composer_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/rich_text_editor/account_context.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/stored_form.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

namespace {

QString text(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// The comments typed and not sent, by account and issue key, while the app
// runs: the composer of an issue shown again (another issue picked in a list
// and back) shows its draft again, formatting and all; another account's
// issue of the same key does not.
QHash<QString, rich_text::Delta> &composerDrafts()
{
    static QHash<QString, rich_text::Delta> drafts;
    return drafts;
}

// Account 42 and issue AB-7 give "42/AB-7"; with no user the account part is -1. The edit maps
// below use the same form with a comment id in place of the issue key.
QString commentDraftKey(const QString &key)
{
    const std::optional<qint64> account = AppBlocValues::currentUserId();
    return QString::number(account.value_or(-1)) + u'/' + key;
}

// Text of nothing but spaces or line breaks counts as blank, so it is neither kept as a draft nor
// sent.
bool composerTextIsBlank(const rich_text::editor::RichTextController &controller)
{
    return controller.document().isEmpty() || controller.plainText().trimmed().isEmpty();
}

} // namespace

CommentComposerController::CommentComposerController(QObject *parent) : QObject(parent) {}

void CommentComposerController::setController(rich_text::editor::RichTextController *controller)
{
    if (controller == m_controller)
        return;
    // Without this the old editor's changes would still call keepDraft(), which stores the
    // document of the current editor.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &rich_text::editor::RichTextController::changed, this,
                &CommentComposerController::keepDraft);
    // Passing false means the issue stays the same: a stored draft replaces what the new editor
    // holds, and without one the editor's text becomes the draft.
    restoreDraft(false);
    emit controllerChanged();
}

void CommentComposerController::keepDraft()
{
    // While restoreDraft() fills or clears the editor, the changes it causes must not be written
    // back as if the user had typed them.
    if (!m_controller || m_issueKey.isEmpty() || m_restoring)
        return;
    // Blank text removes the entry rather than storing an empty document, so holdsDraft() is true
    // only where there is something to lose.
    if (composerTextIsBlank(*m_controller))
        composerDrafts().remove(commentDraftKey(m_issueKey));
    else
        composerDrafts().insert(commentDraftKey(m_issueKey), m_controller->document());
}

// Three cases: a stored draft goes into the editor; without one, an editor still showing the
// previous issue's text is cleared; otherwise the text already there is taken as this issue's
// draft. `switched` tells the last two apart.
void CommentComposerController::restoreDraft(bool switched)
{
    if (!m_controller || m_issueKey.isEmpty())
        return;
    const auto draft = composerDrafts().constFind(commentDraftKey(m_issueKey));
    if (draft != composerDrafts().cend()) {
        // Also protects the entry being read: a change reported halfway through setDocument()
        // could otherwise replace or remove the draft that `draft` points to.
        const QScopedValueRollback<bool> restoring(m_restoring, true);
        m_controller->setDocument(*draft);
    } else if (switched && !m_controller->document().isEmpty()) {
        const QScopedValueRollback<bool> restoring(m_restoring, true);
        m_controller->clear(); // the last issue's draft stays with that issue
    } else {
        keepDraft(); // what the editor already holds is this issue's
    }
}

bool CommentComposerController::holdsDraft(const QString &issueKey)
{
    return composerDrafts().contains(commentDraftKey(issueKey));
}

void CommentComposerController::setBloc(CommentsBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    m_bloc = bloc;
    emit blocChanged();
}

void CommentComposerController::setIssueKey(const QString &key)
{
    if (key == m_issueKey)
        return;
    // False for the first key a composer gets. Text typed before the key was known then becomes
    // that issue's draft, while a change from AB-1 to AB-2 clears the editor if AB-2 has no draft.
    const bool switched = !m_issueKey.isEmpty();
    // Must come before the key changes, or the old issue's text would be stored under the new
    // issue.
    keepDraft();
    m_issueKey = key;
    restoreDraft(switched);
    emit issueKeyChanged();
}

void CommentComposerController::setVisibilityValue(const QVariant &value)
{
    if (value == m_visibility)
        return;
    m_visibility = value;
    emit visibilityValueChanged();
}

// Returns true once the comment is handed to the bloc, not when it has been added; the outcome
// arrives later through onSuccess. Blank text shows an alert and emits refused(), while a missing
// editor or bloc, or a comment still being sent, returns false silently.
bool CommentComposerController::sendData(const QString &body, const QString &visibility, bool isServiceDesk,
                                         bool replyToCustomer)
{
    if (!m_controller || !m_bloc)
        return false;
    // One press, one comment: while one is on its way, another Send sends nothing.
    if (m_bloc->stateMap().value(u"sending"_s).toBool())
        return false;
    if (composerTextIsBlank(*m_controller)) {
        CommonFunctions::alertDialog(text(u"alert"_s, u"Alert"_s),
                                     text(u"addCommentError"_s, u"Please write a comment before sending it."_s), {},
                                     QString());
        emit refused();
        return false;
    }
    // The answer can arrive after the composer is gone; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<CommentComposerController> self(this);
    AddComment event;
    event.issueKey = m_issueKey;
    event.body = body;
    // On a service desk a comment is internal unless it replies to the customer, and it carries no
    // visibility. Elsewhere it is not internal and the chosen visibility is sent.
    event.internal = isServiceDesk && !replyToCustomer;
    event.visibility = isServiceDesk ? QString() : visibility;
    event.onSuccess = [self, isServiceDesk] {
        if (!self)
            return;
        if (self->m_controller)
            self->m_controller->clear();
        // The styles to type with start over; until the comment was added
        // they stay on the text, so a refused comment is sent again as it was.
        self->clearSelectionStyles();
        if (!isServiceDesk)
            self->setVisibilityValue(u"All Users"_s);
        emit self->added();
    };
    m_bloc->add(std::move(event));
    return true;
}

void CommentComposerController::clearSelectionStyles()
{
    if (!m_controller)
        return;
    // The keys are gathered once each before any is reset, so the formatting calls do not disturb
    // the styles being read. Each key is then set to an empty QVariant over the selection.
    QStringList keys;
    for (const QVariantMap &style : m_controller->selectionStyles())
        for (auto it = style.cbegin(); it != style.cend(); ++it)
            if (!keys.contains(it.key()))
                keys.append(it.key());
    for (const QString &key : std::as_const(keys))
        m_controller->formatSelection(key, QVariant());
}

namespace {

// The edits sent and not taken yet, by comment id: the editor's document as
// the user left it, so a refused edit opens again as it was typed.
QHash<QString, rich_text::Delta> &keptEdits()
{
    static QHash<QString, rich_text::Delta> edits;
    return edits;
}

// The issue (by account) each kept edit's comment is on.
QHash<QString, QString> &editedIssues()
{
    static QHash<QString, QString> issues;
    return issues;
}

// Without an issue key the edit itself is still kept, but an issue recorded for it earlier stays
// as it was.
void keepEdit(const QString &commentId, const QString &issueKey, const rich_text::Delta &document)
{
    keptEdits().insert(commentDraftKey(commentId), document);
    if (!issueKey.isEmpty())
        editedIssues().insert(commentDraftKey(commentId), commentDraftKey(issueKey));
}

} // namespace

EditCommentController::EditCommentController(QObject *parent) : QObject(parent) {}

void EditCommentController::setController(rich_text::editor::RichTextController *controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    // Lets load() run again for the new editor, and keeps the handler below quiet until it has.
    m_loaded = false;
    // Every change is kept: the edit survives its editor going away (another
    // issue picked in the two panes) until it is saved or cancelled.
    if (m_controller)
        connect(m_controller, &rich_text::editor::RichTextController::changed, this, [this] {
            // Filling the editor in load() is not an edit; without the m_loaded check, merely
            // opening a comment could leave a kept edit behind.
            if (m_loaded && !m_commentId.isEmpty() && m_controller)
                keepEdit(m_commentId, m_issueKey, m_controller->document());
        });
    emit controllerChanged();
}

void EditCommentController::setBloc(CommentsBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    m_bloc = bloc;
    emit blocChanged();
}



bool EditCommentController::keepsEdit(const QString &commentId) { return keptEdits().contains(commentDraftKey(commentId)); }

void EditCommentController::drop(const QString &commentId) { keptEdits().remove(commentDraftKey(commentId)); }

// Runs once for each editor that is set; further calls return at once and leave the user's typing
// alone. An edit kept for this comment goes into the editor in place of the rendered body.
void EditCommentController::load(const QString &renderedBody, const QString &commentId, const QString &storedBody)
{
    if (!m_controller || m_loaded)
        return;
    const rich_text::Delta asRead = rich_text::HtmlToDelta(rich_text::editor::accountContext()).convert(renderedBody);
    {
        // Written as the editor holds it: loading may merge or split runs.
        rich_text::editor::RichTextController scratch;
        scratch.setIsCloud(m_controller->isCloud());
        scratch.setDocument(asRead);
        const rich_text::WikiMarkupConverter converter(rich_text::editor::accountContext(),
                                                       rich_text::WikiMarkupConverter::Flavour::Comment);
        // The markup of the unedited comment, taken from the rendered body even when a kept edit
        // is shown, because save() compares it with the new body and the stored one.
        m_asRead = converter.convert(scratch.document());
    }
    m_storedBody = storedBody;
    const auto kept = keptEdits().constFind(commentDraftKey(commentId));
    if (!commentId.isEmpty() && kept != keptEdits().cend())
        m_controller->setDocument(*kept);
    else
        m_controller->setDocument(asRead);
    m_commentId = commentId;
    m_controller->updateSelection(0, 0);
    // Set last, so that the changes made while loading are not kept as edits.
    m_loaded = true;
}

void EditCommentController::save(const QString &issueKey, const QString &commentId, const QString &body,
                                 const QString &visibility, bool isServiceDesk, bool replyToCustomer,
                                 bool wasInternal)
{
    if (!m_bloc)
        return;
    EditComment event;
    event.issueKey = issueKey;
    event.commentId = commentId;
    // Without a stored body there is no earlier form to hold on to, and the new markup is sent as
    // it is.
    event.body = m_storedBody.isEmpty() ? body : rich_text::keepStoredForm(m_storedBody, m_asRead, body);
    // Outside a service desk there is no reply choice, so the comment stays as internal or public
    // as it was.
    event.internal = isServiceDesk ? !replyToCustomer : wasInternal;
    event.visibility = isServiceDesk ? QString() : visibility;
    if (m_controller && !commentId.isEmpty()) {
        // Kept before sending, so the edit is still there if it is refused or the editor closes
        // meanwhile. Only a successful answer removes it.
        keepEdit(commentId, issueKey, m_controller->document());
        // Holds the finished key rather than the controller, so it works after the editor is gone
        // and removes the right entry even if the account has changed since.
        event.onDone = [kept = commentDraftKey(commentId)](bool saved) {
            if (saved)
                keptEdits().remove(kept);
        };
        // Compares the editor's document with the copy taken at sending, so typing while the save
        // is on its way can be noticed.
        event.editedSince = [editor = m_controller, sent = m_controller->document()] {
            return editor && editor->document() != sent;
        };
    }
    m_bloc->add(std::move(event));
}

bool CommentDrafts::holds(const QString &issueKey)
{
    if (issueKey.isEmpty())
        return false;
    if (CommentComposerController::holdsDraft(issueKey))
        return true;
    const QString issue = commentDraftKey(issueKey);
    // Walks the kept edits, not the issue map, whose entries can outlast their edit. An edit with
    // no recorded issue gives an empty string, which matches no issue because each key contains a
    // slash.
    for (auto it = keptEdits().cbegin(); it != keptEdits().cend(); ++it)
        if (editedIssues().value(it.key()) == issue)
            return true;
    return false;
}

// Forgets the new comment and all edits recorded for the issue under the current account; an edit
// with no recorded issue stays.
void CommentDrafts::drop(const QString &issueKey)
{
    if (issueKey.isEmpty())
        return;
    const QString issue = commentDraftKey(issueKey);
    composerDrafts().remove(issue);
    for (auto it = editedIssues().begin(); it != editedIssues().end();) {
        if (it.value() == issue) {
            keptEdits().remove(it.key());
            // erase() returns the next entry, so the iterator moves on by itself here and is
            // advanced by hand only in the other branch.
            it = editedIssues().erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace orvane::comments

#include "moc_comment_composer_controller.cpp"
