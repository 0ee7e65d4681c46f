// Utilities of the board: the kind key of a field, the header chips, the
// field icons, the filter sheet's chosen flags and the values a filter saves.

#include "app/screens/jira_product_discovery_screen/bloc/utilities_bloc/jpd_utilities.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"

#include <QFile>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace jpd_utilities_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;
using orvane::responses::jira_product_discovery_responses::Option;

namespace {

network::UserPermission permission(bool granted)
{
    network::UserPermission p;
    p.havePermission = granted;
    return p;
}

QString chipLine(const JpdFilterChip &c)
{
    return QStringLiteral("%1|%2|%3%4%5%6|%7")
        .arg(c.label)
        .arg(c.count)
        .arg(c.isSelected ? u"S" : u"-")
        .arg(c.showsArrow ? u"A" : u"-")
        .arg(c.isPrimary ? u"P" : u"-")
        .arg(c.isDisabled ? u"D" : u"-")
        .arg(c.icon);
}

QStringList chipLines(const QList<JpdFilterChip> &chips)
{
    QStringList out;
    for (const auto &c : chips)
        out << chipLine(c);
    return out;
}

QString valuesLine(const QList<polaris::Values> &values)
{
    QStringList out;
    for (const auto &v : values) {
        QString s = v.stringValue ? *v.stringValue : u"~"_qs;
        if (v.numericValue)
            s += u' ' + QString::fromUtf8(v.numericValue->serialize()) + u' ' +
                 QString::fromUtf8(v.operator_->serialize());
        out << s;
    }
    return out.join(u"; ");
}

} // namespace

TEST(JpdUtilitiesTest, kindKeyPrefersClauseNamesOverTheType)
{
    JpdBoardState state;
    state.projectFields = {
        field(R"({"key": "f1", "type": "x", "clauseNames": ["Delivery status", "Delivery progress"]})"),
        field(R"({"key": "f2", "type": "x", "clauseNames": ["Comments", "Insights"]})"),
        field(R"({"key": "f3", "type": "x", "clauseNames": ["Insights", "Linked issues"]})"),
        field(R"({"key": "f4", "type": "jira.polaris:rating"})"),
        field(R"({"key": "f4", "type": "labels"})"),
    };
    EXPECT_EQ(getField(state, "f1"), u"deliveryStatus"_qs);
    EXPECT_EQ(getField(state, "f2"), u"insights"_qs);
    EXPECT_EQ(getField(state, "f3"), u"linkedIssues"_qs);
    EXPECT_EQ(getField(state, "f4"), u"jira.polaris:rating"_qs); // the first field of a key
    EXPECT_EQ(getField(state, "missing"), std::nullopt);
}

