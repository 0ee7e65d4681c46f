// The form fields built from metadata: the walk and its order, the builders'
// values, the form updates and the location fields, against a form that
// records what it receives.

#include "app/app_util/handle_fields_screen/handle_fields_screen.h"
#include "app/core_widgets/fields/integrations/app_field_integrations.h"

#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/fields/models/cascade_field_model.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/linked_issue_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace handle_fields_screen_test {

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace orvane;
using namespace orvane::app_util;
using namespace orvane::fields;
using namespace Qt::Literals::StringLiterals;

namespace {

using location::LocationData;
using location::LocationPermission;

json::JsonValue handleFieldsParsed(const QByteArray &text)
{
    auto p = json::JsonValue::parse(text);
    if (p.isLeft())
        throw std::runtime_error("not JSON: " + text.toStdString());
    return p.rightValue();
}

class HandleFieldsRecordingForm : public QObject, public FieldForm, public FieldRulesSink
{
public:
    struct Build {
        std::shared_ptr<FieldModelList> fields;
        std::optional<QList<SortedTabs>> tabs;
        bool withAiCallback = false;
    };
    QList<Build> builds;
    QList<QPair<int, FieldModelPtr>> updates;

    void buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<SortedTabs>> tabs,
                     std::function<void()> onAi) override
    {
        builds.push_back({std::move(fields), std::move(tabs), bool(onAi)});
        if (onAi)
            onAi();
    }
    void updateField(int position, FieldModelPtr model) override { updates.push_back({position, std::move(model)}); }
    FieldModelList fieldList() const override { return builds.isEmpty() ? FieldModelList{} : *builds.last().fields; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}

    QStringList ids() const
    {
        QStringList out;
        if (!builds.isEmpty())
            for (const auto &m : std::as_const(*builds.last().fields))
                out << m->fieldId();
        return out;
    }
    template <class Model>
    std::shared_ptr<Model> model(const QString &id) const
    {
        for (const auto &m : std::as_const(*builds.last().fields))
            if (m->fieldId() == id)
                return std::dynamic_pointer_cast<Model>(m);
        return nullptr;
    }
};

// Pickers for the linked-issues field and one app field kind that fails.
class FakeAppFields : public AppFieldBuilders
{
public:
    QStringList presets;
    QStringList requested;
    // What the Assets builder of each request was given, and the ids of the
    // form's models it could see then.
    QMap<QString, integrations::InsightFieldContext> insightContexts;
    QMap<QString, QStringList> insightSaw;
    QCoro::Task<std::optional<FieldModelPtr>> buildAppField(AppFieldRequest request) override
    {
        requested << request.field.fieldId.value_or(QString());
        const QString id = request.field.fieldId.value_or(QString());
        if (request.builder == FieldBuilder::CloudInsight || request.builder == FieldBuilder::InsightReferenceMulti
            || request.builder == FieldBuilder::InsightObject) {
            const auto context = AppFieldIntegrations::insightBuilder(request).context();
            insightContexts.insert(id, context);
            if (context.fieldsSection)
                for (const auto &m : std::as_const(*context.fieldsSection))
                    insightSaw[id] << m->fieldId();
        }
        if (request.field.name == u"Broken"_s)
            throw std::runtime_error("the Assets site refused");
        co_return std::make_shared<SelectFieldModel>(request.field.fieldId.value_or(QString()));
    }
    QCoro::Task<std::optional<LinkedIssuePickers>> linkedIssuePickers(SingleIssueField, QStringList presetKeys) override
    {
        presets = presetKeys;
        LinkedIssuePickers p;
        p.linkTypeModel = std::make_shared<SelectFieldModel>(u"linkType"_s);
        p.issuesModel = std::make_shared<MultiSelectFieldModel>(u"issues"_s, std::nullopt, std::nullopt);
        co_return p;
    }
};

class ScriptedPermissions final : public location::LocationPermissionService
{
public:
    LocationPermission permission = LocationPermission::WhileInUse;
    bool serviceOn = true;
    int serviceDelayMs = 0;
    QCoro::Task<LocationPermission> checkPermission() override { co_return permission; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return permission; }
    QCoro::Task<bool> isLocationServiceEnabled() override
    {
        if (serviceDelayMs > 0) {
            QTimer t;
            t.setSingleShot(true);
            t.start(serviceDelayMs);
            co_await t;
        }
        co_return serviceOn;
    }
    QCoro::Task<bool> openLocationSettings() override { co_return false; }
};

struct FakePositions {
    std::optional<LocationData> position;
    int lookups = 0;
};

QCoro::Task<Either<location::LocationLookupError, location::LocationHttpReply>>
fakeLookup(std::shared_ptr<FakePositions> positions, location::LocationHttpRequest)
{
    ++positions->lookups;
    QTimer t; // answers later, like the network does
    t.setSingleShot(true);
    t.start(1);
    co_await t;
    if (!positions->position)
        co_return Left(location::LocationLookupError{u"no network"_s});
    const QByteArray body = "{\"lat\":" + QByteArray::number(positions->position->latitude, 'g', 12) +
                            ",\"lon\":" + QByteArray::number(positions->position->longitude, 'g', 12) + "}";
    co_return Right(location::LocationHttpReply{200, "application/json", body});
}

class HandleFieldsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scope.setForm(ScreensEnum::CreateScreen, &form);
        scope.setForm(ScreensEnum::EditScreen, &form);
        scope.setForm(ScreensEnum::TransitionFieldsScreens, &form);
        useUser(false);
        local_data::SharedPreferenceWrapper::setLocationFields({});
    }
    void TearDown() override { AppBlocValues::setCurrentUser(nullptr); }

    static void useUser(bool cloud)
    {
        auto user = std::make_shared<User>();
        user->baseUrl = u"https://jira.example.org"_s;
        user->username = u"jsmith"_s;
        user->accountId = u"5b10ac8d82e05b22cc7d4ef5"_s;
        user->displayName = u"John Smith"_s;
        user->avatarURL = u"https://jira.example.org/avatar/jsmith.png"_s;
        user->isCloud = cloud;
        AppBlocValues::setCurrentUser(user);
    }

    HandleFieldsInputs inputs(const QByteArray &fields, ScreensEnum screen = ScreensEnum::CreateScreen)
    {
        HandleFieldsInputs in;
        in.scope = &scope;
        if (!fields.isEmpty())
            in.screenMetadata = ScreenMetaResponse::wrap(u"OPS"_s, u"10002"_s, handleFieldsParsed(fields));
        in.issueContextId = u"10002"_s;
        in.projectId = u"10000"_s;
        in.projectKey = u"OPS"_s;
        in.screenType = screen;
        return in;
    }

    static std::optional<ScreenFieldOrderResponse> order(const QByteArray &json)
    {
        return json::parseWith(json, ScreenFieldOrderResponse::fromJson).rightValue();
    }

    HandleFieldsServices services()
    {
        HandleFieldsServices s;
        s.appFields = appFields;
        s.location.configPath = (orvane::test::sourceDir() + QStringLiteral("/assets/config/location_config_file.json"));
        s.location.fetch = [p = positions](location::LocationHttpRequest r) { return fakeLookup(p, std::move(r)); };
        s.location.permissions = permissions;
        s.location.logEvent = [](const QString &, const QVariantMap &) {};
        s.elementConnectConfiguration = [this](QString query) { return configurations(this, std::move(query)); };
        return s;
    }

    static QCoro::Task<QList<ConfigurationModel>> configurations(HandleFieldsScreenTest *self, QString query)
    {
        self->configurationQueries << query;
        if (self->configurationsFail)
            throw std::runtime_error("configuration request failed");
        ConfigurationModel c;
        c.customFieldId = u"customfield_30"_s;
        co_return QList<ConfigurationModel>{c};
    }

    // Builds and waits for the posted list.
    void build(HandleFieldsInputs in)
    {
        screen = std::make_unique<HandleFieldsScreen>(std::move(in), services());
        test::runTask(screen->showScreenFields());
        ASSERT_TRUE(test::waitUntil([this] { return !form.builds.isEmpty(); }));
    }

    FieldFormScope scope;
    HandleFieldsRecordingForm form;
    std::shared_ptr<FakeAppFields> appFields = std::make_shared<FakeAppFields>();
    std::shared_ptr<ScriptedPermissions> permissions = std::make_shared<ScriptedPermissions>();
    std::shared_ptr<FakePositions> positions = std::make_shared<FakePositions>();
    QStringList configurationQueries;
    bool configurationsFail = false;
    std::unique_ptr<HandleFieldsScreen> screen;
};

const QByteArray kSummaryCustomLabels = R"j({
  "summary": {"fieldId":"summary","name":"Summary","required":true,"schema":{"type":"string","system":"summary"}},
  "customfield_10": {"fieldId":"customfield_10","name":"Rack","required":false,
                     "schema":{"type":"string","custom":"com.atlassian.jira.plugin.system.customfieldtypes:textfield","customId":10}},
  "labels": {"fieldId":"labels","name":"Labels","schema":{"type":"array","items":"string","system":"labels"},
             "autoCompleteUrl":"https://jira.example.org/rest/api/1.0/labels/suggest?query="},
  "issuetype": {"fieldId":"issuetype","name":"Issue Type","schema":{"type":"issuetype","system":"issuetype"}},
  "comment": {"fieldId":"comment","name":"Comment","schema":{"type":"comments-page","system":"comment"}}
})j";

TEST_F(HandleFieldsScreenTest, nothingToBuildPostsNothing)
{
    screen = std::make_unique<HandleFieldsScreen>(inputs({}), services());
    test::runTask(screen->showScreenFields());
    test::spin(20);
    EXPECT_TRUE(form.builds.isEmpty());

    // A field order without metadata: the form gets an empty list.
    auto in = inputs({});
    in.fieldOrder = order(R"j({"fields":[{"id":"summary"}]})j");
    build(std::move(in));
    EXPECT_TRUE(form.builds.first().fields->isEmpty());
}

