// The edit form: where its issue comes from, the field list it keeps, the
// update body's rules, the assistant's description edit, a refused update and
// a whole save against the local fake Jira.

#include "app/screens/edit_screen/bloc/edit_screen_bloc.h"

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core_widgets/fields/functions/attachment_uploads.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "tests/app/screens/transition_screen/issue_form_test_support.h"
#include "tests/support/test_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/core_widgets/fields/functions/field_form.h"

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace orvane::edit_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;
using fields::FieldModelPtr;
using json::JsonValue;

namespace {

JsonValue js(const char *text) { return JsonValue::parse(QByteArrayView(text)).rightValue(); }
QVariant var(const char *text) { return QJsonDocument::fromJson(QByteArray(text)).toVariant(); }
QVariant bodyOf(const JsonValue &v) { return QJsonDocument::fromJson(v.serialize()).toVariant(); }

FieldModelPtr editSelect(const QString &id, std::optional<JsonValue> value, bool updated,
                     FieldType type = FieldType::SelectField)
{
    fields::SelectFieldSettings s;
    s.fieldType = type;
    auto m = std::make_shared<fields::SelectFieldModel>(id, s);
    m->setServerValue(std::move(value));
    m->setIsUpdated(updated);
    return m;
}

FieldModelPtr text(const QString &id, std::optional<JsonValue> value)
{
    auto m = std::make_shared<fields::CreateTextFieldModel>(id);
    m->setServerValue(std::move(value));
    return m;
}

FieldModelPtr editOther(const QString &id, std::optional<JsonValue> value, bool updated)
{
    auto m = std::make_shared<fields::DateTimeFieldModel>(id, false, false);
    m->setServerValue(std::move(value));
    m->setIsUpdated(updated);
    return m;
}

const char *kEditIssue = R"({"id":"10007","key":"DEMO-7",
  "fields":{"summary":"Old","priority":{"id":"3","name":"Medium"},
            "project":{"id":"10000","key":"DEMO","projectTypeKey":"software"},
            "issuetype":{"id":"10001","name":"Task"},"customfield_10008":"DEMO-1"},
  "schema":{"summary":{"type":"string","system":"summary"},"priority":{"type":"priority","system":"priority"},
            "customfield_10008":{"type":"any","custom":"com.pyxis.greenhopper.jira:gh-epic-link","customId":10008}},
  "renderedFields":{"description":null}})";

const char *kEditEpic = R"({"id":"10001","key":"DEMO-1","names":{"customfield_10011":"Epic Name"},
  "fields":{"customfield_10011":"Board work"}})";

const char *kEditEditMeta = R"({"fields":{
  "summary":{"required":true,"schema":{"type":"string","system":"summary"},"name":"Summary","key":"summary"},
  "priority":{"required":false,"schema":{"type":"priority","system":"priority"},"name":"Priority","key":"priority",
              "allowedValues":[{"id":"2","name":"High"},{"id":"3","name":"Medium"}]},
  "customfield_10008":{"required":false,"schema":{"type":"any","custom":"com.pyxis.greenhopper.jira:gh-epic-link","customId":10008},
                       "name":"Epic Link","key":"customfield_10008"}}})";

const char *kEditQuickEdit = R"({"fields":[
  {"id":"summary","label":"Summary","required":true,"editHtml":"","tab":{"label":"Field Tab","position":0}},
  {"id":"priority","label":"Priority","required":false,"editHtml":"","tab":{"label":"More","position":1}},
  {"id":"customfield_10008","label":"Epic Link","required":false,"editHtml":"","tab":{"label":"More","position":1}}],
  "sortedTabs":[{"label":"Field Tab","fields":[{"id":"summary","label":"Summary"}]},
                {"label":"More","fields":[{"id":"priority","label":"Priority"},{"id":"customfield_10008","label":"Epic Link"}]}]})";

class EditScreenBlocTest : public IssueFormTest
{
protected:
    std::unique_ptr<EditScreenBloc> bloc;

