// The transition form: its field steps, the refusal text, the change records
// and the whole road against the local fake Jira (with fields, comment only,
// refused, and the service-desk comment).

#include "app/screens/transition_screen/bloc/transition_bloc.h"

#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "tests/app/screens/transition_screen/issue_form_test_support.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace transition_bloc_test {

using namespace orvane;
using namespace orvane::transition_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;
using fields::FieldModelPtr;
using json::JsonValue;

namespace {

// Takes the success side of the parse without looking at the other one, so the literals handed in
// must be valid JSON.
JsonValue transitionJs(const char *transitionText) { return JsonValue::parse(QByteArrayView(transitionText)).rightValue(); }

// Expected bodies are compared as variants, so key order and spacing in the literals do not
// matter. Text that does not parse gives an invalid variant, not an error, so a typo in an
// expected literal shows up just as a mismatch.
QVariant transitionVar(const char *transitionText) { return QJsonDocument::fromJson(QByteArray(transitionText)).toVariant(); }

// The built body is serialized and read back through Qt's parser, so both sides of a comparison
// have taken the same road. Types still count: the number 12 and the text "12" stay different.
QVariant transitionBodyOf(const TransitionBody &b) { return QJsonDocument::fromJson(b.json.serialize()).toVariant(); }

// The id doubles as the label, which keeps failures readable. No value and an empty object are
// separate inputs here: assignee is cleared with the first and priority with the second. The api
// type matters as much as the field type, since with GetInsightCloud a single chosen object ends
// up wrapped in a list.
FieldModelPtr transitionSelect(const QString &id, std::optional<JsonValue> value, FieldType type = FieldType::SelectField,
                     std::optional<FieldApiTypeEnum> api = std::nullopt)
{
    fields::SelectFieldSettings s;
    s.fieldType = type;
    s.apiType = api;
    s.labelText = id;
    auto m = std::make_shared<fields::SelectFieldModel>(id, s);
    m->setServerValue(std::move(value));
    return m;
}

// An empty object stands for a cleared field here, and "[]" for an empty choice; the table below
// expects both to be sent as an empty list.
FieldModelPtr transitionMulti(const QString &id, std::optional<JsonValue> value, FieldType type = FieldType::MultiSelectField)
{
    fields::MultiSelectFieldSettings s;
    s.fieldType = type;
    auto m = std::make_shared<fields::MultiSelectFieldModel>(id, id, std::nullopt, s);
    m->setServerValue(std::move(value));
    return m;
}

// Two neighbouring flags of the same type: number comes first, then required. A call that wants a
// required text field must therefore spell out false for number, or it silently builds a number
// field.
FieldModelPtr transitionText(const QString &id, std::optional<JsonValue> value, bool number = false, bool required = false)
{
    fields::CreateTextFieldSettings s;
    s.labelText = id;
    s.isNumber = number;
    s.isRequired = required;
    auto m = std::make_shared<fields::CreateTextFieldModel>(id, s);
    m->setServerValue(std::move(value));
    return m;
}

// The label "Comment" differs from the id "comment" on purpose of the checks: the list of missing
// fields must show the label. Without a value the setter is not called at all, so the field stays
// as it was constructed. The internal flag ends up in the sd.public.comment property of the body.
std::shared_ptr<fields::MarkdownFieldModel> comment(std::optional<QString> value, bool required = false,
                                                    bool internal = false)
{
    fields::MarkdownFieldSettings s;
    s.isRequired = required;
    auto m = std::make_shared<fields::MarkdownFieldModel>(u"comment"_s, u"Comment"_s, s);
    if (value)
        m->setServerValue(JsonValue::fromText(*value));
    m->isInternal = internal;
    return m;
}

} // namespace

