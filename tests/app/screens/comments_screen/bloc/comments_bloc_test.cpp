// The comment thread's bloc against the fake site: load, add (signature,
// internal flag, visibility), edit, delete, the failure toasts with the kept
// list, edit mode against a running edit, and a stale load dropped.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"

#include "app/network/repositories/jira_repositories.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace orvane;
using namespace orvane::comments;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kThread = R"({"startAt":0,"maxResults":50,"total":2,"comments":[
 {"id":"1","author":{"displayName":"Ann","avatarUrls":{"48x48":"https://x/a"}},"renderedBody":"<p>old</p>",
  "created":"2024-01-02T10:00:00.000+0000","properties":[]},
 {"id":"2","author":{"displayName":"Bob"},"renderedBody":"<p>new</p>","created":"2024-01-02T12:00:00.000+0000",
  "visibility":{"type":"role","value":"Developers"}}]})";
const QByteArray kOne = R"({"id":"3","body":"x"})";

class CommentsBlocTest : public ExtensionsTest
{
protected:
    void SetUp() override
    {
        ExtensionsTest::SetUp();
        useSite(false);
        network::CommentsApiCalls::setSignatureProvider([] { return u"Dana, Ops"_s; });
        services.showToast = [this](QString t) { toasts.append(t); };
    }
    void TearDown() override
    {
        network::CommentsApiCalls::setSignatureProvider(nullptr);
        ExtensionsTest::TearDown();
    }
    static QString kind(const CommentsBloc &b) { return b.stateMap().value(u"kind"_s).toString(); }
    void waitForLoaded(CommentsBloc &b, int revisionAfter)
    {
        ASSERT_TRUE(waitUntil([&] {
            return kind(b) == u"CommentsLoaded" && b.stateMap().value(u"revision"_s).toInt() > revisionAfter;
        })) << kind(b).toStdString();
    }
    QJsonObject bodyOf(const QString &method) const
    {
        for (const auto &r : requests())
            if (r.method == method)
                return QJsonDocument::fromJson(r.body).object();
        return {};
    }
    CommentsServices services;
    QStringList toasts;
};

TEST_F(CommentsBlocTest, loadsTheThreadNewestFirst)
{
    answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
    CommentsBloc bloc(services);
    QStringList kinds;
    QObject::connect(&bloc, &bloc::BlocBase::stateChanged, [&] { kinds << kind(bloc); });
    bloc.requestComments(u"DEMO-1"_s);
    waitForLoaded(bloc, 0);
    EXPECT_EQ(kinds, (QStringList{u"LoadComments"_s, u"CommentsLoaded"_s}));
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests().first().query, u"expand=renderedBody,properties.sd.public.comment"_s);
    const auto rows = bloc.threadRows(u"service_desk"_s);
    ASSERT_EQ(rows.size(), 2);
    const auto newest = rows[0].toMap(), oldest = rows[1].toMap();
    EXPECT_EQ(newest.value(u"commentId"_s), u"2"_s);
    EXPECT_FALSE(newest.value(u"showDivider"_s).toBool());
    EXPECT_TRUE(oldest.value(u"showDivider"_s).toBool());
    EXPECT_EQ(newest.value(u"visibilityValue"_s), u"Developers"_s);
    // An empty property list in a service-desk project counts as internal.
    EXPECT_TRUE(oldest.value(u"isInternal"_s).toBool());
    EXPECT_EQ(oldest.value(u"visibilityValue"_s), u"internal"_s);
    EXPECT_FALSE(bloc.threadRows(u"software"_s)[1].toMap().value(u"isInternal"_s).toBool());
    EXPECT_TRUE(toasts.isEmpty());

    // The same content again is still delivered.
    const int before = kinds.size();
    bloc.requestComments(u"DEMO-1"_s);
    waitForLoaded(bloc, bloc.stateMap().value(u"revision"_s).toInt());
    EXPECT_EQ(kinds.size(), before + 2);
}

