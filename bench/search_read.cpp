// The search read as the app does it: a 1,000-issue search page served by a
// plain HTTP server of the bench's own (PageSite) and read by IssuesApiCalls::getTasksList into an
// IssueList, for a Cloud page (rich-text comment bodies, 30 custom fields) and
// a Data Center page. Beside it, on the same bytes: the bare transfer on the
// same client, the bare Boost.JSON parse, the bare simdjson parse, the kit's
// parse, and the model step alone (the parsed page read into IssueList).
//
// Compare figures of one run only: both move together when the machine is
// busy. At the end the run prints, for each page, FetchAndRead against the sum
// of its steps (BareTransfer + KitParse + ModelStep) and ModelStep against
// KitParse, from the medians of the repetitions, and FetchAndRead against
// StepsInSequence: the same steps run one after another with no client code
// between them.
//
// ORVANE_BENCH_PAGE=FILE reads FILE as the Cloud page instead of the generated
// one (a recorded answer of /rest/api/3/search/jql), so the read can be
// measured on any real page; it must then read to as many issues as its
// "issues" list holds.

#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/responses/issue.h"

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <boost/json.hpp>
#include <simdjson.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QLoggingCategory>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace orvane;
using namespace orvane::network;

namespace {

// Both page makers and readsWhole use this count, so a change keeps them in step. The maxResults
// text in dcPage is written out and does not follow it.
constexpr int kIssues = 1000;

std::string num(long long v) { return std::to_string(v); }

// ---- the Cloud page ----------------------------------------------------

std::string cloudUser(const char *who, int i)
{
    // 23 people per letter go round, so the same users return across the issues: i = 25 gives 25 %
    // 23 = 2, an id ending in 1002 and the letter, and a display name ending in 2.
    const std::string id = "5b10ac8d82e05b22cc7d4e" + num(1000 + i % 23) + who;
    const std::string a = "https://avatars.atl-paas.net/" + id;
    return R"({"self":"https://orvane-test.atlassian.net/rest/api/3/user?accountId=)" + id + R"(","accountId":")" +
           id + R"(","emailAddress":")" + who + num(i % 23) + R"(@example.com","avatarUrls":{"48x48":")" + a +
           R"(/48.png","24x24":")" + a + R"(/24.png","16x16":")" + a + R"(/16.png","32x32":")" + a +
           R"(/32.png"},"displayName":"Person )" + who + " " + num(i % 23) +
           R"(","active":true,"timeZone":"Europe/Berlin","accountType":"atlassian"})";
}

// Makes a rich-text body: a paragraph with a bold run and a link card to issue i, then a list of
// two points. words goes into the JSON as it is, so it must hold no quote, backslash or line
// break.
std::string adf(const std::string &words, int i)
{
    return R"({"type":"doc","version":1,"content":[{"type":"paragraph","content":[{"type":"text","text":")" + words +
           R"( "},{"type":"text","text":"important","marks":[{"type":"strong"}]},{"type":"text","text":" see "},)"
           R"({"type":"inlineCard","attrs":{"url":"https://orvane-test.atlassian.net/browse/PRJ-)" +
           num(i) + R"("}}]},{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph",)"
           R"("content":[{"type":"text","text":"first point of the list"}]}]},{"type":"listItem","content":)"
           R"([{"type":"paragraph","content":[{"type":"text","text":"second point, with "},{"type":"text","text":)"
           R"("code","marks":[{"type":"code"}]}]}]}]}]})";
}

std::string cloudComment(int i, int c)
{
    const std::string id = num(20000 + i * 3 + c);
    return R"({"self":"https://orvane-test.atlassian.net/rest/api/3/issue/)" + num(10000 + i) + "/comment/" + id +
           R"(","id":")" + id + R"(","author":)" + cloudUser("a", i + c) +
           R"(,"body":)" + adf("Comment " + std::to_string(c) + " on the issue: the build fails on the release branch", i) +
           R"(,"updateAuthor":)" + cloudUser("a", i + c) +
           R"(,"created":"2026-03-02T10:11:12.345+0100","updated":"2026-03-02T10:11:12.345+0100","jsdPublic":true})";
}

