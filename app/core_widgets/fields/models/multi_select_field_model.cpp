#include "app/core_widgets/fields/models/multi_select_field_model.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

MultiSelectFieldModel::MultiSelectFieldModel(QString fieldId, std::optional<QString> labelText,
                                             std::optional<FieldValueTypeEnum> valueType_,
                                             MultiSelectFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    m_labelText = std::move(labelText);
    valueType = valueType_;
    apiParam = std::move(s.apiParam);
    m_apiType = s.apiType;
    autoCompleteUrl = std::move(s.autoCompleteUrl);
    defaultValues = std::move(s.defaultValues);
    m_description = std::move(s.description);
    fieldConfigId = std::move(s.fieldConfigId);
    m_fieldType = s.fieldType;
    isHtml = s.isHtml;
    isLocalSearch = s.isLocalSearch;
    m_isRequired = s.isRequired;
    m_items = std::move(s.items);
    onWidgetTap = std::move(s.onWidgetTap);
    references = std::move(s.references);
    m_removeAnotherFieldFunction = std::move(s.removeAnotherFieldFunction);
    value = std::move(s.value);

    selectedItems = std::make_shared<FieldItems>();
    m_serverValue = json::ObjectWriter().build();
    selectFieldParam = s.selectFieldParam ? std::move(s.selectFieldParam)
                                          : std::optional<SelectFieldParam>(selectValuePlaceholder(QString()));
    defaultSelectFieldParam = selectValuePlaceholder(std::nullopt);
    trailingIcon = selectFieldRightIconName();
    imageHeaders = CommonFunctions::createAuthHeader();
}

void MultiSelectFieldModel::clearValue()
{
    selectedItems = std::make_shared<FieldItems>();
    selectFieldParam = defaultSelectFieldParam ? *defaultSelectFieldParam : selectValuePlaceholder(QString());
    m_serverValue = json::ObjectWriter().build();
}

std::optional<LeadingView> MultiSelectFieldModel::getLeadingWidget() const
{
    if (!selectFieldParam || !selectFieldParam->hasImage())
        return std::nullopt;
    return LeadingView{*selectFieldParam->imageUrl(), 30, LeadingPlaceholder::LoadingGlyph};
}

MiddleView MultiSelectFieldModel::getMiddleWidget() const
{
    MiddleView view;
    if (chipsView) {
        view.showsChips = true;
        return view;
    }
    view.isHint = true;
    view.text = selectFieldParam
                    ? selectFieldParam->value().value_or(QString())
                    : localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a value"_s);
    return view;
}

std::optional<TrailingView> MultiSelectFieldModel::getTrailingWidget() const
{
    if (trailingIcon.isEmpty())
        return std::nullopt;
    return TrailingView{trailingIcon};
}

} // namespace orvane::fields