TEST_F(HandleFieldsScreenTest, fieldOrderDecidesWhichFieldsAndInWhatOrder)
{
    auto in = inputs(kSummaryCustomLabels);
    in.fieldOrder = order(R"j({"fields":[{"id":"project"},{"id":"customfield_10"},{"id":"issuetype"},
        {"id":"customfield_99"},{"id":"summary"}],"sortedTabs":[{"label":"Field Tab","fields":[{"id":"summary"}]}]})j");
    build(std::move(in));
    EXPECT_EQ(form.ids(), (QStringList{u"customfield_10"_s, u"summary"_s}));
    ASSERT_TRUE(form.builds.first().tabs);
    EXPECT_EQ(form.builds.first().tabs->first().label, u"Field Tab"_s);
}

TEST_F(HandleFieldsScreenTest, withoutAnOrderTheMetadataOrderAndTheDispatchDecide)
{
    auto in = inputs(kSummaryCustomLabels, ScreensEnum::EditScreen);
    in.fieldOrder = order(R"j({"fields":[],"sortedTabs":[{"label":"Tab 1"}]})j");
    in.onAiEditDescription = [] {};
    build(std::move(in));
    EXPECT_EQ(form.ids(), (QStringList{u"summary"_s, u"customfield_10"_s, u"labels"_s}));
    ASSERT_TRUE(form.builds.first().tabs);
    EXPECT_EQ(form.builds.first().tabs->size(), 1);
    EXPECT_TRUE(form.builds.first().withAiCallback);
}

TEST_F(HandleFieldsScreenTest, duplicateIdsLastWinsOnlyWithAnOrder)
{
    const QByteArray twice = R"j({"values":[
        {"fieldId":"customfield_10","name":"First","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:textfield"}},
        {"fieldId":"customfield_10","name":"Second","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:textfield"}}]})j";
    auto in = inputs(twice);
    in.isVersion9OrUp = true;
    in.fieldOrder = order(R"j({"fields":[{"id":"customfield_10"}]})j");
    build(std::move(in));
    ASSERT_EQ(form.builds.last().fields->size(), 1);
    EXPECT_EQ(form.builds.last().fields->first()->getLabelText(), u"Second"_s);

    form.builds.clear();
    auto unordered = inputs(twice);
    unordered.isVersion9OrUp = true;
    build(std::move(unordered));
    EXPECT_EQ(form.builds.last().fields->size(), 2);
}

TEST_F(HandleFieldsScreenTest, linkedIssueComesFirstAndReplacesTheMetadataField)
{
    const QByteArray fields = R"j({
      "summary": {"fieldId":"summary","name":"Summary","schema":{"system":"summary"}},
      "issuelinks": {"fieldId":"issuelinks","name":"Linked Issues","schema":{"system":"issuelinks"}}})j";
    for (const bool ordered : {false, true}) {
        SCOPED_TRACE(ordered);
        form.builds.clear();
        auto in = inputs(fields);
        in.prefill = PrefillMap::forLinkedIssue(u"OPS-7"_s);
        if (ordered)
            in.fieldOrder = order(R"j({"fields":[{"id":"issuelinks"},{"id":"summary"}]})j");
        build(std::move(in));
        EXPECT_EQ(form.ids(), (QStringList{u"issuelinks"_s, u"summary"_s}));
        const auto linked = std::dynamic_pointer_cast<LinkedIssueFieldModel>(form.builds.last().fields->first());
        ASSERT_TRUE(linked);
        EXPECT_EQ(linked->linkedIssueKey, u"OPS-7"_s);
        EXPECT_EQ(appFields->presets, QStringList{u"OPS-7"_s});
    }
    const auto synthetic = HandleFieldsScreen::linkedIssuesField(u"https://jira.example.org"_s);
    EXPECT_EQ(synthetic.schemaKey, u"issuelinks"_s);
    EXPECT_EQ(synthetic.autoCompleteUrl,
              u"https://jira.example.org/rest/api/2/issue/picker?currentProjectId=&showSubTaskParent=true&showSubTasks=true&currentIssueKey=null&query="_s);
}

