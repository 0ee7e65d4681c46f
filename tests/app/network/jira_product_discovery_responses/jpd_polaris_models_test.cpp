// The project configuration, view and field-descriptor models: what a reply
// becomes, what fails it, what the writers emit, and the update-view input.

#include "app/network/extensions/users/user_permissions.h"
#include "app/network/jira_product_discovery_responses/jira_product_discovery_polaris_responses.h"

#include "tests/support/test_support.h"

#include <QTimeZone>

#include <functional>

namespace jpd_polaris_models_test {

using namespace orvane;
using namespace orvane::responses::jira_product_discovery_polaris_responses;

namespace {

// Parses a JSON literal of a test. The left side of the result is a parse failure; it is thrown as
// a runtime_error, so a typing mistake in a test body ends that test instead of passing for a
// model failure.
json::JsonValue jpdPolarisModelsDoc(const QByteArray &text)
{
    auto parsed = json::JsonValue::parse(text);
    if (parsed.isLeft())
        throw std::runtime_error("bad test JSON: " + text.toStdString());
    return parsed.rightValue();
}

template <class Model>
Model jpdPolarisModelsRead(const char *text)
{
    // The document stays in a local until fromJson returns, so the node handed to the model has
    // its document alive for the whole read.
    const auto value = jpdPolarisModelsDoc(text);
    return Model::fromJson(value.node());
}

// Reads a body and serializes the model again. Callers compare the bytes, so the order of members
// and the choice between null and a left-out member both count.
template <class Model>
QByteArray written(const char *text)
{
    return jpdPolarisModelsRead<Model>(text).toJson().serialize();
}

// The same round trip through the free function writeMembers instead of the model's own toJson;
// the descriptor test uses it for PolarisField.
template <class Model>
QByteArray writtenMembers(const char *text)
{
    return responses::jpd::writeMembers(jpdPolarisModelsRead<Model>(text)).serialize();
}

// "path: message" of a failed read; empty when it succeeded.
template <class Model>
QString jpdPolarisModelsFailureOf(const char *text)
{
    // Parsed outside the try block, so that bad JSON in a test escapes as an exception and is not
    // returned as a failed read.
    const auto value = jpdPolarisModelsDoc(text);
    try {
        (void)Model::fromJson(value.node());
    } catch (const json::JsonError &e) {
        return e.toString();
    }
    return {};
}

} // namespace

// Fixes which absent members are written as null and which are left out. Plain members such as
// name and rankField become null once the project exists, while viewsets and
// arjHierarchyConfiguration vanish when absent. An empty viewsets list is still written as [], and
// a reply without data or extensions writes back as {}.
TEST(JpdProjectConfigurationTest, readsAndWritesWhatIsThere)
{
    struct Case {
        const char *body;
        const char *json; // the configuration written back
    } cases[] = {
        {"{}", "{}"},
        {R"({"data": {"polarisProject": {"id": "p1"}}})",
         R"({"data":{"polarisProject":{"__typename":null,"id":"p1","name":null,"key":null,"rankField":null,)"
         R"("onboarded":null,"selectedDeliveryProject":null,"onboardTemplate":null,"onboardedAt":null}}})"},
        {R"({"data": {"polarisProject": {"viewsets": []}}})",
         R"({"data":{"polarisProject":{"__typename":null,"id":null,"name":null,"key":null,"rankField":null,)"
         R"("onboarded":null,"selectedDeliveryProject":null,"viewsets":[],"onboardTemplate":null,"onboardedAt":null}}})"},
        // one hierarchy level selected as an object is a one-level list
        {R"({"data": {"polarisProject": {"arjHierarchyConfiguration": {"title": "Ideas", "issueTypes": ["10001"]}}}})",
         R"({"data":{"polarisProject":{"__typename":null,"id":null,"name":null,"key":null,"rankField":null,)"
         R"("onboarded":null,"selectedDeliveryProject":null,"arjHierarchyConfiguration":[{"title":"Ideas",)"
         R"("issueTypes":["10001"],"__typename":null}],"onboardTemplate":null,"onboardedAt":null}}})"},
        {R"({"extensions": {"gateway": {"request_id": "r1", "crossRegion": false}}})",
         R"({"extensions":{"gateway":{"request_id":"r1","crossRegion":false,"edgeCrossRegion":null}}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(written<JiraPolarisProjectConfiguration>(c.body), QByteArray(c.json));
    }
    // The absent list is unset in the model rather than empty. The writer depends on this
    // difference to choose between leaving viewsets out and writing [].
    const auto bare = jpdPolarisModelsRead<JiraPolarisProjectConfiguration>(R"({"data": {"polarisProject": {"id": "p1"}}})");
    EXPECT_FALSE(bare.data->polarisProject->viewsets.has_value());
}

// A failure starts with the path to the member. List items add an index, as in
// viewsets[0].views[0].xid, but a hierarchy level given as a bare object adds none, so its path
// reads arjHierarchyConfiguration.issueTypes without [0]. For missing or null issueTypes only the
// path is fixed here, not the message after it.
TEST(JpdProjectConfigurationTest, brokenRepliesFailNamingTheMember)
{
    struct Case {
        const char *body;
        const char *failure; // "" when the read succeeds
    } cases[] = {
        {R"({"data": {"polarisProject": {"onboarded": "true"}}})",
         "data.polarisProject.onboarded: expected flag, found text"},
        {R"({"data": {"polarisProject": {"arjHierarchyConfiguration": [{"title": "Ideas", "issueTypes": ["10001"]}]}}})",
         ""},
        {R"({"data": {"polarisProject": {"arjHierarchyConfiguration": [{"title": "Ideas"}]}}})",
         "data.polarisProject.arjHierarchyConfiguration[0].issueTypes"},
        {R"({"data": {"polarisProject": {"arjHierarchyConfiguration": {"title": "Ideas", "issueTypes": null}}}})",
         "data.polarisProject.arjHierarchyConfiguration.issueTypes"},
        {R"({"data": {"polarisProject": {"viewsets": [3]}}})",
         "data.polarisProject.viewsets[0]: expected object, found integer"},
        {R"({"data": {"polarisProject": {"viewsets": [{"views": [{"xid": "101"}]}]}}})",
         "data.polarisProject.viewsets[0].views[0].xid: expected integer, found text"},
        {R"({"data": {"polarisProject": {"issueLinkType": []}}})",
         "data.polarisProject.issueLinkType: expected object, found list"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const QString failure = jpdPolarisModelsFailureOf<JiraPolarisProjectConfiguration>(c.body);
        // Success needs its own branch: an empty prefix matches any text, so startsWith would
        // accept every failure where none is expected.
        if (*c.failure == 0)
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        else
            EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.failure))) << failure.toStdString();
    }
}

