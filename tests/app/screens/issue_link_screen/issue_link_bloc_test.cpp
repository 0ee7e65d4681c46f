// The link-issue page's bloc against the local fake Jira: the entries made of
// the site's link types, the request each entry sends, the link run (all
// links at once, then one comment), partial failures and their retry, and
// pull-to-refresh.

#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/screens/issue_link_screen/bloc/issue_link_bloc.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace issue_link_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_link;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two types that give three entries: is blocked by at index 0, blocks at 1 and relates to at 2,
// the last being one entry because both of its texts are equal. Tests that select by index rely on
// this order.
constexpr const char *kIssueLinkTypes = R"({"issueLinkTypes": [
    {"id": "10000", "name": "Blocks", "inward": "is blocked by", "outward": "blocks",
     "self": "https://s.test/rest/api/2/issueLinkType/10000"},
    {"id": "10003", "name": "Relates", "inward": "relates to", "outward": "relates to",
     "self": "https://s.test/rest/api/2/issueLinkType/10003"}]})";

IssuePickerTicket ticket(const char *key)
{
    IssuePickerTicket t;
    t.key = QString::fromLatin1(key);
    t.summaryText = u"Summary of "_s + QString::fromLatin1(key);
    return t;
}

// A route that answers just the link request with these two issue keys. Links go out together, so
// matching on the body lets each one have its own status and delay, and a request with the keys
// swapped does not fit. The type is left out of the match although the request carries it, so a
// test that cares about it looks at the recorded body.
Route linkRoute(const char *inward, const char *outward, int status)
{
    Route r = Route::json("POST", "/rest/api/2/issueLink", status, status == 201 ? "" : R"({"errorMessages":["no"]})");
    r.bodyMatch = QJsonObject{{u"inwardIssue"_s, QJsonObject{{u"key"_s, QString::fromLatin1(inward)}}},
                              {u"outwardIssue"_s, QJsonObject{{u"key"_s, QString::fromLatin1(outward)}}}};
    return r;
}

Route commentRoute()
{
    return Route::json("POST", "/rest/api/2/issue/SHOP-7/comment", 201, R"({"id": "501", "body": "x"})");
}

// Drives a bloc without a page against the fake site. The server is declared before the bloc, so
// the bloc is destroyed first, while the server still exists. Both live for the whole test, and
// several tests run more than one round on the same bloc by calling setRoutes and prepare again.
class IssueLinkBlocTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(jira.httpUrl()));
    }
    // Replaces the whole route table and forgets the recorded requests, so the posts counted
    // afterwards belong to the current round. The link types route is added to every set because
    // load needs it.
    void setRoutes(QList<Route> routes)
    {
        routes.prepend(Route::json("GET", "/rest/api/2/issueLinkType", 200, kIssueLinkTypes));
        jira.setRoutes(routes);
        jira.clearRequests();
    }
    // Points into the bloc's current state, and is null while the state is something other than
    // loaded. The pointer may not outlive a state change, so the waits call this afresh on each
    // poll.
    const IssueLinkLoaded *loaded() const { return std::get_if<IssueLinkLoaded>(&bloc.state()); }
    bool waitLoaded()
    {
        return waitUntil([&] { return loaded() != nullptr && !loaded()->linking; }, std::chrono::seconds(15));
    }
    // Loads, chooses the entry with that text and picks the tickets.
    void prepare(const QString &entryText, QList<IssuePickerTicket> tickets)
    {
        bloc.load(u"SHOP-7"_s);
        ASSERT_TRUE(waitLoaded());
        for (int i = 0; i < bloc.linkTypes().size(); ++i)
            if (IssueLinkBloc::entryText(bloc.linkTypes().at(i)) == entryText)
                bloc.selectType(i);
        bloc.add(SelectIssues{std::move(tickets)});
        ASSERT_TRUE(waitUntil([&] { return loaded() && !loaded()->pickedIssues.isEmpty(); }));
    }
    // Links and waits for the run's outcome.
    const IssueLinkLoaded &linkAndWait()
    {
        // A status from an earlier run may still be in the state, even the same one, so the status
        // alone cannot tell that this run has ended. The revision is read before the link and has
        // to be higher afterwards.
        const int before = loaded() ? loaded()->revision : 0;
        bloc.link();
        EXPECT_TRUE(waitUntil([&] { return loaded() && loaded()->revision > before && loaded()->status; },
                              std::chrono::seconds(15)));
        // This is a reference into the bloc's state: read it before the next run or refresh, or
        // take a copy.
        return *loaded();
    }
    QList<fake::RecordedRequest> posts(const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.method == u"POST"_s && r.path == path)
                out << r;
        return out;
    }
    // One value per pick, in pick order: true for linked, false for failed, no value for a pick
    // without an outcome.
    QList<std::optional<bool>> outcomes() const
    {
        QList<std::optional<bool>> out;
        for (const auto &t : bloc.pickedIssues())
            out << t.isUploadedSuccessfully;
        return out;
    }

    fake::FakeJira jira;
    IssueLinkBloc bloc;
};

} // namespace

