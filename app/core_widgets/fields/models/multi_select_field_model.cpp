#include "app/core_widgets/fields/models/multi_select_field_model.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core_widgets/fields/functions/server_values.h"

#include <QMetaEnum>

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

namespace {

const QString kMultiSelectFieldModelNull = u"null"_s;

QString itemText(const FieldItem &item)
{
    return textForm(fieldItemToJson(item)).value_or(kMultiSelectFieldModelNull);
}

QString multiSelectFieldModelItemsText(const FieldItems &items)
{
    QStringList parts;
    for (const FieldItem &item : items)
        parts.append(itemText(item));
    return u'[' + parts.join(u", "_s) + u']';
}

template <class E>
QString multiSelectFieldModelEnumText(const char *prefix, std::optional<E> value)
{
    if (!value)
        return kMultiSelectFieldModelNull;
    return QString::fromLatin1(prefix) + u'.'
           + QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(*value)));
}

QString paramText(const std::optional<SelectFieldParam> &param)
{
    return param ? param->toString() : kMultiSelectFieldModelNull;
}

QString flag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

QString closure(bool set)
{
    return set ? u"Closure"_s : kMultiSelectFieldModelNull;
}

} // namespace

QString MultiSelectFieldModel::toString() const
{
    const QString label = m_labelText.value_or(kMultiSelectFieldModelNull);
    const QString valueText = value.isValid() && !value.isNull() ? value.toString() : kMultiSelectFieldModelNull;
    return u"MultiSelectFieldModel{fieldId: "_s + m_fieldId + u", labelText: "_s + label + u", value:"_s + valueText
           + u", isRequired: "_s + flag(m_isRequired) + u", isNeedClear: "_s + flag(isNeedClear)
           + u", isNeedSelect: "_s + flag(isNeedSelect) + u", isLocalSearch: "_s + flag(isLocalSearch)
           + u", apiType: "_s + multiSelectFieldModelEnumText("FieldApiTypeEnum", m_apiType) + u", items: "_s + multiSelectFieldModelItemsText(m_items)
           + u", labelText: "_s + label + u", autoCompleteUrl: "_s + autoCompleteUrl + u", onWidgetTap: "_s
           + closure(bool(onWidgetTap)) + u", selectFieldParam: "_s + paramText(selectFieldParam)
           + u", serverValue: "_s + (m_serverValue ? textForm(*m_serverValue).value_or(kMultiSelectFieldModelNull) : kMultiSelectFieldModelNull)
           + u", defaultSelectFieldParam: "_s + paramText(defaultSelectFieldParam) + u", isNeedActionLabel: "_s
           + flag(isNeedActionLabel) + u", actionLabelText: "_s + actionLabelText + u", onActionLabelClick: "_s
           + closure(bool(onActionLabelClick)) + u", valueType: "_s + multiSelectFieldModelEnumText("FieldValueTypeEnum", valueType)
           + u", fieldConfigId: "_s + fieldConfigId + u", defaultValues: "_s
           + (defaultValues ? multiSelectFieldModelItemsText(*defaultValues) : kMultiSelectFieldModelNull) + u'}';
}

QString MultiSelectSearchModel::toString() const
{
    return u"MultiSelectSearchModel{object: "_s + itemText(object) + u", isSelected: "_s + flag(isSelected) + u'}';
}

} // namespace orvane::fields