TEST_F(CommentsBlocTest, aCommentThatCannotBeReadIsLeftOutAndNamed)
{
    // A recorded thread whose middle comment carries a visibility value of
    // another kind: the other two show, the odd one is named for the view.
    answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200,
           readFixture(u"responses/data_center/comment_page_odd.json"_s));
    CommentsBloc bloc(services);
    bloc.requestComments(u"DEMO-1"_s);
    waitForLoaded(bloc, 0);
    EXPECT_EQ(bloc.stateMap().value(u"count"_s).toInt(), 2);
    EXPECT_EQ(bloc.stateMap().value(u"unreadable"_s).toStringList(), QStringList{u"40002"_s});
    const auto rows = bloc.threadRows(u"software"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value(u"commentId"_s), u"40003"_s);
    EXPECT_EQ(rows[1].toMap().value(u"commentId"_s), u"40001"_s);

    // A reload that reads whole names nothing any more.
    routes.clear();
    answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
    bloc.requestComments(u"DEMO-1"_s);
    waitForLoaded(bloc, bloc.stateMap().value(u"revision"_s).toInt());
    EXPECT_TRUE(bloc.stateMap().value(u"unreadable"_s).toStringList().isEmpty());
}

TEST_F(CommentsBlocTest, addSendsTheSignatureFlagAndVisibilityThenReloads)
{
    answer("POST", "/rest/api/2/issue/DEMO-1/comment", 201, kOne);
    answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
    CommentsBloc bloc(services);
    int succeeded = 0;
    bloc.add(AddComment{u"DEMO-1"_s, u"hello"_s, true, u"Developers"_s, [&] { ++succeeded; }});
    // The thread stays while the comment is sent, marked as sending.
    EXPECT_TRUE(bloc.stateMap().value(u"sending"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return kind(bloc) == u"CommentsLoaded" && bloc.keptComments().size() == 2; }));
    EXPECT_EQ(succeeded, 1);
    const QJsonObject body = bodyOf(u"POST"_s);
    EXPECT_EQ(body.value(u"body"_s).toString(), u"hello\n\n {color:#172b4d}Dana, Ops{color}"_s);
    EXPECT_EQ(body.value(u"properties"_s).toArray().first().toObject().value(u"key"_s).toString(),
              u"sd.public.comment"_s);
    EXPECT_TRUE(body.value(u"properties"_s).toArray().first().toObject().value(u"value"_s).toObject()
                    .value(u"internal"_s).toBool());
    EXPECT_EQ(body.value(u"visibility"_s).toObject().value(u"value"_s).toString(), u"Developers"_s);
    EXPECT_EQ(bloc.keptComments().size(), 2);
}

