#pragma once

// The model of every field whose value is a set of chosen items: multi-user
// and group pickers, labels, versions, components, multi-select options,
// participants, organisations, Assets references, the app fields and the
// advanced search's filter rows.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/enum/field_value_type_enum.h"
#include "app/network/app_service/api_types.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::fields {

// The chosen items, shared with the search sheet that adds and removes them.
using SharedFieldItems = std::shared_ptr<FieldItems>;

struct MultiSelectFieldSettings {
    ApiParam apiParam{};
    std::optional<FieldApiTypeEnum> apiType{};
    QString autoCompleteUrl{};
    std::optional<FieldItems> defaultValues{};
    std::optional<QString> description{};
    QString fieldConfigId{};
    FieldType fieldType = FieldType::MultiSelectField;
    bool isHtml = false;
    bool isLocalSearch = true;
    bool isRequired = false;
    FieldItems items{};
    std::function<void()> onWidgetTap{};
    std::optional<QStringList> references{};
    std::function<void()> removeAnotherFieldFunction{};
    std::optional<SelectFieldParam> selectFieldParam{};
    // Kept for the creator (the advanced search); the model does not use it.
    QVariant value{};
};

class MultiSelectFieldModel : public FieldModelBase
{
public:
    MultiSelectFieldModel(QString fieldId, std::optional<QString> labelText,
                          std::optional<FieldValueTypeEnum> valueType, MultiSelectFieldSettings settings = {});

    std::optional<FieldValueTypeEnum> valueType;
    ApiParam apiParam;
    QString autoCompleteUrl;
    std::optional<FieldItems> defaultValues;
    QString fieldConfigId;
    bool isHtml = false;
    bool isLocalSearch = true;
    std::function<void()> onWidgetTap{};
    std::optional<QStringList> references;
    QVariant value;

    SharedFieldItems selectedItems;
    std::optional<SelectFieldParam> selectFieldParam;
    std::optional<SelectFieldParam> defaultSelectFieldParam;
    bool isNeedClear = true;
    bool isNeedSelect = true;
    bool isNeedActionLabel = false;
    QString actionLabelText;
    std::function<void()> onActionLabelClick{};
    // Set by the editor once it shows the chosen items as chips in the row.
    bool chipsView = false;
    // The editor has taken the defaults once; a later editor of the same
    // model leaves an emptied selection empty.
    bool defaultsTaken = false;
    // The line limit of each chip's label (Elements Connect rows carry one
    // line per column); absent: one line.
    std::optional<int> chipMaxLines;
    std::function<void(const FieldItems &)> onSelectionChanged{};
    // Kept as taken at construction; see SelectFieldModel::imageHeaders.
    network::HeaderMap imageHeaders;
    QString trailingIcon;

    using FieldModelBase::setApiType;
    using FieldModelBase::setFieldType;
    using FieldModelBase::setIsRequired;

    std::optional<SelectFieldParam> getDisplayValue() const override { return selectFieldParam; }
    void clearValue() override;
    std::optional<LeadingView> getLeadingWidget() const override;
    MiddleView getMiddleWidget() const override;
    std::optional<TrailingView> getTrailingWidget() const override;

    // "MultiSelectFieldModel{fieldId: …, labelText: …, value:…, …}".
    QString toString() const;
};

// One row of the multi-choice search sheet: a candidate and its tick.
struct MultiSelectSearchModel {
    FieldItem object;
    bool isSelected = false;

    // "MultiSelectSearchModel{object: …, isSelected: …}".
    QString toString() const;

    bool operator==(const MultiSelectSearchModel &) const = default;
};

} // namespace orvane::fields
