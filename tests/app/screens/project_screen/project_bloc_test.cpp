// The project list's bloc: the site's projects with their type marks, the
// search by name or key after its wait, the recent projects kept per account
// (two accounts on one site), a name too long for the store, and the page a
// tap puts into the home tab.

#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/bloc/app_bloc_values.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/project_screen/bloc/project_bloc.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace project_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::projects;
using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds a site's project JSON to the project list bloc and follows it into the row models, the
// home tab and the local database. A request or search fills the main model; a tap sets the page
// of the registry's home bloc and writes a record, which comes back through a database watch into
// the recent model. The database, the current user id and the bloc registry are app-wide, so the
// fixture sets them before the bloc exists and takes them down after it. Rows are opened by index,
// which makes the order of the projects below part of the tests.
QByteArray projects(const QString &longName)
{
    return (uR"([{"self":"SITE/rest/api/2/project/10000","id":"10000","key":"DEMO","name":"Demo project",
                  "projectTypeKey":"software","lead":{"displayName":"Dana Mercer"},
                  "avatarUrls":{"48x48":"SITE/avatar/xsmall/1.png"}},
                 {"self":"SITE/rest/api/2/project/10001","id":"10001","key":"OPS","name":"Operations",
                  "projectTypeKey":"service_desk","lead":{"displayName":"Lee"},"avatarUrls":{"48x48":"SITE/a.png"}},
                 {"self":"SITE/rest/api/2/project/10002","id":"10002","key":"IDEA","name":"Ideas",
                  "projectTypeKey":"product_discovery","lead":{"displayName":"Mia"},"avatarUrls":{"48x48":"SITE/i.png"}},
                 {"self":"SITE/rest/api/2/project/10003","id":"10003","key":"LONG","name":")"_s
            + longName + uR"(","projectTypeKey":"software","lead":{"displayName":"Kai"},"avatarUrls":{"48x48":"SITE/l.png"}}])"_s)
        .toUtf8();
}

// Covers uneven type data: software has an encoded icon, service_desk an empty one, and
// product_discovery no entry. Projects of all three types must still be listed.
const QByteArray kProjectTypes =
    R"([{"key":"software","formattedKey":"Software","icon":"PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciLz4="},
        {"key":"service_desk","formattedKey":"Service","icon":""}])";

class ProjectBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        database = openTestDatabase();
        // The app keeps a plain pointer while the fixture owns the database, so TearDown clears
        // the pointer before it destroys the object.
        AppBlocValues::setAppDatabaseForTests(database.get());
        AppBlocValues::setCurrentUserId(1);
        // At 101 characters the name is too long to be recorded as a recent project, yet it must
        // still be listed and opened.
        longName = QString(101, u'n');
        QByteArray body = projects(longName);
        // The fake site's address is known only at run time, so the placeholder is filled in here.
        body.replace("SITE", jira.httpUrl().toUtf8());
        jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/api/2/project/type"_s, 200, kProjectTypes),
                        fake::Route::json(u"GET"_s, u"/rest/api/2/project"_s, 200, body)});
        bloc = std::make_unique<ProjectBloc>();
        // Short enough for a quick test, yet long enough for the loading state to be seen before a
        // search delivers its rows.
        bloc->setSearchDelay(std::chrono::milliseconds(200));
        // The testers listen to both models throughout each test and abort on inconsistent row
        // signals or indexes, even where a test checks only the final keys.
        testers.push_back(std::make_unique<QAbstractItemModelTester>(bloc->projects(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(bloc->recentProjects(), QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    void TearDown() override
    {
        // The testers watch models that belong to the bloc, so they go first. The bloc goes next,
        // while the database and the user id it works with are still in place.
        testers.clear();
        bloc.reset();
        if (auto *registry = BlocRegistry::instance())
            registry->resetForTests();
        AppBlocValues::setCurrentUserId(std::nullopt);
        AppBlocValues::setAppDatabaseForTests(nullptr);
        database.reset();
        FakeSiteTest::TearDown();
    }
    // Keeps the model's order, so comparing the result checks the sorting as well as the content.
    QStringList keys(const ProjectRowsModel *model) const
    {
        QStringList out;
        for (const auto &r : model->rows())
            out << r.key;
        return out;
    }
    // Returns at once if the state is already ProjectsLoaded. After a search it is useful only
    // because searchProjectList leaves that state before it returns.
    bool loaded()
    {
        return waitUntil([&] { return std::holds_alternative<ProjectsLoaded>(bloc->state()); }, std::chrono::seconds(10));
    }
    home::HomePage homePage()
    {
        return BlocRegistry::instance()->homeScreenBloc()->currentHomePage();
    }
    std::unique_ptr<local_data::AppDatabase> database;
    std::unique_ptr<ProjectBloc> bloc;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    QString longName;
};

} // namespace

TEST_F(ProjectBlocTest, aProjectThatCannotBeReadIsNamedAndTheOthersShow)
{
    QByteArray body = projects(u"Long"_s);
    // Only the lead of OPS changes from an object to a plain string. The text must match the JSON
    // above exactly, or nothing is replaced and OPS loads normally.
    body.replace(R"("lead":{"displayName":"Lee"})", R"("lead":"Lee")");
    body.replace("SITE", jira.httpUrl().toUtf8());
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/api/2/project/type"_s, 200, kProjectTypes),
                    fake::Route::json(u"GET"_s, u"/rest/api/2/project"_s, 200, body)});
    bloc->requestProject();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(keys(bloc->projects()), (QStringList{u"DEMO"_s, u"IDEA"_s, u"LONG"_s}));
    EXPECT_EQ(bloc->unreadable(), QStringList{u"OPS"_s});
}

TEST_F(ProjectBlocTest, listsTheSiteProjectsAndSearchesNameOrKeyAfterTheWait)
{
    bloc->requestProject();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(keys(bloc->projects()), (QStringList{u"DEMO"_s, u"OPS"_s, u"IDEA"_s, u"LONG"_s}));
    EXPECT_EQ(bloc->projects()->rows().at(0).typeMark, u"<svg xmlns=\"http://www.w3.org/2000/svg\"/>"_s);
    EXPECT_EQ(bloc->projects()->rows().at(0).leadName, u"Dana Mercer"_s);
    EXPECT_EQ(bloc->projects()->rows().at(0).id, 10000);
    // The site's address says xsmall; the role hands out the same avatar in a larger size.
    EXPECT_TRUE(bloc->projects()->index(0).data(ProjectRowsModel::AvatarUrlRole).toString().contains(u"xxxlarge"_s));
    // The project list must be the last request sent, after the one for the types.
    const auto request = jira.requests().last();
    EXPECT_EQ(request.queryValue(u"expand"_s), u"description,lead,url,projectKeys"_s);

    // Matches "Operations" without regard to case. The key OPS does not contain "ope", so this hit
    // can come from the name alone.
    bloc->searchProjectList(u"oPe"_s); // the name
    // Checked without waiting: the loading state is set at the call and not after the delay.
    EXPECT_TRUE(std::holds_alternative<ProjectsLoading>(bloc->state()));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(keys(bloc->projects()), QStringList{u"OPS"_s});
    bloc->searchProjectList(u"dem"_s); // the key (and the name)
    ASSERT_TRUE(loaded());
    EXPECT_EQ(keys(bloc->projects()), QStringList{u"DEMO"_s});
    // An empty search removes the filter and brings back all four projects.
    bloc->searchProjectList(QString());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(bloc->projects()->rowCount(), 4);

    // A failing request: the error state.
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/api/2/project/type"_s, 500, "{}")});
    bloc->requestProject();
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<ProjectsError>(bloc->state()); }));
}