TEST_F(CommentsBlocTest, failuresToastTheirCauseAndKeepTheList)
{
    const QByteArray down = R"({"errorMessages":["Down for maintenance"],"errors":{}})";
    CommentsBloc bloc(services);
    struct Case {
        const char *method;
        const char *path;
        int status;
        QByteArray body;
        std::function<void()> send;
        QString toast;
        QVariant changed;
    };
    const QList<Case> cases = {
        {"POST", "/rest/api/2/issue/DEMO-1/comment", 400,
         R"({"errorMessages":[],"errors":{"commentLevel":"Role is not valid"}})",
         [&] { bloc.add(AddComment{u"DEMO-1"_s, u"x"_s, false, u"Nope"_s, [] {}}); },
         u"The comment was not sent: Role is not valid"_s, {}},
        {"POST", "/rest/api/2/issue/DEMO-1/comment", 503, down,
         [&] { bloc.add(AddComment{u"DEMO-1"_s, u"x"_s, false, {}, [] {}}); },
         u"The comment was not sent: Down for maintenance"_s, {}},
        {"POST", "/rest/api/2/issue/DEMO-1/comment", 403, "{}",
         [&] { bloc.add(AddComment{u"DEMO-1"_s, u"x"_s, false, {}, [] {}}); },
         u"You are not allowed to add a Comment"_s, {}},
        // Only a refusal for want of rights is told as one.
        {"PUT", "/rest/api/2/issue/DEMO-1/comment/1", 403, "{}",
         [&] { bloc.editComment(u"DEMO-1"_s, u"1"_s, u"y"_s, false, {}); },
         u"You are not allowed to update the Comment"_s, u"1"_s},
        // A 401 is the site refusing the sign-in, not a missing right.
        {"PUT", "/rest/api/2/issue/DEMO-1/comment/1", 401, "{}",
         [&] { bloc.editComment(u"DEMO-1"_s, u"1"_s, u"y"_s, false, {}); },
         u"The comment was not updated: The site refused the sign-in (status 401). Choose Sign in again to go on."_s,
         u"1"_s},
        {"PUT", "/rest/api/2/issue/DEMO-1/comment/1", 503, down,
         [&] { bloc.editComment(u"DEMO-1"_s, u"1"_s, u"y"_s, false, {}); },
         u"The comment was not updated: Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s, u"1"_s},
        {"PUT", "/rest/api/2/issue/DEMO-1/comment/1", 504, "",
         [&] { bloc.editComment(u"DEMO-1"_s, u"1"_s, u"y"_s, false, {}); },
         u"The comment was not updated: A gateway between you and the site gave up waiting for it (status 504, gateway timeout). Try again."_s, u"1"_s},
        {"DELETE", "/rest/api/2/issue/DEMO-1/comment/1", 403,
         R"({"errorMessages":["You do not have permission to delete this comment."],"errors":{}})",
         [&] { bloc.deleteComment(u"DEMO-1"_s, u"1"_s); },
         u"The comment was not deleted: You do not have permission to delete this comment."_s, u"1"_s},
        {"DELETE", "/rest/api/2/issue/DEMO-1/comment/1", 500, "{}",
         [&] { bloc.deleteComment(u"DEMO-1"_s, u"1"_s); },
         u"The comment was not deleted: The site had a problem and could not do this (status 500). Try again later."_s,
         u"1"_s},
    };
    for (const auto &c : cases) {
        routes.clear();
        answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
        answer(c.method, c.path, c.status, c.body);
        if (bloc.stateMap().value(u"count"_s).toInt() != 2) {
            bloc.requestComments(u"DEMO-1"_s);
            waitForLoaded(bloc, 0);
        }
        toasts.clear();
        const int rev = bloc.stateMap().value(u"revision"_s).toInt();
        c.send();
        waitForLoaded(bloc, rev + 1);
        EXPECT_EQ(toasts, QStringList{c.toast});
        EXPECT_EQ(bloc.threadRows({}).size(), 2) << c.toast.toStdString();
        EXPECT_EQ(bloc.stateMap().value(u"changedCommentId"_s), c.changed);
    }
}

// A write whose connection closes unanswered is sent once, and what is told
// is what the thread read back holds.
TEST_F(CommentsBlocTest, aLostAnswerIsToldByWhatTheSiteHolds)
{
    const QByteArray withNew = R"({"comments":[
 {"id":"1","renderedBody":"<p>old</p>","created":"2024-01-02T10:00:00.000+0000"},
 {"id":"2","renderedBody":"<p>new</p>","created":"2024-01-02T12:00:00.000+0000"},
 {"id":"3","renderedBody":"<p>x</p>","created":"2024-01-02T13:00:00.000+0000"}]})";
    const QByteArray firstChanged = R"({"comments":[
 {"id":"1","body":"y","renderedBody":"<p>y</p>","created":"2024-01-02T10:00:00.000+0000","updated":"2024-01-03T10:00:00.000+0000"},
 {"id":"2","renderedBody":"<p>new</p>","created":"2024-01-02T12:00:00.000+0000"}]})";
    const QByteArray secondGone = R"({"comments":[
 {"id":"1","renderedBody":"<p>old</p>","created":"2024-01-02T10:00:00.000+0000"}]})";
    CommentsBloc bloc(services);
    int cleared = 0;
    struct Case {
        const char *method;
        const char *path;
        int readStatus;
        QByteArray thread; // what the read-back finds
        std::function<void()> send;
        QString toast;
        int cleared;       // the composer's draft cleared
        int threadSize;
    };
    const auto addOne = [&] { bloc.add(AddComment{u"DEMO-1"_s, u"x"_s, false, {}, [&] { ++cleared; }}); };
    const auto editFirst = [&] { bloc.editComment(u"DEMO-1"_s, u"1"_s, u"y"_s, false, {}); };
    const auto deleteSecond = [&] { bloc.deleteComment(u"DEMO-1"_s, u"2"_s); };
    const QList<Case> cases = {
        {"POST", "/rest/api/2/issue/DEMO-1/comment", 200, withNew, addOne,
         u"The site did not answer, but it holds your comment."_s, 1, 3},
        {"POST", "/rest/api/2/issue/DEMO-1/comment", 200, kThread, addOne,
         u"The site did not answer, and it does not hold your comment. Send it again."_s, 0, 2},
        {"POST", "/rest/api/2/issue/DEMO-1/comment", 503, "{}", addOne,
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s, 0, 2},
        {"PUT", "/rest/api/2/issue/DEMO-1/comment/1", 200, firstChanged, editFirst,
         u"The site did not answer, but it holds your change to the comment."_s, 0, 2},
        {"PUT", "/rest/api/2/issue/DEMO-1/comment/1", 200, kThread, editFirst,
         u"The site did not answer, and it does not hold your change to the comment. Save it again."_s, 0, 2},
        {"DELETE", "/rest/api/2/issue/DEMO-1/comment/2", 200, secondGone, deleteSecond,
         u"The site did not answer, but the comment is deleted."_s, 0, 1},
        {"DELETE", "/rest/api/2/issue/DEMO-1/comment/2", 200, kThread, deleteSecond,
         u"The site did not answer, and it still holds the comment. Delete it again."_s, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        routes.clear();
        answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
        bloc.requestComments(u"DEMO-1"_s);
        waitForLoaded(bloc, bloc.stateMap().value(u"revision"_s).toInt());
        routes.clear();
        answer("GET", "/rest/api/2/issue/DEMO-1/comment", c.readStatus, c.thread);
        fake::Route dropped = fake::Route::json(c.method, c.path, 201, kOne);
        dropped.drop = true;
        routes.push_back(dropped);
        jira->setRoutes(routes);
        jira->clearRequests();
        toasts.clear();
        cleared = 0;
        const int rev = bloc.stateMap().value(u"revision"_s).toInt();
        c.send();
        waitForLoaded(bloc, rev + 1);
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts, QStringList{c.toast});
        EXPECT_EQ(cleared, c.cleared);
        int writes = 0;
        for (const auto &r : requests())
            writes += r.method == QString::fromLatin1(c.method);
        EXPECT_EQ(writes, 1);
        if (c.readStatus == 200) {
            EXPECT_EQ(bloc.threadRows({}).size(), c.threadSize);
        }
    }
}

