// Moving a Tempo worklog to another issue: the bloc's strict request order,
// its gates and the picker groups with their fallbacks, against the local
// fake site; the screen's sentence per language, the move body and request,
// and what follows each answer.

#include "tests/app/network/repositories/request_pin_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include "app/network/app_service/current_user_key.h"
#include "app/screens/tempo_time_sheets_screen/move_worklog/bloc/tempo_move_worklog_bloc.h"
#include "app/screens/tempo_time_sheets_screen/move_worklog/view/tempo_move_worklog_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::tempo;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// The worklog every load reads. Its numbers come back in later expectations: 5400 s is the 1h
// 30min of the sentence test, and 7200 s is the remaining estimate sent when the user types none.
// One test builds its moved copy by replacing exact text in here, so a space added after the colon
// in "originTaskId":10100 or "issue":{"id":10100 would leave that copy unmoved without any error.
const QByteArray kWorklog =
    R"({"tempoWorklogId":501,"originId":501,"originTaskId":10100,"timeSpentSeconds":5400,"billableSeconds":3600,
        "comment":"Set-up","started":"2024-01-15 09:00:00.000","attributes":{"_Account_":{"value":"ACME"}},
        "issue":{"id":10100,"key":"DEMO-1","estimatedRemainingSeconds":7200}})";

Route tempoMoveWorklogGet(const QString &path, QByteArray body, int status = 200) { return Route::json(u"GET"_s, path, status, std::move(body)); }

// The picker groups' searches all share one method and path, so only the jql in the body tells
// their routes apart.
Route tempoMoveWorklogSearch(const QString &jql, QByteArray body, int status = 200)
{
    Route r = Route::json(u"POST"_s, u"/rest/api/2/search"_s, status, std::move(body));
    r.bodyMatch = QJsonObject{{"jql", jql}};
    return r;
}

// The id stays 10101 whatever the key is, so picking any hit leads to a move to /issue/10101, the
// path the PUT routes answer.
QByteArray tempoMoveWorklogHits(const QString &key)
{
    return QJsonDocument(QJsonObject{{"issues", QJsonArray{QJsonObject{
                                                    {"id", "10101"}, {"key", key},
                                                    {"fields", QJsonObject{{"summary", "Two"}, {"issuetype", QJsonObject{{"iconUrl", "http://i/x.png"}}}}}}}}})
        .toJson(QJsonDocument::Compact);
}

class TempoMoveWorklogTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        // The provider is set through the class and not through this fixture, so it would outlive
        // the test: TearDown empties it again before the base class takes its own part down.
        CurrentUserKey::setProvider([] { return u"JIRAUSER10000"_s; });
        useAccount(false);
    }
    void TearDown() override
    {
        CurrentUserKey::setProvider({});
        RequestPinTest::TearDown();
    }
    // Method and path only, without the body: the four group searches therefore show up as four
    // equal entries.
    QStringList sent() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            out << r.method + u' ' + r.path;
        return out;
    }
    // Starts the load and runs until the state leaves the variant's first alternative, then gives
    // the kind of the state it reached. A load that never settles is not reported here: after 30 s
    // the kind of the unchanged state comes back, and the caller's comparison has to catch it.
    QString kindAfterLoad(TempoMoveWorklogBloc &bloc)
    {
        bloc.requestMoveWorkLog(u"501"_s);
        waitUntil([&] { return bloc.state().index() != 0; }, std::chrono::seconds(30));
        return bloc.stateMap().value(u"kind"_s).toString();
    }
    // One answer for each request of a full load, in the order the load sends them. Two are
    // refusals that the load survives: the 404 for the preferences, and the 400 for the search on
    // DEMO-2, a key that comes from the favourites answer. Tests prepend a route for the same path
    // to override one of these, which relies on the earlier route winning.
    QList<Route> dcRoutes()
    {
        return {tempoMoveWorklogGet(u"/rest/tempo-timesheets/4/worklogs/501"_s, kWorklog),
                tempoMoveWorklogGet(u"/rest/tempo-core/1/work-attribute"_s, R"([{"key":"_Account_"}])"),
                tempoMoveWorklogGet(u"/rest/tempo-core/1/favorites/issue/"_s, R"(["DEMO-2"])"),
                tempoMoveWorklogGet(u"/rest/api/2/mypreferences"_s, "{}", 404),
                tempoMoveWorklogSearch(u"issuekey in issueHistory() order by lastViewed DESC"_s, tempoMoveWorklogHits(u"DEMO-1"_s)),
                tempoMoveWorklogSearch(u"assignee in (currentUser()) order by lastViewed DESC"_s, tempoMoveWorklogHits(u"DEMO-3"_s)),
                tempoMoveWorklogSearch(u"key in (\"DEMO-2\")"_s, R"({"errorMessages":["no"]})", 400),
                tempoMoveWorklogSearch(u"watcher = currentUser() order by lastViewed DESC"_s, tempoMoveWorklogHits(u"DEMO-4"_s)),
                tempoMoveWorklogGet(u"/rest/tempo-rest/2.0/issues/picker/internal"_s, R"({"group":[{"item":[]}]})")};
    }
};

} // namespace

