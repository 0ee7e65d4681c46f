// The watchers bloc against the local fake Jira: paging in 50s, searches,
// watchers first, failed and superseded answers, adding and removing a
// watcher on both site kinds, the toasts and the rows model.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/app_localization/app_localization.h"
#include "app/screens/issue_watchers_screen/bloc/watchers_bloc.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace watchers_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::watchers;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

// A page of users named <prefix>0 … <prefix>n-1.
QByteArray watchersUsers(const QString &prefix, int n, int from = 0)
{
    QStringList rows;
    for (int i = from; i < from + n; ++i) {
        const QString name = prefix + QString::number(i);
        rows << uR"({"self":"http://s/u/%1","key":"%1","name":"%1","accountId":"acc-%1","displayName":"%2 %1"})"_s.arg(
            name, prefix == u"u"_s ? u"User"_s : u"Person"_s);
    }
    return (u"["_s + rows.join(u","_s) + u"]"_s).toUtf8();
}

QString T(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

Route search(const QString &api, const QString &param, const QString &query, int startAt, int status, QByteArray body,
             int delayMs = 0)
{
    Route r = Route::json(u"GET"_s, u"/rest/api/"_s + api + u"/user/search"_s, status, std::move(body));
    r.queryMatch = {{param, query}, {u"startAt"_s, QString::number(startAt)}, {u"maxResults"_s, u"50"_s}};
    r.delayMs = delayMs;
    return r;
}

class WatchersBlocTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        WatchersBloc::setToastSinkForTests([this](const QString &t) { toasts << t; });
    }
    void TearDown() override
    {
        WatchersBloc::setToastSinkForTests({});
        RestTest::TearDown();
    }

    void useSite(bool cloud)
    {
        network::ActiveAccount a = basicAccount(jira.httpUrl());
        a.isCloud = cloud;
        a.accountId = cloud ? u"acc-me"_s : QString();
        activate(a);
    }
    QString api() const { return network::CurrentAccount::get()->isCloud ? u"3"_s : u"2"_s; }
    QString param() const { return network::CurrentAccount::get()->isCloud ? u"query"_s : u"username"_s; }

    // The watchers of DEMO-1: u3 (a user of the first page) and Anna, who is no
    // user of any page. Jira always sends a watcher's avatar member.
    Route watchersRoute(int status = 200, int delayMs = 0) const
    {
        Route r = Route::json(u"GET"_s, u"/rest/api/"_s + api() + u"/issue/DEMO-1/watchers"_s, status,
                              R"({"isWatching":false,"watchCount":2,"watchers":[
                {"self":"http://s/u/u3","key":"u3","name":"u3","accountId":"acc-u3","displayName":"User u3","avatarUrls":{}},
                {"self":"http://s/u/anna","key":"anna","name":"anna","accountId":"acc-anna","displayName":"Anna Watcher",
                 "avatarUrls":{"48x48":"http://s/a/anna.png"}}]})");
        r.delayMs = delayMs;
        return r;
    }

    static QString kind(const WatchersBloc &b) { return b.stateMap().value(u"kind"_s).toString(); }
    bool settled(WatchersBloc &b)
    {
        return waitUntil([&] { const QString k = kind(b); return k != u"loading"_s && k != u"watcherLoading"_s && k != u"initial"_s; },
                         std::chrono::seconds(10));
    }
    static QStringList names(const QList<Watcher> &list)
    {
        QStringList out;
        for (const auto &w : list)
            out << w.name.value_or(QString());
        return out;
    }
    int searches(const QString &startAt) const
    {
        int n = 0;
        for (const auto &r : jira.requests())
            if (r.path.endsWith(u"/user/search"_s) && r.queryValue(u"startAt"_s) == startAt)
                ++n;
        return n;
    }

    fake::FakeJira jira;
    QStringList toasts;
};

} // namespace