// Bodies are compared whole, so a field that should be left out fails the case if it slips in.
// Cleared fields differ by id: assignee becomes null, priority becomes id -1, components becomes
// an empty list, and a resolution still reading "Select a Value" is dropped. An empty text is sent
// as "", while an empty number is dropped; the number text "12" is sent as 12. Time tracking goes
// under update as an edit, not under fields.
TEST(TransitionFieldSteps, eachKindGoesIntoTheBodyByItsRule)
{
    struct Case {
        const char *name;
        fields::FieldModelList fields;
        bool serviceDesk;
        const char *expected; // the whole body
    } cases[] = {
        {"cleared values",
         {transitionSelect(u"assignee"_s, std::nullopt), transitionSelect(u"priority"_s, transitionJs("{}")), transitionMulti(u"components"_s, transitionJs("{}")),
          transitionSelect(u"resolution"_s, transitionJs(R"({"value":"Select a Value"})"))},
         false,
         R"({"fields":{"assignee":null,"priority":{"id":"-1"},"components":[]},"update":{}})"},
        {"labels, Assets and set values",
         {transitionMulti(u"labels"_s, transitionJs(R"([{"label":"a"},"b"])"), FieldType::LabelField),
          transitionSelect(u"customfield_1"_s, transitionJs(R"({"key":"OBJ-1"})"), FieldType::SelectField, FieldApiTypeEnum::GetInsightCloud),
          transitionMulti(u"customfield_2"_s, transitionJs("[]"), FieldType::MultiSelectField),
          transitionSelect(u"customfield_3"_s, transitionJs("[]"), FieldType::SelectField, FieldApiTypeEnum::GetInsightDefaults),
          transitionSelect(u"priority"_s, transitionJs(R"({"id":"2"})"))},
         false,
         R"({"fields":{"labels":["a","b"],"customfield_1":[{"key":"OBJ-1"}],"customfield_2":[],"priority":{"id":"2"}},"update":{}})"},
        {"text, number and time tracking",
         {transitionText(u"summary"_s, std::nullopt), transitionText(u"customfield_4"_s, transitionJs(R"("12")"), true),
          transitionText(u"customfield_5"_s, std::nullopt, true), transitionText(u"environment"_s, transitionJs(R"("lab")")),
          transitionText(u"timetracking"_s, transitionJs(R"({"originalEstimate":"1h"})"))},
         false,
         R"({"fields":{"summary":"","customfield_4":12,"environment":"lab"},"update":{"timetracking":[{"edit":{"originalEstimate":"1h"}}]}})"},
        {"comment with the signature",
         {comment(u"Done here"_s, false, true)},
         false,
         R"({"fields":{},"update":{"comment":[{"add":{"body":"Done here \n \n Sent from Orvane","properties":[{"key":"sd.public.comment","value":{"internal":true}}]}}]}})"},
        {"comment on a service desk goes apart", {comment(u"Done here"_s)}, true, R"({"fields":{},"update":{}})"},
        {"no comment", {comment(std::nullopt)}, false, R"({"fields":{},"update":{}})"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // buildBody writes into the record it is given, so each case gets a fresh one; a shared
        // record would carry changes from one case into the next.
        issue_forms::IssueFormChanges changes;
        const TransitionBody body =
            TransitionBloc::buildBody(c.fields, c.serviceDesk, u"Sent from Orvane"_s, u"DEMO-7"_s, changes);
        EXPECT_TRUE(body.missing.isEmpty());
        EXPECT_EQ(transitionBodyOf(body), transitionVar(c.expected)) << body.json.serialize().toStdString();
        // The two flags match for this table because its one service-desk case also holds a
        // comment. A new service-desk row without a comment would need its own expected value.
        EXPECT_EQ(body.sendCommentApart, c.serviceDesk);
        if (c.serviceDesk) {
            // The text kept apart comes without the signature, although one was passed in. In the
            // ordinary comment case the signature is already joined to the body.
            EXPECT_EQ(body.commentText, u"Done here"_s);
        }
    }
}

// buildBody does not stop at the first empty required field; it gathers them all and still works
// out the epic, sprint and request type changes in the same pass.
TEST(TransitionFieldSteps, emptyRequiredFieldsAreNamedEachAndChangesRecorded)
{
    issue_forms::IssueFormChanges changes;
    // The old values stand for what the issue held when the form was loaded. A change is judged
    // against them, so they have to be set before buildBody runs.
    changes.epic.oldValue = JsonValue::fromText(u"DEMO-1"_s);
    // The old sprint is the text "5" while the field below holds the number 5. They must count as
    // the same sprint, so the comparison may not depend on the JSON type.
    changes.sprint.oldValue = JsonValue::fromText(u"5"_s);
    const fields::FieldModelList fields{
        transitionText(u"summary"_s, std::nullopt, false, true),
        comment(std::nullopt, true),
        transitionSelect(u"customfield_10008"_s, transitionJs("{}"), FieldType::SelectField, FieldApiTypeEnum::GetEpics),
        transitionSelect(u"customfield_10020"_s, transitionJs("5"), FieldType::SelectField, FieldApiTypeEnum::GetSprints),
        transitionSelect(u"customfield_10010"_s, transitionJs("{}"), FieldType::SelectField, FieldApiTypeEnum::GetRequestType),
    };
    const TransitionBody body = TransitionBloc::buildBody(fields, false, {}, u"DEMO-7"_s, changes);
    // The fields are named by label and in form order: "summary" is both id and label, while the
    // comment appears as "Comment".
    EXPECT_EQ(body.missing, (QStringList{u"summary"_s, u"Comment"_s}));
    // A cleared epic is a change (it removes the issue); the same sprint and an
    // empty request type against none are not; none goes into the body.
    EXPECT_TRUE(changes.epic.update);
    EXPECT_FALSE(changes.sprint.update);
    EXPECT_FALSE(changes.requestType.update);
    EXPECT_EQ(transitionBodyOf(body), transitionVar(R"({"fields":{},"update":{}})"));
}

TEST(TransitionRefusal, messagesThenErrorValues)
{
    // Messages are joined with " , " and the error values follow with nothing between: "A" and "B"
    // give "A , B", then "C" is appended directly, giving "A , BC".
    EXPECT_EQ(TransitionBloc::refusalText(R"({"errorMessages":["A","B"],"errors":{"x":"C"}})"), u"A , BC"_s);
    // The values keep the order of the reply. Sorting by key would put priority before summary and
    // give "PS".
    EXPECT_EQ(TransitionBloc::refusalText(R"({"errors":{"summary":"S","priority":"P"}})"), u"SP"_s);
    // A reply that is not JSON yields an empty text, so the markup of a gateway page never reaches
    // the result.
    EXPECT_EQ(TransitionBloc::refusalText("<html>gateway</html>"), QString());
}

namespace {

// The %1 is filled with the project type by siteRoutes. The issue already belongs to epic DEMO-1,
// which gives the form an old value to compare with, and the schema entry marks customfield_10008
// as the epic link.
const char *kTransitionIssue = R"({"id":"10007","key":"DEMO-7",
  "fields":{"summary":"Old","project":{"id":"10000","key":"DEMO","projectTypeKey":"%1"},
            "issuetype":{"id":"10001","name":"Task"},"customfield_10008":"DEMO-1"},
  "schema":{"summary":{"type":"string","system":"summary"},
            "customfield_10008":{"type":"any","custom":"com.pyxis.greenhopper.jira:gh-epic-link","customId":10008}},
  "renderedFields":{}})";

