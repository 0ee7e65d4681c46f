// The multi-choice editor's steps on its model (defaults, chips, removal and
// server values), the cascading and multi-level cascading selects, and the
// linked-issues field with its builder against the fake site.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core_widgets/fields/functions/field_form_changes.h"
#include "app/core_widgets/fields/integrations/app_field_integrations.h"
#include "app/core_widgets/fields/integrations/linked_issue_integration.h"
#include "app/core_widgets/fields/integrations/multi_level_cascade_field.h"
#include "app/core_widgets/fields/widgets/cascade_field_controller.h"
#include "app/core_widgets/fields/widgets/linked_issue_field_controller.h"
#include "app/core_widgets/fields/widgets/multi_box_select_controller.h"
#include "app/core_widgets/fields/widgets/multi_level_cascade_controller.h"
#include "app/core_widgets/fields/widgets/select_field_controller.h"
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using ChoiceEditorsVT = FieldValueTypeEnum;
using ChoiceEditorsK = FieldApiTypeEnum;

json::JsonValue choiceEditorsParsed(const char *text)
{
    return json::JsonValue::parse(QByteArray(text)).rightValue();
}
FieldItem map(const char *text) { return FieldItem(choiceEditorsParsed(text)); }
QString valueText(const ServerValue &v) { return v ? QString::fromUtf8(v->serialize()) : u"absent"_s; }

class PostingForm : public QObject, public FieldForm
{
public:
    void updateField(int position, FieldModelPtr model) override { posts << QString::number(position) + u' ' + model->fieldId(); }
    FieldModelList fieldList() const override { return {}; }
    std::optional<QString> projectId() const override { return u"10001"_s; }
    std::optional<QString> issueTypeId() const override { return u"10004"_s; }
    std::optional<QString> issueKey() const override { return key; }
    void relayout() override {}
    QStringList posts;
    std::optional<QString> key;
};

class ChoiceEditorsTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        scope.setForm(ScreensEnum::CreateScreen, &form);
    }
    MultiBoxChoice choiceOf(const std::shared_ptr<MultiSelectFieldModel> &m, int index = 3)
    {
        m->setScreensType(ScreensEnum::CreateScreen);
        return MultiBoxChoice{m, index, &scope, nullptr};
    }
    // Picks `item` in a single-choice row, as its sheet would.
    static void pick(FieldModelHandle *row, const FieldItem &item)
    {
        auto model = std::dynamic_pointer_cast<SelectFieldModel>(row->model());
        SelectFieldPick{model, 0, nullptr, {}, row}.onItemTapped(item);
        spin(20); // the editor builds its rows again after the change
    }
    static void clearRow(FieldModelHandle *row)
    {
        SelectFieldController c;
        c.setModel(row);
        c.clearAction();
        spin(20);
    }

    PostingForm form;
    FieldFormScope scope;
};

TEST_F(ChoiceEditorsTest, theClearCrossShowsOnlyOverAChoice)
{
    const struct {
        const char *name;
        const char *value; // the row's server value as JSON; null: none
        bool clear;
    } cases[] = {
        {"no value", nullptr, false},          {"null", "null", false},
        {"empty text", R"("")", false},        {"a text", R"("10001")", true},
        {"empty list", "[]", false},           {"a list", R"([{"id":"1"}])", true},
        {"empty object", "{}", false},         {"the hint", R"({"value":"Select a Value"})", false},
        {"an object", R"({"id":"10001"})", true}, {"a number", "7", true},
    };
    for (const auto &c : cases) {
        SelectFieldSettings settings;
        settings.labelText = u"Issue Type"_s;
        auto model = std::make_shared<SelectFieldModel>(u"issueType"_s, std::move(settings));
        if (c.value)
            model->setServerValue(json::JsonValue::parse(QByteArray(c.value)).rightValue());
        FieldModelHandle handle(model);
        SelectFieldController controller;
        controller.setModel(&handle);
        EXPECT_EQ(controller.showClear(), c.clear) << c.name;
    }
}

// ---- multi-choice editor ---------------------------------------------------------