// Cancel on a send that waits: the wait ends, the thread is read back and the
// words say what the site holds (one that does not hold it yet may still take
// it); the send goes on, and when the site answers after all the draft is
// cleared and told once.
TEST_F(CommentsBlocTest, aStoppedSendIsToldByWhatTheSiteHoldsAndItsLateAnswerClearsTheDraft)
{
    const QByteArray withNew = R"({"comments":[
 {"id":"1","renderedBody":"<p>old</p>","created":"2024-01-02T10:00:00.000+0000"},
 {"id":"2","renderedBody":"<p>new</p>","created":"2024-01-02T12:00:00.000+0000"},
 {"id":"3","renderedBody":"<p>x</p>","created":"2024-01-02T13:00:00.000+0000"}]})";
    const QString late = u"The site has answered now: it holds your comment."_s;
    struct Case {
        const char *name;
        QByteArray thread; // what the read-back finds
        QStringList toasts; // told after the stop, then after the late answer
    };
    const QList<Case> cases{
        {"not yet held", kThread,
         {u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a "
          "moment before you try again."_s,
          late}},
        {"held at once", withNew, {u"The site did not answer, but it holds your comment."_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommentsBloc bloc(services);
        routes.clear();
        answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
        bloc.requestComments(u"DEMO-1"_s);
        waitForLoaded(bloc, -1);
        routes.clear();
        answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, c.thread);
        fake::Route slow = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-1/comment"_s, 201, kOne);
        slow.delayMs = 1500;
        routes.push_back(slow);
        jira->setRoutes(routes);
        jira->clearRequests();
        toasts.clear();
        int cleared = 0;
        bloc.add(AddComment{u"DEMO-1"_s, u"x"_s, false, {}, [&] { ++cleared; }});
        ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"sending"_s).toBool(); }));
        bloc.stopWaitingForSend();
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts.first(), c.toasts.first());
        EXPECT_EQ(cleared, c.toasts.size() == 1 ? 1 : 0) << "the draft stays unless the site holds the comment";
        EXPECT_FALSE(bloc.stateMap().value(u"sending"_s).toBool());
        // The send goes on to its answer.
        const auto count = [&](const QString &method) {
            int n = 0;
            for (const auto &r : requests())
                n += r.method == method;
            return n;
        };
        const auto posts = [&] { return count(u"POST"_s); };
        // Its late answer has the thread read again (after the read-back).
        ASSERT_TRUE(waitUntil([&] { return count(u"GET"_s) == 2; }, std::chrono::seconds(10)));
        ASSERT_TRUE(waitUntil([&] { return toasts.size() == c.toasts.size() && cleared == 1; }))
            << toasts.join(u" | "_s).toStdString();
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(cleared, 1);
        EXPECT_EQ(posts(), 1) << "one press, one write";
    }
}

