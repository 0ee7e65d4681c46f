// HomeScreenBloc: every stored home-page selection and its fallback, pages
// set by other screens, and the Tempo trackers.

#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/home_screen/bloc/home_shell.h"
#include "tests/support/analytics_recorder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace home_screen_bloc_test {

using namespace orvane;
using namespace orvane::home;
using namespace orvane::test;
using orvane::local_data::User;
using namespace Qt::Literals::StringLiterals;

namespace {

class HomeScreenBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        local_data::PreferenceStore::reload();
        user.baseUrl = u"https://demo.example"_s;
        user.username = u"ann"_s;
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = [this]() -> std::optional<User> { return user; };
        local_data::SharedPreferenceWrapper::setContext(context);
        bloc = std::make_unique<HomeScreenBloc>();
        QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged,
                         [this] { kinds << bloc->stateMap()["kind"].toString(); });
    }
    void TearDown() override
    {
        bloc.reset();
        for (const QString &kind : std::as_const(registered))
            HomePageBuilder::unregisterKind(kind);
        local_data::SharedPreferenceWrapper::setContext({});
    }

    void registerPage(const QString &kind, std::function<HomePage(const HomePageBuilder::Values &)> builder = {})
    {
        registered << kind;
        if (!builder)
            builder = [kind](const HomePageBuilder::Values &) {
                return HomePage{kind, QUrl(u"qrc:/pages/"_s + kind + u".qml"_s), {}, kind};
            };
        HomePageBuilder::registerKind(kind, builder);
    }

    HomePage restored()
    {
        bloc->add(GetHomePageSelection{});
        EXPECT_TRUE(std::holds_alternative<HomeScreenLoadedState>(bloc->state()));
        return std::get<HomeScreenLoadedState>(bloc->state()).homePage;
    }

    User user;
    std::unique_ptr<HomeScreenBloc> bloc;
    QStringList kinds;
    QStringList registered;
};

const QString kAssignedJql = u"assignee = currentUser() order by created DESC"_s;

} // namespace

TEST_F(HomeScreenBlocTest, everyStoredSelectionRestoresItsPageOrTheAssignedList)
{
    const HomePage fallback = HomePageBuilder::fallback();
    EXPECT_EQ(fallback.properties.value(u"title"_s), u"assignedToMe"_s);
    EXPECT_EQ(fallback.properties.value(u"jql"_s), kAssignedJql);
    EXPECT_EQ(fallback.key, kAssignedJql);

    // Nothing stored: the assigned-to-me list.
    EXPECT_EQ(restored(), HomePageBuilder::issueList(u"assignedToMe"_s, kAssignedJql, kAssignedJql));

    struct Case {
        QString stored;
        QString projectTypeKey;
        QString expectedKind; // "issueList", or the registered kind
        QString expectedTitle;
        QString expectedKey;
    };
    const QString jql = u"project = DEMO"_s;
    const QList<Case> lists{
        {u"Dynamic"_s, {}, u"issueList"_s, u"Dynamic"_s, jql},
        {u"assignedToMe"_s, {}, u"issueList"_s, u"assignedToMe"_s, jql},
        {u"reportedByMe"_s, {}, u"issueList"_s, u"reportedByMe"_s, jql},
        {u"recentlyViewed"_s, {}, u"issueList"_s, u"recentlyViewed"_s, jql},
        {u"watchedByMe"_s, {}, u"issueList"_s, u"watchedByMe"_s, jql},
        {u"JQL"_s, {}, u"issueList"_s, u"JQL"_s, jql},
        {u"SingleFilter"_s, u"software"_s, u"issueList"_s, u"My filter"_s, u"My filter"_s},
        {u"SingleProject"_s, u"software"_s, u"issueList"_s, u"My filter"_s, u"My filter"_s},
        {u"somethingNew"_s, {}, u"issueList"_s, u"somethingNew"_s, jql},
    };
    QStringList elsewhere = HomePageBuilder::registeredElsewhere();
    ASSERT_EQ(elsewhere.size(), 11);
    for (const auto &c : lists) {
        local_data::HomePageSelectionArgs args;
        args.title = u"My filter"_s;
        args.jql = jql;
        args.projectTypeKey = c.projectTypeKey;
        local_data::SharedPreferenceWrapper::setHomePageSelections(c.stored, args);
        const HomePage page = restored();
        EXPECT_EQ(page.kind, c.expectedKind) << c.stored.toStdString();
        EXPECT_EQ(page.properties.value(u"title"_s), c.expectedTitle) << c.stored.toStdString();
        EXPECT_EQ(page.properties.value(u"jql"_s), jql) << c.stored.toStdString();
        EXPECT_EQ(page.properties.value(u"skipHomePageSave"_s), false);
        EXPECT_EQ(page.key, c.expectedKey) << c.stored.toStdString();
    }

    // The eleven pages of other areas and Product Discovery: the fallback
    // until an area registers its page, then that page.
    elsewhere << u"SingleProject"_s;
    for (const QString &stored : std::as_const(elsewhere)) {
        local_data::HomePageSelectionArgs args;
        args.title = u"Board"_s;
        args.jql = jql;
        if (stored == u"SingleProject"_s)
            args.projectTypeKey = u"product_discovery"_s;
        local_data::SharedPreferenceWrapper::setHomePageSelections(stored, args);
        EXPECT_EQ(restored(), fallback) << stored.toStdString();
        const QString kind = stored == u"SingleProject"_s ? HomePageBuilder::productDiscoveryKind() : stored;
        registerPage(kind);
        EXPECT_EQ(restored().kind, kind) << stored.toStdString();
    }
}

