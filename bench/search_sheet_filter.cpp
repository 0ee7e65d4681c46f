// The single-choice sheet's local filter over 5,000 candidates, as one
// keystroke runs it: option maps (some repeated) and projects matched by key.

#include "app/core_widgets/seach_bottom_sheet/base_search_sheet_controller.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;
using namespace orvane::fields;

FieldItems candidates(int count)
{
    FieldItems out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // One candidate in five is a project, so a count of 5000 gives 1000 projects and 4000
        // option maps.
        if (i % 5 == 0) {
            responses::project_meta_data::ProjectMetaData project;
            project.id = QString::number(i);
            project.key = QStringLiteral("PR%1").arg(i);
            project.name = QStringLiteral("Project number %1").arg(i);
            out.append(FieldItem(project));
        } else {
            // Every tenth option repeats an earlier one.
            const int n = i % 10 == 1 ? i - 1 : i;
            // The single arg call fills every %1, so n = 7 gives id "7", name "Option 7 of the
            // list" and value "v7".
            const QByteArray text = QStringLiteral(R"({"id":"%1","name":"Option %1 of the list","value":"v%1"})").arg(n).toUtf8();
            out.append(FieldItem(json::JsonValue::parse(text).rightValue()));
        }
    }
    return out;
}

void BM_localFilterPerKeystroke(benchmark::State &state)
{
    // Built ahead of the timed loop, so creating and parsing the candidates stays out of the
    // measurement.
    const FieldItems list = candidates(5000);
    const QStringList texts{QStringLiteral("o"), QStringLiteral("op"), QStringLiteral("opt"), QStringLiteral("pr12")};
    qsizetype i = 0;
    for (auto _ : state) {
        // Each iteration takes the next text and wraps round after "pr12", so the reported time
        // averages over the four.
        const FieldItems found = BaseSearchSheetController::searchListLocal(texts.at(i++ % texts.size()), list);
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_localFilterPerKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
