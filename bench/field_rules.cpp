// The edit form of an issue with 200 fields: the prefill map made from the
// issue's values (every kind that needs no request, the recorded Data Center
// issue's fields repeated under new ids).

#include "app/app_util/parse_issues_values/parse_issues_values.h"
#include "app/network/app_service/active_account.h"
#include "app/network/responses/issues_details_response.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <stdexcept>

namespace {

using orvane::responses::issues_details_response::IssuesDetailsResponse;

// 200 fields from the recorded issue's kinds (the epic link left out: it asks the site).
QByteArray editFormIssue(int fieldCount)
{
    QFile f(QStringLiteral(ORVANE_FIXTURES_DIR "/prefill/dc_issue.json"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no fixture");
    const QByteArray text = f.readAll();
    const boost::json::object recorded = boost::json::parse(std::string_view(text.constData(), size_t(text.size()))).as_object();
    const auto &fields = recorded.at("fields").as_object();
    const auto &schema = recorded.at("schema").as_object();
    boost::json::object outFields;
    boost::json::object outSchema;
    boost::json::object rendered;
    int n = 0;
    for (int round = 0; n < fieldCount; ++round) {
        for (const auto &member : fields) {
            if (n == fieldCount)
                break;
            if (member.key() == "customfield_10104")
                continue;
            const std::string id = std::string(member.key()) + "_" + std::to_string(round);
            outFields[id] = member.value();
            if (const auto *s = schema.if_contains(member.key()))
                outSchema[id] = *s;
            ++n;
        }
    }
    rendered["description"] = recorded.at("renderedFields").as_object().at("description");
    boost::json::object body{{"id", "10400"}, {"key", "OPS-12"}};
    body["fields"] = std::move(outFields);
    body["schema"] = std::move(outSchema);
    body["renderedFields"] = std::move(rendered);
    return QByteArray::fromStdString(boost::json::serialize(body));
}

void prefillOfA200FieldEditForm(benchmark::State &state)
{
    orvane::network::ActiveAccount account;
    account.baseUrl = QStringLiteral("https://jira.example.org");
    orvane::network::CurrentAccount::set(account);
    const auto details =
        orvane::json::parseWith(editFormIssue(200), IssuesDetailsResponse::fromJson).rightValue();
    qsizetype entries = 0;
    for (auto _ : state) {
        auto map = QCoro::waitFor(orvane::app_util::ParseIssueValues(QStringLiteral("OPS-12"), details).parseValues());
        entries = map.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
    orvane::network::CurrentAccount::set(std::nullopt);
}
BENCHMARK(prefillOfA200FieldEditForm)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.*.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
