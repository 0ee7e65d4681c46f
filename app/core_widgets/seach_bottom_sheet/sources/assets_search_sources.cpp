// The Assets lookups: attribute values of the object-create form (options,
// projects, statuses, groups, Bitbucket repositories, referenced objects,
// users) and the Insight objects of issue fields, for both sheets.

#include "app/core_widgets/seach_bottom_sheet/sources/app_field_sources.h"
#include "app/core_widgets/seach_bottom_sheet/sources/source_helpers.h"

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/network/extensions/search/search_api_calls.h"
#include "app/network/responses/jira_user.h"
#include "app/network/asset_responses/bitbucket_repo_model.h"
#include "app/network/asset_responses/object_model.h"

#include <QLoggingCategory>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

Q_DECLARE_LOGGING_CATEGORY(lcSearchSources)

namespace app_fields {

namespace {

// The object keys a reference field's value holds: the "key" of a map, or of
// every entry of a list; absent when any of them has none.
std::optional<QStringList> objectKeys(const ServerValue &value)
{
    if (!value)
        return std::nullopt;
    const json::Node node = value->node();
    // Absent when the node is no map, has no "key", or its key has no text form.
    auto keyOf = [](const json::Node &n) -> std::optional<QString> {
        if (!n.isObject())
            return std::nullopt;
        const auto key = n.optValue("key");
        return key ? textForm(*key) : std::nullopt;
    };
    if (node.isList()) {
        QStringList keys;
        // One entry without a key gives up the whole list: [{"key":"A-1"},{}] is absent, not
        // ["A-1"], so a search is not narrowed by only some of the chosen objects.
        for (const json::JsonValue &entry : node.items([](const json::Node &n) { return n.toValue(); })) {
            const auto key = keyOf(entry.node());
            if (!key)
                return std::nullopt;
            keys << *key;
        }
        // An empty list counts as no keys. Otherwise the caller would join nothing and send an
        // empty "parentKeys".
        if (keys.isEmpty())
            return std::nullopt;
        return keys;
    }
    const auto key = keyOf(node);
    if (!key)
        return std::nullopt;
    return QStringList{*key};
}

} // namespace

// With references ["f1"], separator "," and a field f1 holding [{"key":"A-1"},{"key":"A-2"}], the
// body is {"query": text, "parentKeys": "A-1,A-2"}. The two sheets pass different separators.
json::JsonValue insightDataCenterBody(const QString &text, const std::optional<QStringList> &references,
                                      const FieldModelList &fieldList, const QString &separator)
{
    json::ObjectWriter body;
    body.add("query", text);
    // Only the first reference is used; the emptiness test must come before first() in the loop.
    if (references && !references->isEmpty()) {
        for (const FieldModelPtr &field : fieldList) {
            if (!field || field->fieldId() != references->first())
                continue;
            if (const auto keys = objectKeys(field->getServerValue()))
                body.add("parentKeys", keys->join(separator));
            // The first field with the id decides, with or without keys; a later field of the same
            // id is not looked at.
            break;
        }
    }
    return std::move(body).build();
}

// The ids go to the writer as the form holds them, while vlinksBody turns a missing id into an
// empty text first. Field references play no part in this body.
json::JsonValue insightCloudBody(const QString &text, const SearchFormValues &form)
{
    json::ObjectWriter map;
    map.add("pid", form.projectId).add("issuetype", form.issueTypeId);
    json::ObjectWriter body;
    body.add("query", text).add("fieldValueMap", std::move(map));
    return std::move(body).build();
}

} // namespace app_fields

