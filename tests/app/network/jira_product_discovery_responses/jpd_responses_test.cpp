// The Product Discovery reply models: what a reply becomes, what a broken one
// fails with, and what the writers emit.

#include "app/network/jira_product_discovery_responses/jpd_history_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_details_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"
#include "app/network/jira_product_discovery_responses/polaris_delivery_data.h"
#include "app/network/jira_product_discovery_responses/polaris_description.h"
#include "app/network/jira_product_discovery_responses/polaris_plays_insights.h"

#include "tests/support/test_support.h"

#include <functional>

namespace jpd_responses_test {

using namespace orvane;
using namespace orvane::responses;

namespace {

// Turns a literal into a document, or throws a runtime_error that quotes it. Both the bodies under
// test and the expected results go through here, so most checks compare JSON values and are free
// of the spacing in the literals.
json::JsonValue jpdResponsesDoc(const char *text)
{
    auto parsed = json::JsonValue::parse(QByteArray(text));
    if (parsed.isLeft())
        throw std::runtime_error("bad test JSON: " + std::string(text));
    return parsed.rightValue();
}

template <class Model>
Model jpdResponsesRead(const char *text)
{
    // Named so that the document outlives the read; the returned model is then used after the
    // document is gone.
    const auto value = jpdResponsesDoc(text);
    return Model::fromJson(value.node());
}

// The failure of a read, "path: message"; empty when it succeeded.
QString jpdResponsesFailureOf(const std::function<void(const json::Node &)> &reader, const char *text)
{
    // Kept out of the try block: a body that does not parse is a mistake in the test and must not
    // be returned as a model's failure.
    const auto value = jpdResponsesDoc(text);
    try {
        reader(value.node());
    } catch (const json::JsonError &e) {
        return e.toString();
    }
    return {};
}

// Wraps the fromJson of one model in a common function type, which lets a single table hold cases
// for many models. The model is dropped, because only the exception matters.
template <class Model>
std::function<void(const json::Node &)> reader()
{
    return [](const json::Node &n) { (void)Model::fromJson(n); };
}

// Failures must match in full, path and message. Several cases break a value that the model does
// not keep, such as a play's maxSpend or a history node's fieldSchema: those are type-checked all
// the same, so one bad member fails the whole reply. The same member can also have different
// rules: an idea insight's refresh accepts any JSON, while a project insight's refresh takes texts
// only and rejects the flag in queued.
TEST(JpdResponsesTest, aValueOfTheWrongTypeFailsTheWholeReadNamingItsPath)
{
    using namespace jpd_issue_insights;
    using namespace polaris_plays_insights;
    using jpd_history_response::JPDHistoryResponse;
    using jpd_issue_details_response::JPDIssueDetailsResponse;
    using polaris_delivery_data::PolarisDeliveryData;
    using polaris_description::PolarisDescription;
    struct Case {
        const char *name;
        std::function<void(const json::Node &)> read;
        const char *body;
        const char *failure; // "" when the read succeeds
    } cases[] = {
        {"insight label count as text", reader<JPDIssueInsights>(),
         R"({"data": {"polarisLabels": [{"count": "2"}]}})", "data.polarisLabels[0].count: expected integer, found text"},
        {"insight list item that is no object", reader<JPDIssueInsights>(), R"({"data": {"polarisInsights": [1]}})",
         "data.polarisInsights[0]: expected object, found integer"},
        {"snippet properties that are no object", reader<JPDIssueInsights>(),
         R"({"data": {"polarisInsights": [{"snippets": [{"properties": []}]}]}})",
         "data.polarisInsights[0].snippets[0].properties: expected object, found list"},
        {"refresh keeps any last value", reader<JPDIssueInsights>(),
         R"({"data": {"polarisInsights": [{"snippets": [{"refresh": {"last": 17, "queued": true}}]}]}})", ""},
        {"play contribution amount as text", reader<PolarisPlays>(),
         R"({"data": {"polarisProject": {"plays": [{"contributions": [{"amount": "3"}]}]}}})",
         "data.polarisProject.plays[0].contributions[0].amount: expected integer, found text"},
        {"unread play parameter still checked", reader<PolarisPlays>(),
         R"({"data": {"polarisProject": {"plays": [{"parameters": {"maxSpend": "ten"}}]}}})",
         "data.polarisProject.plays[0].parameters.maxSpend: expected integer, found text"},
        {"unread gateway metadata still checked", reader<PolarisPlays>(), R"({"extensions": {"gateway": {"crossRegion": 1}}})",
         "extensions.gateway.crossRegion: expected flag, found integer"},
        {"project insights without data", reader<PolarisInsightsData>(), R"({"data": null})",
         "data: required member is missing"},
        {"project insight refresh keeps texts only", reader<PolarisInsightsData>(),
         R"({"data": {"polarisProject": {"insights": [{"snippets": [{"refresh": {"queued": false}}]}]}}})",
         "data.polarisProject.insights[0].snippets[0].refresh.queued: expected text, found flag"},
        {"idea id as text", reader<JPDIssueDetailsResponse>(), R"({"issue": {"id": "10037"}})",
         "issue.id: expected integer, found text"},
        {"idea fields that are no object", reader<JPDIssueDetailsResponse>(), R"({"issue": {"fields": []}})",
         "issue.fields: expected object, found list"},
        {"status category id as text", reader<JPDIssueDetailsResponse>(),
         R"({"statuses": {"3": {"statusCategory": {"id": "2"}}}})", "statuses.3.statusCategory.id: expected integer, found text"},
        {"link priority that is no object", reader<JPDIssueDetailsResponse>(),
         R"({"issue": {"meta": {"issueLinks": {"links": [{"inwardIssue": {"priority": "high"}}]}}}})",
         "issue.meta.issueLinks.links[0].inwardIssue.priority: expected object, found text"},
        {"history without a history object", reader<JPDHistoryResponse>(), R"({"data": {"viewIssue": {}}})",
         "data.viewIssue.history: expected object, found null"},
        {"history without nodes", reader<JPDHistoryResponse>(), R"({"data": {"viewIssue": {"history": {}}}})",
         "data.viewIssue.history.nodes: required member is missing"},
        {"history with null nodes", reader<JPDHistoryResponse>(), R"({"data": {"viewIssue": {"history": {"nodes": null}}}})",
         "data.viewIssue.history.nodes: required member is missing"},
        {"unkept field schema still checked", reader<JPDHistoryResponse>(),
         R"({"data": {"viewIssue": {"history": {"nodes": [{"fieldSchema": {"type": 4}}]}}}})",
         "data.viewIssue.history.nodes[0].fieldSchema.type: expected text, found integer"},
        {"unkept category id still checked", reader<JPDHistoryResponse>(),
         R"({"data": {"viewIssue": {"history": {"nodes": [{"to": {"categoryId": "2"}}]}}}})",
         "data.viewIssue.history.nodes[0].to.categoryId: expected integer, found text"},
        {"history timestamp as text", reader<JPDHistoryResponse>(),
         R"({"data": {"viewIssue": {"history": {"nodes": [{"timestamp": "1763458200000"}]}}}})",
         "data.viewIssue.history.nodes[0].timestamp: expected integer, found text"},
        {"progress that is no list", reader<PolarisDeliveryData>(), R"({"ideaToProgressAggregation": {"10001": "1,2,0"}})",
         "ideaToProgressAggregation.10001: expected list, found text"},
        {"progress entry that is no number", reader<PolarisDeliveryData>(),
         R"({"ideaToProgressAggregation": {"10001": [1.0, "2"]}})",
         "ideaToProgressAggregation.10001[1]: expected real, found text"},
        {"heading level as text", reader<PolarisDescription>(), R"({"content": [{"attrs": {"level": "2"}}]})",
         "content[0].attrs.level: expected integer, found text"},
    };
    // The actual text is a std::string, so this compares characters and not pointers. EXPECT keeps
    // the loop going, and the case name tells which row failed.
    for (const auto &c : cases)
        EXPECT_EQ(jpdResponsesFailureOf(c.read, c.body).toStdString(), c.failure) << c.name;
}

// ---- idea insights ----

TEST(JpdResponsesTest, ideaInsightsWriteEveryKeyAndMissingListsAsEmpty)
{
    using namespace jpd_issue_insights;
    // Absence is handled by level: without data the whole member is null, but a data object
    // without its lists gets two empty lists in the next check.
    EXPECT_EQ(jpdResponsesRead<JPDIssueInsights>("{}").toJson(), jpdResponsesDoc(R"({"data": null, "extensions": null})"));
    EXPECT_EQ(jpdResponsesRead<JPDIssueInsights>(R"({"data": {}})").toJson(),
              jpdResponsesDoc(R"({"data": {"polarisInsights": [], "polarisLabels": []}, "extensions": null})"));
    EXPECT_EQ(jpdResponsesRead<JPDIssueInsights>(R"({"extensions": {"gateway": {"request_id": "r1"}}})").toJson(),
              jpdResponsesDoc(R"({"data": null, "extensions": {"gateway": {"request_id": "r1", "crossRegion": null,
                                                               "edgeCrossRegion": null}}})"));

