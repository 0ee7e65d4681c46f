#include "app/network/extensions/autocomplete/autocomplete_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/autocomplete/autocomplete_endpoints.h"
#include "app/network/extensions/call_mapping/call_mapping.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

template <class T>
QCoro::Task<T> getModel(QString url, QString tag)
{
    auto value = co_await mapping::getParsed<T>(
        std::move(url), tag,
        [](const ApiResponse &r) { return mapping::readBody(r, [](const json::Node &n) { return T::fromJson(n); }); },
        &ApiService::throwFailureText);
    if (!value)
        throw CallbackError(u"Error no response"_s);
    co_return std::move(*value);
}

} // namespace

QCoro::Task<AutocompleteApiCalls::FieldsSearchResponse> AutocompleteApiCalls::getFilterSearch()
{
    co_return co_await getModel<FieldsSearchResponse>(
        getStringPresentation(AutocompleteEndpoints::getFilterSearch, currentBaseUrl()), u"AdvanceSearchBloc"_s);
}

QCoro::Task<AutocompleteApiCalls::OtherFieldResponse> AutocompleteApiCalls::otherFieldResponse(QString fieldName)
{
    co_return co_await getModel<OtherFieldResponse>(
        getStringPresentation(AutocompleteEndpoints::getOtherFields, currentBaseUrl(), fieldName),
        u"NewOtherFieldBloc"_s);
}

} // namespace orvane::network
