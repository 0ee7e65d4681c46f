#include "app/network/responses/votes.h"
#include "app/network/responses/watchers.h"

#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace votes_watchers_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::responses;
using namespace orvane::test::responses;
using orvane::test::readFixture;

namespace {

// Every member of a user, beyond what equality looks at.
void expectSameUsers(const QList<jira_user::Voter> &a, const QList<jira_user::Voter> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].toJson(), b[i].toJson()) << i;
}

} // namespace

TEST(VotesModel, votersRoundTrip)
{
    for (const auto &file : {u"responses/data_center/voters.json"_s, u"responses/cloud/votes.json"_s}) {
        const auto body = readAs(readFixture(file), votes::VotersResponse::fromJson);
        const auto again = readAs(body.toJson().serialize(), votes::VotersResponse::fromJson);
        EXPECT_EQ(again, body) << file.toStdString();
        expectSameUsers(again.voters, body.voters);
    }
    const auto dc = readAs(readFixture(u"responses/data_center/voters.json"_s), votes::VotersResponse::fromJson);
    ASSERT_EQ(dc.voters.size(), 2);
    EXPECT_EQ(dc.voters[1].name, u"ptan"_s);
    EXPECT_FALSE(dc.voters[0].emailAddress); // a voter never keeps it
    EXPECT_EQ(dc.votes, 2);
}

TEST(VotesModel, issueVotesWithoutVotersAndCopies)
{
    const auto v = readAs(R"({"self": "v", "votes": 4, "hasVoted": false})", votes::Votes::fromJson);
    EXPECT_TRUE(v.voters.isEmpty());
    EXPECT_EQ(v.votes, 4);
    EXPECT_EQ(v.toJson(), jsonOf(R"({"self": "v", "votes": 4, "hasVoted": false, "voters": []})"));

    jira_user::Voter me;
    me.self = u"u/1"_s;
    const auto voted = v.copyWith(true, {me}, 5);
    EXPECT_EQ(voted.self, u"v"_s);
    EXPECT_EQ(voted.hasVoted, true);
    EXPECT_EQ(voted.votes, 5);
    EXPECT_EQ(voted.voters.size(), 1);

    EXPECT_EQ(errorOf(R"({"voters": {}})", votes::Votes::fromJson), u"voters: expected list, found object"_s);
    EXPECT_EQ(errorOf(R"({"voters": [{"self": "u"}]})", votes::VotersResponse::fromJson),
              u"voters[0].avatarUrls: required member is missing"_s);
}

TEST(WatchersModel, dataCenterBodyRoundTrip)
{
    const auto body = readAs(readFixture(u"responses/data_center/watchers.json"_s), watchers::WatchersResponse::fromJson);
    ASSERT_EQ(body.watchers.size(), 2);
    EXPECT_EQ(body.watchers[0].timeZone, u"Europe/Warsaw"_s);
    EXPECT_FALSE(body.watchers[0].isWatching);
    const auto written = body.toJson();
    EXPECT_EQ(readAs(written.serialize(), watchers::WatchersResponse::fromJson), body);
    const auto keys = [](const orvane::json::JsonValue &v) {
        QStringList out;
        v.node().forEachMember([&](std::string_view k, const orvane::json::Node &) {
            out << QString::fromUtf8(k.data(), qsizetype(k.size()));
        });
        return out;
    };
    EXPECT_EQ(keys(written), (QStringList{u"self"_s, u"isWatching"_s, u"watchCount"_s, u"watchers"_s}));
    EXPECT_EQ(keys(readAs(R"({})", watchers::Watches::fromJson).toJson()),
              (QStringList{u"self"_s, u"watchCount"_s, u"isWatching"_s, u"watchers"_s}));
}

TEST(WatchersModel, copies)
{
    const auto body = readAs(R"({"isWatching": false, "watchers": []})", watchers::WatchersResponse::fromJson);
    EXPECT_FALSE(body.watchCount);
    jira_user::Watcher me;
    me.self = u"u/1"_s;
    const auto copy = body.copyWith(true, {me});
    EXPECT_FALSE(copy.watchCount); // the count is taken over, absent included
    EXPECT_EQ(copy.isWatching, true);
    EXPECT_EQ(copy.watchers.size(), 1);
    EXPECT_EQ(body.copyWith(true, {me}, 1).watchCount, 1);

    const auto watches = readAs(readFixture(u"responses/data_center/watchers.json"_s), watchers::Watches::fromJson);
    const auto unwatched = watches.copyWith(false, 1);
    EXPECT_EQ(unwatched.watchers, watches.watchers);
    EXPECT_EQ(unwatched.watchCount, 1);
    EXPECT_TRUE(watches.copyWith(false, 0, QList<jira_user::Watcher>{}).watchers.isEmpty());
}

TEST(WatchersModel, aWatcherWithoutPicturesIsStillAWatcher)
{
    // Jira's Cloud example lists its watcher without avatar URLs; the answer
    // is read whole, so the watchers section is not left empty.
    const auto body = readAs(readFixture(u"responses/cloud/watchers.json"_s), watchers::WatchersResponse::fromJson);
    ASSERT_EQ(body.watchers.size(), 1);
    EXPECT_EQ(body.watchers[0].displayName, u"Mia Krystof"_s);
    EXPECT_FALSE(body.watchers[0].avatarUrls);
    EXPECT_EQ(body.watchCount, 1);
    EXPECT_EQ(readAs(body.toJson().serialize(), watchers::WatchersResponse::fromJson), body);
    const auto watches = readAs(R"({"watchCount": 2, "watchers": [{"name": "noor"}, {"name": "lee", "avatarUrls": null}]})",
                                watchers::Watches::fromJson);
    EXPECT_EQ(watches.watchers.size(), 2);
}

TEST(WatchersModel, refusedBodies)
{
    EXPECT_EQ(errorOf(R"({"watchers": [{"avatarUrls": "p48"}]})", watchers::WatchersResponse::fromJson),
              u"watchers[0].avatarUrls: expected object, found text"_s);
    EXPECT_EQ(errorOf(R"({"watchers": "u"})", watchers::Watches::fromJson), u"watchers: expected list, found text"_s);
    EXPECT_EQ(errorOf(R"({"watchers": [1]})", watchers::Watches::fromJson), u"watchers[0]: expected object, found integer"_s);
    EXPECT_EQ(errorOf(R"({"watchCount": 1.0})", watchers::WatchersResponse::fromJson),
              u"watchCount: expected integer, found real"_s);
}

} // namespace votes_watchers_test