TEST(JpdUtilitiesTest, chipsFollowPermissionsLoadingAndWidth)
{
    JpdBoardState state;
    state.filteringFields = {field(R"({"key": "a", "type": "labels"})")};
    state.sortingFields = {field(R"({"key": "b"})"), field(R"({"key": "c"})")};
    state.viewFields = {field(R"({"key": "d"})")};
    state.groupByField = field(R"({"key": "e", "name": "Impact"})");
    struct Case {
        const char *name;
        bool create, manage, wide, loading;
        QStringList chips;
    } cases[] = {
        {"everything granted, wide",
         true,
         true,
         true,
         false,
         {"Create an idea|0|S-P-|", "Filter|1|SA--|", "Sort|2|SA--|", "Fields|1|SA--|", "Group by Impact|0|SA--|"}},
        {"loading shows no badges and nothing active",
         true,
         true,
         true,
         true,
         {"Create an idea|0|S-P-|", "Filter|0|-A--|", "Sort|0|-A--|", "Fields|0|-A--|", "Group by|0|-A--|"}},
        {"no create permission, narrow: the settings chip ends the row",
         false,
         true,
         false,
         false,
         {"Filter|1|SA--|", "Sort|2|SA--|", "Fields|1|SA--|", "Group by Impact|0|SA--|", "|0|S---|settings"}},
        {"no view permission", true, false, true, false, {"Create an idea|0|S-P-|", "Filter|1|SA--|", "Sort|2|SA--|"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state.createIssuesPermission = permission(c.create);
        state.manageViewsPermission = permission(c.manage);
        EXPECT_EQ(chipLines(getChips(state, c.wide, {}, c.loading)), c.chips);
    }

    // A missing entry grants nothing; no group-by field leaves the blank.
    state.createIssuesPermission.reset();
    state.manageViewsPermission = permission(true);
    state.groupByField.reset();
    state.filteringFields.clear();
    const auto chips = getChips(state, true);
    EXPECT_EQ(chips.first().onTap, JpdChipAction::Filter);
    EXPECT_EQ(chipLine(chips.first()), u"Filter|0|-A--|"_qs);
    EXPECT_EQ(chipLine(chips.last()), u"Group by |0|-A--|"_qs);
    EXPECT_EQ(chips.last().onTap, JpdChipAction::GroupBy);
}

TEST(JpdUtilitiesTest, iconsByClauseNameThenType)
{
    struct Case {
        const char *json;
        const char *name;
        int width, height;
    } cases[] = {
        {R"({"type": "jira.polaris:formula", "clauseNames": ["Comments"]})", "icons/jpd/comments.svg", 16, 16},
        {R"({"type": "x", "clauseNames": ["Delivery status"]})", "icons/jpd/delivery.svg", 18, 18},
        {R"({"type": "x", "clauseNames": ["Insights", "Linked issues"]})", "icons/jpd/insights.svg", 16, 11},
        {R"({"type": "jira.polaris:formula"})", "icons/jpd/formula.svg", 16, 16},
        {R"({"type": "jira.polaris:boolean"})", "check_box", 18, 18},
        {R"({"type": "jira.polaris:slider"})", "icons/jpd/slider.svg", 16, 16},
        {R"({"type": "jira.polaris:rating"})", "icons/jpd/rating.svg", 16, 16},
        {R"({"type": "com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes"})", "arrow_drop_down_circle", 18, 18},
        {R"({"type": "labels"})", "icons/jpd/labels.svg", 16, 16},
        {R"({"type": "creator"})", "alternate_email", 18, 18},
        {R"({"type": "status"})", "arrow_circle_right", 18, 18},
        {R"({"type": "updated"})", "watch_later", 18, 18},
        {R"({"type": "jira.polaris:interval"})", "calendar_month", 18, 18},
        {R"({"type": "summary"})", "icons/jpd/text.svg", 16, 16},
        {R"({"type": "issuekey"})", "icons/jpd/issuekey.svg", 16, 16},
        {R"({"type": "jira.polaris:reactions"})", "emoji_emotions", 18, 18},
        {R"({"type": "jira.polaris:votes"})", "thumb_up_alt", 18, 18},
        {R"({"type": "x", "clauseNames": ["Documents"]})", "icons/jpd/link.svg", 24, 24},
        {R"({"type": "priority"})", "", 0, 0},
        {R"({})", "", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const JpdFieldIcon icon = getIconOfField(*field(c.json));
        EXPECT_EQ(icon.name, QString::fromUtf8(c.name));
        EXPECT_EQ(icon.width, c.width);
        EXPECT_EQ(icon.height, c.height);
        if (icon.kind == JpdFieldIcon::Kind::Svg) {
            EXPECT_TRUE(QFile::exists((orvane::test::sourceDir() + QStringLiteral("/assets/")) + icon.name)) << "the file is shipped";
        }
    }
    EXPECT_EQ(getIconOfField(*field(R"({"type": "status"})")).style, u"outlined"_qs);
}

TEST(JpdUtilitiesTest, chosenFlagsPerKind)
{
    JpdBoardState state;
    state.statuses = {StatusFrom(R"({"id": "1"})"), StatusFrom(R"({"id": "2"})"), StatusFrom(R"({"id": "3"})")};
    state.users = {std::nullopt, JPDUsersFrom(R"({"accountId": "u1", "avatarUrls": {}})"),
                   JPDUsersFrom(R"({"accountId": "u2", "avatarUrls": {}})")};

    auto labels = field(R"({"key": "labels", "type": "labels", "configuration": {"valueDecorations": [
        {"backgroundColor": "#FF0000", "logic": {"==": ["ux"]}}, {"backgroundColor": "#00FF00", "logic": {"==": ["api"]}}]}})");
    const auto decorations = *labels->configuration->valueDecorations; // two, then the "no value" one
    labels->chosenLabels = QList{decorations.at(1)};

    auto status = field(R"({"key": "status", "type": "status"})");
    status->chosenStatuses = QList{state.statuses.at(2)};

    auto rating = field(R"({"key": "r", "type": "jira.polaris:rating"})");
    rating->filterOperatorIndex = 3;
    auto ratingUnset = field(R"({"key": "r2", "type": "jira.polaris:rating"})");

    auto people = field(R"({"key": "assignee", "type": "assignee"})");
    people->chosenUsers = QList<std::optional<ideas::JPDUsers>>{std::nullopt, state.users.at(2)};

    auto select = field(R"({"key": "s", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
        "options": [{"id": 1, "value": "A"}, {"id": "2", "value": "B"}]})");
    select->chosenOptions = QList{select->options->at(1)};
    auto selectUnchosen = field(R"({"key": "s2", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
        "options": [{"id": 1, "value": "A"}]})");

    struct Case {
        const char *name;
        ProjectField f;
        QList<bool> flags;
    } cases[] = {
        {"labels, the added no-value decoration included", labels, {false, true, false}},
        {"status", status, {false, false, true}},
        {"operators: the chosen index", rating, {false, false, false, true, false, false}},
        {"operators without an index", ratingUnset, {false, false, false, false, false, false}},
        {"people, unassigned first", people, {true, false, true}},
        {"options, the no-value option included", select, {false, true, false}},
        {"options without a chosen list", selectUnchosen, {false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createChosenOptionsListOfChosenField(state, *c.f), c.flags);
        const QList<ProjectField> list{field(R"({"key": "x"})"), c.f};
        EXPECT_EQ(createChosenOptionsList(state, *c.f, list, 1), QList<bool>(c.flags.size(), false));
    }
    // The option count of an option field comes from the list entry named.
    const QList<ProjectField> list{selectUnchosen, select};
    EXPECT_EQ(createChosenOptionsList(state, *select, list, 0).size(), 2);
    EXPECT_EQ(createChosenOptionsList(state, *select, list, 7).size(), 0);
}

