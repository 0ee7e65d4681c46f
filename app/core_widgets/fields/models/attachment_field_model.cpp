#include "app/core_widgets/fields/models/attachment_field_model.h"

namespace orvane::fields {

AttachmentFieldModel::AttachmentFieldModel(QString fieldId, AttachmentFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    m_labelText = std::move(s.labelText);
    m_isRequired = s.isRequired.value_or(false);
    m_items = s.items.value_or(FieldItems{});
}

} // namespace orvane::fields