namespace {

using namespace sources;
using network::SearchApiCalls;
using asset_management::bitbucket_repo_model::BitbucketRepo;
using asset_management::object_model::AssetObject;
using responses::jira_user::JiraUser;

constexpr char16_t kMultiSheetClass[] = u"MultiBoxSearchBottomSheet";

// Which part of a GET answer holds the entries.
enum class Part { Whole, Values, Statuses, Groups };

// Absent when a named part is asked of an answer that is no map, or when the map lacks that
// member. Whether the part is really a list is not checked here; that is left to the list readers
// in readPart.
std::optional<json::JsonValue> partOf(const json::JsonValue &answer, Part part)
{
    if (part == Part::Whole)
        return answer;
    if (!answer.node().isObject())
        return std::nullopt;
    switch (part) {
    case Part::Values:
        return answer.node().optValue("values");
    case Part::Statuses:
        return answer.node().optValue("statuses");
    case Part::Groups:
        return answer.node().optValue("groups");
    // Already answered above; named here so that the switch covers every enumerator.
    case Part::Whole:
        break;
    }
    return std::nullopt;
}

// The entries of a GET answer part, as maps or Bitbucket repositories.
std::optional<FieldItems> readPart(const std::optional<json::JsonValue> &answer, Part part, bool repos)
{
    if (!answer)
        return std::nullopt;
    const auto list = partOf(*answer, part);
    if (!list)
        return std::nullopt;
    return repos ? readListAs<BitbucketRepo>(*list) : readListAsMaps(*list);
}

// The request hands its entries to a callback instead of returning them, so they are caught in a
// slot and returned from there. The slot is shared with the callback, which can therefore write to
// it for as long as it exists itself. The parameters are taken by value because they must live in
// the coroutine's frame across the wait.
QCoro::Task<std::optional<json::JsonValue>> getAnswer(QString url, QString className)
{
    auto out = std::make_shared<std::optional<json::JsonValue>>();
    auto onData = [out](const json::JsonValue &entries) { *out = entries; };
    try {
        co_await SearchApiCalls::searchInBottomSheet(url, onData, className);
    } catch (const std::exception &e) {
        // A failure is only logged and becomes an absent answer, which applyAttributeValues turns
        // into endLoading, so the sheet does not keep showing a running search.
        qCDebug(lcSearchSources) << "Assets search failed:" << e.what();
        co_return std::nullopt;
    }
    // Still empty if the callback never ran, which callers treat just like a failure.
    co_return *out;
}

// The POST twin of getAnswer, with the same slot and the same absent answer on failure.
// `readAsAssets` is passed on unchanged: true for the object searches, false for the user
// searches.
QCoro::Task<std::optional<json::JsonValue>> postAnswer(QString url, bool readAsAssets, json::JsonValue body,
                                                       QString className)
{
    auto out = std::make_shared<std::optional<json::JsonValue>>();
    auto onData = [out](const json::JsonValue &entries) { *out = entries; };
    try {
        co_await SearchApiCalls::searchInBottomSheetMethodPost(url, readAsAssets, onData, body, className);
    } catch (const std::exception &e) {
        qCDebug(lcSearchSources) << "Assets search failed:" << e.what();
        co_return std::nullopt;
    }
    co_return *out;
}

// The body of the object and user searches: the field's own request map with
// "query" set (a fresh map when the field has none), so the map keeps the text.
json::JsonValue queryBody(const ApiParam &apiParam, const QString &text)
{
    QVariantMap fresh;
    // Bound to the field's own map when there is one, so the insert is seen by everyone sharing it
    // and replaces the "query" of the search before. `fresh` is declared outside the choice
    // because the reference may point to it until the body is built.
    QVariantMap &map = apiParam ? *apiParam : fresh;
    map.insert(u"query"_s, text);
    return json::JsonValue::fromVariant(map);
}

std::optional<FieldItems> readObjects(const std::optional<json::JsonValue> &answer)
{
    // There is no second try as maps here, unlike readUsers: an answer that does not read as asset
    // objects is absent, and the sheet keeps its rows.
    return answer ? readListAs<AssetObject>(*answer) : std::nullopt;
}

// The "users" of an answer as Jira users, or all as maps when one does not read.
std::optional<FieldItems> readUsers(const std::optional<json::JsonValue> &answer)
{
    if (!answer || !answer->node().isObject())
        return std::nullopt;
    const auto users = answer->node().optValue("users");
    if (!users)
        return std::nullopt;
    // Typed reading is all or nothing, so the fallback reads the whole list again as maps. The
    // candidates of one answer are thus of one kind, never a mixture.
    if (auto typed = readListAs<JiraUser>(*users))
        return typed;
    return readListAsMaps(*users);
}

// Attribute values: a non-empty list replaces the rows; otherwise they stay.
void applyAttributeValues(const SourceCall &call, std::optional<FieldItems> items)
{
    // Asked for after the wait, not before it: the sheet may have gone while the request ran, and
    // then there is nobody to tell.
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        return;
    // A search that finds nothing, [], takes the same path as a failure, so the earlier rows
    // remain; applyInsight differs here. The generation goes along in both cases so that the sink
    // can tell which search is answered. One of the two calls must be made, or the loading state
    // would not end.
    if (items && !items->isEmpty())
        sink->showResults(call.generation, std::move(*items));
    else
        sink->endLoading(call.generation);
}

// The same rule for the multi-choice sheet, whose sink takes the rows through showAnswer.
// Overloading by call type lets both sheets use the same readers and the same closing step.
void applyAttributeValues(const MultiSourceCall &call, std::optional<FieldItems> items)
{
    MultiSearchSink *sink = call.liveSink();
    if (!sink)
        return;
    if (items && !items->isEmpty())
        sink->showAnswer(call.generation, std::move(*items));
    else
        sink->endLoading(call.generation);
}

// ---- single-choice ------------------------------------------------------------

QCoro::Task<> singleGet(SourceCall call, Part part, bool repos)
{
    // The typed text travels in the URL, as a GET has no body. The multi-choice counterpart,
    // multiGet, leaves the text out.
    const QString url = searchUrlWithText(call.url, call.text);
    const QString caller = QString::fromUtf16(kSingleSheetClass);
    const auto answer = co_await getAnswer(url, caller);
    // The call is kept by value in this frame, so its sink and generation are still at hand after
    // the wait.
    applyAttributeValues(call, readPart(answer, part, repos));
}

// The GET sources differ only in where the list sits and how its entries are read. Here the answer
// itself is the list; the next ones take it from a member of the answer map.
QCoro::Task<> getObjectTypeAttributeEntries(SourceCall call) { co_await singleGet(std::move(call), Part::Whole, false); }
QCoro::Task<> getObjectTypeProjectAttributeEntries(SourceCall call)
{
    co_await singleGet(std::move(call), Part::Values, false);
}
QCoro::Task<> getObjectTypeStatusAttributeEntries(SourceCall call)
{
    co_await singleGet(std::move(call), Part::Statuses, false);
}
QCoro::Task<> getObjectTypeGroupsAttributeEntries(SourceCall call)
{
    co_await singleGet(std::move(call), Part::Groups, false);
}
QCoro::Task<> getObjectTypeBitbucketRepoAttributeEntries(SourceCall call)
{
    // Repositories share the "values" member with projects, but are read as BitbucketRepo objects
    // instead of maps.
    co_await singleGet(std::move(call), Part::Values, true);
}

QCoro::Task<> getObjectTypeObjectSearchEntries(SourceCall call)
{
    // Built before the wait, so the field's request map already holds the new text while the
    // request runs.
    const json::JsonValue body = queryBody(call.apiParam, call.text);
    const QString caller = QString::fromUtf16(kSingleSheetClass);
    const auto answer = co_await postAnswer(call.url, true, body, caller);
    applyAttributeValues(call, readObjects(answer));
}

QCoro::Task<> getObjectTypeUserSearchEntries(SourceCall call)
{
    const json::JsonValue body = queryBody(call.apiParam, call.text);
    const QString caller = QString::fromUtf16(kSingleSheetClass);
    const auto answer = co_await postAnswer(call.url, false, body, caller);
    // The list is taken from the answer's "users" member, where the object search reads the answer
    // itself as the list.
    applyAttributeValues(call, readUsers(answer));
}

// This request returns its answer directly, so it needs no callback slot. The inner co_await
// matters: it makes a failure during the request surface inside this try, where it becomes an
// absent answer.
QCoro::Task<std::optional<json::JsonValue>> insightAnswer(QString url, json::JsonValue body, QString className)
{
    try {
        co_return co_await SearchApiCalls::searchInsightInBottomSheet(className, url, body);
    } catch (const std::exception &e) {
        qCDebug(lcSearchSources) << "Insight search failed:" << e.what();
        co_return std::nullopt;
    }
}

// Insight: a present list replaces the rows (an empty one too); otherwise they stay.
void applyInsight(const SourceCall &call, const std::optional<json::JsonValue> &answer)
{
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        return;
    // Absent after a failure and also when the answer does not read as a list. An empty list is
    // present and clears the rows, so a search without matches shows none.
    std::optional<FieldItems> items = answer ? readListAsMaps(*answer) : std::nullopt;
    if (items)
        sink->showResults(call.generation, std::move(*items));
    else
        sink->endLoading(call.generation);
}

QCoro::Task<> getInsightData(SourceCall call)
{
    // When the form does not narrow, the references are withheld and "parentKeys" stays out. Keys
    // are joined with a comma and a space here: A-1 and A-2 become "A-1, A-2".
    const json::JsonValue body =
        app_fields::insightDataCenterBody(call.text, call.form.narrowsInsight ? call.references : std::nullopt,
                                          call.form.fieldList, u", "_s);
    const QString caller = QString::fromUtf16(kSingleSheetClass);
    const auto answer = co_await insightAnswer(call.url, body, caller);
    applyInsight(call, answer);
}

QCoro::Task<> getInsightCloudData(SourceCall call)
{
    // The cloud lookup narrows by project and issue type instead of by a referenced field, so
    // call.references is not read.
    const json::JsonValue body = app_fields::insightCloudBody(call.text, call.form);
    const QString caller = QString::fromUtf16(kSingleSheetClass);
    const auto answer = co_await insightAnswer(call.url, body, caller);
    applyInsight(call, answer);
}

// ---- multi-choice ---------------------------------------------------------------

// The GET sources of the multi-choice sheet send the bare URL every time.
QCoro::Task<> multiGet(MultiSourceCall call, Part part, bool repos)
{
    const QString url = call.url;
    const QString caller = QString::fromUtf16(kMultiSheetClass);
    const auto answer = co_await getAnswer(url, caller);
    // As the text is not sent, typing does not change the request. An empty answer still leaves
    // the rows as they are.
    applyAttributeValues(call, readPart(answer, part, repos));
}

QCoro::Task<> multiAttributeEntries(MultiSourceCall call) { co_await multiGet(std::move(call), Part::Whole, false); }
QCoro::Task<> multiProjectEntries(MultiSourceCall call) { co_await multiGet(std::move(call), Part::Values, false); }
QCoro::Task<> multiGroupEntries(MultiSourceCall call) { co_await multiGet(std::move(call), Part::Groups, false); }
QCoro::Task<> multiRepoEntries(MultiSourceCall call) { co_await multiGet(std::move(call), Part::Values, true); }

QCoro::Task<> multiObjectSearch(MultiSourceCall call)
{
    // Writes the text into the field's shared request map, as the single-choice object search
    // does.
    const json::JsonValue body = queryBody(call.apiParam, call.text);
    const QString caller = QString::fromUtf16(kMultiSheetClass);
    const auto answer = co_await postAnswer(call.url, true, body, caller);
    applyAttributeValues(call, readObjects(answer));
}

QCoro::Task<> multiUserSearch(MultiSourceCall call)
{
    const json::JsonValue body = queryBody(call.apiParam, call.text);
    const QString caller = QString::fromUtf16(kMultiSheetClass);
    const auto answer = co_await postAnswer(call.url, false, body, caller);
    applyAttributeValues(call, readUsers(answer));
}

// Follows the single-choice rule: an empty list replaces the candidates, while an unreadable or
// failed answer only ends the loading.
void applyInsight(const MultiSourceCall &call, const std::optional<json::JsonValue> &answer)
{
    MultiSearchSink *sink = call.liveSink();
    if (!sink)
        return;
    std::optional<FieldItems> items = answer ? readListAsMaps(*answer) : std::nullopt;
    if (items)
        sink->showAnswer(call.generation, std::move(*items));
    else
        sink->endLoading(call.generation);
}

QCoro::Task<> searchAndInsights(MultiSourceCall call)
{
    // Joined with a bare comma, so A-1 and A-2 become "A-1,A-2", where the single-choice sheet
    // adds a space. The separator is part of what the server receives, so the two calls cannot
    // simply be merged.
    const json::JsonValue body = app_fields::insightDataCenterBody(
        call.text, call.form.narrowsInsight ? call.references : std::nullopt, call.form.fieldList, u","_s);
    const QString caller = QString::fromUtf16(kMultiSheetClass);
    const auto answer = co_await insightAnswer(call.url, body, caller);
    applyInsight(call, answer);
}

QCoro::Task<> searchCloudInsight(MultiSourceCall call)
{
    const json::JsonValue body = app_fields::insightCloudBody(call.text, call.form);
    const QString caller = QString::fromUtf16(kMultiSheetClass);
    const auto answer = co_await insightAnswer(call.url, body, caller);
    applyInsight(call, answer);
}

} // namespace

