// A multi-column Elements Connect field over 5,000 option rows and three
// columns: the candidates of the later columns narrowed after a choice in
// the first and in the second column, as each pick in the form does.

#include "app/core_widgets/fields/configs/element_connect_field_editor.h"
#include "app/core_widgets/fields/integrations/element_connect_field_builder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::fields;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRows = 5000;

QList<ElementConnectOptionRow> rows()
{
    QList<ElementConnectOptionRow> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        out.append({QString::number(i),
                    {u"Country %1"_s.arg(i % 20), u"City %1"_s.arg(i % 400), u"Office %1"_s.arg(i)}});
    return out;
}

std::shared_ptr<ElementConnectFieldModel> field(const QList<ElementConnectOptionRow> &options)
{
    const auto meta = integrations::SingleIssueField::fromJson(
        json::JsonValue::parse(QByteArray(R"({"fieldId":"customfield_1","name":"Office","schema":{"customId":1}})"))
            .rightValue()
            .node());
    const integrations::ElementConnectField builder(nullptr, meta, std::nullopt, std::nullopt, nullptr);
    auto model = std::make_shared<ElementConnectFieldModel>(u"SELECT"_s, builder.columns(options, 3, false, std::nullopt),
                                                            u"customfield_1"_s, u"Office"_s, options);
    installColumnReports(model, {});
    return model;
}

void choose(const std::shared_ptr<ElementConnectFieldModel> &model, int column, const QString &text)
{
    auto select = std::static_pointer_cast<SelectFieldModel>(model->columnFields.at(column));
    select->setServerValue(json::JsonValue::fromText(text));
    select->setDisplayValue(SelectFieldParam(text, std::nullopt));
}

void BM_BuildColumns(benchmark::State &state)
{
    const auto options = rows();
    for (auto _ : state)
        benchmark::DoNotOptimize(field(options));
}
BENCHMARK(BM_BuildColumns)->Unit(benchmark::kMillisecond);

void BM_NarrowAfterTwoChoices(benchmark::State &state)
{
    const auto model = field(rows());
    for (auto _ : state) {
        choose(model, 0, u"Country 3"_s);
        choose(model, 1, u"City 23"_s);
        benchmark::DoNotOptimize(model->columnFields.at(2)->items().size());
    }
}
BENCHMARK(BM_NarrowAfterTwoChoices)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