// Reads the full fixture, then checks that views are shared by pointer: an edit made through one
// handle has to show both in the view set and in the JSON written from the whole configuration.
TEST(JpdProjectConfigurationTest, theDiscoverySiteConfigurationReadsWithSharedViews)
{
    const auto value = jpdPolarisModelsDoc(test::readFixture("jpd/configuration.json"));
    const auto config = JiraPolarisProjectConfiguration::fromJson(value.node());
    // A reference into config, not a copy. The edits further down therefore reach the object that
    // config.toJson() writes.
    const PolarisProject &project = *config.data->polarisProject;
    EXPECT_EQ(project.rankField, u"customfield_10019"_qs);
    // The size checks are assertions because the lines below take first() and at(1) without
    // checking again.
    ASSERT_EQ(project.viewsets->size(), 2);
    ASSERT_EQ(project.arjHierarchyConfiguration->size(), 2);
    const Viewsets &first = project.viewsets->first();
    ASSERT_EQ(first.views->size(), 3);
    // View sets nest: this goes to the first set inside the first set and takes its second view,
    // the one that carries a matrix but no timeline.
    const auto &matrixView = first.viewsets->first().views->at(1);
    EXPECT_EQ(matrixView->matrixConfig->axes->first().field->id, u"customfield_10103"_qs);
    EXPECT_EQ(matrixView->timelineConfig, std::nullopt);
    // The page's current view is the set's own object: an edit shows in the set.
    std::shared_ptr<Views> current = first.views->first();
    // Copying the shared_ptr copied the handle and not the view, so the constness of config does
    // not stop this write.
    current->enabledAutoSave = false;
    current->verticalGroupBy = PolarisField::ofKey(u"status"_qs);
    EXPECT_EQ(first.views->first()->enabledAutoSave, false);
    // Written only after both edits, since toJson gives the state at the time of the call.
    const auto rewritten = config.toJson().serialize();
    EXPECT_TRUE(rewritten.contains(R"("verticalGroupBy":{"__typename":null,"id":"status")"));
    // The field inside a roll-up is written starting with its key, unlike the verticalGroupBy
    // descriptor above, which starts with __typename and carries the key as its id.
    EXPECT_TRUE(rewritten.contains(R"("fieldRollups":[{"field":{"key":"customfield_10103")"));
}

