// The multi-choice sheet over a 1,000-entry answer with 200 items already
// chosen: turning the answer into ticked rows, and one tick with the rows
// laid out again.

#include "app/core_widgets/seach_bottom_sheet/multi_box_search_sheet_controller.h"
#include "app/core_widgets/seach_bottom_sheet/sources/multi_choice_rows.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;
using namespace orvane::fields;

FieldItems users(int count, int offset = 0)
{
    FieldItems out;
    out.reserve(count);
    for (int i = offset; i < offset + count; ++i) {
        const QByteArray text = QStringLiteral(R"({"name":"user%1","key":"JIRAUSER%1","displayName":"User number %1",)"
                                               R"("avatarUrls":{"48x48":"https://site/avatar/%1.png"}})")
                                    .arg(i)
                                    .toUtf8();
        out.append(FieldItem(json::JsonValue::parse(text).rightValue()));
    }
    return out;
}

void BM_answerIntoTickedRows(benchmark::State &state)
{
    const FieldItems answer = users(1000);
    const FieldItems chosen = users(200, 900);
    for (auto _ : state) {
        const MultiChoiceRows rows = buildASearchListFromRawData(answer, chosen);
        benchmark::DoNotOptimize(rows.searchList.size());
    }
}
BENCHMARK(BM_answerIntoTickedRows)->Unit(benchmark::kMillisecond);

// A remote sheet showing the answer, ticking and unticking one row.
void BM_tickOneRowOfTheAnswer(benchmark::State &state)
{
    auto params = std::make_shared<ArraySearchBottomSheetParams>();
    params->isLocalSearch = false;
    params->apiType = FieldApiTypeEnum::GetUsers;
    params->selectedItem = std::make_shared<FieldItems>(users(200, 900));
    auto model = std::make_shared<MultiSelectFieldModel>(QStringLiteral("customfield_1"), QStringLiteral("People"),
                                                         FieldValueTypeEnum::User);
    MultiBoxSearchSheetController sheet(params, std::nullopt, model, nullptr);
    sheet.showAnswer(0, users(1000));
    for (auto _ : state) {
        sheet.tapRow(5);
        benchmark::DoNotOptimize(sheet.selectedObjects()->size());
    }
}
BENCHMARK(BM_tickOneRowOfTheAnswer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
