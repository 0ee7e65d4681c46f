#include "app/core_widgets/fields/models/linked_issue_field_model.h"

#include "app/app_localization/app_localization.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

LinkedIssueFieldModel::LinkedIssueFieldModel(std::optional<QString> defaultValue, QString fieldId,
                                             std::shared_ptr<SelectFieldModel> linkTypeModel_,
                                             std::shared_ptr<MultiSelectFieldModel> issuesModel_)
    : FieldModelBase(std::move(fieldId))
{
    linkedIssueKey = defaultValue;
    if (defaultValue)
        m_defaultValue = json::JsonValue::fromText(*defaultValue);
    linkTypeModel = std::move(linkTypeModel_);
    issuesModel = std::move(issuesModel_);
    m_fieldType = FieldType::LinkedIssues;
    m_serverValue = json::ObjectWriter().build();
    trailingIcon = selectFieldRightIconName();
}

void LinkedIssueFieldModel::clearValue()
{
    m_serverValue = json::ObjectWriter().build();
}

MiddleView LinkedIssueFieldModel::getMiddleWidget() const
{
    return MiddleView{localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a value"_s), true};
}

std::optional<TrailingView> LinkedIssueFieldModel::getTrailingWidget() const
{
    if (trailingIcon.isEmpty())
        return std::nullopt;
    return TrailingView{trailingIcon};
}

} // namespace orvane::fields