TEST(IssueLinkEntries, equalTextsGiveOneEntryDifferentTextsTwoInwardFirst)
{
    IssueLinkType blocks;
    blocks.id = u"10000"_s;
    blocks.inward = u"is blocked by"_s;
    blocks.outward = u"blocks"_s;
    IssueLinkType relates;
    relates.id = u"10003"_s;
    relates.inward = u"relates to"_s;
    relates.outward = u"relates to"_s;
    const auto entries = IssueLinkBloc::entriesFor({blocks, relates});
    ASSERT_EQ(entries.size(), 3);
    QStringList texts;
    for (const auto &e : entries)
        texts << IssueLinkBloc::entryText(e);
    EXPECT_EQ(texts, (QStringList{u"is blocked by"_s, u"blocks"_s, u"relates to"_s}));
    // The outward entry holds its text in the outward slot, with no inward text.
    EXPECT_EQ(entries.at(1).inward, std::nullopt);
    EXPECT_EQ(entries.at(1).outward, u"blocks"_s);
    for (const auto &e : entries)
        EXPECT_FALSE(e.isSelected);
}

TEST_F(IssueLinkBlocTest, bothDirectionsOfBlocksSendTheIssuesTheWayTheUserReadIt)
{
    // "SHOP-7 blocks SHOP-9": Jira's outward issue is the one blocked.
    // "SHOP-7 is blocked by SHOP-9": the picked issue is the blocking one.
    const struct {
        const char *entry;
        const char *inward;
        const char *outward;
    } cases[] = {
        {"blocks", "SHOP-7", "SHOP-9"},
        {"is blocked by", "SHOP-9", "SHOP-7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // The route fits one direction, so keys sent the wrong way round would not get the 201.
        setRoutes({linkRoute(c.inward, c.outward, 201)});
        prepare(QString::fromLatin1(c.entry), {ticket("SHOP-9")});
        EXPECT_EQ(linkAndWait().status, u"success"_s);
        const auto sent = posts(u"/rest/api/2/issueLink"_s);
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.at(0).body).object();
        // Both entries come from the same Jira type and send its id, 10000; which issue goes into
        // which slot is the whole difference between them.
        EXPECT_EQ(body.value(u"type"_s).toObject().value(u"id"_s), u"10000"_s);
        EXPECT_EQ(body.value(u"inwardIssue"_s).toObject().value(u"key"_s), QString::fromLatin1(c.inward));
        EXPECT_EQ(body.value(u"outwardIssue"_s).toObject().value(u"key"_s), QString::fromLatin1(c.outward));
    }
}

