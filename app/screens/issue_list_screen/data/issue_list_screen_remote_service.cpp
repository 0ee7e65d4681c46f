#include "app/screens/issue_list_screen/data/issue_list_screen_remote_service.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/issues/issues_endpoints.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

using network::ApiService;
using network::ErrorDataModel;
using responses::issue::IssueList;

namespace {

IssueList readPage(const json::JsonValue &body)
{
    const json::Node node = body.node();
    node.expect(json::Kind::Object);
    return IssueList::fromJson(node);
}

} // namespace

QCoro::Task<IssueListScreenRemoteService::SearchResult>
IssueListScreenRemoteService::getIssues(QString jql, std::optional<QStringList> fields,
                                        std::optional<QString> nextPageToken, qint64 startAt)
{
    QString url;
    json::JsonValue body;
    try {
        const bool cloud = network::currentEnvironmentType() == network::EnvironmentType::cloud;
        body = network::IssuesApiCalls::searchBody(jql, fields, cloud, startAt, nextPageToken);
        url = network::getStringPresentation(network::IssuesEndpoints::getIssuesUsingJQL, network::currentBaseUrl(),
                                             std::nullopt, std::nullopt, network::environmentTypeFor(cloud));
    } catch (...) {
        ErrorDataModel error{500, QString()};
        co_return Left(error);
    }
    std::function<IssueList(const json::JsonValue &)> parse = &readPage;
    network::RequestBody requestBody = body;
    co_return co_await ApiService::postRequest<IssueList>(url, parse, requestBody);
}

QCoro::Task<IssueListScreenRemoteService::DeleteResult> IssueListScreenRemoteService::deleteIssue(QString issueKey)
{
    if (!network::isIssueKeyOrId(issueKey)) {
        ErrorDataModel error{500, u"Invalid issue key: "_s + issueKey};
        co_return Left(error);
    }
    const QString url =
        network::getStringPresentation(network::IssuesEndpoints::deleteIssue, network::currentBaseUrl(), issueKey);
    co_return co_await ApiService::deleteRequest(url, nullptr);
}

std::optional<QString> extractProject(const QString &jql)
{
    static const QRegularExpression bare(u"project\\s*=\\s*([\\w-]+)"_s, QRegularExpression::CaseInsensitiveOption |
                                                                              QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression quoted(u"project\\s*=\\s*'([^']+)'"_s, QRegularExpression::CaseInsensitiveOption);
    if (const auto m = bare.match(jql); m.hasMatch())
        return m.captured(1);
    if (const auto m = quoted.match(jql); m.hasMatch())
        return m.captured(1);
    // The form the lists write themselves (the all-tickets queue).
    static const QRegularExpression doubleQuoted(u"project\\s*=\\s*\"((?:[^\"\\\\]|\\\\.)+)\""_s,
                                                 QRegularExpression::CaseInsensitiveOption);
    if (const auto m = doubleQuoted.match(jql); m.hasMatch()) {
        static const QRegularExpression escape(u"\\\\(.)"_s);
        return QString(m.captured(1)).replace(escape, u"\\1"_s);
    }
    return std::nullopt;
}

} // namespace orvane::issue_list