TEST_F(WatchersBlocTest, aFullFirstPageKeepsPagingAndWatchersComeFirst)
{
    useSite(false);
    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 0, 200, watchersUsers(u"u"_s, 50)),
                    search(u"2"_s, u"username"_s, u"''"_s, 50, 200, watchersUsers(u"u"_s, 10, 50)), watchersRoute()});
    WatchersBloc bloc;
    QAbstractItemModelTester tester(bloc.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    bloc.initialize(u"DEMO-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    ASSERT_EQ(kind(bloc), u"loaded"_s);
    EXPECT_TRUE(bloc.hasMore());
    // The watchers first (u3 once, as a watcher), then the other 49 users.
    ASSERT_EQ(bloc.users().size(), 51);
    EXPECT_EQ(names(bloc.users()).mid(0, 3), (QStringList{u"u3"_s, u"anna"_s, u"u0"_s}));
    EXPECT_TRUE(bloc.users().first().isWatching);
    EXPECT_EQ(bloc.rows()->rowCount(), 51);
    EXPECT_TRUE(bloc.rows()->data(bloc.rows()->index(0), WatchersListModel::WatchingRole).toBool());

    // The next page appends; being shorter than 50 it ends paging.
    QSignalSpy inserted(bloc.rows(), &QAbstractItemModel::rowsInserted);
    bloc.fetchMore();
    ASSERT_TRUE(waitUntil([&] { return bloc.users().size() == 61; }));
    EXPECT_FALSE(bloc.hasMore());
    EXPECT_EQ(inserted.size(), 1);
    bloc.fetchMore();
    QTest::qWait(200);
    EXPECT_EQ(searches(u"100"_s), 0);

    // A new initialisation asks for pages again.
    bloc.initialize(u"DEMO-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    EXPECT_TRUE(bloc.hasMore());
}

TEST_F(WatchersBlocTest, eachAvatarAddressAsksForAPictureTheSiteServes)
{
    // An avatar address without a query keeps its path (a "&" there would change the file name); one
    // with a query asks for the PNG form after it.
    useSite(false);
    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 0, 200, "[]"),
                    Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1/watchers"_s, 200, R"({"watchCount":3,"watchers":[
                {"name":"anna","displayName":"Anna","avatarUrls":{"48x48":"http://s/images/anna.png"}},
                {"name":"bo","displayName":"Bo","avatarUrls":{"48x48":"http://s/secure/useravatar?ownerId=bo"}},
                {"name":"cy","displayName":"Cy","avatarUrls":{"48x48":"http://s/avatar/cy"}}]})")});
    WatchersBloc bloc;
    bloc.initialize(u"DEMO-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    ASSERT_EQ(bloc.rows()->rowCount(), 3);
    const QStringList expected{u"http://s/images/anna.png"_s, u"http://s/secure/useravatar?ownerId=bo&format=png"_s,
                               u"http://s/avatar/cy?format=png"_s};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bloc.rows()->data(bloc.rows()->index(i), WatchersListModel::AvatarRole).toString(), expected.at(i));
}

TEST_F(WatchersBlocTest, aSearchDoesNotTestItsLengthAndFetchingMoreBringsAllWatchersUp)
{
    useSite(true);
    jira.setRoutes({search(u"3"_s, u"query"_s, u"''"_s, 0, 200, watchersUsers(u"u"_s, 5)),
                    search(u"3"_s, u"query"_s, u"ann"_s, 0, 200, watchersUsers(u"p"_s, 2)),
                    search(u"3"_s, u"query"_s, u"ann"_s, 50, 200, "[]"),
                    search(u"3"_s, u"query"_s, u"nobody"_s, 0, 200, "[]"), watchersRoute()});
    WatchersBloc bloc;
    bloc.initialize(u"DEMO-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    EXPECT_FALSE(bloc.hasMore()); // 5 < 50

    bloc.search(u"ann"_s);
    ASSERT_TRUE(settled(bloc));
    // Only Anna of the watchers matches; the search leaves paging on.
    EXPECT_EQ(names(bloc.users()), (QStringList{u"anna"_s, u"p0"_s, u"p1"_s}));
    EXPECT_TRUE(bloc.hasMore());

    bloc.fetchMore();
    ASSERT_TRUE(waitUntil([&] { return !bloc.hasMore(); }));
    ASSERT_TRUE(settled(bloc));
    // After fetching more every watcher stands first, matching or not.
    EXPECT_EQ(names(bloc.users()), (QStringList{u"u3"_s, u"anna"_s, u"p0"_s, u"p1"_s}));
    EXPECT_EQ(searches(u"50"_s), 1);

    bloc.search(u"nobody"_s);
    ASSERT_TRUE(settled(bloc));
    EXPECT_EQ(kind(bloc), u"empty"_s);
}

TEST_F(WatchersBlocTest, aFailedPageIsAskedForAgain)
{
    useSite(false);
    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 0, 200, watchersUsers(u"u"_s, 50)),
                    search(u"2"_s, u"username"_s, u"''"_s, 50, 500, R"({"errorMessages":["down"]})"), watchersRoute()});
    WatchersBloc bloc;
    bloc.initialize(u"DEMO-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    bloc.fetchMore();
    ASSERT_TRUE(waitUntil([&] { return searches(u"50"_s) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return bloc.startAt() == 0; }));
    EXPECT_EQ(kind(bloc), u"loaded"_s);
    EXPECT_EQ(bloc.users().size(), 51);

    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 50, 200, watchersUsers(u"u"_s, 3, 50)), watchersRoute()});
    bloc.fetchMore();
    ASSERT_TRUE(waitUntil([&] { return bloc.users().size() == 54; }));
    EXPECT_EQ(searches(u"50"_s), 2);
    EXPECT_EQ(bloc.startAt(), 50);
}