TEST_F(ChoiceEditorsTest, defaultsAreTakenOnceByTheLookupKind)
{
    const FieldItem a = map(R"({"self":"https://s/1","id":"1","name":"A"})");
    const FieldItem b = map(R"({"self":"https://s/2","id":"2","name":"B"})");
    const FieldItem c = map(R"({"self":"https://s/3","id":"3","name":"C"})");
    const FieldItem bWithoutSelf = map(R"({"id":"2","name":"B, as the prefill gives it"})");
    const FieldItem noKeys = map(R"({"name":"X"})");
    struct Case {
        const char *name;
        bool local;
        FieldItems items;
        FieldItems defaults;
        std::optional<ChoiceEditorsVT> kind;
        QStringList chosen;
    };
    const QList<Case> cases{
        {"localInTheItemsOrder", true, {b, c, a}, {a, b}, std::nullopt, {u"B"_s, u"A"_s}},
        {"localWithoutItemsTakesTheDefaults", true, {}, {a, b}, std::nullopt, {u"A"_s, u"B"_s}},
        {"remoteIgnoresItems", false, {c}, {a, b}, std::nullopt, {u"A"_s, u"B"_s}},
        {"byIdWhenOneHasNoSelf", true, {a, b}, {bWithoutSelf}, std::nullopt, {u"B"_s}},
        {"mapsWithoutSelfOrIdMatchNothing", true, {noKeys, a}, {noKeys}, std::nullopt, {}},
        {"textKindsSkipMaps", true, {a, FieldItem(json::JsonValue::fromText(u"x"_s))},
         {a, FieldItem(json::JsonValue::fromText(u"x"_s))}, ChoiceEditorsVT::NFeedStandard, {u"x"_s}},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        MultiSelectFieldSettings s;
        s.isLocalSearch = cs.local;
        s.items = cs.items;
        s.defaultValues = cs.defaults;
        auto m = std::make_shared<MultiSelectFieldModel>(u"customfield_9"_s, u"Choice"_s, cs.kind, s);
        choiceOf(m).start();
        QStringList chosen;
        for (const FieldItem &item : *m->selectedItems)
            chosen << app_util::DynamicItemBuilder::checkTypeAndReturnName(item);
        EXPECT_EQ(chosen, cs.chosen);
        EXPECT_EQ(m->isUpdated(), !cs.chosen.isEmpty()) << "a prefilled model is updated before any touch";
        EXPECT_EQ(m->chipsView, !cs.chosen.isEmpty());
    }
}

TEST_F(ChoiceEditorsTest, aRowFillingItsCurrentValuesLateIsNoChangeOfTheUser)
{
    // The issue's labels reach the model only when its row first shows, which
    // may be after the form took its unchanged values.
    MultiSelectFieldSettings s;
    s.defaultValues = FieldItems{FieldItem(json::JsonValue::fromText(u"demo"_s))};
    auto labels = std::make_shared<MultiSelectFieldModel>(u"labels"_s, u"Labels"_s, ChoiceEditorsVT::NFeedString, s);
    labels->setScreensType(ScreensEnum::EditScreen);
    FieldFormChanges changes;
    changes.remember({labels});
    EXPECT_FALSE(changes.differs({labels}));
    MultiBoxChoice{labels, 0, nullptr, nullptr}.start(); // the row shows
    EXPECT_FALSE(changes.differs({labels})) << "the row's own fill";
    MultiBoxChoice{labels, 0, nullptr, nullptr}.removeAt(0); // the user removes the chip
    EXPECT_TRUE(changes.differs({labels}));
}

TEST_F(ChoiceEditorsTest, removingTheLastChipEmptiesTheValueOnceAndTheDefaultsStayAway)
{
    struct Case {
        const char *name;
        ChoiceEditorsVT kind;
        const char *first;
        const char *empty;
    };
    const QList<Case> cases{{"list", ChoiceEditorsVT::LinkedIssues, R"(["OR-1","OR-2"])", "[]"},
                            {"vLinks", ChoiceEditorsVT::VLinkValue, R"("OR-1,OR-2")", R"("")"},
                            {"elementsConnect", ChoiceEditorsVT::NFeedStandard, R"("1, 2")", R"("")"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form.posts.clear();
        MultiSelectFieldSettings s;
        s.isLocalSearch = false;
        s.defaultValues = FieldItems{map(R"({"key":"OR-1","id":"1"})"), map(R"({"key":"OR-2","id":"2"})")};
        auto m = std::make_shared<MultiSelectFieldModel>(u"issuelinks"_s, u"Issue"_s, c.kind, s);
        int heard = 0;
        m->onSelectionChanged = [&heard](const FieldItems &) { ++heard; };
        const MultiBoxChoice choice = choiceOf(m);
        choice.start();
        EXPECT_EQ(valueText(m->getServerValue()), QString::fromUtf8(c.first));
        EXPECT_TRUE(form.posts.isEmpty()) << "starting posts nothing";
        choice.removeAt(1);
        choice.removeAt(0);
        EXPECT_EQ(valueText(m->getServerValue()), QString::fromUtf8(c.empty));
        EXPECT_FALSE(m->chipsView);
        EXPECT_EQ(form.posts, (QStringList{u"3 issuelinks"_s, u"3 issuelinks"_s})) << "one update per removal";
        EXPECT_EQ(heard, 4);
        choice.start(); // the form's next editor of the same model
        EXPECT_TRUE(m->selectedItems->isEmpty()) << "an emptied selection stays empty";
    }
}

TEST_F(ChoiceEditorsTest, chipsNameUsersByDisplayNameOnlyForCustomUserLookups)
{
    for (const auto &[kind, label] : QList<std::pair<ChoiceEditorsK, QString>>{{ChoiceEditorsK::GetCustomUser, u"Mia Krystof"_s}, {ChoiceEditorsK::GetUsers, u"mia"_s}}) {
        MultiSelectFieldSettings s;
        s.apiType = kind;
        s.isLocalSearch = false;
        s.defaultValues = FieldItems{map(R"({"name":"mia","displayName":"Mia Krystof","avatarUrls":{"48x48":"https://a/m.png"}})")};
        auto m = std::make_shared<MultiSelectFieldModel>(u"customfield_2"_s, u"People"_s, ChoiceEditorsVT::User, s);
        FieldModelHandle handle(m);
        MultiBoxSelectController editor;
        editor.setModel(&handle);
        ASSERT_EQ(editor.chips().size(), 1);
        EXPECT_EQ(editor.chips().first().toMap().value(u"text"_s), label);
        EXPECT_EQ(editor.chips().first().toMap().value(u"imageUrl"_s), u"https://a/m.png"_s);
        EXPECT_TRUE(handle.middleShowsChips());
    }
}

// ---- cascading select ------------------------------------------------------------

const char *kCascadeItems = R"([{"value":"Hardware","id":"1","children":[{"value":"Laptop","id":"11"},{"value":"Phone","id":"12"}]},
                                {"value":"Software","id":"2","children":[{"value":"IDE","id":"21"}]},
                                {"value":"Other","id":"3"}])";

FieldItems itemsOf(const char *json)
{
    FieldItems out;
    for (auto &v : choiceEditorsParsed(json).node().items([](const json::Node &n) { return n.toValue(); }))
        out.append(FieldItem(std::move(v)));
    return out;
}
FieldItem option(const FieldItems &items, int at) { return items.at(at); }
FieldItem childOption(FieldModelHandle *childRow, int at) { return childRow->model()->items().at(at); }

TEST_F(ChoiceEditorsTest, aCascadePicksParentThenChildAndAnotherParentDropsTheChild)
{
    const FieldItems items = itemsOf(kCascadeItems);
    auto cascade = std::make_shared<CascadeFieldModel>(std::nullopt, u"customfield_4"_s, true, items, u"Area"_s);
    cascade->setScreensType(ScreensEnum::CreateScreen);
    FieldModelHandle handle(cascade);
    CascadeFieldController editor;
    editor.setScope(&scope);
    editor.setIndex(5);
    editor.setModel(&handle);
    EXPECT_EQ(editor.parentRow()->middleText(), u"Select a value"_s);
    EXPECT_EQ(valueText(cascade->getServerValue()), u"{}"_s);

    pick(editor.parentRow(), option(items, 0));
    EXPECT_EQ(valueText(cascade->getServerValue()), uR"({"value":"Hardware"})"_s);
    ASSERT_EQ(editor.childRow()->model()->items().size(), 2) << "the children of Hardware are offered";
    EXPECT_EQ(form.posts, QStringList{u"5 customfield_4"_s}) << "one update for the pick";

    pick(editor.childRow(), childOption(editor.childRow(), 0));
    EXPECT_EQ(valueText(cascade->getServerValue()), uR"({"value":"Hardware","child":{"value":"Laptop"}})"_s);
    EXPECT_EQ(editor.parentRow()->middleText(), u"Hardware"_s);
    EXPECT_EQ(editor.childRow()->middleText(), u"Laptop"_s);

    pick(editor.parentRow(), option(items, 1));
    EXPECT_EQ(valueText(cascade->getServerValue()), uR"({"value":"Software"})"_s);
    EXPECT_EQ(editor.childRow()->model()->items().size(), 1);
    pick(editor.parentRow(), option(items, 2));
    EXPECT_TRUE(editor.childRow()->model()->items().isEmpty()) << "an option without children offers none";
    EXPECT_TRUE(cascade->isUpdated());
}

TEST_F(ChoiceEditorsTest, anEditPrefillStaysJirasValueAndAClearedParentSendsNothingInAnyLanguage)
{
    const FieldItems items = itemsOf(kCascadeItems);
    const ServerValue jira = choiceEditorsParsed(R"({"self":"https://s/option/1","value":"Hardware","id":"1",
                                         "child":{"self":"https://s/option/11","value":"Laptop","id":"11"}})");
    auto cascade = std::make_shared<CascadeFieldModel>(jira, u"customfield_4"_s, false, items, u"Area"_s);
    cascade->setScreensType(ScreensEnum::EditScreen);
    FieldModelHandle handle(cascade);
    CascadeFieldController editor;
    editor.setModel(&handle);
    EXPECT_EQ(cascade->getServerValue(), jira);
    EXPECT_FALSE(cascade->isUpdated());
    EXPECT_EQ(editor.parentRow()->middleText(), u"Hardware"_s);
    EXPECT_EQ(editor.childRow()->middleText(), u"Laptop"_s);
    EXPECT_EQ(editor.childRow()->model()->items().size(), 2);

    AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
    localization::AppLocalization::setLanguageSource([] { return localization::LanguageSource{u"de"_s, std::nullopt}; });
    localization::AppLocalization::reload(QLocale(QLocale::German));
    ASSERT_NE(localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a Value"_s), u"Select a Value"_s);
    clearRow(editor.parentRow());
    EXPECT_EQ(valueText(cascade->getServerValue()), u"{}"_s);
    EXPECT_EQ(editor.parentRow()->middleText(), localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a Value"_s));
    localization::AppLocalization::setLanguageSource({});
    localization::AppLocalization::reload();
}

// ---- multi-level cascading select ------------------------------------------------

const char *kTreeField = R"({"fieldId":"customfield_7","name":"Location","required":true,
  "schema":{"type":"array","custom":"com.sourcesense.jira.plugin.cascadingselect:multi-level-cascading-select","customId":7},
  "allowedValues":[{"value":"Europe","id":"1","children":[{"value":"Germany","id":"11","children":[{"value":"Berlin","id":"111"}]}]},
                   {"value":"Asia","id":"2"}]})";

orvane::responses::create_meta_response::SingleIssueField treeField(const char *json)
{
    return orvane::responses::create_meta_response::SingleIssueField::fromJson(choiceEditorsParsed(json).node());
}

QStringList levelValues(const MultiLevelCascadeFieldModel &m)
{
    QStringList out;
    const ServerValue v = m.getServerValue();
    if (!v || !v->node().isList())
        return {valueText(v)};
    for (const auto &entry : v->node().items([](const json::Node &n) { return n.toValue(); }))
        out << entry.node().optText("value").value_or(QString());
    return out;
}

TEST_F(ChoiceEditorsTest, aMultiLevelPickDropsTheDeeperLevels)
{
    const auto model = MultiLevelCascadeField(treeField(kTreeField), nullptr).getMultiLevelCascadeField();
    model->setScreensType(ScreensEnum::CreateScreen);
    ASSERT_EQ(model->levels.size(), 1);
    EXPECT_EQ(model->fieldId(), u"customfield_7"_s);
    EXPECT_TRUE(model->levels.first()->isRequired());
    EXPECT_EQ(valueText(model->getServerValue()), u"{}"_s);
    FieldModelHandle handle(model);
    MultiLevelCascadeController editor;
    editor.setScope(&scope);
    editor.setIndex(2);
    editor.setModel(&handle);
    const auto row = [&](int i) { return qobject_cast<FieldModelHandle *>(editor.levels().at(i)); };

    pick(row(0), model->levels.at(0)->items().at(0));
    EXPECT_EQ(editor.levels().size(), 2) << "Europe's children make a second, empty level";
    EXPECT_EQ(levelValues(*model), QStringList{u"Europe"_s});
    pick(row(1), model->levels.at(1)->items().at(0));
    pick(row(2), model->levels.at(2)->items().at(0));
    EXPECT_EQ(levelValues(*model), (QStringList{u"Europe"_s, u"Germany"_s, u"Berlin"_s}));
    EXPECT_EQ(editor.levels().size(), 3);

    clearRow(row(1));
    EXPECT_EQ(levelValues(*model), QStringList{u"Europe"_s}) << "clearing level 1 drops level 2";
    EXPECT_EQ(editor.levels().size(), 2);
    pick(row(1), model->levels.at(1)->items().at(0));
    pick(row(2), model->levels.at(2)->items().at(0));
    pick(row(0), model->levels.at(0)->items().at(1));
    EXPECT_EQ(levelValues(*model), QStringList{u"Asia"_s}) << "a top pick drops levels 1 and 2";
    EXPECT_EQ(editor.levels().size(), 1);
    EXPECT_TRUE(form.posts.size() >= 6);
    for (const QString &post : std::as_const(form.posts))
        EXPECT_EQ(post, u"2 customfield_7"_s) << "the rows post nothing of their own";
}

TEST_F(ChoiceEditorsTest, aMultiLevelTopShowsTheDefaultOrThePrefillOutsideTheValue)
{
    auto withDefault = treeField(R"({"fieldId":"customfield_7","name":"Location","hasDefaultValue":true,
      "defaultValue":{"value":"Asia","id":"2"},"schema":{"type":"array"},"allowedValues":[]})");
    const auto model = MultiLevelCascadeField(withDefault, nullptr).getMultiLevelCascadeField();
    EXPECT_EQ(model->levels.first()->getDisplayValue()->value(), u"Asia"_s);
    EXPECT_EQ(valueText(model->levels.first()->getServerValue()), uR"({"value":"Asia","id":"2"})"_s);
    EXPECT_EQ(valueText(model->getServerValue()), u"{}"_s);

    auto prefill = std::make_shared<app_util::PrefillMap>();
    app_util::PrefillRecord record;
    record.value = choiceEditorsParsed(R"(["Europe"])");
    record.wantedValue = choiceEditorsParsed(R"({"id":"1"})");
    prefill->insert(u"customfield_7"_s, record);
    const auto edited = MultiLevelCascadeField(treeField(kTreeField), prefill).getMultiLevelCascadeField();
    EXPECT_EQ(edited->levels.first()->getDisplayValue()->value(), u"Europe"_s);
    EXPECT_EQ(valueText(edited->levels.first()->getServerValue()), uR"({"id":"1"})"_s);
}

// ---- linked issues -------------------------------------------------------------

const QByteArray kLinkTypes = R"({"issueLinkTypes":[
  {"id":"10000","name":"Blocks","inward":"is blocked by","outward":"blocks"},
  {"id":"10001","name":"Relates","inward":"relates to","outward":"relates to"}]})";

