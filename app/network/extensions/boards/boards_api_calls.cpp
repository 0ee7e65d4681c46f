#include "app/network/extensions/boards/boards_api_calls.h"

#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/boards/boards_endpoints.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/app_service/failure_words.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcBoardsApi, "orvane.boards")

namespace orvane::network {

namespace {

// An error mapping that keeps the words of a refusal (or of the failure when
// no answer came) for the call to hand on, and gives nothing to route further.
ApiService::Callback keepRefusal(std::shared_ptr<QString> words)
{
    return [words](const QVariant &v) {
        if (v.isValid() && !v.isNull())
            *words = failureWords(v);
        return QVariant();
    };
}

QVariant passOn(const QVariant &value) { return value; }

QString url(BoardsEndpoints value, std::optional<QString> issueId = std::nullopt,
            std::optional<QString> query = std::nullopt)
{
    return getStringRepresentation(value, currentBaseUrl(), issueId, query);
}

// GET with the list calls' error mapping (the failure's text).
QCoro::Task<json::JsonValue> getParsed(QString target, QString className,
                                       QList<QPair<QString, QString>> query = {})
{
    GetOptions options;
    options.className = std::move(className);
    options.onErrorCallbackFunction = ApiService::throwFailureText;
    options.reasonWithoutResponse = true;
    options.queryParameters = std::move(query);
    const QVariant result = co_await ApiService::get(target, passOn, options);
    co_return mapping::routedBody(result);
}

// The data reply: 200 or 201 parse; another status with a JSON object body
// fails with Jira's error text; anything else is nothing.
template <class T>
std::optional<T> readDataReply(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        throw CallbackError(value.toString());
    if (value.metaType() != QMetaType::fromType<ApiResponse>())
        return std::nullopt;
    const auto response = value.value<ApiResponse>();
    if (response.statusCode == 200 || response.statusCode == 201) {
        // Where the body broke its model goes to the log; the screen gets words.
        auto doc = json::JsonValue::parse(response.body);
        if (doc.isLeft()) {
            qCWarning(lcBoardsApi).noquote() << "a board answer could not be read:" << doc.leftValue().toString();
            throw CallbackError(unreadableAnswerWords());
        }
        try {
            return T::fromJson(doc.rightValue().node());
        } catch (const json::JsonError &e) {
            qCWarning(lcBoardsApi).noquote() << "a board answer could not be read:" << e.toString();
            throw CallbackError(unreadableAnswerWords());
        }
    }
    if (const auto text = BoardsApiCalls::jiraErrorText(response.body))
        throw CallbackError(*text);
    return std::nullopt;
}

// The error mapping of the data calls: a reply goes on to the success
// mapping; the text of an earlier failure fails the call.
QVariant replyOrFail(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        throw CallbackError(value.toString());
    return value;
}

QCoro::Task<QVariant> getData(QString target, QString className)
{
    GetOptions options;
    options.className = std::move(className);
    options.onErrorCallbackFunction = replyOrFail;
    co_return co_await ApiService::get(target, passOn, options);
}

json::JsonValue flagBody(const QString &issueKey, bool flag)
{
    json::ArrayWriter keys;
    keys.push(issueKey);
    json::ObjectWriter body;
    body.add("issueKeys", std::move(keys)).add("flag", flag);
    return std::move(body).build();
}

QCoro::Task<std::optional<bool>> postFlag(BoardsEndpoints value, QString issueKey, bool flag)
{
    auto refusal = std::make_shared<QString>();
    PostOptions options;
    options.className = u"BoardScreenBloc"_s;
    const QVariant result = co_await ApiService::post(
        flagBody(issueKey, flag), url(value), keepRefusal(refusal),
        [](const QVariant &v) {
            return v.metaType() == QMetaType::fromType<ApiResponse>() ? QVariant(true) : QVariant();
        },
        options);
    if (result.metaType() == QMetaType::fromType<bool>() && result.toBool())
        co_return true;
    // The site's reason goes on to the caller.
    throw CallbackError(refusal->isEmpty() ? failureWords(QVariant()) : *refusal);
}

} // namespace

QString BoardsApiCalls::boardQuery(qint64 boardId, const QList<qint64> &activeQuickFilters,
                                   std::optional<qint64> activeSprint)
{
    QString query = QString::number(boardId);
    for (const qint64 id : activeQuickFilters)
        query += u"&activeQuickFilters="_s + QString::number(id);
    if (activeSprint)
        query += u"&activeSprints="_s + QString::number(*activeSprint);
    return query;
}

std::optional<QString> BoardsApiCalls::jiraErrorText(const QByteArray &body)
{
    auto doc = json::JsonValue::parse(body);
    if (doc.isLeft() || !doc.rightValue().node().isObject())
        return std::nullopt;
    const json::Node node = doc.rightValue().node();
    QStringList parts;
    if (node.has("errorMessages") && node.optValue("errorMessages") &&
        node.optValue("errorMessages")->node().isList()) {
        node.optValue("errorMessages")->node().items([&](const json::Node &item) {
            parts << (item.isText() ? item.toText() : QString::fromUtf8(item.toValue().serialize()));
            return 0;
        });
        if (!parts.isEmpty())
            return parts.join(u", "_s);
    }
    if (const auto errors = node.optValue("errors"); errors && errors->node().isObject()) {
        errors->node().forEachMember([&](std::string_view key, const json::Node &value) {
            parts << QString::fromUtf8(key.data(), qsizetype(key.size())) + u" : "_s +
                         (value.isText() ? value.toText() : QString::fromUtf8(value.toValue().serialize()));
        });
        return parts.join(u", "_s);
    }
    return QString();
}

QCoro::Task<QList<models::board_list::Items>> BoardsApiCalls::getRecentBoards()
{
    const auto body = co_await getParsed(url(BoardsEndpoints::getRecentBoards), u"JiraRepositories"_s);
    const auto menu = models::board_list::FavoritBoardsResponse::fromJson(body.node());
    if (!menu.sections || menu.sections->isEmpty())
        throw CallbackError(u"The board menu has no sections"_s);
    co_return menu.sections->first().items.value_or(QList<models::board_list::Items>{});
}

QCoro::Task<QList<models::board_list::Views>> BoardsApiCalls::getBoards()
{
    const auto page = co_await getBoardsPage();
    co_return page.views.value_or(QList<models::board_list::Views>{});
}

QCoro::Task<models::board_list::ListOfBoardsResponse> BoardsApiCalls::getBoardsPage()
{
    const auto body = co_await getParsed(url(BoardsEndpoints::getBoards), u"JiraRepositories"_s);
    co_return models::board_list::ListOfBoardsResponse::fromJson(body.node());
}

QCoro::Task<QList<models::board_view::QuickFilters>> BoardsApiCalls::getBoardFilters(qint64 boardId)
{
    QList<QPair<QString, QString>> query;
    query.append({QStringLiteral("rapidViewId"), QString::number(boardId)});
    query.append({QStringLiteral("returnDefaultBoard"), QStringLiteral("false")});
    const auto body = co_await getParsed(url(BoardsEndpoints::getBoardFilters), u"BoardScreenBloc"_s, query);
    const auto filters = models::board_view::BoardFiltersResponse::fromJson(body.node());
    if (!filters.currentViewConfig)
        throw CallbackError(u"The board configuration has no current view"_s);
    co_return filters.currentViewConfig->quickFilters.value_or(QList<models::board_view::QuickFilters>{});
}

QCoro::Task<models::board_data::AllBoardDataResponse>
BoardsApiCalls::getBoardData(qint64 boardId, QList<qint64> activeQuickFilters, std::optional<qint64> activeSprint)
{
    const QVariant result = co_await getData(
        url(BoardsEndpoints::getBoardData, std::nullopt, boardQuery(boardId, activeQuickFilters, activeSprint)),
        u"BoardScreenBloc"_s);
    auto data = readDataReply<models::board_data::AllBoardDataResponse>(result);
    if (!data)
        throw CallbackError(u"Error "_s + valueText(result));
    co_return *data;
}

QCoro::Task<std::optional<models::backlog::BacklogDataResponse>>
BoardsApiCalls::getBacklogData(qint64 boardId, QList<qint64> activeQuickFilters)
{
    const QVariant result = co_await getData(
        url(BoardsEndpoints::getBacklogData, std::nullopt, boardQuery(boardId, activeQuickFilters)),
        u"BacklogBoardBloc"_s);
    co_return readDataReply<models::backlog::BacklogDataResponse>(result);
}

QCoro::Task<models::board_config::BacklogEditModeResponse> BoardsApiCalls::getBacklogEditMode(qint64 boardId)
{
    const auto body = co_await getParsed(
        url(BoardsEndpoints::getBacklogEditMode, std::nullopt, QString::number(boardId)), u"BacklogBoardBloc"_s);
    co_return models::board_config::BacklogEditModeResponse::fromJson(body.node());
}

QCoro::Task<std::optional<QMap<QString, BoardIssueTransition>>>
BoardsApiCalls::getBoardIssueTransitions(QString issueId)
{
    GetOptions options;
    options.onErrorCallbackFunction = [](const QVariant &) { return QVariant(); };
    const QVariant result = co_await ApiService::get(url(BoardsEndpoints::getBoardIssueTransitions, issueId), passOn,
                                                     options);
    if (result.metaType() != QMetaType::fromType<ApiResponse>())
        co_return std::nullopt;
    const auto doc = mapping::routedBody(result);
    QMap<QString, BoardIssueTransition> out;
    const json::Node node = doc.node();
    node.optList("transitions", [&](const json::Node &entry) {
        BoardIssueTransition t;
        t.name = entry.optText("name");
        const auto target = entry.optValue("targetStatus");
        t.status = !target ? u"null"_s
                           : (target->node().isText() ? target->node().toText()
                                                      : QString::fromUtf8(target->serialize()));
        t.actionId = entry.optValue("id");
        t.hasTransitionView = entry.optFlag("hasTransitionView");
        out.insert(t.status, t);
        return 0;
    });
    co_return out;
}

QCoro::Task<std::optional<QString>> BoardsApiCalls::rankItem(json::JsonValue body)
{
    auto refusal = std::make_shared<QString>();
    PutOptions options;
    options.data = std::move(body);
    options.reasonWithoutResponse = true;
    options.onSuccessCallbackFunction = [](const QVariant &v) {
        if (v.metaType() != QMetaType::fromType<ApiResponse>())
            return QVariant();
        const int status = v.value<ApiResponse>().statusCode;
        return QVariant(status >= 200 && status <= 299);
    };
    options.onErrorCallbackFunction = keepRefusal(refusal);
    const QVariant result = co_await ApiService::put(url(BoardsEndpoints::rankItem), options);
    if (result.metaType() == QMetaType::fromType<bool>() && result.toBool())
        co_return std::nullopt;
    co_return refusal->isEmpty() ? failureWords(QVariant()) : *refusal;
}

QCoro::Task<std::optional<bool>> BoardsApiCalls::addFlag(QString issueKey)
{
    co_return co_await postFlag(BoardsEndpoints::addFlag, issueKey, true);
}

QCoro::Task<std::optional<bool>> BoardsApiCalls::removeFlag(QString issueKey)
{
    co_return co_await postFlag(BoardsEndpoints::removeFlag, issueKey, false);
}

} // namespace orvane::network