// The tables of every app-field kind; the Elements Connect and vLinks entries
// come from their own file.
namespace app_fields::detail {
// Declared here and defined with the Elements Connect sources. Both functions must stay outside
// the unnamed namespaces, or the definitions could not be linked from this file; a changed
// signature has to be changed in both places.
void addElementConnectSingle(SearchSourceTable &table);
void addElementConnectMulti(MultiSearchSourceTable &table);
} // namespace app_fields::detail

const SearchSourceTable &appFieldSingleChoiceSources()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls get the same table.
    static const SearchSourceTable table = [] {
        using K = FieldApiTypeEnum;
        // One function fills both function places of the entry, with both flags off.
        auto atOnce = [](SourceFunction f) { return SearchSource{f, f, false, false}; };
        SearchSourceTable t{{K::GetObjectTypeAttribute, atOnce(getObjectTypeAttributeEntries)},
                            {K::GetObjectTypeAttributeObjRef, atOnce(getObjectTypeObjectSearchEntries)},
                            {K::GetObjectTypeAttributeProject, atOnce(getObjectTypeProjectAttributeEntries)},
                            {K::GetObjectTypeAttributeUser, atOnce(getObjectTypeUserSearchEntries)},
                            {K::GetObjectTypeAttributeStatus, atOnce(getObjectTypeStatusAttributeEntries)},
                            {K::GetObjectTypeAttributeGroup, atOnce(getObjectTypeGroupsAttributeEntries)},
                            {K::GetObjectTypeAttributeBitbucketRepo, atOnce(getObjectTypeBitbucketRepoAttributeEntries)},
                            {K::GetInsightDefaults, atOnce(getInsightData)},
                            {K::GetInsightCloud, atOnce(getInsightCloudData)}};
        // Must run before the return, since the table is const from then on.
        app_fields::detail::addElementConnectSingle(t);
        return t;
    }();
    return table;
}