TEST_F(HandleFieldsScreenTest, priorityDefaultsToMediumOrTheMiddle)
{
    struct Case {
        const char *name;
        QByteArray allowed;
        QString shown;
        QString sent;
    };
    const auto item = [](const char *id, const char *name) -> QByteArray {
        return "{\"id\":\"" + QByteArray(id) + "\",\"name\":\"" + name + "\",\"iconUrl\":\"https://jira.example.org/p/" +
               name + ".svg\"}";
    };
    const QList<Case> cases = {
        {"Medium by name", "[" + item("1", "Highest") + "," + item("2", "High") + "," + item("3", "Medium") + "," +
                               item("4", "Low") + "," + item("5", "Lowest") + "]",
         u"Medium"_s, u"3"_s},
        {"four: the third", "[" + item("1", "P1") + "," + item("2", "P2") + "," + item("3", "P3") + "," + item("4", "P4") + "]",
         u"P3"_s, u"3"_s},
        {"five: the third", "[" + item("1", "P1") + "," + item("2", "P2") + "," + item("3", "P3") + "," + item("4", "P4") +
                                "," + item("5", "P5") + "]",
         u"P3"_s, u"3"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form.builds.clear();
        build(inputs(R"j({"priority":{"fieldId":"priority","name":"Priority","schema":{"type":"priority","system":"priority"},
                          "allowedValues":)j" + c.allowed + "}}"));
        const auto m = form.model<SelectFieldModel>(u"priority"_s);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->getDisplayValue()->value(), c.shown);
        EXPECT_EQ(m->getDisplayValue()->imageUrl(), u"https://jira.example.org/p/"_s + c.shown + u".svg?format=png"_s);
        EXPECT_EQ(m->getServerValue(), handleFieldsParsed("{\"id\":\"" + c.sent.toUtf8() + "\"}"));
    }

    form.builds.clear();
    build(inputs(R"j({"priority":{"fieldId":"priority","name":"Priority","schema":{"type":"priority","system":"priority"},
        "hasDefaultValue":true,"defaultValue":{"id":"2","name":"High","iconUrl":"https://jira.example.org/p/High.png"},
        "allowedValues":[{"id":"2","name":"High"},{"id":"3","name":"Medium"}]}})j"));
    const auto m = form.model<SelectFieldModel>(u"priority"_s);
    EXPECT_EQ(m->getDisplayValue(), SelectFieldParam(u"High"_s, u"https://jira.example.org/p/High.png"_s));
    EXPECT_EQ(m->getServerValue(), handleFieldsParsed(R"j({"id":"2","name":"High","iconUrl":"https://jira.example.org/p/High.png"})j"));
    EXPECT_EQ(m->defaultValue(), std::nullopt);
}

TEST_F(HandleFieldsScreenTest, selectDefaultsAndPrefill)
{
    const QByteArray fields = R"j({
      "customfield_1":{"fieldId":"customfield_1","name":"Nobody","schema":{"type":"option","custom":"com.atlassian.jira.plugin.system.customfieldtypes:select"},
                       "hasDefaultValue":true,"defaultValue":{"id":"-1","name":"-1"}},
      "customfield_2":{"fieldId":"customfield_2","name":"Project","schema":{"type":"project","custom":"com.atlassian.jira.plugin.system.customfieldtypes:project"},
                       "hasDefaultValue":true,"defaultValue":{"id":"10000","name":"Ops"}},
      "customfield_3":{"fieldId":"customfield_3","name":"Size","schema":{"type":"option","custom":"com.atlassian.jira.plugin.system.customfieldtypes:select"},
                       "hasDefaultValue":true,"defaultValue":{"id":"7","value":"Large"}}})j";
    auto in = inputs(fields, ScreensEnum::EditScreen);
    PrefillRecord size;
    size.value = json::JsonValue::fromText(u"Small"_s);
    size.image = QString();
    size.wantedValue = handleFieldsParsed(R"j({"id":"5"})j");
    in.prefill.insert(u"customfield_3"_s, size);
    build(std::move(in));

    const auto nobody = form.model<SelectFieldModel>(u"customfield_1"_s);
    EXPECT_EQ(nobody->getDisplayValue(), selectValuePlaceholder(QString()));
    EXPECT_EQ(nobody->getServerValue(), handleFieldsParsed("{}")); // the model's own empty value
    const auto project = form.model<SelectFieldModel>(u"customfield_2"_s);
    EXPECT_EQ(project->defaultValue(), std::nullopt);
    EXPECT_EQ(project->getServerValue(), handleFieldsParsed("{}"));
    const auto prefilled = form.model<SelectFieldModel>(u"customfield_3"_s);
    EXPECT_EQ(prefilled->getDisplayValue(), SelectFieldParam(u"Small"_s, QString()));
    EXPECT_EQ(prefilled->getServerValue(), handleFieldsParsed(R"j({"id":"5"})j"));
}