TEST_F(HomeScreenBlocTest, aRestoreThatFailsFallsBackUnlessAPageWasSetMeanwhile)
{
    registerPage(u"SingleSchema"_s, [](const HomePageBuilder::Values &) -> HomePage {
        throw std::runtime_error("the stored schema does not decode");
    });
    local_data::SharedPreferenceWrapper::setHomePageSelections(u"SingleSchema"_s, {});
    EXPECT_EQ(restored(), HomePageBuilder::fallback());

    // A page set by another screen stays when the next restore fails.
    registerPage(u"boards"_s);
    const HomePage boards{u"boards"_s, QUrl(u"qrc:/pages/boards.qml"_s), {}, u"b"_s};
    bloc->add(SetHomeScreen{boards});
    EXPECT_EQ(std::get<HomeScreenLoadedState>(bloc->state()).homePage, boards);
    kinds.clear();
    bloc->add(SetHomeScreen{boards});
    EXPECT_TRUE(kinds.isEmpty()); // the same page again: an equal state

    // A page of a kind nobody registered is ignored.
    bloc->add(SetHomeScreen{HomePage{u"nobody"_s, QUrl(u"qrc:/x.qml"_s), {}, {}}});
    EXPECT_EQ(std::get<HomeScreenLoadedState>(bloc->state()).homePage, boards);
}

TEST_F(HomeScreenBlocTest, loadingOnlyEmitsOneInitialState)
{
    bloc->add(GetHomePageSelection{});
    kinds.clear();
    bloc->add(GetHomePageSelection{true});
    EXPECT_EQ(kinds, QStringList{u"HomeScreenInitial"_s});
    kinds.clear();
    bloc->add(GetHomePageSelection{});
    EXPECT_EQ(kinds, (QStringList{u"HomeScreenLoadedState"_s}));
    EXPECT_EQ(std::get<HomeScreenLoadedState>(bloc->state()).badgeText, u"0"_s);
    EXPECT_EQ(HomeScreenBloc::badgeTextFor(9), u"9"_s);
    EXPECT_EQ(HomeScreenBloc::badgeTextFor(12), u"9+"_s);
}

