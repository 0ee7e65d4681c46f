// The object page's activity bloc against the fake Jira site: paging by the
// number of activities held, the filter that re-renders without a request, a
// new comment at the front, the "No activities" error, next pages that fail
// or come back empty, and the comment the tab sends.

#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_bloc.h"
#include "app/screens/asset_management/object_details_screen/activity_tab/view/object_activity_tab_controller.h"
#include "app/app_util/navigation/app_navigator.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/support/print_qstring.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace object_activity_bloc_test {

using namespace orvane;
using namespace orvane::object_activity;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kObjectActivityWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;
const QString kActivity = kObjectActivityWs + u"/v1/object/88/activity"_s;
const QString kObjectActivityComment = kObjectActivityWs + u"/v1/objectcomment"_s;

// Activity number n: even numbers are comments, odd ones history entries.
QByteArray activityJson(int n)
{
    const QByteArray id = QByteArray::number(n);
    if (n % 2 == 0)
        return R"({"activityType": "comment", "activity": {"id": "c)" + id +
               R"(", "created": "2024-05-02T09:15:30.120Z", "actor": {"displayName": "Mia"},
                  "body": {"version": 1, "type": "doc", "content": [{"type": "paragraph",
                  "content": [{"type": "text", "text": "comment )" + id + R"("}]}]}}})";
    return R"({"activityType": "history", "activity": {"id": "h)" + id +
           R"(", "created": "2024-05-02T09:15:30.120Z", "actor": {"displayName": "Mia"},
              "affectedAttribute": "Location", "oldValue": "A", "newValue": "B", "type": 2}})";
}

QByteArray pageJson(int startAt, int count, int total)
{
    QByteArray values;
    for (int i = 0; i < count; ++i)
        values += (i ? "," : "") + activityJson(startAt + i);
    return R"({"startAt": )" + QByteArray::number(startAt) + R"(, "maxResults": 20, "total": )" +
           QByteArray::number(total) + R"(, "values": [)" + values + "]}";
}

Route page(int startAt, QByteArray body, int status = 200)
{
    Route r = Route::json("GET", kActivity, status, std::move(body));
    r.queryMatch = {{u"startAt"_s, QString::number(startAt)}, {u"maxResults"_s, u"20"_s}};
    return r;
}

// 45 activities in pages of 20.
QList<Route> pagesOf45() { return {page(0, pageJson(0, 20, 45)), page(20, pageJson(20, 20, 45)), page(40, pageJson(40, 5, 45))}; }

CommentActivity newComment(const QString &id)
{
    CommentActivity c;
    c.id = id;
    c.created = u"2024-05-03T10:00:00.000Z"_s;
    return c;
}

class ObjectActivityBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        useSite(true);
        bloc = std::make_unique<ObjectActivityBloc>();
    }
    void TearDown() override
    {
        bloc.reset();
        FakeSiteTest::TearDown();
    }
    void serve(QList<Route> routes)
    {
        jira.clearRequests();
        jira.setRoutes(routes);
    }
    QVariantMap st() const { return bloc->stateMap(); }
    QString kind() const { return st().value(u"kind"_s).toString(); }
    bool settled() const
    {
        return (kind() == u"ObjectActivityLoaded"_s && !st().value(u"isLoadingMore"_s).toBool()) ||
               kind() == u"ObjectActivityLoadingError"_s;
    }
    void loadFirst()
    {
        asset_management::object_model::AssetObject object;
        object.id = u"88"_s;
        bloc->add(GetObjectActivity{u"ws-1"_s, object, nullptr});
        ASSERT_TRUE(waitUntil([&] { return kind() != u"ObjectActivityLoading"_s && settled(); }, std::chrono::seconds(20)));
    }
    // Asks for more and waits until the bloc has settled again.
    void more()
    {
        bloc->add(GetMoreActivities{});
        ASSERT_TRUE(waitUntil([&] { return settled(); }, std::chrono::seconds(20)));
    }
    QStringList startAts() const
    {
        QStringList out;
        for (const auto &r : jira.requests())
            if (r.path == kActivity)
                out << QUrlQuery(r.query).queryItemValue(u"startAt"_s);
        return out;
    }
    QStringList rowIds() const
    {
        QStringList out;
        for (const QVariant &r : st().value(u"rows"_s).toList())
            out << r.toMap().value(u"id"_s).toString();
        return out;
    }

    std::unique_ptr<ObjectActivityBloc> bloc;
};

} // namespace

