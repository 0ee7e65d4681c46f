#include "app/core_widgets/fields/models/create_text_field_model.h"

#include "app/app_localization/app_localization.h"
#include "app/core_widgets/fields/functions/server_values.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

CreateTextFieldModel::CreateTextFieldModel(QString fieldId, CreateTextFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    m_labelText = std::move(s.labelText);
    m_isRequired = s.isRequired.value_or(false);
    isNumber = s.isNumber;
    isFloat = s.isFloat;
    m_fieldType = s.fieldType;
    m_defaultValue = std::move(s.defaultValue);
    m_description = std::move(s.description);
    m_items = s.items.value_or(FieldItems{});
    errorMessages = std::move(s.errorMessages);
    disableTextField = s.disableTextField;
    clearLocationFields = std::move(s.clearLocationFields);
    onWidgetTap = std::move(s.onWidgetTap);
    trailingWidget = std::move(s.trailingWidget);
    middleWidget = std::move(s.middleWidget);
    m_removeAnotherFieldFunction = std::move(s.removeAnotherFieldFunction);
    textEditingController = std::make_shared<TextEditingController>();

    keyboardKind = !isNumber ? TextKeyboardKind::MultilineText
                             : (isFloat ? TextKeyboardKind::Decimal : TextKeyboardKind::Number);

    const std::optional<QString> defaultText = m_defaultValue ? textForm(*m_defaultValue) : std::nullopt;
    if (defaultText && !defaultText->isEmpty()) {
        textEditingController->setText(*defaultText);
        m_serverValue = m_defaultValue;
        if (isNumber) {
            // A default that does not read as a number is kept as it came.
            if (ServerValue number = readNumberText(*defaultText, isFloat))
                m_serverValue = std::move(number);
        }
    }

    if (s.defaultSelectFieldParam) {
        defaultSelectFieldParam = *s.defaultSelectFieldParam;
    } else {
        const QString text = textEditingController->text();
        defaultSelectFieldParam = SelectFieldParam(
            text.isEmpty() ? localization::AppLocalization::current()->text(u"startTypingHere"_s, u"Start typing here"_s)
                           : text,
            QString());
    }
}

ServerValue readNumberText(const QString &text, bool isFloat)
{
    bool ok = false;
    if (isFloat) {
        const double number = text.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        return json::JsonValue::fromReal(number);
    }
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return json::JsonValue::fromInt(number);
}

void CreateTextFieldModel::takeTypedText(const QString &text)
{
    if (!isNumber) {
        m_serverValue = json::JsonValue::fromText(text);
        return;
    }
    // A text that is no number of the field's kind leaves nothing to send,
    // rather than the number typed before it; the row and the form say so.
    m_serverValue = readNumberText(text, isFloat);
    m_unreadableNumber = !m_serverValue && !text.trimmed().isEmpty();
}

void CreateTextFieldModel::takeEmptiedText()
{
    m_unreadableNumber = false;
    if (isNumber)
        m_serverValue.reset();
    else
        m_serverValue = json::JsonValue::fromText(QString());
}

void CreateTextFieldModel::clearTyped()
{
    textEditingController->setText(QString());
    setTextEditingControllerValue();
    m_serverValue.reset();
    m_unreadableNumber = false;
    if (clearLocationFields)
        clearLocationFields();
}

void CreateTextFieldModel::clearValue()
{
    textEditingController->setText(QString());
    m_serverValue.reset();
    m_unreadableNumber = false;
}

} // namespace orvane::fields
