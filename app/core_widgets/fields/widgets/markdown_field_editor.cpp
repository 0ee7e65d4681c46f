#include "app/core_widgets/fields/widgets/markdown_field_editor.h"

#include "app/core_widgets/fields/functions/field_functions.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/widgets/field_wiki_markup.h"
#include "app/core_widgets/rich_text_editor/account_context.h"
#include "app/app_util/rich_text/delta_to_html.h"
#include "app/app_util/rich_text/html_to_markdown.h"
#include "app/core_widgets/rich_text_editor/comment_toolbar_manager.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

using rich_text::editor::RichTextController;

MarkdownFieldEditor::MarkdownFieldEditor(QObject *parent)
    : QObject(parent)
    , m_clock(comments::makeTimerDebounceClock())
{
}

MarkdownFieldEditor::~MarkdownFieldEditor()
{
    if (m_clock)
        m_clock->cancel();
}

void MarkdownFieldEditor::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    disconnect(m_changed);
    m_clock->cancel();
    if (m_model)
        m_model->pendingWriteBack = {};
    m_handle = handle;
    m_model = handle ? std::dynamic_pointer_cast<MarkdownFieldModel>(handle->model()) : nullptr;
    if (m_model)
        m_changed = connect(m_model->editorController(), &RichTextController::changed, this,
                            &MarkdownFieldEditor::onDocumentChanged);
    emit modelChanged();
    emit stateChanged();
}

void MarkdownFieldEditor::setPosition(int position)
{
    if (position == m_position)
        return;
    m_position = position;
    emit positionChanged();
}

void MarkdownFieldEditor::setFormScope(FieldFormScope *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    emit formScopeChanged();
}

void MarkdownFieldEditor::setProjectType(const QVariant &type)
{
    if (type == m_projectType)
        return;
    m_projectType = type;
    emit modelChanged();
}

void MarkdownFieldEditor::setIssueKey(const QString &key)
{
    if (key == m_issueKey)
        return;
    m_issueKey = key;
    emit modelChanged();
}

RichTextController *MarkdownFieldEditor::controller() const
{
    return m_model ? m_model->editorController() : nullptr;
}

bool MarkdownFieldEditor::onTransition() const
{
    return m_model && m_model->screensType() == ScreensEnum::TransitionFieldsScreens;
}

QString MarkdownFieldEditor::toolbarProjectType() const
{
    const auto screen = m_model ? m_model->screensType() : std::nullopt;
    if (screen == ScreensEnum::CreateScreen || screen == ScreensEnum::EditScreen)
        return u"description"_s;
    if (!m_projectType.isValid() || m_projectType.isNull() || m_projectType.toString().isEmpty())
        return u"description"_s;
    return m_projectType.toString();
}

bool MarkdownFieldEditor::fieldInternal() const
{
    return m_model && m_model->isInternal.value_or(false);
}

QVariant MarkdownFieldEditor::visibilityValue() const
{
    const auto screen = m_model ? m_model->screensType() : std::nullopt;
    if (screen == ScreensEnum::CreateScreen || screen == ScreensEnum::EditScreen || onTransition())
        return {};
    return m_panelVisibility;
}

QVariant MarkdownFieldEditor::documentJson() const
{
    if (!m_model || !m_model->storedDelta)
        return {};
    return QString::fromUtf8(m_model->storedDelta->serialize());
}

QString MarkdownFieldEditor::attachIssueKey() const
{
    if (onTransition() && m_scope) {
        if (FieldForm *form = m_scope->form(ScreensEnum::TransitionFieldsScreens))
            return form->issueKey().value_or(m_issueKey);
    }
    return m_issueKey;
}

bool MarkdownFieldEditor::writesBackOnChange() const
{
    if (!m_model)
        return false;
    if (!onTransition())
        return true;
    return comments::fromStringToEnum(toolbarProjectType()) == comments::ToolBarOption::Description;
}

