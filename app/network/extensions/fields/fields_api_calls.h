#pragma once

// The site's fields, offered as the sort orders of the issue lists.

#include "app/network/app_service/api_service.h"
#include "app/network/responses/issues_details_response.h"

namespace orvane::network {

class FieldsApiCalls
{
public:
    // GET "/rest/api/2/field", each element read as an InstanceField.
    static ApiService::Result<QList<responses::issues_details_response::InstanceField>> fetchSorters();
};

} // namespace orvane::network