    // The play has a member no model knows, and the description has an empty marks list and a rule
    // without content. The first survives, the empty marks are dropped, and the rule is written
    // with an empty content list.
    const auto insight = jpdResponsesRead<JPDIssuePolarisInsight>(
        R"({"play": {"id": "p", "extra": [1, 2]}, "description": {"type": "doc", "version": 1,
            "content": [{"type": "paragraph", "content": [{"type": "text", "text": "Asked twice", "marks": []}]},
                        {"type": "rule"}]}})");
    EXPECT_EQ(insight.play, jpdResponsesDoc(R"({"id": "p", "extra": [1, 2]})")) << "the play is kept as it came";
    EXPECT_EQ(insight.toJson(),
              jpdResponsesDoc(R"({"id": null, "aaid": null, "container": null,
                      "description": {"type": "doc",
                                      "content": [{"content": [{"text": "Asked twice", "type": "text"}], "type": "paragraph"},
                                                  {"content": [], "type": "rule"}],
                                      "version": 1},
                      "created": null, "updated": null, "play": {"id": "p", "extra": [1, 2]}, "snippets": [],
                      "__typename": null, "account": null})"));
}

TEST(JpdResponsesTest, theDiscoverySiteIdeaInsightsRead)
{
    using namespace jpd_issue_insights;
    // The fixture bytes are a temporary that lives to the end of this statement. The helper copies
    // and parses them before it returns, so the pointer from constData() is not used later.
    const auto value = jpdResponsesDoc(test::readFixture("jpd/idea_insights.json").constData());
    const auto insights = JPDIssueInsights::fromJson(value.node());
    // Data is optional; the assertion ends the test before the dereferences below.
    ASSERT_TRUE(insights.data);
    ASSERT_EQ(insights.data->polarisInsights.size(), 2);
    const auto &first = insights.data->polarisInsights.first();
    ASSERT_EQ(first.snippets.size(), 1);
    EXPECT_EQ(first.snippets.first().appInfo->name, u"Slack"_qs);
    // The member is held as raw JSON, so it is compared with a JSON flag rather than a plain
    // false.
    EXPECT_EQ(first.snippets.first().refresh->queued, json::JsonValue::fromFlag(false));
    EXPECT_EQ(first.description->content.first().content.first().text,
              u"Three enterprise customers asked for shared filters."_qs);
    EXPECT_EQ(insights.data->polarisLabels.last().label, u"support"_qs);
    EXPECT_EQ(insights.extensions->gateway->crossRegion, false);
}