TEST_F(ObjectActivityBlocTest, pagesByTheNumberHeldUntilTheTotalAndFiltersWithoutARequest)
{
    serve(pagesOf45());
    loadFirst();
    ASSERT_EQ(kind(), u"ObjectActivityLoaded"_s);
    // Comments only at first: the even numbers of the first page.
    EXPECT_EQ(rowIds().size(), 10);
    EXPECT_EQ(rowIds().first(), u"c0"_s);
    more();
    more();
    EXPECT_EQ(bloc->activities().size(), 45);
    more(); // all 45 held: nothing more is asked
    EXPECT_EQ(startAts(), (QStringList{u"0"_s, u"20"_s, u"40"_s}));

    // History only: every held history entry in server order, no request.
    jira.clearRequests();
    bloc->add(FilterActivities{false, true});
    ASSERT_TRUE(waitUntil([&] { return rowIds().value(0) == u"h1"_s; }));
    EXPECT_EQ(rowIds().size(), 22);
    EXPECT_EQ(rowIds().last(), u"h43"_s);
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_FALSE(bloc->showComments());
    EXPECT_TRUE(bloc->showHistory());
    const QVariantMap history = st().value(u"rows"_s).toList().first().toMap();
    EXPECT_EQ(history.value(u"historyText"_s).toString(), u"\tupdated the Location attribute\nA → B"_s);
    EXPECT_TRUE(history.value(u"createdText"_s).toString().startsWith(u"Created on : 5/2/2024 "_s));
}

TEST_F(ObjectActivityBlocTest, anAddedCommentGoesFirstEvenWhenHiddenAndTheNextPageStartsOneFurther)
{
    serve(pagesOf45());
    loadFirst();
    bloc->add(FilterActivities{false, true});
    ASSERT_TRUE(waitUntil([&] { return rowIds().value(0) == u"h1"_s; }));

    QStringList kinds;
    QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, [&] {
        kinds << st().value(u"isLoadingMore"_s).toString();
    });
    bloc->add(AddCommentToList{newComment(u"new"_s)});
    ASSERT_TRUE(waitUntil([&] { return rowIds().value(0) == u"new"_s; }));
    EXPECT_EQ(kinds, (QStringList{u"true"_s, u"false"_s}));
    EXPECT_EQ(st().value(u"rows"_s).toList().first().toMap().value(u"type"_s), u"comment"_s);
    EXPECT_EQ(bloc->firstPage()->total.value_or(-1), 45) << "the total stays as the site gave it";

    jira.clearRequests();
    more();
    EXPECT_EQ(startAts(), (QStringList{u"21"_s}));
}

TEST_F(ObjectActivityBlocTest, aFirstPageWithoutValuesOrAFailedOneIsAnError)
{
    serve({page(0, R"({"startAt": 0, "total": 0})")});
    loadFirst();
    EXPECT_EQ(kind(), u"ObjectActivityLoadingError"_s);
    EXPECT_EQ(st().value(u"message"_s).toString(), u"No activities"_s);

    // An empty list is not the error: an empty timeline.
    serve({page(0, R"({"startAt": 0, "total": 0, "values": []})")});
    loadFirst();
    EXPECT_EQ(kind(), u"ObjectActivityLoaded"_s);
    EXPECT_TRUE(st().value(u"rows"_s).toList().isEmpty());

    serve({page(0, R"({"errorMessages": ["gone"]})", 404)});
    loadFirst();
    EXPECT_EQ(kind(), u"ObjectActivityLoadingError"_s);
    EXPECT_FALSE(st().value(u"message"_s).toString().isEmpty());
}