    void SetUp() override
    {
        IssueFormTest::SetUp();
        EditScreenServices s;
        s.outcomes = outcomes;
        s.fieldServices.location.configPath = (orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json"));
        bloc = std::make_unique<EditScreenBloc>(s);
        new QAbstractItemModelTester(bloc->fieldListModel(), QAbstractItemModelTester::FailureReportingMode::Warning,
                                     bloc.get());
    }
    void TearDown() override
    {
        bloc.reset();
        IssueFormTest::TearDown();
    }
    QList<Route> siteRoutes(int updateStatus = 204, const QByteArray &refusal = {})
    {
        return {Route::json("GET", "/rest/api/2/issue/DEMO-7/editmeta", 200, kEditEditMeta),
                Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, kEditIssue),
                // The issue's epic, read for its name.
                Route::json("GET", "/rest/api/2/issue/DEMO-1", 200, kEditEpic),
                Route::json("GET", "/secure/QuickEditIssue!default.jspa", 200, kEditQuickEdit),
                Route::json("PUT", "/rest/api/2/issue/DEMO-7", updateStatus, refusal),
                Route::json("POST", "/rest/api/2/issue/DEMO-7/attachments", 200, "[]"),
                Route::json("PUT", "/rest/greenhopper/1.0/epics/DEMO-2/add", 204, "")};
    }
    static IssuesDetailsResponse issue()
    {
        return IssuesDetailsResponse::fromJson(js(kEditIssue).node());
    }
    InitCall init(bool given)
    {
        InitCall e;
        e.issueKey = u"DEMO-7"_s;
        if (given)
            e.issueDetailsResponse = issue();
        e.issueTypeId = u"10001"_s;
        e.projectId = u"10000"_s;
        return e;
    }
    bool loaded()
    {
        return waitUntil([&] { return std::holds_alternative<EditScreenLoaded>(bloc->state()); },
                         std::chrono::seconds(10));
    }
    FieldModelPtr field(const QString &id) const
    {
        for (const auto &f : bloc->fieldList())
            if (f->fieldId() == id)
                return f;
        return nullptr;
    }
    int indexOf(const QString &id) const
    {
        const auto list = bloc->fieldList();
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list.at(i)->fieldId() == id)
                return int(i);
        return -1;
    }
};

} // namespace

TEST_F(EditScreenBlocTest, aGivenIssueIsNotReadAgainAndAReadOneIs)
{
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "given" : "read");
        jira.setRoutes(siteRoutes());
        jira.clearRequests();
        bloc->add(init(given));
        ASSERT_TRUE(loaded());
        EXPECT_EQ(sent(u"GET"_s, u"/rest/api/2/issue/DEMO-7"_s).size(), given ? 0 : 1);
        EXPECT_EQ(sent(u"GET"_s, u"/rest/api/2/issue/DEMO-7/editmeta"_s).size(), 1);
        const auto order = sent(u"GET"_s, u"/secure/QuickEditIssue!default.jspa"_s);
        ASSERT_EQ(order.size(), 1);
        EXPECT_TRUE(order.first().query.contains(u"issueId=10007"_s)) << order.first().query.toStdString();
        EXPECT_TRUE(field(u"summary"_s));
        EXPECT_EQ(bloc->sortedTabs().size(), 2);
        EXPECT_EQ(bloc->changes().epic.oldValue, JsonValue::fromText(u"DEMO-1"_s));
    }
}

TEST_F(EditScreenBlocTest, anEditorReportingAtTheListsLengthAppendsAndMarksTheModelUpdated)
{
    jira.setRoutes(siteRoutes());
    bloc->add(init(true));
    ASSERT_TRUE(loaded());
    const int count = int(bloc->fieldList().size());
    auto added = editSelect(u"customfield_9"_s, js(R"({"id":"1"})"), false);
    bloc->updateField(count, added);
    ASSERT_TRUE(waitUntil([&] { return bloc->fieldList().size() == count + 1; }));
    EXPECT_EQ(bloc->fieldList().last(), added);
    EXPECT_TRUE(added->isUpdated());
    EXPECT_EQ(bloc->fieldListModel()->rowCount(), count + 1);
}