// ---- plays and project insights ----

TEST(JpdResponsesTest, playsKeepAbsentListsAbsentAndReadNestedComments)
{
    using namespace polaris_plays_insights;
    // A missing plays list stays unset, unlike the insight lists of an idea, which become empty.
    const auto noPlays = jpdResponsesRead<PolarisPlays>(R"({"data": {"polarisProject": {"id": "p1"}}})");
    EXPECT_EQ(noPlays.data->polarisProject->id, u"p1"_qs);
    EXPECT_FALSE(noPlays.data->polarisProject->plays.has_value()) << "absent, not empty";

    // The comment nests two levels of text: the paragraph holds "deep", and that item has content
    // of its own with "deeper". The walk below goes from contribution to comment, document,
    // paragraph, text and inner text.
    const auto plays = jpdResponsesRead<PolarisPlays>(R"({"data": {"polarisProject": {"plays": [{"id": "play1", "label": "Votes",
        "contributions": [{"amount": 3, "subject": "ari:cloud:jira:c:issue/10037",
            "comment": {"content": {"type": "doc", "content": [{"type": "paragraph",
                "content": [{"type": "text", "text": "deep", "content": [{"type": "x", "text": "deeper"}]}]}]}}}]}]}}})");
    const auto &play = plays.data->polarisProject->plays->first();
    EXPECT_EQ(play.label, u"Votes"_qs);
    const auto &contribution = play.contributions->first();
    EXPECT_EQ(contribution.amount, 3);
    const auto &paragraph = contribution.comment->content->content->first();
    // Reaching the inner text shows that content below a text item is read as well and not cut off
    // at the first text.
    EXPECT_EQ(paragraph.content->first().content->first().text, u"deeper"_qs);
    EXPECT_FALSE(PolarisPlaysItem{}.id || PolarisPlaysItem{}.contributions) << "a default play has nothing set";
}

