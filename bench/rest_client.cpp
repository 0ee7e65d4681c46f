// One search page of 1,000 issues from the local Jira stand-in: fetched and
// read into issue values through ApiService, next to the bare transfer of the
// same bytes on the same client.

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "tests/fake_jira/fake_jira.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

using namespace orvane;
using namespace orvane::network;

namespace {

// Puts the page together as text, without a JSON writer, so the words between the quotes must need
// no escaping. maxResults and total are fixed at 1000 and fit the 1,000 issues that Site asks for;
// another count needs them changed too.
QByteArray searchPage(int issues)
{
    QByteArray body = R"({"startAt":0,"maxResults":1000,"total":1000,"issues":[)";
    for (int i = 0; i < issues; ++i) {
        if (i)
            body += ',';
        const QByteArray n = QByteArray::number(i);
        body += R"({"expand":"operations,versionedRepresentations,editmeta,changelog,renderedFields","id":")" +
                QByteArray::number(10000 + i) + R"(","self":"https://jira.example.com/rest/api/2/issue/)" +
                QByteArray::number(10000 + i) + R"(","key":"PRJ-)" + n +
                R"(","fields":{"summary":"Search results should keep their order when the page is reloaded )" + n +
                R"(","status":{"self":"https://jira.example.com/rest/api/2/status/3","description":"","iconUrl":"https://jira.example.com/images/icons/statuses/inprogress.png","name":"In Progress","id":"3","statusCategory":{"self":"https://jira.example.com/rest/api/2/statuscategory/4","id":4,"key":"indeterminate","colorName":"yellow","name":"In Progress"}},)"
                R"("priority":{"self":"https://jira.example.com/rest/api/2/priority/3","iconUrl":"https://jira.example.com/images/icons/priorities/medium.svg","name":"Medium","id":"3"},)"
                R"("issuetype":{"self":"https://jira.example.com/rest/api/2/issuetype/10001","id":"10001","description":"A task","iconUrl":"https://jira.example.com/secure/viewavatar?size=xsmall&avatarId=10318","name":"Task","subtask":false,"avatarId":10318},)"
                R"("assignee":{"self":"https://jira.example.com/rest/api/2/user?username=mia","name":"mia","key":"JIRAUSER10100","emailAddress":"mia@example.com","displayName":"Mia Krystof","active":true,"timeZone":"Europe/Berlin"},)"
                R"("labels":["backend","search"],"created":"2026-01-02T10:11:12.000+0100","updated":"2026-02-03T13:14:15.000+0100"}})";
    }
    body += "]}";
    return body;
}

struct IssueRow {
    QString id, key, summary, status, priority, type, assignee;
    QList<QString> labels;
};

struct Page {
    qint64 total = 0;
    QList<IssueRow> issues;
};

Page readPage(const json::Node &n)
{
    Page p;
    p.total = n.integer("total");
    p.issues = n.list("issues", [](const json::Node &i) {
        IssueRow r;
        r.id = i.text("id");
        r.key = i.text("key");
        // The lambda fills r through its reference; the 0 it returns is dropped here.
        i.object("fields", [&](const json::Node &f) {
            // A field without a value becomes an empty string, so a row needs no optional members.
            r.summary = f.optText("summary").value_or(QString());
            r.status = f.optObject("status", [](const json::Node &s) { return s.text("name"); }).value_or(QString());
            r.priority = f.optObject("priority", [](const json::Node &s) { return s.text("name"); }).value_or(QString());
            r.type = f.optObject("issuetype", [](const json::Node &s) { return s.text("name"); }).value_or(QString());
            // Two defaults are needed: the inner one for a user without displayName, the outer one
            // for an issue without an assignee.
            r.assignee =
                f.optObject("assignee", [](const json::Node &s) { return s.optText("displayName").value_or(QString()); })
                    .value_or(QString());
            r.labels = f.optList("labels", [](const json::Node &l) { return l.toText(); }).value_or(QList<QString>{});
            return 0;
        });
        return r;
    });
    return p;
}

// Waits for the task, puts its result in *out and then stops the loop. out and loop are plain
// pointers, so both must outlive this coroutine; drive keeps them on its stack until the loop has
// ended.
template <class T>
QCoro::Task<> store(QCoro::Task<T> task, std::optional<T> *out, QEventLoop *loop)
{
    *out = co_await task;
    loop->quit();
}

// Runs a coroutine to its end from ordinary code: store begins at once, and the event loop turns
// until store has the result.
template <class T>
T drive(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> out;
    store(std::move(task), &out, &loop);
    // A task that finishes without waiting has filled out by now, and its quit came before exec,
    // where it has no effect. Entering the loop then would wait for ever.
    if (!out)
        loop.exec();
    return std::move(*out);
}

struct Site {
    // Declared before jira, so it is destroyed after it: the page file stays in place while the
    // server exists.
    QTemporaryDir dir;
    std::unique_ptr<fake::FakeJira> jira;
    QString url;
    qint64 bytes = 0;

    Site()
    {
        const QByteArray body = searchPage(1000);
        bytes = body.size();
        QFile f(dir.path() + "/page.json");
        f.open(QIODevice::WriteOnly);
        f.write(body);
        // Closing writes out what QFile still buffers, so the file is complete before the server
        // is given its path.
        f.close();
        jira = std::make_unique<fake::FakeJira>();
        fake::Route r;
        r.path = "/rest/api/2/search";
        r.bodyFile = dir.path() + "/page.json";
        jira->setRoutes({r});
        url = jira->httpUrl() + "/rest/api/2/search";
        ActiveAccount account;
        account.baseUrl = jira->httpUrl();
        account.authenticationType = "PAT";
        account.authentication = "Bearer bench";
        CurrentAccount::set(account);
        // The benchmarks use ApiService through static calls, so the object is made for the effect
        // of its constructor and may end with this scope.
        ApiService service(account.baseUrl);
    }
};

std::unique_ptr<Site> g_site;

Site &site()
{
    // The first benchmark to run builds the site, ahead of its timed loop; the next one finds it
    // ready.
    if (!g_site)
        g_site = std::make_unique<Site>();
    return *g_site;
}

void BareTransfer(benchmark::State &state)
{
    Site &s = site();
    // The client without interceptors: only the transfer is measured.
    HttpClient client = ApiService::sharedClient();
    client.interceptors.clear();
    for (auto _ : state) {
        RequestOptions request;
        request.url = s.url;
        const SendResult result = drive(ApiService::send(client, request));
        if (!std::holds_alternative<ApiResponse>(result)) {
            // SkipWithError does not leave the loop, so the break must follow it.
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(std::get<ApiResponse>(result).body.size());
    }
    // Both benchmarks count the same page bytes per pass, so their rates can be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * s.bytes);
}

void FetchAndParse(benchmark::State &state)
{
    Site &s = site();
    for (auto _ : state) {
        const auto page = drive(ApiService::getRequest<Page>(s.url, &readPage));
        // The count must be the 1,000 that searchPage was asked for; a page read in part would
        // give a time that is too short.
        if (page.isLeft() || page.rightValue().issues.size() != 1000) {
            state.SkipWithError("page not read");
            break;
        }
        benchmark::DoNotOptimize(page.rightValue().issues.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.bytes);
}

} // namespace

BENCHMARK(BareTransfer)->Unit(benchmark::kMillisecond);
BENCHMARK(FetchAndParse)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The interceptors' console lines would drown the report.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.http.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_site.reset(); // the server goes while the application object still exists
    return 0;
}