TEST_F(HomeScreenBlocTest, trackersStartOncePerIssueAndPauseFreezesTheTime)
{
    registerPage(HomePageBuilder::tempoMenuKind());
    registerPage(HomePageBuilder::logTempoTimeKind());
    bloc->add(GetHomePageSelection{});
    const HomePage home = bloc->currentHomePage();

    kinds.clear();
    bloc->add(StartIssueTracking{u"DEMO-1"_s, std::nullopt, QDateTime::currentDateTime()});
    EXPECT_EQ(kinds, (QStringList{u"HomeScreenInitial"_s, u"HomeScreenLoadedState"_s}));
    auto s = std::get<HomeScreenLoadedState>(bloc->state());
    EXPECT_EQ(s.homePage.kind, HomePageBuilder::tempoMenuKind());
    EXPECT_EQ(s.trackerIssueKey, u"DEMO-1"_s);
    EXPECT_EQ(s.isTrackerRunning, true);
    EXPECT_EQ(bloc->currentHomePage(), home);

    kinds.clear();
    bloc->add(StartIssueTracking{u"DEMO-1"_s, u"again"_s, QDateTime::currentDateTime()});
    EXPECT_TRUE(kinds.isEmpty());
    EXPECT_EQ(bloc->trackerCount(), 1);

    bloc->add(StartIssueTracking{u"DEMO-2"_s, u"Review"_s, QDateTime::currentDateTime()});
    EXPECT_EQ(bloc->currentTrackerIndex(), 1);
    EXPECT_EQ(std::get<HomeScreenLoadedState>(bloc->state()).trackerDescription, u"Review"_s);

    spin(60);
    bloc->add(PauseIssueTracking{u"DEMO-1"_s, u""_s, QDateTime::currentDateTime()});
    s = std::get<HomeScreenLoadedState>(bloc->state());
    EXPECT_EQ(s.homePage.kind, HomePageBuilder::logTempoTimeKind());
    EXPECT_EQ(s.trackerIssueKey, u"DEMO-1"_s);
    EXPECT_EQ(s.isTrackerRunning, false);
    ASSERT_TRUE(s.tracker);
    const qint64 frozen = s.tracker->elapsedMs();
    EXPECT_GE(frozen, 50);
    spin(40);
    EXPECT_EQ(s.tracker->elapsedMs(), frozen);

    kinds.clear();
    bloc->add(PauseIssueTracking{u"NONE-1"_s, u""_s, QDateTime::currentDateTime()});
    EXPECT_TRUE(kinds.isEmpty());
}

TEST(TrackerStopwatch, formatsHoursMinutesSecondsAndHundredths)
{
    EXPECT_EQ(TrackerStopwatch::format(3723450), u"01:02:03.45"_s);
    EXPECT_EQ(TrackerStopwatch::format(0), u"00:00:00.00"_s);
    EXPECT_EQ(TrackerStopwatch::format(100 * 3600000LL + 59999), u"100:00:59.99"_s);
}

TEST(HomeShell, pagesAndSizeClass)
{
    const QList<std::pair<int, int>> toPage{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 0}, {-1, 0}};
    for (const auto &[index, page] : toPage)
        EXPECT_EQ(HomeShell::fromIndexToPage(index), page) << index;
    EXPECT_EQ(HomeShell::fromPageToIndex(HomeShell::Settings), 2);
    EXPECT_TRUE(HomeShell::isWide(1000, 800));
    EXPECT_FALSE(HomeShell::isWide(500, 800));
    EXPECT_FALSE(HomeShell::isWide(600, 900));
    EXPECT_TRUE(HomeShell::isWide(601, 900));
}

TEST(HomeShell, aTapLogsTheEventOfThePageItShows)
{
    orvane::test::AnalyticsRecorder events;
    const QList<std::pair<int, QString>> taps{{0, u"homepage"_s}, {1, u"SearchPage"_s}, {3, u"settingsPage"_s}};
    for (const auto &[index, event] : taps) {
        events.clear();
        EXPECT_EQ(HomeShell::itemTapped(index), HomeShell::fromIndexToPage(index)) << index;
        EXPECT_EQ(events.count(event), 1) << index;
        EXPECT_EQ(events.names().size(), 1) << index;
    }
}

} // namespace home_screen_bloc_test