TEST(EditBodyRules, choicesOnlyWhenChangedAndAbsentValuesOnlyWhenCleared)
{
    issue_forms::IssueFormChanges changes;
    const fields::FieldModelList fields{
        text(u"summary"_s, js(R"("New")")),
        editSelect(u"priority"_s, js(R"({"id":"3"})"), false),    // untouched
        editSelect(u"components"_s, js(R"([{"id":"1"}])"), true, FieldType::MultiSelectField),
        editSelect(u"assignee"_s, js("{}"), true),                 // cleared
        editSelect(u"resolution"_s, js(R"({"value":"Select a Value"})"), true),
        editOther(u"duedate"_s, std::nullopt, false),              // not prefilled
        editOther(u"customfield_20"_s, std::nullopt, true),        // cleared by the user
        editOther(u"customfield_21"_s, js(R"("2026-01-02")"), false),
        text(u"environment"_s, std::nullopt),
    };
    const EditBody body = EditScreenBloc::buildBody(fields, u"DEMO-7"_s, changes);
    EXPECT_EQ(bodyOf(body.json),
              var(R"({"fields":{"summary":"New","components":[{"id":"1"}],"assignee":null,"customfield_20":null,
                                 "customfield_21":"2026-01-02","environment":""},"update":{}})"))
        << body.json.serialize().toStdString();
}

TEST_F(EditScreenBlocTest, aSaveSendsTheBodyUploadsAndChangesTheEpicThenCloses)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"note.txt"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    jira.setRoutes(siteRoutes());
    bloc->add(init(true));
    ASSERT_TRUE(loaded());
    field(u"summary"_s)->setServerValue(JsonValue::fromText(u"New summary"_s));
    auto priority = field(u"priority"_s);
    ASSERT_TRUE(priority);
    priority->setServerValue(js(R"({"id":"2"})"));
    bloc->updateField(indexOf(u"priority"_s), priority);
    field(u"customfield_10008"_s)->setServerValue(JsonValue::fromText(u"DEMO-2"_s));
    fields::AttachmentFieldSettings as;
    as.items = fields::FieldItems{fields::FieldItem(JsonValue::fromText(file))};
    auto attachment = std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s, as);
    bloc->updateField(int(bloc->fieldList().size()), attachment);
    ASSERT_TRUE(waitUntil([&] { return bloc->fieldList().last() == attachment; }));

    BuildEditJson save;
    save.shouldPop = true;
    bloc->add(save);
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"closePage:"_s).isEmpty(); }, std::chrono::seconds(10)));

    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s);
    ASSERT_EQ(puts.size(), 1);
    const QVariantMap fieldsSent = parsed(puts.first().body).toMap().value(u"fields"_s).toMap();
    EXPECT_EQ(fieldsSent.value(u"summary"_s), u"New summary"_s);
    EXPECT_EQ(fieldsSent.value(u"priority"_s), var(R"({"id":"2"})"));
    EXPECT_FALSE(fieldsSent.contains(u"customfield_10008"_s)); // the epic goes by its own request
    EXPECT_EQ(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/attachments"_s).size(), 1);
    const auto epic = sent(u"PUT"_s, u"/rest/greenhopper/1.0/epics/DEMO-2/add"_s);
    ASSERT_EQ(epic.size(), 1);
    EXPECT_EQ(parsed(epic.first().body), var(R"({"issueKeys":["DEMO-7"],"ignoreEpics":true})"));
    EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:Issue DEMO-7 updated successfully"_s});
    EXPECT_EQ(outcomes->starting(u"closePage:"_s), QStringList{u"closePage:{\"result\":\"save\"}"_s});
    EXPECT_FALSE(bloc->isSaving());
    // The indicator opened for the save was closed by its own handle.
    EXPECT_TRUE(outcomes->events.contains(u"close:1"_s));
    const fields::FieldItems items = attachment->items();
    ASSERT_EQ(items.size(), 1);
    const json::JsonValue *statuses = fields::fieldItemJson(items.first());
    ASSERT_TRUE(statuses);
    EXPECT_EQ(statuses->node().optInt("status"), 200);
}