// The epic's name sits in a custom field, and the names map is what ties customfield_10011 to
// "Epic Name".
const char *kTransitionEpic = R"({"id":"10001","key":"DEMO-1","names":{"customfield_10011":"Epic Name"},
  "fields":{"customfield_10011":"Board work"}})";

// Summary is required and the epic link is not, so a test can clear the epic and still send the
// form. There is no comment entry here; the form adds that field itself.
const char *kTransitionFields = R"({
  "summary":{"required":true,"schema":{"type":"string","system":"summary"},"name":"Summary","key":"summary"},
  "customfield_10008":{"required":false,"schema":{"type":"any","custom":"com.pyxis.greenhopper.jira:gh-epic-link","customId":10008},
                       "name":"Epic Link","key":"customfield_10008"}})";

// Runs a real TransitionBloc against the fake site. Tests add events, wait for a state or a
// recorded outcome, then look at the requests the site received. Both the bloc and the test hold
// the same outcomes object, so what the form shows can be read from its events.
class TransitionBlocTest : public IssueFormTest
{
protected:
    // Held by pointer so that it can be built after the account is active and destroyed before the
    // account goes away.
    std::unique_ptr<TransitionBloc> bloc;
    int doneCalls = 0;

    // The base set-up comes first: it activates the account for the fake site and sets the current
    // user, whose signature the comments carry.
    void SetUp() override
    {
        IssueFormTest::SetUp();
        TransitionServices s;
        s.outcomes = outcomes;
        s.fieldServices.location.configPath = (orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json"));
        bloc = std::make_unique<TransitionBloc>(s);
    }
    // The bloc is destroyed first, while the current user and the rest of the base fixture are
    // still in place.
    void TearDown() override
    {
        bloc.reset();
        IssueFormTest::TearDown();
    }
    // The answers for a whole successful run. The transition's status and reply can be changed
    // through the arguments; a test that needs another answer elsewhere puts its own route in
    // front of these. The 204 is also what the closed page reports as its result.
    QList<Route> siteRoutes(const QByteArray &projectType = "software", int transitionStatus = 204,
                            const QByteArray &refusal = {})
    {
        return {Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, QByteArray(kTransitionIssue).replace("%1", projectType)),
                // The issue's epic, read for its name.
                Route::json("GET", "/rest/api/2/issue/DEMO-1", 200, kTransitionEpic),
                Route::json("GET", "/secure/QuickEditIssue!default.jspa", 404, "{}"),
                Route::json("POST", "/rest/api/2/issue/DEMO-7/transitions", transitionStatus, refusal),
                Route::json("POST", "/rest/api/2/issue/DEMO-7/attachments", 200, "[]"),
                Route::json("POST", "/rest/api/2/issue/DEMO-7/comment", 201, R"({"id":"1","body":"x"})"),
                Route::json("PUT", "/rest/greenhopper/1.0/epics/remove", 204, "")};
    }
    // Without fields the event carries no transitionFields, and the form then consists of the
    // comment alone. The number 31 is sent to the site as the text "31". The done callback
    // captures the fixture, which outlives the bloc because TearDown resets it.
    LoadDetails load(bool withFields, QString projectType = u"software"_s, bool commentRequired = false)
    {
        LoadDetails e;
        e.transitionId = 31;
        if (withFields)
            e.transitionFields = transitionJs(kTransitionFields);
        e.issueId = u"DEMO-7"_s; // a caller that passes the key as id
        e.issueKey = u"DEMO-7"_s;
        e.isCommentRequired = commentRequired;
        e.projectTypeKey = projectType;
        e.onTransitionDone = [this] { ++doneCalls; };
        return e;
    }
    // Looks at the present state, so it also serves after a refusal, to check that the form is
    // back in its loaded state with its input.
    bool loaded()
    {
        return waitUntil([&] { return std::holds_alternative<TransitionLoaded>(bloc->state()); },
                         std::chrono::seconds(10));
    }
    // Gives null for an id the form does not hold, so tests assert the result before they use it.
    FieldModelPtr field(const QString &id) const
    {
        for (const auto &f : bloc->fieldList())
            if (f->fieldId() == id)
                return f;
        return nullptr;
    }
    // Judges by the recorded events, not by the bloc's state. A test that closes a second form
    // must clear the events first, or the earlier closePage satisfies this at once.
    bool closed()
    {
        return waitUntil([&] { return !outcomes->starting(u"closePage:"_s).isEmpty(); }, std::chrono::seconds(10));
    }
};

} // namespace

