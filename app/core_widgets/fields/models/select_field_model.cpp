#include "app/core_widgets/fields/models/select_field_model.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

SelectFieldParam selectValuePlaceholder(std::optional<QString> imageUrl)
{
    const QString text = localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a Value"_s);
    return SelectFieldParam(text, std::move(imageUrl));
}

bool isHintText(const std::optional<QString> &text)
{
    if (!text)
        return true;
    static const QStringList hints{u"select a value"_s, u"filter with"_s, u"please select"_s,
                                   u"select a project"_s, u"select an issuetype"_s};
    return hints.contains(text->toLower());
}

SelectFieldModel::SelectFieldModel(QString fieldId, SelectFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    imageHeaders = CommonFunctions::createAuthHeader();

    m_labelText = std::move(s.labelText);
    m_isRequired = s.isRequired;
    m_isUpdated = s.isUpdated;
    m_apiType = s.apiType;
    m_fieldType = s.fieldType;
    m_items = std::move(s.items);
    m_defaultValue = std::move(s.defaultValue);
    m_description = std::move(s.description);
    isLocalSearch = s.isLocalSearch;
    valueType = s.valueType;
    autoCompleteUrl = std::move(s.autoCompleteUrl);
    apiParam = std::move(s.apiParam);
    references = std::move(s.references);
    sections = std::move(s.sections);
    isNeedActionLabel = s.isNeedActionLabel;
    actionLabelText = std::move(s.actionLabelText);
    showClearButton = s.showClearButton;
    updateBlock = s.updateBlock;
    apiCallOnInit = s.apiCallOnInit;
    onSetServerValue = std::move(s.onSetServerValue);
    m_serverValue = json::ObjectWriter().build();

    if (s.selectFieldParam)
        m_displayValue = std::move(s.selectFieldParam);
    else if (s.defaultSelectFieldParam)
        setDisplayValue(*s.defaultSelectFieldParam);
    else
        setDisplayValue(selectValuePlaceholder(QString()));

    defaultSelectFieldParam = s.defaultSelectFieldParam
                                  ? std::move(s.defaultSelectFieldParam)
                                  : std::optional<SelectFieldParam>(selectValuePlaceholder(std::nullopt));

    trailingIcon = selectFieldRightIconName();
}

void SelectFieldModel::setDisplayValue(const SelectFieldParam &param)
{
    m_displayValue = param;
    if (onDisplayValueChanged)
        onDisplayValueChanged(param);
}

void SelectFieldModel::clearValue()
{
    m_serverValue = json::ObjectWriter().build();
    setDisplayValue(defaultSelectFieldParam ? *defaultSelectFieldParam : selectValuePlaceholder(QString()));
    if (onDisplayValueChanged)
        onDisplayValueChanged(SelectFieldParam(QString(), std::nullopt));
    if (onSetServerValue)
        onSetServerValue(m_serverValue);
}

std::optional<LeadingView> SelectFieldModel::getLeadingWidget() const
{
    if (!m_displayValue || !m_displayValue->hasImage())
        return std::nullopt;
    const auto placeholder = m_fieldId == u"issueType"_s ? LeadingPlaceholder::IssueType : LeadingPlaceholder::Project;
    return LeadingView{*m_displayValue->imageUrl(), 22, placeholder};
}

MiddleView SelectFieldModel::getMiddleWidget() const
{
    const std::optional<QString> text = m_displayValue ? m_displayValue->value() : std::nullopt;
    MiddleView view;
    view.text = text.value_or(
        localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a value"_s));
    // The placeholder in the current language is a hint too, not only its English forms.
    view.isHint = isHintText(text)
                  || *text == localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a Value"_s);
    if (m_fieldType == FieldType::CascadeField)
        view.maxWidthShare = 0.45;
    return view;
}

std::optional<TrailingView> SelectFieldModel::getTrailingWidget() const
{
    if (trailingIcon.isEmpty())
        return std::nullopt;
    return TrailingView{trailingIcon};
}

} // namespace orvane::fields
