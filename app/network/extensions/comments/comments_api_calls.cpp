#include "app/network/extensions/comments/comments_api_calls.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_util/common_functions.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/comments/comments_endpoints.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

std::function<QString()> &signatureProvider()
{
    static std::function<QString()> provider;
    return provider;
}

QString currentSignature()
{
    const auto &provider = signatureProvider();
    return provider ? provider() : QString();
}

QString nodeText(const json::Node &n)
{
    return n.isText() ? n.toText() : QString::fromUtf8(n.toValue().serialize());
}

CommentsApiCalls::CommentList readComment(const ApiResponse &r)
{
    return mapping::readBody(r, [](const json::Node &n) { return CommentsApiCalls::CommentList::fromJson(n); });
}

} // namespace

QString CommentsApiCalls::allUsers() { return u"All Users"_s; }

void CommentsApiCalls::setSignatureProvider(std::function<QString()> provider)
{
    signatureProvider() = std::move(provider);
}

QString CommentsApiCalls::withSignature(const QString &text, const QString &signature)
{
    // Without a signature there is no signature block.
    if (signature.trimmed().isEmpty())
        return text;
    return text + u"\n\n {color:#172b4d}"_s + signature + u"{color}"_s;
}

json::JsonValue CommentsApiCalls::commentBody(const QString &body, std::optional<bool> internal, const QString &value)
{
    json::ObjectWriter flag;
    flag.add("internal", internal);
    json::ObjectWriter property;
    property.add("key", u"sd.public.comment"_s).add("value", std::move(flag));
    json::ArrayWriter properties;
    properties.push(std::move(property));

    json::ObjectWriter out;
    out.add("body", body).add("properties", std::move(properties));
    // Every add and edit names its visibility: the site keeps a comment's
    // restriction through an edit that leaves "visibility" out, while an
    // object that names neither a group nor a role makes it visible to all.
    json::ObjectWriter visibility;
    if (!value.isEmpty() && value != allUsers())
        visibility.add("type", u"role"_s).add("value", value);
    else
        visibility.add("role", u"default"_s).add("value", allUsers());
    out.add("visibility", std::move(visibility));
    return std::move(out).build();
}

QString CommentsApiCalls::addErrorText(const QVariant &value)
{
    const auto response = mapping::responseIn(value);
    if (!response)
        return failureWords(value);
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        return replyWords(response->statusCode, {});
    const json::Node body = parsed.rightValue().node();
    QString commentLevel;
    QStringList errors;
    body.with("errors", [&](const json::Node &e) {
        if (!e.isObject())
            return;
        e.forEachMember([&](std::string_view key, const json::Node &message) {
            if (message.isNull())
                return;
            if (key == "commentLevel")
                commentLevel = nodeText(message);
            errors << nodeText(message);
        });
    });
    if (!commentLevel.isEmpty())
        return commentLevel;
    QStringList messages;
    body.with("errorMessages", [&](const json::Node &list) {
        if (list.isList())
            messages = list.items([](const json::Node &n) { return nodeText(n); });
    });
    messages.removeAll(QString());
    if (!messages.isEmpty())
        return messages.join(u", "_s);
    if (!errors.isEmpty())
        return errors.join(u", "_s);
    return replyWords(response->statusCode, {});
}

QCoro::Task<CommentsApiCalls::CommentPage> CommentsApiCalls::getAllComments(QString issueKey)
{
    const QString url = getStringPresentation(CommentsEndpoints::getComments, currentBaseUrl(), issueKey);
    auto comments = co_await mapping::getParsed<CommentPage>(
        url, std::nullopt,
        [](const ApiResponse &r) { return mapping::readBody(r, [](const json::Node &n) { return CommentPage::fromJson(n); }); },
        &ApiService::throwFailureText);
    if (!comments)
        throw CallbackError(u"Error no response"_s);
    co_return std::move(*comments);
}

QCoro::Task<CommentsApiCalls::CommentList> CommentsApiCalls::addAComment(std::optional<bool> internal, QString issueKey,
                                                                          QString text, QString value,
                                                                          std::optional<QString> className)
{
    const QString url = getStringPresentation(CommentsEndpoints::addComment, currentBaseUrl(), issueKey);
    auto slot = mapping::makeSlot<CommentList>();
    PostOptions options;
    options.className = std::move(className);
    // The family hands the mapping its own text once more: the first error goes on.
    auto first = std::make_shared<std::optional<CallbackError>>();
    const auto onError = [first](const QVariant &v) -> QVariant {
        if (*first && v.typeId() == QMetaType::QString && v.toString() == (*first)->text())
            throw **first;
        *first = CallbackError(addErrorText(v), failureStatus(v));
        throw **first;
    };
    co_await ApiService::post(commentBody(withSignature(text, currentSignature()), internal, value), url, onError,
                              mapping::fillWith<CommentList>(slot, &readComment), std::move(options));
    if (!*slot)
        throw CallbackError(failureWords(QString()));
    co_return std::move(**slot);
}