TEST_F(ObjectActivityBlocTest, aNextPageThatFailsOrHasNoValuesKeepsTheTimelineAndLetsTheNextScrollRetry)
{
    for (const QByteArray &broken : {QByteArray(R"({"startAt": 20, "total": 45})"), QByteArray()}) {
        serve({page(0, pageJson(0, 20, 45)), broken.isEmpty() ? page(20, "{}", 500) : page(20, broken)});
        loadFirst();
        const QStringList before = rowIds();
        more();
        EXPECT_EQ(kind(), u"ObjectActivityLoaded"_s);
        EXPECT_FALSE(st().value(u"isLoadingMore"_s).toBool());
        EXPECT_EQ(rowIds(), before);

        jira.setRoutes({page(20, pageJson(20, 20, 45))});
        jira.clearRequests();
        more();
        EXPECT_EQ(startAts(), (QStringList{u"20"_s}));
        EXPECT_EQ(bloc->activities().size(), 40);
    }
}

TEST_F(ObjectActivityBlocTest, theTabSendsTheTypedTextAsADocumentAndKeepsItWhenRefused)
{
    serve({page(0, pageJson(0, 2, 2)),
           Route::json("POST", kObjectActivityComment, 201, readFixture(u"asset_management/objectcomment.json"_s))});
    loadFirst();
    ObjectActivityTabController tab;
    tab.setBloc(bloc.get());
    QSignalSpy sent(&tab, &ObjectActivityTabController::commentSent);
    QSignalSpy failed(&tab, &ObjectActivityTabController::commentFailed);

    EXPECT_FALSE(tab.sendComment(u"  \n "_s)) << "a blank text sends nothing";
    jira.clearRequests();
    ASSERT_TRUE(tab.sendComment(u"Moved to rack 4.\nSee photo."_s));
    ASSERT_TRUE(waitUntil([&] { return sent.count() == 1 && rowIds().value(0) == u"501"_s; }, std::chrono::seconds(20)));
    ASSERT_EQ(jira.requests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(jira.requests().first().body).object();
    EXPECT_EQ(body.value(u"objectId"_s).toString(), u"88"_s);
    EXPECT_EQ(QJsonDocument(body.value(u"body"_s).toObject()).toJson(QJsonDocument::Compact),
              R"({"content":[{"content":[{"text":"Moved to rack 4.\nSee photo.","type":"text"}],"type":"paragraph"}],"type":"doc","version":1})");

    // Refused: the action, then the two messages, the timeline as it was.
    jira.setRoutes({Route::json("POST", kObjectActivityComment, 400, R"({"errorMessages": ["a", "b"], "errors": {}})")});
    const QStringList before = rowIds();
    ASSERT_TRUE(tab.sendComment(u"again"_s));
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(failed.first().first().toString(), u"The comment could not be added. a\nb"_s);
    EXPECT_EQ(rowIds(), before);
    EXPECT_FALSE(tab.sending());
    // A refusal that holds only "errors" still says why, with the field's name.
    jira.setRoutes({Route::json("POST", kObjectActivityComment, 400,
                                R"({"errorMessages": [], "errors": {"body": "The comment is too long."}})")});
    ASSERT_TRUE(tab.sendComment(u"again"_s));
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(failed.at(1).first().toString(), u"The comment could not be added. body: The comment is too long."_s);
    EXPECT_EQ(rowIds(), before);

    // Taken without a body: the first page again, which holds it.
    jira.setRoutes({Route::json("POST", kObjectActivityComment, 204, QByteArray()), page(0, pageJson(0, 3, 3))});
    jira.clearRequests();
    ASSERT_TRUE(tab.sendComment(u"third"_s));
    ASSERT_TRUE(waitUntil([&] { return sent.count() == 2 && settled() && !startAts().isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(startAts(), (QStringList{u"0"_s}));
}

TEST(ObjectActivityLinksTest, hiddenKindsCountTheKindsFilteredOut)
{
    EXPECT_EQ(ObjectActivityTabController::hiddenKinds(true, false), 1);
    EXPECT_EQ(ObjectActivityTabController::hiddenKinds(false, false), 2);
    EXPECT_EQ(ObjectActivityTabController::hiddenKinds(true, true), 0);
}

} // namespace object_activity_bloc_test