TEST_F(IssueLinkBlocTest, missingTypeOrPickAsksToFillInAndSendsNothing)
{
    setRoutes({});
    bloc.load(u"SHOP-7"_s);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(linkAndWait().status, u"fillTheMissing"_s); // neither
    bloc.selectType(0);
    EXPECT_EQ(linkAndWait().status, u"fillTheMissing"_s); // no pick
    bloc.selectType(1);
    int chosen = 0;
    for (const auto &e : bloc.linkTypes())
        chosen += e.isSelected ? 1 : 0;
    EXPECT_EQ(chosen, 1); // one entry at a time
    // Removing the last pick has to bring back the state of having none, so the third press is
    // refused like the second.
    bloc.add(SelectIssues{{ticket("SHOP-9")}});
    bloc.removeIssue(0);
    ASSERT_TRUE(waitUntil([&] { return loaded() && loaded()->pickedIssues.isEmpty(); }));
    EXPECT_EQ(linkAndWait().status, u"fillTheMissing"_s); // the only pick removed
    EXPECT_TRUE(posts(u"/rest/api/2/issueLink"_s).isEmpty());
}

TEST_F(IssueLinkBlocTest, threePicksSendThreeLinksThenOneCommentAndAnEmptyCommentNone)
{
    // The relates to entry counts as inward, so the picked issue goes out as inwardIssue and
    // SHOP-7 as outwardIssue.
    setRoutes({linkRoute("SHOP-2", "SHOP-7", 201), linkRoute("SHOP-3", "SHOP-7", 201),
               linkRoute("SHOP-4", "SHOP-7", 201), commentRoute()});
    prepare(u"relates to"_s, {ticket("SHOP-2"), ticket("SHOP-3"), ticket("SHOP-4")});
    bloc.commentController()->setText(u"Linked from the release review"_s);
    EXPECT_EQ(linkAndWait().status, u"success"_s);
    EXPECT_EQ(outcomes(), (QList<std::optional<bool>>{true, true, true}));

    // The comment comes after every link.
    const auto all = jira.requests();
    // The links may arrive in any order, so the position of the last one is compared with that of
    // the comment. If the types are read at 0 and the links arrive at 1 to 3, the comment has to
    // stand at 4 or later.
    qsizetype lastLink = -1, comment = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].path == u"/rest/api/2/issueLink"_s)
            lastLink = i;
        if (all[i].path == u"/rest/api/2/issue/SHOP-7/comment"_s)
            comment = i;
    }
    EXPECT_EQ(posts(u"/rest/api/2/issueLink"_s).size(), 3);
    ASSERT_EQ(posts(u"/rest/api/2/issue/SHOP-7/comment"_s).size(), 1);
    EXPECT_GT(comment, lastLink);
    EXPECT_TRUE(QJsonDocument::fromJson(all[comment].body).object().value(u"body"_s).toString().startsWith(
        u"Linked from the release review"_s));

    // Without a comment text no comment request goes out.
    setRoutes({linkRoute("SHOP-5", "SHOP-7", 201), commentRoute()});
    prepare(u"relates to"_s, {ticket("SHOP-5")});
    bloc.commentController()->clear();
    EXPECT_EQ(linkAndWait().status, u"success"_s);
    EXPECT_TRUE(posts(u"/rest/api/2/issue/SHOP-7/comment"_s).isEmpty());
}

TEST_F(IssueLinkBlocTest, aPartialFailureIsReportedAndARetrySendsOnlyWhatFailedAndNoSecondComment)
{
    setRoutes({linkRoute("SHOP-2", "SHOP-7", 201), linkRoute("SHOP-3", "SHOP-7", 400), commentRoute()});
    prepare(u"relates to"_s, {ticket("SHOP-2"), ticket("SHOP-3")});
    bloc.commentController()->setText(u"See the linked work"_s);
    const IssueLinkLoaded &first = linkAndWait();
    EXPECT_EQ(first.status, u"linkFailed"_s);
    EXPECT_EQ(first.failedCount, 1);
    EXPECT_EQ(outcomes(), (QList<std::optional<bool>>{true, false}));
    EXPECT_EQ(posts(u"/rest/api/2/issue/SHOP-7/comment"_s).size(), 1); // added even though a link failed

    // The site takes it now: only SHOP-3 is sent again, the comment is not.
    setRoutes({linkRoute("SHOP-3", "SHOP-7", 201), commentRoute()});
    // SHOP-2 has no route any more and setRoutes emptied the record, so the single post found
    // below is the retry of SHOP-3. The comment text is not cleared by the test: having gone out
    // in the first run, it must not be sent twice.
    EXPECT_EQ(linkAndWait().status, u"success"_s);
    const auto sent = posts(u"/rest/api/2/issueLink"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(sent.at(0).body).object().value(u"inwardIssue"_s).toObject().value(u"key"_s),
              u"SHOP-3"_s);
    EXPECT_TRUE(posts(u"/rest/api/2/issue/SHOP-7/comment"_s).isEmpty());
    EXPECT_EQ(outcomes(), (QList<std::optional<bool>>{true, true}));

    // Every link failing still ends the run, with the count.
    setRoutes({linkRoute("SHOP-4", "SHOP-7", 500), linkRoute("SHOP-5", "SHOP-7", 500)});
    prepare(u"relates to"_s, {ticket("SHOP-4"), ticket("SHOP-5")});
    const IssueLinkLoaded &failed = linkAndWait();
    EXPECT_EQ(failed.status, u"linkFailed"_s);
    // The status is the same as for a partial failure, so the count is what tells that both picks
    // failed.
    EXPECT_EQ(failed.failedCount, 2);
}

