#include "app/core_widgets/fields/models/time_tracking_model.h"

#include "app/network/app_service/active_account.h"

namespace orvane::fields {

namespace {

bool timeTrackingModelCurrentAccountIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

TimeTrackingModel::TimeTrackingModel(ServerValue defaultValue, QString fieldId, std::optional<QString> labelText)
    : FieldModelBase(std::move(fieldId))
{
    m_defaultValue = std::move(defaultValue);
    m_labelText = std::move(labelText);
    // The row kind has no value of its own: it is laid out like a cascade.
    m_fieldType = FieldType::CascadeField;
    originalEstimateController = std::make_shared<TextEditingController>();
    remainingEstimateController = std::make_shared<TextEditingController>();
    setEstimates(QString(), QString());
}

void TimeTrackingModel::setEstimates(const QString &originalEstimate, const std::optional<QString> &remainingEstimate)
{
    json::ObjectWriter value;
    value.add("originalEstimate", originalEstimate);
    if (!timeTrackingModelCurrentAccountIsCloud())
        value.add("remainingEstimate", remainingEstimate);
    m_serverValue = std::move(value).build();
}

void TimeTrackingModel::clearValue()
{
    m_serverValue = json::ObjectWriter().build();
}

} // namespace orvane::fields
