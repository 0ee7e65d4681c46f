// The multi-choice lookups Jira answers: users and every kind reached through
// the field's search URL, labels, groups, the issue picker and the advanced
// search's suggestions.

#include "app/core_widgets/seach_bottom_sheet/sources/multi_choice_sources.h"

#include "app/core_widgets/seach_bottom_sheet/sources/app_field_sources.h"

#include "app/network/extensions/search/search_api_calls.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

// The category is defined in search_source.cpp. This declaration has to stay in orvane::fields and
// outside the unnamed namespace, or it would name a different function and fail to link.
Q_DECLARE_LOGGING_CATEGORY(lcSearchSources)

namespace {

using network::SearchApiCalls;
using Fetch = QCoro::Task<std::optional<json::JsonValue>> (*)(QString url);

// The answer's entries; absent for an absent answer or one that is not a list.
std::optional<FieldItems> entriesOf(const std::optional<json::JsonValue> &answer)
{
    // An empty list passes this check and gives zero entries, which deliver shows as an answer.
    // Only an absent or non-list answer ends the loading state instead.
    if (!answer || !answer->node().isList())
        return std::nullopt;
    FieldItems out;
    for (auto &value : answer->node().items([](const json::Node &n) { return n.toValue(); }))
        out.append(FieldItem(std::move(value)));
    return out;
}

// One request; a failed one reads as absent.
QCoro::Task<std::optional<json::JsonValue>> ask(Fetch fetch, QString url, bool *failed)
{
    try {
        // Awaited inside the try, so an exception from the request surfaces here and not in the
        // caller.
        co_return co_await fetch(url);
    } catch (const std::exception &e) {
        qCDebug(lcSearchSources) << "multi-choice search failed:" << e.what();
        *failed = true;
        co_return std::nullopt;
    }
}

// Shows a present answer, else ends the loading state.
void deliver(const MultiSourceCall &call, const std::optional<json::JsonValue> &answer)
{
    // The sink is fetched and used with no await in between, so the sheet cannot close through the
    // event loop halfway.
    MultiSearchSink *sink = call.liveSink();
    if (!sink)
        return;
    if (std::optional<FieldItems> entries = entriesOf(answer))
        sink->showAnswer(call.generation, std::move(*entries));
    else
        sink->endLoading(call.generation);
}

// The first load: the URL and one blank; an absent answer asks again with "a"
// (the loading state ends at once) and a present second answer is shown.
QCoro::Task<> firstLoad(MultiSourceCall call, Fetch fetch)
{
    // Stays false when the request completes without an answer, which is the one case that leads
    // to the second request.
    bool failed = false;
    const QString firstUrl = searchUrlWithText(call.url, u" "_s);
    std::optional<json::JsonValue> first = co_await ask(fetch, firstUrl, &failed);
    // The sheet may have closed during the request, so the sink is asked for only now; a closed
    // sheet also stops the second request.
    MultiSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    // A thrown request is not repeated with "a"; it just ends the loading state.
    if (failed) {
        sink->endLoading(call.generation);
        co_return;
    }
    // Any present answer settles the opening, even an empty list or a value that is not a list.
    // This differs from the single-choice openWithRetry, which asks again after an empty list.
    if (first) {
        deliver(call, first);
        co_return;
    }
    // This sink pointer must not be used past the next await; deliver fetches a fresh one for the
    // second answer.
    sink->endLoading(call.generation);
    const QString secondUrl = searchUrlWithText(call.url, u"a"_s);
    std::optional<json::JsonValue> second = co_await ask(fetch, secondUrl, &failed);
    // Nothing to do otherwise, since the loading state has already ended above.
    if (second)
        deliver(call, second);
}

QCoro::Task<> typed(MultiSourceCall call, Fetch fetch)
{
    // Needed only as an argument for ask: a failure and an absent answer both reach deliver as
    // nullopt and end the loading state.
    bool failed = false;
    const QString url = searchUrlWithText(call.url, call.text);
    std::optional<json::JsonValue> answer = co_await ask(fetch, url, &failed);
    deliver(call, answer);
}

// Wraps the call in the plain signature that Fetch requires; the two functions below do the same
// for their own requests.
QCoro::Task<std::optional<json::JsonValue>> fetchUsers(QString url)
{
    co_return co_await SearchApiCalls::searchUsersInBottomSheet(url);
}
QCoro::Task<std::optional<json::JsonValue>> multiChoiceSourcesFetchGroups(QString url)
{
    co_return co_await SearchApiCalls::searchGroupsInBottomSheet(url);
}
QCoro::Task<std::optional<json::JsonValue>> fetchOtherField(QString url)
{
    co_return co_await SearchApiCalls::searchOtherFieldInBottomSheet(url);
}

QCoro::Task<> initSearchAndGetListOfUsers(MultiSourceCall call) { co_await firstLoad(std::move(call), fetchUsers); }
QCoro::Task<> searchAndGetListOfUsers(MultiSourceCall call) { co_await typed(std::move(call), fetchUsers); }
QCoro::Task<> initSearchAndGetListOfGroups(MultiSourceCall call) { co_await firstLoad(std::move(call), multiChoiceSourcesFetchGroups); }
QCoro::Task<> searchAndGetListOfGroups(MultiSourceCall call) { co_await typed(std::move(call), multiChoiceSourcesFetchGroups); }
QCoro::Task<> searchOtherField(MultiSourceCall call) { co_await typed(std::move(call), fetchOtherField); }

// Labels open on the bare URL and never ask a second time.
QCoro::Task<> initLabels(MultiSourceCall call)
{
    bool failed = false;
    const QString url = call.url;
    std::optional<json::JsonValue> answer = co_await ask(fetchUsers, url, &failed);
    deliver(call, answer);
}

// Outside makeTable because it is used twice: for three kinds in the table, and as the fallback of
// multiChoiceSourceFor.
const MultiSearchSource kUsers{initSearchAndGetListOfUsers, false, searchAndGetListOfUsers, true};

MultiSearchSourceTable makeTable()
{
    using K = FieldApiTypeEnum;
    const MultiSearchSource labels{initLabels, false, searchAndGetListOfUsers, true};
    const MultiSearchSource groups{initSearchAndGetListOfGroups, false, searchAndGetListOfGroups, true};
    // Opens with the typed function, so its first request carries the sheet's current text and not
    // the opening blank, and an absent answer is not retried. The opening is delayed like a
    // keystroke; otherField follows the same pattern.
    const MultiSearchSource issuePicker{searchAndGetListOfUsers, true, searchAndGetListOfUsers, true};
    const MultiSearchSource otherField{searchOtherField, true, searchOtherField, true};
    // With no opening function these kinds send nothing until the text changes.
    const MultiSearchSource typedOnly{nullptr, false, searchAndGetListOfUsers, true};
    return {{K::GetUsers, kUsers},         {K::GetCustomUser, kUsers},     {K::GetOrganization, kUsers},
            {K::GetLabels, labels},        {K::GetGroups, groups},         {K::GetIssuePicker, issuePicker},
            {K::GetDataAuto, otherField},  {K::GetAccounts, typedOnly},    {K::GetEpics, typedOnly},
            {K::GetSprints, typedOnly}};
}

// Consulted only after both tables have missed. A kind listed here but in neither table gets an
// empty source; a new kind left out of this switch falls back to the user search.
bool hasSourceOfItsOwnField(FieldApiTypeEnum kind)
{
    using K = FieldApiTypeEnum;
    switch (kind) {
    case K::GetObjectTypeAttribute:
    case K::GetObjectTypeAttributeObjRef:
    case K::GetObjectTypeAttributeProject:
    case K::GetObjectTypeAttributeUser:
    case K::GetObjectTypeAttributeGroup:
    case K::GetObjectTypeAttributeBitbucketRepo:
    case K::GetInsightDefaults:
    case K::GetInsightCloud:
    case K::GetElementConnect:
    case K::VLinksAPI:
        return true;
    default:
        return false;
    }
}

} // namespace

const MultiSearchSourceTable &jiraMultiChoiceSources()
{
    // Built once on first use; the reference stays valid for the rest of the program.
    static const MultiSearchSourceTable table = makeTable();
    return table;
}

// The first match wins, so a kind present in both tables gets the Jira entry. For example,
// VLinksAPI has no Jira row: it takes its row from the app field table if there is one, and
// otherwise comes back with both functions null.
MultiSearchSource multiChoiceSourceFor(FieldApiTypeEnum apiType)
{
    for (const auto &[kind, source] : jiraMultiChoiceSources()) {
        if (kind == apiType)
            return source;
    }
    for (const auto &[kind, source] : appFieldMultiChoiceSources()) {
        if (kind == apiType)
            return source;
    }
    if (hasSourceOfItsOwnField(apiType))
        return {};
    return kUsers;
}

} // namespace orvane::fields
