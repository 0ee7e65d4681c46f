#include "app/network/extensions/fields/fields_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/fields/fields_endpoints.h"

namespace orvane::network {

using responses::issues_details_response::InstanceField;

ApiService::Result<QList<InstanceField>> FieldsApiCalls::fetchSorters()
{
    co_return co_await ApiService::getList<InstanceField>(
        getStringPresentation(FieldsEndpoints::getSorters, currentBaseUrl()), &InstanceField::fromJson);
}

} // namespace orvane::network
