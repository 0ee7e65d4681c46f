// The Product Discovery board of 2,000 ideas with 30 values each: one
// recompute as the search box runs it on every keystroke (search, a filter on
// three fields, a two-level sort, grouping by a select field), and building
// the cards from the ideas after a load or a view change.

#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/sort_bloc/sort_functionality.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::jpd_screen;
namespace ideas_ns = orvane::responses::jira_product_discovery_responses;

namespace {

constexpr int kIdeas = 2000;
constexpr int kTextFields = 24; // with the six below: 30 values per idea

json::JsonValue parse(const QByteArray &text)
{
    auto parsed = json::JsonValue::parse(text);
    if (parsed.isLeft())
        throw std::runtime_error("bad bench JSON");
    return parsed.rightValue();
}

ProjectField fieldOf(const QByteArray &json)
{
    return std::make_shared<ideas_ns::JiraProductDiscoveryField>(ideas_ns::JiraProductDiscoveryField::fromJson(parse(json).node()));
}

// A project with a select, a rating, a slider, a boolean, labels and the
// summary, plus text fields, and its ideas.
JpdBoardState project()
{
    JpdBoardState state;
    state.rankFieldKey = u"rank"_qs;
    state.projectFields = {
        fieldOf(R"({"key": "summary", "name": "Summary", "type": "summary"})"),
        fieldOf(R"({"key": "platform", "name": "Platform", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
                    "options": [{"id": "1", "value": "Desktop"}, {"id": "2", "value": "Web"}, {"id": "3", "value": "Mobile"}]})"),
        fieldOf(R"({"key": "impact", "name": "Impact", "type": "jira.polaris:rating"})"),
        fieldOf(R"({"key": "effort", "name": "Effort", "type": "jira.polaris:slider"})"),
        fieldOf(R"({"key": "request", "name": "Customer request", "type": "jira.polaris:boolean"})"),
        fieldOf(R"({"key": "labels", "name": "Labels", "type": "labels",
                    "configuration": {"valueDecorations": [{"backgroundColor": "#FF0000", "logic": {"==": ["ux"]}}]}})"),
    };
    for (int i = 0; i < kTextFields; ++i)
        state.projectFields.push_back(fieldOf(QByteArray(R"({"key": "text)") + QByteArray::number(i) +
                                              R"(", "type": "com.atlassian.jira.plugin.system.customfieldtypes:textfield"})"));
    state.viewFields = state.projectFields.mid(0, 8);

    QByteArray search = R"({"issues": [)";
    for (int n = 0; n < kIdeas; ++n) {
        if (n)
            search += ',';
        search += R"({"id": )" + QByteArray::number(10000 + n) + R"(, "key": "IDEA-)" + QByteArray::number(n) +
                  R"(", "fields": {"summary": "Idea number )" + QByteArray::number(n) + R"( for the offline mode",
                  "platform": {"id": ")" + QByteArray::number(1 + n % 3) + R"(", "value": "x"},
                  "impact": )" + QByteArray::number(n % 6) + R"(, "effort": )" + QByteArray::number(n % 11) +
                  R"(, "request": )" + QByteArray::number(n % 2) + R"(, "labels": ["ux", "api"], "rank": "0|i)" +
                  QByteArray::number(100000 + (n * 7919) % kIdeas) + R"(:")";
        for (int i = 0; i < kTextFields - 1; ++i)
            search += R"(, "text)" + QByteArray::number(i) + R"(": "value )" + QByteArray::number(i) + '"';
        search += "}}";
    }
    search += "]}";
    state.allIdeas = ideas_ns::JpdIdeaSearch::readIssues(parse(search).node());
    return state;
}

void chooseFiltersSortAndGroup(JpdBoardState &state)
{
    const ProjectField platform = state.projectFields.at(1);
    platform->chosenOptions = QList{platform->options->at(0), platform->options->at(1)};
    const ProjectField impact = state.projectFields.at(2);
    impact->filterOperatorIndex = 4;
    impact->filterValue = 1;
    impact->filterUpperValue = 5;
    const ProjectField request = state.projectFields.at(4);
    request->filterOperatorIndex = 1;
    state.filteringFields = {platform, impact, request};
    const ProjectField effort = state.projectFields.at(3);
    effort->isAscending = false;
    impact->isAscending = true;
    state.sortingFields = {effort, impact};
    state.groupByField = platform;
}

void BM_RecomputeOnKeystroke(benchmark::State &bench)
{
    JpdBoardState state = project();
    configIssues(state);
    chooseFiltersSortAndGroup(state);
    const Now now = [] { return QDateTime(QDate(2026, 5, 15), QTime(12, 0)); };
    const GroupTexts texts;
    for (auto _ : bench) {
        state.searchedCards = searchCards(state.allCards, u"idea number 1"_qs);
        state.shownCards = {};
        filterFieldsFunc(state, now);
        sortCardsFunc(state);
        groupByFunc(state, texts);
        benchmark::DoNotOptimize(state.groupByContainers.size());
    }
    bench.counters["shown"] = double(state.shownCards.size());
}
BENCHMARK(BM_RecomputeOnKeystroke)->Unit(benchmark::kMillisecond);

void BM_ConfigIssues(benchmark::State &bench)
{
    JpdBoardState state = project();
    for (auto _ : bench) {
        configIssues(state);
        benchmark::DoNotOptimize(state.allCards.size());
    }
    bench.counters["cards"] = double(state.allCards.size());
}
BENCHMARK(BM_ConfigIssues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