// Permissions are kept as name and value pairs in the order of the reply. The name comes from the
// JSON member, so CREATE_ISSUES is found although its entry has no key of its own.
TEST(JpdUserPermissionsTest, readsTheMapInOrderAndWritesItBack)
{
    using network::UserPermissions;
    const auto one = jpdPolarisModelsRead<UserPermissions>(R"({"permissions": {"EDIT_ISSUES": {"key": "EDIT_ISSUES", "havePermission": true},
                                                              "CREATE_ISSUES": {"havePermission": false}}})");
    ASSERT_EQ(one.permissions->size(), 2);
    EXPECT_EQ(one.permissions->first().first, u"EDIT_ISSUES"_qs);
    EXPECT_TRUE(one.has(u"EDIT_ISSUES"_qs));
    // The entry is there, but its havePermission is false: has() answers whether the permission is
    // held, not whether it is listed.
    EXPECT_FALSE(one.has(u"CREATE_ISSUES"_qs));
    EXPECT_EQ(one.toJson().serialize(),
              QByteArray(R"({"permissions":{"EDIT_ISSUES":{"id":null,"key":"EDIT_ISSUES","name":null,"type":null,)"
                         R"("description":null,"havePermission":true},"CREATE_ISSUES":{"id":null,"key":null,)"
                         R"("name":null,"type":null,"description":null,"havePermission":false}}})"));
    // An absent map is written as null here, while the project configuration leaves its absent
    // lists out.
    EXPECT_EQ(jpdPolarisModelsRead<UserPermissions>("{}").toJson().serialize(), QByteArray(R"({"permissions":null})"));
    // A bare flag in place of the permission object fails the read; it is not taken as a short
    // form of havePermission.
    EXPECT_THROW(jpdPolarisModelsRead<UserPermissions>(R"({"permissions": {"EDIT_ISSUES": true}})"), json::JsonError);
}

// The written id is the reply's id, or its key when there is no id: key "summary" alone gives id
// "summary", while id "f1" beside the same key gives "f1". Formula, options and play are left out
// when absent; the other members become null. An option id is cut to its last segment, so
// "ari:x/opt/10201" is written as "10201".
TEST(JpdFieldDescriptorTest, writesItsKeyAsIdAndLeavesOutAbsentParts)
{
    struct Case {
        const char *body;
        const char *json;
    } cases[] = {
        {R"({"key": "summary", "__typename": "PolarisIdeaNumberField"})",
         R"({"__typename":"PolarisIdeaNumberField","id":"summary","builtin":null,"fieldId":null,"jiraFieldKey":null,)"
         R"("label":null,"editable":null,"sortable":null,"description":null,"emoji":null,"configuration":null})"},
        {R"({"id": "f1", "key": "summary"})",
         R"({"__typename":null,"id":"f1","builtin":null,"fieldId":null,"jiraFieldKey":null,"label":null,)"
         R"("editable":null,"sortable":null,"description":null,"emoji":null,"configuration":null})"},
        {R"({"id": "f2", "fieldId": 10102, "emoji": "1f3af", "configuration": {"a": 1}, "play": {"id": "p", "parameters": {"maxSpend": 10}},
            "options": [{"id": "ari:x/opt/10201", "label": "Now", "weight": 1}], "formula": {"template": "num", "parameters": {"agg": "sum"}}})",
         R"({"__typename":null,"id":"f2","builtin":null,"fieldId":10102,"jiraFieldKey":null,"label":null,)"
         R"("editable":null,"sortable":null,"formula":{"template":"num","parameters":{"rollup":null,"agg":"sum",)"
         R"("play":null,"aspect":null}},"description":null,"emoji":"1f3af","options":[{"id":"10201","label":"Now",)"
         R"("weight":1,"__typename":null}],"configuration":{"a":1},"play":{"id":"p","kind":null,"label":null,)"
         R"("parameters":{"maxSpend":10},"__typename":null}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(writtenMembers<PolarisField>(c.body), QByteArray(c.json));
    }
}

