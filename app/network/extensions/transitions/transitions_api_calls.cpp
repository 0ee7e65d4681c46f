#include "app/network/extensions/transitions/transitions_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/transitions/transitions_endpoints.h"

#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {
using responses::transition_destination_response::TransitionDestinationResponse;
const QString kTransitionsTag = u"CommonFunctions"_s;
const QString kParseError = u"Error parsing TRANSITION RESPONSE"_s;
} // namespace

QCoro::Task<std::optional<QList<TransitionsApiCalls::Transitions>>>
TransitionsApiCalls::getTransitionsIssueDestinations(qint64 issueId, std::shared_ptr<QString> failure)
{
    const QString url = getStringPresentation(TransitionsEndpoints::getTransitionsIssueDestinations, currentBaseUrl(),
                                              {QString::number(issueId), {}, {}});
    const ResponseCallback onError = [failure](const QVariant &value) -> QVariant {
        if (failure)
            *failure = failureWords(value);
        return QVariant();
    };
    // The read's verdict: the list (or nothing), or the body did not parse.
    struct Read {
        std::optional<QList<Transitions>> transitions;
        bool parsed = true;
    };
    const auto read = co_await mapping::getParsed<Read>(
        url, kTransitionsTag,
        [](const ApiResponse &r) {
            try {
                return Read{mapping::readBody(r, [](const json::Node &n) {
                                return TransitionDestinationResponse::fromJson(n).transitions;
                            }),
                            true};
            } catch (...) {
                return Read{std::nullopt, false};
            }
        },
        onError);
    if (!read)
        co_return std::nullopt;
    if (!read->parsed)
        throw CallbackError(kParseError);
    co_return read->transitions;
}

QCoro::Task<bool> TransitionsApiCalls::transitionHasScreen(QString issueKey, qint64 transitionId)
{
    const QString url =
        getStringPresentation(TransitionsEndpoints::getTransitionHasScreen, currentBaseUrl(), {{}, issueKey, {}});
    const QString wanted = QString::number(transitionId);
    const std::function<bool(const ApiResponse &)> read = [wanted](const ApiResponse &r) {
            return mapping::readBody(r, [&](const json::Node &body) {
                bool result = false;
                body.with("transitions", [&](const json::Node &list) {
                    if (!list.isList())
                        return;
                    list.items([&](const json::Node &entry) {
                        if (!entry.isObject())
                            return 0;
                        const auto id = entry.with("id", [](const json::Node &n) -> std::optional<QString> {
                            if (n.isText())
                                return n.toText();
                            if (n.isInteger())
                                return QString::number(n.toInt());
                            return std::nullopt;
                        });
                        if (id && *id == wanted) {
                            const auto flag = entry.with("hasScreen", [](const json::Node &n) {
                                return n.isFlag() ? std::optional<bool>(n.toFlag()) : std::nullopt;
                            });
                            result = flag.value_or(false);
                        }
                        return 0;
                    });
                });
                return result;
            });
        };
    auto task = mapping::getParsed<bool>(url, kTransitionsTag, read, [](const QVariant &) { return QVariant(false); });
    const auto hasScreen = co_await std::move(task);
    co_return hasScreen.value_or(false);
}

json::JsonValue TransitionsApiCalls::transitionBody(qint64 transitionId, const std::optional<json::JsonValue> &fields)
{
    // Members in order; a later member of the same name takes the earlier one's place.
    QList<std::pair<QString, json::JsonValue>> members;
    json::ObjectWriter transition;
    transition.add("id", QString::number(transitionId));
    members.push_back({u"transition"_s, std::move(transition).build()});
    if (fields && fields->node().isObject()) {
        fields->node().forEachMember([&](std::string_view key, const json::Node &value) {
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            for (auto &m : members) {
                if (m.first == name) {
                    m.second = value.toValue();
                    return;
                }
            }
            members.push_back({name, value.toValue()});
        });
    }
    json::ObjectWriter out;
    for (const auto &m : std::as_const(members))
        out.add(m.first.toStdString(), m.second);
    return std::move(out).build();
}

QCoro::Task<std::optional<ApiResponse>> TransitionsApiCalls::putTransitionsIssueDestinations(
    QString issueKey, qint64 transitionId, std::optional<QString> className, std::optional<json::JsonValue> fields)
{
    const QString url = getStringPresentation(TransitionsEndpoints::putTransitionsIssueDestinations, currentBaseUrl(),
                                              {{}, issueKey, {}});
    PostOptions options;
    options.className = std::move(className);
    // A response of any status is the result; a request that got none (timed
    // out, dropped, refused) fails with the reason in words.
    const ResponseCallback onError = [](const QVariant &value) -> QVariant {
        if (mapping::responseIn(value))
            return value;
        throw failureError(value);
    };
    const QVariant result = co_await ApiService::post(transitionBody(transitionId, fields), url, onError,
                                                      mapping::returnArgument(), std::move(options));
    auto response = mapping::responseIn(result);
    if (!response)
        throw CallbackError(failureWords(result));
    co_return response;
}

QCoro::Task<QList<json::JsonValue>> TransitionsApiCalls::getJSURequiredFields(qint64 issueId, qint64 transitionId)
{
    const QString url = getStringPresentation(TransitionsEndpoints::getJSURequiredFields, currentBaseUrl(),
                                              {QString::number(issueId), {}, QString::number(transitionId)});
    const auto list = co_await mapping::getParsed<QList<json::JsonValue>>(
        url, std::nullopt,
        [](const ApiResponse &r) -> QList<json::JsonValue> {
            if (r.statusCode == 204)
                return {};
            return mapping::readBody(r, [](const json::Node &n) {
                return n.items([](const json::Node &item) { return item.toValue(); });
            });
        },
        &ApiService::throwFailureText);
    if (!list)
        throw CallbackError(u"Error no response"_s);
    co_return *list;
}

} // namespace orvane::network
