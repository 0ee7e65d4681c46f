// The notification badge of the home state and the notification list's
// grouping by day, against the fake site's add-on servlet.

#include "app/config_manager/config_manager.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/notification_screen/bloc/notification_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace notification_badge_test {

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using orvane::local_data::User;

namespace {

// Drives the home bloc and the notification bloc against a fake HTTP site and checks both the
// state they publish and the requests they send. The fixture installs one user in the process-wide
// preference context, where the stored count lives. Each test sets the site's routes, adds an
// event and pumps until the state reaches its loaded alternative, then reads the recorded
// requests. A request count therefore means something only for the routes and events set just
// before it.
class NotificationBadgeTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        local_data::PreferenceStore::reload();
        user.baseUrl = jira.httpUrl();
        user.username = u"user"_s;
        local_data::SharedPreferenceWrapper::Context context;
        // The lambda captures the fixture and copies the user at each call, so the context must
        // not outlive the test. TearDown replaces it before the base class stops its own parts.
        context.currentUser = [this]() -> std::optional<User> { return user; };
        local_data::SharedPreferenceWrapper::setContext(context);
    }
    void TearDown() override
    {
        local_data::SharedPreferenceWrapper::setContext({});
        FakeSiteTest::TearDown();
    }
    // One helper builds the path for both the route and the request count, so the two cannot drift
    // apart.
    QString servlet() const { return ConfigManager::instance().getConfig().serverAddonServletPath + u"notificationlist"_s; }
    fake::Route listRoute(const QByteArray &body) const { return fake::Route::json(u"POST"_s, servlet(), 200, body); }

    // The wait uses EXPECT because ASSERT cannot be used in a function that returns a value. After
    // a timeout the text of whatever state is current is returned, and the caller's comparison
    // reports it as well.
    QString badge(home::HomeScreenBloc &bloc)
    {
        bloc.add(home::GetHomePageSelection{});
        EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<home::HomeScreenLoadedState>(bloc.state()); }));
        return bloc.stateMap().value(u"badgeText"_s).toString();
    }
    // Counts just the requests to the add-on path, as a bloc may ask the site for other things
    // too. Each comparison adds 0 or 1.
    int servletRequests() const
    {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.path == servlet();
        return n;
    }
    User user;
};

// The reply has a total but no values: total(14) gives "total":14 beside an empty list. A badge
// taken from the length of the list would show up as wrong.
QByteArray total(int n) { return QByteArray(R"({"data":{"total":)") + QByteArray::number(n) + R"(,"values":[]},"status":"ok"})"; }

} // namespace

TEST_F(NotificationBadgeTest, theBadgeComesFromTheStoreOrTheAddOnAndCloudAsksNothing)
{
    struct Case {
        const char *name;
        bool cloud;
        QString stored;
        int onServer;
        QString badge;
        int requests;
    };
    // A total of 14 is shortened to 9+, while 3 is shown as it is. A stored 5 wins over the 14 on
    // offer without a request, and Cloud shows 0 although the route would answer 14.
    const QList<Case> cases{{"Data Center, nothing stored, 14 on the add-on", false, {}, 14, u"9+"_s, 1},
                            {"Data Center, nothing stored, 3 on the add-on", false, {}, 3, u"3"_s, 1},
                            {"a stored count", false, u"5"_s, 14, u"5"_s, 0},
                            {"Cloud", true, {}, 14, u"0"_s, 0}};
    for (const auto &c : cases) {
        useSite(c.cloud);
        // Written on every pass, since an earlier pass may have left a count behind. A null string
        // stands for nothing stored.
        local_data::SharedPreferenceWrapper::setNotificationCount(c.stored);
        jira.setRoutes({listRoute(total(c.onServer))});
        jira.clearRequests();
        // A new bloc for each case; one already in the loaded state would end the wait before the
        // new event had been handled.
        home::HomeScreenBloc bloc;
        EXPECT_EQ(badge(bloc), c.badge) << c.name;
        EXPECT_EQ(servletRequests(), c.requests) << c.name;
    }
    // The first full restore's request carried the user name in the form.
    useSite(false);
    local_data::SharedPreferenceWrapper::setNotificationCount(QString());
    jira.setRoutes({listRoute(total(1))});
    jira.clearRequests();
    home::HomeScreenBloc bloc;
    badge(bloc);
    ASSERT_EQ(servletRequests(), 1);
    // The whole body is compared, so the order of the fields counts too. One entry is enough,
    // because the badge needs the total alone.
    EXPECT_EQ(jira.requests().last().body, QByteArray("startAt=0&size=1&jiraUsername=user"));

    // Zero and plus one are stored and shown.
    bloc.add(home::MakeNotificationCountZero{});
    // There is no wait between add and these checks, so both count events must have updated the
    // state and the store by the time add returns.
    EXPECT_EQ(bloc.stateMap().value(u"badgeText"_s).toString(), u"0"_s);
    EXPECT_EQ(local_data::SharedPreferenceWrapper::getNotificationCount(), u"0"_s);
    bloc.add(home::AddNotificationCountByOne{});
    EXPECT_EQ(bloc.stateMap().value(u"badgeText"_s).toString(), u"1"_s);
    EXPECT_EQ(local_data::SharedPreferenceWrapper::getNotificationCount(), u"1"_s);
}