// Each field brings its own leading comma, so the result can be put only behind another field of
// the object. The 30 fields take six value kinds in turn, five of each, so the reader meets nulls,
// texts, numbers, options and dates.
std::string cloudCustomFields(int i)
{
    std::string f;
    for (int c = 0; c < 30; ++c) {
        const std::string key = ",\"customfield_" + num(10010 + c) + "\":";
        switch (c % 6) {
        case 0: f += key + "null"; break;
        case 1: f += key + "\"Text value " + num(c) + " of issue " + num(i) + "\""; break;
        case 2: f += key + num(c * 7 + i) + ".5"; break;
        case 3:
            f += key + R"({"self":"https://orvane-test.atlassian.net/rest/api/3/customFieldOption/)" + num(c) +
                 R"(","value":"Option )" + num(c) + R"(","id":")" + num(c) + R"("})";
            break;
        case 4:
            // Of the fields 4, 10, 16, 22 and 28 that come here, the first becomes a list of two
            // options and the others a plain text.
            if (c != 4) {
                f += key + "\"Sprint " + num(c) + "\"";
                break;
            }
            f += key + R"([{"self":"https://orvane-test.atlassian.net/rest/api/3/customFieldOption/1","value":"A","id":"1"},)"
                       R"({"self":"https://orvane-test.atlassian.net/rest/api/3/customFieldOption/2","value":"B","id":"2"}])";
            break;
        default:
            // c % 9 + 1 lies between 1 and 9, so one leading zero gives a valid month: c = 17
            // makes 2026-09-15.
            f += key + "\"2026-0" + num(c % 9 + 1) + "-15\"";
            break;
        }
    }
    return f;
}

std::string cloudIssue(int i)
{
    const std::string id = num(10000 + i);
    const std::string base = "https://orvane-test.atlassian.net/rest/api/3/";
    // Collects the inside of the fields object. The summary comes first and has no comma; every
    // part after it starts with one, so a new part has to go behind the summary.
    std::string f;
    f += R"("summary":"Search results keep their order when the page is reloaded )" + num(i) + "\"";
    f += R"(,"status":{"self":")" + base + R"(status/3","description":"This issue is being actively worked on.",)"
         R"("iconUrl":"https://orvane-test.atlassian.net/images/icons/statuses/inprogress.png","name":"In Progress",)"
         R"("id":"3","statusCategory":{"self":")" + base + R"(statuscategory/4","id":4,"key":"indeterminate",)"
         R"("colorName":"yellow","name":"In Progress"}})";
    f += R"(,"priority":{"self":")" + base + R"(priority/3","iconUrl":"https://orvane-test.atlassian.net/images/icons/)"
         R"(priorities/medium.svg","name":"Medium","id":"3"})";
    f += R"(,"issuetype":{"self":")" + base + R"(issuetype/10001","id":"10001","description":"A small, distinct piece )"
         R"(of work.","iconUrl":"https://orvane-test.atlassian.net/rest/api/2/universal_avatar/view/type/issuetype/avatar/)"
         R"(10318?size=medium","name":"Task","subtask":false,"avatarId":10318,"entityId":"2f3b2c6e","hierarchyLevel":0})";
    f += R"(,"project":{"self":")" + base + R"(project/10000","id":"10000","key":"PRJ","name":"Project",)"
         R"("projectTypeKey":"software","simplified":false,"avatarUrls":{"48x48":"https://orvane-test.atlassian.net/)"
         R"(pa/48","24x24":"https://orvane-test.atlassian.net/pa/24","16x16":"https://orvane-test.atlassian.net/pa/16",)"
         R"("32x32":"https://orvane-test.atlassian.net/pa/32"}})";
    f += ",\"assignee\":" + cloudUser("d", i);
    f += ",\"reporter\":" + cloudUser("r", i);
    f += R"(,"votes":{"self":")" + base + "issue/PRJ-" + num(i) + R"(/votes","votes":2,"hasVoted":false})";
    f += R"(,"watches":{"self":")" + base + "issue/PRJ-" + num(i) + R"(/watchers","watchCount":3,"isWatching":true})";
    f += R"(,"resolution":null,"duedate":"2026-04-30","created":"2026-03-01T09:00:00.000+0100")";
    // maxResults and total state the one comment that is put in, and readsWhole expects exactly
    // one on the last issue. More comments here need all of these changed together.
    f += R"(,"comment":{"comments":[)" + cloudComment(i, 0) + R"(],"self":")" + base + "issue/" + id +
         R"(/comment","maxResults":1,"total":1,"startAt":0})";
    f += R"(,"attachment":[{"self":")" + base + "attachment/" + id + R"(","id":")" + id +
         R"(","filename":"build-log.txt","author":)" + cloudUser("d", i) +
         R"(,"created":"2026-03-02T10:00:00.000+0100","size":20480,"mimeType":"text/plain","content":")" + base +
         "attachment/content/" + id + R"("}])";
    f += cloudCustomFields(i);
    return R"({"expand":"operations,versionedRepresentations,editmeta,changelog,customfield_10010.properties,renderedFields",)"
           R"("id":")" + id + R"(","self":")" + base + "issue/" + id + R"(","key":"PRJ-)" + num(i) +
           R"(","fields":{)" + f + "}}";
}