const MultiSearchSourceTable &appFieldMultiChoiceSources()
{
    static const MultiSearchSourceTable table = [] {
        using K = FieldApiTypeEnum;
        // The members are ordered differently from SearchSource: here each function is followed by
        // its own flag, so the initialisers of the two tables cannot be copied across.
        auto atOnce = [](MultiSourceFunction f) { return MultiSearchSource{f, false, f, false}; };
        MultiSearchSourceTable t{{K::GetObjectTypeAttribute, atOnce(multiAttributeEntries)},
                                 {K::GetObjectTypeAttributeObjRef, atOnce(multiObjectSearch)},
                                 {K::GetObjectTypeAttributeProject, atOnce(multiProjectEntries)},
                                 {K::GetObjectTypeAttributeUser, atOnce(multiUserSearch)},
                                 {K::GetObjectTypeAttributeGroup, atOnce(multiGroupEntries)},
                                 {K::GetObjectTypeAttributeBitbucketRepo, atOnce(multiRepoEntries)},
                                 {K::GetInsightDefaults, atOnce(searchAndInsights)},
                                 {K::GetInsightCloud, atOnce(searchCloudInsight)}};
        app_fields::detail::addElementConnectMulti(t);
        return t;
    }();
    return table;
}

} // namespace orvane::fields