TEST(JpdFieldDescriptorTest, equalityFollowsTheJiraKeyAndTheFullOptionId)
{
    // Descriptors read from views carry no Jira key: all equal.
    EXPECT_EQ(jpdPolarisModelsRead<PolarisField>(R"({"key": "a"})"), jpdPolarisModelsRead<PolarisField>(R"({"key": "b"})"));
    // The Jira key alone separates these two, which shows that it takes part in the comparison.
    EXPECT_NE(jpdPolarisModelsRead<PolarisField>(R"({"jiraFieldKey": "a"})"), jpdPolarisModelsRead<PolarisField>(R"({"jiraFieldKey": "b"})"));
    // Equal descriptors must hash alike or hash containers would hold them twice, so the differing
    // key must not enter the hash.
    EXPECT_EQ(qHash(jpdPolarisModelsRead<PolarisField>(R"({"key": "a", "jiraFieldKey": "k"})")),
              qHash(jpdPolarisModelsRead<PolarisField>(R"({"key": "b", "jiraFieldKey": "k"})")));
    const auto a = jpdPolarisModelsRead<Options>(R"({"id": "x/1/7"})");
    const auto b = jpdPolarisModelsRead<Options>(R"({"id": "y/2/7"})");
    // Options compare by the id as it was read, x/1/7 against y/2/7, although both are written
    // with the short id 7. Equal JSON therefore does not mean equal options.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.toJson(), b.toJson());
    // Neither the direction nor the key counts for a sorting field: ASC on a and DESC on b are
    // equal, since neither field has a Jira key.
    EXPECT_EQ(jpdPolarisModelsRead<PolarisSortingField>(R"({"order": "ASC", "field": {"key": "a"}})"),
              jpdPolarisModelsRead<PolarisSortingField>(R"({"order": "DESC", "field": {"key": "b"}})"));
    // A filter without a field equals one whose field has no Jira key, because both have no key to
    // compare by.
    EXPECT_EQ(jpdPolarisModelsRead<PolarisFilteringField>("{}"), jpdPolarisModelsRead<PolarisFilteringField>(R"({"field": {"key": "b"}})"));
    EXPECT_NE(jpdPolarisModelsRead<PolarisFilteringField>(R"({"field": {"jiraFieldKey": "a"}})"),
              jpdPolarisModelsRead<PolarisFilteringField>(R"({"field": {"jiraFieldKey": "b"}})"));
}

// Absent description, groupBy, verticalGroupBy, matrixConfig and tableColumnSizes are left out,
// whereas verticalGroupValues, hidden and fieldRollups are written as null. The untyped
// groupValues and rank come back as they were read.
TEST(JpdViewTest, aViewWithoutListsOmitsThemAndWritesRawMembersAsNull)
{
    const QByteArray out = written<Views>(R"({"id": "v1", "hidden": null, "groupValues": [1], "rank": 2})");
    EXPECT_EQ(out, QByteArray(R"({"__typename":null,"id":"v1","xid":null,"name":null,"emoji":null,)"
                              R"("containsArchived":null,"immutable":null,"visualizationType":null,)"
                              R"("lastCommentsViewedTimestamp":null,"sortMode":null,"hideEmptyGroups":null,)"
                              R"("hideEmptyColumns":null,"groupValues":[1],"verticalGroupValues":null,"hidden":null,)"
                              R"("fieldRollups":null,"rank":2,"viewSetId":null,"enabledAutoSave":null,)"
                              R"("layoutType":null,"createdAt":null})"));
}

