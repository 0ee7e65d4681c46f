#include "app/screens/log_work_screen/data/log_work_data_repo.h"

#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

using network::ErrorDataModel;

QVariant passOn(const QVariant &value) { return value; }

// A refusal goes on as its response; a request that brought no answer (the
// family hands its text) fails with the reason in words, never as nothing.
QVariant passOnOrFail(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        throw network::CallbackError(network::failureWords(value.toString()));
    return value;
}

bool onCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

QString apiVersion() { return onCloud() ? u"3"_s : u"2"_s; }

// A plain text as the smallest document Jira's version 3 accepts.
json::JsonValue commentDocument(const QString &text)
{
    json::ArrayWriter inline_;
    if (!text.isEmpty()) {
        json::ObjectWriter node;
        node.add("type", "text").add("text", text);
        inline_.push(std::move(node));
    }
    json::ObjectWriter paragraph;
    paragraph.add("type", "paragraph").add("content", std::move(inline_));
    json::ArrayWriter paragraphs;
    paragraphs.push(std::move(paragraph));
    json::ObjectWriter doc;
    doc.add("type", "doc").add("version", 1).add("content", std::move(paragraphs));
    return std::move(doc).build();
}

std::optional<network::ApiResponse> responseOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<network::ApiResponse>())
        return value.value<network::ApiResponse>();
    if (value.metaType() == QMetaType::fromType<network::ApiFailure>())
        return value.value<network::ApiFailure>().response;
    return std::nullopt;
}

// The refusal in words (what was asked stays in the log with the raw reply).
ErrorDataModel failure(const QVariant &result, const std::optional<network::ApiResponse> &response, const QString &what)
{
    qCInfo(lcHttp).noquote() << what << (response ? response->statusCode : 0);
    const QString words = network::failureWords(result);
    ErrorDataModel model{response ? response->statusCode : 500, words};
    if (response)
        model.fieldErrors = network::jiraFieldErrors(response->body);
    return model;
}

} // namespace

QCoro::Task<Either<ErrorDataModel, models::TimeTracking>> LogWorkDataRepo::getTimeTrackingData(QString issueKey)
{
    const bool cloud = onCloud();
    const QString url = network::currentBaseUrl() + u"/rest/api/"_s + apiVersion() + u"/search"_s +
                        (cloud ? u"/jql"_s : QString());
    json::ArrayWriter fields;
    fields.push(u"timetracking"_s);
    json::ObjectWriter query;
    query.add("jql", u"issueKey="_s + issueKey).add("fields", std::move(fields));
    network::RequestBody body = std::move(query).build();
    network::PostOptions options;
    options.className = u"LogWorkDataRepo"_s;
    try {
        const QVariant result = co_await network::ApiService::post(std::move(body), url, passOnOrFail, passOn, options);
        const auto response = responseOf(result);
        if (!response || response->statusCode != 200)
            co_return Left(failure(result, response, u"The time tracking could not be read"_s));
        auto doc = json::JsonValue::parse(response->body);
        if (doc.isLeft())
            co_return Left(ErrorDataModel{500, doc.leftValue().toString()});
        const json::Node root = doc.rightValue().node();
        const auto trackings = root.list("issues", [](const json::Node &issue) {
            return issue.object("fields", [](const json::Node &fields) {
                return fields.object("timetracking",
                                     [](const json::Node &t) { return models::TimeTracking::fromJson(t); });
            });
        });
        if (trackings.isEmpty())
            co_return Left(ErrorDataModel{404, u"No issue "_s + issueKey});
        co_return Right(trackings.front());
    } catch (const std::exception &e) {
        co_return Left(ErrorDataModel{500, QString::fromUtf8(e.what())});
    }
}

QCoro::Task<Either<ErrorDataModel, Done>> LogWorkDataRepo::logWork(std::optional<QString> comment, bool adjust,
                                                                   QString issueKey,
                                                                   std::optional<QString> newEstimate,
                                                                   QDateTime started, qint64 timeSpentSeconds)
{
    const bool cloud = onCloud();
    QString url = network::currentBaseUrl() + u"/rest/api/"_s + apiVersion() + u"/issue/"_s +
                  network::pathArg(issueKey) + u"/worklog"_s;
    if (adjust) {
        // Name-value pairs, so a typed "&" or "=" stays inside the estimate.
        const QList<QPair<QString, QString>> query{{u"adjustEstimate"_s, u"new"_s},
                                                   {u"newEstimate"_s, newEstimate.value_or(QString())}};
        url = network::withQuery(url, query);
    }
    json::ObjectWriter body;
    if (comment) {
        if (cloud)
            body.add("comment", commentDocument(*comment));
        else
            body.add("comment", *comment);
    }
    body.add("started", log_work::DateFormatterHandler::formatISOTime(started));
    body.add("timeSpentSeconds", timeSpentSeconds);
    network::RequestBody payload = std::move(body).build();
    network::PostOptions options;
    options.className = u"LogWorkDataRepo"_s;
    try {
        const QVariant result = co_await network::ApiService::post(std::move(payload), url, passOnOrFail, passOn, options);
        const auto response = responseOf(result);
        if (!response || response->statusCode != 201)
            co_return Left(failure(result, response, u"The work was not logged"_s));
        co_return Right(Done{});
    } catch (const std::exception &e) {
        co_return Left(ErrorDataModel{500, QString::fromUtf8(e.what())});
    }
}

} // namespace orvane