const char *kIssueLinksField = R"({"fieldId":"issuelinks","name":"Linked Issues","required":false,
  "schema":{"type":"array","system":"issuelinks"},
  "autoCompleteUrl":"https://site/rest/api/2/issue/picker?currentIssueKey=null&query="})";

TEST_F(ChoiceEditorsTest, theLinkTypesComeFromTheSiteOutwardFirstAndTheFirstIsChosen)
{
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/api/2/issueLinkType"_s, 200, kLinkTypes)});
    AppFieldIntegrations builders;
    const auto pickers = runTask(builders.linkedIssuePickers(treeField(kIssueLinksField), {}));
    ASSERT_TRUE(pickers && pickers->linkTypeModel && pickers->issuesModel);
    QStringList entries;
    for (const FieldItem &item : pickers->linkTypeModel->items()) {
        const auto &e = std::get<orvane::responses::issue_link_types::IssueLinkTypeResponse>(item);
        entries << *e.name + (e.inWard ? u" (in)"_s : u""_s);
    }
    EXPECT_EQ(entries, (QStringList{u"blocks"_s, u"is blocked by (in)"_s, u"relates to (in)"_s}))
        << "equal phrases give one inward entry";
    EXPECT_EQ(pickers->linkTypeModel->getDisplayValue()->value(), u"blocks"_s);
    EXPECT_EQ(valueText(pickers->linkTypeModel->getServerValue()), uR"({"id":"10000","inward":false})"_s);
    EXPECT_EQ(pickers->issuesModel->apiType(), ChoiceEditorsK::GetIssuePicker);
    EXPECT_FALSE(pickers->issuesModel->isLocalSearch);
    EXPECT_EQ(pickers->issuesModel->getLabelText(), u"Issue"_s);
    EXPECT_EQ(valueText(pickers->issuesModel->getServerValue()), u"{}"_s);
}

