// Filtering board cards: each kind's test, AND across fields, OR within one,
// and cards that have no value for a field.

#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace jpd_filter_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;
using orvane::responses::jira_product_discovery_responses::JPDStatus;
using orvane::responses::jira_product_discovery_responses::JPDUsers;
using orvane::responses::jira_product_discovery_responses::Option;
using orvane::responses::jira_product_discovery_responses::ValueDecoration;

namespace {

QDateTime may2024() { return QDateTime(QDate(2024, 5, 15), QTime(12, 0)); }

std::optional<json::JsonValue> v(const char *json)
{
    if (!json)
        return std::nullopt;
    return doc(json);
}

QList<CardPtr> filtered(JpdBoardState &state)
{
    state.shownCards.clear();
    filterFieldsFunc(state, may2024);
    return state.shownCards;
}

} // namespace

TEST(JpdFilterTest, ratingConditions)
{
    struct Case {
        int index;
        double chosen;
        double upper;
        const char *value;
        bool passes;
    } cases[] = {
        {0, 0, 0, nullptr, true}, {0, 0, 0, "0", true},     {0, 0, 0, "3", false},  {0, 3, 0, "3.0", true},
        {0, 3, 0, nullptr, false}, {1, 3, 0, nullptr, true}, {1, 3, 0, "3", false},  {2, 2, 0, "2.5", true},
        {2, 2, 0, nullptr, false}, {3, 1, 0, nullptr, true}, {4, 2, 4, "2", true},   {4, 2, 4, "3", true},
        {4, 2, 4, "4", true},     {4, 2, 4, "1", false},    {4, 2, 4, "5", false},  {4, 2, 4, nullptr, false},
        {5, 9, 0, nullptr, true}, {5, 9, 0, "0", true},     {5, 9, 0, "1", false},  {9, 1, 0, "7", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.chosen << " " << (c.value ? c.value : "absent"));
        EXPECT_EQ(selectedRatingContainsFieldData(v(c.value), c.chosen, c.index, c.upper), c.passes);
    }
    EXPECT_TRUE(selectedRatingContainsFieldData(v("5"), 1, std::nullopt, 0));
}