// The epic link cannot travel in the transition body; it goes to its own address. The test follows
// it from the old value read on load, through the cleared field, to the separate removal request.
TEST_F(TransitionBlocTest, transitionWithFieldsAppliesTheEpicChangeAfterSuccessAndCloses)
{
    jira.setRoutes(siteRoutes());
    bloc->add(load(true));
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(field(u"summary"_s));
    ASSERT_TRUE(field(u"customfield_10008"_s));
    // The comment is placed after the fields of the transition, though the field description does
    // not list it.
    EXPECT_EQ(bloc->fieldList().last()->fieldId(), u"comment"_s);
    // This value comes from the issue read during loading. Without it, clearing the field could
    // not be told from an epic that was never set.
    EXPECT_EQ(bloc->changes().epic.oldValue, JsonValue::fromText(u"DEMO-1"_s));

    field(u"summary"_s)->setServerValue(JsonValue::fromText(u"New"_s));
    // An empty object is the cleared choice. Against the old value DEMO-1 this makes the epic
    // record an update.
    field(u"customfield_10008"_s)->setServerValue(transitionJs("{}"));
    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(closed());

    const auto posts = sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s);
    ASSERT_EQ(posts.size(), 1);
    // The whole body is compared, which also proves that the epic field was left out of it.
    EXPECT_EQ(parsed(posts.first().body), transitionVar(R"({"transition":{"id":"31"},"fields":{"summary":"New"},"update":{}})"));
    const auto epics = sent(u"PUT"_s, u"/rest/greenhopper/1.0/epics/remove"_s);
    ASSERT_EQ(epics.size(), 1);
    EXPECT_EQ(parsed(epics.first().body), transitionVar(R"({"issueKeys":["DEMO-7"]})"));
    EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:Transition Done!"_s});
    EXPECT_EQ(outcomes->starting(u"closePage:"_s), QStringList{u"closePage:{\"result\":204}"_s});
    EXPECT_EQ(doneCalls, 1);

    // The next form starts with fresh records: the epic change is not applied again.
    jira.clearRequests();
    // closed() searches these events, so the first form's closePage has to go before the second
    // one is awaited.
    outcomes->events.clear();
    bloc->add(load(false));
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(bloc->changes().epic.update);
    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(closed());
    EXPECT_TRUE(sent(u"PUT"_s, u"/rest/greenhopper/1.0/epics/remove"_s).isEmpty());
}

