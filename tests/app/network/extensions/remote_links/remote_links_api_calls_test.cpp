// Adding a web link to an issue: the request on each site kind, which
// addresses are links, and what the remote-link form does with the answer
// (against the local fake Jira).

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/network/extensions/remote_links/remote_links_api_calls.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_details_screen/view/remote_link_controller.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

class RemoteLinksTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        issue_details::RemoteLinkController::setToastSinkForTests([this](const QString &t) { toasts << t; });
    }
    void TearDown() override
    {
        issue_details::RemoteLinkController::setToastSinkForTests({});
        RequestPinTest::TearDown();
    }
    QStringList toasts;
};

} // namespace

TEST_F(RemoteLinksTest, theLinkGoesToVersion3OnCloudAndVersion2OnDataCenter)
{
    const QList<RequestPin> pins{
        {"Cloud", true,
         [] { return settle(RemoteLinksApiCalls::addRemoteLink("EX-7", "https://docs.example.test/plan", "The plan", "Q3")); },
         "POST", "/rest/api/3/issue/EX-7/remotelink", "",
         R"({"object":{"url":"https://docs.example.test/plan","title":"The plan","summary":"Q3"}})",
         R"({"id":10000,"self":"x"})", 201},
        {"Data Center, no text: the URL is the title", false,
         [] { return settle(RemoteLinksApiCalls::addRemoteLink("DEMO-7", " http://intra.example.test/a?b=1 ", "", "")); },
         "POST", "/rest/api/2/issue/DEMO-7/remotelink", "",
         R"({"object":{"url":"http://intra.example.test/a?b=1","title":"http://intra.example.test/a?b=1"}})",
         R"({"id":10001})", 201},
    };
    checkPins(pins);
}

TEST_F(RemoteLinksTest, onlyAnHttpOrHttpsAddressWithAHostIsALink)
{
    const QList<std::pair<QString, bool>> cases{
        {u"https://example.test"_s, true},   {u"HTTP://example.test/x#y"_s, true}, {u"https://"_s, false},
        {u"ftp://example.test/f"_s, false},  {u"javascript:alert(1)"_s, false},    {u"example.test"_s, false},
        {u"file:///etc/passwd"_s, false},    {QString(), false},
    };
    for (const auto &[url, ok] : cases)
        EXPECT_EQ(RemoteLinksApiCalls::isValidLinkUrl(url), ok) << url.toStdString();

    // Nothing is sent for an address that is not a link.
    useAccount(true);
    jira.setRoutes({});
    const auto refused = runTask(RemoteLinksApiCalls::addRemoteLink("EX-7", "javascript:alert(1)", "", ""));
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.leftValue().statusCode, 400);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(RemoteLinksTest, theFormKeepsWhatWasTypedWhenJiraRefusesAndClosesOnSuccess)
{
    useAccount(true);
    jira.setRoutes({Route::json("POST", "/rest/api/3/issue/EX-7/remotelink", 400,
                                R"({"errorMessages":["You do not have permission to link issues."]})")});
    issue_details::RemoteLinkController form;
    QSignalSpy added(&form, &issue_details::RemoteLinkController::added);
    form.setIssueKey(u"EX-7"_s);
    EXPECT_TRUE(form.urlValue().isEmpty());

    // The untouched address input is not a value: nothing is sent.
    runTask(form.submit(), std::chrono::seconds(5));
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_FALSE(form.errorText().isEmpty());

    form.setUrl(u"https://docs.example.test/plan"_s);
    form.setUrlText(u"The plan"_s);
    EXPECT_TRUE(form.errorText().isEmpty());
    runTask(form.submit(), std::chrono::seconds(10));
    // A refusal is no fault of the address: it is told apart from it.
    EXPECT_TRUE(form.errorText().isEmpty());
    EXPECT_EQ(form.failureText(), u"The link was not added: You do not have permission to link issues."_s);
    EXPECT_EQ(form.urlValue(), u"https://docs.example.test/plan"_s);
    EXPECT_EQ(form.urlTextValue(), u"The plan"_s);
    EXPECT_EQ(added.count(), 0);
    EXPECT_TRUE(toasts.isEmpty());

    jira.setRoutes({Route::json("POST", "/rest/api/3/issue/EX-7/remotelink", 201, R"({"id":10000})")});
    runTask(form.submit(), std::chrono::seconds(10));
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(toasts, QStringList{u"Remote link added"_s});
    EXPECT_TRUE(form.errorText().isEmpty());
    EXPECT_TRUE(form.failureText().isEmpty());

    // A site with no answer for the path: not found, and still no fault of the address.
    jira.setRoutes({});
    issue_details::RemoteLinkController other;
    other.setIssueKey(u"EX-7"_s);
    other.setUrl(u"https://docs.example.test/plan"_s);
    runTask(other.submit(), std::chrono::seconds(10));
    EXPECT_TRUE(other.errorText().isEmpty());
    EXPECT_EQ(other.failureText(),
              u"The link was not added: Not found on the site (status 404): it may have been deleted or moved."_s);
}