TEST_F(HandleFieldsScreenTest, reporterIsTheCurrentUserOnTheCreateForm)
{
    const QByteArray fields = R"j({"reporter":{"fieldId":"reporter","name":"Reporter","schema":{"type":"user","system":"reporter"},
        "autoCompleteUrl":"https://jira.example.org/rest/api/2/user/search?username="}})j";
    struct Case {
        const char *name;
        bool cloud;
        bool edit;
        QString shown;
        QByteArray sent;
    };
    const QList<Case> cases = {
        {"Data Center", false, false, u"John Smith"_s, R"j({"name":"jsmith"})j"},
        {"Cloud", true, false, u"John Smith"_s, R"j({"accountId":"5b10ac8d82e05b22cc7d4ef5"})j"},
        {"edit form: the issue's reporter", false, true, u"Ola Nordmann"_s, R"j({"name":"ola"})j"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form.builds.clear();
        useUser(c.cloud);
        auto in = inputs(fields, c.edit ? ScreensEnum::EditScreen : ScreensEnum::CreateScreen);
        if (c.edit) {
            PrefillRecord r;
            r.value = json::JsonValue::fromText(u"Ola Nordmann"_s);
            r.image = u"https://jira.example.org/avatar/ola.png"_s;
            r.wantedValue = handleFieldsParsed(R"j({"name":"ola"})j");
            r.needRoundedImage = true;
            in.prefill.insert(u"reporter"_s, r);
        }
        build(std::move(in));
        const auto m = form.model<SelectFieldModel>(u"reporter"_s);
        EXPECT_EQ(m->getDisplayValue()->value(), c.shown);
        EXPECT_EQ(m->getServerValue(), handleFieldsParsed(c.sent));
    }
}

TEST_F(HandleFieldsScreenTest, assignToMePostsOneUpdateAtItsPosition)
{
    build(inputs(R"j({"summary":{"fieldId":"summary","name":"Summary","schema":{"system":"summary"}},
        "assignee":{"fieldId":"assignee","name":"Assignee","schema":{"type":"user","system":"assignee"},
                    "autoCompleteUrl":"https://jira.example.org/rest/api/2/user/assignable/search?issueKey=null&username="}})j",
                 ScreensEnum::TransitionFieldsScreens));
    const auto m = form.model<SelectFieldModel>(u"assignee"_s);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isNeedActionLabel);
    EXPECT_EQ(m->actionLabelText, u"Assign to me"_s);
    EXPECT_EQ(m->autoCompleteUrl, u"https://jira.example.org/rest/api/2/user/assignable/search?project=OPS&username="_s);
    EXPECT_TRUE(form.updates.isEmpty());
    screen.reset(); // the model keeps what its action needs
    m->onActionLabelClick();
    ASSERT_EQ(form.updates.size(), 1);
    EXPECT_EQ(form.updates.first().first, 1);
    EXPECT_EQ(form.updates.first().second, m);
    EXPECT_EQ(m->getServerValue(), handleFieldsParsed(R"j({"name":"jsmith"})j"));
    EXPECT_EQ(m->getDisplayValue(), SelectFieldParam(u"John Smith"_s, u"https://jira.example.org/avatar/jsmith.png"_s));
}

// A description written elsewhere (a numbered list, a table and empty lines
// between the blocks), edited by one word in its editor: the text sent is
// the stored one with that word alone changed.
TEST_F(HandleFieldsScreenTest, anEditOfOneWordOfTheDescriptionChangesOnlyThatWord)
{
    const QByteArray fields = R"j({
      "description":{"fieldId":"description","name":"Description","schema":{"system":"description"}}})j";
    auto in = inputs(fields, ScreensEnum::EditScreen);
    const QString stored = u"# Build the app\n# Run the checks\n\n||Step||Owner||\n|Build|Ann|\n\nNotes follow here\n\nThe end"_s;
    PrefillRecord description;
    description.value = json::JsonValue::fromText(
        u"<ol>\n\t<li>Build the app</li>\n\t<li>Run the checks</li>\n</ol>\n\n<div class='table-wrap'>\n"
        u"<table class='confluenceTable'><tbody>\n<tr>\n<th class='confluenceTh'>Step</th>\n<th class='confluenceTh'>Owner</th>\n"
        u"</tr>\n<tr>\n<td class='confluenceTd'>Build</td>\n<td class='confluenceTd'>Ann</td>\n</tr>\n</tbody></table>\n</div>\n\n"
        u"<p>Notes follow here</p>\n\n<p>The end</p>"_s);
    description.wantedValue = json::JsonValue::fromText(stored);
    in.prefill.insert(u"description"_s, description);
    build(std::move(in));

    const auto markdown = form.model<MarkdownFieldModel>(u"description"_s);
    ASSERT_TRUE(markdown && markdown->storedDelta);
    auto *editor = markdown->editorController();
    const auto delta = orvane::rich_text::Delta::parse(markdown->storedDelta->serialize());
    ASSERT_TRUE(delta.isRight());
    editor->setDocument(delta.rightValue());
    for (const QString &word : {u"Notes"_s, u"Run"_s}) {
        const qsizetype at = editor->plainText().indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        editor->replaceTextAt(int(at), int(word.size()), u"Zebra"_s);
    }
    MarkdownFieldModel::writeBackPending(*form.builds.first().fields);
    const QString expected = u"# Build the app\n# Zebra the checks\n\n||Step||Owner||\n|Build|Ann|\n\nZebra follow here\n\nThe end"_s;
    EXPECT_EQ(markdown->getServerValue(), json::JsonValue::fromText(expected))
        << markdown->getServerValue()->serialize().toStdString();
}

