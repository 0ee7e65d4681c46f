#include "app/network/extensions/advanced_search/advanced_search_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/advanced_search/advanced_search_endpoints.h"
#include "app/network/extensions/call_mapping/call_mapping.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

template <class T>
QCoro::Task<QList<T>> getEntries(AdvancedSearchEndpoints endpoint)
{
    auto value = co_await mapping::getParsed<QList<T>>(
        getStringPresentation(endpoint, currentBaseUrl()), u"JiraRepositories"_s,
        [](const ApiResponse &r) {
            return mapping::readBody(r, [](const json::Node &n) {
                return n.items([](const json::Node &item) { return T::fromJson(item); });
            });
        },
        &ApiService::throwFailureText);
    if (!value)
        throw CallbackError(u"Error no response"_s);
    co_return std::move(*value);
}

} // namespace

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchField>> AdvancedSearchApiCalls::getAdvancedSearchByOrder()
{
    co_return co_await getEntries<AdvancedSearchField>(AdvancedSearchEndpoints::getFields);
}

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchType>> AdvancedSearchApiCalls::getAdvancedSearchType()
{
    co_return co_await getEntries<AdvancedSearchType>(AdvancedSearchEndpoints::getIssueTypes);
}

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchStatus>> AdvancedSearchApiCalls::getAdvancedSearchStatus()
{
    co_return co_await getEntries<AdvancedSearchStatus>(AdvancedSearchEndpoints::getStatuses);
}

QCoro::Task<QList<AdvancedSearchApiCalls::AdvancedSearchProject>> AdvancedSearchApiCalls::getAdvancedSearchProject()
{
    co_return co_await getEntries<AdvancedSearchProject>(AdvancedSearchEndpoints::getProjects);
}

} // namespace orvane::network
