#include "app/screens/comments_screen/view/comment_tool_bar/editor/my_quill_editor_state.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/screens/comments_screen/bloc/assignee_bloc.h"
#include "app/screens/comments_screen/view/comment_tool_bar/buttons/toolbar_insert_actions.h"
#include "app/core_widgets/rich_text_editor/editor_rules.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text::editor {

MyQuillEditorState::MyQuillEditorState(QObject *parent) : QObject(parent) {}

void MyQuillEditorState::setController(RichTextController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &RichTextController::changed, this, &MyQuillEditorState::documentChanged);
    emit controllerChanged();
}

void MyQuillEditorState::setAssigneeBloc(comments::AssigneeBloc *bloc)
{
    if (m_bloc == bloc)
        return;
    m_bloc = bloc;
    emit assigneeBlocChanged();
}

void MyQuillEditorState::setIssueKey(const QString &key)
{
    if (m_issueKey == key)
        return;
    m_issueKey = key;
    emit settingsChanged();
}

void MyQuillEditorState::setInCreate(bool inCreate)
{
    if (m_inCreate == inCreate)
        return;
    m_inCreate = inCreate;
    emit settingsChanged();
}

void MyQuillEditorState::setCreateForm(QObject *form)
{
    m_createForm = form;
    auto *bloc = qobject_cast<create_screen::CreateScreenBloc *>(form);
    if (!bloc) {
        m_projectSource = {};
        useFormScope();
    } else {
        QPointer<create_screen::CreateScreenBloc> guarded(bloc);
        m_projectSource = [guarded]() -> std::optional<QString> {
            if (!guarded || !guarded->projectSelector())
                return std::nullopt;
            const auto value = guarded->projectSelector()->getServerValue();
            if (!value || !value->node().isText())
                return std::nullopt;
            return value->node().toText();
        };
    }
    emit settingsChanged();
}

std::optional<QString> MyQuillEditorState::projectKeyOf(fields::FieldForm *form)
{
    if (!form)
        return std::nullopt;
    if (auto *create = dynamic_cast<create_screen::CreateScreenBloc *>(form)) {
        if (!create->projectSelector())
            return std::nullopt;
        const auto value = create->projectSelector()->getServerValue();
        if (!value || !value->node().isText())
            return std::nullopt;
        return value->node().toText();
    }
    const auto key = form->issueKey();
    if (!key || !key->contains(u'-'))
        return std::nullopt;
    return key->section(u'-', 0, -2);
}

void MyQuillEditorState::setFormScope(fields::FieldFormScope *scope)
{
    if (m_formScope == scope)
        return;
    m_formScope = scope;
    useFormScope();
    emit settingsChanged();
}

void MyQuillEditorState::setFieldData(fields::FieldModelHandle *handle)
{
    if (m_fieldData == handle)
        return;
    m_fieldData = handle;
    useFormScope();
    emit settingsChanged();
}

void MyQuillEditorState::useFormScope()
{
    if (!m_formScope || m_createForm)
        return;
    QPointer<fields::FieldFormScope> scope = m_formScope;
    QPointer<fields::FieldModelHandle> handle = m_fieldData;
    m_projectSource = [scope, handle]() -> std::optional<QString> {
        if (!scope)
            return std::nullopt;
        const auto model = handle ? handle->model() : nullptr;
        const auto screen = model ? model->screensType() : std::nullopt;
        if (screen)
            return projectKeyOf(scope->form(*screen));
        for (const ScreensEnum s : {ScreensEnum::CreateScreen, ScreensEnum::EditScreen,
                                    ScreensEnum::TransitionFieldsScreens})
            if (fields::FieldForm *form = scope->form(s))
                return projectKeyOf(form);
        return std::nullopt;
    };
}

void MyQuillEditorState::setProjectKeySource(std::function<std::optional<QString>()> source)
{
    m_projectSource = std::move(source);
}

void MyQuillEditorState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit suggestionsShownChanged();
}

namespace {

std::function<void(const QString &)> &messageSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

} // namespace

void MyQuillEditorState::setMessageSinkForTests(std::function<void(const QString &)> sink)
{
    messageSink() = std::move(sink);
}

void MyQuillEditorState::tell(const QString &key, const QString &fallback, const QString &detail)
{
    const QString message = network::actionFailed(localization::AppLocalization::current()->text(key, fallback), detail);
    if (messageSink())
        messageSink()(message);
    else
        CommonFunctions::showToast(message);
}

void MyQuillEditorState::paste()
{
    if (!m_controller)
        return;
    const QImage image = RichTextController::clipboardImage();
    if (image.isNull()) {
        m_controller->pasteFromClipboard();
        return;
    }
    pastePicture(image);
}