TEST_F(RemoteLinksTest, aTypedCommentFollowsTheLinkAndARefusedOneIsSentAloneAgain)
{
    useAccount(false);
    const auto count = [this](const QString &path) {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"POST"_s && r.path == path;
        return n;
    };
    const QString linkPath = u"/rest/api/2/issue/DEMO-7/remotelink"_s;
    const QString commentPath = u"/rest/api/2/issue/DEMO-7/comment"_s;
    jira.setRoutes({Route::json("POST", linkPath, 201, R"({"id":10000})"),
                    Route::json("POST", commentPath, 500, R"({"errorMessages":["down"]})")});
    issue_details::RemoteLinkController form;
    QSignalSpy added(&form, &issue_details::RemoteLinkController::added);
    form.setIssueKey(u"DEMO-7"_s);
    EXPECT_EQ(form.commentModel().fieldId(), u"comment"_s);
    form.setUrl(u"https://docs.example.test/vpn"_s);
    form.commentModel().textEditingController->setText(u"See the guide"_s);

    // The link goes, the comment does not: the form stays with its text.
    runTask(form.submit(), std::chrono::seconds(10));
    EXPECT_EQ(count(linkPath), 1);
    EXPECT_EQ(count(commentPath), 1);
    EXPECT_EQ(form.failureText(), u"The link was added, but not the comment. down"_s);
    EXPECT_EQ(added.count(), 0);

    // Again: only the comment is sent.
    jira.setRoutes({Route::json("POST", linkPath, 201, R"({"id":10001})"),
                    Route::json("POST", commentPath, 201, R"({"id":"1","body":"See the guide"})")});
    runTask(form.submit(), std::chrono::seconds(10));
    EXPECT_EQ(count(linkPath), 1);
    EXPECT_EQ(count(commentPath), 2);
    EXPECT_EQ(added.count(), 1);
    bool sentText = false;
    for (const auto &r : jira.requests())
        sentText = sentText || (r.path == commentPath && r.body.contains("See the guide"));
    EXPECT_TRUE(sentText);

    // Without a comment only the link is sent.
    jira.clearRequests();
    issue_details::RemoteLinkController plain;
    plain.setIssueKey(u"DEMO-7"_s);
    plain.setUrl(u"https://docs.example.test/vpn"_s);
    runTask(plain.submit(), std::chrono::seconds(10));
    EXPECT_EQ(count(linkPath), 1);
    EXPECT_EQ(count(commentPath), 0);
}

TEST_F(RemoteLinksTest, theLinksAreReadFromTheSamePathOnEachSiteKind)
{
    const QList<RequestPin> pins{
        {"Cloud", true, [] { return settle(RemoteLinksApiCalls::getRemoteLinks("EX-7")); }, "GET",
         "/rest/api/3/issue/EX-7/remotelink", "", nullptr, "[]"},
        {"Data Center", false, [] { return settle(RemoteLinksApiCalls::getRemoteLinks("DEMO-7")); }, "GET",
         "/rest/api/2/issue/DEMO-7/remotelink", "", nullptr, "[]"},
    };
    checkPins(pins);

    // A key that names no issue is not sent.
    useAccount(true);
    jira.setRoutes({});
    jira.clearRequests();
    const auto refused = runTask(RemoteLinksApiCalls::getRemoteLinks("EX-7/../../myself"));
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.leftValue().statusCode, 400);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(RemoteLinksTest, theSectionShowsEachWebLinkJiraListsThatOpensInABrowser)
{
    // Jira's list answer: the links of other applications carry more members;
    // an entry without an address or title is not a link to show.
    useAccount(false);
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/DEMO-7/remotelink", 200, R"json([
        {"id": 10000, "self": "s/10000", "globalId": "system=https://docs.example.test/plan",
         "application": {"type": "com.acme.docs", "name": "Docs"}, "relationship": "mentioned in",
         "object": {"url": "https://docs.example.test/plan", "title": "The plan", "summary": "Q3 goals",
                    "icon": {"url16x16": "https://docs.example.test/favicon.png"}, "status": {"resolved": false}}},
        {"id": 10001, "object": {"url": "http://intra.example.test/a", "title": ""}},
        {"id": 10002, "object": {"title": "no address"}},
        {"id": 10003, "object": {"url": "javascript:alert(1)", "title": "not a web address"}},
        {"id": 10004, "object": {"url": "file:///etc/passwd", "title": "a file"}}
    ])json")});
    const auto read = runTask(RemoteLinksApiCalls::getRemoteLinks("DEMO-7"));
    ASSERT_TRUE(read.isRight()) << read.leftValue().message.toStdString();
    EXPECT_EQ(read.rightValue().size(), 4);

    const QVariantList rows = issue_details::IssueDetailsScreenBloc::remoteLinkRows(read.rightValue());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap(), (QVariantMap{{u"id"_s, u"10000"_s}, {u"title"_s, u"The plan"_s},
                                            {u"url"_s, u"https://docs.example.test/plan"_s},
                                            {u"summary"_s, u"Q3 goals"_s}}));
    EXPECT_EQ(rows[1].toMap().value(u"title"_s), u"http://intra.example.test/a"_s) << "an empty title shows the address";
    EXPECT_EQ(rows[1].toMap().value(u"summary"_s), QString());

    // An answer that is not a list is a failure, not an empty section.
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/DEMO-7/remotelink", 200, R"({"id": 1})")});
    EXPECT_TRUE(runTask(RemoteLinksApiCalls::getRemoteLinks("DEMO-7")).isLeft());
}