TEST(JpdResponsesTest, projectInsightsAreTheSameInsightByContainer)
{
    using namespace polaris_plays_insights;
    // The reply's data.polarisProject is flattened, so its id and insights sit directly on the
    // model. A null list reads as unset.
    const auto data = jpdResponsesRead<PolarisInsightsData>(R"({"data": {"polarisProject": {"id": "x", "insights": null}}})");
    EXPECT_EQ(data.id, u"x"_qs);
    EXPECT_FALSE(data.insights.has_value());

    // The list is taken out of a temporary model, so it has to be stored by value; a reference
    // would dangle after this statement. A missing list would make value() throw.
    const auto insights = jpdResponsesRead<PolarisInsightsData>(R"({"data": {"polarisProject": {"insights": [
        {"id": "i1", "container": "c1"}, {"id": "i2", "container": "c1"}, {"id": "i3", "container": "c2"},
        {"id": "i4"}, {"id": "i5"}]}}})").insights.value();
    EXPECT_EQ(insights[0], insights[1]);
    // Equal insights need equal hashes, or the set at the end would keep i1 and i2 as two entries.
    EXPECT_EQ(qHash(insights[0]), qHash(insights[1]));
    EXPECT_NE(insights[0], insights[2]);
    EXPECT_EQ(insights[3], insights[4]) << "two insights without a container are alike";
    // Five insights shrink to three: i1 and i2 share c1, i3 has c2, and i4 and i5 share the lack
    // of a container.
    EXPECT_EQ(QSet<PolarisInsight>(insights.begin(), insights.end()).size(), 3);
}

// ---- idea details ----