std::string cloudPage()
{
    std::string b = R"({"issues":[)";
    for (int i = 0; i < kIssues; ++i)
        b += (i ? "," : "") + cloudIssue(i);
    return b + R"(],"nextPageToken":"Ch0jU3RyaW5nJlVGSk8lNDBhYmMmSW50JlRVRmg=","isLast":false})";
}

// ---- the Data Center page ----------------------------------------------

std::string dcUser(const char *who, int i)
{
    // For dev and i = 28, 28 % 23 = 5 gives the name dev5 and the key JIRAUSER10005. Here a user
    // is found by name, where the Cloud user has an accountId.
    const std::string n = std::string(who) + num(i % 23);
    return R"({"self":"https://jira.example.org/rest/api/2/user?username=)" + n + R"(","name":")" + n +
           R"(","key":"JIRAUSER)" + num(10000 + i % 23) + R"(","emailAddress":")" + n +
           R"(@example.org","avatarUrls":{"48x48":"https://jira.example.org/secure/useravatar?ownerId=)" + n +
           R"(&avatarId=10341","24x24":"https://jira.example.org/secure/useravatar?size=small&ownerId=)" + n +
           R"(&avatarId=10341","16x16":"https://jira.example.org/secure/useravatar?size=xsmall&ownerId=)" + n +
           R"(&avatarId=10341","32x32":"https://jira.example.org/secure/useravatar?size=medium&ownerId=)" + n +
           R"(&avatarId=10341"},"displayName":"Person )" + n + R"(","active":true,"timeZone":"Europe/Berlin"})";
}

