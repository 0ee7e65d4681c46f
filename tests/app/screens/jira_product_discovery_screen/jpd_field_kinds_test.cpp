// Field kinds from type keys, view kinds, the field views entries ask for,
// and the filter entries of the update-view input.

#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_filter_entry.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_kinds.h"

#include "tests/support/test_support.h"

namespace jpd_field_kinds_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::responses::jira_product_discovery_responses;
using Kind = JiraProductDiscoveryFieldFactoryType;

TEST(JpdFieldKindsTest, typeKeysMapExactly)
{
    const std::pair<const char *, Kind> table[] = {
        {"", Kind::nullField},
        {"description", Kind::description},
        {"jira.polaris:votes", Kind::vote},
        {"comments", Kind::comments},
        {"com.atlassian.jira.plugin.system.customfieldtypes:url", Kind::documents},
        {"insights", Kind::insights},
        {"deliveryProgress", Kind::deliveryProgress},
        {"deliveryStatus", Kind::deliveryStatus},
        {"linkedIssues", Kind::linkedIssues},
        {"status", Kind::status},
        {"priority", Kind::priority},
        {"resolution", Kind::resolution},
        {"project", Kind::project},
        {"issuetype", Kind::issuetype},
        {"updated", Kind::date},
        {"created", Kind::date},
        {"assignee", Kind::people},
        {"reporter", Kind::people},
        {"creator", Kind::people},
        {"issuekey", Kind::issuekey},
        {"summary", Kind::summary},
        {"labels", Kind::labels},
        {"com.pyxis.greenhopper.jira:gh-lexo-rank", Kind::rank},
        {"jira.polaris:interval", Kind::interval},
        {"com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes", Kind::multicheckboxes},
        {"com.atlassian.jira.plugin.system.customfieldtypes:select", Kind::select},
        {"jira.polaris:rating", Kind::rating},
        {"jira.polaris:formula", Kind::formula},
        {"jira.polaris:slider", Kind::slider},
        {"com.atlassian.jira.plugin.system.customfieldtypes:textfield", Kind::textfield},
        {"jira.polaris:boolean", Kind::boolean},
        {"com.atlassian.jira.plugin.system.customfieldtypes:people", Kind::people},
        {"com.atlassian.jira.plugin.system.customfieldtypes:datetime", Kind::datetime},
        {"Status", Kind::nullField},
        {"STATUS", Kind::nullField},
        {" status", Kind::nullField},
        {"jira.polaris:external-reference", Kind::nullField},
    };
    for (const auto &[key, kind] : table) {
        SCOPED_TRACE(key);
        EXPECT_EQ(jpdFieldfromStringToEnum(QString::fromUtf8(key)), kind);
    }
    EXPECT_EQ(jpdFieldfromStringToEnum(std::nullopt), Kind::nullField);
}

TEST(JpdFieldKindsTest, viewKindsFromVisualizationTexts)
{
    using V = JiraProductDiscoveryViewEnum;
    const std::pair<const char *, V> table[] = {
        {"list", V::table},       {"TABLE", V::table},       {"table", V::table},     {"Board", V::table},
        {"BOARD", V::board},      {"board", V::board},       {"MATRIX", V::matrix},   {"matrix", V::matrix},
        {"TIMELINE", V::timeline}, {"timeline", V::timeline}, {"SECTION", V::section}, {"section", V::section},
        {"", V::table},
    };
    for (const auto &[text, kind] : table) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromStringToJiraProductDiscoveryViewEnum(QString::fromUtf8(text)), kind);
    }
    EXPECT_EQ(fromStringToJiraProductDiscoveryViewEnum(std::nullopt), V::table);
    EXPECT_EQ(viewKindName(V::timeline), u"timeline"_qs);
    EXPECT_EQ(viewKindVisualizationType(V::matrix), u"MATRIX"_qs);
}

TEST(JpdFieldKindsTest, entriesAskForTheirKindsViewAndFreshIdentities)
{
    JpdFieldEntry entry;
    entry.fieldKind = Kind::date;
    EXPECT_EQ(entry.viewRequest()->view.viewName, u"JPDDateTimeFieldWidget"_qs);
    EXPECT_EQ(entry.viewRequest()->identity, 0u);
    for (Kind empty : {Kind::datetime, Kind::project, Kind::resolution, Kind::priority, Kind::rank, Kind::nullField}) {
        entry.fieldKind = empty;
        EXPECT_FALSE(entry.viewRequest());
    }
    entry.fieldKind = Kind::vote;
    EXPECT_EQ(entry.viewRequest()->view.viewName, u"JPDPlayFieldWidget"_qs);
    entry.fieldKind = Kind::issuetype;
    EXPECT_EQ(entry.viewRequest()->view.inputs, unsigned(ValueAsTextInput | DetailsOrFalseInput));
    for (Kind fresh : {Kind::boolean, Kind::interval}) {
        entry.fieldKind = fresh;
        const auto first = entry.viewRequest();
        const auto second = entry.viewRequest();
        EXPECT_NE(first->identity, 0u);
        EXPECT_NE(first->identity, second->identity);
        EXPECT_EQ(first->view.inputs, unsigned(AllInputs));
    }
}