namespace {

// A fixed clock, passed to toGraphQLJson as a function so that lastViewedTimestamp can be compared
// exactly. The 7 milliseconds show the padding to .007, and the offset keeps the local hour 13
// apart from the UTC hour 11.
QDateTime fixedNow()
{
    // 13:45 in a zone two hours east of UTC
    return QDateTime(QDate(2026, 5, 4), QTime(13, 45, 6, 7), QTimeZone(2 * 3600));
}

json::JsonValue entry(const char *text) { return jpdPolarisModelsDoc(text); }

// The members of the update input, in their order.
QStringList memberNames(const json::JsonValue &payload)
{
    QStringList out;
    // Visits the top-level members only. The name is a string_view, which need not end in a zero
    // byte, so its length is passed along.
    payload.node().forEachMember([&](std::string_view name, const json::Node &) {
        out << QString::fromUtf8(name.data(), qsizetype(name.size()));
    });
    return out;
}

} // namespace

TEST(JpdViewPayloadTest, theUpdateInputCarriesTheEditedStateAndClearsWhatTheClientNeverEdits)
{
    // Nearly every member is filled so that clearing shows: hidden, groupBy, both value lists,
    // fieldRollups and layoutType hold something here and come out empty or null in the payload.
    const auto view = jpdPolarisModelsRead<Views>(R"({
        "__typename": "PolarisView", "id": "v1", "xid": 7, "name": "Board", "emoji": "1f4cb",
        "description": {"type": "doc", "version": 1, "content": [{"type": "paragraph", "content": [{"type": "text", "text": "Hi"}]}]},
        "visualizationType": "BOARD", "lastCommentsViewedTimestamp": "2026-01-01T00:00:00.000Z", "sortMode": "FIELDS_SORT",
        "hideEmptyGroups": true, "hideEmptyColumns": false, "groupBy": {"key": "g"}, "groupValues": [{"id": "1"}],
        "verticalGroupValues": [{"id": "2"}], "hidden": [{"key": "h"}], "fieldRollups": [{"rollup": "SUM"}], "layoutType": "COMPACT",
        "matrixConfig": {"axes": [{"dimension": "x", "field": {"key": "customfield_10103", "__typename": "PolarisIdeaField"},
                                   "fieldOptions": [], "reversed": false, "__typename": "PolarisMatrixAxis"}], "__typename": "PolarisMatrixConfig"},
        "tableColumnSizes": [{"field": {"key": "summary", "__typename": "PolarisIdeaField"}, "size": 320, "__typename": "S"}, {"size": 90}],
        "rank": 3, "viewSetId": "s1", "enabledAutoSave": true, "createdAt": "2026-03-02T10:00:00.000Z"})");
    const QList<json::JsonValue> filters{entry(R"({"kind": "FIELD_IDENTITY", "field": "status", "values": [{"text": "10001"}]})"),
                                         entry("{}")};
    const QList<json::JsonValue> sorts{entry(R"({"order": "ASC", "field": "key"})")};
    // The edited state comes from the arguments, not from the view: "status" becomes
    // verticalGroupBy, the two keys become fields, and false replaces the view's enabledAutoSave
    // of true. The empty overrides keep the view's name and emoji. Filters and sorts are passed
    // through as given, even the empty object.
    const auto payload = view.toGraphQLJson(u"status"_qs, {u"summary"_qs, u"key"_qs}, filters, sorts, false, {}, fixedNow);
    // The inner parentheses keep the commas of the braced list from being taken as separate macro
    // arguments. Checking the names first gives a short message when only the order or the set of
    // members changes.
    EXPECT_EQ(memberNames(payload),
              (QStringList{u"name"_qs, u"emoji"_qs, u"description"_qs, u"fields"_qs, u"hidden"_qs, u"groupBy"_qs,
                           u"verticalGroupBy"_qs, u"groupValues"_qs, u"verticalGroupValues"_qs, u"hideEmptyGroups"_qs,
                           u"hideEmptyColumns"_qs, u"filter"_qs, u"sort"_qs, u"sortMode"_qs, u"matrixConfig"_qs,
                           u"lastCommentsViewedTimestamp"_qs, u"lastViewedTimestamp"_qs, u"enabledAutoSave"_qs,
                           u"fieldRollups"_qs, u"tableColumnSizes"_qs, u"layoutType"_qs}));
    // The stored hidden fields, group orders, roll-ups, horizontal grouping
    // and layout are cleared; the viewer's clock is written as it reads, with a Z.
    EXPECT_EQ(payload.serialize(),
              QByteArray(R"({"name":"Board","emoji":"1f4cb","description":{"type":"doc","content":[{"type":"paragraph",)"
                         R"("content":[{"text":"Hi","type":"text"}]}],"version":1},"fields":["summary","key"],)"
                         R"("hidden":[],"groupBy":null,"verticalGroupBy":"status","groupValues":[],"verticalGroupValues":[],)"
                         R"("hideEmptyGroups":true,"hideEmptyColumns":false,)"
                         R"("filter":[{"kind":"FIELD_IDENTITY","field":"status","values":[{"text":"10001"}]},{}],)"
                         R"("sort":[{"order":"ASC","field":"key"}],"sortMode":"FIELDS_SORT",)"
                         R"("matrixConfig":{"axes":[{"dimension":"x","field":{"__typename":"PolarisIdeaField",)"
                         R"("id":"customfield_10103","builtin":null,"fieldId":null,"jiraFieldKey":null,"label":null,)"
                         R"("editable":null,"sortable":null,"description":null,"emoji":null,"configuration":null},)"
                         R"("fieldOptions":[],"reversed":false,"__typename":"PolarisMatrixAxis"}]},)"
                         R"("lastCommentsViewedTimestamp":"2026-01-01T00:00:00.000Z",)"
                         R"("lastViewedTimestamp":"2026-05-04T13:45:06.007Z","enabledAutoSave":false,"fieldRollups":[],)"
                         R"("tableColumnSizes":[{"field":"summary","size":320},{"size":90}],"layoutType":null})"));
}