// A save whose connection closes unanswered is sent once, and what is told is
// what the issue's fields, read back, hold: held, the save goes on as saved
// (the page closes with those words); not held or not read, the form stays.
TEST_F(EditScreenBlocTest, aLostAnswerIsToldByTheFieldsReadBack)
{
    const QString unknown = u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s;
    struct Case {
        const char *name;
        int readStatus;
        QByteArray readBack;
        bool closes;
        QString words;
    };
    const Case cases[] = {
        {"held", 200, R"({"key":"DEMO-7","fields":{"summary":"New summary","priority":{"id":"2","name":"High"}}})", true,
         u"The site did not answer, but it holds your changes."_s},
        {"not held", 200, R"({"key":"DEMO-7","fields":{"summary":"New summary","priority":{"id":"3","name":"Medium"}}})",
         false, u"The site did not answer, and it does not hold your changes. Save them again."_s},
        {"read-back fails", 500, "{}", false, unknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes(siteRoutes());
        outcomes->events.clear();
        bloc = std::make_unique<EditScreenBloc>([&] {
            EditScreenServices s;
            s.outcomes = outcomes;
            s.fieldServices.location.configPath = orvane::test::sourceDir() + u"/assets/config/location_config_file.json"_s;
            return s;
        }());
        bloc->add(init(true));
        ASSERT_TRUE(loaded());
        field(u"summary"_s)->setServerValue(JsonValue::fromText(u"New summary"_s));
        auto priority = field(u"priority"_s);
        ASSERT_TRUE(priority);
        priority->setServerValue(js(R"({"id":"2"})"));
        bloc->updateField(indexOf(u"priority"_s), priority);

        QList<Route> routes = siteRoutes();
        for (auto &r : routes) {
            if (r.method == u"PUT"_s && r.path == u"/rest/api/2/issue/DEMO-7"_s)
                r.drop = true;
            if (r.method == u"GET"_s && r.path == u"/rest/api/2/issue/DEMO-7"_s) {
                r.status = c.readStatus;
                r.body = c.readBack;
            }
        }
        jira.setRoutes(routes);
        jira.clearRequests();
        BuildEditJson save;
        save.shouldPop = true;
        bloc->add(save);
        ASSERT_TRUE(waitUntil([&] {
            return !outcomes->starting(c.closes ? u"closePage:"_s : u"alert:"_s).isEmpty();
        }, std::chrono::seconds(10)));
        EXPECT_FALSE(bloc->isSaving());
        EXPECT_EQ(sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s).size(), 1);
        const auto reads = sent(u"GET"_s, u"/rest/api/2/issue/DEMO-7"_s);
        ASSERT_EQ(reads.size(), 1);
        EXPECT_TRUE(QUrl::fromPercentEncoding(reads.first().query.toUtf8()).contains(u"priority"_s)) << reads.first().query.toStdString();
        if (c.closes) {
            EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:"_s + c.words});
        } else {
            EXPECT_EQ(outcomes->starting(u"alert:"_s), QStringList{u"alert:Error|"_s + c.words});
            EXPECT_TRUE(outcomes->starting(u"closePage:"_s).isEmpty());
            EXPECT_EQ(field(u"summary"_s)->getServerValue(), JsonValue::fromText(u"New summary"_s)) << "the input stays";
        }
    }
}

