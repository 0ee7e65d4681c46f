#include "app/screens/comments_screen/view/comment_tool_bar/editor/my_quill_editor_state.h"

#include "app/bloc/app_bloc_values.h"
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

void MyQuillEditorState::paste()
{
    if (!m_controller)
        return;
    const QStringList before = m_controller->temporaryFiles();
    m_controller->pasteFromClipboard();
    QStringList fresh;
    for (const QString &file : m_controller->temporaryFiles())
        if (!before.contains(file))
            fresh.append(file);
    if (fresh.isEmpty() || !m_formScope || !m_fieldData || !m_fieldData->model())
        return;
    const auto screen = m_fieldData->model()->screensType();
    if (!screen)
        return;
    if (fields::FieldForm *form = m_formScope->form(*screen))
        comments::appendToFormAttachments(*form, fresh);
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