TEST_F(HandleFieldsScreenTest, textNumberLabelsTimeTrackingAndCascadeFromThePrefill)
{
    const QByteArray fields = R"j({
      "customfield_1":{"fieldId":"customfield_1","name":"Ratio","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:float"}},
      "customfield_2":{"fieldId":"customfield_2","name":"Half","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:float"}},
      "customfield_3":{"fieldId":"customfield_3","name":"Whole","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:float"}},
      "labels":{"fieldId":"labels","name":"Labels","schema":{"system":"labels"},"autoCompleteUrl":"https://jira.example.org/rest/api/1.0/labels/suggest?query="},
      "tt":{"name":null,"schema":{"system":"timetracking"}},
      "customfield_4":{"fieldId":"customfield_4","name":"Region","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:cascadingselect"},
                       "hasDefaultValue":false,"defaultValue":{"value":"Europe","id":"1"}},
      "customfield_5":{"fieldId":"customfield_5","name":"Site","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:cascadingselect"}},
      "customfield_6":{"fieldId":"customfield_6","name":"Odd","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:textfield"}},
      "description":{"fieldId":"description","name":"Description","schema":{"system":"description"}}})j";
    auto in = inputs(fields, ScreensEnum::EditScreen);
    const auto number = [](const char *value) {
        PrefillRecord r;
        r.value = handleFieldsParsed(value);
        r.wantedValue = handleFieldsParsed(value);
        return r;
    };
    in.prefill.insert(u"customfield_1"_s, number("12.0"));
    in.prefill.insert(u"customfield_2"_s, number("12.5"));
    in.prefill.insert(u"customfield_3"_s, number("12"));
    PrefillRecord labels;
    labels.wantedValue = handleFieldsParsed(R"j(["printer","floor-3"])j");
    in.prefill.insert(u"labels"_s, labels);
    in.prefill.insert(u"customfield_5"_s, handleFieldsParsed(R"j({"value":"Berlin","id":"9"})j"));
    in.prefill.insert(u"customfield_6"_s, number(R"j({"not":"text"})j"));
    PrefillRecord description;
    description.value = json::JsonValue::fromText(u"<p><b>Steps</b></p>"_s);
    description.wantedValue = json::JsonValue::fromText(u"*Steps*"_s);
    in.prefill.insert(u"description"_s, description);
    build(std::move(in));

    EXPECT_EQ(form.ids(), (QStringList{u"customfield_1"_s, u"customfield_2"_s, u"customfield_3"_s, u"labels"_s,
                                       u"timetracking"_s, u"customfield_4"_s, u"customfield_5"_s, u"description"_s}));
    // The rendering shown and edited, the wiki text sent until the editor writes back.
    const auto markdown = form.model<MarkdownFieldModel>(u"description"_s);
    EXPECT_EQ(markdown->textEditingController->text(), u"<p><b>Steps</b></p>"_s);
    EXPECT_EQ(markdown->getServerValue(), json::JsonValue::fromText(u"*Steps*"_s));
    ASSERT_TRUE(markdown->storedDelta);
    EXPECT_TRUE(markdown->storedDelta->serialize().startsWith(R"j([{"insert":"Steps","attributes":{"bold":true,"read-marks":"bold"}})j"))
        << markdown->storedDelta->serialize().toStdString();
    EXPECT_EQ(form.model<CreateTextFieldModel>(u"customfield_1"_s)->textEditingController->text(), u"12"_s);
    EXPECT_EQ(form.model<CreateTextFieldModel>(u"customfield_1"_s)->getServerValue(), json::JsonValue::fromText(u"12"_s));
    EXPECT_EQ(form.model<CreateTextFieldModel>(u"customfield_2"_s)->textEditingController->text(), u"12.5"_s);
    EXPECT_EQ(form.model<CreateTextFieldModel>(u"customfield_3"_s)->textEditingController->text(), u"12"_s);
    EXPECT_EQ(form.model<MultiSelectFieldModel>(u"labels"_s)->defaultValues,
              (FieldItems{handleFieldsParsed(R"j({"label":"printer","isSelected":true})j"),
                          handleFieldsParsed(R"j({"label":"floor-3","isSelected":true})j")}));
    EXPECT_EQ(form.model<TimeTrackingModel>(u"timetracking"_s)->getLabelText(), u"Time Tracking"_s);
    EXPECT_EQ(form.model<CascadeFieldModel>(u"customfield_4"_s)->defaultValue(), handleFieldsParsed(R"j({"value":"Europe","id":"1"})j"));
    EXPECT_EQ(form.model<CascadeFieldModel>(u"customfield_5"_s)->defaultValue(), handleFieldsParsed(R"j({"value":"Berlin","id":"9"})j"));
}

