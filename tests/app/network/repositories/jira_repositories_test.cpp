// The repository facade: it forwards, and offers each issue type name once.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/config_manager/config_manager.h"
#include "app/network/repositories/jira_repositories.h"

namespace jira_repositories_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;
using orvane::responses::advanced_search_type::AdvancedSearchType;

namespace {

AdvancedSearchType type(const char *id, std::optional<QString> name)
{
    AdvancedSearchType t;
    t.id = QString::fromUtf8(id);
    t.name = std::move(name);
    return t;
}

TEST(JiraRepositoriesTest, issueTypesAreKeptOncePerNameInTheirOrder)
{
    const QList<AdvancedSearchType> received = {type("1", u"Bug"_qs), type("2", u"Task"_qs), type("3", u"Bug"_qs),
                                                type("4", std::nullopt), type("5", std::nullopt), type("6", u"bug"_qs)};
    const auto kept = JiraRepositories::distinctIssueTypes(received);
    QStringList ids;
    for (const auto &t : kept)
        ids << *t.id;
    EXPECT_EQ(ids, (QStringList{"1", "2", "4", "6"}));
}

class JiraRepositoriesForwardTest : public RequestPinTest
{
};

TEST_F(JiraRepositoriesForwardTest, forwardsToTheAreaCalls)
{
    useAccount(false);
    jira.setRoutes({
        Route::json("GET", "/rest/greenhopper/1.0/rapidviews/viewsData", 200, R"({"views":[{"id":3}]})"),
        Route::json("GET", "/rest/api/1.0/menus/greenhopper_menu", 200, R"({"sections":[{"items":[{"id":"rapidb_lnk_3"}]}]})"),
        Route::json("POST", ConfigManager::instance().getConfig().serverAddonServletPath + u"notificationlist"_qs, 200,
                    R"({"data":{"total":1,"values":[{}]}})"),
        Route::json("PUT", "/rest/api/2/myself", 200, R"({"displayName":"Mia"})"),
    });
    JiraRepositories repositories;
    EXPECT_EQ(runTask(repositories.getBoards()).size(), 1);
    EXPECT_EQ(runTask(repositories.getRecentBoards()).first().id, u"3"_qs);
    EXPECT_EQ(runTask(repositories.getNotification(20)).size(), 1);
    EXPECT_EQ(runTask(repositories.updateUserInfo("m@x.y", "Mia", "pw")).displayName, u"Mia"_qs);
    const auto sent = jira.requests();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(QString::fromUtf8(sent.at(2).body), u"startAt=20&size=20&jiraUsername="_qs);
}

TEST_F(JiraRepositoriesForwardTest, issueTypesAndCommentsThroughTheFacade)
{
    useAccount(false);
    jira.setRoutes({
        Route::json("GET", "/rest/api/2/issuetype", 200,
                    R"([{"id":"1","name":"Bug"},{"id":"2","name":"Task"},{"id":"3","name":"Bug"}])"),
        Route::json("DELETE", "/rest/api/2/issue/KEY-1/comment/10", 204, ""),
    });
    JiraRepositories repositories;
    const auto types = runTask(repositories.getAdvancedSearchType());
    ASSERT_EQ(types.size(), 2); // one per name, in order
    EXPECT_EQ(*types.at(1).id, u"2"_qs);
    EXPECT_TRUE(runTask(repositories.deleteComment(u"KEY-1"_qs, u"10"_qs)));
    const auto sent = jira.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1).method, u"DELETE"_qs);
}

} // namespace

} // namespace jira_repositories_test
