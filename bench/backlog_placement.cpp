// A backlog of 500 issues over the backlog and five sprints: reading the
// backlog body, placing each issue into the lists that hold it, and building
// the card of every placed issue, as each backlog load does.

#include "app/screens/backlog_screen/bloc/backlog_board_bloc.h"
#include "app/screens/board_screen/cards/board_card.h"
#include "tests/app/screens/backlog_screen/backlog_bodies.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

constexpr int kIssues = 500;

QByteArray body()
{
    QList<test::BacklogIssueSpec> issues;
    for (int i = 0; i < kIssues; ++i)
        issues.append({10000 + i, QStringLiteral("SHOP-%1").arg(i),
                       QStringLiteral("Issue number %1 of the backlog, with a summary of a usual length").arg(i),
                       i % 50 == 0 ? std::optional<bool>(true) : std::optional<bool>(false)});
    QList<test::BacklogSprintSpec> sprints;
    for (int s = 0; s < 5; ++s) {
        test::BacklogSprintSpec sprint{100 + s, QStringLiteral("Sprint %1").arg(s)};
        // Each sprint lists 60 issues; every tenth listed issue is in the next sprint too.
        for (int i = s * 60; i < s * 60 + 66 && i < kIssues; ++i)
            sprint.issuesIds.append(10000 + i);
        sprints.append(sprint);
    }
    return test::backlogBody(issues, sprints);
}

models::backlog::BacklogDataResponse parse(const QByteArray &text)
{
    auto parsed = json::JsonValue::parse(text);
    if (parsed.isLeft())
        throw std::runtime_error("bad bench JSON");
    return models::backlog::BacklogDataResponse::fromJson(parsed.rightValue().node());
}

void BM_BacklogRead(benchmark::State &state)
{
    const QByteArray text = body();
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(text));
}

void BM_BacklogPlaceAndBuild(benchmark::State &state)
{
    const auto reply = parse(body());
    const auto issues = reply.issues.value_or(QList<models::board_data::Issue>{});
    const auto sprints = reply.sprints.value_or(QList<models::backlog::Sprints>{});
    const QVariantMap entityData = reply.rawJson.value.toVariant().toMap().value(QStringLiteral("entityData")).toMap();
    qsizetype cards = 0;
    for (auto _ : state) {
        const board::BoardCardBuilder builder(false, entityData, issues);
        const auto places = backlog::placeBacklogIssues(issues, sprints);
        cards = 0;
        for (const auto &list : places)
            for (int i : list) {
                benchmark::DoNotOptimize(builder.build(issues.at(i)));
                ++cards;
            }
    }
    if (cards < kIssues - kIssues / 50)
        state.SkipWithError("issues were lost");
}

} // namespace

BENCHMARK(BM_BacklogRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BacklogPlaceAndBuild)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