TEST_F(HandleFieldsScreenTest, appFieldsAndTheirFailures)
{
    const QByteArray fields = R"j({
      "summary":{"fieldId":"summary","name":"Summary","schema":{"system":"summary"}},
      "customfield_20":{"fieldId":"customfield_20","name":"Broken","schema":{"custom":"com.riadalabs.jira.plugins.insight:rlabs-customfield-object"}},
      "customfield_21":{"fieldId":"customfield_21","name":"Server","schema":{"custom":"com.riadalabs.jira.plugins.insight:rlabs-customfield-object"}},
      "customfield_30":{"fieldId":"customfield_30","name":"Feed","schema":{"custom":"com.valiantys.jira.plugins.SQLFeed:nfeed-standard-customfield-type"}},
      "customfield_31":{"fieldId":"customfield_31","name":"Unconfigured","schema":{"custom":"com.valiantys.jira.plugins.SQLFeed:nfeed-date-customfield-type"}}})j";
    build(inputs(fields));
    EXPECT_EQ(configurationQueries, QStringList{u"&fieldId=customfield_30&fieldId=customfield_31"_s});
    EXPECT_EQ(form.ids(), (QStringList{u"summary"_s, u"customfield_21"_s, u"customfield_30"_s}));

    // A failed configuration request leaves the Elements Connect fields out of
    // the ordered form too; the rest is built.
    form.builds.clear();
    configurationsFail = true;
    auto in = inputs(fields);
    in.fieldOrder = order(R"j({"fields":[{"id":"customfield_30"},{"id":"summary"},{"id":"customfield_21"}]})j");
    build(std::move(in));
    EXPECT_EQ(form.ids(), (QStringList{u"summary"_s, u"customfield_21"_s}));

    // Without app builders those fields are not on the form.
    form.builds.clear();
    appFields.reset();
    build(inputs(fields));
    EXPECT_EQ(form.ids(), QStringList{u"summary"_s});
}

TEST_F(HandleFieldsScreenTest, assetsBuildersKnowTheFormTheyAreBuiltFor)
{
    const QByteArray fields = R"j({
      "summary":{"fieldId":"summary","name":"Summary","schema":{"system":"summary"}},
      "customfield_50":{"fieldId":"customfield_50","name":"Asset","schema":{"custom":"com.atlassian.jira.plugins.cmdb:cmdb-object-cftype"}},
      "customfield_51":{"fieldId":"customfield_51","name":"Refs","schema":{"custom":"com.riadalabs.jira.plugins.insight:rlabs-customfield-object-reference-multi"}},
      "customfield_52":{"fieldId":"customfield_52","name":"Server","schema":{"custom":"com.riadalabs.jira.plugins.insight:rlabs-customfield-object"}}})j";
    build(inputs(fields));
    struct Case {
        const char *id;
        bool seesTheForm;
        bool newInsight;
    };
    const Case cases[] = {
        {"customfield_50", true, false}, // Cloud object field
        {"customfield_51", true, true},  // reference field
        {"customfield_52", false, false}, // Data Center object field
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        ASSERT_TRUE(appFields->insightContexts.contains(id));
        const auto &context = appFields->insightContexts.value(id);
        EXPECT_EQ(context.issueContextId, u"10002"_s);
        EXPECT_EQ(context.projectId, u"10000"_s);
        EXPECT_EQ(context.newInsight, c.newInsight);
        EXPECT_EQ(context.fieldsSection != nullptr, c.seesTheForm);
        // The list being built: the fields before it are on it already.
        if (c.seesTheForm) {
            EXPECT_TRUE(appFields->insightSaw.value(id).contains(u"summary"_s));
        }
    }
}

// ---- location fields ----------------------------------------------------------

const QByteArray kLocationFields = R"j({
  "customfield_40":{"fieldId":"customfield_40","name":"Latitude","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:float"}},
  "customfield_41":{"fieldId":"customfield_41","name":"Longitude","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:float"}},
  "summary":{"fieldId":"summary","name":"Summary","schema":{"system":"summary"}}})j";

void configureLocation(bool gps)
{
    local_data::SharedPreferenceWrapper::setLocationFields(
        {QVariantMap{{u"latitudeFieldId"_s, u"customfield_40"_s},
                     {u"longitudeFieldId"_s, u"customfield_41"_s},
                     {u"isGpsEnabled"_s, gps}}});
}

QString shown(const FieldModelPtr &m) { return std::static_pointer_cast<CreateTextFieldModel>(m)->textEditingController->text(); }

