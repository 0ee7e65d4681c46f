#include "app/core_widgets/fields/widgets/text_input_field_editor.h"

#include "app/core_widgets/fields/functions/field_form.h"

#include "app/core_widgets/fields/functions/unreadable_input.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

TextInputFieldEditor::TextInputFieldEditor(QObject *parent) : QObject(parent) {}

void TextInputFieldEditor::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    QObject::disconnect(m_follow);
    m_handle = handle;
    m_model = handle ? std::dynamic_pointer_cast<CreateTextFieldModel>(handle->model()) : nullptr;
    setShowClear(m_model && !m_model->textEditingController->text().isEmpty());
    followController();
    m_shownError = errorText();
    m_hasShownError = hasError();
    emit modelChanged();
    emit errorChanged();
}

void TextInputFieldEditor::followController()
{
    // Typing is off: whatever sets the text (the map chooser) sets the value.
    if (!m_model || !m_model->disableTextField)
        return;
    TextEditingController *controller = m_model->textEditingController.get();
    m_follow = connect(controller, &TextEditingController::textChanged, this, [this] {
        if (!m_model)
            return;
        const QString text = m_model->textEditingController->text();
        m_model->takeTypedText(text);
        setShowClear(!text.isEmpty());
        followError();
    });
}

TextEditingController *TextInputFieldEditor::controller() const
{
    return m_model ? m_model->textEditingController.get() : nullptr;
}

QString TextInputFieldEditor::placeholder() const
{
    return m_model ? m_model->defaultSelectFieldParam.value().value_or(QString()) : QString();
}

int TextInputFieldEditor::maxLines() const
{
    return m_model && m_model->fieldId() == u"summary"_s ? 1 : 5;
}

int TextInputFieldEditor::inputMethodHints() const
{
    if (!m_model)
        return Qt::ImhNone;
    switch (m_model->keyboardKind) {
    case TextKeyboardKind::MultilineText:
        return Qt::ImhNone;
    case TextKeyboardKind::Decimal:
        return Qt::ImhFormattedNumbersOnly;
    case TextKeyboardKind::Number:
        return Qt::ImhDigitsOnly;
    }
    return Qt::ImhNone;
}

bool TextInputFieldEditor::disableTextField() const
{
    return m_model && m_model->disableTextField;
}

bool TextInputFieldEditor::hasWidgetTap() const
{
    return m_model && bool(m_model->onWidgetTap);
}

QString TextInputFieldEditor::trailingIcon() const
{
    return m_model && m_model->trailingWidget && !m_model->trailingWidget->locationButtons
               ? m_model->trailingWidget->icon
               : QString();
}

bool TextInputFieldEditor::locationButtons() const
{
    return m_model && m_model->trailingWidget && m_model->trailingWidget->locationButtons;
}

bool TextInputFieldEditor::hasError() const
{
    return m_model && (unreadableInputHint(*m_model) || (m_model->errorMessages && !m_model->errorMessages->isEmpty()));
}

QString TextInputFieldEditor::errorText() const
{
    if (!m_model)
        return QString();
    if (const auto hint = unreadableInputHint(*m_model))
        return *hint;
    return m_model->errorMessages && !m_model->errorMessages->isEmpty() ? m_model->errorMessages->first() : QString();
}

void TextInputFieldEditor::followError()
{
    const QString shown = errorText();
    const bool has = hasError();
    if (shown == m_shownError && has == m_hasShownError)
        return;
    m_shownError = shown;
    m_hasShownError = has;
    emit errorChanged();
}

void TextInputFieldEditor::textEdited(const QString &text)
{
    if (!m_model)
        return;
    setShowClear(true);
    m_model->takeTypedText(text);
    FieldEdits::instance()->tell(*m_model);
    followError();
}

void TextInputFieldEditor::textEmptied()
{
    if (!m_model)
        return;
    setShowClear(false);
    m_model->takeEmptiedText();
    FieldEdits::instance()->tell(*m_model);
    followError();
}

void TextInputFieldEditor::clearTapped()
{
    if (!m_model)
        return;
    m_model->clearTyped();
    setShowClear(false);
    followError();
}

void TextInputFieldEditor::widgetTapped()
{
    if (m_model && m_model->onWidgetTap)
        m_model->onWidgetTap();
}

void TextInputFieldEditor::currentLocationTapped()
{
    if (locationButtons() && m_model->onCurrentLocationTap)
        m_model->onCurrentLocationTap();
}

void TextInputFieldEditor::pickOnMapTapped()
{
    if (locationButtons() && m_model->onPickOnMapTap)
        m_model->onPickOnMapTap();
}

void TextInputFieldEditor::setShowClear(bool show)
{
    if (show == m_showClear)
        return;
    m_showClear = show;
    emit showClearChanged();
}

} // namespace orvane::fields

#include "moc_text_input_field_editor.cpp"
