#include "app/core_widgets/fields/models/date_time_field_model.h"

#include "app/app_localization/app_localization.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

SelectFieldParam selectDatePlaceholder()
{
    return SelectFieldParam(localization::AppLocalization::current()->text(u"selectADate"_s, u"Select a date"_s),
                            QString());
}

DateTimeFieldModel::DateTimeFieldModel(QString fieldId, bool isDateAndTime_, bool isRequired,
                                       DateTimeFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    isDateAndTime = isDateAndTime_;
    m_isRequired = isRequired;
    m_defaultValue = std::move(s.defaultValue);
    m_description = std::move(s.description);
    m_fieldType = s.fieldType;
    m_items = std::move(s.items);
    m_labelText = std::move(s.labelText);
    defaultSelectFieldParam = selectDatePlaceholder();
    selectFieldParam = selectDatePlaceholder();
    trailingIcon = selectFieldRightIconName();
}

void DateTimeFieldModel::clearValue()
{
    m_serverValue.reset();
    selectFieldParam = defaultSelectFieldParam;
}

MiddleView DateTimeFieldModel::getMiddleWidget() const
{
    static const QStringList hints{u"Select a date"_s, u"Select a value"_s, u"Select a Project"_s,
                                   u"Select an IssueType"_s};
    MiddleView view;
    const std::optional<QString> &text = selectFieldParam.value();
    view.text = text.value_or(localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a value"_s));
    view.isHint = !text || hints.contains(*text) || *text == defaultSelectFieldParam.value();
    return view;
}

std::optional<TrailingView> DateTimeFieldModel::getTrailingWidget() const
{
    if (trailingIcon.isEmpty())
        return std::nullopt;
    return TrailingView{trailingIcon};
}

} // namespace orvane::fields
