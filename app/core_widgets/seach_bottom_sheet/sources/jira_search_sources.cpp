// The lookups Jira itself answers: users, groups, epics, sprints and every
// other kind that reaches the site through a field's autocomplete URL.

#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"
#include "app/core_widgets/seach_bottom_sheet/sources/source_helpers.h"
#include "app/network/extensions/search/search_api_calls.h"
#include "app/network/responses/jira_user.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

using namespace sources;

// Gives the group request the same signature as fetchSheetAnswer, so both shared search helpers
// can take it as their fetch step.
QCoro::Task<std::optional<json::JsonValue>> fetchGroups(QString url)
{
    co_return co_await network::SearchApiCalls::searchGroupsInBottomSheet(url);
}

// An absent result here ends the loading state at once, while an empty list on opening makes
// openWithRetry ask a second time.
std::optional<FieldItems> jiraSearchSourcesReadUsers(const json::JsonValue &answer)
{
    return readListAs<responses::jira_user::JiraUser>(answer);
}

// The issue picker's first section (later sections are not shown), else a
// list of maps; anything else does not read.
std::optional<FieldItems> readGeneric(const json::JsonValue &answer)
{
    const json::Node root = answer.node();
    if (root.isObject()) {
        const auto sections = root.optValue("sections");
        // The size check must stay ahead of first() below, which needs a non-empty list. An empty
        // "sections" reads as absent rather than as an empty list, so openWithRetry ends the
        // loading state and sends no second request.
        if (!sections || !sections->node().isList() || sections->node().size() == 0)
            return std::nullopt;
        // Kept as a copy, because the list that items() builds is a temporary and is gone after
        // this statement.
        const auto first = sections->node().items([](const json::Node &n) { return n.toValue(); }).first();
        if (!first.node().isObject())
            return std::nullopt;
        const auto issues = first.node().optValue("issues");
        return issues ? readListAsMaps(*issues) : std::nullopt;
    }
    return readListAsMaps(answer);
}

// The first epic list's "epicNames", each a map; no epic list reads as none.
std::optional<FieldItems> readEpics(const json::JsonValue &answer)
{
    const json::Node root = answer.node();
    if (!root.isObject())
        return std::nullopt;
    const auto lists = root.optValue("epicLists");
    if (!lists || !lists->node().isList())
        return std::nullopt;
    // An empty "epicLists" is a valid answer with no epics, so it is passed on as an empty list.
    // An absent value would leave the sheet without that news.
    if (lists->node().size() == 0)
        return FieldItems{};
    const auto first = lists->node().items([](const json::Node &n) { return n.toValue(); }).first();
    if (!first.node().isObject())
        return std::nullopt;
    const auto names = first.node().optValue("epicNames");
    // A missing "epicNames" also counts as no epics, unlike a missing "issues" in readGeneric,
    // which does not read. A present "epicNames" that is not a list is still absent.
    return names ? readListAsMaps(*names) : FieldItems{};
}

// The opening functions send a blank and may ask again with "a"; their typed partners send one
// request with the current text. Each pair shares its fetch and read steps, so opening and typing
// interpret an answer alike.
QCoro::Task<> initGetUserSearchData(SourceCall call) { co_await openWithRetry(std::move(call), fetchSheetAnswer, jiraSearchSourcesReadUsers); }
QCoro::Task<> getUserSearchData(SourceCall call) { co_await typedSearch(std::move(call), fetchSheetAnswer, jiraSearchSourcesReadUsers); }
QCoro::Task<> initGetSearchData(SourceCall call) { co_await openWithRetry(std::move(call), fetchSheetAnswer, readGeneric); }
QCoro::Task<> getSearchData(SourceCall call) { co_await typedSearch(std::move(call), fetchSheetAnswer, readGeneric); }
QCoro::Task<> initGetGroupsSearchData(SourceCall call) { co_await openWithRetry(std::move(call), fetchGroups, readListAsMaps); }
QCoro::Task<> getGroupsSearchData(SourceCall call) { co_await typedSearch(std::move(call), fetchGroups, readListAsMaps); }

// The first load of the epic list or the sprint map: the URL and the current
// text. It leaves the loading state alone; a failure shows nothing.
QCoro::Task<> initGetEpicsSprints(SourceCall call)
{
    // Unlike openWithRetry, this sends the sheet's own text instead of a blank, and there is no
    // second request.
    const QString url = searchUrlWithText(call.url, call.text);
    std::optional<json::JsonValue> answer;
    try {
        answer = co_await fetchSheetAnswer(url);
    } catch (const std::exception &) {
        co_return;
    }
    // Looked up only after the await: the sheet can close while the request runs, and a sink taken
    // earlier could then be used after it is gone.
    SingleSearchSink *sink = call.liveSink();
    if (!sink || !answer)
        co_return;
    // Both the epic and the sprint entries of the table open through this function. Sprints are
    // handed over as the whole JSON object; any other kind is read as epics.
    if (call.apiType == FieldApiTypeEnum::GetSprints) {
        if (answer->node().isObject())
            sink->showSprints(call.generation, std::move(*answer));
        co_return;
    }
    if (auto epics = readEpics(*answer))
        sink->showEpics(call.generation, std::move(*epics));
}

QCoro::Task<> getEpics(SourceCall call) { co_await typedSearch(std::move(call), fetchSheetAnswer, readEpics); }

// Does not go through typedSearch, because sprints reach the sheet as one JSON object and not as
// FieldItems. A thrown request leaves the answer empty and so takes the same endLoading path as an
// absent or non-object answer.
QCoro::Task<> getSprints(SourceCall call)
{
    const QString url = searchUrlWithText(call.url, call.text);
    std::optional<json::JsonValue> answer;
    try {
        answer = co_await fetchSheetAnswer(url);
    } catch (const std::exception &) {
    }
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    if (answer && answer->node().isObject())
        sink->showSprints(call.generation, std::move(*answer));
    else
        sink->endLoading(call.generation);
}

// The GetCustomUser row has a second role: singleChoiceSourceFor returns it for a kind that no
// table lists. Without that row such kinds would get an empty source and no search.
SearchSourceTable makeJiraTable()
{
    using K = FieldApiTypeEnum;
    const SearchSource users{initGetUserSearchData, getUserSearchData, true, false};
    const SearchSource generic{initGetSearchData, getSearchData, true, false};
    const SearchSource groups{initGetGroupsSearchData, getGroupsSearchData, true, false};
    const SearchSource epics{initGetEpicsSprints, getEpics, true, true};
    const SearchSource sprints{initGetEpicsSprints, getSprints, true, true};
    // Their fields always come with local search: nothing to run on typing.
    const SearchSource openingOnly{initGetSearchData, nullptr, true, false};
    return {{K::GetUsers, users},
            {K::GetCustomUser, generic},
            {K::GetGroups, groups},
            {K::GetEpics, epics},
            {K::GetSprints, sprints},
            {K::GetCustomFieldData, openingOnly},
            {K::GetRequestType, openingOnly},
            {K::GetDataAuto, generic},
            {K::GetIssuePicker, generic},
            {K::GetLabels, generic},
            {K::GetOrganization, generic},
            {K::GetVersions, generic},
            {K::Switch, generic}};
}

} // namespace

const SearchSourceTable &jiraSingleChoiceSources()
{
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // reference.
    static const SearchSourceTable table = makeJiraTable();
    return table;
}

} // namespace orvane::fields
