#pragma once

// The model of a multi-level cascading select (an app field): one
// single-choice level per depth shown, top level first. A pick at one level
// drops the deeper levels and, when the picked option has children, adds a
// level for them. The value is the list of the levels' picked options.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/app_service/api_types.h"

#include <QList>

#include <memory>

namespace orvane::fields {

using SelectLevels = QList<std::shared_ptr<SelectFieldModel>>;

class MultiLevelCascadeFieldModel : public FieldModelBase
{
public:
    MultiLevelCascadeFieldModel(QString fieldId, std::optional<QString> labelText, SelectLevels levels);

    SelectLevels levels;
    // Never shown by a form; kept for the interface.
    SelectFieldParam selectFieldParam;
    QString autoCompleteUrl;
    // Kept as taken at construction; see SelectFieldModel::imageHeaders.
    network::HeaderMap imageHeaders;
    QString trailingIcon;

    std::optional<SelectFieldParam> getDisplayValue() const override { return selectFieldParam; }
    // The levels stay.
    void clearValue() override;
    std::optional<LeadingView> getLeadingWidget() const override;
    MiddleView getMiddleWidget() const override;
    std::optional<TrailingView> getTrailingWidget() const override;
};

} // namespace orvane::fields