void MyQuillEditorState::pastePicture(const QImage &image)
{
    if (!m_controller || image.isNull())
        return;
    const auto model = m_fieldData ? m_fieldData->model() : nullptr;
    if (!model) {
        m_controller->pasteImage(image);
        return;
    }
    const auto screen = model->screensType();
    fields::FieldForm *form = m_formScope && screen ? m_formScope->form(*screen) : nullptr;
    if (form && comments::formAttachmentField(*form)) {
        const QString path = m_controller->savePastedImage(image);
        if (path.isEmpty())
            return;
        m_controller->insertImageBlock(path);
        comments::appendToFormAttachments(*form, {path});
        return;
    }
    QString issueKey = m_issueKey;
    if (issueKey.isEmpty() && form)
        issueKey = form->issueKey().value_or(QString());
    if (issueKey.isEmpty()) {
        tell(u"pastedPictureNeedsIssue"_s,
             u"A picture can be pasted here once the issue exists: it is attached to the issue"_s);
        return;
    }
    const QString path = m_controller->savePastedImage(image);
    if (path.isEmpty()) {
        tell(u"pastedPictureNotSaved"_s, u"The pasted picture could not be saved"_s);
        return;
    }
    runDetached(uploadPicture(path, issueKey, m_controller->selectionStart()), u"upload a pasted picture"_s);
}

QCoro::Task<> MyQuillEditorState::uploadPicture(QString path, QString issueKey, int at)
{
    auto self = guard(this);
    auto task = network::AttachmentsApiCalls::uploadAttachmentNamed(path, issueKey);
    const auto named = co_await std::move(task);
    if (!self || !m_controller)
        co_return;
    if (named.isLeft()) {
        tell(u"pastedPictureNotUploaded"_s, u"The pasted picture could not be attached to the issue"_s,
             named.leftValue());
        co_return;
    }
    // The picture enters the text where it was pasted, named as the
    // attachment it now is.
    const int position = std::clamp(at, 0, std::max(0, m_controller->documentLength() - 1));
    QVariantMap attributes;
    attributes.insert(u"name"_s, named.rightValue());
    m_controller->setSkipRequestKeyboard(true);
    m_controller->replaceEmbed(position, 0, Embed{embed_type::kImage, path}, attributes,
                               std::pair{position + 1, position + 1});
}

void MyQuillEditorState::documentChanged()
{
    if (!m_controller)
        return;
    const QVariantMap trigger = m_controller->mentionTriggerAtCaret();
    if (trigger.isEmpty()) {
        closeSuggestions();
        return;
    }
    const QString query = trigger.value(u"query"_s).toString();
    if (query.isEmpty() && m_inCreate) {
        // The project chosen in the form at this moment.
        const auto key = m_projectSource ? m_projectSource() : std::nullopt;
        const QString next = key.value_or(QString());
        if (next != m_projectKey) {
            m_projectKey = next;
            emit projectKeyChanged();
        }
    }
    if (m_inCreate && m_projectKey.isEmpty()) {
        // No project yet: nothing to search in.
        closeSuggestions();
        return;
    }
    if (m_bloc)
        m_bloc->requestAllUsers(m_issueKey, query, m_inCreate, m_projectKey);
    setShown(true);
}

void MyQuillEditorState::closeSuggestions()
{
    if (m_shown && m_bloc)
        m_bloc->cancelPending();
    setShown(false);
}

QPointF MyQuillEditorState::suggestionOffset(qreal caretX, qreal caretY, qreal editorHeight) const
{
    return editor::suggestionOffset(caretX, caretY, editorHeight, AppBlocValues::isRightToLeft());
}

QVariantList MyQuillEditorState::suggestionRows(const QVariantList &users) const
{
    const bool cloud = m_controller ? m_controller->isCloud() : false;
    QVariantList rows;
    for (const QVariant &entry : users) {
        if (rows.size() == kSuggestionRows)
            break;
        const QVariantMap user = entry.toMap();
        rows.append(QVariantMap{{u"title"_s, user.value(u"displayName"_s).toString()},
                                {u"subtitle"_s, mentionSubtitle(user, cloud)},
                                {u"avatarUrl"_s, user.value(u"avatarUrls"_s).toMap().value(u"32x32"_s).toString()},
                                {u"user"_s, user}});
    }
    return rows;
}

bool MyQuillEditorState::chooseUser(const QVariantMap &user)
{
    if (!m_controller)
        return false;
    const bool inserted = m_controller->insertMention(user);
    closeSuggestions();
    return inserted;
}

fields::FieldFormScope *MyQuillEditorState::formScope() const { return m_formScope; }

fields::FieldModelHandle *MyQuillEditorState::fieldData() const { return m_fieldData; }

} // namespace orvane::rich_text::editor

#include "moc_my_quill_editor_state.cpp"