std::string dcIssue(int i)
{
    const std::string id = num(10000 + i);
    const std::string base = "https://jira.example.org/rest/api/2/";
    std::string f;
    f += R"("summary":"Search results keep their order when the page is reloaded )" + num(i) + "\"";
    f += R"(,"status":{"self":")" + base + R"(status/3","description":"This issue is being actively worked on.",)"
         R"("iconUrl":"https://jira.example.org/images/icons/statuses/inprogress.png","name":"In Progress","id":"3",)"
         R"("statusCategory":{"self":")" + base + R"(statuscategory/4","id":4,"key":"indeterminate","colorName":)"
         R"("yellow","name":"In Progress"}})";
    f += R"(,"priority":{"self":")" + base + R"(priority/3","iconUrl":"https://jira.example.org/images/icons/)"
         R"(priorities/major.svg","name":"Major","id":"3"})";
    f += R"(,"issuetype":{"self":")" + base + R"(issuetype/1","id":"1","description":"A problem which impairs or )"
         R"(prevents the functions of the product.","iconUrl":"https://jira.example.org/secure/viewavatar?size=xsmall&)"
         R"(avatarId=10303&avatarType=issuetype","name":"Bug","subtask":false,"avatarId":10303})";
    f += R"(,"project":{"self":")" + base + R"(project/10000","id":"10000","key":"PRJ","name":"Project",)"
         R"("projectTypeKey":"software","avatarUrls":{"48x48":"https://jira.example.org/secure/projectavatar?avatarId=1",)"
         R"("24x24":"https://jira.example.org/secure/projectavatar?size=small&avatarId=1","16x16":"https://jira.)"
         R"(example.org/secure/projectavatar?size=xsmall&avatarId=1","32x32":"https://jira.example.org/secure/)"
         R"(projectavatar?size=medium&avatarId=1"}})";
    f += ",\"assignee\":" + dcUser("dev", i);
    f += ",\"reporter\":" + dcUser("rep", i);
    f += R"(,"votes":{"self":")" + base + "issue/PRJ-" + num(i) + R"(/votes","votes":2,"hasVoted":false})";
    f += R"(,"watches":{"self":")" + base + "issue/PRJ-" + num(i) + R"(/watchers","watchCount":3,"isWatching":true})";
    f += R"(,"resolution":null,"duedate":"2026-04-30","created":"2026-03-01T09:00:00.000+0100")";
    std::string comments;
    // Runs once; a higher bound also needs the counts in the comment object below and the check in
    // readsWhole changed. The ids leave room for three.
    for (int c = 0; c < 1; ++c) {
        const std::string cid = num(20000 + i * 3 + c);
        // std::string is needed for the first part, as two character pointers cannot be added. In
        // the raw literals a backslash and n stay two characters, which JSON reads as a line
        // break; a real one inside a JSON string would be invalid.
        comments += std::string(c ? "," : "") + R"({"self":")" + base + "issue/" + id + "/comment/" + cid +
                    R"(","id":")" + cid + R"(","author":)" + dcUser("dev", i + c) +
                    R"(,"body":"Comment )" + num(c) + R"( on the issue: the build fails on the *release* branch.\n)"
                    R"(* first point of the list\n* second point, with {{code}}\nSee [PRJ-)" + num(i) +
                    R"(|https://jira.example.org/browse/PRJ-)" + num(i) + R"(]","updateAuthor":)" +
                    dcUser("dev", i + c) +
                    R"(,"created":"2026-03-02T10:11:12.345+0100","updated":"2026-03-02T10:11:12.345+0100"})";
    }
    f += R"(,"comment":{"comments":[)" + comments + R"(],"maxResults":1,"total":1,"startAt":0})";
    f += R"(,"attachment":[{"self":")" + base + "attachment/" + id + R"(","id":")" + id +
         R"(","filename":"build-log.txt","author":)" + dcUser("dev", i) +
         R"(,"created":"2026-03-02T10:00:00.000+0100","size":20480,"mimeType":"text/plain","content":")"
         R"(https://jira.example.org/secure/attachment/)" + id + R"(/build-log.txt"}])";
    for (int c = 0; c < 30; ++c) {
        const std::string key = ",\"customfield_" + num(10100 + c) + "\":";
        switch (c % 5) {
        case 0: f += key + "null"; break;
        case 1: f += key + "\"Text value " + num(c) + " of issue " + num(i) + "\""; break;
        case 2: f += key + num(c * 7 + i) + ".0"; break;
        case 3:
            f += key + R"({"self":"https://jira.example.org/rest/api/2/customFieldOption/)" + num(c) +
                 R"(","value":"Option )" + num(c) + R"(","id":")" + num(c) + R"(","disabled":false})";
            break;
        default:
            f += key + R"(["com.atlassian.greenhopper.service.sprint.Sprint@1a2b3c[id=)" + num(c) +
                 R"(,rapidViewId=1,state=ACTIVE,name=Sprint )" + num(c) + R"(,startDate=2026-03-01T09:00:00.000+01:00]"])";
            break;
        }
    }
    return R"({"expand":"operations,versionedRepresentations,editmeta,changelog,renderedFields","id":")" + id +
           R"(","self":")" + base + "issue/" + id + R"(","key":"PRJ-)" + num(i) + R"(","fields":{)" + f + "}}";
}

std::string dcPage()
{
    std::string b = R"({"expand":"schema,names","startAt":0,"maxResults":1000,"total":3000,"issues":[)";
    for (int i = 0; i < kIssues; ++i)
        b += (i ? "," : "") + dcIssue(i);
    return b + "]}";
}

// ---- the site ----------------------------------------------------------

template <class T>
QCoro::Task<> store(QCoro::Task<T> task, std::optional<T> *out, QEventLoop *loop)
{
    *out = co_await std::move(task);
    loop->quit();
}

template <class T>
T drive(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> out;
    store(std::move(task), &out, &loop);
    // A task that ended without waiting has already called quit, which has no effect on a loop not
    // yet running; exec would then not return.
    if (!out)
        loop.exec();
    return std::move(*out);
}

// The page with room after it for the parser to read past its end, as the
// client reads a response body: the kit then parses it in place, as it does
// in FetchAndRead, instead of copying it first.
QByteArray padded(const std::string &page)
{
    QByteArray bytes;
    // Only the capacity grows, the size stays that of the page. Copies of a QByteArray share the
    // buffer until one is changed, so the room stays with the body in Flavour and in PageSite.
    bytes.reserve(qsizetype(page.size()) + json::kParsePadding);
    bytes.append(page.data(), qsizetype(page.size()));
    return bytes;
}

