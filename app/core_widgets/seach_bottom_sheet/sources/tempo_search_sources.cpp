// The Tempo lookups: the log-time form's user, the account and team fields.

#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"
#include "app/core_widgets/seach_bottom_sheet/sources/source_helpers.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/network/responses/jira_tempo_user_data_response.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

using namespace sources;

std::optional<FieldItems> readTempoUsers(const json::JsonValue &answer)
{
    return readListAs<responses::jira_tempo_user_data_response::JiraTempoUser>(answer);
}

QCoro::Task<> initGetTempoUserSearchData(SourceCall call)
{
    co_await openWithRetry(std::move(call), fetchSheetAnswer, readTempoUsers);
}
QCoro::Task<> getTempoUserSearchData(SourceCall call)
{
    co_await typedSearch(std::move(call), fetchSheetAnswer, readTempoUsers);
}

// An answer list replaces the rows (an empty one too); no list keeps them.
void applyList(const SourceCall &call, const std::optional<json::JsonValue> &answer)
{
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        return;
    std::optional<FieldItems> items = answer ? readListAsMaps(*answer) : std::nullopt;
    if (items)
        sink->showResults(call.generation, std::move(*items));
    else
        sink->endLoading(call.generation);
}

// Open accounts of the form's project or global, at most 15, from the first;
// the call trims the query.
QCoro::Task<> getAccountTempo(SourceCall call)
{
    const QString query = u" "_s + call.text;
    const QString projectId = call.form.projectId.value_or(QString());
    std::optional<json::JsonValue> answer;
    try {
        answer = co_await network::TempoApiCalls::getAccountTempo(query, projectId);
    } catch (const std::exception &) {
    }
    applyList(call, answer);
}

QCoro::Task<> getTeamTempo(SourceCall call)
{
    const QString query = u" "_s + call.text;
    std::optional<json::JsonValue> answer;
    try {
        answer = co_await network::TempoApiCalls::getTeamTempo(query);
    } catch (const std::exception &) {
    }
    applyList(call, answer);
}

SearchSourceTable makeTempoTable()
{
    using K = FieldApiTypeEnum;
    const SearchSource users{initGetTempoUserSearchData, getTempoUserSearchData, true, false};
    const SearchSource accounts{getAccountTempo, getAccountTempo, false, false};
    const SearchSource teams{getTeamTempo, getTeamTempo, false, false};
    return {{K::TempoUserPicker, users}, {K::GetAccounts, accounts}, {K::GetTeams, teams}};
}

} // namespace

const SearchSourceTable &tempoSingleChoiceSources()
{
    static const SearchSourceTable table = makeTempoTable();
    return table;
}

} // namespace orvane::fields
