// Cards built from ideas and views applied to the board, on small states:
// the value each kind of entry shows, the entry order, ideas that cannot be
// built, the archive split, and the field models a view's filter, sort and
// group-by entries give.

#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"

#include <gtest/gtest.h>

namespace jpd_cards_and_views_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::jpd_screen::test;
namespace ideas_ns = orvane::responses::jira_product_discovery_responses;

namespace {

// The JSON goes through the same fromJson reader as a search reply, so a test can leave out
// "fields" or give a member the wrong type and see how card building copes.
ideas_ns::JiraProductDiscoveryIssues idea(const char *json) { return ideas_ns::JiraProductDiscoveryIssues::fromJson(doc(json).node()); }

// Handed out as a shared pointer because configView writes into the view it is given, and a test
// needs its own handle to look at the view afterwards.
std::shared_ptr<polaris::Views> view(const char *json)
{
    return std::make_shared<polaris::Views>(polaris::Views::fromJson(doc(json).node()));
}

// One board for the card tests. Its tables hold values that differ from what the ideas' own JSON
// claims, so an expected line shows which of the two sources won.
JpdBoardState board()
{
    JpdBoardState s;
    // The four formula fields have the same type and differ in clause name, so the clause name has
    // to decide which value an entry shows. Later lines pick fields by position, 0 for summary and
    // 3 for cf_ins, so a new field belongs at the end.
    s.projectFields = {
        field(R"({"key": "summary", "type": "summary"})"),
        field(R"({"key": "issuetype", "type": "issuetype"})"),
        field(R"({"key": "issuekey", "type": "issuekey"})"),
        field(R"({"key": "cf_ins", "type": "jira.polaris:formula", "clauseNames": ["Insights"]})"),
        field(R"({"key": "cf_del", "type": "jira.polaris:formula", "clauseNames": ["Delivery progress"]})"),
        field(R"({"key": "cf_com", "type": "jira.polaris:formula", "clauseNames": ["Comments"]})"),
        field(R"({"key": "cf_link", "type": "jira.polaris:formula", "clauseNames": ["Linked issues"]})"),
        field(R"({"key": "cf_arch", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select", "clauseNames": ["Idea archived"],
                  "options": [{"id": "9", "value": "Yes"}]})"),
    };
    // An idea holds just the type's id. Id 10 is in this table and becomes the icon URL in the
    // entry, while an id missing from it makes the card fail.
    s.issueTypes = {ideas_ns::JPDIssueType::fromJson(doc(R"({"id": "10", "iconUrl": "https://x/idea.png"})").node())};
    // Insights are matched to an idea by the id after the slash of the container. Idea 1 therefore
    // counts 2 and idea 2 counts 1, and the container without a slash must count for neither and
    // do no harm.
    s.insights = QList{responses::polaris_plays_insights::PolarisInsight::fromJson(doc(R"({"container": "ari:cloud:jira:s:issue/1"})").node()),
                       responses::polaris_plays_insights::PolarisInsight::fromJson(doc(R"({"container": "ari:cloud:jira:s:issue/1"})").node()),
                       responses::polaris_plays_insights::PolarisInsight::fromJson(doc(R"({"container": "ari:cloud:jira:s:issue/2"})").node()),
                       responses::polaris_plays_insights::PolarisInsight::fromJson(doc(R"({"container": "no-slash"})").node())};
    // Keyed by the idea's numeric id as text, not by its key such as IDEA-1. Idea 2 has no entry,
    // which the missing delivery case depends on.
    s.deliveryProgress.insert(u"1"_qs, {2, 1, 0});
    s.rankFieldKey = u"rank"_qs;
    s.archivedFieldKey = u"cf_arch"_qs;
    // Summary comes before cf_ins here, while the test idea lists cf_ins first, so the order in
    // the card can be told from the order in the JSON.
    s.viewFields = {s.projectFields.at(0), s.projectFields.at(3)};
    return s;
}

// Writes an entry as key=value, so that order and values can be compared in one list. A field
// without a key shows as "?" and an entry without a value as "-", which differs from a JSON null.
QString entryLine(const JpdFieldEntry &e)
{
    return e.field->key.value_or(u"?"_qs) + u'=' + (e.value ? QString::fromUtf8(e.value->serialize()) : u"-"_qs);
}

} // namespace

TEST(JpdCardsTest, eachKindShowsItsValueAndViewFieldsComeLastInViewOrder)
{
    const JpdBoardState s = board();
    // The raw values are decoys: 99 insights against 2 in the table, 1 comment against a count of
    // 4 in "meta", and another delivery triple. Showing any of them would mean the entry was
    // copied from the idea instead of worked out.
    const CardPtr card = buildCard(s, idea(R"({"id": 1, "key": "IDEA-1", "meta": {"comments": {"count": 4}},
        "fields": {"cf_ins": 99, "summary": "Offline", "issuetype": "10", "issuekey": null, "cf_del": [0, 0, 1],
                   "cf_com": 1, "cf_link": 1, "unknown": "x", "rank": "0|i0001:"}})"));
    QStringList lines;
    for (const auto &e : card->entries)
        lines << entryLine(e);
    // Entries outside the view keep the order of the idea's JSON, then the view's fields follow in
    // view order. cf_link has a raw value of 1 but shows none, and the null issuekey is filled
    // from the idea's key.
    EXPECT_EQ(lines, (QStringList{u"issuetype=\"https://x/idea.png\""_qs, u"issuekey=\"IDEA-1\""_qs, u"cf_del=[2.0,1.0,0.0]"_qs,
                                  u"cf_com=4"_qs, u"cf_link=-"_qs, u"unknown=\"x\""_qs, u"rank=\"0|i0001:\""_qs,
                                  u"summary=\"Offline\""_qs, u"cf_ins=2"_qs}));
    EXPECT_EQ(card->entries.at(5).field->type, u"null"_qs) << "a field the project lacks gets a placeholder";
    EXPECT_FALSE(card->entries.at(5).field->isEditable);
    EXPECT_EQ(card->rankText, u"0|i0001:"_qs);
    EXPECT_EQ(card->identityKey, u"IDEA-1"_qs);

    // Without a delivery entry for the idea, the entry shows none.
    const CardPtr other = buildCard(s, idea(R"({"id": 2, "key": "IDEA-2", "fields": {"cf_del": [1], "cf_ins": 0}})"));
    // cf_del lies outside the view and so comes first, and its raw [1] is not used as a fallback.
    EXPECT_EQ(entryLine(other->entries.at(0)), u"cf_del=-"_qs);
    EXPECT_EQ(entryLine(other->entries.at(1)), u"cf_ins=1"_qs);
}

TEST(JpdCardsTest, ideasThatCannotBeBuiltAreSkippedAndTheViewPicksArchivedOrNot)
{
    JpdBoardState s = board();
    // A has fields but no entries and still makes a card. B lacks fields, C has type 77, which the
    // board does not know, and D has a number as rank. E holds the id of the archive option, and F
    // has the archive field with null, which counts as not archived.
    s.allIdeas = {idea(R"({"id": 1, "key": "A", "fields": {}})"),
                  idea(R"({"id": 2, "key": "B"})"),
                  idea(R"({"id": 3, "key": "C", "fields": {"issuetype": "77"}})"),
                  idea(R"({"id": 4, "key": "D", "fields": {"rank": 5}})"),
                  idea(R"({"id": 5, "key": "E", "fields": {"cf_arch": "9"}})"),
                  idea(R"({"id": 6, "key": "F", "fields": {"cf_arch": null, "summary": "x"}})")};
    configIssues(s);
    EXPECT_EQ(keysOf(s.allCards), (QStringList{u"A"_qs, u"F"_qs})) << "no fields, an unknown type, a rank that is no text";
    // Five ideas stay here against two cards, so this list also keeps ideas whose card could not
    // be built. Positions in the two lists do not match.
    EXPECT_EQ(s.ideas.size(), 5);
    EXPECT_TRUE(s.allCards.first()->entries.isEmpty());
    EXPECT_EQ(keysOf(s.shownCards), keysOf(s.allCards));

    // A view that contains archived ideas shows those instead of the others, not in addition to
    // them. The second call brings up E, which the first left out, so cards are rebuilt from
    // allIdeas each time.
    s.currentView = view(R"({"id": "v", "containsArchived": true})");
    configIssues(s);
    EXPECT_EQ(keysOf(s.allCards), QStringList{u"E"_qs});

    s.archivedFieldKey.clear();
    configIssues(s);
    EXPECT_TRUE(s.allCards.isEmpty()) << "without the archive field nothing counts as archived";
}

TEST(JpdViewsTest, applyingAViewRenamesKeyAndKeepsPositions)
{
    JpdBoardState s;
    s.projectFields = {field(R"({"key": "issuekey", "type": "issuekey"})"), field(R"({"key": "summary", "type": "summary"})"),
                       field(R"({"key": "labels", "type": "labels"})")};
    auto v = view(R"({"id": "v1", "name": "Mine", "emoji": "1f680",
        "fields": [{"key": "key"}, {"key": "gone"}, {"key": "summary"}],
        "filter": [], "sort": [{"order": "asc", "field": {"key": "summary"}}], "verticalGroupBy": {"key": "labels"}})");
    // The view calls the key column "key" while the project calls it "issuekey", so the name has
    // to be changed before fields are looked up, or the first column would find no match.
    configView(s, v);
    EXPECT_EQ(s.viewTitle, u"Mine"_qs);
    EXPECT_EQ(s.viewEmoji, u"1f680"_qs);
    EXPECT_EQ(v->fields->at(0).id, u"issuekey"_qs) << "the view itself is changed";
    ASSERT_EQ(s.viewFields.size(), 3);
    // This compares pointers: the view's list holds the project's own field object, not a copy,
    // which is why the isInView mark shows up on the project field below.
    EXPECT_EQ(s.viewFields.at(0), s.projectFields.at(0));
    // The unknown column "gone" becomes an empty field in place 1, so summary stays at 2 and
    // positions still line up with the view's own entries. Code that walks viewFields must expect
    // fields without a key.
    EXPECT_FALSE(s.viewFields.at(1)->key.has_value());
    EXPECT_EQ(s.viewFields.at(2), s.projectFields.at(1));
    EXPECT_TRUE(s.projectFields.at(1)->isInView);
    // Labels is used for grouping but is not among the view's columns, and grouping alone does not
    // mark a field as in view.
    EXPECT_FALSE(s.projectFields.at(2)->isInView);
    EXPECT_EQ(getGroupByJiraProductDiscoveryField(s), s.projectFields.at(2));
    const auto sorting = getSortingJiraProductDiscoveryFields(s);
    ASSERT_EQ(sorting.size(), 1);
    // The view says "asc" in lower case, and the comparison is case sensitive.
    EXPECT_EQ(sorting.first()->isAscending, false) << "only \"ASC\" sorts ascending";

    JpdBoardState empty;
    auto w = view(R"({"fields": [{"key": "key"}, {"key": "summary"}]})");
    configView(empty, w);
    EXPECT_EQ(w->fields->at(0).id, u"key"_qs) << "without project fields nothing is renamed";
    // Both columns still get a place although there is no project field to match.
    EXPECT_EQ(empty.viewFields.size(), 2);
}

TEST(JpdViewsTest, filterEntriesSetTheChosenStateOfTheirFields)
{
    JpdBoardState s;
    s.projectFields = {field(R"({"key": "r", "type": "jira.polaris:rating"})"), field(R"({"key": "i", "type": "jira.polaris:interval"})"),
                       field(R"({"key": "b", "type": "jira.polaris:boolean"})"),
                       field(R"({"key": "s", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select",
                                 "options": [{"id": 1, "value": "A"}, {"id": 2, "value": "B"}]})"),
                       field(R"({"key": "assignee", "type": "assignee"})"), field(R"({"key": "summary", "type": "summary"})")};
    // The first user is empty and stands for "unassigned"; a null stringValue in a people filter
    // resolves to it.
    s.users = {std::nullopt, JPDUsersFrom(R"({"accountId": "u1", "avatarUrls": {}})")};
    struct Case {
        const char *name;
        const char *entry;
        // Each check is a void lambda, as the ASSERT macros need. A failed ASSERT leaves just that
        // lambda, and the loop goes on to the next case.
        std::function<void(const QList<ProjectField> &)> check;
    } cases[] = {
        {"rating between", R"({"field": {"key": "r"}, "values": [{"numericValue": 2, "operator": "GTE"}, {"numericValue": 4, "operator": "LTE"}]})",
         [](const auto &f) { EXPECT_EQ(f.first()->filterOperatorIndex, 4); EXPECT_EQ(f.first()->filterValue, 2); EXPECT_EQ(f.first()->filterUpperValue, 4); }},
        {"rating with one GTE value", R"({"field": {"key": "r"}, "values": [{"numericValue": 3, "operator": "GTE"}]})",
         [](const auto &f) { EXPECT_EQ(f.first()->filterOperatorIndex, 5); EXPECT_EQ(f.first()->filterValue, 3); }},
        {"interval", R"({"field": {"key": "i"}, "values": [{"numericValue": 3, "operator": "START_AFTER_NOW"}]})",
         [](const auto &f) { EXPECT_EQ(f.first()->filterOperatorIndex, 2); EXPECT_EQ(f.first()->filterNumber, 3); }},
        {"interval with another operator", R"({"field": {"key": "i"}, "values": [{"numericValue": 1, "operator": "X"}]})",
         [](const auto &f) { EXPECT_FALSE(f.first()->filterOperatorIndex.has_value()); }},
        {"boolean NEQ", R"({"field": {"key": "b"}, "values": [{"numericValue": 1, "operator": "NEQ"}]})",
         [](const auto &f) { EXPECT_EQ(f.first()->filterOperatorIndex, 1); EXPECT_EQ(f.first()->filterNumber, 0); }},
        {"select by id or value, unknown as an empty option", R"({"field": {"key": "s"}, "values": [{"stringValue": "2"}, {"stringValue": "A"}, {"stringValue": "Z"}]})",
         [](const auto &f) {
             // Each value is tried against both the id and the text of an option: "2" finds B by
             // id and "A" finds A by text. "Z" finds neither and keeps its place as an option
             // without an id.
             ASSERT_EQ(f.first()->chosenOptions->size(), 3);
             EXPECT_EQ(f.first()->chosenOptions->at(0).value, u"B"_qs);
             EXPECT_EQ(f.first()->chosenOptions->at(1).value, u"A"_qs);
             EXPECT_FALSE(f.first()->chosenOptions->at(2).id.has_value());
         }},
        {"people with the unassigned entry", R"({"field": {"key": "assignee"}, "values": [{"stringValue": null}, {"stringValue": "u1"}]})",
         [](const auto &f) {
             ASSERT_EQ(f.first()->chosenUsers->size(), 2);
             EXPECT_FALSE(f.first()->chosenUsers->at(0).has_value());
             EXPECT_EQ(f.first()->chosenUsers->at(1)->accountId, u"u1"_qs);
         }},
        {"a kind that does not filter adds an empty field", R"({"field": {"key": "summary"}, "values": []})",
         [](const auto &f) { ASSERT_EQ(f.size(), 1); EXPECT_FALSE(f.first()->key.has_value()); }},
        {"a field the project lacks adds nothing", R"({"field": {"key": "nope"}, "values": []})",
         [](const auto &f) { EXPECT_TRUE(f.isEmpty()); }},
    };
    // The cases share one board, and two of them read field "i". The first gives operator index 2
    // and the second expects none, so nothing chosen by an earlier read may linger.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s.viewFilters = {polaris::PolarisFilteringField::fromJson(doc(c.entry).node())};
        c.check(getFilteringJiraProductDiscoveryFields(s));
    }
    // A user that is not among the search's users fails the whole read; the
    // caller then keeps its fields and drops the view's filter entries.
    s.viewFilters = {polaris::PolarisFilteringField::fromJson(doc(R"({"field": {"key": "assignee"}, "values": [{"stringValue": "x"}]})").node())};
    EXPECT_THROW(getFilteringJiraProductDiscoveryFields(s), std::exception);
    const auto before = s.filteringFields;
    // The same failing entry now goes through the caller, which has to catch the exception itself,
    // since one that escaped would fail the test.
    configFieldsSortersAndGroupByFields(s);
    EXPECT_EQ(s.filteringFields, before);
    EXPECT_TRUE(s.viewFilters.isEmpty());
}