QCoro::Task<CommentsApiCalls::CommentList> CommentsApiCalls::editComment(QString id, std::optional<bool> internal,
                                                                          QString issueKey, QString text, QString value)
{
    const QString url = getStringPresentation(CommentsEndpoints::editComment, currentBaseUrl(), issueKey, id);
    auto slot = mapping::makeSlot<CommentList>();
    PutOptions options;
    options.data = commentBody(text, internal, value);
    options.onSuccessCallbackFunction = mapping::fillWith<CommentList>(slot, &readComment);
    options.onErrorCallbackFunction = mapping::failWithReason();
    options.reasonWithoutResponse = true;
    co_await ApiService::put(url, std::move(options));
    if (!*slot)
        throw CallbackError(failureWords(QString()));
    co_return std::move(**slot);
}

QCoro::Task<bool> CommentsApiCalls::deleteComment(QString id, QString issueKey)
{
    const QString url = getStringPresentation(CommentsEndpoints::deleteComment, currentBaseUrl(), issueKey, id);
    auto slot = mapping::makeSlot<bool>();
    DeleteOptions options;
    options.onSuccessCallbackFunction = mapping::fillWith<bool>(slot, [](const ApiResponse &) { return true; });
    options.onErrorCallbackFunction = mapping::failWithReason();
    options.reasonWithoutResponse = true;
    co_await ApiService::del(url, std::move(options));
    if (!*slot)
        throw CallbackError(failureWords(QString()));
    co_return true;
}

QCoro::Task<QList<CommentsApiCalls::CannedResponse>> CommentsApiCalls::getCannedResponse(QString issueKey, QString query)
{
    const QString url = getStringPresentation(CommentsEndpoints::getCannedResponse, currentBaseUrl(), issueKey,
                                              std::nullopt, query);
    const auto response = co_await mapping::getResponse(url, std::nullopt, CommonFunctions::createAuthHeader());
    if (!response)
        throw CallbackError(u"No response from the server"_s);
    const int status = response->statusCode;
    if (status == 200 || status == 201 || status == 204) {
        co_return mapping::readBody(*response, [](const json::Node &n) {
            n.expect(json::Kind::Object);
            return n.optList("cannedResponses", [](const json::Node &c) { return CannedResponse::fromJson(c); })
                .value_or(QList<CannedResponse>{});
        });
    }
    if (status == 403)
        throw CallbackError(u"Canned Responses are not available"_s);
    QString text;
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isRight() && parsed.rightValue().node().isObject()) {
        parsed.rightValue().node().with("errors", [&](const json::Node &errors) {
            if (!errors.isList())
                return;
            errors.items([&](const json::Node &e) {
                if (e.isObject()) {
                    if (auto m = e.optText("errorMessage"))
                        text += *m;
                }
                return 0;
            });
        });
    }
    throw CallbackError(text);
}

QCoro::Task<QList<CommentsApiCalls::RolesModel>> CommentsApiCalls::getAllVisibility(QString issueKey)
{
    // A plain request: no interceptors, no router, no log record.
    HttpClient client = ApiService::sharedClient();
    client.interceptors.clear();
    client.baseHeaders.clear();
    RequestOptions request;
    request.method = u"GET"_s;
    request.url = getStringPresentation(CommentsEndpoints::getAllVisibility, currentBaseUrl(), issueKey);
    request.validateStatus = [](int) { return true; };
    const SendResult result = co_await ApiService::send(std::move(client), std::move(request));
    const auto *response = std::get_if<ApiResponse>(&result);
    if (!response)
        throw CallbackError(u"Error "_s + std::get<ApiFailure>(result).toText());
    try {
        co_return mapping::readBody(*response, [](const json::Node &n) {
            n.expect(json::Kind::Object);
            return n.list("roles", [](const json::Node &role) { return RolesModel::fromJson(role); });
        });
    } catch (const json::JsonError &e) {
        throw CallbackError(u"Error "_s + e.toString());
    } catch (const CallbackError &e) {
        throw CallbackError(u"Error "_s + e.text());
    }
}

} // namespace orvane::network