TEST(JpdResponsesTest, ideaDetailsAlwaysHaveAnIssueMetaAndMaps)
{
    using namespace jpd_issue_details_response;
    // Even a JSON null reads without failing. Issue, meta, comments, links and both maps are plain
    // members that exist from the start, so callers reach them without a check; the values inside
    // them are what can be unset.
    const auto empty = jpdResponsesRead<JPDIssueDetailsResponse>("null");
    EXPECT_FALSE(empty.issue.id || empty.issue.key || empty.issue.fields);
    EXPECT_FALSE(empty.issue.meta.comments.count.has_value());
    EXPECT_TRUE(empty.issue.meta.comments.comments.isEmpty());
    EXPECT_TRUE(empty.issue.meta.issueLinks.links.isEmpty());
    EXPECT_TRUE(empty.statuses.statuses.isEmpty() && empty.issueTypes.issueTypes.isEmpty());
    // An issue without meta gets the default one, equal to Meta{}.
    EXPECT_EQ(jpdResponsesRead<JPDIssueDetailsResponse>(R"({"issue": {"id": 1}})").issue.meta, Meta{});

    const auto one = jpdResponsesRead<JPDIssueDetailsResponse>(R"({"statuses": {"3": {"name": "Done"}}})");
    ASSERT_EQ(one.statuses.statuses.size(), 1);
    EXPECT_EQ(one.statuses.find(u"3"_qs)->name, u"Done"_qs);
    // The status has no category in the reply and still gets a default one, so it can be read
    // without a check.
    EXPECT_EQ(one.statuses.find(u"3"_qs)->statusCategory, JPDIssueDetailsStatusCategory{});
    // The response writes its issue alone. The status read above does not appear here and is
    // written by the map's own toJson in the next check.
    EXPECT_EQ(one.toJson(), jpdResponsesDoc(R"({"issue": {"id": null, "key": null, "fields": null, "meta": {
        "comments": {"count": null, "lastCreated": null, "lastCreatedAuthor": null, "comments": []},
        "issueLinks": {"count": null, "links": []}}}})"));
    EXPECT_EQ(one.statuses.toJson(), jpdResponsesDoc(R"({"statuses": {"3": {"self": null, "description": null, "iconUrl": null,
        "name": "Done", "id": null, "statusCategory": {"self": null, "id": null, "key": null, "colorName": null,
        "name": null}}}})")) << "the map is written wrapped";

    // The ids are neither ascending nor descending, so any sorting would show: a sorted map would
    // give 3, 5, 9. The null value of "3" still makes an entry instead of failing or being
    // skipped.
    const auto ordered = jpdResponsesRead<JPDIssueDetailsResponse>(R"({"issueTypes": {"9": {}, "3": null, "5": {"hierarchyLevel": 1}}})");
    QStringList ids;
    for (const auto &entry : ordered.issueTypes.issueTypes)
        ids << entry.first;
    EXPECT_EQ(ids, (QStringList{"9", "3", "5"})) << "the reply's order";
    EXPECT_EQ(ordered.issueTypes.find(u"5"_qs)->hierarchyLevel, 1);
}

// Gaps in meta are filled with default objects, so list positions match the reply and both ends of
// a link can be read directly.
TEST(JpdResponsesTest, missingLinkEndsAndNullCommentsAreBuiltEmpty)
{
    using namespace jpd_issue_details_response;
    const auto meta = jpdResponsesRead<Meta>(R"({"comments": {"count": 1, "comments": [null, {"id": 7, "body": "x"}]},
        "issueLinks": {"count": 1, "links": [{"typeId": 10006, "id": 20001,
            "outwardIssue": {"id": 10241, "key": "DEV-41", "priority": {"name": "Medium"}}}]}})");
    ASSERT_EQ(meta.comments.comments.size(), 2);
    // The null comment keeps its place as a default comment, which leaves the comment with id 7 at
    // index 1.
    EXPECT_EQ(meta.comments.comments[0], JPDIssueComment{});
    EXPECT_EQ(meta.comments.comments[1].id, 7);
    const auto &link = meta.issueLinks.links.first();
    EXPECT_EQ(link.outwardIssue.key, u"DEV-41"_qs);
    EXPECT_EQ(link.outwardIssue.priority.name, u"Medium"_qs);
    // The link had no inwardIssue, yet the writer emits the full object with null members,
    // including its priority. A written link therefore does not tell a missing end from an empty
    // one.
    EXPECT_EQ(link.toJson(), jpdResponsesDoc(R"({"typeId": 10006, "typeInward": null, "typeOutward": null, "typeName": null,
        "id": 20001,
        "inwardIssue": {"id": null, "key": null, "isArchived": null, "summary": null, "issueTypeId": null,
                        "priority": {"id": null, "name": null, "iconUrl": null}, "statusId": null},
        "outwardIssue": {"id": 10241, "key": "DEV-41", "isArchived": null, "summary": null, "issueTypeId": null,
                         "priority": {"id": null, "name": "Medium", "iconUrl": null}, "statusId": null}})"));
}

// ---- history ----