// One page with what is needed to fetch it: body is both what the site sends and what the parse
// benchmarks read, and path is the key under which PageSite finds it.
struct Flavour {
    bool cloud = false;
    QByteArray body;
    QString path;
    // The issues the page holds; -1: the generated page (read in full detail).
    qsizetype recordedIssues = -1;
};

// The page named by ORVANE_BENCH_PAGE, padded, and the number of its issues.
std::optional<std::pair<QByteArray, qsizetype>> recordedPage()
{
    // An unset or empty variable means the generated page. A file that cannot be read or has no
    // issues list throws, which main turns into exit code 2 before any benchmark runs.
    const QString path = qEnvironmentVariable("ORVANE_BENCH_PAGE");
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("ORVANE_BENCH_PAGE: cannot read " + path.toStdString());
    const QByteArray raw = file.readAll();
    // Counted with Qt's own JSON reader, so the number does not come from the code being measured.
    // Text that is not JSON gives an empty document, whose issues value is no array, and ends in
    // the same error.
    const QJsonValue issues = QJsonDocument::fromJson(raw).object().value(QStringLiteral("issues"));
    if (!issues.isArray())
        throw std::runtime_error("ORVANE_BENCH_PAGE: " + path.toStdString() + " is no search page with \"issues\"");
    return std::pair{padded(raw.toStdString()), qsizetype(issues.toArray().size())};
}