TEST(JpdUtilitiesTest, filterValuesPerKind)
{
    auto make = [](const char *json, std::optional<int> index, double value = 0, double upper = 0, double months = 0) {
        auto f = field(json);
        f->filterOperatorIndex = index;
        f->filterValue = value;
        f->filterUpperValue = upper;
        f->filterNumber = months;
        return f;
    };
    auto select = make(R"({"key": "s", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
        "options": [{"id": 10, "value": "High"}, {"id": 11, "value": "Low"}]})", std::nullopt);
    select->chosenOptions = select->options;
    auto labels = make(R"({"key": "l", "type": "labels", "configuration": {"valueDecorations": [
        {"logic": {"==": ["ux"]}}, {"backgroundColor": "#000000"}]}})", std::nullopt);
    labels->chosenLabels = QList{labels->configuration->valueDecorations->at(0), labels->configuration->valueDecorations->at(1)};
    auto people = make(R"({"key": "assignee", "type": "assignee"})", std::nullopt);
    people->chosenUsers = QList<std::optional<ideas::JPDUsers>>{std::nullopt, JPDUsersFrom(R"({"accountId": "u1", "avatarUrls": {}})")};
    const char *rating = R"({"key": "r", "type": "jira.polaris:rating"})";
    const char *interval = R"({"key": "i", "type": "jira.polaris:interval"})";
    const char *boolean = R"({"key": "b", "type": "jira.polaris:boolean"})";

    struct Case {
        const char *name;
        ProjectField f;
        const char *values;
    } cases[] = {
        {"select: the option texts", select, "High; Low; no value"},
        {"labels: the rule value, absent without logic", labels, "ux; ~"},
        {"people: the unassigned entry has no account", people, "~; u1"},
        {"rating less than", make(rating, 3, 3), "~ 3.0 \"LT\""},
        {"rating between", make(rating, 4, 2, 4), "~ 2.0 \"GTE\"; ~ 4.0 \"LTE\""},
        {"rating empty", make(rating, 5, 0), "~ 0.0 \"\""},
        {"rating without a condition", make(rating, std::nullopt, 1), "~ 1.0 \"\""},
        {"interval next months", make(interval, 2, 0, 0, 3), "~ 3.0 \"START_AFTER_NOW\""},
        {"boolean not checked", make(boolean, 1), "~ 1.0 \"NEQ\""},
        {"boolean checked", make(boolean, 0), "~ 1.0 \"EQ\""},
        {"select without a chosen list", make(R"({"key": "s", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select"})", std::nullopt), ""},
        {"a text field", make(R"({"key": "t", "type": "summary"})", 0), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valuesLine(getFilteringFieldsValues(*c.f)), QString::fromUtf8(c.values));
    }
}

} // namespace jpd_utilities_test