QString MarkdownFieldEditor::serverTextOf(const RichTextController &controller)
{
    if (controller.isBlank())
        return QString();
    const auto markup = convertJsonToMarkdown(controller.document().toJson());
    return markup.fold([](const json::JsonError &) { return QString(); }, [](const QString &text) { return text; });
}

QString MarkdownFieldEditor::plainTextOf(const RichTextController &controller)
{
    const auto context = rich_text::editor::accountContext();
    const QString html = rich_text::DeltaToHtml(context).convert(controller.document());
    return rich_text::HtmlToMarkdown(context).convert(html);
}

void MarkdownFieldEditor::setClock(std::unique_ptr<comments::DebounceClock> clock)
{
    if (m_clock)
        m_clock->cancel();
    m_clock = std::move(clock);
}

void MarkdownFieldEditor::onDocumentChanged()
{
    if (!writesBackOnChange())
        return;
    // A panel built again loads the stored document: that is no edit, and
    // writing it back would rebuild the form once more.
    if (m_model->editorShowsStoredDocument() && (m_model->storedDelta || !m_model->isUpdated()))
        return;
    QPointer<MarkdownFieldEditor> self(this);
    m_clock->schedule(kWriteBackDelayMs, [self] {
        if (self)
            self->writeBack();
    });
    m_model->pendingWriteBack = [self] {
        if (self)
            self->writeBack();
    };
}

void MarkdownFieldEditor::storeDocument()
{
    RichTextController *c = m_model->editorController();
    m_model->setServerValue(json::JsonValue::fromText(m_model->serverTextFor(*c)));
    m_model->storedDelta = c->document().toJson();
    m_model->setIsUpdated(true);
}

void MarkdownFieldEditor::post()
{
    if (m_scope)
        FieldFunctions::updateUi(m_scope, m_model, m_position);
    if (m_handle)
        m_handle->refresh();
}

void MarkdownFieldEditor::restoreCaret(int offset)
{
    QPointer<MarkdownFieldEditor> self(this);
    QTimer::singleShot(0, this, [self, offset] {
        if (!self || !self->m_model)
            return;
        RichTextController *c = self->m_model->editorController();
        const int at = std::clamp(offset, 0, std::max(0, c->documentLength() - 1));
        c->updateSelection(at, at);
    });
}

void MarkdownFieldEditor::writeBack()
{
    if (!m_model)
        return;
    m_clock->cancel();
    m_model->pendingWriteBack = {};
    RichTextController *c = m_model->editorController();
    m_model->textEditingController->setText(plainTextOf(*c));
    storeDocument();
    const int caret = c->baseOffset();
    post();
    restoreCaret(caret);
    emit stateChanged();
}

void MarkdownFieldEditor::sendData(const QString &text, const QString &visibility, bool, bool replyToCustomer)
{
    if (!m_model)
        return;
    if (!replyToCustomer)
        m_model->isInternal = true;
    RichTextController *c = m_model->editorController();
    if (onTransition()) {
        m_model->textEditingController->setText(text);
        m_model->setServerValue(json::JsonValue::fromText(c->isBlank() ? QString() : text));
        m_model->storedDelta = c->document().toJson();
        m_model->setIsUpdated(true);
        const int caret = c->baseOffset();
        post();
        restoreCaret(caret);
    } else {
        m_model->visibility = visibility;
        m_model->textEditingController->setText(text);
        m_model->setServerValue(json::JsonValue::fromText(c->isBlank() ? QString() : text));
        m_model->storedDelta = c->document().toJson();
        m_model->setIsUpdated(true);
        post();
    }
    emit stateChanged();
}

void MarkdownFieldEditor::replyToCustomerChanged(bool replyToCustomer)
{
    if (!m_model)
        return;
    m_model->isInternal = !replyToCustomer;
    post();
    emit stateChanged();
}

void MarkdownFieldEditor::visibilityPicked(const QString &value)
{
    m_panelVisibility = value;
    emit stateChanged();
}

} // namespace orvane::fields

#include "moc_markdown_field_editor.cpp"