TEST_F(TempoMoveWorklogTest, theLoadRunsInOrderAndAFailedDefaultFavouritesGroupStandsEmpty)
{
    jira.setRoutes(dcRoutes());
    TempoMoveWorklogBloc bloc;
    ASSERT_EQ(kindAfterLoad(bloc), u"loaded"_s);
    // The whole list is compared, so an extra, missing or swapped request fails here. The four
    // equal POST lines cannot show which search came first; the group names below pin the order in
    // which the groups are listed.
    EXPECT_EQ(sent(), (QStringList{u"GET /rest/tempo-timesheets/4/worklogs/501"_s, u"GET /rest/tempo-core/1/work-attribute"_s,
                                   u"GET /rest/tempo-core/1/favorites/issue/"_s, u"GET /rest/api/2/mypreferences"_s,
                                   u"POST /rest/api/2/search"_s, u"POST /rest/api/2/search"_s, u"POST /rest/api/2/search"_s,
                                   u"POST /rest/api/2/search"_s, u"GET /rest/tempo-rest/2.0/issues/picker/internal"_s}));
    const auto &loaded = std::get<TempoMoveWorklogLoaded>(bloc.state());
    QStringList names;
    for (const auto &f : loaded.filters)
        names << f.filterName.value_or(QString());
    EXPECT_EQ(names, (QStringList{u"Recent"_s, u"Assigned"_s, u"FAVORITE"_s, u"Watched"_s, u"Internal"_s}));
    // Index 2 is the favourites group, whose search was refused with 400. It keeps its place with
    // no issues, while the favourite keys themselves, read by an earlier request, are still kept.
    EXPECT_TRUE(loaded.filters.at(2).issues.isEmpty());
    EXPECT_EQ(loaded.favoriteIssues, QStringList{u"DEMO-2"_s});
    EXPECT_EQ(loaded.worklog.value(u"comment"_s), u"Set-up"_s);
    ASSERT_NE(bloc.groups(), nullptr);
    // The empty favourites group counts too.
    EXPECT_EQ(bloc.groups()->count(), 5);
    EXPECT_EQ(bloc.workAttributes().size(), 1);
}

