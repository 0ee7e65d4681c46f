// The idea search tables, the idea models and the project field model.

#include "app/network/jira_product_discovery_responses/jira_product_discovery_responses.h"

#include "tests/support/test_support.h"

namespace jpd_idea_field_models_test {

using namespace orvane;
using namespace orvane::responses::jira_product_discovery_responses;

namespace {

// These tests parse JSON, some written inline and some from recorded fixtures, into the idea
// search tables, the idea models and the project field model, and compare what comes out. Text
// passes through a helper that throws on bad JSON, so a typing mistake in a test is not mistaken
// for a model failure, and then through the model's own fromJson. Wrong member types must raise a
// JSON error, while many absent parts simply stay empty. The field tests also cover what the model
// adds by itself from the field type, such as filter operators and a "no value" choice.
json::JsonValue doc(const QByteArray &text)
{
    auto parsed = json::JsonValue::parse(text);
    if (parsed.isLeft())
        throw std::runtime_error("bad test JSON: " + text.toStdString());
    return parsed.rightValue();
}

// The parsed value is held in a local because fromJson works on a node taken from it, and the
// value has to stay alive until the model is built.
template <class Model>
Model read(const char *text)
{
    const auto value = doc(text);
    return Model::fromJson(value.node());
}

QStringList valuesOf(const std::optional<QList<Option>> &options)
{
    QStringList out;
    for (const auto &o : options.value_or(QList<Option>()))
        out << o.value.value_or(u"<none>"_qs) + u'=' + o.idText().value_or(u"<none>"_qs);
    return out;
}

} // namespace

TEST(JpdIdeaModelsTest, theDiscoverySiteSearchReadsEveryTableInOrder)
{
    const auto value = doc(test::readFixture("jpd/ideas.json"));
    const auto search = JpdIdeaSearch::fromJson(value.node());
    // The assertion stops the test before first() is called on an empty table.
    ASSERT_FALSE(search.statuses.isEmpty());
    EXPECT_EQ(search.statuses.first().name, u"Parking lot"_qs);
    EXPECT_EQ(search.statuses.first().statusCategory->categoryName, u"To Do"_qs);
    EXPECT_EQ(search.issueTypes.first().hierarchyLevel, 0);
    EXPECT_EQ(search.users.first().avatarUrls.extraLarge,
              u"https://orvane-demo.atlassian.net/secure/useravatar?size=large&avatarId=10120"_qs);
    const auto &idea = search.issues.first();
    EXPECT_EQ(idea.id, 10031);
    // The value comes back as JSON and not as plain text, so it is compared with a JSON text
    // value. A key that the idea lacks gives an empty result instead of an error.
    EXPECT_EQ(idea.fieldValue("customfield_10019"), json::JsonValue::fromText(u"0|i00001:"_qs));
    EXPECT_FALSE(idea.fieldValue("customfield_missing"));
    // the fields object keeps the server's member order
    EXPECT_TRUE(QByteArray(idea.fields->serialize()).startsWith(R"({"summary":"Offline mode for the desktop app","issuetype":"10010")"));
}

TEST(JpdIdeaModelsTest, partsAndFailures)
{
    // an idea without fields finds no value; absent parts build empty
    const auto bare = read<JiraProductDiscoveryIssues>(R"({"id": 1, "meta": {"comments": {"count": 2}}})");
    EXPECT_FALSE(bare.fieldValue("summary"));
    EXPECT_EQ(bare.meta->comments->count, 2);
    EXPECT_FALSE(bare.meta->issueLinks);
    // A default JSON value stands for an absent object. Reading it does not throw and yields an
    // idea without an id.
    EXPECT_FALSE(JiraProductDiscoveryIssues::fromJson(json::JsonValue().node()).id);

    // a status category's name is its category name
    const auto status = read<JPDStatus>(R"({"id": "1", "statusCategory": {"id": 4, "name": "In Progress"}})");
    EXPECT_EQ(status.statusCategory->categoryName, u"In Progress"_qs);

    // The failure text is compared as a prefix, so a row may give the full message or just the
    // path of the member at fault. A missing avatarUrls is an error for a user, although most
    // other absent members are accepted.
    struct Case {
        const char *name;
        std::function<void()> read;
        const char *failure;
    } cases[] = {
        {"idea id as text", [] { read<JiraProductDiscoveryIssues>(R"({"id": "10031"})"); }, "id: expected integer, found text"},
        {"fields that are no object", [] { read<JiraProductDiscoveryIssues>(R"({"fields": []})"); }, "fields: expected object, found list"},
        {"user without avatars", [] { read<JPDUsers>(R"({"accountId": "a"})"); }, "avatarUrls"},
        {"user avatars as text", [] { read<JPDUsers>(R"({"avatarUrls": "x"})"); }, "avatarUrls: expected object, found text"},
        {"search user without avatars", [] {
             // Here the users are a table keyed by id, so the error path must include the key:
             // users, then a, then avatarUrls. Without it, nobody could tell which entry of a long
             // table was bad.
             const auto v = doc(R"({"users": {"a": {"accountId": "a"}}})");
             JpdIdeaSearch::readUsers(v.node());
         }, "users.a.avatarUrls"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // This line is reached only when the read did not throw. An exception of another kind
            // is not caught here and fails the test on its own.
            ADD_FAILURE() << "read succeeded";
        } catch (const json::JsonError &e) {
            EXPECT_TRUE(e.toString().startsWith(QString::fromUtf8(c.failure))) << e.toString().toStdString();
        }
    }
}

TEST(JpdIdeaModelsTest, writersSendIdsAsTextAndTheLargestAvatar)
{
    // The numeric id 10201 is written as the text "10201", and externalUuid is not written at all.
    const auto numeric = read<Option>(R"({"id": 10201, "value": "Now", "externalUuid": "u"})");
    EXPECT_EQ(numeric.toJson().serialize(), QByteArray(R"({"id":"10201","value":"Now"})"));
    // Equality looks at the id and ignores the value, but the kind of the id counts: the number
    // 10201 differs from the text "10201" even though both are written the same way.
    EXPECT_EQ(numeric, read<Option>(R"({"id": 10201})"));
    EXPECT_NE(numeric, read<Option>(R"({"id": "10201"})"));
    EXPECT_EQ(read<Option>(R"({"id": "10202", "value": "Next"})").toJson().serialize(),
              QByteArray(R"({"id":"10202","value":"Next"})"));
    // An option built from nothing still writes both members, as nulls, and does not leave them
    // out.
    EXPECT_EQ(Option::fromJson(json::JsonValue().node()).toJson().serialize(), QByteArray(R"({"id":null,"value":null})"));

    const auto user = read<JPDUsers>(R"({"accountId": "a1", "displayName": "Avery", "key": "k",
                                        "avatarUrls": {"16x16": "s", "48x48": "xl"}})");
    // On reading, avatarUrls is an object with one address per size, but on writing it shrinks to
    // a single text. The 48x48 address wins over the 16x16 one, and the "key" member is dropped,
    // so the output cannot be read back as the same user.
    EXPECT_EQ(user.toJson().serialize(), QByteArray(R"({"accountId":"a1","displayName":"Avery","avatarUrls":"xl"})"));
}

