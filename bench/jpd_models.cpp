// A Product Discovery idea search of 2,000 ideas and a field list of 150
// fields, made from the discovery site's bodies: the bare Boost.JSON parse of
// the bytes beside the whole read (parse and model step) as the page load
// does it.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jira_product_discovery_responses.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

namespace bj = boost::json;
using namespace orvane;
using namespace orvane::responses::jira_product_discovery_responses;

namespace {

bj::value fixture(const char *name)
{
    QFile file(QStringLiteral(ORVANE_FIXTURES_DIR "/jpd/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture");
    const QByteArray bytes = file.readAll();
    return bj::parse(bj::string_view(bytes.constData(), size_t(bytes.size())));
}

QByteArray bytesOf(const bj::value &v)
{
    const std::string s = bj::serialize(v);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The site's ideas repeated to `count`, each with its own id and key.
const QByteArray &ideaSearch()
{
    static const QByteArray bytes = [] {
        bj::value body = fixture("ideas.json");
        const bj::array ideas = body.at("issues").as_array();
        bj::array many;
        for (int i = 0; i < 2000; ++i) {
            bj::object idea = ideas[size_t(i) % ideas.size()].as_object();
            idea["id"] = 20000 + i;
            idea["key"] = "IDEA-" + std::to_string(i + 1);
            many.push_back(std::move(idea));
        }
        body.as_object()["issues"] = std::move(many);
        return bytesOf(body);
    }();
    return bytes;
}

const QByteArray &fieldList()
{
    static const QByteArray bytes = [] {
        bj::value body = fixture("fields.json");
        const bj::array fields = body.at("fields").as_array();
        bj::array many;
        for (int i = 0; i < 150; ++i) {
            bj::object field = fields[size_t(i) % fields.size()].as_object();
            field["key"] = "customfield_" + std::to_string(20000 + i);
            many.push_back(std::move(field));
        }
        body.as_object()["fields"] = std::move(many);
        return bytesOf(body);
    }();
    return bytes;
}

void bareParse(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        auto v = bj::parse(bj::string_view(bytes.constData(), size_t(bytes.size())));
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_IdeaSearch_BareParse(benchmark::State &state) { bareParse(state, ideaSearch()); }

void BM_IdeaSearch_Read(benchmark::State &state)
{
    const QByteArray &bytes = ideaSearch();
    for (auto _ : state) {
        auto search = json::parseWith(bytes, [](const json::Node &n) { return JpdIdeaSearch::fromJson(n); });
        if (search.isLeft() || search.rightValue().issues.size() != 2000)
            state.SkipWithError("the search did not read");
        benchmark::DoNotOptimize(search);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_FieldList_BareParse(benchmark::State &state) { bareParse(state, fieldList()); }

void BM_FieldList_Read(benchmark::State &state)
{
    const QByteArray &bytes = fieldList();
    for (auto _ : state) {
        auto fields = json::parseWith(bytes, [](const json::Node &n) { return readProjectFields(n); });
        if (fields.isLeft() || fields.rightValue().size() != 150)
            state.SkipWithError("the field list did not read");
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

} // namespace

BENCHMARK(BM_IdeaSearch_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdeaSearch_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldList_BareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldList_Read)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
