#pragma once

// The model of every field whose value is one item picked from a list: select
// lists, users and groups, versions, epics, sprints, request types, the app
// fields and the create form's own project, issue type and request type.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/pending_field_items.h"
#include "app/enum/field_value_type_enum.h"
#include "app/network/app_service/api_types.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::fields {

// Request parameters of the app lookups; the model, the editor and the
// lookup sources share the one map and write into it.
using ApiParam = std::shared_ptr<QVariantMap>;

struct SelectFieldSettings {
    QString actionLabelText{};
    bool apiCallOnInit = false;
    ApiParam apiParam{};
    std::optional<FieldApiTypeEnum> apiType{};
    QString autoCompleteUrl{};
    std::optional<SelectFieldParam> defaultSelectFieldParam{};
    ServerValue defaultValue{};
    std::optional<QString> description{};
    FieldType fieldType = FieldType::SelectField;
    bool isLocalSearch = true;
    bool isNeedActionLabel = false;
    bool isRequired = false;
    bool isUpdated = false;
    FieldItems items{};
    std::optional<QString> labelText{};
    std::function<void(const ServerValue &)> onSetServerValue{};
    std::optional<QStringList> references{};
    std::optional<QStringList> sections{};
    std::optional<SelectFieldParam> selectFieldParam{};
    bool showClearButton = true;
    bool updateBlock = true;
    std::optional<FieldValueTypeEnum> valueType{};
};

class SelectFieldModel : public FieldModelBase
{
public:
    explicit SelectFieldModel(QString fieldId, SelectFieldSettings settings = {});

    // Shared settings, changed in place by builders and editors.
    bool isLocalSearch = true;
    std::optional<FieldValueTypeEnum> valueType;
    QString autoCompleteUrl;
    ApiParam apiParam;
    std::optional<QStringList> references;
    std::optional<QStringList> sections;
    std::optional<SelectFieldParam> defaultSelectFieldParam;
    bool isNeedActionLabel = false;
    QString actionLabelText;
    bool showClearButton = true;
    bool updateBlock = true;
    bool apiCallOnInit = false;
    std::function<void(const ServerValue &)> onSetServerValue{};
    std::function<void()> onWidgetTap{};
    std::function<void()> onActionLabelClick{};
    std::function<void(const SelectFieldParam &)> onDisplayValueChanged{};
    std::shared_ptr<PendingFieldItems> itemsFuture;
    // Kept as taken at construction; pictures load through the site image
    // provider, which decides per address whether the credential goes along.
    network::HeaderMap imageHeaders;
    // The name of the application SVG icon drawn at the end of the row; empty draws none.
    QString trailingIcon;

    using FieldModelBase::setApiType;
    using FieldModelBase::setDefaultValue;
    using FieldModelBase::setFieldType;
    using FieldModelBase::setIsRequired;

    // Stores the pair and hands it to onDisplayValueChanged.
    void setDisplayValue(const SelectFieldParam &param);

    std::optional<SelectFieldParam> getDisplayValue() const override { return m_displayValue; }
    void clearValue() override;
    std::optional<LeadingView> getLeadingWidget() const override;
    MiddleView getMiddleWidget() const override;
    std::optional<TrailingView> getTrailingWidget() const override;

private:
    std::optional<SelectFieldParam> m_displayValue;
};

// The translated "Select a Value" with an empty image address.
SelectFieldParam selectValuePlaceholder(std::optional<QString> imageUrl = QString());

// Whether a choice row's text is drawn as a hint: absent, or one of the
// placeholder texts in any mix of cases.
bool isHintText(const std::optional<QString> &text);

} // namespace orvane::fields