// The site the pages are fetched from: a plain HTTP/1.1 server on a thread of
// the bench, answering a POST to a page's path with the page, from memory,
// on kept-alive connections. The local Jira stand-in reads its body file and
// records each request before it answers, which made the time to the first
// byte several milliseconds, and longer when the client had been busy
// between requests: a figure of the stand-in, not of the client.
class PageSite
{
public:
    explicit PageSite(std::map<std::string, QByteArray> pages) : m_pages(std::move(pages))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in address is 0, so the kernel chooses a free one at bind, and getsockname
        // writes it back into address, where m_port takes it from. INADDR_LOOPBACK keeps the site
        // reachable from this machine alone.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_listener, 16) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("the page site could not listen");
        m_port = ntohs(address.sin_port);
        m_accepting = std::thread([this] { accept(); });
    }

    // Stops the threads in the order in which they depend on each other. Shutting the listener
    // down makes the waiting accept4 fail, which ends that thread; the open connections are shut
    // next, so their recv returns and serve can finish; the listener's number is closed when no
    // thread is left to use it.
    ~PageSite()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_accepting.join();
        {
            // The lock is given up before the joins: a serve thread takes it at its end to remove
            // its socket, and would wait for ever if it were held here.
            const std::lock_guard lock(m_mutex);
            for (int c : m_open)
                ::shutdown(c, SHUT_RDWR);
        }
        for (std::thread &t : m_connections)
            t.join();
        ::close(m_listener);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    void accept()
    {
        for (;;) {
            // A negative result ends the thread, whether it comes from the shutdown in the
            // destructor or from another failure.
            const int c = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                return;
            // The answer goes out as two sends, head and body. Without TCP_NODELAY the end of the
            // body could be held back until the client has acknowledged the head, and that wait
            // would show in the transfer time.
            const int on = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // Held until the thread is stored, so a connection that ends at once waits in serve
            // until its socket is listed and can be removed. The thread objects stay in
            // m_connections after they finish and are joined by the destructor.
            const std::lock_guard lock(m_mutex);
            m_open.push_back(c);
            m_connections.emplace_back([this, c] { serve(c); });
        }
    }

    // Answers the requests of one connection until the client closes it.
    void serve(int c)
    {
        // Lives as long as the connection, as one recv may bring the start of the next request
        // along with the end of this one.
        std::string in;
        while (answerNext(c, in)) {
        }
        // Removing and closing happen under one lock. Otherwise the destructor could shut down a
        // number that was already closed and given to another socket.
        const std::lock_guard lock(m_mutex);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), c), m_open.end());
        ::close(c);
    }

    // Reads the next request onto `in` and answers it; false once the client
    // has closed the connection.
    bool answerNext(int c, std::string &in)
    {
        size_t headEnd;
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
            if (!receiveMore(c, in))
                return false;
        }
        const std::string head = in.substr(0, headEnd);
        size_t bodyLength = 0;
        // Header names may come in any case, so the search runs on a lower-case copy of the same
        // length and its position holds for head too. The line break in the pattern keeps a longer
        // name ending in content-length from matching. The pattern has 17 characters, and strtoull
        // skips the space before the number.
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (const size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
            bodyLength = size_t(std::strtoull(head.c_str() + at + 17, nullptr, 10));
        // With a head of 120 characters and a body of 30 the request takes 120 + 4 + 30 = 154. The
        // body is waited for but not looked at; left unread, it would be taken for the next head.
        while (in.size() < headEnd + 4 + bodyLength) {
            if (!receiveMore(c, in))
                return false;
        }
        in.erase(0, headEnd + 4 + bodyLength);
        // "POST /path HTTP/1.1"
        const size_t pathStart = head.find(' ') + 1;
        // For a line starting POST /rest/api/2/search, pathStart is 5 and the path ends before the
        // next space. It must equal a page's path exactly; one with a query behind it gets the
        // 404.
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        const auto page = m_pages.find(path);
        const bool found = head.compare(0, 5, "POST ") == 0 && page != m_pages.end();
        // Shares the page's buffer, so no page bytes are copied within the time the client waits.
        const QByteArray body = found ? page->second : QByteArray(R"({"errorMessages":["No route"],"errors":{}})");
        const std::string answer = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                   "\r\nContent-Type: application/json\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n";
        return sendAll(c, answer.data(), answer.size()) && sendAll(c, body.constData(), size_t(body.size()));
    }

    // Appends what the client sent next to `in`; false once it has closed.
    static bool receiveMore(int c, std::string &in)
    {
        char chunk[16384];
        // 0 means the client has closed its side, a negative value that the read failed; both end
        // the connection.
        const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        in.append(chunk, size_t(n));
        return true;
    }

    static bool sendAll(int c, const char *data, size_t size)
    {
        while (size) {
            // send may take part of the data, so the loop goes on from where it stopped.
            // MSG_NOSIGNAL turns a closed connection into an error result; the default signal
            // would end the whole bench.
            const ssize_t n = ::send(c, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    // Constant after construction, so the connection threads read it without the lock.
    const std::map<std::string, QByteArray> m_pages;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_accepting;
    // Guards m_open and, while the accepting thread runs, m_connections.
    std::mutex m_mutex;
    std::vector<int> m_open;
    std::vector<std::thread> m_connections;
};

struct Site {
    Flavour cloud, dataCenter;
    std::unique_ptr<PageSite> pages;

    Site()
    {
        cloud = {true, padded(cloudPage()), QStringLiteral("/rest/api/3/search/jql")};
        if (const auto recorded = recordedPage()) {
            cloud.body = recorded->first;
            cloud.recordedIssues = recorded->second;
        }
        dataCenter = {false, padded(dcPage()), QStringLiteral("/rest/api/2/search")};
        pages = std::make_unique<PageSite>(std::map<std::string, QByteArray>{
            {cloud.path.toStdString(), cloud.body}, {dataCenter.path.toStdString(), dataCenter.body}});
        // A process-wide setting that outlives this object; main clears it again after the site is
        // gone.
        AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
    }

    QString url() const { return pages->url(); }

    // Makes the given kind of site the current account and returns the page that goes with it. The
    // account is shared state, so each benchmark calls this before its loop; without it a run
    // would go on with the account of the run before.
    const Flavour &use(bool isCloud)
    {
        ActiveAccount account;
        account.baseUrl = url();
        account.authenticationType = QStringLiteral("PAT");
        account.authentication = QStringLiteral("Bearer bench");
        account.isCloud = isCloud;
        account.jiraVersion = QStringLiteral("9.12.0");
        CurrentAccount::set(account);
        ApiService service(account.baseUrl);
        return isCloud ? cloud : dataCenter;
    }
};

std::unique_ptr<Site> g_site;

Site &site()
{
    if (!g_site)
        g_site = std::make_unique<Site>();
    return *g_site;
}

// The page must read to all its issues, or the figures mean nothing.
bool readsWhole(const responses::issue::IssueList &list, const Flavour &f)
{
    // A recorded page is checked by its count alone, as its contents are not known here. For the
    // generated page the last issue must also have its one comment and one attachment. The count
    // is tested first, so last is not called on an empty list.
    if (f.recordedIssues >= 0)
        return list.issues.size() == f.recordedIssues;
    return list.issues.size() == kIssues && list.issues.last().fields && list.issues.last().fields->comment &&
           list.issues.last().fields->comment->comments && list.issues.last().fields->comment->comments->size() == 1 &&
           list.issues.last().fields->attachment && list.issues.last().fields->attachment->size() == 1;
}

// The shared client without its interceptors: the transfer alone, with none
// of the app's read path.
HttpClient bareClient()
{
    HttpClient client = ApiService::sharedClient();
    client.interceptors.clear();
    return client;
}

SendResult sendBare(const HttpClient &client, const Flavour &f)
{
    RequestOptions request;
    request.method = QStringLiteral("POST");
    request.url = site().url() + f.path;
    request.contentType = QStringLiteral("application/json");
    return drive(ApiService::send(client, request));
}

void BareTransfer(benchmark::State &state)
{
    const Flavour &f = site().use(state.range(0));
    const HttpClient client = bareClient();
    for (auto _ : state) {
        const SendResult result = sendBare(client, f);
        // The size test also catches an answer from the wrong route, as PageSite's error body
        // differs in size from the generated pages.
        if (!std::holds_alternative<ApiResponse>(result) || std::get<ApiResponse>(result).body.size() != f.body.size()) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(std::get<ApiResponse>(result).body.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.body.size());
}

void BareParse(benchmark::State &state)
{
    const Flavour &f = site().use(state.range(0));
    for (auto _ : state) {
        // v ends with each pass, so freeing the tree is part of the figure, as building it is.
        auto v = boost::json::parse(boost::json::string_view(f.body.constData(), size_t(f.body.size())));
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.body.size());
    state.counters["page_MB"] = double(f.body.size()) / 1e6;
}

void KitParse(benchmark::State &state)
{
    const Flavour &f = site().use(state.range(0));
    for (auto _ : state) {
        auto v = json::JsonValue::parse(f.body);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.body.size());
}

// The bare simdjson parse the kit builds on (its document kept by the parser).
void TapeParse(benchmark::State &state)
{
    const Flavour &f = site().use(state.range(0));
    // Kept outside the loop, so its buffers are reused from the second pass on. The true given to
    // parse lets simdjson copy the text into a padded buffer of its own.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto root = parser.parse(f.body.constData(), size_t(f.body.size()), true);
        if (root.error()) {
            state.SkipWithError("the page does not parse");
            break;
        }
        benchmark::DoNotOptimize(root.value_unsafe());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.body.size());
}

void ModelStep(benchmark::State &state)
{
    const Flavour &f = site().use(state.range(0));
    // Parsed once, outside the timing, and kept for the whole run, as every pass reads its nodes.
    // The page is checked here before the loop, so the check adds nothing to the figure, unlike in
    // FetchAndRead.
    const auto doc = json::JsonValue::parse(f.body);
    if (doc.isLeft() || !readsWhole(responses::issue::IssueList::fromJson(doc.rightValue().node()), f)) {
        state.SkipWithError("the page reads wrongly");
        return;
    }
    for (auto _ : state) {
        auto list = responses::issue::IssueList::fromJson(doc.rightValue().node());
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.body.size());
}

void FetchAndRead(benchmark::State &state)
{
    const Flavour &f = site().use(state.range(0));
    for (auto _ : state) {
        const auto outcome = drive(IssuesApiCalls::getTasksList(QStringLiteral("IssueList"), QStringLiteral("project = PRJ")));
        // outcome can be empty or hold something other than a list; both give a null pointer and
        // stop the run with an error.
        const auto *list = outcome ? std::get_if<responses::issue::IssueList>(&*outcome) : nullptr;
        if (!list || !readsWhole(*list, f)) {
            state.SkipWithError("the page was not read");
            break;
        }
        benchmark::DoNotOptimize(list->issues.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.body.size());
}

// The same three steps one after another, done by the bench itself on the
// same client with nothing of the app's read path between them: what a fetch
// and read costs on this machine when a transfer is followed by as much work
// (the caches the transfer leaves, the site's thread woken again).
void StepsInSequence(benchmark::State &state)
{
    const Flavour &f = site().use(state.range(0));
    const HttpClient client = bareClient();
    // Each step's own time, to tell which one is slower here than alone.
    using Clock = std::chrono::steady_clock;
    // Sums over all passes, divided by the number of passes when they become counters.
    Clock::duration transfer{}, parse{}, model{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const SendResult result = sendBare(client, f);
        const ApiResponse *response = std::get_if<ApiResponse>(&result);
        if (!response) {
            state.SkipWithError("request failed");
            break;
        }
        const auto received = Clock::now();
        const auto doc = json::JsonValue::parse(response->body);
        const auto parsed = Clock::now();
        bool whole = false;
        if (doc.isRight())
            whole = readsWhole(responses::issue::IssueList::fromJson(doc.rightValue().node()), f);
        // The list is a temporary of the statement above, so freeing it falls into the model time.
        // doc and result are freed at the end of the pass, which counts in the total time but in
        // none of the three counters.
        model += Clock::now() - parsed;
        parse += parsed - received;
        transfer += received - start;
        if (!whole) {
            state.SkipWithError("the page was not read");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.body.size());
    // kAvgIterations divides by the passes: 500 ms summed over 100 passes is shown as 5.
    const auto ms = [&](Clock::duration d) {
        return benchmark::Counter(std::chrono::duration<double, std::milli>(d).count(), benchmark::Counter::kAvgIterations);
    };
    state.counters["transfer_ms"] = ms(transfer);
    state.counters["parse_ms"] = ms(parse);
    state.counters["model_ms"] = ms(model);
}

// Argument 1: the Cloud page; 0: the Data Center page.
void flavours(benchmark::internal::Benchmark *b) { b->ArgName("cloud")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond); }

// The console report, keeping the real time of every run for the ratios (or
// the medians alone, when only aggregates are reported).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Called by the library with one batch of runs at a time. Single repetitions are collected
    // raw, and a median is kept when the library reports one, so printRatios works with or without
    // the single runs. Failed runs are left out, as their times mean nothing.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                m_times[{run.run_name.function_name, run.run_name.args}].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                m_medians[{run.run_name.function_name, run.run_name.args}] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        // The second text of each pair is the args part of a run's name, made from the name cloud
        // and the values 1 and 0 in flavours; a change there must be made here too.
        for (const auto &[page, args] : {std::pair{"cloud", "cloud:1"}, std::pair{"data center", "cloud:0"}}) {
            const double transfer = median("BareTransfer", args), parse = median("KitParse", args),
                         model = median("ModelStep", args), whole = median("FetchAndRead", args);
            // A step left out by a filter or failed gives -1, and the page then has no ratio
            // lines.
            if (transfer < 0 || parse < 0 || model < 0 || whole < 0)
                continue;
            // With steps of 4, 3 and 5 ms and a whole of 15 ms this prints 15 / 12 = 1.25. The ms
            // in the text holds because flavours sets that unit on the runs.
            std::printf("%s page: FetchAndRead / (BareTransfer + KitParse + ModelStep) = %.2f (%.2f ms / %.2f ms)\n",
                        page, whole / (transfer + parse + model), whole, transfer + parse + model);
            std::printf("%s page: ModelStep / KitParse = %.2f (%.2f ms / %.2f ms)\n", page, model / parse, model, parse);
            // Tested apart, so the two ratios above are printed even when StepsInSequence was not
            // run.
            const double sequence = median("StepsInSequence", args);
            if (sequence > 0)
                std::printf("%s page: FetchAndRead / StepsInSequence = %.2f (%.2f ms / %.2f ms)\n", page,
                            whole / sequence, whole, sequence);
        }
    }

private:
    // Takes the single runs if there are any, else the median the library reported, else -1. The
    // middle time is used, or the mean of the two middle ones: 3, 5, 9 gives 5, and 3, 5, 7, 9
    // gives 6.
    double median(const std::string &function, const std::string &args) const
    {
        const auto it = m_times.find({function, args});
        if (it == m_times.end() || it->second.empty()) {
            const auto kept = m_medians.find({function, args});
            return kept == m_medians.end() ? -1 : kept->second;
        }
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    std::map<std::pair<std::string, std::string>, std::vector<double>> m_times;
    std::map<std::pair<std::string, std::string>, double> m_medians;
};

} // namespace

BENCHMARK(BareTransfer)->Apply(flavours);
BENCHMARK(BareParse)->Apply(flavours);
BENCHMARK(TapeParse)->Apply(flavours);
BENCHMARK(KitParse)->Apply(flavours);
BENCHMARK(ModelStep)->Apply(flavours);
BENCHMARK(FetchAndRead)->Apply(flavours);
BENCHMARK(StepsInSequence)->Apply(flavours);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The interceptors' console lines would drown the report.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.http.info=false"));
    benchmark::Initialize(&argc, argv);
    try {
        recordedPage(); // a page file that does not read stops the run before it starts
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    RatioReporter reporter;
    // The ratios need the runs of several benchmarks, so they are printed when all have finished.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    g_site.reset(); // the server goes while the application object still exists
    AppBlocValues::setActiveConfig(std::nullopt);
    return 0;
}