TEST_F(WatchersBlocTest, aSlowInitialisationAnsweredAfterASearchIsDropped)
{
    useSite(false);
    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 0, 200, watchersUsers(u"u"_s, 5), 1500),
                    search(u"2"_s, u"username"_s, u"per"_s, 0, 200, watchersUsers(u"p"_s, 2)), watchersRoute(200, 1500)});
    WatchersBloc bloc;
    bloc.initialize(u"DEMO-1"_s, u""_s);
    bloc.search(u"per"_s);
    ASSERT_TRUE(waitUntil([&] { return kind(bloc) == u"loaded"_s; }));
    EXPECT_EQ(names(bloc.users()), (QStringList{u"p0"_s, u"p1"_s}));
    // The initialisation's answers arrive and change nothing.
    QTest::qWait(2000);
    EXPECT_EQ(names(bloc.users()), (QStringList{u"p0"_s, u"p1"_s}));
    EXPECT_EQ(bloc.query(), u"per"_s);
}

TEST_F(WatchersBlocTest, addAndRemoveSendTheSitesUserIdAndToast)
{
    for (const bool cloud : {true, false}) {
        SCOPED_TRACE(cloud ? "Cloud" : "Data Center");
        jira.clearRequests();
        useSite(cloud);
        toasts.clear();
        const QString path = u"/rest/api/"_s + api() + u"/issue/DEMO-1/watchers"_s;
        jira.setRoutes({search(api(), param(), u"''"_s, 0, 200, watchersUsers(u"u"_s, 5)), watchersRoute(),
                        Route::json(u"POST"_s, path, 204, ""), Route::json(u"DELETE"_s, path, 204, "")});
        WatchersBloc bloc;
        bloc.initialize(u"DEMO-1"_s, u""_s);
        ASSERT_TRUE(settled(bloc));
        ASSERT_EQ(kind(bloc), u"loaded"_s);
        // Row 2 is u0 (after the two watchers): add it.
        ASSERT_EQ(names(bloc.users()).mid(0, 3), (QStringList{u"u3"_s, u"anna"_s, u"u0"_s}));
        bloc.toggleRow(2);
        EXPECT_EQ(kind(bloc), u"watcherLoading"_s);
        EXPECT_TRUE(bloc.rows()->data(bloc.rows()->index(2), WatchersListModel::BusyRole).toBool());
        ASSERT_TRUE(settled(bloc));
        EXPECT_TRUE(bloc.users().at(2).isWatching);
        EXPECT_EQ(names(bloc.watchers()), (QStringList{u"u3"_s, u"anna"_s, u"u0"_s}));
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first(), u"User u0 now watches this issue"_s);
        // The page's result is the watcher list.
        const QVariantList result = bloc.stateMap().value(u"watchers"_s).toList();
        ASSERT_EQ(result.size(), 3);
        EXPECT_EQ(result.at(2).toMap().value(u"name"_s), u"u0"_s);

        // Remove u3 (row 0).
        bloc.toggleRow(0);
        ASSERT_TRUE(settled(bloc));
        EXPECT_FALSE(bloc.users().at(0).isWatching);
        EXPECT_EQ(names(bloc.watchers()), (QStringList{u"anna"_s, u"u0"_s}));
        ASSERT_EQ(toasts.size(), 2);
        EXPECT_EQ(toasts.last(), u"User u3 no longer watches this issue"_s);

        QString added, removedQuery;
        for (const auto &r : jira.requests()) {
            if (r.method == u"POST"_s)
                added = QString::fromUtf8(r.body);
            if (r.method == u"DELETE"_s)
                removedQuery = r.query;
        }
        EXPECT_EQ(added, cloud ? u"\"acc-u0\""_s : u"\"u0\""_s);
        EXPECT_EQ(removedQuery, cloud ? u"accountId=acc-u3"_s : u"username=u3"_s);
    }
}

