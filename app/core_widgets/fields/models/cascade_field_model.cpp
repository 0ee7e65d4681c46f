#include "app/core_widgets/fields/models/cascade_field_model.h"

#include "app/app_util/common_functions.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

CascadeFieldModel::CascadeFieldModel(ServerValue defaultValue, QString fieldId, bool isRequired, FieldItems items,
                                     std::optional<QString> labelText)
    : FieldModelBase(std::move(fieldId))
{
    m_defaultValue = std::move(defaultValue);
    m_isRequired = isRequired;
    m_items = std::move(items);
    m_labelText = std::move(labelText);
    m_fieldType = FieldType::CascadeField;
    m_serverValue = json::ObjectWriter().build();
    selectFieldParam = SelectFieldParam(u"Select a Valueee"_s, QString());
    imageHeaders = CommonFunctions::createAuthHeader();
    trailingIcon = selectFieldRightIconName();
}

void CascadeFieldModel::clearValue()
{
    m_serverValue = json::ObjectWriter().build();
}

} // namespace orvane::fields
