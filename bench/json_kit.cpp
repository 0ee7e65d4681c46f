// Reading through the strict JSON kit against the bare parse of the same bytes.

#include "app/core/json/json.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

namespace {

QByteArray makeBody(int items)
{
    QByteArray body = "{\"values\":[";
    for (int i = 0; i < items; ++i) {
        if (i)
            body += ',';
        body += "{\"id\":\"" + QByteArray::number(10000 + i) + "\",\"key\":\"PRJ-" + QByteArray::number(i) +
                "\",\"count\":" + QByteArray::number(i) + ",\"ratio\":0.5,\"done\":false,"
                "\"name\":\"An item with a name of some length\",\"tags\":[\"a\",\"b\",\"c\"]}";
    }
    body += "]}";
    return body;
}

struct Item {
    QString id, key, name;
    qint64 count = 0;
    double ratio = 0;
    bool done = false;
    QList<QString> tags;
};

void BareParse(benchmark::State &state)
{
    const QByteArray body = makeBody(int(state.range(0)));
    for (auto _ : state) {
        auto v = boost::json::parse(boost::json::string_view(body.constData(), size_t(body.size())));
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void KitRead(benchmark::State &state)
{
    using namespace orvane::json;
    const QByteArray body = makeBody(int(state.range(0)));
    for (auto _ : state) {
        auto items = parseWith(body, [](const Node &root) {
            return root.list("values", [](const Node &n) {
                Item it;
                it.id = n.text("id");
                it.key = n.text("key");
                it.name = n.optText("name").value_or(QString());
                it.count = n.integer("count");
                it.ratio = n.real("ratio");
                it.done = n.flag("done");
                it.tags = n.list("tags", [](const Node &t) { return t.toText(); });
                return it;
            });
        });
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BareParse)->Arg(1000);
BENCHMARK(KitRead)->Arg(1000);
BENCHMARK_MAIN();