// Cancel on an edit or a deletion that waits: the wait ends, the thread is
// read back and the words say what it holds (one that does not hold it yet may
// still take it); the edit stays in edit mode unless the site holds it. The
// write goes on, and its late answer is told once (the edit's page lets go of
// the kept text) and has the thread read again. One write each time.
TEST_F(CommentsBlocTest, aStoppedEditOrDeleteIsToldByWhatTheThreadHoldsAndItsLateAnswerReadsItAgain)
{
    const QByteArray firstChanged = R"({"comments":[
 {"id":"1","body":"y","renderedBody":"<p>y</p>","created":"2024-01-02T10:00:00.000+0000","updated":"2024-01-03T10:00:00.000+0000"},
 {"id":"2","renderedBody":"<p>new</p>","created":"2024-01-02T12:00:00.000+0000"}]})";
    const QByteArray secondGone = R"({"comments":[
 {"id":"1","renderedBody":"<p>old</p>","created":"2024-01-02T10:00:00.000+0000"}]})";
    const QString notYet = u"You stopped waiting, and the site does not hold the change yet. It may still take it: look "
                           "again in a moment before you try again."_s;
    struct Case {
        const char *name;
        bool edit; // else the deletion of comment 2
        QByteArray thread; // what the read-back finds
        QStringList toasts; // after the stop, then after the late answer
        bool editingAfterStop;
        QList<bool> done;      // what the edit's page is told, in order
        QStringList deleted;   // the deletions told as done (a read-back's words tell it otherwise)
        bool typedOn = false;  // the user went on typing in the edit's page after the stop
    };
    const QList<Case> cases{
        {"edit not yet held", true, kThread, {notYet, u"The site has answered now: it holds your change."_s}, true,
         {false, true}, {}},
        // (The late answer leaves the page open with what was typed since.)
        {"edit not yet held, typed on", true, kThread, {notYet, u"The site has answered now: it holds your change."_s},
         true, {false}, {}, true},
        {"edit held at once", true, firstChanged, {u"The site did not answer, but it holds your change to the comment."_s},
         false, {true}, {}},
        // (Comment 1's edit mode is left alone by a deletion of comment 2.)
        {"delete not yet held", false, kThread, {notYet}, true, {}, {u"2"_s}},
        {"delete held at once", false, secondGone, {u"The site did not answer, but the comment is deleted."_s}, true, {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommentsBloc bloc(services);
        QStringList deleted;
        QObject::connect(&bloc, &CommentsBloc::commentDeleted, &bloc, [&](const QString &id) { deleted << id; });
        routes.clear();
        answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
        bloc.requestComments(u"DEMO-1"_s);
        waitForLoaded(bloc, -1);
        bloc.setEditMode(true, {{u"commentId"_s, u"1"_s}, {u"issueKey"_s, u"DEMO-1"_s}});
        ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"isEditing"_s).toBool(); }));
        routes.clear();
        answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, c.thread);
        const QString method = c.edit ? u"PUT"_s : u"DELETE"_s;
        fake::Route slow = c.edit ? fake::Route::json(method, u"/rest/api/2/issue/DEMO-1/comment/1"_s, 200, kOne)
                                  : fake::Route::json(method, u"/rest/api/2/issue/DEMO-1/comment/2"_s, 204, "");
        slow.delayMs = 1500;
        routes.push_back(slow);
        jira->setRoutes(routes);
        jira->clearRequests();
        toasts.clear();
        QList<bool> done;
        const auto count = [&](const QString &m) {
            int n = 0;
            for (const auto &r : requests())
                n += r.method == m;
            return n;
        };
        if (c.edit) {
            bloc.add(EditComment{u"DEMO-1"_s, u"1"_s, u"y"_s, false, {}, [&](bool saved) { done << saved; },
                                 [typedOn = c.typedOn] { return typedOn; }});
            bloc.add(EditComment{u"DEMO-1"_s, u"1"_s, u"y"_s, false, {}, {}}); // a second press while it waits
            ASSERT_TRUE(bloc.stateMap().value(u"savingIds"_s).toStringList().contains(u"1"_s));
            bloc.stopWaitingForEdit(u"1"_s);
        } else {
            bloc.deleteComment(u"DEMO-1"_s, u"2"_s);
            bloc.deleteComment(u"DEMO-1"_s, u"2"_s); // a second press while it waits
            ASSERT_TRUE(bloc.stateMap().value(u"deletingIds"_s).toStringList().contains(u"2"_s));
            bloc.stopWaitingForDeletes();
        }
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts.first(), c.toasts.first());
        waitForLoaded(bloc, -1);
        EXPECT_EQ(bloc.stateMap().value(u"isEditing"_s).toBool(), c.editingAfterStop)
            << "the edit's page stays open unless the site holds the change";
        EXPECT_TRUE(bloc.stateMap().value(u"savingIds"_s).toStringList().isEmpty());
        EXPECT_TRUE(bloc.stateMap().value(u"deletingIds"_s).toStringList().isEmpty());
        // The write's late answer has the thread read again (after the read-back).
        ASSERT_TRUE(waitUntil([&] { return count(u"GET"_s) == 2; }, std::chrono::seconds(10)));
        waitForLoaded(bloc, -1);
        spin(100);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(deleted, c.deleted) << "a deletion is told once";
        if (c.typedOn) {
            EXPECT_TRUE(bloc.stateMap().value(u"isEditing"_s).toBool()) << "what was typed since stays on its page";
        }
        if (!c.edit) {
            EXPECT_EQ(bloc.deleted(), std::optional<bool>(true)) << "the site deleted it";
        }
        EXPECT_EQ(count(method), 1) << "one press, one write";
    }
}