TEST(JpdFilterTest, intervalMonthsCountFromTheCalendarMonth)
{
    struct Case {
        int index;
        double months;
        const char *value;
        bool passes;
    } cases[] = {
        {0, 2, R"("{\"start\": \"2024-03-01\", \"end\": \"2024-03-31\"}")", true},
        {0, 2, R"("{\"start\": \"2024-02-29\", \"end\": \"2024-03-31\"}")", false},
        {0, 2, R"("{\"start\": \"2024-06-01\", \"end\": \"2024-06-30\"}")", false},
        {0, 2.9, R"("{\"start\": \"2024-03-01\", \"end\": \"2024-03-31\"}")", true},
        {1, 3, R"("{\"start\": \"2023-01-01\", \"end\": \"2024-05-01\"}")", true},
        {2, 3, R"("{\"start\": \"2024-05-20\", \"end\": \"2024-06-30\"}")", false},
        {2, 3, R"("{\"start\": \"2024-06-01\", \"end\": \"2024-06-30\"}")", true},
        {2, 3, R"("{\"start\": \"2024-09-01\", \"end\": \"2024-09-30\"}")", false},
        {3, 3, R"("{\"start\": \"2024-01-01\", \"end\": \"2024-05-31T23:00:00.000Z\"}")", true},
        {3, 3, R"("{\"start\": \"2024-01-01\", \"end\": \"2024-08-31\"}")", true},
        {3, 3, R"("{\"start\": \"2024-01-01\", \"end\": \"2024-04-30\"}")", false},
        {2, 3, nullptr, false},
        {7, 3, R"("{\"start\": \"1999-01-01\", \"end\": \"1999-01-31\"}")", true},
        {0, 3, R"("not json")", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        EXPECT_EQ(selectedMonthsRangeContainsFieldData(v(c.value), c.index, c.months, may2024()), c.passes);
    }
}

TEST(JpdFilterTest, chosenValuesPassByKind)
{
    auto rating = field(R"({"key": "r", "type": "jira.polaris:rating"})");
    auto flag = field(R"({"key": "b", "type": "jira.polaris:boolean"})");
    auto goals = field(R"({"key": "g", "type": "com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes",
                           "options": [{"id": "10401", "value": "Retention"}]})");
    auto labels = field(R"({"key": "labels", "type": "labels", "configuration": {"valueDecorations": [{"logic": {"==": ["payments"]}}]}})");
    auto assignee = field(R"({"key": "assignee", "type": "assignee"})");
    auto status = field(R"({"key": "status", "type": "status"})");
    auto platform = field(R"({"key": "p", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
                              "options": [{"id": "10301", "value": "Desktop"}]})");
    auto notes = field(R"({"key": "n", "type": "com.atlassian.jira.plugin.system.customfieldtypes:textfield"})");

    JpdBoardState state;
    state.searchedCards = {
        card(u"A"_qs, u"0|a"_qs, {{flag, "1"}, {goals, R"([{"id": "10401", "value": "Retention"}])"}, {labels, R"(["payments"])"},
                                 {assignee, R"("u1")"}, {status, "10001"}, {platform, R"({"id": "10301", "value": "Desktop"})"},
                                 {notes, R"("x")"}}),
        card(u"B"_qs, u"0|b"_qs, {{flag, "0"}, {goals, "[]"}, {labels, "[]"}, {status, R"("10002")"}, {platform, "10302"}}),
        card(u"C"_qs, u"0|c"_qs, {}),
    };
    const auto none = Option::fromJson(json::JsonValue().node());
    const auto retention = Option::fromJson(doc(R"({"id": "10401"})").node());
    const auto desktop = Option::fromJson(doc(R"({"id": 10301})").node());
    JPDUsers u1 = JPDUsers::fromJson(doc(R"({"accountId": "u1", "avatarUrls": {}})").node());
    const auto noLabel = labels->configuration->valueDecorations->last();
    const auto payments = labels->configuration->valueDecorations->first();

    struct Case {
        const char *name;
        ProjectField field;
        std::function<void(JiraProductDiscoveryField &)> choose;
        QStringList shown;
    } cases[] = {
        {"isChecked", flag, [](auto &f) { f.filterOperatorIndex = 0; }, {u"A"_qs}},
        {"isNotChecked", flag, [](auto &f) { f.filterOperatorIndex = 1; }, {u"B"_qs, u"C"_qs}},
        {"boolean without condition", flag, [](auto &f) { f.filterOperatorIndex.reset(); }, {}},
        {"no value option", goals, [&](auto &f) { f.chosenOptions = QList<Option>{none}; }, {u"B"_qs, u"C"_qs}},
        {"an option", goals, [&](auto &f) { f.chosenOptions = QList<Option>{retention}; }, {u"A"_qs}},
        {"empty chosen list", goals, [&](auto &f) { f.chosenOptions = QList<Option>{}; }, {}},
        {"no label", labels, [&](auto &f) { f.chosenLabels = QList<ValueDecoration>{noLabel}; }, {u"B"_qs, u"C"_qs}},
        {"a label or none", labels, [&](auto &f) { f.chosenLabels = QList<ValueDecoration>{payments, noLabel}; },
         {u"A"_qs, u"B"_qs, u"C"_qs}},
        {"unassigned", assignee, [&](auto &f) { f.chosenUsers = QList<std::optional<JPDUsers>>{std::nullopt}; },
         {u"B"_qs, u"C"_qs}},
        {"a user", assignee, [&](auto &f) { f.chosenUsers = QList<std::optional<JPDUsers>>{u1}; }, {u"A"_qs}},
        {"status id as text", status,
         [&](auto &f) { f.chosenStatuses = QList<JPDStatus>{JPDStatus::fromJson(doc(R"({"id": "10001"})").node())}; }, {u"A"_qs}},
        {"select by id", platform, [&](auto &f) { f.chosenOptions = QList<Option>{desktop}; }, {u"A"_qs}},
        {"select without value", platform, [&](auto &f) { f.chosenOptions = QList<Option>{none}; }, {u"C"_qs}},
        {"text field", notes, [](auto &) {}, {u"A"_qs, u"B"_qs, u"C"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.choose(*c.field);
        state.filteringFields = {c.field};
        EXPECT_EQ(keysOf(filtered(state)), c.shown);
    }

    // fields combine with AND, in the order of searchedCards
    flag->filterOperatorIndex = 1;
    goals->chosenOptions = QList<Option>{none, retention};
    state.filteringFields = {flag, goals};
    EXPECT_EQ(keysOf(filtered(state)), (QStringList{u"B"_qs, u"C"_qs}));
    state.filteringFields = {goals, rating};
    rating->filterOperatorIndex = 5;
    EXPECT_EQ(keysOf(filtered(state)), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
}

} // namespace jpd_filter_test