// Links whose connections close unanswered are sent once each, and one read
// of the issue's links tells which the site holds: those are linked, the
// others failed in words saying the site does not hold them (or could not be
// read), and a refusal keeps its own reason.
TEST_F(IssueLinkBlocTest, linksWhoseAnswerWasLostAreToldByTheIssuesLinksReadBack)
{
    // The request reaches the server, which closes the connection instead of sending the 201, so
    // the app cannot know from the answer whether the link was made.
    const auto dropped = [](const char *inward) {
        Route r = linkRoute(inward, "SHOP-7", 201);
        r.drop = true;
        return r;
    };
    // The read-back lists SHOP-2 under type 10003 as the inward issue, the same way round as the
    // link was sent. SHOP-3 is missing from it.
    const QByteArray holdsShop2 = R"({"key":"SHOP-7","fields":{"issuelinks":[
        {"id":"9","type":{"id":"10003"},"inwardIssue":{"key":"SHOP-2"}}]}})";
    const QString notHeld = u"The site did not answer, and it does not hold the link. Link it again."_s;
    const QString unknown = u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s;
    struct Case {
        const char *name;
        int readStatus;
        QList<std::optional<bool>> outcomes; // SHOP-2, SHOP-3 (dropped), SHOP-4 (refused)
        QString failure;
    };
    // With a read status of 500 the body still names SHOP-2, but a failed read proves nothing, so
    // SHOP-2 counts as failed too. SHOP-4 is refused with a 400 and fails in both cases, whatever
    // the read says.
    const Case cases[] = {
        {"one held, one not", 200, {true, false, false}, notHeld + u"\n"_s},
        {"read-back fails", 500, {false, false, false}, unknown + u"\n"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setRoutes({dropped("SHOP-2"), dropped("SHOP-3"), linkRoute("SHOP-4", "SHOP-7", 400),
                   Route::json("GET", "/rest/api/2/issue/SHOP-7", c.readStatus, holdsShop2)});
        prepare(u"relates to"_s, {ticket("SHOP-2"), ticket("SHOP-3"), ticket("SHOP-4")});
        const IssueLinkLoaded &done = linkAndWait();
        EXPECT_EQ(done.status, u"linkFailed"_s);
        EXPECT_EQ(outcomes(), c.outcomes);
        EXPECT_TRUE(done.failure.startsWith(c.failure)) << done.failure.toStdString();
        // Two lines mean one line break. In the second case SHOP-2 and SHOP-3 fail for the same
        // reason, which is told once, followed by the reason for SHOP-4.
        EXPECT_EQ(done.failure.count(u'\n'), 1) << "the refusal keeps its own reason";
        EXPECT_EQ(posts(u"/rest/api/2/issueLink"_s).size(), 3);
    }
}

