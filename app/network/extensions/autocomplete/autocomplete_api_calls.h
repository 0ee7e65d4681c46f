#pragma once

// The advanced search's JQL autocomplete: the searchable field names,
// functions and reserved words, and the value suggestions of one field.
// Failures throw CallbackError with "Error Error " and the response's text.

#include "app/network/responses/fields_search_response.h"
#include "app/network/responses/other_field_response.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace orvane::network {

class AutocompleteApiCalls
{
public:
    using FieldsSearchResponse = responses::fields_search_response::FieldsSearchResponse;
    using OtherFieldResponse = responses::other_field_response::OtherFieldResponse;

    static QCoro::Task<FieldsSearchResponse> getFilterSearch();
    static QCoro::Task<OtherFieldResponse> otherFieldResponse(QString fieldName);
};

} // namespace orvane::network