// A web link whose connection closes unanswered is sent once, and what is told
// is what the issue's web links, read back, hold: held, the form is done with
// those words; not held or not read, it stays with its input and the words.
TEST_F(RemoteLinksTest, aLinkWhoseAnswerWasLostIsToldByTheWebLinksReadBack)
{
    useAccount(false);
    struct Case {
        const char *name;
        int readStatus;
        QByteArray readBack;
        bool added;
        QString words;
    };
    const Case cases[] = {
        {"held", 200, R"([{"id":1,"object":{"url":"https://docs.example.test/plan","title":"The plan"}}])", true,
         u"The site did not answer, but it holds the web link."_s},
        {"not held", 200, R"([{"id":1,"object":{"url":"https://other.example.test/"}}])", false,
         u"The site did not answer, and it does not hold the web link. Add it again."_s},
        {"read-back fails", 500, "{}", false,
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route dropped = Route::json("POST", "/rest/api/2/issue/DEMO-7/remotelink", 201, R"({"id":1})");
        dropped.drop = true;
        jira.setRoutes({dropped, Route::json("GET", "/rest/api/2/issue/DEMO-7/remotelink", c.readStatus, c.readBack)});
        jira.clearRequests();
        toasts.clear();
        issue_details::RemoteLinkController form;
        QSignalSpy added(&form, &issue_details::RemoteLinkController::added);
        form.setIssueKey(u"DEMO-7"_s);
        form.setUrl(u" https://docs.example.test/plan"_s);
        form.setUrlText(u"The plan"_s);
        runTask(form.submit(), std::chrono::seconds(10));
        EXPECT_EQ(added.count(), c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(toasts, QStringList{c.words});
            EXPECT_TRUE(form.failureText().isEmpty());
        } else {
            EXPECT_TRUE(toasts.isEmpty());
            EXPECT_EQ(form.failureText(), c.words);
            EXPECT_EQ(form.urlTextValue(), u"The plan"_s);
        }
        int posts = 0;
        for (const auto &r : jira.requests())
            posts += r.method == u"POST"_s;
        EXPECT_EQ(posts, 1);
    }
}

// A web link that waits: the form says it waits and keeps its input; Cancel
// stops the wait, not the link (sent once), and what is told is what the
// issue's web links, read back, hold. The late answer has the issue's views
// read again and tells nothing more.
TEST_F(RemoteLinksTest, aLinkThatWaitsIsStoppedAndToldByTheWebLinksReadBack)
{
    useAccount(false);
    struct Case {
        const char *name;
        QByteArray readBack;
        bool added;
        QString words;
    };
    const Case cases[] = {
        {"held", R"([{"id":1,"object":{"url":"https://docs.example.test/plan","title":"The plan"}}])", true,
         u"The site did not answer, but it holds the web link."_s},
        {"not held yet", "[]", false,
         u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route slow = Route::json("POST", "/rest/api/2/issue/DEMO-7/remotelink", 201, R"({"id":1})");
        slow.delayMs = 1500;
        jira.setRoutes({slow, Route::json("GET", "/rest/api/2/issue/DEMO-7/remotelink", 200, c.readBack)});
        jira.clearRequests();
        toasts.clear();
        issue_details::RemoteLinkController form;
        QSignalSpy added(&form, &issue_details::RemoteLinkController::added);
        QSignalSpy heard(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        form.setIssueKey(u"DEMO-7"_s);
        form.setUrl(u"https://docs.example.test/plan"_s);
        form.setUrlText(u"The plan"_s);
        const auto posts = [&] {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == u"POST"_s;
            return n;
        };
        auto submitting = form.submit();
        ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
        EXPECT_TRUE(form.waiting());
        EXPECT_TRUE(form.busy());
        form.stopWaiting();
        ASSERT_TRUE(waitUntil([&] { return !form.busy(); }));
        EXPECT_FALSE(form.waiting());
        EXPECT_EQ(added.count(), c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(toasts, QStringList{c.words});
        } else {
            EXPECT_TRUE(toasts.isEmpty());
            EXPECT_EQ(form.failureText(), c.words);
            EXPECT_EQ(form.urlValue(), u"https://docs.example.test/plan"_s) << "the input stays after Cancel";
            EXPECT_EQ(form.urlTextValue(), u"The plan"_s);
        }
        // The late answer (1.5 s after the link, long after the read-back):
        // the issue's views hear of it; the form tells nothing more.
        spin(100);
        heard.clear();
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
        spin(50);
        EXPECT_EQ(added.count(), c.added ? 1 : 0);
        EXPECT_EQ(toasts.size(), c.added ? 1 : 0);
        EXPECT_EQ(posts(), 1) << "one press, one write";
    }
}