TEST_F(CommentsBlocTest, editAndDeleteReloadWithTheChangedId)
{
    answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
    answer("PUT", "/rest/api/2/issue/DEMO-1/comment/1", 200, kOne);
    answer("DELETE", "/rest/api/2/issue/DEMO-1/comment/2", 204, "");
    CommentsBloc bloc(services);
    QStringList deleted;
    QObject::connect(&bloc, &CommentsBloc::commentDeleted, [&](const QString &id) { deleted << id; });
    bloc.requestComments(u"DEMO-1"_s);
    waitForLoaded(bloc, 0);
    bloc.setEditMode(true, {{u"commentId"_s, u"1"_s}, {u"issueKey"_s, u"DEMO-1"_s}});
    ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"isEditing"_s).toBool(); }));
    EXPECT_TRUE(bloc.threadRows({})[1].toMap().value(u"isEditing"_s).toBool());

    // While the edit is sent the comment stays in edit mode (its page keeps
    // the text); leaving edit mode meanwhile changes nothing of the edit.
    const auto endedFor = [&](const QString &id) {
        return waitUntil([&] {
            const QVariantMap m = bloc.stateMap();
            return m.value(u"changedCommentId"_s) == id && m.value(u"savingIds"_s).toStringList().isEmpty()
                   && m.value(u"deletingIds"_s).toStringList().isEmpty();
        });
    };
    bloc.editComment(u"DEMO-1"_s, u"1"_s, u"changed"_s, false, {});
    EXPECT_TRUE(bloc.stateMap().value(u"isEditing"_s).toBool());
    EXPECT_EQ(bloc.stateMap().value(u"savingIds"_s).toStringList(), QStringList{u"1"_s});
    bloc.setEditMode(false);
    ASSERT_TRUE(endedFor(u"1"_s));
    EXPECT_FALSE(bloc.stateMap().value(u"isEditing"_s).toBool());
    EXPECT_EQ(bloc.stateMap().value(u"changedCommentId"_s), u"1"_s);
    EXPECT_FALSE(bodyOf(u"PUT"_s).value(u"body"_s).toString().contains(u"Dana, Ops"_s));

    bloc.deleteComment(u"DEMO-1"_s, u"2"_s);
    EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"CommentsLoaded"_s) << "the thread stays while it is deleted";
    EXPECT_EQ(bloc.stateMap().value(u"deletingIds"_s).toStringList(), QStringList{u"2"_s});
    ASSERT_TRUE(endedFor(u"2"_s));
    EXPECT_EQ(deleted, QStringList{u"2"_s});
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(CommentsBlocTest, aLoadForAnEarlierIssueIsDropped)
{
    answer("GET", "/rest/api/2/issue/DEMO-1/comment", 200, kThread);
    answer("GET", "/rest/api/2/issue/DEMO-2/comment", 200, R"({"comments":[]})");
    CommentsServices slow = services;
    slow.getAllComments = [](QString key) -> QCoro::Task<orvane::responses::comment_list::CommentPage> {
        if (key == u"DEMO-1")
            co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        network::JiraRepositories repositories;
        co_return co_await repositories.getAllComments(key);
    };
    CommentsBloc bloc(slow);
    bloc.requestComments(u"DEMO-1"_s);
    bloc.requestComments(u"DEMO-2"_s);
    waitForLoaded(bloc, 0);
    spin(600);
    EXPECT_EQ(bloc.stateMap().value(u"count"_s).toInt(), 0);
    EXPECT_TRUE(bloc.keptComments().isEmpty());
}

} // namespace
