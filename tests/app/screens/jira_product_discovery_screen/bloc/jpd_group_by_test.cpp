// Grouping board cards by the group-by field, and the colour rules of the
// group headers.

#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"

#include <gtest/gtest.h>

namespace jpd_group_by_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;

namespace {

// "<header or title>:<cards>" per group.
QStringList groupsOf(const JpdBoardState &state)
{
    QStringList out;
    for (const GroupByContainer &g : state.groupByContainers) {
        QString name = g.title ? *g.title : (g.header ? g.header->emoji + g.header->text : QString());
        out << name + u':' + keysOf(g.cards).join(u',');
    }
    return out;
}

} // namespace

TEST(JpdGroupByTest, groupsByKind)
{
    auto select = field(R"({"key": "p", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
                            "options": [{"id": "1", "value": "A"}, {"id": "2", "value": "B"}]})");
    auto labels = field(R"({"key": "labels", "type": "labels", "configuration": {"valueDecorations": [
                            {"backgroundColor": "#FFBDAD", "emoji": "1f680", "logic": {"==": ["pay"]}}]}})");
    auto assignee = field(R"({"key": "assignee", "type": "assignee"})");
    auto reporter = field(R"({"key": "reporter", "type": "reporter"})");
    auto flag = field(R"({"key": "b", "type": "jira.polaris:boolean"})");
    auto slider = field(R"({"key": "s", "type": "jira.polaris:slider"})");
    auto formula = field(R"({"key": "f", "type": "jira.polaris:formula"})");
    auto insights = field(R"({"key": "i", "type": "insights"})");
    auto notes = field(R"({"key": "n", "type": "com.atlassian.jira.plugin.system.customfieldtypes:textfield"})");

    JpdBoardState state;
    state.users = {std::nullopt, JPDUsersFrom(R"({"accountId": "u1", "displayName": "Avery", "avatarUrls": {"48x48": "x"}})")};
    state.shownCards = {
        card(u"A"_qs, u"0|a"_qs, {{select, "1"}, {labels, R"(["pay", "misc"])"}, {assignee, R"("u1")"}, {reporter, R"("u1")"},
                                 {flag, "1"}, {slider, "3"}, {formula, "2.9"}, {insights, "0"}}),
        card(u"B"_qs, u"0|b"_qs, {{select, R"({"id": "2"})"}, {labels, "[]"}, {slider, nullptr}, {formula, "1"}}),
        card(u"C"_qs, u"0|c"_qs, {{slider, "7"}, {labels, R"(["misc"])"}}),
    };
    struct Case {
        ProjectField by;
        QStringList groups;
    } cases[] = {
        {select, {u"A:A"_qs, u"B:B"_qs, u"no value:C"_qs}},
        // decorated labels, then undecorated ones, then the ideas without
        // labels: "misc" has no decoration but still gets a group, so C, which
        // carries only that label, stays on the grouped board
        {labels, {u"pay:A"_qs, u"misc:A,C"_qs, u"No Value:B"_qs}},
        {assignee, {u"Unassigned:B,C"_qs, u"Avery:A"_qs}},
        {reporter, {u"Avery:A"_qs}},
        {flag, {u":B,C"_qs, u":A"_qs}},
        {slider, {u"7.0:C"_qs, u"3.0:A"_qs, u"No field value:B"_qs}},
        {formula, {u"0:C"_qs, u"1:B"_qs, u"2:A"_qs}},
        {insights, {u"0:A,B,C"_qs}},
        {notes, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.by->key->toStdString());
        state.groupByField = c.by;
        groupByFunc(state, GroupTexts());
        EXPECT_EQ(groupsOf(state), c.groups);
    }

    // select groups without decorations: mid grey, which reads as light
    state.groupByField = select;
    groupByFunc(state, GroupTexts());
    for (const auto &g : state.groupByContainers)
        EXPECT_EQ(g.color, 0xFF9E9D9Eu);
    EXPECT_TRUE(isLightColour(0xFF9E9D9E));
    // the labels field keeps its decorations
    state.groupByField = labels;
    groupByFunc(state, GroupTexts());
    groupByFunc(state, GroupTexts());
    ASSERT_EQ(labels->configuration->valueDecorations->size(), 2);
    EXPECT_EQ(labels->configuration->valueDecorations->last().backgroundColor, u"#EEEEEE"_qs);
    EXPECT_EQ(state.groupByContainers.first().color, 0xFFFFBDADu);
}

TEST(JpdGroupByTest, ratingGetsOneZeroGroupFirst)
{
    auto rating = field(R"({"key": "r", "type": "jira.polaris:rating", "configuration": {"valueDecorations": [
                            {"backgroundColor": "#0C66E4", "logic": {"<=": [3]}}, {"logic": {"<=": [1]}}]}})");
    JpdBoardState state;
    state.shownCards = {card(u"A"_qs, u"0|a"_qs, {{rating, "3"}}), card(u"B"_qs, u"0|b"_qs, {{rating, nullptr}}),
                        card(u"C"_qs, u"0|c"_qs, {})};
    state.groupByField = rating;
    for (int run = 0; run < 3; ++run)
        groupByFunc(state, GroupTexts());
    ASSERT_EQ(state.groupByContainers.size(), 3);
    EXPECT_EQ(rating->configuration->valueDecorations->size(), 3);
    const auto &zero = state.groupByContainers.at(0);
    EXPECT_EQ(keysOf(zero.cards), (QStringList{u"B"_qs, u"C"_qs}));
    EXPECT_EQ(zero.header->filledDots, 0);
    EXPECT_EQ(state.groupByContainers.at(1).header->dotColour, 0x00FFFFFFu); // no colour: "FFFFF"
    EXPECT_EQ(state.groupByContainers.at(2).header->filledDots, 2);
    EXPECT_EQ(state.groupByContainers.at(2).header->dotColour, 0xFF0C66E4u);
    EXPECT_EQ(keysOf(state.groupByContainers.at(2).cards), QStringList{u"A"_qs});
}

TEST(JpdGroupByTest, colourTextsAndLuminance)
{
    const std::tuple<const char *, std::optional<quint32>, bool> cases[] = {
        {"#FFFFFF", 0xFFFFFFFFu, true}, {"#000000", 0xFF000000u, false}, {"#9E9D9E", 0xFF9E9D9Eu, true},
        {"#0C66E4", 0xFF0C66E4u, false}, {"#EEEEEE", 0xFFEEEEEEu, true},  {"FFFFF", 0x00FFFFFFu, true},
        {"#GGGGGG", std::nullopt, false},
    };
    for (const auto &[text, colour, light] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(colourFromText(QString::fromUtf8(text)), colour);
        if (colour) {
            EXPECT_EQ(isLightColour(*colour), light);
        }
    }
}

} // namespace jpd_group_by_test
