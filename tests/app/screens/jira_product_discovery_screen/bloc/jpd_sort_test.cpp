// Sorting board cards: the keys of each kind, missing values, several
// levels with the rank deciding ties, and the rank order itself.

#include "app/screens/jira_product_discovery_screen/bloc/sort_bloc/sort_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/utilities_bloc/jpd_utilities.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace jpd_sort_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;

namespace {

QStringList sorted(JpdBoardState &state, ProjectField by, bool ascending)
{
    by->isAscending = ascending;
    state.sortingFields = {by};
    sortCardsFunc(state);
    return keysOf(state.shownCards);
}

} // namespace

// The rank order is a strict weak ordering: equal ranks compare as 0 both
// ways, so sorting never sees a card that is greater than itself.
TEST(JpdRankTest, ranksOrderByBucketThenText)
{
    const std::tuple<const char *, const char *, int> cases[] = {
        {"0|i0000f:", "0|i0000g:", -1}, {"1|a", "0|z", 1},   {"0|a", "0|a", 0},     {"2|a", "10|a", -1},
        {"0|Z", "0|a", -1},             {"0|ab", "0|abc", -1}, {"", "0|a", 1},       {"x|a", "0|a", 1},
        {"", "", 0},                    {"0|a", "0|a|b", -1},
    };
    for (const auto &[a, b, order] : cases) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        EXPECT_EQ(rankCompare(QString::fromUtf8(a), QString::fromUtf8(b)), order);
        EXPECT_EQ(rankCompare(QString::fromUtf8(b), QString::fromUtf8(a)), -order);
        EXPECT_EQ(rankLess(QString::fromUtf8(a), QString::fromUtf8(b)), order < 0);
    }
}