TEST_F(ChoiceEditorsTest, theLinkValueJoinsTypeAndIssuesAndStaysEmptyWithoutEither)
{
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/api/2/issueLinkType"_s, 200, kLinkTypes)});
    LinkedIssueIntegration integration(treeField(kIssueLinksField));
    runTask(integration.buildFields());
    auto linked = std::make_shared<LinkedIssueFieldModel>(std::nullopt, u"issuelinks"_s, integration.linkTypeModel,
                                                          integration.issuesModel);
    linked->setScreensType(ScreensEnum::EditScreen);
    scope.setForm(ScreensEnum::EditScreen, &form);
    form.key = u"OR-7"_s;
    FieldModelHandle handle(linked);
    LinkedIssueFieldController editor;
    editor.setScope(&scope);
    editor.setModel(&handle);

    pick(editor.linkTypeRow(), integration.linkTypeModel->items().at(1));
    EXPECT_EQ(valueText(linked->getServerValue()), u"{}"_s) << "a type before any issue";
    const MultiBoxChoice issues{integration.issuesModel, 0, nullptr, editor.issuesRow()};
    auto chosen = std::make_shared<FieldItems>(FieldItems{map(R"({"key":"OR-1","summaryText":"Login"})")});
    issues.onItemTapped(chosen);
    EXPECT_EQ(linked->getServerValue(),
              choiceEditorsParsed(R"({"id":"10000","inward":true,"issues":["OR-1"],"issueKey":"OR-7"})"));
    pick(editor.linkTypeRow(), integration.linkTypeModel->items().at(2));
    EXPECT_EQ(linked->getServerValue(),
              choiceEditorsParsed(R"({"id":"10001","inward":true,"issues":["OR-1"],"issueKey":"OR-7"})"));
    issues.removeAt(0);
    EXPECT_EQ(linked->getServerValue(), choiceEditorsParsed(R"({"id":"10001","inward":true,"issues":[],"issueKey":"OR-7"})"));

    // No link types (or a failed request): no entries, and nothing to link with.
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/api/2/issueLinkType"_s, 500, R"({"errorMessages":["x"]})")});
    LinkedIssueIntegration none(treeField(kIssueLinksField));
    runTask(none.buildFields());
    EXPECT_TRUE(none.linkTypeModel->items().isEmpty());
    auto bare = std::make_shared<LinkedIssueFieldModel>(std::nullopt, u"issuelinks"_s, none.linkTypeModel, none.issuesModel);
    MultiBoxChoice{none.issuesModel, 0, nullptr, nullptr}.onItemTapped(chosen);
    LinkedIssueFieldController::setServerValue(*bare, QString());
    EXPECT_EQ(valueText(bare->getServerValue()), u"{}"_s);
}

