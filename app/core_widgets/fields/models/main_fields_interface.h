#pragma once

// The one interface every field model of the issue and object forms answers.
// A form keeps its models in an ordered list of shared pointers; the form, its
// rows and the row's editor all hold the same object, so an editor's change is
// the form's change. A member that means nothing for a kind answers absent or a
// fixed value.
//
// The row's three views are data that one QML row draws: the leading picture,
// the middle text and the trailing icon.

#include "app/core_widgets/fields/models/field_item.h"
#include "app/core_widgets/fields/models/select_field_param.h"
#include "app/enum/field_api_type_enum.h"
#include "app/enum/field_type.h"
#include "app/enum/screens_enum.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::fields {

// What the leading picture shows while its image loads (or when it fails).
enum class LeadingPlaceholder {
    Project,      // the default project icon
    IssueType,    // the built-in issue-type icon
    LoadingGlyph, // the icon font's loading glyph
};

struct LeadingView {
    QString imageUrl;            // never empty
    int size = 22;               // logical pixels, square, drawn round
    LeadingPlaceholder placeholder = LeadingPlaceholder::Project;
    bool operator==(const LeadingView &) const = default;
};

struct MiddleView {
    QString text;
    bool isHint = false;          // drawn in the hint colour, else in the grey text colour
    double maxWidthShare = 0;     // > 0: at most this share of the screen width, elided
    bool showsChips = false;      // the editor's chips row stands in for the text
    bool operator==(const MiddleView &) const = default;
};

struct TrailingView {
    QString icon;                 // name of one of the application's SVG icons
    // The location fields' pair of buttons (current location, pick on the
    // map) in place of an icon.
    bool locationButtons = false;
    bool operator==(const TrailingView &) const = default;
};

class MainFieldsInterface
{
public:
    virtual ~MainFieldsInterface() = default;

    // Jira field id or a form-local id ("project", "issueType", "attachment", …).
    virtual QString fieldId() const = 0;
    virtual std::optional<QString> labelText() const = 0;
    virtual void setLabelText(std::optional<QString> label) = 0;
    virtual std::optional<FieldType> fieldType() const = 0;
    // The form that shows the model; set by that form when it lays out its rows.
    virtual std::optional<ScreensEnum> screensType() const = 0;
    virtual void setScreensType(std::optional<ScreensEnum> screen) = 0;
    virtual bool isRequired() const = 0;
    virtual bool isUpdated() const = 0;
    virtual void setIsUpdated(bool updated) = 0;
    // Absent until the row first shows the model; while true the row ignores taps.
    virtual std::optional<bool> isDisabled() const = 0;
    virtual void setIsDisabled(std::optional<bool> disabled) = 0;
    virtual std::optional<QString> description() const = 0;
    virtual void setDescription(std::optional<QString> description) = 0;
    virtual ServerValue defaultValue() const = 0;
    virtual FieldItems items() const = 0;
    virtual void setItems(FieldItems items) = 0;
    virtual std::optional<FieldApiTypeEnum> apiType() const = 0;
    // When set, the row offers a close button that calls it.
    virtual std::function<void()> removeAnotherFieldFunction() const = 0;

    virtual std::optional<LeadingView> getLeadingWidget() const = 0;
    virtual MiddleView getMiddleWidget() const = 0;
    virtual std::optional<TrailingView> getTrailingWidget() const = 0;
    virtual std::optional<SelectFieldParam> getDisplayValue() const = 0;
    virtual ServerValue getServerValue() const = 0;
    virtual void setServerValue(ServerValue value) = 0;
    virtual void clearValue() = 0;
    virtual bool getIsRequired() const = 0;

    QString getLabelText() const { return labelText().value_or(QString()); }
};

using FieldModelPtr = std::shared_ptr<MainFieldsInterface>;
using FieldModelList = QList<FieldModelPtr>;

// The members most kinds keep the same way. Each model derives from it and
// answers the rest itself.
class FieldModelBase : public MainFieldsInterface
{
public:
    QString fieldId() const override { return m_fieldId; }
    std::optional<QString> labelText() const override { return m_labelText; }
    void setLabelText(std::optional<QString> label) override { m_labelText = std::move(label); }
    std::optional<FieldType> fieldType() const override { return m_fieldType; }
    void setFieldType(std::optional<FieldType> type) { m_fieldType = type; }
    std::optional<ScreensEnum> screensType() const override { return m_screensType; }
    void setScreensType(std::optional<ScreensEnum> screen) override { m_screensType = screen; }
    bool isRequired() const override { return m_isRequired; }
    void setIsRequired(bool required) { m_isRequired = required; }
    bool isUpdated() const override { return m_isUpdated; }
    void setIsUpdated(bool updated) override { m_isUpdated = updated; }
    std::optional<bool> isDisabled() const override { return m_isDisabled; }
    void setIsDisabled(std::optional<bool> disabled) override { m_isDisabled = disabled; }
    std::optional<QString> description() const override { return m_description; }
    void setDescription(std::optional<QString> description) override { m_description = std::move(description); }
    ServerValue defaultValue() const override { return m_defaultValue; }
    void setDefaultValue(ServerValue value) { m_defaultValue = std::move(value); }
    FieldItems items() const override { return m_items; }
    void setItems(FieldItems items) override { m_items = std::move(items); }
    std::optional<FieldApiTypeEnum> apiType() const override { return m_apiType; }
    void setApiType(std::optional<FieldApiTypeEnum> type) { m_apiType = type; }
    std::function<void()> removeAnotherFieldFunction() const override { return m_removeAnotherFieldFunction; }
    void setRemoveAnotherFieldFunction(std::function<void()> f) { m_removeAnotherFieldFunction = std::move(f); }

    ServerValue getServerValue() const override { return m_serverValue; }
    void setServerValue(ServerValue value) override { m_serverValue = std::move(value); }
    bool getIsRequired() const override { return m_isRequired; }

    std::optional<LeadingView> getLeadingWidget() const override { return std::nullopt; }
    MiddleView getMiddleWidget() const override { return {}; }
    std::optional<TrailingView> getTrailingWidget() const override { return std::nullopt; }
    std::optional<SelectFieldParam> getDisplayValue() const override { return std::nullopt; }

protected:
    explicit FieldModelBase(QString fieldId) : m_fieldId(std::move(fieldId)) {}

    QString m_fieldId;
    std::optional<QString> m_labelText;
    std::optional<FieldType> m_fieldType;
    std::optional<ScreensEnum> m_screensType;
    bool m_isRequired = false;
    bool m_isUpdated = false;
    std::optional<bool> m_isDisabled;
    std::optional<QString> m_description;
    ServerValue m_defaultValue;
    FieldItems m_items;
    std::optional<FieldApiTypeEnum> m_apiType;
    std::function<void()> m_removeAnotherFieldFunction{};
    ServerValue m_serverValue;
};

// The name of the chevron icon at the end of choice rows.
QString selectFieldRightIconName();

// The empty value tests of the forms: absent, the empty text, the empty map or
// list, and for the choice kinds also the map whose only entry is "value" with
// the placeholder text "Select a Value".
bool isEmptyFieldValue(const ServerValue &value, bool choiceKind);
// SelectField, CascadeField, MultiSelectField and LabelField.
bool isChoiceKind(std::optional<FieldType> type);

} // namespace orvane::fields