TEST(JpdFieldModelTest, optionsOperatorsDecorationsAndStateByType)
{
    // The operators are optional because a type without its own set must stay empty, which is not
    // the same as having an empty list.
    struct Case {
        const char *body;
        QStringList options;
        std::optional<QStringList> operators;
        bool editable;
    };
    const QStringList numeric{u"is"_qs, u"isNot"_qs, u"greaterThan"_qs, u"lessThan"_qs, u"between"_qs, u"empty"_qs};
    const QStringList delivery{u"hasLinkedDeliveryTickets"_qs, u"hasNoLinkedDeliveryTickets"_qs};
    // An options list that is present, even an empty one, gains a last "no value" entry without an
    // id, and the field then gets no operators. This is why a rating with [] has none, while a
    // rating without options, or a slider with null, gets the numeric set. A formula chooses by
    // its template: num_sum gives the numeric set and num_linked_issues the delivery pair.
    // Formulas and the creator cannot be edited, but the reporter can.
    const Case cases[] = {
        {R"({"type": "com.atlassian.jira.plugin.system.customfieldtypes:select", "options": [{"id": 1, "value": "A"}]})",
         {u"A=1"_qs, u"no value=<none>"_qs}, std::nullopt, true},
        {R"({"type": "jira.polaris:rating", "options": []})", {u"no value=<none>"_qs}, std::nullopt, true},
        {R"({"type": "jira.polaris:rating"})", {}, numeric, true},
        {R"({"type": "jira.polaris:slider", "options": null})", {}, numeric, true},
        {R"({"type": "jira.polaris:interval"})", {},
         QStringList{u"dateStartedWithinThePreviousMonths"_qs, u"dateEndedWithinThePastMonths"_qs,
                     u"dateStartsWithinTheNextMonths"_qs, u"dateEndsWithinTheNextMonths"_qs}, true},
        {R"({"type": "jira.polaris:boolean"})", {}, QStringList{u"isChecked"_qs, u"isNotChecked"_qs}, true},
        {R"({"type": "jira.polaris:formula", "configuration": {"polarisFormula": {"template": "num_sum"}}})", {}, numeric, false},
        {R"({"type": "jira.polaris:formula", "configuration": {"polarisFormula": {"template": "num_linked_issues"}}})", {}, delivery, false},
        {R"({"type": "jira.polaris:formula"})", {}, std::nullopt, false},
        {R"({"type": "creator"})", {}, std::nullopt, false},
        {R"({"type": "reporter"})", {}, std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto field = read<JiraProductDiscoveryField>(c.body);
        EXPECT_EQ(valuesOf(field.options), c.options);
        EXPECT_EQ(field.filterOperators, c.operators);
        EXPECT_EQ(field.isEditable, c.editable);
        // These three hold for each row whatever its type: a newly read field can be selected, is
        // not in the view and has no operator chosen yet.
        EXPECT_TRUE(field.isSelectable);
        EXPECT_FALSE(field.isInView);
        EXPECT_FALSE(field.filterOperatorIndex);
    }
    // Types that filter by person or status start with an empty list ready to be filled, while a
    // labels field has no user list at all. An empty list and an absent one therefore mean
    // different things here.
    EXPECT_EQ(read<JiraProductDiscoveryField>(R"({"type": "creator"})").chosenUsers->size(), 0);
    EXPECT_FALSE(read<JiraProductDiscoveryField>(R"({"type": "labels"})").chosenUsers);
    EXPECT_EQ(read<JiraProductDiscoveryField>(R"({"type": "status"})").chosenStatuses->size(), 0);

    // labels: a present decoration list gains the "no value" decoration
    const auto labels = read<JiraProductDiscoveryField>(R"({"type": "labels", "configuration": {"valueDecorations": []}})");
    // The server sent no decorations, so the single entry is the one the model added. The list
    // must be present for that: without valueDecorations it stays absent, and a select field with
    // an empty list keeps it empty.
    ASSERT_EQ(labels.configuration->valueDecorations->size(), 1);
    const auto &none = labels.configuration->valueDecorations->first();
    EXPECT_EQ(none.backgroundColor, u"#EEEEEE"_qs);
    EXPECT_FALSE(none.emoji);
    // The rule is stored as a small JSON expression with the operator as its key and the operand
    // in a list. ruleValue takes the operand out, so {"==":["no value"]} yields "no value".
    EXPECT_EQ(none.logic->serialize(), QByteArray(R"({"==":["no value"]})"));
    EXPECT_EQ(none.ruleValue(), json::JsonValue::fromText(u"no value"_qs));
    EXPECT_FALSE(read<JiraProductDiscoveryField>(R"({"type": "labels", "configuration": {}})").configuration->valueDecorations);
    EXPECT_EQ(read<JiraProductDiscoveryField>(R"({"type": "select", "configuration": {"valueDecorations": []}})")
                  .configuration->valueDecorations->size(),
              0);

    // fields are the same field by key
    EXPECT_EQ(read<JiraProductDiscoveryField>(R"({"key": "k", "name": "A"})"),
              read<JiraProductDiscoveryField>(R"({"key": "k", "name": "B"})"));
    // A probe carries only a key, which is enough to look up a field in a list because names play
    // no part in equality.
    EXPECT_EQ(JiraProductDiscoveryField::probe(u"k"_qs), read<JiraProductDiscoveryField>(R"({"key": "k"})"));
    EXPECT_FALSE(JiraProductDiscoveryField::fromJson(json::JsonValue().node()).key);
}

TEST(JpdFieldModelTest, configurationPartsAreReadAndCheckedForType)
{
    // The terms sit under loaderParameter in the JSON but are read directly from the formula.
    const auto field = read<JiraProductDiscoveryField>(R"({"type": "jira.polaris:formula", "configuration": {
        "polarisSubType": "s", "optionWeights": [{"optionId": 1, "weight": 3}],
        "formula": {"formulaKey": "weighted_score", "loaderParameter": {"terms": [{"id": "t", "type": "field", "weight": 2}]}}}})");
    const Configuration &config = *field.configuration;
    EXPECT_EQ(config.formula.formulaKey, FormulaKey::weightedScore);
    ASSERT_EQ(config.formula.terms->size(), 1);
    // The text form is exact, including the two blanks before the first comma and the single one
    // before the second.
    EXPECT_EQ(config.formula.terms->first().toString(), u"id : t  , type : field , weight : 2"_qs);
    EXPECT_EQ(config.optionWeights->first().weight, 3);
    // An empty loaderParameter gives an empty list of terms, whereas a configuration with no
    // formula leaves the terms absent. The formula itself can be reached in both cases without a
    // check.
    EXPECT_EQ(read<JiraProductDiscoveryField>(R"({"configuration": {"formula": {"formulaKey": "x", "loaderParameter": {}}}})")
                  .configuration->formula.terms->size(),
              0);
    EXPECT_FALSE(read<JiraProductDiscoveryField>(R"({"configuration": {}})").configuration->formula.terms);

    // Each text has exactly one member of the wrong type, some at the top and some several levels
    // down, such as a weight given as the text "2". None is converted or skipped: the whole field
    // is refused.
    for (const char *broken : {R"({"key": 1})", R"({"options": {}})", R"({"configuration": {"formula": {"formulaKey": 3}}})",
                               R"({"configuration": {"formula": {"loaderParameter": {"terms": [{"weight": "2"}]}}}})",
                               R"({"clauseNames": [1]})", R"({"configuration": {"valueDecorations": [{"logic": []}]}})"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(read<JiraProductDiscoveryField>(broken), json::JsonError);
    }
}

TEST(JpdFieldModelTest, theDiscoverySiteFieldsAreSharedObjects)
{
    const auto value = doc(test::readFixture("jpd/fields.json"));
    const QList<ProjectField> fields = readProjectFields(value.node());
    ASSERT_EQ(fields.size(), 40);
    const auto labels = std::find_if(fields.begin(), fields.end(), [](const ProjectField &f) { return f->key == u"labels"; });
    // The iterator is checked before it is dereferenced below, as find_if returns the end when no
    // field has this key.
    ASSERT_NE(labels, fields.end());
    EXPECT_EQ((*labels)->configuration->valueDecorations->size(), 3);
    EXPECT_EQ((*labels)->configuration->valueDecorations->first().ruleValue(), json::JsonValue::fromText(u"onboarding"_qs));
    // filter state written through one list is seen through another
    QList<ProjectField> filtering{*labels};
    // The second list copies the handle and not the field behind it. Setting the index to 1 here
    // must therefore show through the first list too; if the list held separate copies, the index
    // there would still be empty.
    filtering.first()->filterOperatorIndex = 1;
    EXPECT_EQ((*labels)->filterOperatorIndex, 1);
}

} // namespace jpd_idea_field_models_test