// Each row refuses one of the four requests that come before the searches. The last request sent
// must be the refused one, which shows that the load stopped there. The preferences make the
// sharpest case: the 404 in dcRoutes() lets the load go on, the 500 here ends it.
TEST_F(TempoMoveWorklogTest, aRefusedStepEndsInTheErrorStateAndAsksNothingFurther)
{
    struct Case {
        const char *name;
        QString path;
        int status;
        QString lastSent;
    };
    const Case cases[] = {
        {"worklog 401", u"/rest/tempo-timesheets/4/worklogs/501"_s, 401, u"GET /rest/tempo-timesheets/4/worklogs/501"_s},
        {"work attributes 500", u"/rest/tempo-core/1/work-attribute"_s, 500, u"GET /rest/tempo-core/1/work-attribute"_s},
        {"favourites 403", u"/rest/tempo-core/1/favorites/issue/"_s, 403, u"GET /rest/tempo-core/1/favorites/issue/"_s},
        {"preference 500", u"/rest/api/2/mypreferences"_s, 500, u"GET /rest/api/2/mypreferences"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Route> routes = dcRoutes();
        // In front of the good route for the same path, so that the refusal is the one that
        // answers.
        routes.prepend(tempoMoveWorklogGet(c.path, R"({"errors":"no"})", c.status));
        jira.setRoutes(routes);
        // The fake site is shared by all rows, so the requests of the row before must go, or they
        // would still be in the list.
        jira.clearRequests();
        TempoMoveWorklogBloc bloc;
        EXPECT_EQ(kindAfterLoad(bloc), u"error"_s);
        // Stops the test here when nothing was sent, as last() must not be called on an empty
        // list.
        ASSERT_FALSE(sent().isEmpty());
        EXPECT_EQ(sent().last(), c.lastSent);
    }
}

TEST(TempoMoveWorklogFormTest, theSentenceFollowsTheLanguageCode)
{
    struct Case {
        const char *code;
        MoveSentence expected;
    };
    // The three parts are shown one after the other, so the spaces belong to them: the Hungarian
    // duration has none at its end because the suffix "-et" joins it, and the Turkish lead is
    // empty because that sentence opens with the duration. The code "xx" has no wording of its own
    // and gets the English one. In each row 5400 s is one hour plus 1800 s, hence 30 minutes.
    const Case cases[] = {
        {"de", {u"Sie verschieben "_s, u"1h 30min "_s, u"von der Ausgabe DEMO-1 in die folgende Ausgabe:"_s}},
        {"hu", {u"Ön áthelyezi az "_s, u"1ó 30p"_s, u"-et a DEMO-1 kiadásból a következő kiadásba:"_s}},
        {"tr", {QString(), u"1sa 30dk "_s, u"'i DEMO-1 sayısından aşağıdaki sayıya taşıyorsunuz:"_s}},
        {"xx", {u"You are moving "_s, u"1h 30m "_s, u"from issue DEMO-1 to the following issue:"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const MoveSentence s = TempoMoveWorklogForm::sentence(QString::fromLatin1(c.code), 5400, u"DEMO-1"_s);
        EXPECT_EQ(s.lead, c.expected.lead);
        EXPECT_EQ(s.duration, c.expected.duration);
        EXPECT_EQ(s.rest, c.expected.rest);
    }
    // Zero seconds still give a duration, "0h " with no minutes, and not an empty text.
    EXPECT_EQ(TempoMoveWorklogForm::sentence(u"en"_s, 0, {}).duration, u"0h "_s);
}

TEST(TempoMoveWorklogFormTest, theBodyCarriesTheWorklogAndARemainingEstimateInSeconds)
{
    const QVariantMap worklog = QJsonDocument::fromJson(kWorklog).object().toVariantMap();
    // With no typed estimate the body takes the issue's estimatedRemainingSeconds, 7200, and the
    // key passed in becomes the worker.
    auto body = TempoMoveWorklogForm::moveBody(worklog, std::nullopt, u"JIRAUSER10000"_s);
    ASSERT_FALSE(body.isLeft());
    // Both sides are parsed before they are compared, so key order and white space do not matter,
    // but a surplus or missing field does.
    EXPECT_EQ(QJsonDocument::fromJson(body.rightValue().serialize()).object(),
              QJsonDocument::fromJson(R"({"attributes":{"_Account_":{"value":"ACME"}},"billableSeconds":3600,
                  "comment":"Set-up","originId":501,"originTaskId":10100,"remainingEstimate":7200,
                  "started":"2024-01-15 09:00:00.000","timeSpentSeconds":5400,"worker":"JIRAUSER10000"})").object());
    // Two spellings of the same estimate: a bare number counts as hours, so 1.5 becomes 1.5 * 3600
    // = 5400 seconds, the same as 1h 30m.
    for (const QString &text : {u"1h 30m"_s, u"1.5"_s}) {
        auto typed = TempoMoveWorklogForm::moveBody(worklog, text, u"JIRAUSER10000"_s);
        ASSERT_FALSE(typed.isLeft()) << text.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(typed.rightValue().serialize()).object().value("remainingEstimate").toInt(), 5400)
            << text.toStdString();
    }
    EXPECT_TRUE(TempoMoveWorklogForm::moveBody(worklog, u"soon"_s, {}).isLeft()) << "free text is no estimate";
    // The fixture names its present issue twice, as originTaskId and as issue.id. With both
    // removed, no body can be built.
    QVariantMap bare = worklog;
    bare.remove(u"originTaskId"_s);
    bare.remove(u"issue"_s);
    EXPECT_TRUE(TempoMoveWorklogForm::moveBody(bare, std::nullopt, {}).isLeft());
}

// Any HTTP answer closes the screen, a 500 as well as a 200; only the dropped connection keeps it
// open.
TEST_F(TempoMoveWorklogTest, confirmingPutsTheMoveAndClosesOnAnyAnswer)
{
    // 0: the connection drops, no answer: the screen stays open.
    for (const int status : {200, 500, 0}) {
        SCOPED_TRACE(status);
        QList<Route> routes = dcRoutes();
        // 0 is only this loop's mark for a drop and no HTTP status, so the route is given 200 and
        // the drop flag below decides.
        Route put = Route::json(u"PUT"_s, u"/rest/tempo-timesheets/4/worklogs/501/issue/10101"_s, status ? status : 200, "{}");
        put.drop = status == 0;
        routes.prepend(put);
        jira.setRoutes(routes);
        TempoMoveWorklogBloc bloc;
        ASSERT_EQ(kindAfterLoad(bloc), u"loaded"_s);
        TempoMoveWorklogForm form;
        form.setBloc(&bloc);
        QSignalSpy finished(&form, &TempoMoveWorklogForm::finished);

        // Nothing is sent without a target.
        jira.clearRequests();
        runTask(form.move());
        EXPECT_TRUE(jira.requests().isEmpty());
        // The picker's move variant hands over the id; clearing drops it again.
        form.chooseIssue(u"10101"_s);
        form.clearIssue();
        runTask(form.move());
        EXPECT_TRUE(jira.requests().isEmpty());
        form.chooseIssue(u"10101"_s);
        runTask(form.move(), std::chrono::seconds(20));
        // The move is sent once; a dropped one is followed by the worklog's
        // read-back (it is still on its issue: the screen stays open).
        QStringList expected{u"PUT /rest/tempo-timesheets/4/worklogs/501/issue/10101"_s};
        // dcRoutes() answers this read with the worklog still on 10100, which is why finished is
        // not emitted for this row.
        if (status == 0)
            expected << u"GET /rest/tempo-timesheets/4/worklogs/501"_s;
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(finished.size(), status ? 1 : 0);
        EXPECT_FALSE(form.isMoving());
    }
    // A body that cannot be built sends nothing and leaves the screen open.
    QList<Route> routes = dcRoutes();
    // This worklog has neither originTaskId nor issue. The load still succeeds with it, so the
    // failure comes only when the move builds its body.
    routes.prepend(tempoMoveWorklogGet(u"/rest/tempo-timesheets/4/worklogs/501"_s, R"({"tempoWorklogId":501,"timeSpentSeconds":60})"));
    jira.setRoutes(routes);
    TempoMoveWorklogBloc bloc;
    ASSERT_EQ(kindAfterLoad(bloc), u"loaded"_s);
    TempoMoveWorklogForm form;
    form.setBloc(&bloc);
    QSignalSpy finished(&form, &TempoMoveWorklogForm::finished);
    // The issue may also be handed over as a map holding its id, where the loop above passed the
    // bare id.
    form.chooseIssue(QVariantMap{{u"id"_s, u"10101"_s}});
    jira.clearRequests();
    runTask(form.move());
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_EQ(finished.size(), 0);
}

// A move whose answer is lost, or whose wait the user stopped, is told by the
// issue Tempo then holds the worklog on; only a worklog on the new issue
// closes the screen, and the move is sent once. A move answered after the
// stop is told then (unless the read-back told it already) and closes it.
TEST_F(TempoMoveWorklogTest, aMoveWithoutAnAnswerIsToldByTheIssueTempoHoldsTheWorklogOn)
{
    const QString put = u"/rest/tempo-timesheets/4/worklogs/501/issue/10101"_s;
    const QString read = u"/rest/tempo-timesheets/4/worklogs/501"_s;
    QByteArray moved = kWorklog;
    // Both places that name the issue change together, so the copy does not contradict itself. The
    // key stays DEMO-1.
    moved.replace(R"("originTaskId":10100)", R"("originTaskId":10101)").replace(R"("issue":{"id":10100)", R"("issue":{"id":10101)");
    const QString stoppedNotYet = u"You stopped waiting, and the site does not hold the change yet. It may still take it: "
                                  "look again in a moment before you try again."_s;
    const QString heldWords = u"The site did not answer, but the worklog is on the new issue."_s;
    const struct {
        const char *name;
        bool stop;         // the move waits and the user stops the wait, else its connection closes
        int readStatus;    // of the read-back
        QByteArray held;   // the worklog the read-back finds
        QStringList told;  // every message, the late answer's last
        int finished;
    } cases[] = {
        {"lost, moved", false, 200, moved, {heldWords}, 1},
        {"lost, not moved", false, 200, kWorklog,
         {u"The site did not answer, and the worklog is still on its issue. Move it again."_s}, 0},
        {"lost, not read", false, 503, R"({"errors":"down"})",
         {u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s}, 0},
        {"stopped, not yet moved, then answered", true, 200, kWorklog, {stoppedNotYet, u"Worklog moved successfully."_s}, 1},
        {"stopped, already moved", true, 200, moved, {heldWords}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes(dcRoutes());
        TempoMoveWorklogBloc bloc;
        ASSERT_EQ(kindAfterLoad(bloc), u"loaded"_s);
        Route move = Route::json(u"PUT"_s, put, 200, "{}");
        if (c.stop)
            move.delayMs = 1500;
        else
            move.drop = true;
        // The routes are swapped after the load: the same GET path that gave the load its worklog
        // now gives the read-back what this row says Tempo holds.
        jira.setRoutes({move, tempoMoveWorklogGet(read, c.held, c.readStatus)});
        jira.clearRequests();
        TempoMoveWorklogForm form;
        form.setBloc(&bloc);
        QSignalSpy finished(&form, &TempoMoveWorklogForm::finished);
        QStringList told;
        QObject::connect(&form, &TempoMoveWorklogForm::message, &form, [&](const QString &m) { told << m; });
        form.chooseIssue(u"10101"_s);
        // Unlike the awaited move() in the test above, confirm() returns while the request is
        // still under way, so the moving and waiting states can be checked at once.
        form.confirm();
        EXPECT_TRUE(form.isMoving());
        if (c.stop) {
            ASSERT_TRUE(form.waiting());
            form.confirm(); // a second press while it waits sends nothing
            form.stopWaiting();
        }
        // In the row that is answered after the stop this waits for both messages: the read-back's
        // first, then the success once the 1500 ms delay is over.
        ASSERT_TRUE(waitUntil([&] { return told.size() == c.told.size() && !form.isMoving(); }, std::chrono::seconds(20)))
            << told.join(u" | "_s).toStdString();
        // The late answer (if any) has come and gone: nothing more is told.
        spin(c.stop ? 1800 : 100);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(finished.size(), c.finished);
        EXPECT_FALSE(form.waiting());
        int puts = 0;
        // Only the PUTs are counted, because the read-back's GET is in the same list.
        for (const auto &r : jira.requests())
            puts += r.method == u"PUT"_s;
        EXPECT_EQ(puts, 1) << "one press, one write";
    }
}

// On the screen: a move still waiting after 3 s offers Cancel; a click on it
// says what Tempo holds (the worklog is still on its issue, for now), and the
// screen stays with the picked issue. One PUT.
TEST_F(TempoMoveWorklogTest, theScreensCancelOnAWaitingMoveKeepsTheScreenAndThePickedIssue)
{
    QList<Route> routes = dcRoutes();
    Route slow = Route::json(u"PUT"_s, u"/rest/tempo-timesheets/4/worklogs/501/issue/10101"_s, 200, "{}");
    // Must be well over the 3 s after which Cancel appears: the rest is the time left for the
    // click and the read-back before the late success would add its own message.
    slow.delayMs = 6000;
    routes.prepend(slow);
    jira.setRoutes(routes);
    NavigatorHarness h(QSize(900, 800));
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    h.navigator()->pushRoute(QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/move_worklog/TempoMoveWorklogScreen.qml"_s),
                             {{u"worklogId"_s, u"501"_s}, {u"sourceIssueKey"_s, u"DEMO-1"_s}});
    ASSERT_TRUE(waitUntil([&] { return h.item(u"tempoMoveWorklogForm"_s) != nullptr; }, std::chrono::seconds(20)));
    h.waitIdle();
    auto *form = h.item(u"tempoMoveWorklogScreen"_s)->findChild<TempoMoveWorklogForm *>();
    ASSERT_TRUE(form);
    QStringList told;
    QObject::connect(form, &TempoMoveWorklogForm::message, form, [&](const QString &m) { told << m; });
    // The picker's sheet is a popup: over the page, in the window's overlay.
    const auto inWindow = [&](const QString &name) { return findVisibleItem(h.view->contentItem(), name); };
    h.click(h.item(u"issuePickerOpen"_s));
    // Chips count from 0 in the order of the groups, so 1 is Assigned, whose search returns
    // DEMO-3.
    ASSERT_TRUE(waitUntil([&] { return inWindow(u"issuePickerChip_1"_s) != nullptr; }, std::chrono::seconds(10)));
    spin(400); // the sheet has slid in
    h.click(inWindow(u"issuePickerChip_1"_s)); // the assigned issues
    ASSERT_TRUE(waitUntil([&] { return inWindow(u"issuePickerRow_DEMO-3"_s) != nullptr; }, std::chrono::seconds(10)));
    h.click(inWindow(u"issuePickerRow_DEMO-3"_s));
    ASSERT_TRUE(waitUntil([&] { return inWindow(u"issuePickerSheet"_s) == nullptr; }));
    spin(500); // the sheet's barrier has gone too
    jira.clearRequests();
    ASSERT_TRUE(h.item(u"pageAction"_s));
    h.click(h.item(u"pageAction"_s));
    ASSERT_TRUE(waitUntil([&] { return h.item(u"tempoMoveWaiting"_s) != nullptr; }, std::chrono::seconds(8)))
        << "the wait is shown after 3 s; sent: " << sent().join(u", "_s).toStdString();
    h.save(u"tempo_move_waiting"_s);
    h.click(h.item(u"tempoMoveWaitCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return !told.isEmpty() && !form->isMoving(); }));
    // Exactly one message: the check runs before the delayed answer is due.
    EXPECT_EQ(told, QStringList{u"You stopped waiting, and the site does not hold the change yet. It may still take it: "
                                "look again in a moment before you try again."_s});
    EXPECT_NE(h.item(u"tempoMoveWorklogForm"_s), nullptr) << "the screen stays";
    // The key is read from the picker as shown on the page, so this proves that the choice
    // outlived the stopped wait.
    QQuickItem *shown = h.item(u"issuePickerShownKey"_s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), u"DEMO-3"_s);
    h.save(u"tempo_move_wait_stopped"_s);
    int puts = 0;
    for (const auto &r : jira.requests())
        puts += r.method == u"PUT"_s;
    EXPECT_EQ(puts, 1) << "one press, one write";
}
