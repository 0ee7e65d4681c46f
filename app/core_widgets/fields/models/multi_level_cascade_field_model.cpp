#include "app/core_widgets/fields/models/multi_level_cascade_field_model.h"

#include "app/app_util/common_functions.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

MultiLevelCascadeFieldModel::MultiLevelCascadeFieldModel(QString fieldId, std::optional<QString> labelText,
                                                         SelectLevels levels_)
    : FieldModelBase(std::move(fieldId))
{
    m_labelText = std::move(labelText);
    levels = std::move(levels_);
    m_fieldType = FieldType::CascadeField;
    m_serverValue = json::ObjectWriter().build();
    selectFieldParam = SelectFieldParam(u"Select a Valueee"_s, QString());
    imageHeaders = CommonFunctions::createAuthHeader();
    trailingIcon = selectFieldRightIconName();
}

void MultiLevelCascadeFieldModel::clearValue()
{
    m_serverValue = json::ObjectWriter().build();
}

std::optional<LeadingView> MultiLevelCascadeFieldModel::getLeadingWidget() const
{
    if (!selectFieldParam.hasImage())
        return std::nullopt;
    return LeadingView{*selectFieldParam.imageUrl(), 22, LeadingPlaceholder::LoadingGlyph};
}

MiddleView MultiLevelCascadeFieldModel::getMiddleWidget() const
{
    const QString text = selectFieldParam.value().value_or(u"Select a value"_s);
    MiddleView view;
    view.text = text;
    view.isHint = text.toLower() == u"select a value"_s || text == u"Select a Project"_s
                  || text == u"Select an IssueType"_s;
    return view;
}

std::optional<TrailingView> MultiLevelCascadeFieldModel::getTrailingWidget() const
{
    if (trailingIcon.isEmpty())
        return std::nullopt;
    return TrailingView{trailingIcon};
}

} // namespace orvane::fields
