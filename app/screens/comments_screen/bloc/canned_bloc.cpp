#include "app/screens/comments_screen/bloc/canned_bloc.h"

#include "app/network/app_service/api_types.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/issue_details/issue_details_api_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

namespace {

QCoro::Task<Either<network::ErrorDataModel, responses::issues_details_response::IssuesDetailsResponse>>
readIssue(QString issueKey)
{
    co_return co_await network::IssueDetailsApiCalls::getIssueDetails(issueKey);
}

std::optional<QString> textAt(const json::Node &object, std::string_view key)
{
    if (!object.isObject())
        return std::nullopt;
    return object.with(key, [](const json::Node &n) -> std::optional<QString> {
        return n.isText() ? std::optional(n.toText()) : std::nullopt;
    });
}

std::optional<QString> nameOf(const json::Node &fields, std::string_view key)
{
    return fields.with(key, [](const json::Node &n) { return textAt(n, "name"); });
}

} // namespace

CannedBloc::CannedBloc(CannedServices services, QObject *parent)
    : Bloc(CannedInitial{}, parent), m_services(std::move(services))
{
    if (!m_services.getIssueDetails)
        m_services.getIssueDetails = &readIssue;
    if (!m_services.getCannedResponse)
        m_services.getCannedResponse = &network::CommentsApiCalls::getCannedResponse;
    if (!m_services.baseUrl)
        m_services.baseUrl = &network::currentBaseUrl;
    on<RequestCannedResponse>(&CannedBloc::onRequest, bloc::Transformer::Concurrent);
    publishInitial();
}

CannedIssueValues CannedBloc::valuesFromFields(const json::Node &fields)
{
    CannedIssueValues v;
    if (!fields.isObject())
        return v;
    v.reporterName = nameOf(fields, "reporter").value_or(QString());
    v.summary = textAt(fields, "summary").value_or(QString());
    v.description = textAt(fields, "description").value_or(u"no description"_s);
    v.status = nameOf(fields, "status").value_or(QString());
    if (!fields.present("resolution"))
        v.resolution = u"Unresolved"_s;
    else if (auto name = nameOf(fields, "resolution"))
        v.resolution = *name;
    return v;
}

QCoro::Task<> CannedBloc::onRequest(RequestCannedResponse event, bloc::Emitter<CannedState> emitter)
{
    const quint64 request = ++m_latestRequest;
    emitter(LoadingCannedResponse{++m_revision});
    // Every request starts from the defaults: a failed read must not leave the
    // previous issue's values in this issue's reply.
    m_values = CannedIssueValues{};
    auto self = guard(this);
    try {
        const auto issue = co_await m_services.getIssueDetails(event.issueKey);
        if (!self || request != m_latestRequest)
            co_return;
        if (issue.isRight() && issue.rightValue().fields)
            m_values = valuesFromFields(issue.rightValue().fields->node());
    } catch (const std::exception &) {
        // Goes on with the defaults.
    }
    if (!self || request != m_latestRequest)
        co_return;
    m_values.requestUrl = m_services.baseUrl() + u"/browse/"_s + event.issueKey;
    m_values.requestDetails = QString();
    try {
        auto responses = co_await m_services.getCannedResponse(event.issueKey, event.query);
        if (!self || request != m_latestRequest)
            co_return;
        m_responses = std::move(responses);
        emitter(CannedResponseLoaded{m_responses, ++m_revision});
    } catch (const network::CallbackError &e) {
        if (self && request == m_latestRequest)
            emitter(ErrorLoadingCannedResponse{e.text(), ++m_revision});
    } catch (const std::exception &e) {
        if (self && request == m_latestRequest)
            emitter(ErrorLoadingCannedResponse{QString::fromStdString(e.what()), ++m_revision});
    }
}

QVariantMap CannedBloc::toMap(const CannedState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, CannedInitial>) {
                return {{u"kind"_s, u"CannedInitial"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, LoadingCannedResponse>) {
                return {{u"kind"_s, u"LoadingCannedResponse"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, CannedResponseLoaded>) {
                QVariantList list;
                for (const auto &r : s.responses)
                    list.append(r.toJson().toVariant());
                return {{u"kind"_s, u"CannedResponseLoaded"_s}, {u"responses"_s, list}, {u"revision"_s, s.revision}};
            } else {
                return {{u"kind"_s, u"ErrorLoadingCannedResponse"_s}, {u"message"_s, s.message},
                        {u"revision"_s, s.revision}};
            }
        },
        state);
}

} // namespace orvane::comments

#include "moc_canned_bloc.cpp"

template class orvane::bloc::Bloc<orvane::comments::CannedBloc::EventType, orvane::comments::CannedBloc::StateType>;
