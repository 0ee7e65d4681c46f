// An agile board of 500 cards in 6 columns: reading the board body, building
// the columns and card models from it (Cloud and Data Center), and one search
// as the board's search field runs it on every keystroke.

#include "app/network/app_service/active_account.h"
#include "app/screens/board_screen/bloc/board_screen_bloc.h"
#include "tests/app/screens/board_screen/board_bodies.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::board;

namespace {

constexpr int kCards = 500;

QByteArray body(bool cloud)
{
    QList<test::BoardColumnSpec> columns;
    for (int c = 0; c < 6; ++c)
        columns.append({QStringLiteral("Column %1").arg(c), {QString::number(c * 2 + 1), QString::number(c * 2 + 2)}});
    QList<test::BoardCardSpec> cards;
    for (int i = 0; i < kCards; ++i) {
        test::BoardCardSpec card{10000 + i, QStringLiteral("SHOP-%1").arg(i), QString::number(i % 12 + 1),
                                 QStringLiteral("Card number %1 of the board, with a summary of a usual length").arg(i)};
        if (i % 5 == 0)
            card.epicKey = QStringLiteral("SHOP-90");
        if (i % 7 == 0)
            card.parentKey = QStringLiteral("SHOP-%1").arg(i + 1);
        if (i % 3 == 0)
            card.extraHtml = {QStringLiteral("<b>label</b>&nbsp;one"), QStringLiteral("3 points")};
        cards.append(card);
    }
    return test::boardBody(columns, cards, cloud, 2);
}

models::board_data::AllBoardDataResponse parse(const QByteArray &text)
{
    auto parsed = json::JsonValue::parse(text);
    if (parsed.isLeft())
        throw std::runtime_error("bad bench JSON");
    return models::board_data::AllBoardDataResponse::fromJson(parsed.rightValue().node());
}

void useSite(bool cloud)
{
    network::ActiveAccount account;
    account.baseUrl = QStringLiteral("https://jira.example.test");
    account.isCloud = cloud;
    network::CurrentAccount::set(account);
}

void fill(benchmark::State &state, bool cloud)
{
    useSite(cloud);
    const QByteArray text = body(cloud);
    BoardScreenBloc bloc;
    for (auto _ : state) {
        auto response = parse(text);
        bloc.add(SortData{std::move(response)});
        benchmark::DoNotOptimize(bloc.columns()->count());
        QCoreApplication::processEvents(); // the replaced card models go
    }
    if (bloc.columns()->count() != 6)
        state.SkipWithError("the board was not built");
}

void BM_BoardFillCloud(benchmark::State &state) { fill(state, true); }
void BM_BoardFillDataCenter(benchmark::State &state) { fill(state, false); }

void BM_BoardSearch(benchmark::State &state)
{
    useSite(true);
    BoardScreenBloc bloc;
    // The search reads the cards of the last load; SortData alone fills the models.
    bloc.add(SortData{parse(body(true))});
    int n = 0;
    for (auto _ : state) {
        bloc.setSearchText(n++ % 2 ? QStringLiteral("number 4") : QStringLiteral("shop-1"));
        benchmark::DoNotOptimize(bloc.columns()->cardsAt(0)->count());
    }
}

} // namespace

BENCHMARK(BM_BoardFillCloud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardFillDataCenter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardSearch)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