// Each override is optional, emoji first and name second. One left at nullopt falls back to the
// view's value: the second case sets the emoji only, so the name stays Mine.
TEST(JpdViewPayloadTest, emojiAndNameArgumentsReplaceTheViewsOwn)
{
    const auto view = jpdPolarisModelsRead<Views>(R"({"name": "Mine", "emoji": "1f600"})");
    struct Case {
        Views::PayloadOverrides overrides;
        const char *start; // the payload's beginning
    } cases[] = {
        {{}, R"({"name":"Mine","emoji":"1f600","fields":[],"hidden":[],"groupBy":null,"verticalGroupBy":null,)"},
        {{u""_qs, std::nullopt}, R"({"name":"Mine","emoji":null,"fields":[])"},
        {{u"1f680"_qs, u"Renamed"_qs}, R"({"name":"Renamed","emoji":"1f680","fields":[])"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        const auto payload = view.toGraphQLJson(std::nullopt, {}, {}, {}, true, c.overrides, fixedNow).serialize();
        // Only the beginning is compared, since the overrides touch just the first two members.
        EXPECT_TRUE(payload.startsWith(c.start)) << payload.toStdString();
    }
    // The renaming went into the payload and left the view itself as it was.
    EXPECT_EQ(view.name, u"Mine"_qs);
    // Without a description, a matrix or column sizes those members are left out.
    EXPECT_EQ(memberNames(view.toGraphQLJson(std::nullopt, {}, {}, {}, true, {}, fixedNow)),
              (QStringList{u"name"_qs, u"emoji"_qs, u"fields"_qs, u"hidden"_qs, u"groupBy"_qs, u"verticalGroupBy"_qs,
                           u"groupValues"_qs, u"verticalGroupValues"_qs, u"hideEmptyGroups"_qs, u"hideEmptyColumns"_qs,
                           u"filter"_qs, u"sort"_qs, u"sortMode"_qs, u"lastCommentsViewedTimestamp"_qs,
                           u"lastViewedTimestamp"_qs, u"enabledAutoSave"_qs, u"fieldRollups"_qs, u"layoutType"_qs}));
}

} // namespace jpd_polaris_models_test
