// The issue list's model: 1,000 issues arriving in 50 pages of 20, each page
// an insertion of rows (one reset at the start), then every role of every
// row read as the cards read them.

#include "app/core/json/json.h"
#include "app/screens/issue_list_screen/bloc/issue_list_model.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>

using namespace orvane;
using namespace orvane::issue_list;
using responses::issue::Issue;

namespace {

constexpr int kPages = 50;
constexpr int kPageSize = 20;

QList<Issue> makeIssues()
{
    QList<Issue> out;
    for (int n = 1; n <= kPages * kPageSize; ++n) {
        const QByteArray body = QStringLiteral(
            R"({"id":"%1","key":"DEMO-%1","fields":{"summary":"Issue %1 of the benchmark list",
               "status":{"id":"3","name":"In Progress","statusCategory":{"id":4,"key":"indeterminate"}},
               "issuetype":{"id":"1","name":"Task","iconUrl":"https://demo.example/images/task.svg"},
               "priority":{"id":"3","name":"Medium","iconUrl":"https://demo.example/images/medium.svg"},
               "duedate":"2026-12-24",
               "reporter":{"self":"https://demo.example/u/1","avatarUrls":{"48x48":"https://demo.example/a/1"}},
               "assignee":{"self":"https://demo.example/u/2","avatarUrls":{"48x48":"https://demo.example/a/2"}},
               "attachment":[],"comment":{"comments":[]},
               "project":{"id":"1","key":"DEMO","projectTypeKey":"software"}}})")
                                     .arg(n)
                                     .toUtf8();
        auto parsed = json::JsonValue::parse(body);
        out.push_back(Issue::fromJson(parsed.rightValue().node()));
    }
    return out;
}

void pagesIntoTheModelThenEveryRoleRead(benchmark::State &state)
{
    const QList<Issue> all = makeIssues();
    for (auto _ : state) {
        IssueListModel model;
        QList<Issue> shown;
        for (int p = 0; p < kPages; ++p) {
            shown += all.mid(p * kPageSize, kPageSize);
            model.setIssues(shown, shown.first(), std::nullopt);
        }
        const auto roles = model.roleNames().keys();
        qsizetype read = 0;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex at = model.index(r);
            for (int role : roles)
                read += model.data(at, role).isValid();
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kPageSize);
}
BENCHMARK(pagesIntoTheModelThenEveryRoleRead)->Unit(benchmark::kMillisecond);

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