// A Link that waits: the page says it waits and keeps the picks and the
// comment; Cancel stops the wait, not the links (each sent once), and what is
// told is what the issue's links, read back, hold. The late answers have the
// issue's views read again and tell nothing more.
TEST_F(IssueLinkBlocTest, aLinkThatWaitsIsStoppedAndToldByTheIssuesLinksReadBack)
{
    const QByteArray holdsShop2 = R"({"key":"SHOP-7","fields":{"issuelinks":[
        {"id":"9","type":{"id":"10003"},"inwardIssue":{"key":"SHOP-2"}}]}})";
    const QByteArray holdsNone = R"({"key":"SHOP-7","fields":{"issuelinks":[]}})";
    const QString notYet =
        u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s;
    struct Case {
        const char *name;
        QByteArray readBack;
        QString status;
        QList<std::optional<bool>> outcomes; // SHOP-2 (slow), SHOP-3 (slow)
        QString failure;
    };
    // In the second case both links are undecided, and the text is still the one sentence, not one
    // for each link.
    const Case cases[] = {
        {"one held, one not yet", holdsShop2, u"linkFailed"_s, {true, false}, notYet},
        {"none held yet", holdsNone, u"linkFailed"_s, {false, false}, notYet},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The delay has to outlast the wait, the Cancel and the read-back, so that both answers
        // are still open when the outcome is checked and arrive while the test listens for them.
        Route slow2 = linkRoute("SHOP-2", "SHOP-7", 201);
        slow2.delayMs = 1500;
        Route slow3 = linkRoute("SHOP-3", "SHOP-7", 201);
        slow3.delayMs = 1500;
        setRoutes({slow2, slow3, commentRoute(), Route::json("GET", "/rest/api/2/issue/SHOP-7", 200, c.readBack)});
        prepare(u"relates to"_s, {ticket("SHOP-2"), ticket("SHOP-3")});
        QSignalSpy heard(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        const int before = loaded()->revision;
        bloc.link();
        // Cancel comes after both posts have reached the server, so it can end the waiting but not
        // keep a link from being sent.
        ASSERT_TRUE(waitUntil([&] { return posts(u"/rest/api/2/issueLink"_s).size() == 2; }));
        ASSERT_TRUE(waitUntil([&] { return loaded() && loaded()->waiting; }));
        EXPECT_EQ(bloc.stateMap().value(u"waiting"_s).toBool(), true);
        EXPECT_EQ(loaded()->pickedIssues.size(), 2) << "the picks stay while the links wait";
        bloc.stopWaiting();
        ASSERT_TRUE(waitUntil([&] { return loaded() && loaded()->revision > before && loaded()->status; }));
        // A copy, because the revision is compared again after the late answers, and a reference
        // could show the newer state.
        const IssueLinkLoaded done = *loaded();
        EXPECT_EQ(done.status, c.status);
        EXPECT_FALSE(done.waiting);
        EXPECT_FALSE(done.linking) << "the page takes input again";
        EXPECT_TRUE(done.waitStopped);
        EXPECT_EQ(done.failure, c.failure);
        EXPECT_EQ(bloc.stateMap().value(u"waitStopped"_s).toBool(), true);
        EXPECT_EQ(outcomes(), c.outcomes);
        EXPECT_EQ(done.pickedIssues.size(), 2) << "the picks stay after Cancel";
        // The late answers: the issue's views hear of them; the page tells nothing more.
        // The late answers come 1.5 s after the links, long after the read-back.
        spin(100);
        // The run itself may already have announced a change. Clearing after the short pause
        // leaves the next signal to the late answers.
        heard.clear();
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
        spin(50);
        // An unchanged revision shows that the late answers brought no new outcome; the user has
        // already been told one.
        EXPECT_EQ(loaded()->revision, done.revision);
        EXPECT_EQ(posts(u"/rest/api/2/issueLink"_s).size(), 2) << "one press, one write per link";
    }
}

TEST_F(IssueLinkBlocTest, pullToRefreshForgetsTypePicksAndComment)
{
    setRoutes({linkRoute("SHOP-2", "SHOP-7", 201)});
    prepare(u"relates to"_s, {ticket("SHOP-2")});
    bloc.commentController()->setText(u"draft"_s);
    linkAndWait();
    bloc.refresh();
    // The empty pick list is the sign that the refresh has been carried out; the checks below
    // depend on it.
    ASSERT_TRUE(waitUntil([&] { return loaded() && loaded()->pickedIssues.isEmpty(); }, std::chrono::seconds(10)));
    for (const auto &e : bloc.linkTypes())
        EXPECT_FALSE(e.isSelected);
    EXPECT_TRUE(bloc.commentController()->text().isEmpty());
    EXPECT_EQ(bloc.stateMap().value(u"chosenText"_s).toString(), QString());
}