// A required comment that is empty stops the form before anything is sent, and the same form can
// then be filled in and sent without loading it again.
TEST_F(TransitionBlocTest, withoutFieldsOnlyTheCommentIsAskedAndAnEmptyOneSendsNothing)
{
    jira.setRoutes(siteRoutes());
    bloc->add(load(false, u"software"_s, true));
    ASSERT_TRUE(loaded());
    ASSERT_EQ(bloc->fieldList().size(), 1);
    EXPECT_TRUE(jira.requests().isEmpty()); // no issue read without fields

    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"alert:"_s).isEmpty(); }));
    // The alert uses the field's label, "Comment", not its id.
    EXPECT_EQ(outcomes->starting(u"alert:"_s), QStringList{u"alert:Required Field|Comment is required"_s});
    EXPECT_TRUE(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s).isEmpty());

    std::dynamic_pointer_cast<fields::MarkdownFieldModel>(bloc->fieldList().first())
        ->setServerValue(JsonValue::fromText(u"Why"_s));
    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(closed());
    const auto posts = sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(parsed(posts.first().body).toMap().value(u"update"_s).toMap().value(u"comment"_s).toList().size(), 1);
}

// Typing changes the editor's text without setting the field's value. Building the body must pick
// that text up by itself, or a required comment would be reported as missing although the user has
// written one.
TEST_F(TransitionBlocTest, theTextTypedIntoTheCommentBoxIsSentWithoutTheToolbarsSend)
{
    jira.setRoutes(siteRoutes());
    bloc->add(load(false, u"software"_s, true));
    ASSERT_TRUE(loaded());
    auto box = std::dynamic_pointer_cast<fields::MarkdownFieldModel>(bloc->fieldList().first());
    ASSERT_TRUE(box);
    // Start and length of zero put the text at the front of the empty box. It goes through the
    // editor controller and not setServerValue, which is the point of the test.
    box->editorController()->replaceText(0, 0, u"Starting now"_s);

    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(closed());
    EXPECT_TRUE(outcomes->starting(u"alert:"_s).isEmpty());
    const auto posts = sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s);
    ASSERT_EQ(posts.size(), 1);
    // Searches the raw body for the typed words alone, because the signature is sent along with a
    // comment.
    EXPECT_TRUE(posts.first().body.contains("Starting now")) << posts.first().body.toStdString();
}