TEST_F(ChoiceEditorsTest, aCreateFormOpenedToLinkAnIssueStartsWithTheWholeLink)
{
    jira.setRoutes({fake::Route::json(u"GET"_s, u"/rest/api/2/issueLinkType"_s, 200, kLinkTypes)});
    AppFieldIntegrations builders;
    const auto pickers = runTask(builders.linkedIssuePickers(treeField(kIssueLinksField), {u"OR-3"_s}));
    ASSERT_TRUE(pickers);
    auto linked = std::make_shared<LinkedIssueFieldModel>(u"OR-3"_s, u"issuelinks"_s, pickers->linkTypeModel,
                                                          pickers->issuesModel);
    linked->setScreensType(ScreensEnum::CreateScreen);
    FieldModelHandle handle(linked);
    LinkedIssueFieldController editor;
    editor.setModel(&handle);
    EXPECT_EQ(linked->getServerValue(), choiceEditorsParsed(R"({"id":"10000","inward":false,"issues":["OR-3"],"issueKey":""})"));
    FieldModelHandle issuesHandle(pickers->issuesModel);
    MultiBoxSelectController issuesEditor;
    issuesEditor.setModel(&issuesHandle);
    EXPECT_EQ(issuesEditor.chips().size(), 1);
    EXPECT_EQ(linked->getServerValue(), choiceEditorsParsed(R"({"id":"10000","inward":false,"issues":["OR-3"],"issueKey":""})"))
        << "showing the issues row leaves the link untouched";
    linked->clearValue();
    EXPECT_EQ(valueText(linked->getServerValue()), u"{}"_s);
    EXPECT_EQ(pickers->issuesModel->selectedItems->size(), 1) << "the inner choices stay";
}

} // namespace
