#pragma once

// The model of text, number and location fields.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/text_editing_controller.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::fields {

// What an on-screen keyboard should offer; nothing is filtered.
enum class TextKeyboardKind { MultilineText, Decimal, Number };

struct CreateTextFieldSettings {
    std::optional<QString> labelText{};
    std::optional<bool> isRequired{};
    bool isNumber = false;
    bool isFloat = false;
    // Give std::nullopt explicitly for a model without a field kind.
    std::optional<FieldType> fieldType = FieldType::SearchTextField;
    ServerValue defaultValue{};
    std::optional<SelectFieldParam> defaultSelectFieldParam{};
    std::optional<QString> description{};
    std::optional<FieldItems> items{};
    std::optional<QStringList> errorMessages{};
    bool disableTextField = false;
    std::function<void()> clearLocationFields{};
    std::function<void()> onWidgetTap{};
    std::optional<TrailingView> trailingWidget{};
    std::optional<MiddleView> middleWidget{};
    std::function<void()> removeAnotherFieldFunction{};
};

class CreateTextFieldModel : public FieldModelBase
{
public:
    explicit CreateTextFieldModel(QString fieldId, CreateTextFieldSettings settings = {});

    bool isNumber = false;
    bool isFloat = false;
    TextKeyboardKind keyboardKind = TextKeyboardKind::MultilineText;
    std::optional<QStringList> errorMessages;
    SelectFieldParam defaultSelectFieldParam;
    std::optional<MiddleView> middleWidget;
    std::function<void()> onWidgetTap{};
    std::optional<TrailingView> trailingWidget;
    std::shared_ptr<TextEditingController> textEditingController;
    std::function<void()> clearLocationFields{};
    bool disableTextField = false;
    // Location fields: the two buttons of the trailing view.
    std::function<void()> onCurrentLocationTap{};
    std::function<void()> onPickOnMapTap{};

    using FieldModelBase::setIsRequired;

    // The model keeps no form: a screen type given is dropped.
    std::optional<ScreensEnum> screensType() const override { return std::nullopt; }
    void setScreensType(std::optional<ScreensEnum>) override {}
    std::optional<SelectFieldParam> getDisplayValue() const override { return defaultSelectFieldParam; }
    void clearValue() override;
    // Empties the input and leaves the server value alone.
    void setTextEditingControllerValue() { textEditingController->setText(QString()); }

    // What the user's edits store: the text for a text field, else the text
    // read strictly as the field's kind of number (absent when it is none).
    void takeTypedText(const QString &text);
    // The input was emptied by typing: "" for a text field, absent for a number.
    void takeEmptiedText();
    // The clear control: the input empty, no value, and the location forgotten.
    void clearTyped();
    // A number field holds typed text that reads as no number of its kind.
    bool holdsUnreadableNumber() const { return m_unreadableNumber; }

    MiddleView getMiddleWidget() const override { return middleWidget.value_or(MiddleView{}); }
    std::optional<TrailingView> getTrailingWidget() const override { return trailingWidget; }

private:
    bool m_unreadableNumber = false;
};

// `text` read as a JSON integer (`isFloat` false) or real; absent when the
// whole text is not such a number. A real must be finite: JSON has no
// infinities.
ServerValue readNumberText(const QString &text, bool isFloat);

} // namespace orvane::fields