// Files are uploaded after the site has accepted the status change. A refusal must therefore leave
// the attachment unsent, the page open and the done callback uncalled.
TEST_F(TransitionBlocTest, refusedTransitionKeepsTheInputAndUploadsNothing)
{
    // The directory and its file are removed when this goes out of scope, so it has to live until
    // the last check of the form.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"note.txt"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    jira.setRoutes(siteRoutes("software", 400, R"({"errorMessages":["A","B"],"errors":{"x":"C"}})"));
    bloc->add(load(false));
    ASSERT_TRUE(loaded());
    // An attachment chosen in the form (the rich-text editor's attachment button adds it so).
    fields::AttachmentFieldSettings as;
    as.items = fields::FieldItems{fields::FieldItem(JsonValue::fromText(file))};
    auto attachment = std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s, as);
    // The form was loaded without fields, so index 0 is the comment, and the attachment takes its
    // place. The swap is not assumed to be immediate, hence the wait that follows.
    bloc->updateField(0, attachment);
    ASSERT_TRUE(waitUntil([&] { return bloc->fieldList().first() == attachment; }));

    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"alert:"_s).isEmpty(); }, std::chrono::seconds(10)));
    // "x" is no field of the form: its text is told with Jira's messages.
    EXPECT_EQ(outcomes->starting(u"alert:"_s), QStringList{u"alert:Error|The status was not changed: A\nB\nx: C"_s});
    ASSERT_TRUE(loaded());
    // Compares pointers: the very same field object must still be in the form, not a rebuilt one
    // with equal contents.
    EXPECT_EQ(bloc->fieldList().first(), attachment);
    EXPECT_TRUE(outcomes->starting(u"closePage:"_s).isEmpty());
    EXPECT_TRUE(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/attachments"_s).isEmpty());
    EXPECT_EQ(doneCalls, 0);
}

// The form opened by a refusal (a transition without a screen that the site
// refused) tells why once it is built: at the fields it holds, the rest aside.
TEST_F(TransitionBlocTest, aRefusalThatOpenedTheFormIsToldAtItsFieldsOnceBuilt)
{
    jira.setRoutes(siteRoutes());
    LoadDetails e = load(false, u"software"_s, true);
    network::ApiResponse refusal;
    refusal.statusCode = 400;
    // One error belongs to a field the form has and one does not, so the reply has to be split:
    // "comment" goes to the field, while "x" joins the general message in the alert.
    refusal.body = R"({"errorMessages":["Check the workflow"],"errors":{"comment":"A comment is required.","x":"C"}})";
    e.refusal = refusal;
    bloc->add(e);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"alert:"_s).isEmpty(); }));
    EXPECT_EQ(bloc->formScope()->fieldErrors(), (QVariantMap{{u"comment"_s, u"A comment is required."_s}}));
    // The toast counts the fields that were marked, here one, and leaves "x" out of the count.
    EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:1 field needs your attention."_s});
    EXPECT_EQ(outcomes->starting(u"alert:"_s),
              QStringList{u"alert:Error|The status was not changed: Check the workflow\nx: C"_s});
    EXPECT_TRUE(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s).isEmpty()) << "nothing sent again by itself";
}

