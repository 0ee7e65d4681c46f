#pragma once

// The model of a cascading select: a parent option and an optional child.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/network/app_service/api_types.h"

#include <optional>

namespace orvane::fields {

class CascadeFieldModel : public FieldModelBase
{
public:
    // `defaultValue`: the metadata default, or the current cascading value.
    CascadeFieldModel(ServerValue defaultValue, QString fieldId, bool isRequired, FieldItems items,
                      std::optional<QString> labelText);

    using FieldModelBase::setDefaultValue;

    // Never shown by a form; kept for the interface.
    SelectFieldParam selectFieldParam;
    QString autoCompleteUrl;
    // Kept as taken at construction; see SelectFieldModel::imageHeaders.
    network::HeaderMap imageHeaders;
    QString trailingIcon;

    std::optional<SelectFieldParam> getDisplayValue() const override { return selectFieldParam; }
    void clearValue() override;
};

} // namespace orvane::fields
