// One search page of 1,000 issues with 50 fields each, and one issue-details
// body with 200 fields: the bare Boost.JSON parse of the bytes, the model step
// alone (reading the parsed document into IssueList / IssuesDetailsResponse)
// and the whole read (parse and model step) as the REST calls do it.

#include "app/core/json/json.h"
#include "app/network/responses/issue.h"
#include "app/network/responses/issues_details_response.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

namespace {

QByteArray user(const char *name, int i)
{
    const QByteArray n = QByteArray(name) + QByteArray::number(i % 37);
    return "{\"self\":\"https://jira.example.org/rest/api/2/user?username=" + n + "\",\"name\":\"" + n +
           "\",\"key\":\"JIRAUSER" + QByteArray::number(10000 + i % 37) + "\",\"emailAddress\":\"" + n +
           "@example.org\",\"avatarUrls\":{\"48x48\":\"https://jira.example.org/a?s=48&u=" + n +
           "\",\"24x24\":\"https://jira.example.org/a?s=24&u=" + n + "\",\"16x16\":\"https://jira.example.org/a?s=16&u=" +
           n + "\",\"32x32\":\"https://jira.example.org/a?s=32&u=" + n +
           "\"},\"displayName\":\"Person " + n + "\",\"active\":true,\"timeZone\":\"Europe/Berlin\"}";
}

// An issue whose fields object has 50 members: the ones the lists keep, the ones
// read for their types, and custom fields.
QByteArray issue(int i)
{
    const QByteArray id = QByteArray::number(100000 + i);
    QByteArray f;
    f += "\"summary\":\"Issue number " + id + " with a summary of ordinary length\"";
    f += ",\"status\":{\"self\":\"https://jira.example.org/rest/api/2/status/3\",\"description\":\"Being worked on\","
         "\"iconUrl\":\"https://jira.example.org/s.png\",\"name\":\"In Progress\",\"id\":\"3\",\"statusCategory\":"
         "{\"self\":\"https://jira.example.org/rest/api/2/statuscategory/4\",\"id\":4,\"key\":\"indeterminate\","
         "\"colorName\":\"yellow\",\"name\":\"In Progress\"}}";
    f += ",\"priority\":{\"self\":\"https://jira.example.org/rest/api/2/priority/3\",\"iconUrl\":"
         "\"https://jira.example.org/p.svg\",\"name\":\"Major\",\"id\":\"3\"}";
    f += ",\"issuetype\":{\"self\":\"https://jira.example.org/rest/api/2/issuetype/1\",\"id\":\"1\",\"description\":"
         "\"A problem\",\"iconUrl\":\"https://jira.example.org/bug.svg\",\"name\":\"Bug\",\"subtask\":false,"
         "\"avatarId\":10303}";
    f += ",\"project\":{\"self\":\"https://jira.example.org/rest/api/2/project/10000\",\"id\":\"10000\",\"key\":"
         "\"PRJ\",\"name\":\"Project\",\"projectTypeKey\":\"software\",\"avatarUrls\":{\"48x48\":\"https://jira."
         "example.org/pa48\",\"24x24\":\"https://jira.example.org/pa24\",\"16x16\":\"https://jira.example.org/pa16\","
         "\"32x32\":\"https://jira.example.org/pa32\"}}";
    f += ",\"assignee\":" + user("dev", i);
    f += ",\"reporter\":" + user("rep", i);
    f += ",\"creator\":" + user("rep", i);
    f += ",\"labels\":[\"backend\",\"release-7\",\"customer\"]";
    f += ",\"components\":[{\"self\":\"https://jira.example.org/rest/api/2/component/1\",\"id\":\"1\",\"name\":\"Core\"}]";
    f += ",\"votes\":{\"self\":\"https://jira.example.org/rest/api/2/issue/PRJ-" + id +
         "/votes\",\"votes\":2,\"hasVoted\":false}";
    f += ",\"watches\":{\"self\":\"https://jira.example.org/rest/api/2/issue/PRJ-" + id +
         "/watchers\",\"watchCount\":3,\"isWatching\":true}";
    f += ",\"resolution\":null,\"duedate\":\"2025-01-31\",\"subtasks\":[],\"issuelinks\":[]";
    f += ",\"comment\":{\"comments\":[{\"self\":\"https://jira.example.org/c/1\",\"id\":\"1\",\"body\":\"First\","
         "\"created\":\"2024-01-01T10:00:00.000+0000\",\"updated\":\"2024-01-01T10:00:00.000+0000\"}],"
         "\"maxResults\":1,\"total\":1,\"startAt\":0}";
    f += ",\"attachment\":[{\"self\":\"https://jira.example.org/rest/api/2/attachment/" + id + "\",\"id\":\"" + id +
         "\",\"filename\":\"log.txt\",\"author\":" + user("dev", i) +
         ",\"created\":\"2024-01-02T10:00:00.000+0000\",\"size\":2048,\"mimeType\":\"text/plain\",\"content\":"
         "\"https://jira.example.org/secure/attachment/" + id + "/log.txt\"}]";
    f += ",\"created\":\"2024-01-01T09:00:00.000+0000\",\"updated\":\"2024-01-03T09:00:00.000+0000\","
         "\"lastViewed\":null,\"resolutiondate\":null,\"description\":\"Steps to reproduce the problem.\"";
    f += ",\"workratio\":-1,\"timeestimate\":3600,\"timeoriginalestimate\":7200,\"aggregatetimeoriginalestimate\":7200";
    f += ",\"progress\":{\"progress\":3600,\"total\":7200,\"percent\":50},\"aggregateprogress\":{\"progress\":3600,"
         "\"total\":7200,\"percent\":50}";
    f += ",\"timetracking\":{\"originalEstimate\":\"2h\",\"remainingEstimate\":\"1h\",\"timeSpent\":\"1h\","
         "\"originalEstimateSeconds\":7200,\"remainingEstimateSeconds\":3600,\"timeSpentSeconds\":3600}";
    f += ",\"worklog\":{\"startAt\":0,\"maxResults\":20,\"total\":0,\"worklogs\":[]}";
    f += ",\"fixVersions\":[{\"id\":\"5\",\"name\":\"7.0\"}],\"versions\":[]";
    // 33 members so far; custom fields make up the 50.
    for (int c = 0; c < 17; ++c) {
        QByteArray value = "null";
        if (c % 3 == 1)
            value = "\"value " + QByteArray::number(c) + "\"";
        else if (c % 3 == 2)
            value = "{\"value\":\"Option\",\"id\":\"" + QByteArray::number(c) + "\"}";
        f += ",\"customfield_" + QByteArray::number(10100 + c) + "\":" + value;
    }
    return "{\"expand\":\"operations,editmeta\",\"id\":\"" + id +
           "\",\"self\":\"https://jira.example.org/rest/api/2/issue/" + id + "\",\"key\":\"PRJ-" +
           QByteArray::number(i) + "\",\"fields\":{" + f + "}}";
}

QByteArray page(int issues)
{
    QByteArray body = "{\"expand\":\"schema,names\",\"startAt\":0,\"maxResults\":" + QByteArray::number(issues) +
                      ",\"total\":" + QByteArray::number(issues * 3) + ",\"issues\":[";
    for (int i = 0; i < issues; ++i) {
        if (i)
            body += ',';
        body += issue(i);
    }
    return body + "]}";
}

const QByteArray &body()
{
    static const QByteArray b = page(1000);
    return b;
}

void BareParse(benchmark::State &state)
{
    const QByteArray &b = body();
    for (auto _ : state) {
        auto v = boost::json::parse(boost::json::string_view(b.constData(), size_t(b.size())));
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * b.size());
}

void ModelStep(benchmark::State &state)
{
    using namespace orvane;
    const auto doc = json::JsonValue::parse(body());
    if (doc.isLeft()) {
        state.SkipWithError("the page does not parse");
        return;
    }
    const auto fieldCounts = doc.rightValue().node().list("issues", [](const json::Node &issue) {
        return issue.with("fields", [](const json::Node &fields) { return fields.size(); });
    });
    if (fieldCounts.size() != 1000 || fieldCounts.count(50) != 1000) {
        state.SkipWithError("the page does not have 1,000 issues of 50 fields");
        return;
    }
    const auto first = responses::issue::IssueList::fromJson(doc.rightValue().node());
    if (first.issues.size() != 1000 || !first.issues[999].fields || !first.issues[999].fields->attachment ||
        first.issues[999].fields->attachment->size() != 1) {
        state.SkipWithError("the page reads wrongly");
        return;
    }
    for (auto _ : state) {
        auto list = responses::issue::IssueList::fromJson(doc.rightValue().node());
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body().size());
}

void ParseAndRead(benchmark::State &state)
{
    using namespace orvane;
    const QByteArray &b = body();
    for (auto _ : state) {
        auto list = json::parseWith(b, responses::issue::IssueList::fromJson);
        if (list.isLeft()) {
            state.SkipWithError("the page does not read");
            return;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * b.size());
}

// An issue-details body (names, schema, rendered fields) with 200 fields.
QByteArray detailsBody()
{
    QByteArray fields, names, schema, rendered;
    for (int i = 0; i < 200; ++i) {
        const QByteArray id = i < 20 ? QByteArray("system_" + QByteArray::number(i))
                                      : QByteArray("customfield_" + QByteArray::number(10000 + i));
        const QByteArray sep = i ? "," : "";
        QByteArray value;
        QByteArray type;
        switch (i % 5) {
        case 0: value = "\"A text value of field " + QByteArray::number(i) + "\""; type = "string"; break;
        case 1: value = QByteArray::number(i * 3); type = "number"; break;
        case 2: value = "{\"self\":\"https://jira.example.org/o/" + QByteArray::number(i) + "\",\"value\":\"Option\",\"id\":\"" +
                        QByteArray::number(i) + "\"}"; type = "option"; break;
        case 3: value = "[\"a\",\"b\",\"c\"]"; type = "array"; break;
        default: value = "null"; type = "user"; break;
        }
        fields += sep + "\"" + id + "\":" + value;
        names += sep + "\"" + id + "\":\"Field number " + QByteArray::number(i) + "\"";
        schema += sep + "\"" + id + "\":{\"type\":\"" + type + "\",\"custom\":\"com.atlassian.jira.plugin.system.customfieldtypes:" +
                  type + "\",\"customId\":" + QByteArray::number(10000 + i) + "}";
        if (i % 4 == 0)
            rendered += QByteArray(rendered.isEmpty() ? "" : ",") + "\"" + id + "\":\"<p>Rendered " + QByteArray::number(i) + "</p>\"";
    }
    return "{\"expand\":\"renderedFields,names,schema\",\"id\":\"20417\",\"self\":\"https://jira.example.org/rest/api/2/issue/20417\","
           "\"key\":\"OPS-88\",\"fields\":{" + fields + "},\"names\":{" + names + "},\"schema\":{" + schema +
           "},\"renderedFields\":{" + rendered + "}}";
}

const QByteArray &details()
{
    static const QByteArray b = detailsBody();
    return b;
}

void DetailsBareParse(benchmark::State &state)
{
    const QByteArray &b = details();
    for (auto _ : state) {
        auto v = boost::json::parse(boost::json::string_view(b.constData(), size_t(b.size())));
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * b.size());
}

void DetailsModelStep(benchmark::State &state)
{
    using namespace orvane;
    const auto doc = json::JsonValue::parse(details());
    if (doc.isLeft()) {
        state.SkipWithError("the details body does not parse");
        return;
    }
    const auto first = responses::issues_details_response::IssuesDetailsResponse::fromJson(doc.rightValue().node());
    if (first.instanceFields.size() != 200 || first.instanceFields[199].name != QStringLiteral("Field number 199")) {
        state.SkipWithError("the details body reads wrongly");
        return;
    }
    for (auto _ : state) {
        auto r = responses::issues_details_response::IssuesDetailsResponse::fromJson(doc.rightValue().node());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * details().size());
}

void DetailsParseAndRead(benchmark::State &state)
{
    using namespace orvane;
    const QByteArray &b = details();
    for (auto _ : state) {
        auto r = json::parseWith(b, responses::issues_details_response::IssuesDetailsResponse::fromJson);
        if (r.isLeft()) {
            state.SkipWithError("the details body does not read");
            return;
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * b.size());
}

} // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelStep)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailsBareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetailsModelStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetailsParseAndRead)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