TEST(JpdResponsesTest, historyNodesKeepAbsentChangesAbsentAndAlwaysHaveAnActor)
{
    using namespace jpd_history_response;
    // An empty nodes list is a valid history. The table of failures above covers the other side,
    // where missing or null nodes are refused.
    EXPECT_TRUE(jpdResponsesRead<JPDHistoryResponse>(R"({"data": {"viewIssue": {"history": {"nodes": []}}}})")
                    .data.viewIssue.history.nodes.isEmpty());
    // This checks that the read fails and leaves the message open.
    EXPECT_FALSE(jpdResponsesFailureOf(reader<JPDHistoryResponse>(), "{}").isEmpty()) << "a reply without data fails";

    // The history is copied out of a temporary response, so it stays valid after this statement.
    // The second node is null and has to count as a node.
    const auto history = jpdResponsesRead<JPDHistoryResponse>(R"({"data": {"viewIssue": {"history": {"isLast": true, "nodes": [
        {"fieldId": "status", "timestamp": 1763458200000, "to": {"displayValue": "Discovery", "value": "10001",
         "categoryId": 4}, "actor": {"displayName": "Jordan Blake", "avatarUrls": {"large": "https://a/l.png"}}},
        null]}}}})").data.viewIssue.history;
    ASSERT_EQ(history.nodes.size(), 2);
    const auto &node = history.nodes[0];
    // The change has a "to" but no "from"; the missing side stays unset instead of becoming an
    // empty change.
    EXPECT_FALSE(node.from.has_value());
    EXPECT_EQ(node.to->displayValue, u"Discovery"_qs);
    // The value is far beyond 32 bits, so this also shows that the timestamp is held in a wider
    // type.
    EXPECT_EQ(node.timestamp, 1763458200000);
    EXPECT_EQ(node.actor.avatarUrls.large, u"https://a/l.png"_qs);
    EXPECT_EQ(history.nodes[1].actor, Actor{}) << "a node without an actor gets an empty one";
    EXPECT_FALSE(history.nodes[1].actor.avatarUrls.large.has_value());
    EXPECT_EQ(history.isLast, true);
}

// ---- delivery data ----

TEST(JpdResponsesTest, deliveryProgressTakesAnyNumberAndTheWriterLeavesOutWhatIsAbsent)
{
    using polaris_delivery_data::PolarisDeliveryData;
    // One idea has its progress as reals and the other as integers. Both must end up as lists of
    // double, while text entries fail, as the table of failures shows.
    const auto data = jpdResponsesRead<PolarisDeliveryData>(R"({"ideaToProgressAggregation": {"10001": [1.0, 2.0, 0.0],
                                                                                "10002": [0, 1, 3]}})");
    EXPECT_EQ(data.ideaToProgressAggregation->value(u"10001"_qs), (QList<double>{1.0, 2.0, 0.0}));
    EXPECT_EQ(data.ideaToProgressAggregation->value(u"10002"_qs), (QList<double>{0.0, 1.0, 3.0}))
        << "integer counts read as reals";
    // Missing date aggregation becomes an empty object and not null, which is why it is present in
    // each of the written results below.
    EXPECT_EQ(data.ideaDateAggregation, jpdResponsesDoc("{}"));
    // The integers 0, 1, 3 of the second idea are expected back as reals. The absent
    // aggregationTimestamp is left out.
    EXPECT_EQ(data.toJson(), jpdResponsesDoc(R"({"ideaToProgressAggregation": {"10001": [1.0, 2.0, 0.0], "10002": [0.0, 1.0, 3.0]},
                                     "ideaDateAggregation": {}})"));
    // A default model writes just the empty date object; progress and timestamp are unset and left
    // out.
    EXPECT_EQ(PolarisDeliveryData().toJson(), jpdResponsesDoc(R"({"ideaDateAggregation": {}})"));
    // The date aggregation is kept as it came, with no check of its inner shape, and the unset
    // progress map is left out.
    EXPECT_EQ(jpdResponsesRead<PolarisDeliveryData>(R"({"aggregationTimestamp": "t", "ideaDateAggregation": {"1": {"a": 2}}})").toJson(),
              jpdResponsesDoc(R"({"aggregationTimestamp": "t", "ideaDateAggregation": {"1": {"a": 2}}})"));
}

// ---- view description ----