TEST_F(WatchersBlocTest, aFailedAddChangesNothingAndToastsTheFailure)
{
    useSite(false);
    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 0, 200, watchersUsers(u"u"_s, 5)), watchersRoute(),
                    Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-1/watchers"_s, 500, R"({"errorMessages":["no"]})")});
    WatchersBloc bloc;
    bloc.initialize(u"DEMO-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    ASSERT_EQ(names(bloc.users()).mid(0, 3), (QStringList{u"u3"_s, u"anna"_s, u"u0"_s}));
    bloc.toggleRow(2);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 1; }));
    EXPECT_FALSE(bloc.users().at(2).isWatching);
    EXPECT_EQ(bloc.watchers().size(), 2);
    EXPECT_EQ(toasts.first(), QString(T(u"error"_s, u"Error"_s) + u", User u0 \n "_s +
                                          T(u"couldntBeAdded"_s, u"Couldn't be added"_s) + u": no"_s))
        << "the site's reason follows";
}

TEST_F(WatchersBlocTest, noRowsSurviveIntoAnotherOpening)
{
    useSite(false);
    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 0, 200, watchersUsers(u"u"_s, 5)), watchersRoute(),
                    Route::json(u"GET"_s, u"/rest/api/2/issue/OPS-1/watchers"_s, 200, R"({"watchers":[]})")});
    WatchersBloc bloc;
    QAbstractItemModelTester tester(bloc.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    bloc.initialize(u"DEMO-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    // u3 is a user of the page and a watcher: listed once.
    ASSERT_EQ(bloc.rows()->rowCount(), 6);

    // The next opening's user search fails: the error view only, no rows.
    jira.setRoutes({search(u"2"_s, u"username"_s, u"''"_s, 0, 500, "{}"),
                    Route::json(u"GET"_s, u"/rest/api/2/issue/OPS-1/watchers"_s, 200, R"({"watchers":[]})")});
    bloc.initialize(u"OPS-1"_s, u""_s);
    ASSERT_TRUE(settled(bloc));
    EXPECT_EQ(kind(bloc), u"error"_s);
    EXPECT_TRUE(bloc.users().isEmpty());
    EXPECT_TRUE(bloc.watchers().isEmpty());
    EXPECT_EQ(bloc.rows()->rowCount(), 0);
    EXPECT_EQ(bloc.issueKey(), u"OPS-1"_s);
}

} // namespace watchers_bloc_test
