// The issue list's model: 1,000 issues arriving in 50 pages of 20, each page
// an insertion of rows (one reset at the start), then every role of every
// row read as the cards read them. And the cost of one page of a 5,000-issue
// list (250 pages of 20) at page 2 and at page 250: the reply's body read,
// the rows the list's state holds copied and grown by the page, and the
// page inserted into the model, as the list does for each page it appends.
// The two should cost about the same: a page costs its own size.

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
            model.setIssues(IssueRows(shown), shown.first(), std::nullopt);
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

QByteArray pageBody(int page)
{
    QByteArray out = "{\"startAt\":" + QByteArray::number((page - 1) * kPageSize) +
                     ",\"maxResults\":20,\"total\":5000,\"issues\":[";
    for (int i = 0; i < kPageSize; ++i) {
        const int n = (page - 1) * kPageSize + i + 1;
        if (i > 0)
            out += ',';
        out += QStringLiteral(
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
    }
    return out + "]}";
}

responses::issue::IssueList readPage(const QByteArray &body)
{
    auto parsed = json::JsonValue::parse(body);
    return responses::issue::IssueList::fromJson(parsed.rightValue().node());
}

void onePageAppendedAtPage(benchmark::State &state)
{
    const int page = int(state.range(0));
    IssueRows before;
    for (int p = 1; p < page; ++p)
        before.append(readPage(pageBody(p)).issues);
    const QByteArray body = pageBody(page);
    for (auto _ : state) {
        state.PauseTiming();
        IssueRows rows = before;
        auto model = std::make_unique<IssueListModel>();
        model->setIssues(rows, rows.isEmpty() ? std::nullopt : std::optional<Issue>(rows.first()), std::nullopt);
        const IssueRows delivered = rows; // the state on screen holds the rows too
        state.ResumeTiming();

        const responses::issue::IssueList next = readPage(body);
        rows.append(next.issues);
        const IssueRows shown = rows;
        model->appendIssues(next.issues, shown.first(), std::nullopt);
        benchmark::DoNotOptimize(model->rowCount());

        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPageSize);
}
BENCHMARK(onePageAppendedAtPage)->Arg(2)->Arg(250)->Unit(benchmark::kMicrosecond);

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
