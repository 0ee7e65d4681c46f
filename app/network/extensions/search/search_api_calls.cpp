#include "app/network/extensions/search/search_api_calls.h"

#include "app/network/app_service/api_service.h"

#include <QStringList>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

const QString kSheetClass = u"MultiBoxSearchBottomSheet"_s;

json::JsonValue searchEmptyList() { return json::ArrayWriter().build(); }

// The reply's body as JSON; a body that is not JSON fails the call.
std::optional<json::JsonValue> searchBodyOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        return std::nullopt;
    const ApiResponse response = value.value<ApiResponse>();
    if (response.body.trimmed().isEmpty())
        return std::nullopt;
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isLeft())
        throw CallbackError(parsed.leftValue().toString());
    if (parsed.rightValue().isNull())
        return std::nullopt;
    return std::move(parsed).rightValue();
}

// The first of the named members present (not null) in an object body.
std::optional<json::JsonValue> firstMember(const json::JsonValue &body, const QStringList &names)
{
    const json::Node root = body.node();
    if (!root.isObject())
        return std::nullopt;
    for (const auto &name : names) {
        const QByteArray key = name.toUtf8();
        if (auto v = root.optValue(std::string_view(key.constData(), size_t(key.size()))))
            return v;
    }
    return std::nullopt;
}

using Pick = std::function<std::optional<json::JsonValue>(const json::JsonValue &body)>;

QCoro::Task<std::optional<json::JsonValue>> getAndPick(QString url, QString className, Pick pick)
{
    auto picked = std::make_shared<std::optional<json::JsonValue>>();
    GetOptions o;
    o.className = className;
    o.onErrorCallbackFunction = &ApiService::throwFailureText;
    o.reasonWithoutResponse = true;
    auto onSuccess = [picked, pick](const QVariant &value) -> QVariant {
        if (const auto body = searchBodyOf(value))
            *picked = pick(*body);
        return QVariant();
    };
    co_await ApiService::get(url, onSuccess, o);
    co_return *picked;
}

QCoro::Task<std::optional<json::JsonValue>> postAndPick(QString url, json::JsonValue body, QString className, Pick pick)
{
    auto picked = std::make_shared<std::optional<json::JsonValue>>();
    PostOptions o;
    o.className = className;
    auto onSuccess = [picked, pick](const QVariant &value) -> QVariant {
        if (const auto parsed = searchBodyOf(value))
            *picked = pick(*parsed);
        return QVariant();
    };
    co_await ApiService::post(body, url, &ApiService::throwFailureText, onSuccess, o);
    co_return *picked;
}

} // namespace

QCoro::Task<> SearchApiCalls::searchInBottomSheet(QString url, OnData onData, QString className)
{
    auto reached = std::make_shared<std::optional<json::JsonValue>>();
    GetOptions o;
    o.className = className;
    o.onErrorCallbackFunction = &ApiService::throwFailureText;
    o.reasonWithoutResponse = true;
    auto onSuccess = [reached](const QVariant &value) -> QVariant {
        const auto body = searchBodyOf(value);
        if (!body) {
            if (value.metaType() == QMetaType::fromType<ApiResponse>())
                *reached = searchEmptyList();
            return QVariant();
        }
        if (body->node().isObject()) {
            const auto users = firstMember(*body, {u"users"_s});
            *reached = users ? *users : *body;
        } else {
            *reached = *body;
        }
        return QVariant();
    };
    co_await ApiService::get(url, onSuccess, o);
    if (*reached && onData)
        onData(**reached);
}

QCoro::Task<> SearchApiCalls::searchInBottomSheetMethodPost(QString url, bool readAsAssets, OnData onData,
                                                            json::JsonValue body, QString className)
{
    auto reached = std::make_shared<std::optional<json::JsonValue>>();
    PostOptions o;
    o.className = className;
    auto onSuccess = [reached, readAsAssets](const QVariant &value) -> QVariant {
        if (value.metaType() != QMetaType::fromType<ApiResponse>())
            return QVariant();
        const auto parsed = searchBodyOf(value);
        qCDebug(lcHttp).noquote() << "VALUE:" << (parsed ? QString::fromUtf8(parsed->serialize()) : u"null"_s);
        if (readAsAssets && parsed) {
            // Each element must be an Assets object; anything else fails the call.
            parsed->node().items([](const json::Node &item) {
                item.expect(json::Kind::Object);
                return 0;
            });
        }
        *reached = parsed ? *parsed : searchEmptyList();
        return QVariant();
    };
    auto onError = [](const QVariant &value) -> QVariant { return ApiService::throwFailureText(value); };
    try {
        co_await ApiService::post(body, url, onError, onSuccess, o);
    } catch (const json::JsonError &e) {
        throw CallbackError(e.toString());
    }
    if (*reached && onData)
        onData(**reached);
}

QCoro::Task<std::optional<json::JsonValue>> SearchApiCalls::searchInsightInBottomSheet(QString className, QString url,
                                                                                        json::JsonValue body)
{
    co_return co_await postAndPick(url, body, className, [](const json::JsonValue &b) {
        return firstMember(b, {u"objects"_s, u"results"_s});
    });
}

QCoro::Task<std::optional<json::JsonValue>> SearchApiCalls::searchVlinksInBottomSheet(QString className, QString url,
                                                                                       json::JsonValue body)
{
    co_return co_await postAndPick(url, body, className,
                                   [](const json::JsonValue &b) { return firstMember(b, {u"issues"_s}); });
}

QCoro::Task<std::optional<json::JsonValue>> SearchApiCalls::searchOtherFieldInBottomSheet(QString url)
{
    co_return co_await getAndPick(url, kSheetClass,
                                  [](const json::JsonValue &b) { return firstMember(b, {u"results"_s}); });
}

QCoro::Task<std::optional<json::JsonValue>> SearchApiCalls::searchUsersInBottomSheet(QString url)
{
    co_return co_await getAndPick(url, kSheetClass, [](const json::JsonValue &b) -> std::optional<json::JsonValue> {
        if (b.node().isList())
            return b;
        return firstMember(b, {u"users"_s, u"suggestions"_s, u"sections"_s});
    });
}

QCoro::Task<std::optional<json::JsonValue>> SearchApiCalls::searchGroupsInBottomSheet(QString url)
{
    co_return co_await getAndPick(url, kSheetClass, [](const json::JsonValue &b) -> std::optional<json::JsonValue> {
        if (const auto groups = firstMember(b, {u"groups"_s}); groups && groups->node().isObject())
            return firstMember(*groups, {u"groups"_s});
        return firstMember(b, {u"suggestions"_s});
    });
}

} // namespace orvane::network