TEST_F(HandleFieldsScreenTest, locationFieldsFillFromThePosition)
{
    configureLocation(true);
    positions->position = LocationData{52.52, 13.405};
    for (const int serviceDelay : {0, 50}) { // the two callbacks in both orders
        SCOPED_TRACE(serviceDelay);
        form.builds.clear();
        form.updates.clear();
        permissions->serviceDelayMs = serviceDelay;
        build(inputs(kLocationFields));
        const auto latitude = form.model<CreateTextFieldModel>(u"customfield_40"_s);
        const auto longitude = form.model<CreateTextFieldModel>(u"customfield_41"_s);
        ASSERT_TRUE(latitude && longitude);
        EXPECT_EQ(latitude->fieldType(), FieldType::LocationFields);
        EXPECT_TRUE(latitude->disableTextField);
        // Both end in the current-location and pick-on-map buttons.
        for (const auto &m : {latitude, longitude}) {
            EXPECT_EQ(m->getTrailingWidget(), (fields::TrailingView{QString(), true}));
            EXPECT_TRUE(m->onCurrentLocationTap && m->onPickOnMapTap && m->onWidgetTap);
        }
        ASSERT_TRUE(test::waitUntil([&] { return form.updates.size() >= 4 && shown(form.updates.last().second) == u"13.405"_s; },
                                    std::chrono::seconds(3)));
        test::spin(100);
        EXPECT_EQ(latitude->textEditingController->text(), u"52.52"_s);
        EXPECT_EQ(latitude->getServerValue(), json::JsonValue::fromText(u"52.52"_s));
        EXPECT_EQ(longitude->textEditingController->text(), u"13.405"_s);
        EXPECT_EQ(latitude->errorMessages, QStringList{QString()});
        // Latitude first, at its position (0), then the longitude.
        ASSERT_EQ(form.updates.size() % 2, 0);
        EXPECT_EQ(form.updates.at(form.updates.size() - 2).first, 0);
        EXPECT_EQ(form.updates.last().first, 1);
    }
}

TEST_F(HandleFieldsScreenTest, locationFieldsFailures)
{
    struct Case {
        const char *name;
        LocationPermission permission;
        std::optional<LocationData> position;
        QString error;
    };
    const QList<Case> cases = {
        {"permission refused", LocationPermission::DeniedForever, LocationData{52.52, 13.405}, u"Location permission denied."_s},
        {"no position", LocationPermission::Always, std::nullopt, u"Location Service Required."_s},
    };
    configureLocation(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form.builds.clear();
        form.updates.clear();
        permissions->permission = c.permission;
        positions->position = c.position;
        // Only the latitude field is on this form.
        build(inputs(R"j({"customfield_40":{"fieldId":"customfield_40","name":"Latitude","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:float"}}})j"));
        const auto latitude = form.model<CreateTextFieldModel>(u"customfield_40"_s);
        ASSERT_TRUE(test::waitUntil([&] { return latitude->errorMessages == QStringList{c.error}; }, std::chrono::seconds(3)));
        EXPECT_EQ(latitude->textEditingController->text(), QString());
        EXPECT_EQ(latitude->getServerValue(), std::nullopt);
        for (const auto &u : std::as_const(form.updates))
            EXPECT_EQ(u.first, 0);
    }
}

TEST_F(HandleFieldsScreenTest, locationFieldsOfAnEditFormKeepTheIssuesValues)
{
    configureLocation(true);
    positions->position = LocationData{52.52, 13.405};
    auto in = inputs(kLocationFields, ScreensEnum::EditScreen);
    PrefillRecord lat;
    lat.value = json::JsonValue::fromReal(48.1);
    lat.wantedValue = json::JsonValue::fromReal(48.1);
    in.prefill.insert(u"customfield_40"_s, lat);
    build(std::move(in));
    const auto latitude = form.model<CreateTextFieldModel>(u"customfield_40"_s);
    const auto longitude = form.model<CreateTextFieldModel>(u"customfield_41"_s);
    ASSERT_TRUE(test::waitUntil([&] { return form.updates.size() >= 2; }, std::chrono::seconds(3)));
    test::spin(100);
    EXPECT_EQ(latitude->textEditingController->text(), u"48.1"_s);
    EXPECT_EQ(longitude->textEditingController->text(), u"0"_s); // no position when it was built

    // The current-location button fills both from the position.
    form.updates.clear();
    latitude->onCurrentLocationTap();
    ASSERT_TRUE(test::waitUntil([&] { return form.updates.size() == 2; }, std::chrono::seconds(3)));
    EXPECT_EQ(latitude->textEditingController->text(), u"52.52"_s);
    EXPECT_EQ(longitude->getServerValue(), json::JsonValue::fromText(u"13.405"_s));

    form.updates.clear();
    longitude->clearLocationFields();
    EXPECT_EQ(latitude->textEditingController->text(), QString());
    EXPECT_EQ(longitude->getServerValue(), std::nullopt);
    EXPECT_EQ(form.updates.size(), 2);

    // Location settings with GPS off: ordinary number fields.
    configureLocation(false);
    form.builds.clear();
    build(inputs(kLocationFields));
    const auto plain = form.model<CreateTextFieldModel>(u"customfield_40"_s);
    EXPECT_EQ(plain->fieldType(), std::nullopt);
    EXPECT_EQ(plain->getTrailingWidget(), std::nullopt) << "no location buttons";
    EXPECT_FALSE(plain->disableTextField);
    EXPECT_FALSE(plain->onCurrentLocationTap || plain->onPickOnMapTap);
}

} // namespace

} // namespace handle_fields_screen_test