// What a save sent is held when the site's fields carry it, whatever more
// they say; a list is held element by element, an update by its operation.
TEST(EditReadBack, anIssueHoldsAnEditWhenItsFieldsCarryWhatWasSent)
{
    const auto obj = [](const char *text) { return QJsonDocument::fromJson(QByteArray(text)).object(); };
    const QJsonObject issue = obj(R"({"fields":{"summary":"New","priority":{"id":"2","name":"High"},
        "labels":["a","b"],"components":[{"id":"1","name":"UI"}],"customfield_1":3.0,"duedate":null,
        "timetracking":{"originalEstimate":"1h","remainingEstimate":"30m"},"assignee":{"accountId":"u1","displayName":"Mia"}}})");
    const std::pair<const char *, bool> cases[] = {
        {R"({"fields":{"summary":"New","priority":{"id":"2"}},"update":{}})", true},
        {R"({"fields":{"summary":"Old"}})", false},
        {R"({"fields":{"priority":{"id":"3"}}})", false},
        {R"({"fields":{"labels":["a","b"]}})", true},
        {R"({"fields":{"labels":["a"]}})", false},
        {R"({"fields":{"components":[{"id":"1"}],"customfield_1":3}})", true},
        {R"({"fields":{"duedate":null,"assignee":{"accountId":"u1"}}})", true},
        {R"({"fields":{"assignee":null}})", false},
        {R"({"fields":{"environment":"x"}})", false}, // a field the site did not give back
        {R"({"update":{"timetracking":[{"edit":{"originalEstimate":"1h"}}]}})", true},
        {R"({"update":{"timetracking":[{"edit":{"originalEstimate":"2h"}}]}})", false},
        {R"({"update":{"labels":[{"add":"b"},{"remove":"c"}]}})", true},
        {R"({"update":{"labels":[{"remove":"a"}]}})", false},
    };
    for (const auto &[body, held] : cases)
        EXPECT_EQ(lost_answer::issueHoldsEdit(issue, obj(body)), held) << body;
}

TEST_F(EditScreenBlocTest, aDescriptionTypedJustBeforeSaveIsSent)
{
    // The editor writes its document back after a pause; a save within it
    // sends what the editor shows, not the field's earlier value.
    jira.setRoutes(siteRoutes());
    bloc->add(init(true));
    ASSERT_TRUE(loaded());
    auto description = std::make_shared<fields::MarkdownFieldModel>(u"description"_s, u"Description"_s);
    bloc->updateField(int(bloc->fieldList().size()), description);
    ASSERT_TRUE(waitUntil([&] { return bloc->fieldList().last() == description; }));
    description->editorController()->replaceText(0, 0, u"Steps to reproduce"_s);

    BuildEditJson save;
    save.shouldPop = true;
    bloc->add(save);
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"closePage:"_s).isEmpty(); }, std::chrono::seconds(10)));
    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s);
    ASSERT_EQ(puts.size(), 1);
    const QVariantMap fieldsSent = parsed(puts.first().body).toMap().value(u"fields"_s).toMap();
    EXPECT_TRUE(fieldsSent.value(u"description"_s).toString().contains(u"Steps to reproduce"_s))
        << puts.first().body.toStdString();
}

TEST_F(EditScreenBlocTest, aRefusedFieldIsMarkedAtItsRowUntilItChangesAndTheToastOnlyCounts)
{
    jira.setRoutes(siteRoutes(400, R"({"errorMessages":[],"errors":{"summary":"You must specify a summary."}})"));
    bloc->add(init(true));
    ASSERT_TRUE(loaded());
    BuildEditJson save;
    save.shouldPop = true;
    bloc->add(save);
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"toast:"_s).isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:1 field needs your attention."_s});
    EXPECT_TRUE(outcomes->starting(u"alert:"_s).isEmpty());
    EXPECT_EQ(bloc->formScope()->fieldErrors(),
              (QVariantMap{{u"summary"_s, u"You must specify a summary."_s}}));
    EXPECT_TRUE(outcomes->starting(u"closePage:"_s).isEmpty());
    EXPECT_FALSE(bloc->isSaving());
    EXPECT_TRUE(outcomes->events.contains(u"close:1"_s));

    // Another field changing leaves the text; the summary changing takes it away.
    const auto list = bloc->fieldList();
    for (const auto &f : list)
        if (f->fieldId() != u"summary"_s)
            fields::FieldEdits::instance()->tell(*f);
    EXPECT_EQ(bloc->formScope()->fieldErrors().size(), 1);
    for (const auto &f : list)
        if (f->fieldId() == u"summary"_s)
            fields::FieldEdits::instance()->tell(*f);
    EXPECT_TRUE(bloc->formScope()->fieldErrors().isEmpty());
}

