#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/functions/unreadable_input.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/widgets/text_input_field_editor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::fields;
using json::JsonValue;

namespace {

struct Kind {
    bool isNumber;
    bool isFloat;
};
constexpr Kind kText{false, false};
constexpr Kind kInteger{true, false};
constexpr Kind kDecimal{true, true};
constexpr Kind kLocation{false, true};

std::shared_ptr<CreateTextFieldModel> modelOf(Kind kind, ServerValue defaultValue = std::nullopt)
{
    CreateTextFieldSettings settings;
    settings.isNumber = kind.isNumber;
    settings.isFloat = kind.isFloat;
    settings.defaultValue = std::move(defaultValue);
    return std::make_shared<CreateTextFieldModel>(u"customfield_10"_s, std::move(settings));
}

} // namespace

TEST(TextInputFieldEditorTest, TypedTextIsReadAsTheFieldsKind)
{
    struct Case {
        const char *name;
        Kind kind;
        QString typed;
        ServerValue expected;
    };
    const Case cases[] = {
        {"text keeps the text", kText, u"12"_s, JsonValue::fromText(u"12"_s)},
        {"integer", kInteger, u"12"_s, JsonValue::fromInt(12)},
        {"decimal of a whole number is a real", kDecimal, u"12"_s, JsonValue::fromReal(12.0)},
        {"decimal", kDecimal, u"12.5"_s, JsonValue::fromReal(12.5)},
        {"location fields send their text", kLocation, u"31.95"_s, JsonValue::fromText(u"31.95"_s)},
        {"letters in an integer field", kInteger, u"12a"_s, std::nullopt},
        {"a fraction in an integer field", kInteger, u"1.5"_s, std::nullopt},
        {"a lone minus", kDecimal, u"-"_s, std::nullopt},
        {"no infinity in JSON", kDecimal, u"inf"_s, std::nullopt},
        {"integer past 64 bits", kInteger, u"99999999999999999999"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        auto model = modelOf(c.kind);
        FieldModelHandle handle(model);
        TextInputFieldEditor editor;
        editor.setModel(&handle);
        // A number typed before the junk must not stay behind as the value.
        editor.textEdited(u"7"_s);
        editor.textEdited(c.typed);
        EXPECT_EQ(model->getServerValue(), c.expected) << c.name;
        EXPECT_TRUE(editor.showClear()) << c.name;
    }
}

TEST(TextInputFieldEditorTest, EmptyingAndClearing)
{
    auto text = modelOf(kText);
    auto number = modelOf(kInteger);
    FieldModelHandle textHandle(text), numberHandle(number);
    TextInputFieldEditor textEditor, numberEditor;
    textEditor.setModel(&textHandle);
    numberEditor.setModel(&numberHandle);

    textEditor.textEdited(u"a"_s);
    textEditor.textEmptied();
    EXPECT_EQ(text->getServerValue(), JsonValue::fromText(QString()));
    EXPECT_FALSE(textEditor.showClear());

    numberEditor.textEdited(u"4"_s);
    numberEditor.textEmptied();
    EXPECT_FALSE(number->getServerValue());

    int forgotten = 0;
    text->clearLocationFields = [&forgotten] { ++forgotten; };
    text->textEditingController->setText(u"abc"_s);
    textEditor.textEdited(u"abc"_s);
    textEditor.clearTapped();
    EXPECT_FALSE(text->getServerValue());
    EXPECT_EQ(text->textEditingController->text(), QString());
    EXPECT_EQ(forgotten, 1);
    EXPECT_FALSE(textEditor.showClear());
}

TEST(TextInputFieldEditorTest, DefaultsAndPlaceholder)
{
    auto zero = modelOf(kInteger, JsonValue::fromInt(0));
    EXPECT_EQ(zero->getServerValue(), JsonValue::fromInt(0));
    EXPECT_EQ(zero->textEditingController->text(), u"0"_s);
    FieldModelHandle zeroHandle(zero);
    TextInputFieldEditor zeroEditor;
    zeroEditor.setModel(&zeroHandle);
    EXPECT_EQ(zeroEditor.placeholder(), u"0"_s);
    EXPECT_TRUE(zeroEditor.showClear());

    auto empty = modelOf(kText, JsonValue::fromText(QString()));
    EXPECT_FALSE(empty->getServerValue());
    FieldModelHandle emptyHandle(empty);
    TextInputFieldEditor emptyEditor;
    emptyEditor.setModel(&emptyHandle);
    EXPECT_EQ(emptyEditor.placeholder(), u"Start typing here"_s);
    EXPECT_FALSE(emptyEditor.showClear());
}

TEST(TextInputFieldEditorTest, DisabledFieldFollowsItsControllerWhileTheRowLives)
{
    CreateTextFieldSettings settings;
    settings.isFloat = true;
    settings.disableTextField = true;
    settings.fieldType = FieldType::LocationFields;
    auto model = std::make_shared<CreateTextFieldModel>(u"latitude"_s, std::move(settings));
    FieldModelHandle handle(model);
    {
        TextInputFieldEditor editor;
        editor.setModel(&handle);
        EXPECT_TRUE(editor.disableTextField());
        model->textEditingController->setText(u"31.95"_s);
        EXPECT_EQ(model->getServerValue(), JsonValue::fromText(u"31.95"_s));
        EXPECT_TRUE(editor.showClear());
        model->textEditingController->setText(QString());
        EXPECT_EQ(model->getServerValue(), JsonValue::fromText(QString()));
        EXPECT_FALSE(editor.showClear());
    }
    model->textEditingController->setText(u"1.5"_s);
    EXPECT_EQ(model->getServerValue(), JsonValue::fromText(QString())) << "the row is gone";

    // An editable field ignores changes made by code.
    auto typed = modelOf(kText);
    FieldModelHandle typedHandle(typed);
    TextInputFieldEditor editor;
    editor.setModel(&typedHandle);
    typed->textEditingController->setText(u"x"_s);
    EXPECT_FALSE(typed->getServerValue());
}

TEST(TextInputFieldEditorTest, TextThatIsNoNumberShowsTheExpectedFormUntilItReads)
{
    struct Case {
        const char *name;
        Kind kind;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"letters in an integer field", kInteger, u"abc"_s, u"Enter a whole number, for example 5"_s},
        {"a fraction in an integer field", kInteger, u"1.5"_s, u"Enter a whole number, for example 5"_s},
        {"letters in a decimal field", kDecimal, u"abc"_s, u"Enter a number, for example 2.5"_s},
        {"a number reads", kDecimal, u"2.5"_s, QString()},
        {"a text field takes any text", kText, u"abc"_s, QString()},
        {"a location field takes any text", kLocation, u"north"_s, QString()},
    };
    for (const Case &c : cases) {
        auto model = modelOf(c.kind);
        FieldModelHandle handle(model);
        TextInputFieldEditor editor;
        editor.setModel(&handle);
        int changes = 0;
        QObject::connect(&editor, &TextInputFieldEditor::errorChanged, [&changes] { ++changes; });
        editor.textEdited(c.typed);
        EXPECT_EQ(editor.errorText(), c.shown) << c.name;
        EXPECT_EQ(editor.hasError(), !c.shown.isEmpty()) << c.name;
        EXPECT_EQ(changes, c.shown.isEmpty() ? 0 : 1) << c.name;
        EXPECT_EQ(unreadableInputs({model}).size(), c.shown.isEmpty() ? 0 : 1) << c.name;
    }

    // Mending the text, emptying the input and the cross each take the message away.
    auto model = modelOf(kInteger);
    FieldModelHandle handle(model);
    TextInputFieldEditor editor;
    editor.setModel(&handle);
    editor.textEdited(u"abc"_s);
    editor.textEdited(u"3"_s);
    EXPECT_FALSE(editor.hasError());
    EXPECT_EQ(model->getServerValue(), JsonValue::fromInt(3));
    editor.textEdited(u"3x"_s);
    editor.textEmptied();
    EXPECT_FALSE(editor.hasError());
    editor.textEdited(u"x"_s);
    editor.clearTapped();
    EXPECT_FALSE(editor.hasError());
    EXPECT_TRUE(unreadableInputs({model}).isEmpty());
}