TEST_F(IssueLinkBlocTest, aCommentTypedInTheEditorGoesOutAtOnceAndRefreshEmptiesTheEditor)
{
    // Link tapped before the field's delayed write-back: the editor's text is sent all the same.
    setRoutes({linkRoute("SHOP-2", "SHOP-7", 201), commentRoute()});
    prepare(u"relates to"_s, {ticket("SHOP-2")});
    // The editor and commentController both hold the comment, and the editor's text reaches the
    // other after a delay. Typing goes into the editor here, so the form and the link run must
    // look at it too.
    auto *editor = bloc.commentModel().editorController();
    EXPECT_FALSE(bloc.commentWaits());
    editor->replaceText(0, 0, u"  "_s);
    EXPECT_FALSE(bloc.commentWaits()) << "blank is no comment";
    // Inserted before the two blanks typed above, so the editor's text ends with them and the sent
    // body is checked by its start.
    editor->replaceText(0, 0, u"Ship it after the review"_s);
    // Makes sure the delayed write-back has not happened yet; otherwise the test could pass
    // without the editor being read.
    ASSERT_TRUE(bloc.commentController()->text().isEmpty());
    EXPECT_TRUE(bloc.commentWaits()) << "typed in the editor, it is the form's input";
    EXPECT_EQ(linkAndWait().status, u"success"_s);
    EXPECT_FALSE(bloc.commentWaits()) << "added to the issue";
    const auto comments = posts(u"/rest/api/2/issue/SHOP-7/comment"_s);
    ASSERT_EQ(comments.size(), 1);
    EXPECT_TRUE(QJsonDocument::fromJson(comments.at(0).body).object().value(u"body"_s).toString().startsWith(
        u"Ship it after the review"_s));

    bloc.refresh();
    ASSERT_TRUE(waitUntil([&] { return loaded() && loaded()->pickedIssues.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(editor->isBlank());
}

TEST_F(IssueLinkBlocTest, typesThatCannotLoadShowTheReasonInWords)
{
    // Set on the server directly, because the fixture's setRoutes would put a working link types
    // route in front.
    jira.setRoutes({Route::json("GET", "/rest/api/2/issueLinkType", 500, R"({"errorMessages":["down"]})")});
    bloc.load(u"SHOP-7"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"IssueLinkError"_s; },
                          std::chrono::seconds(10)));
    EXPECT_EQ(bloc.stateMap().value(u"message"_s), u"down"_s);
}

} // namespace issue_link_bloc_test

namespace issue_link_page_test {

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

// Runs the real page in a window, so there is no bloc member here: the tests work through clicks,
// item properties and the recorded requests.
class IssueLinkPageTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(jira.httpUrl()));
    }
    fake::FakeJira jira;
};