TEST_F(NotificationBadgeTest, notificationsAreGroupedByLocalDateWithOneLookupPerIssue)
{
    // A fixed day keeps the grouping independent of the clock.
    const QDate today(2026, 12, 15);
    auto note = [](const QString &key, const QString &date) {
        return QJsonObject{{"IssueKey", key}, {"NotificationDate", date}, {"Message", "changed"}};
    };
    // One entry each for today, yesterday, an older day and tomorrow. The second is only 9 hours 1
    // minute before the first, so grouping by 24-hour age would put it under today.
    const QJsonArray values{note(u"DEMO-1"_s, u"2026-12-15 09:00"_s), note(u"demo-1"_s, u"2026-12-14 23:59"_s),
                            note(u"DEMO-2"_s, u"2026-12-01 10:00"_s), note(u"DEMO-9"_s, u"2026-12-16 08:00"_s)};
    const QByteArray page =
        QJsonDocument(QJsonObject{{"data", QJsonObject{{"total", 4}, {"values", values}}}}).toJson(QJsonDocument::Compact);
    // DEMO-2 comes without issue type and status, and DEMO-9 is not in the reply at all; neither
    // may stop the list from loading.
    const QByteArray found = R"({"issues":[{"id":"1","key":"DEMO-1","fields":{"summary":"First","issuetype":{"id":"1","iconUrl":"https://x.example/t.png"},"status":{"id":"3","name":"Open"}}},
                                           {"id":"2","key":"DEMO-2","fields":{"summary":"Second"}}],"total":2,"startAt":0,"maxResults":20})";
    jira.setRoutes({listRoute(page), fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, found)});

    notifications::NotificationBloc bloc;
    bloc.setTodayForTests(today);
    bloc.add(notifications::RequestNotification{});
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<notifications::NotificationLoaded>(bloc.state()); }));
    const auto &s = std::get<notifications::NotificationLoaded>(bloc.state());
    ASSERT_EQ(s.todayNotifications.size(), 1);
    ASSERT_EQ(s.yesterdayNotifications.size(), 1) << "less than a day old, yet yesterday";
    ASSERT_EQ(s.olderNotifications.size(), 1);
    EXPECT_EQ(s.todayNotifications.first().summary, u"First"_s);
    EXPECT_EQ(s.todayNotifications.first().issueTypeUrl, u"https://x.example/t.png"_s);
    EXPECT_EQ(s.yesterdayNotifications.first().summary, u"First"_s) << "keys compare without case";
    EXPECT_EQ(s.olderNotifications.first().summary, u"Second"_s);
    EXPECT_EQ(bloc.allNotifications().size(), 4) << "a later date is kept but not filed";

    QList<QJsonObject> searches;
    int pages = 0;
    for (const auto &r : jira.requests()) {
        if (r.path == u"/rest/api/2/search"_s)
            searches << QJsonDocument::fromJson(r.body).object();
        pages += r.path == servlet();
    }
    ASSERT_EQ(searches.size(), 1);
    // Both spellings of DEMO-1 are sent, in page order: case is ignored when issues are matched to
    // notifications, not when the query is built.
    EXPECT_EQ(searches.first().value("jql").toString(), u"key in (\"DEMO-1\",\"demo-1\",\"DEMO-2\",\"DEMO-9\")"_s);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(jira.requests().first().body.startsWith("startAt=0&"));

    // The next page starts at 20; a failed lookup still files the notifications.
    jira.setRoutes({listRoute(page), fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 500, "{}")});
    // The same page is served again, so today grows from 1 to 2. std::get throws on another
    // alternative, so the state has to stay NotificationLoaded while more is fetched.
    bloc.add(notifications::RequestMoreNotifications{});
    ASSERT_TRUE(waitUntil([&] {
        return std::get<notifications::NotificationLoaded>(bloc.state()).todayNotifications.size() == 2;
    }));
    EXPECT_EQ(bloc.notificationOffset(), 20);
    // The summary is dereferenced, so after a failed lookup it must hold an empty string and not
    // be unset.
    EXPECT_TRUE(std::get<notifications::NotificationLoaded>(bloc.state()).todayNotifications.last().summary->isEmpty());
}

} // namespace notification_badge_test