TEST_F(EditScreenBlocTest, aRefusalWithoutFieldTextsSaysTheIssueWasNotUpdatedAndWhy)
{
    jira.setRoutes(siteRoutes(503, R"({"errorMessages":["Down for maintenance"],"errors":{}})"));
    bloc->add(init(true));
    ASSERT_TRUE(loaded());
    bloc->add(BuildEditJson{});
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"alert:"_s).isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(outcomes->starting(u"alert:"_s), QStringList{u"alert:Error|The issue was not updated: Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s});
    EXPECT_TRUE(bloc->formScope()->fieldErrors().isEmpty());
}

TEST_F(EditScreenBlocTest, theAssistantsEditChangesOnlyTheDescriptionOfItsOwnIssue)
{
    jira.setRoutes(siteRoutes());
    // An edit page for another issue is still the stored target.
    InitCall editOther = init(false);
    editOther.issueKey = u"OPS-1"_s;
    bloc->add(editOther);
    bloc->clearTarget();

    int done = 0;
    BuildEditJson ai;
    ai.newDescription = u"Written by the assistant"_s;
    ai.issueDetailResponse = issue();
    ai.onDone = [&done] { ++done; };
    bloc->add(ai);
    ASSERT_TRUE(waitUntil([&] { return done == 1; }, std::chrono::seconds(10)));
    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(parsed(puts.first().body), var(R"({"fields":{"description":"Written by the assistant"},"update":{}})"));
    EXPECT_TRUE(sent(u"PUT"_s, u"/rest/api/2/issue/OPS-1"_s).isEmpty());
    EXPECT_TRUE(outcomes->starting(u"closePage:"_s).isEmpty());
    EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:Issue DEMO-7 updated successfully"_s});
}

TEST_F(EditScreenBlocTest, missingEditMetadataShowsTheErrorState)
{
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/DEMO-7/editmeta", 403, R"({"errorMessages":["no"]})"),
                    Route::json("GET", "/secure/QuickEditIssue!default.jspa", 404, "{}")});
    bloc->add(init(true));
    EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<EditScreenError>(bloc->state()); },
                          std::chrono::seconds(10)));
}

TEST_F(EditScreenBlocTest, aSaveWithTextAFieldCannotSendIsRefusedAndKeepsThePage)
{
    jira.setRoutes(siteRoutes());
    bloc->add(init(true));
    ASSERT_TRUE(loaded());
    fields::CreateTextFieldSettings numberSettings;
    numberSettings.labelText = u"Story points"_s;
    numberSettings.isNumber = true;
    numberSettings.isFloat = true;
    auto points = std::make_shared<fields::CreateTextFieldModel>(u"customfield_10016"_s, numberSettings);
    points->setIsUpdated(true);
    points->takeTypedText(u"abc"_s);
    bloc->updateField(int(bloc->fieldList().size()), points);
    ASSERT_TRUE(waitUntil([&] { return bloc->fieldList().last() == points; }));

    BuildEditJson save;
    save.shouldPop = true;
    bloc->add(save);
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"alert:"_s).isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(outcomes->starting(u"alert:"_s),
              QStringList{u"alert:Invalid Data|Story points: Enter a number, for example 2.5"_s});
    EXPECT_TRUE(sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s).isEmpty());
    EXPECT_TRUE(outcomes->starting(u"closePage:"_s).isEmpty());
    EXPECT_FALSE(bloc->isSaving());

    // Once the text reads, the same save goes out with the number.
    points->takeTypedText(u"3.5"_s);
    bloc->add(save);
    ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"closePage:"_s).isEmpty(); }, std::chrono::seconds(10)));
    const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(parsed(puts.first().body).toMap().value(u"fields"_s).toMap().value(u"customfield_10016"_s).toDouble(), 3.5)
        << puts.first().body.toStdString();
}

namespace {

// A form's file and the requests of the save that follows.
struct SavedFile {
    QTemporaryDir dir;
    QString path;
    SavedFile()
    {
        path = dir.filePath(u"note.txt"_s);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    std::shared_ptr<fields::AttachmentFieldModel> field() const
    {
        fields::AttachmentFieldSettings as;
        as.items = fields::FieldItems{fields::FieldItem(JsonValue::fromText(path))};
        return std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s, as);
    }
};

const char *kNoAttachment = R"({"key":"DEMO-7","fields":{"attachment":[]}})";
const char *kHoldsNote = R"({"key":"DEMO-7","fields":{"attachment":[{"id":"99","filename":"note.txt"}]}})";
const char *kNoLinks = R"({"key":"DEMO-7","fields":{"issuelinks":[]}})";
const char *kHoldsLink = R"({"key":"DEMO-7","fields":{"issuelinks":[{"id":"5","type":{"id":"10000"},"outwardIssue":{"key":"DEMO-3"}}]}})";

Route readOf(const char *fields, const char *body)
{
    Route r = Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, body);
    r.queryMatch = {{u"fields"_s, QString::fromLatin1(fields)}};
    return r;
}