TEST_F(ProjectBlocTest, aTapRecordsTheProjectForThisAccountOnlyAndOpensItsList)
{
    // Started before the first tap, so the new record reaches the recent model through the watch.
    bloc->watchRecentProjects();
    bloc->requestProject();
    ASSERT_TRUE(loaded());
    // The index counts rows of the main list when the flag is false and of the recent list when it
    // is true.
    bloc->openProject(0, false);
    ASSERT_TRUE(waitUntil([&] { return keys(bloc->recentProjects()) == QStringList{u"DEMO"_s}; }));
    EXPECT_EQ(homePage().properties.value(u"jql"_s), u"project = \"DEMO\""_s);
    EXPECT_EQ(homePage().properties.value(u"title"_s), u"Demo project"_s);
    // The same tap also writes a general recent item, whose key has the form project=KEY.
    const auto items = runTask(database->getAllRecentItems(1)->first());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).itemKeys, u"project=DEMO"_s);
    EXPECT_EQ(items.at(0).itemType, u"project"_s);

    // Opening it again refreshes the record instead of adding one.
    spin(10);
    bloc->openProject(1, false);
    ASSERT_TRUE(waitUntil([&] { return keys(bloc->recentProjects()) == QStringList{u"OPS"_s, u"DEMO"_s}; }));
    // Time passes between two taps so that the later record really is newer; the expected order is
    // newest first.
    spin(10);
    // Recent is now OPS, DEMO, so index 1 is DEMO. In the main list the same index would open OPS.
    bloc->openProject(1, true); // DEMO from the recent section
    ASSERT_TRUE(waitUntil([&] { return keys(bloc->recentProjects()) == QStringList{u"DEMO"_s, u"OPS"_s}; }));

    // A second account on the same site opens DEMO: both accounts keep their own records.
    AppBlocValues::setCurrentUserId(2);
    // The watch is started again after the user id changes; the first account's two rows then
    // leave the model.
    bloc->watchRecentProjects();
    EXPECT_TRUE(waitUntil([&] { return bloc->recentProjects()->rowCount() == 0; }));
    bloc->openProject(0, false);
    ASSERT_TRUE(waitUntil([&] { return keys(bloc->recentProjects()) == QStringList{u"DEMO"_s}; }));
    // The first account still has OPS and DEMO, so the second account's tap on DEMO neither
    // replaced nor removed its record.
    EXPECT_EQ(runTask(database->getAllRecentProjects(1)->first()).size(), 2);
}

TEST_F(ProjectBlocTest, aLongNameIsNotRecordedButOpensAndDiscoveryOpensItsScreen)
{
    // The app registers the Product Discovery page when it starts.
    jpd_screen::JpdScreenController::registerHomePage();
    bloc->watchRecentProjects();
    bloc->requestProject();
    ASSERT_TRUE(loaded());
    bloc->openProject(3, false);
    ASSERT_TRUE(waitUntil([&] { return homePage().properties.value(u"title"_s) == longName; }));
    // That something does not happen cannot be waited for, so a write gets 300 ms to appear before
    // the list is checked for being empty.
    spin(300);
    EXPECT_EQ(bloc->recentProjects()->rowCount(), 0);

    // Row 2 is IDEA, whose product_discovery type leads to a different kind of home page, given
    // the project's id instead of a query.
    bloc->openProject(2, false);
    ASSERT_TRUE(waitUntil([&] { return homePage().kind == home::HomePageBuilder::productDiscoveryKind(); }));
    EXPECT_EQ(homePage().properties.value(u"projectId"_s).toLongLong(), 10002);
    ASSERT_TRUE(waitUntil([&] { return keys(bloc->recentProjects()) == QStringList{u"IDEA"_s}; }));
    // value(0) gives a default item for an empty list, so a missing record fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(runTask(database->getAllRecentItems(1)->first()).value(0).projectType, u"product_discovery"_s);
}

} // namespace project_bloc_test
