#include "app/core_widgets/fields/models/markdown_field_model.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/rich_text/stored_form.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/widgets/markdown_field_editor.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QQmlEngine>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

MarkdownFieldModel::MarkdownFieldModel(QString fieldId, std::optional<QString> labelText, MarkdownFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    m_labelText = std::move(labelText);
    m_defaultValue = std::move(s.defaultValue);
    m_isRequired = s.isRequired;
    m_items = std::move(s.items);
    textEditingController = std::make_shared<TextEditingController>();
    if (m_defaultValue && !m_defaultValue->isNull()) {
        textEditingController->setText(textForm(*m_defaultValue).value_or(QString()));
        m_serverValue = m_defaultValue;
    }
    const QString text = textEditingController->text();
    selectFieldParam = SelectFieldParam(
        text.isEmpty() ? localization::AppLocalization::current()->text(u"startTypingHere"_s, u"Start typing here"_s)
                       : text,
        QString());
}

rich_text::editor::RichTextController *MarkdownFieldModel::editorController()
{
    if (!m_editorController) {
        m_editorController = std::make_shared<rich_text::editor::RichTextController>();
        QQmlEngine::setObjectOwnership(m_editorController.get(), QQmlEngine::CppOwnership);
    }
    return m_editorController.get();
}

bool MarkdownFieldModel::editorShowsStoredDocument()
{
    rich_text::editor::RichTextController *editor = editorController();
    if (!storedDelta)
        return editor->isBlank();
    const QByteArray stored = storedDelta->serialize();
    if (stored != m_comparedStored) {
        // The editor writes a document into its own text form and reads it
        // back, which may merge or split runs: compare with what it makes of
        // the stored one, made once per stored document.
        m_comparedStored = stored;
        m_storedAsLoaded.clear();
        if (auto parsed = rich_text::Delta::parse(stored); parsed.isRight()) {
            rich_text::editor::RichTextController scratch;
            scratch.setDocument(parsed.rightValue());
            m_storedAsLoaded = scratch.document().toJsonBytes();
        }
    }
    const QByteArray now = editor->document().toJsonBytes();
    return now == stored || now == m_storedAsLoaded;
}

QString MarkdownFieldModel::serverTextFor(const rich_text::editor::RichTextController &editor) const
{
    const QString written = MarkdownFieldEditor::serverTextOf(editor);
    if (!storedText || written.isEmpty())
        return written;
    return rich_text::keepStoredForm(*storedText, storedTextAsRead, written);
}

void MarkdownFieldModel::writeBackPending(const FieldModelList &fields)
{
    // A write-back may rebuild the form's list (`fields` is often that list itself): each pass walks a copy,
    // which keeps its models alive, and the second pass the list as the first left it.
    const FieldModelList before = fields;
    for (const FieldModelPtr &field : before) {
        auto *markdown = dynamic_cast<MarkdownFieldModel *>(field.get());
        if (!markdown || !markdown->pendingWriteBack)
            continue;
        // Taken first: the write-back may rebuild the form's list.
        const std::function<void()> writeBack = std::exchange(markdown->pendingWriteBack, {});
        writeBack();
    }
    const FieldModelList after = fields;
    for (const FieldModelPtr &field : after) {
        auto *markdown = dynamic_cast<MarkdownFieldModel *>(field.get());
        if (!markdown || !markdown->hasEditorController())
            continue;
        rich_text::editor::RichTextController *editor = markdown->editorController();
        if (markdown->editorShowsStoredDocument())
            continue;
        if (markdown->textEditingController)
            markdown->textEditingController->setText(MarkdownFieldEditor::plainTextOf(*editor));
        markdown->setServerValue(json::JsonValue::fromText(markdown->serverTextFor(*editor)));
        markdown->storedDelta = editor->document().toJson();
        markdown->setIsUpdated(true);
    }
}

void MarkdownFieldModel::clearValue()
{
    textEditingController->setText(QString());
}

} // namespace orvane::fields