EditIssue saveWith(std::shared_ptr<fields::AttachmentFieldModel> file, bool withLink)
{
    EditIssue e;
    e.issueKey = u"DEMO-7"_s;
    e.issueId = u"10007"_s;
    e.json = js(R"({"fields":{"summary":"New summary"}})");
    e.attachmentField = std::move(file);
    if (withLink)
        e.links = {issue_forms::rules::LinkRequest{u"10000"_s, false, u"DEMO-3"_s, u"DEMO-7"_s}};
    e.shouldPop = true;
    return e;
}

} // namespace

// The fields of a save were taken, so the page closes; each file or link the
// site does not hold is then named with its reason in an alert that stays
// (no "updated successfully"), and one whose answer was lost is told by what
// the site, read back, holds. Every file and link is sent once.
TEST_F(EditScreenBlocTest, filesAndLinksTheSiteDoesNotHoldAreNamedWithTheirReasonAfterTheSave)
{
    const QString title = u"alert:Issue DEMO-7 was updated, but not all of it was stored|"_s;
    struct Case {
        const char *name;
        bool withFile;
        bool withLink;
        QList<Route> routes;     // before the site's own
        bool siteTakesTheFile;   // the upload stores the file, then its answer is lost
        QString alert;           // empty: none, the save is told done
    };
    Route refusedUpload = Route::json("POST", "/rest/api/2/issue/DEMO-7/attachments", 413,
                                      R"({"errorMessages":["Attachments are limited to 1 MB"]})");
    Route droppedUpload = Route::json("POST", "/rest/api/2/issue/DEMO-7/attachments", 200, "[]");
    droppedUpload.drop = true;
    Route refusedLink = Route::json("POST", "/rest/api/2/issueLink", 400, R"({"errorMessages":["No link issue permission"]})");
    Route droppedLink = Route::json("POST", "/rest/api/2/issueLink", 201, "");
    droppedLink.drop = true;
    const Case cases[] = {
        {"refused upload", true, false, {refusedUpload, readOf("attachment", kNoAttachment)}, false,
         u"note.txt: Attachments are limited to 1 MB\nThe file is larger than the site takes (status 413)."_s},
        {"lost upload not held", true, false, {droppedUpload, readOf("attachment", kNoAttachment)}, false,
         u"note.txt: The site did not answer, and it does not hold your attachment. Attach it again."_s},
        {"lost upload held", true, false, {droppedUpload, readOf("attachment", kNoAttachment)}, true, QString()},
        {"refused link", false, true, {refusedLink}, false,
         u"DEMO-3: The link was not added: No link issue permission"_s},
        {"lost link not held", false, true, {droppedLink, readOf("issuelinks", kNoLinks)}, false,
         u"DEMO-3: The site did not answer, and it does not hold the link. Link it again."_s},
        {"lost link held", false, true, {droppedLink, readOf("issuelinks", kHoldsLink)}, false, QString()},
        {"refused upload and link", true, true, {refusedUpload, refusedLink, readOf("attachment", kNoAttachment)}, false,
         u"note.txt: Attachments are limited to 1 MB\nThe file is larger than the site takes (status 413).\n"
         u"DEMO-3: The link was not added: No link issue permission"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Route> routes = c.routes + siteRoutes();
        jira.setRoutes(routes);
        jira.clearRequests();
        outcomes->events.clear();
        if (c.siteTakesTheFile) {
            // The site stores the file as it arrives; its answer never comes.
            fields::AttachmentUploads::setUploaderForTests([this, routes](QVariantMap file, QString key) -> QCoro::Task<QVariant> {
                QList<Route> holding = routes;
                holding[1] = readOf("attachment", kHoldsNote);
                jira.setRoutes(holding);
                auto upload = network::AttachmentsApiCalls::uploadAttachments(file, key);
                co_return co_await std::move(upload);
            });
        }
        SavedFile file;
        bloc->add(saveWith(c.withFile ? file.field() : nullptr, c.withLink));
        ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"closePage:"_s).isEmpty(); }, std::chrono::seconds(10)));
        fields::AttachmentUploads::setUploaderForTests({});

        EXPECT_EQ(sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s).size(), 1);
        EXPECT_EQ(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/attachments"_s).size(), c.withFile ? 1 : 0);
        EXPECT_EQ(sent(u"POST"_s, u"/rest/api/2/issueLink"_s).size(), c.withLink ? 1 : 0);
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(outcomes->starting(u"alert:"_s).isEmpty()) << outcomes->events.join(u'\n').toStdString();
            EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:Issue DEMO-7 updated successfully"_s});
        } else {
            EXPECT_EQ(outcomes->starting(u"alert:"_s).join(u"\n--\n"_s).toStdString(), QString(title + c.alert).toStdString());
            EXPECT_TRUE(outcomes->starting(u"toast:"_s).isEmpty());
            // Told after the page has gone, so that it stays.
            EXPECT_LT(outcomes->events.indexOf(outcomes->starting(u"closePage:"_s).first()),
                      outcomes->events.indexOf(outcomes->starting(u"alert:"_s).first()));
        }
        EXPECT_FALSE(bloc->isSaving());
    }
}