TEST(JpdSortTest, missingValuesGoWhereEachKindPutsThem)
{
    auto slider = field(R"({"key": "s", "type": "jira.polaris:slider"})");
    auto select = field(R"({"key": "p", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select"})");
    auto people = field(R"({"key": "assignee", "type": "assignee"})");
    auto doc_ = field(R"({"key": "d", "type": "com.atlassian.jira.plugin.system.customfieldtypes:url"})");
    auto interval = field(R"({"key": "i", "type": "jira.polaris:interval"})");
    auto labels = field(R"({"key": "labels", "type": "labels"})");
    auto goals = field(R"({"key": "g", "type": "com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes"})");
    auto status = field(R"({"key": "status", "type": "status"})");

    JpdBoardState state;
    state.users = {std::nullopt, JPDUsersFrom(R"({"accountId": "u1", "displayName": "Avery", "avatarUrls": {}})"),
                   JPDUsersFrom(R"({"accountId": "u2", "displayName": "9 Lives", "avatarUrls": {}})")};
    state.statuses = {StatusFrom(R"({"id": "1", "name": "Discovery"})"), StatusFrom(R"({"id": "2", "name": "Backlog"})")};
    const QList<CardPtr> cards{
        card(u"A"_qs, u"0|c"_qs, {{slider, "5"}, {select, R"({"id": "10302"})"}, {people, R"("u1")"}, {doc_, R"("https://b")"},
                                 {interval, R"("{\"start\": \"2027-01-01\", \"end\": \"2027-03-31\"}")"}, {labels, R"(["x"])"},
                                 {goals, R"([{"id": "1"}, {"id": "2"}])"}, {status, R"("1")"}}),
        card(u"B"_qs, u"0|a"_qs, {{slider, nullptr}, {select, nullptr}, {people, nullptr}, {doc_, nullptr},
                                 {interval, nullptr}, {goals, "[]"}, {status, R"("2")"}}),
        card(u"C"_qs, u"0|b"_qs, {{slider, "2"}, {select, "10301"}, {people, R"("u2")"}, {doc_, R"("https://a")"},
                                 {interval, R"("{\"start\": \"2026-01-01\", \"end\": \"2026-03-31\"}")"}, {labels, R"(["a"])"},
                                 {goals, R"([{"id": "1"}])"}, {status, R"("9")"}}),
    };
    struct Case {
        ProjectField by;
        QStringList ascending;
        QStringList descending;
    } cases[] = {
        {slider, {u"C"_qs, u"A"_qs, u"B"_qs}, {u"A"_qs, u"C"_qs, u"B"_qs}},
        {select, {u"C"_qs, u"A"_qs, u"B"_qs}, {u"B"_qs, u"A"_qs, u"C"_qs}},
        {people, {u"B"_qs, u"C"_qs, u"A"_qs}, {u"A"_qs, u"C"_qs, u"B"_qs}},
        {doc_, {u"C"_qs, u"A"_qs, u"B"_qs}, {u"A"_qs, u"C"_qs, u"B"_qs}},
        {interval, {u"C"_qs, u"A"_qs, u"B"_qs}, {u"A"_qs, u"C"_qs, u"B"_qs}},
        // labels never order: the rank decides, reversed when descending
        {labels, {u"B"_qs, u"C"_qs, u"A"_qs}, {u"A"_qs, u"C"_qs, u"B"_qs}},
        {goals, {u"B"_qs, u"C"_qs, u"A"_qs}, {u"A"_qs, u"C"_qs, u"B"_qs}},
        // a status that names no status goes last both ways
        {status, {u"B"_qs, u"A"_qs, u"C"_qs}, {u"A"_qs, u"B"_qs, u"C"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.by->key->toStdString());
        state.shownCards = cards;
        EXPECT_EQ(sorted(state, c.by, true), c.ascending);
        state.shownCards = cards;
        EXPECT_EQ(sorted(state, c.by, false), c.descending);
    }
}

TEST(JpdSortTest, levelsDecideInTurnAndTheRankBreaksTiesOnTheLast)
{
    auto status = field(R"({"key": "status", "type": "status"})");
    auto rating = field(R"({"key": "r", "type": "jira.polaris:rating"})");
    JpdBoardState state;
    state.statuses = {StatusFrom(R"({"id": "1", "name": "Discovery"})"), StatusFrom(R"({"id": "2", "name": "Backlog"})")};
    state.shownCards = {
        card(u"A"_qs, u"0|a"_qs, {{status, R"("1")"}, {rating, "3"}}),
        card(u"B"_qs, u"0|b"_qs, {{status, R"("2")"}, {rating, "1"}}),
        card(u"C"_qs, u"0|c"_qs, {{status, R"("1")"}, {rating, "5"}}),
        card(u"D"_qs, u"0|d"_qs, {{status, R"("1")"}, {rating, "3"}}),
        card(u"E"_qs, u"1|a"_qs, {{status, R"("2")"}, {rating, "1"}}),
    };
    status->isAscending = true;
    rating->isAscending = false;
    state.sortingFields = {status, rating};
    sortCardsFunc(state);
    // Backlog first; within Discovery highest rating first; equal ratings by rank reversed
    EXPECT_EQ(keysOf(state.shownCards), (QStringList{u"E"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"A"_qs}));
}

TEST(JpdSortTest, votesSumTheAmountsOfThePlayNamedLikeTheField)
{
    auto votes = field(R"({"key": "v", "name": "Votes", "type": "jira.polaris:votes"})");
    JpdBoardState state;
    state.ideas = {responses::jira_product_discovery_responses::JiraProductDiscoveryIssues::fromJson(doc(R"({"id": 11, "key": "A"})").node()),
                   responses::jira_product_discovery_responses::JiraProductDiscoveryIssues::fromJson(doc(R"({"id": 12, "key": "B"})").node()),
                   responses::jira_product_discovery_responses::JiraProductDiscoveryIssues::fromJson(doc(R"({"id": 13, "key": "C"})").node())};
    state.plays = responses::polaris_plays_insights::PolarisPlays::fromJson(doc(R"({"data": {"polarisProject": {"plays": [
        {"label": "Budget", "contributions": [{"subject": "ari:x:issue/13", "amount": 100}]},
        {"label": "Votes", "contributions": [{"subject": "ari:x:issue/11", "amount": 2}, {"subject": "ari:x:issue/12", "amount": 1},
                                             {"subject": "ari:x:issue/12", "amount": 4}, {"subject": "ari:x:issue/11"}]}]}}})").node());
    const QList<CardPtr> cards{card(u"A"_qs, u"0|a"_qs, {{votes, "0"}}), card(u"B"_qs, u"0|b"_qs, {{votes, "0"}}),
                               card(u"C"_qs, u"0|c"_qs, {{votes, "0"}})};
    state.shownCards = cards;
    EXPECT_EQ(sorted(state, votes, false), (QStringList{u"B"_qs, u"A"_qs, u"C"_qs}));
    state.shownCards = cards;
    EXPECT_EQ(sorted(state, votes, true), (QStringList{u"C"_qs, u"A"_qs, u"B"_qs}));
}

TEST(JpdSortTest, everyPermutationSortsToOneOrder)
{
    auto slider = field(R"({"key": "s", "type": "jira.polaris:slider"})");
    auto people = field(R"({"key": "assignee", "type": "assignee"})");
    auto notes = field(R"({"key": "n", "type": "com.atlassian.jira.plugin.system.customfieldtypes:textfield"})");
    JpdBoardState state;
    state.users = {std::nullopt, JPDUsersFrom(R"({"accountId": "u1", "displayName": "Avery", "avatarUrls": {}})")};
    // absent, mixed types, users not found, equal ranks and cards without entries
    const QList<CardPtr> cards{
        card(u"A"_qs, u"0|a"_qs, {{slider, "5"}, {people, R"("u1")"}, {notes, R"("x")"}}),
        card(u"B"_qs, u"0|a"_qs, {{slider, nullptr}, {people, R"("gone")"}, {notes, "3"}}),
        card(u"C"_qs, u""_qs, {{slider, "5"}, {notes, "[1]"}}),
        card(u"D"_qs, u"z|q"_qs, {{people, nullptr}}),
        card(u"E"_qs, u"0|b"_qs, {{slider, "2"}, {people, R"("u1")"}, {notes, R"("x")"}}),
        card(u"F"_qs, u"0|b"_qs, {{slider, "2"}, {people, R"("u1")"}, {notes, R"("x")"}}),
    };
    std::mt19937 random(7);
    for (bool ascending : {true, false}) {
        slider->isAscending = ascending;
        people->isAscending = !ascending;
        notes->isAscending = ascending;
        state.sortingFields = {slider, people, notes};
        std::optional<QStringList> first;
        QList<CardPtr> order = cards;
        for (int round = 0; round < 200; ++round) {
            std::shuffle(order.begin(), order.end(), random);
            state.shownCards = order;
            sortCardsFunc(state);
            QStringList keys = keysOf(state.shownCards);
            // E and F are alike in every way; only their pair may swap
            keys.replaceInStrings(u"F"_qs, u"E"_qs);
            if (!first)
                first = keys;
            ASSERT_EQ(keys, *first) << "round " << round;
        }
    }
}

} // namespace jpd_sort_test