// A service-desk comment is a request of its own and goes first, so that a refused comment can
// still hold the transition back.
TEST_F(TransitionBlocTest, serviceDeskCommentIsPostedBeforeTheTransition)
{
    jira.setRoutes(siteRoutes());
    bloc->add(load(false, u"service_desk"_s));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(bloc->isServiceDesk());
    auto c = std::dynamic_pointer_cast<fields::MarkdownFieldModel>(bloc->fieldList().first());
    c->setServerValue(JsonValue::fromText(u"Customer reply"_s));
    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(closed());
    const auto all = jira.requests();
    ASSERT_GE(all.size(), 2);
    // Requests can be checked by position because a form without transition fields reads no issue
    // on load; the comment is the first thing the site sees.
    EXPECT_EQ(all.at(0).path, u"/rest/api/2/issue/DEMO-7/comment"_s);
    EXPECT_TRUE(parsed(all.at(0).body).toMap().value(u"body"_s).toString().startsWith(u"Customer reply"_s));
    EXPECT_EQ(all.at(1).path, u"/rest/api/2/issue/DEMO-7/transitions"_s);
    // The update part stays empty, or the comment would be stored twice.
    EXPECT_EQ(parsed(all.at(1).body), transitionVar(R"({"transition":{"id":"31"},"fields":{},"update":{}})"));
}

TEST_F(TransitionBlocTest, refusedServiceDeskCommentShowsJirasTextAndSendsNoTransition)
{
    QList<Route> routes = siteRoutes();
    // Put in front so that this refusal answers instead of the accepting comment route already in
    // the list.
    routes.prepend(Route::json("POST", "/rest/api/2/issue/DEMO-7/comment", 400,
                               R"({"errorMessages":[],"errors":{"commentLevel":"Not allowed"}})"));
    jira.setRoutes(routes);
    bloc->add(load(false, u"service_desk"_s));
    ASSERT_TRUE(loaded());
    bloc->fieldList().first()->setServerValue(JsonValue::fromText(u"Customer reply"_s));
    bloc->add(BuildTransitionJson{});
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"alert:"_s).isEmpty(); }, std::chrono::seconds(10)));
    // The key commentLevel is not shown here, just its text, unlike a refused transition, where an
    // unknown key is written before its message as in "x: C".
    EXPECT_EQ(outcomes->starting(u"alert:"_s), QStringList{u"alert:Error|The comment was not sent: Not allowed"_s});
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s).isEmpty());
}

// Loading with fields is what makes the form read the issue, so this is the way to reach the load
// error; a form without fields would open regardless of this route.
TEST_F(TransitionBlocTest, anUnreadableIssueShowsTheErrorState)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/DEMO-7", 404, R"({"errorMessages":["gone"]})")});
    bloc->add(load(true));
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<TransitionLoadError>(bloc->state()); },
                          std::chrono::seconds(10)));
    EXPECT_EQ(bloc->stateMap().value(u"message"_s), u"gone"_s) << "Jira's reason, not the reply";
}


