#include "app/network/responses/jira_user.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <concepts>

namespace jira_user_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses::jira_user;
using namespace orvane::test::responses;

// Equality is per class: comparing two different roles does not compile.
static_assert(std::equality_comparable<JiraUser>);
static_assert(std::equality_comparable<Assignee>);
static_assert(!std::equality_comparable_with<JiraUser, Assignee>);
static_assert(!std::equality_comparable_with<Assignee, Reporter>);
static_assert(!std::equality_comparable_with<Voter, Watcher>);

TEST(JiraUserModel, readsAndWritesEveryMember)
{
    const auto user = readAs(orvane::test::readFixture(u"responses/cloud/myself.json"_s), JiraUser::fromJson);
    EXPECT_EQ(user.accountId, u"5b10a2844c20165700ede21g"_s);
    EXPECT_EQ(user.emailAddress, u"mia@example.com"_s);
    EXPECT_EQ(user.timeZone, u"Australia/Sydney"_s);
    EXPECT_EQ(user.active, true);
    EXPECT_EQ(user.key, QString());
    const auto written = user.toJson();
    EXPECT_EQ(readAs(written.serialize(), JiraUser::fromJson).avatarUrls, user.avatarUrls);
    EXPECT_EQ(written.node().optText("displayName"), u"Mia Krystof"_s);
}

TEST(JiraUserModel, emptyIsTheUnassignedEntry)
{
    EXPECT_EQ(JiraUser::empty().toJson(), jsonOf(R"({"self": null, "key": null, "displayName": "Unassigned",
        "accountId": "-1", "name": "-1", "emailAddress": null, "avatarUrls": null, "active": null,
        "timeZone": null})"));
}

TEST(JiraUserModel, equalityBySelfWithinAClass)
{
    EXPECT_EQ(JiraUser::empty(), readAs(R"({"displayName": "Someone"})", JiraUser::fromJson));
    const char *a = R"({"self": "u/1", "displayName": "A", "name": "a"})";
    const char *b = R"({"self": "u/1", "displayName": "B", "name": "b"})";
    EXPECT_EQ(readAs(a, JiraUser::fromJson), readAs(b, JiraUser::fromJson));
    EXPECT_EQ(readAs(a, Assignee::fromJson), readAs(b, Assignee::fromJson));
    EXPECT_NE(readAs(a, Author::fromJson), readAs(R"({"self": "u/2"})", Author::fromJson));
    // Voters and watchers also compare key and name.
    EXPECT_NE(readAs(R"({"self": "u/1", "name": "a", "avatarUrls": {}})", Voter::fromJson),
              readAs(R"({"self": "u/1", "name": "b", "avatarUrls": {}})", Voter::fromJson));
    EXPECT_EQ(readAs(R"({"self": "u/1", "avatarUrls": {}})", Voter::fromJson),
              readAs(R"({"self": "u/1", "displayName": "X", "avatarUrls": {}})", Voter::fromJson));
    EXPECT_NE(readAs(R"({"self": "u/1", "key": "k1", "avatarUrls": {}})", Watcher::fromJson),
              readAs(R"({"self": "u/1", "key": "k2", "avatarUrls": {}})", Watcher::fromJson));
}

TEST(JiraUserModel, rolesReadTheirOwnKeys)
{
    const auto onlyName = readAs(R"({"displayName": "Pat"})", Assignee::fromJson);
    EXPECT_EQ(onlyName.name, QString());
    EXPECT_EQ(onlyName.accountId, QString());
    EXPECT_EQ(onlyName.key, QString());

    const auto nullName = readAs(R"({"displayName": "Pat", "name": null})", Assignee::fromJson);
    EXPECT_FALSE(nullName.name);
    EXPECT_EQ(nullName.accountId, QString());

    // Reporter, creator and author never take the account id, whatever it holds.
    const char *withAccount = R"({"self": "u/1", "accountId": 12, "name": "pat"})";
    EXPECT_FALSE(readAs(withAccount, Reporter::fromJson).accountId);
    EXPECT_FALSE(readAs(withAccount, Creator::fromJson).accountId);
    EXPECT_FALSE(readAs(withAccount, Author::fromJson).accountId);
    EXPECT_EQ(readAs(R"({"accountId": "a-1"})", Reporter::fromJson).toJson().node().optText("accountId"),
              std::nullopt);

    const auto voter = readAs(R"({"self": "u/1", "accountId": "a-1", "emailAddress": "x@y", "timeZone": "UTC",
                                 "avatarUrls": {"48x48": "p48"}})",
                              Voter::fromJson);
    EXPECT_EQ(voter.key, QString());
    EXPECT_EQ(voter.name, QString());
    EXPECT_EQ(voter.accountId, u"a-1"_s);
    EXPECT_FALSE(voter.emailAddress);
    EXPECT_FALSE(voter.timeZone);

    const auto watcher = readAs(R"({"self": "u/1", "timeZone": "UTC", "avatarUrls": {}})", Watcher::fromJson);
    EXPECT_FALSE(watcher.isWatching);
    EXPECT_FALSE(watcher.key); // unlike a voter, a watcher leaves a missing key absent
}

TEST(JiraUserModel, refusedUsers)
{
    EXPECT_EQ(errorOf(R"({"self": "u/1"})", Voter::fromJson), u"avatarUrls: required member is missing"_s);
    EXPECT_EQ(errorOf(R"({"avatarUrls": "p48"})", JiraUser::fromJson), u"avatarUrls: expected object, found text"_s);
    EXPECT_EQ(errorOf(R"({"active": 1})", Assignee::fromJson), u"active: expected flag, found integer"_s);
    EXPECT_EQ(errorOf(R"({"name": 3})", Assignee::fromJson), u"name: expected text, found integer"_s);
    EXPECT_EQ(errorOf(R"({"avatarUrls": {"48x48": 48}})", JiraUser::fromJson),
              u"avatarUrls.48x48: expected text, found integer"_s);
    EXPECT_EQ(errorOf("[]", JiraUser::fromJson), u"expected object, found list"_s);
}

TEST(JiraUserModel, avatarUrlsKeepThreeSizes)
{
    const auto only16 = readAs(R"({"16x16": "p16"})", AvatarUrls::fromJson);
    EXPECT_EQ(only16, AvatarUrls{});
    const auto all = readAs(R"({"16x16": "p16", "32x32": "p32", "24x24": "p24", "48x48": "p48"})", AvatarUrls::fromJson);
    EXPECT_EQ(all.toJson(), jsonOf(R"({"48x48": "p48", "24x24": "p24", "32x32": "p32"})"));
}

TEST(JiraUserModel, watcherCopyChangesOnlyTheFlag)
{
    const auto watcher = readAs(R"({"self": "u/1", "name": "pat", "key": "k", "accountId": "a-1",
                                   "emailAddress": "p@x", "avatarUrls": {"48x48": "p48"}, "displayName": "Pat",
                                   "active": true, "timeZone": "UTC"})",
                                Watcher::fromJson);
    const Watcher copy = watcher.copyWith(true);
    EXPECT_TRUE(copy.isWatching);
    EXPECT_EQ(copy.accountId, u"a-1"_s);
    EXPECT_EQ(copy.timeZone, u"UTC"_s);
    EXPECT_EQ(copy.toJson(), watcher.toJson()); // the flag is not written
}

} // namespace jira_user_test