// The link page whose Link waits: after 3 s it says so and offers Cancel,
// with the pick and the comment still on the page; a click on Cancel stops
// the wait (the link is sent once), and what the page tells is what the
// issue's links, read back, hold, while the page keeps its input.
TEST_F(IssueLinkPageTest, cancelOnALinkThatWaitsKeepsThePageAndTellsWhatTheSiteHolds)
{
    // Six seconds leave room for the notice at 3 s, the click on Cancel and the message before the
    // answer arrives.
    Route slow = Route::json("POST", "/rest/api/2/issueLink", 201, "");
    slow.delayMs = 6000;
    // With a single type whose texts are equal, the sheet's first row, linkTypeRow_0, is the
    // relates to entry. The issue read returns no links, which leads to the message that the site
    // does not hold the change yet.
    jira.setRoutes({
        Route::json("GET", "/rest/api/2/issueLinkType", 200, R"({"issueLinkTypes": [
            {"id": "10003", "name": "Relates", "inward": "relates to", "outward": "relates to"}]})"),
        Route::json("GET", "/rest/api/2/issue/picker", 200,
                    R"({"sections":[{"label":"History","issues":[{"key":"SHOP-2","summaryText":"Checkout"}]}]})"),
        slow,
        Route::json("GET", "/rest/api/2/issue/SHOP-7", 200, R"({"key":"SHOP-7","fields":{"issuelinks":[]}})"),
    });
    NavigatorHarness h(QSize(1280, 800));
    // An item can exist and still be hidden, so existence alone is not enough for these checks; a
    // missing item counts as not visible.
    const auto visible = [&](const QString &name) {
        QQuickItem *item = h.item(name);
        return item && item->isVisible();
    };
    // Stays pending while the page is open, which is how the end of the test sees that Cancel did
    // not close it.
    Pending<QVariant> page(h.navigator()->push(QUrl(u"qrc:/Orvane/screens/issue_link_screen/view/IssueLinkScreen.qml"_s),
                                               {{u"issueKey"_s, u"SHOP-7"_s}}));
    ASSERT_TRUE(h.waitForItem(u"issueLinkScreen"_s));
    ASSERT_TRUE(waitUntil([&] { return h.item(u"issueLinkScreen"_s)->property("loaded").toBool(); }));
    ASSERT_TRUE(h.waitIdle());
    h.click(h.item(u"linkTypeCard"_s));
    ASSERT_TRUE(h.waitForItem(u"linkTypeRow_0"_s));
    h.click(h.item(u"linkTypeRow_0"_s));
    ASSERT_TRUE(h.waitForNoItem(u"issueLinkTypesBottomSheet"_s));
    h.click(h.item(u"pickedIssuesCard"_s));
    ASSERT_TRUE(waitUntil([&] { return h.item(u"issuePickerCheck_SHOP-2"_s) != nullptr; }, std::chrono::seconds(10)));
    h.click(h.item(u"issuePickerCheck_SHOP-2"_s));
    ASSERT_TRUE(waitUntil([&] { return h.item(u"issuePickerCheck_SHOP-2"_s)->property("checked").toBool(); }));
    h.click(h.item(u"dialogClose"_s));
    ASSERT_TRUE(h.waitForItem(u"pickedIssue_SHOP-2"_s));

    h.click(h.item(u"issueLinkButton"_s));
    const auto links = [&] {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"POST"_s && r.path == u"/rest/api/2/issueLink"_s;
        return n;
    };
    ASSERT_TRUE(waitUntil([&] { return links() == 1; }));
    EXPECT_FALSE(visible(u"issueLinkWaiting"_s)) << "not before 3 s";
    // The limit of 5 s covers the 3 s before the notice and ends before the slow answer at 6 s.
    ASSERT_TRUE(waitUntil([&] { return visible(u"issueLinkWaitCancel"_s); }, std::chrono::seconds(5)));
    EXPECT_TRUE(visible(u"pickedIssue_SHOP-2"_s)) << "the pick stays while the link waits";
    spin(100);
    h.save(u"issue_link_waits"_s);
    h.click(h.item(u"issueLinkWaitCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return visible(u"dialogMessage"_s); }, std::chrono::seconds(5)));
    EXPECT_EQ(h.item(u"dialogMessage"_s)->property("text").toString(),
              u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s);
    EXPECT_FALSE(visible(u"issueLinkWaiting"_s));
    spin(100);
    h.save(u"issue_link_wait_stopped"_s);
    h.click(h.item(u"dialogSubmit"_s));
    ASSERT_TRUE(h.waitForNoItem(u"dialogMessage"_s));
    // The page stays with its pick, and takes input again.
    EXPECT_TRUE(visible(u"issueLinkScreen"_s));
    EXPECT_TRUE(visible(u"pickedIssue_SHOP-2"_s));
    EXPECT_TRUE(visible(u"issueLinkButton"_s));
    EXPECT_FALSE(page.done());
    EXPECT_EQ(links(), 1) << "one press, one write";
}

} // namespace issue_link_page_test
