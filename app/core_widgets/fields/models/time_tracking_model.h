#pragma once

// The model of the time-tracking field: the original and remaining estimate.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/text_editing_controller.h"

#include <memory>
#include <optional>

namespace orvane::fields {

class TimeTrackingModel : public FieldModelBase
{
public:
    // `defaultValue`: the time-tracking object, or none.
    TimeTrackingModel(ServerValue defaultValue, QString fieldId, std::optional<QString> labelText);

    std::shared_ptr<TextEditingController> originalEstimateController;
    std::shared_ptr<TextEditingController> remainingEstimateController;
    QString autoCompleteUrl;

    // On a Cloud site only the original estimate is sent; elsewhere both.
    void setEstimates(const QString &originalEstimate, const std::optional<QString> &remainingEstimate);
    // The server value becomes an empty map; the inputs keep their text.
    void clearValue() override;
};

} // namespace orvane::fields