// A file gone out in full whose answer is awaited shows its own wait with
// Cancel (the save's wait is over by then); Cancel stops the wait, not the
// upload: the issue's attachments read back tell what the site holds, and the
// answer that comes later has the issue's views read again. One upload.
TEST_F(EditScreenBlocTest, cancelWhileAFileWaitsTellsWhatTheSiteHoldsAndTheLateAnswerRereadsTheIssue)
{
    struct Case {
        const char *name;
        bool heldAtCancel;
        QString alert;
    };
    const Case cases[] = {
        {"not held yet", false,
         u"alert:Issue DEMO-7 was updated, but not all of it was stored|note.txt: You stopped waiting, and the site does not "
         u"hold the change yet. It may still take it: look again in a moment before you try again."_s},
        {"held", true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Route slowUpload = Route::json("POST", "/rest/api/2/issue/DEMO-7/attachments", 200, R"([{"id":"99","filename":"note.txt"}])");
        slowUpload.delayMs = 1500;
        QList<Route> routes = QList<Route>{slowUpload, readOf("attachment", kNoAttachment)} + siteRoutes();
        jira.setRoutes(routes);
        jira.clearRequests();
        outcomes->events.clear();
        SavedFile file;
        bloc->add(saveWith(file.field(), false));
        ASSERT_TRUE(waitUntil([&] { return outcomes->waitShown() && !sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/attachments"_s).isEmpty(); },
                              std::chrono::seconds(10)));
        // The save's own wait closed once it was answered: only the file's is open.
        EXPECT_EQ(outcomes->cancels.size(), 1);
        if (c.heldAtCancel) {
            routes[1] = readOf("attachment", kHoldsNote);
            jira.setRoutes(routes);
        }
        QSignalSpy changes(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        ASSERT_TRUE(outcomes->pressCancel());
        ASSERT_TRUE(waitUntil([&] { return !outcomes->starting(u"closePage:"_s).isEmpty(); }, std::chrono::seconds(10)));
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(outcomes->starting(u"alert:"_s).isEmpty());
            EXPECT_EQ(outcomes->starting(u"toast:"_s), QStringList{u"toast:Issue DEMO-7 updated successfully"_s});
        } else {
            EXPECT_EQ(outcomes->starting(u"alert:"_s).join(u"\n--\n"_s).toStdString(), c.alert.toStdString());
        }
        const int told = changes.count();
        // The upload's answer, after the user stopped waiting.
        EXPECT_TRUE(waitUntil([&] { return changes.count() > told; }, std::chrono::seconds(5)));
        EXPECT_EQ(sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/attachments"_s).size(), 1);
    }
}