// After a transition the site took, the page closes as for any save; a file or
// link the site does not hold is named with its reason in an alert that stays
// (no "Transition Done!"). A file whose answer is awaited offers its own
// Cancel, which stops the wait, not the upload: the issue's attachments read
// back tell what the site holds. Each file and link is sent once.
TEST_F(TransitionBlocTest, filesAndLinksTheSiteDoesNotHoldAreNamedWithTheirReasonOnceTheStatusChanged)
{
    const QString title = u"alert:The status was changed, but not all of the form was stored|"_s;
    struct Case {
        const char *name;
        Route upload;
        bool cancelTheWait;
        QString alert;
    };
    Route refusedUpload = Route::json("POST", "/rest/api/2/issue/DEMO-7/attachments", 403,
                                      R"({"errorMessages":["You may not attach files to DEMO-7"]})");
    Route slowUpload = Route::json("POST", "/rest/api/2/issue/DEMO-7/attachments", 200, "[]");
    // The delay keeps the upload unanswered long enough for the wait to appear and for its Cancel
    // to be pressed.
    slowUpload.delayMs = 1500;
    const Case cases[] = {
        {"refused upload and link", refusedUpload, false,
         u"note.txt: You may not attach files to DEMO-7\nDEMO-3: The link was not added: No link issue permission"_s},
        {"Cancel while the file waits", slowUpload, true,
         u"note.txt: You stopped waiting, and the site does not hold the change yet. It may still take it: look again in "
         u"a moment before you try again.\nDEMO-3: The link was not added: No link issue permission"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route noAttachment = Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, R"({"key":"DEMO-7","fields":{"attachment":[]}})");
        // Limits this route to the read that asks for the attachment field. Its empty list says
        // that the site does not hold the file; the form's other reads of the issue fall to the
        // usual route.
        noAttachment.queryMatch = {{u"fields"_s, u"attachment"_s}};
        const Route refusedLink = Route::json("POST", "/rest/api/2/issueLink", 400, R"({"errorMessages":["No link issue permission"]})");
        jira.setRoutes(QList<Route>{c.upload, noAttachment, refusedLink} + siteRoutes());
        // Both cases run on one fixture, so requests, events and the done count are reset,
        // otherwise the second case would count the first one's as well.
        jira.clearRequests();
        outcomes->events.clear();
        doneCalls = 0;
        bloc->add(load(false));
        ASSERT_TRUE(loaded());

        QTemporaryDir dir;
        const QString file = dir.filePath(u"note.txt"_s);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        fields::AttachmentFieldSettings as;
        as.items = fields::FieldItems{fields::FieldItem(JsonValue::fromText(file))};
        // Sent straight to the bloc without BuildTransitionJson, which lets the test hand over a
        // file and a link that the loaded form does not contain.
        ApplyTransition apply;
        apply.json = transitionJs(R"({"transition":{"id":"31"}})");
        apply.attachmentField = std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s, as);
        apply.links = {issue_forms::rules::LinkRequest{u"10000"_s, true, u"DEMO-3"_s, u"DEMO-7"_s}};
        bloc->add(apply);
        if (c.cancelTheWait) {
            ASSERT_TRUE(waitUntil([&] { return outcomes->waitShown(); }, std::chrono::seconds(10)));
            // The page must stay open while the file's fate is unknown; it closes after Cancel has
            // ended the wait.
            EXPECT_TRUE(outcomes->starting(u"closePage:"_s).isEmpty());
            ASSERT_TRUE(outcomes->pressCancel());
        }
        ASSERT_TRUE(closed());
        // Joined with a separator so that a second alert would break the match: the file and the
        // link must be reported together, one per line, in a single alert.
        EXPECT_EQ(outcomes->starting(u"alert:"_s).join(u"\n--\n"_s).toStdString(), QString(title + c.alert).toStdString());
        EXPECT_TRUE(outcomes->starting(u"toast:"_s).isEmpty());
        EXPECT_FALSE(outcomes->waitShown());
        // The callback still runs once, since the status did change even though the file and the
        // link were not stored.
        EXPECT_EQ(doneCalls, 1);
        EXPECT_EQ(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/transitions"_s).size(), 1);
        EXPECT_EQ(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/attachments"_s).size(), 1);
        EXPECT_EQ(sent(u"POST"_s, u"/rest/api/2/issueLink"_s).size(), 1);
    }
}

} // namespace transition_bloc_test