namespace {

JiraProductDiscoveryField fieldOf(const char *key, std::optional<int> operatorIndex)
{
    auto field = JiraProductDiscoveryField::probe(QString::fromUtf8(key));
    field.filterOperatorIndex = operatorIndex;
    return field;
}

json::JsonValue jpdFieldKindsDoc(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

} // namespace

TEST(JpdViewFilterEntryTest, eachKindWritesItsChosenValuesAndCondition)
{
    auto between = fieldOf("customfield_10102", 4);
    between.filterValue = 2;
    between.filterUpperValue = 4;
    auto empty = fieldOf("customfield_10103", 5);
    empty.filterValue = 7;
    auto greater = fieldOf("customfield_10103", 2);
    greater.filterValue = 1.5;
    auto unchecked = fieldOf("customfield_10107", 1);
    auto interval = fieldOf("customfield_10106", 2);
    interval.filterNumber = 3;
    auto unknownInterval = fieldOf("customfield_10106", 9);
    unknownInterval.filterNumber = 1;
    auto people = fieldOf("assignee", std::nullopt);
    people.chosenUsers.emplace();
    people.chosenUsers->push_back(std::nullopt);
    people.chosenUsers->push_back(JPDUsers::fromJson(jpdFieldKindsDoc(R"({"accountId": "a1", "avatarUrls": {}})").node()));
    auto select = fieldOf("customfield_10104", std::nullopt);
    select.chosenOptions = QList<Option>{Option::fromJson(jpdFieldKindsDoc(R"({"id": "10301"})").node()), Option::fromJson(jpdFieldKindsDoc(R"({"id": 7})").node())};
    auto labels = fieldOf("labels", std::nullopt);
    labels.chosenLabels = QList<ValueDecoration>{ValueDecoration::fromJson(jpdFieldKindsDoc(R"({"logic": {"==": ["payments"]}})").node()),
                                                 ValueDecoration::fromJson(jpdFieldKindsDoc("{}").node())};
    auto status = fieldOf("status", std::nullopt);
    status.chosenStatuses = QList<JPDStatus>{JPDStatus::fromJson(jpdFieldKindsDoc(R"({"id": "10001"})").node())};
    auto noChoice = fieldOf("customfield_10105", std::nullopt);

    struct Case {
        Kind kind;
        const JiraProductDiscoveryField *field;
        const char *entry;
    } cases[] = {
        {Kind::rating, &between, R"({"kind":"FIELD_NUMERIC","field":"customfield_10102","values":[{"value":2.0,"operator":"GTE"},{"value":4.0,"operator":"LTE"}]})"},
        {Kind::slider, &empty, R"({"kind":"FIELD_NUMERIC","field":"customfield_10103","values":[{"value":null,"operator":"EQ"}]})"},
        {Kind::slider, &greater, R"({"kind":"FIELD_NUMERIC","field":"customfield_10103","values":[{"value":1.5,"operator":"GT"}]})"},
        {Kind::boolean, &unchecked, R"({"kind":"FIELD_NUMERIC","field":"customfield_10107","values":[{"value":1,"operator":"NEQ"}]})"},
        {Kind::interval, &interval, R"({"kind":"INTERVAL","field":"customfield_10106","values":[{"value":3.0,"operator":"START_AFTER_NOW"}]})"},
        {Kind::interval, &unknownInterval, R"({"kind":"INTERVAL","field":"customfield_10106","values":[{"value":1.0,"operator":""}]})"},
        {Kind::people, &people, R"({"kind":"FIELD_IDENTITY","field":"assignee","values":[{"text":null},{"text":"a1"}]})"},
        {Kind::select, &select, R"({"kind":"FIELD_IDENTITY","field":"customfield_10104","values":[{"text":"10301"},{"text":"7"}]})"},
        {Kind::labels, &labels, R"({"kind":"FIELD_IDENTITY","field":"labels","values":[{"text":"payments"},{"text":null}]})"},
        {Kind::status, &status, R"({"kind":"FIELD_IDENTITY","field":"status","values":[{"text":"10001"}]})"},
        {Kind::multicheckboxes, &noChoice, R"({"kind":"FIELD_IDENTITY","field":"customfield_10105","values":[]})"},
        // kinds that do not filter keep their place as empty entries
        {Kind::textfield, &noChoice, "{}"},
        {Kind::formula, &noChoice, "{}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(viewFilterEntry(c.kind, *c.field).serialize(), QByteArray(c.entry));
    }
}

} // namespace jpd_field_kinds_test
