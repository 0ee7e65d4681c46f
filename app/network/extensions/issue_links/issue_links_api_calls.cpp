#include "app/network/extensions/issue_links/issue_links_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/issue_links/issue_links_endpoints.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QString firstErrorMessage(const ApiResponse &r)
{
    auto parsed = json::JsonValue::parse(r.body);
    if (parsed.isRight() && parsed.rightValue().node().isObject()) {
        QString first;
        parsed.rightValue().node().with("errorMessages", [&](const json::Node &list) {
            if (list.isList() && list.size() > 0) {
                const auto all = list.items([](const json::Node &n) {
                    return n.isText() ? n.toText() : QString::fromUtf8(n.toValue().serialize());
                });
                first = all.first();
            }
        });
        if (!first.isEmpty())
            return first;
    }
    return u"Error "_s + QString::number(r.statusCode) + u" "_s + r.toText();
}

} // namespace

json::JsonValue IssueLinksApiCalls::linkBody(const std::optional<QString> &typeId, const QString &inwardKey,
                                             const QString &outwardKey)
{
    json::ObjectWriter type;
    type.add("id", typeId);
    json::ObjectWriter inward;
    inward.add("key", inwardKey);
    json::ObjectWriter outward;
    outward.add("key", outwardKey);
    json::ObjectWriter out;
    out.add("type", std::move(type)).add("inwardIssue", std::move(inward)).add("outwardIssue", std::move(outward));
    return std::move(out).build();
}

ApiService::Result<IssueLinksApiCalls::IssueLinkTypesResponse> IssueLinksApiCalls::getIssueLinkTypes()
{
    co_return co_await ApiService::getRequest<IssueLinkTypesResponse>(
        getStringPresentation(IssueLinksEndpoints::getIssueLinkTypes, currentBaseUrl()),
        [](const json::Node &n) { return IssueLinkTypesResponse::fromJson(n); });
}

QCoro::Task<QList<IssueLinksApiCalls::IssueLinkTypeResponse>> IssueLinksApiCalls::fetchIssueLinkTypes()
{
    auto list = co_await mapping::getParsed<QList<IssueLinkTypeResponse>>(
        getStringPresentation(IssueLinksEndpoints::getIssueLinkTypes, currentBaseUrl()), u"LinkedIssueIntegration"_s,
        [](const ApiResponse &r) {
            return mapping::readBody(r, [](const json::Node &n) {
                return IssueLinkTypeResponse::directionsOf(IssueLinkTypesResponse::fromJson(n).issueLinkTypes);
            });
        },
        &mapping::nothing);
    co_return list.value_or(QList<IssueLinkTypeResponse>{});
}

ApiService::Result<ApiService::NoValue> IssueLinksApiCalls::linkIssue(IssueLinkType linkType, QString pickedIssueKey,
                                                                     QString currentIssueKey)
{
    const bool pickedIsInward = linkType.inward.has_value();
    const json::JsonValue body = pickedIsInward ? linkBody(linkType.id, pickedIssueKey, currentIssueKey)
                                                : linkBody(linkType.id, currentIssueKey, pickedIssueKey);
    co_return co_await ApiService::postRequest<ApiService::NoValue>(
        getStringPresentation(IssueLinksEndpoints::addIssueLink, currentBaseUrl()),
        [](const json::JsonValue &) { return ApiService::NoValue{}; }, body);
}

QCoro::Task<std::variant<int, QString>> IssueLinksApiCalls::linkIssues(IssueLinkTypeResponse linkType,
                                                                       QString otherIssueKey, QString issueKey,
                                                                       std::optional<QString> className)
{
    const json::JsonValue body = linkType.inWard ? linkBody(linkType.id, otherIssueKey, issueKey)
                                                 : linkBody(linkType.id, issueKey, otherIssueKey);
    const auto response = co_await mapping::postResponse(
        getStringPresentation(IssueLinksEndpoints::addIssueLink, currentBaseUrl()), std::move(className), body);
    if (!response)
        co_return u"No response from the server"_s;
    if (response->statusCode >= 200 && response->statusCode <= 299)
        co_return response->statusCode;
    co_return firstErrorMessage(*response);
}

ApiService::Result<ApiService::NoValue> IssueLinksApiCalls::deleteIssueLink(QString linkId)
{
    co_return co_await ApiService::deleteRequest(
        getStringPresentation(IssueLinksEndpoints::deleteIssueLink, currentBaseUrl(), linkId), nullptr);
}

} // namespace orvane::network