namespace {

network::ApiResponse response(int status, const QByteArray &body)
{
    network::ApiResponse r;
    r.statusCode = status;
    r.body = body;
    return r;
}

} // namespace

TEST(JpdViewsTest, projectFieldRepliesByStatusAndEntry)
{
    // Entry b has a number as its type and cannot be read, and d is a readable entry of a kind the
    // board drops. Both a and c carry the clause name Roadmap, so the last one read decides
    // roadmapField.
    const QByteArray body = R"({"fields": [
        {"key": "a", "type": "com.atlassian.jira.plugin.system.customfieldtypes:select", "clauseNames": ["Roadmap"]},
        {"key": "b", "type": 7},
        {"key": "c", "type": "labels", "clauseNames": ["Roadmap"]},
        {"key": "d", "type": "priority"}]})";
    JpdBoardState s;
    readProjectFieldList(s, response(200, body));
    QStringList keys;
    for (const auto &f : s.projectFields)
        keys << *f->key;
    EXPECT_EQ(keys, (QStringList{u"a"_qs, u"c"_qs})) << "a broken entry is skipped, a dropped kind removed";
    EXPECT_EQ(s.roadmapField->key, u"c"_qs) << "the later Roadmap field";

    // The body is the same good one, so the status alone makes the difference: 201 is not
    // accepted, and the list from the first reply is emptied rather than kept.
    readProjectFieldList(s, response(201, body));
    EXPECT_TRUE(s.projectFields.isEmpty());
}