TEST(JpdResponsesTest, viewDescriptionsWriteBackWhatTheyModelInOrder)
{
    using polaris_description::PolarisDescription;
    // The attrs on the document itself are not modelled and are lost on writing. Heading level,
    // link attributes and the strong mark without attributes come back.
    const auto heading = jpdResponsesRead<PolarisDescription>(R"({"type": "doc", "version": 1, "attrs": {"dropped": true},
        "content": [{"type": "heading", "attrs": {"level": 2}, "content": [{"type": "text", "text": "Every idea"}]},
                    {"type": "paragraph", "content": [
                        {"type": "text", "text": "the guide", "marks": [
                            {"type": "link", "attrs": {"href": "https://x/guide", "title": "Guide"}}, {"type": "strong"}]}]}]})");
    EXPECT_EQ(heading.toJson(), jpdResponsesDoc(R"({"type": "doc", "content": [
        {"type": "heading", "attrs": {"level": 2}, "content": [{"text": "Every idea", "type": "text"}]},
        {"type": "paragraph", "content": [{"text": "the guide", "type": "text", "marks": [
            {"type": "link", "attrs": {"href": "https://x/guide", "title": "Guide"}}, {"type": "strong"}]}]}],
        "version": 1})"));

    // A table: document, table, row, cell, paragraph, text; the text below the fifth level is lost.
    const auto table = jpdResponsesRead<PolarisDescription>(R"({"type": "doc", "content": [{"type": "table", "content": [
        {"type": "tableRow", "content": [{"type": "tableCell", "attrs": {"colspan": 1}, "content": [
            {"type": "paragraph", "attrs": {"x": 1}, "content": [{"type": "text", "text": "lost"}]}]}]}]}]})");
    // Cell and paragraph attrs are dropped, and the paragraph loses its content. The row and the
    // paragraph are written with a null text while the table and the cell have no text member, so
    // the shape depends on the depth. The missing version becomes null.
    EXPECT_EQ(table.toJson(), jpdResponsesDoc(R"({"type": "doc", "content": [{"type": "table", "content": [
        {"text": null, "type": "tableRow", "content": [{"type": "tableCell", "content": [
            {"text": null, "type": "paragraph"}]}]}]}], "version": null})"));
}

} // namespace

namespace {

// Shared between the handler and the test: a Qt message handler is a plain function pointer and
// cannot carry a list of its own.
QStringList traced;

void recordTrace(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Other categories are ignored, so unrelated Qt output during the test does not disturb the
    // expected lines. A null category gives an empty byte array and does not match.
    if (QByteArray(context.category) == "orvane.jpd")
        traced << message;
}

// The same reply is read twice, first with the category off and then on; only the second read may
// leave lines behind.
TEST(JpdResponsesTraceTest, ideaInsightParsesAreTracedOnlyWhenTheCategoryIsOn)
{
    using jpd_issue_insights::JPDIssueInsights;
    EXPECT_FALSE(lcJpd().isDebugEnabled()) << "off by default";
    // The list is static, so lines from an earlier run in the same process could still be in it.
    traced.clear();
    // The handler applies to the whole process, so the previous one is kept and put back at the
    // end. The checks in between are EXPECT and not ASSERT; an early return would leave
    // recordTrace installed.
    const auto previous = qInstallMessageHandler(recordTrace);
    (void)jpdResponsesRead<JPDIssueInsights>(R"({"data": {"polarisLabels": [{"label": "x"}]}})");
    EXPECT_TRUE(traced.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("orvane.jpd.debug=true"));
    (void)jpdResponsesRead<JPDIssueInsights>(R"({"data": {"polarisLabels": [{"label": "x"}]}})");
    // Logging rules are process-wide too. They are reset before the last check so that later tests
    // start with the category off again.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // One line per nested model, outermost first: the response, its data, then the label. Joining
    // the lines makes a mismatch show the whole trace in a single message.
    EXPECT_EQ(traced.join(u"\n").toStdString(), (QStringList{R"(JPDIssueInsights json : {"data":{"polarisLabels":[{"label":"x"}]}})",
                                   R"(Data json : {"polarisLabels":[{"label":"x"}]})",
                                   R"(PolarisLabel json : {"label":"x"})"}).join(u"\n").toStdString());
}

} // namespace

} // namespace jpd_responses_test