TEST(JpdViewsTest, theIdeaSearchIsReadFromTheBodyOrItsDataObject)
{
    const QByteArray tables = R"({"statuses": {"1": {"id": "1", "name": "Open"}}, "issueTypes": {}, "users": {},
                                  "issues": [{"id": 5, "key": "I-5", "fields": {}}]})";
    // The same tables one level deeper, under "data", so both shapes of reply must give equal
    // results.
    const QByteArray wrapped = QByteArray(R"({"data": )") + tables + '}';
    for (const QByteArray &body : {tables, wrapped}) {
        SCOPED_TRACE(body.left(10).toStdString());
        JpdBoardState s;
        ASSERT_TRUE(readIdeaSearch(s, response(200, body)));
        EXPECT_EQ(s.statuses.size(), 1);
        // The reply's user table is empty, so the one entry is added by the reader itself. People
        // filters look for it when a value is null.
        EXPECT_EQ(s.users.size(), 1) << "only the unassigned entry";
        EXPECT_EQ(s.allIdeas.size(), 1);
        EXPECT_EQ(s.ideas.size(), 1);
    }
    JpdBoardState s;
    s.allIdeas = {ideas_ns::JiraProductDiscoveryIssues::fromJson(doc(R"({"id": 1, "key": "K-1"})").node())};
    // The refused reply carries a readable body, so the refusal comes from the status and not from
    // a parse error. Unlike the field list, which is emptied on a bad status, ideas already loaded
    // stay.
    EXPECT_FALSE(readIdeaSearch(s, response(403, tables)));
    EXPECT_EQ(s.allIdeas.size(), 1) << "a refused search keeps what was there";
}

} // namespace jpd_cards_and_views_test
