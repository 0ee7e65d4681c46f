// The app-field lookups of both sheets against the fake site: the bodies the
// Assets, Insight, Elements Connect and vLinks searches send, and what their
// answers become.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/core_widgets/seach_bottom_sheet/base_search_sheet_controller.h"
#include "app/core_widgets/seach_bottom_sheet/multi_box_search_sheet_controller.h"
#include "app/core_widgets/seach_bottom_sheet/sources/app_field_sources.h"

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using AppFieldSourcesK = FieldApiTypeEnum;

json::JsonValue appFieldSourcesParsed(const QByteArray &text)
{
    return json::JsonValue::parse(text).rightValue();
}

// A form whose field list the tests set.
class ListForm : public QObject, public FieldForm
{
public:
    void updateField(int, FieldModelPtr) override {}
    FieldModelList fieldList() const override { return fields; }
    std::optional<QString> projectId() const override { return project; }
    std::optional<QString> issueTypeId() const override { return issueType; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}

    // Can be changed after the form is registered: the scope gets the form's address, so a test
    // may swap this list between sheets without calling setForm again.
    FieldModelList fields;
    std::optional<QString> project = u"10001"_s;
    std::optional<QString> issueType = u"10004"_s;
};

// A field of the form holding a server value.
FieldModelPtr valued(const QString &id, std::optional<QByteArray> value)
{
    auto model = std::make_shared<SelectFieldModel>(id);
    // std::nullopt leaves the field with no server value, which the tests keep apart from a
    // present but empty value such as [] or {}.
    model->setServerValue(value ? std::optional(appFieldSourcesParsed(*value)) : std::nullopt);
    return model;
}

QStringList namesOf(const FieldItems &items)
{
    QStringList out;
    for (const FieldItem &item : items)
        out << app_util::DynamicItemBuilder::checkTypeAndReturnName(item);
    return out;
}

// Builds either sheet against the fake site and reads back the requests it sent. A sheet finds its
// form through scope by the screen set on its field, so single and multi both take a screen.
class AppFieldSourcesTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        // The transition form is left out here; the test that needs it registers it itself.
        scope.setForm(ScreensEnum::CreateScreen, &createForm);
        scope.setForm(ScreensEnum::EditScreen, &editForm);
    }

    // Puts apiParam and references straight into the sheet's params. With an empty path the url is
    // just the site's address; the Elements Connect tests do this and are still answered at
    // kOptionsPath. apiParam is a shared map, so a test holding the same pointer sees what the
    // sheet writes.
    std::unique_ptr<BaseSearchSheetController> single(AppFieldSourcesK apiType, const QString &path, ScreensEnum screen,
                                                      ApiParam apiParam = {}, std::optional<QStringList> refs = {})
    {
        auto params = std::make_shared<ArraySearchBottomSheetParams>();
        params->apiType = apiType;
        params->url = jira.httpUrl() + path;
        params->isLocalSearch = false;
        params->apiParam = apiParam;
        params->references = refs;
        auto field = std::make_shared<SelectFieldModel>(u"customfield_9"_s);
        field->setScreensType(screen);
        return std::make_unique<BaseSearchSheetController>(params, field, &scope);
    }

    // Here apiParam and references travel in the field model's settings, not in the params as for
    // single. The params take over the model's own selectedItems.
    std::unique_ptr<MultiBoxSearchSheetController> multi(AppFieldSourcesK apiType, const QString &path, ScreensEnum screen,
                                                         ApiParam apiParam = {}, std::optional<QStringList> refs = {})
    {
        MultiSelectFieldSettings settings;
        settings.apiType = apiType;
        settings.isLocalSearch = false;
        settings.autoCompleteUrl = jira.httpUrl() + path;
        settings.apiParam = apiParam;
        settings.references = refs;
        // Kept in the fixture so that a test can set flags on the model or read what the sheet
        // recorded there; a further call replaces it.
        multiModel = std::make_shared<MultiSelectFieldModel>(u"customfield_9"_s, u"Field"_s, std::nullopt, settings);
        multiModel->setScreensType(screen);
        auto params = std::make_shared<ArraySearchBottomSheetParams>();
        params->apiType = apiType;
        params->url = settings.autoCompleteUrl;
        params->isLocalSearch = false;
        params->selectedItem = multiModel->selectedItems;
        return std::make_unique<MultiBoxSearchSheetController>(params, std::nullopt, multiModel, &scope);
    }

    // requests is the total since the test began, not what this step adds. Waiting for the count
    // as well as for isLoading keeps a lookup that has not been sent yet from passing as finished.
    // A failed ASSERT leaves this function but not the calling test.
    template <class Sheet>
    void settle(Sheet &s, int requests)
    {
        ASSERT_TRUE(waitUntil([&] { return int(jira.requests().size()) >= requests && !s.isLoading(); },
                              std::chrono::seconds(10)));
        spin(100);
    }

    // request counts from 0, so after settle(s, n) the newest body is bodyOf(n - 1).
    json::JsonValue bodyOf(int request) const { return appFieldSourcesParsed(jira.requests().at(request).body); }

    void post(const QString &path, QByteArray answer)
    {
        jira.setRoutes({fake::Route::json(u"POST"_s, path, 200, std::move(answer))});
    }

    // The forms are declared before scope, which is given their addresses, so they are destroyed
    // after it.
    ListForm createForm;
    ListForm transitionForm;
    ListForm editForm;
    FieldFormScope scope;
    std::shared_ptr<MultiSelectFieldModel> multiModel;
};

const QString kInsightPath = u"/rest/insight/1.0/customfield/default/12/objects"_s;
const QString kOptionsPath = u"/rest/nfeed/3.0/nFeed/field/input/options"_s;
const QString kVlinksPath = u"/rest/vene/1.0/vLinks/availableIssues/7"_s;

// The two sheets join the same keys differently: K-1 and K-2 become "K-1, K-2" in the single sheet
// and "K-1,K-2" in the multi sheet. Code shared between them has to keep both separators.
TEST_F(AppFieldSourcesTest, insightParentKeysAreJoinedPerSheet)
{
    post(kInsightPath, R"({"objects":[{"label":"Laptop 1","objectKey":"IT-7"}]})");
    createForm.fields = {valued(u"customfield_200"_s, R"([{"key":"K-1"},{"key":"K-2"}])")};
    const QStringList refs{u"customfield_200"_s};

    auto s = single(AppFieldSourcesK::GetInsightDefaults, kInsightPath, ScreensEnum::CreateScreen, {}, refs);
    s->open();
    settle(*s, 1);
    EXPECT_EQ(bodyOf(0), appFieldSourcesParsed(R"({"query":"","parentKeys":"K-1, K-2"})"));
    EXPECT_EQ(namesOf(*s->searchList()), QStringList{u"Laptop 1"_s});

    auto m = multi(AppFieldSourcesK::GetInsightDefaults, kInsightPath, ScreensEnum::CreateScreen, {}, refs);
    m->open();
    settle(*m, 2);
    EXPECT_EQ(bodyOf(1), appFieldSourcesParsed(R"({"query":"","parentKeys":"K-1,K-2"})"));
    ASSERT_EQ(m->searchList().size(), 1);
}

TEST_F(AppFieldSourcesTest, insightParentKeysComeOnlyFromTheCreateAndEditForms)
{
    post(kInsightPath, R"({"objects":[]})");
    const QStringList refs{u"customfield_200"_s};
    // The same parent is on all three forms, and the transition form is registered too, so a
    // missing parentKeys there comes from the screen and not from a missing form or value.
    const FieldModelList parent{valued(u"customfield_200"_s, R"({"key":"K-1"})")};
    createForm.fields = parent;
    editForm.fields = parent;
    transitionForm.fields = parent;
    scope.setForm(ScreensEnum::TransitionFieldsScreens, &transitionForm);
    const QList<std::pair<ScreensEnum, const char *>> cases{
        {ScreensEnum::CreateScreen, R"({"query":"","parentKeys":"K-1"})"},
        {ScreensEnum::EditScreen, R"({"query":"","parentKeys":"K-1"})"},
        {ScreensEnum::TransitionFieldsScreens, R"({"query":""})"}};
    // Two sheets per screen give six requests; sent is raised before each wait, so sent - 1 is the
    // index of the body just received.
    int sent = 0;
    for (const auto &[screen, expected] : cases) {
        auto s = single(AppFieldSourcesK::GetInsightDefaults, kInsightPath, screen, {}, refs);
        s->open();
        settle(*s, ++sent);
        EXPECT_EQ(bodyOf(sent - 1), appFieldSourcesParsed(expected)) << int(screen);
        auto m = multi(AppFieldSourcesK::GetInsightDefaults, kInsightPath, screen, {}, refs);
        m->open();
        settle(*m, ++sent);
        EXPECT_EQ(bodyOf(sent - 1), appFieldSourcesParsed(expected)) << int(screen);
    }
}

TEST_F(AppFieldSourcesTest, insightWithoutAReferencedValueSendsOnlyTheQuery)
{
    post(kInsightPath, R"({"results":[{"label":"Desk"}]})");
    struct Case {
        FieldModelList fields;
        std::optional<QStringList> refs;
    };
    // Four ways to end up with no parent: an object without a key, an empty list, a referenced
    // field that is not on the form, and a keyed field that no reference names. In each,
    // parentKeys is left out of the body, not sent as empty text.
    const QList<Case> cases{{{valued(u"customfield_200"_s, "{}")}, QStringList{u"customfield_200"_s}},
                            {{valued(u"customfield_200"_s, "[]")}, QStringList{u"customfield_200"_s}},
                            {{valued(u"customfield_300"_s, R"({"key":"K-1"})")}, QStringList{u"customfield_200"_s}},
                            {{valued(u"customfield_200"_s, R"({"key":"K-1"})")}, std::nullopt}};
    int sent = 0;
    for (const Case &c : cases) {
        createForm.fields = c.fields;
        auto s = single(AppFieldSourcesK::GetInsightDefaults, kInsightPath, ScreensEnum::CreateScreen, {}, c.refs);
        s->open();
        settle(*s, ++sent);
        EXPECT_EQ(bodyOf(sent - 1), appFieldSourcesParsed(R"({"query":""})"));
        // "results" stand in for a missing "objects".
        EXPECT_EQ(namesOf(*s->searchList()), QStringList{u"Desk"_s});
    }
}

TEST_F(AppFieldSourcesTest, cloudInsightSendsTheEditedIssuesIdsFromEitherSheet)
{
    useSite(true);
    post(kInsightPath, R"({"objects":[]})");
    // These ids differ from the create form's 10001 and 10004, so a lookup that read the wrong
    // form would show in the body.
    editForm.project = u"20001"_s;
    editForm.issueType = u"20004"_s;
    const auto expected = appFieldSourcesParsed(R"({"query":"","fieldValueMap":{"pid":"20001","issuetype":"20004"}})");

    auto s = single(AppFieldSourcesK::GetInsightCloud, kInsightPath, ScreensEnum::EditScreen);
    s->open();
    settle(*s, 1);
    EXPECT_EQ(bodyOf(0), expected);
    // An empty answer shows no rows.
    ASSERT_TRUE(s->searchList().has_value());
    EXPECT_TRUE(s->searchList()->isEmpty());

    auto m = multi(AppFieldSourcesK::GetInsightCloud, kInsightPath, ScreensEnum::EditScreen);
    m->open();
    settle(*m, 2);
    EXPECT_EQ(bodyOf(1), expected);
}

TEST_F(AppFieldSourcesTest, elementConnectSendsEachDependencyAsOneInputValuesText)
{
    post(kOptionsPath, R"({"options":[{"id":"1","values":["Small"]}]})");
    struct Case {
        const char *name;
        std::optional<QByteArray> value;
        QString sent;
    };
    // Each value is cut down to one text: a plain text as it is, a missing value as empty text, a
    // list as its first entry (Blue, not Green). The last case has quotes and a comma, which must
    // survive being written as JSON inside a JSON string.
    const QList<Case> cases{{"text", R"("Red")", u"Red"_s},
                            {"absent", std::nullopt, QString()},
                            {"list", R"(["Blue","Green"])", u"Blue"_s},
                            {"quote", R"("Say \"hi\", ok")", u"Say \"hi\", ok"_s}};
    int sent = 0;
    for (const Case &c : cases) {
        // customfield_11 is on the form but not among the references, so the size check of 1 below
        // shows that it is not sent.
        createForm.fields = {valued(u"customfield_10"_s, c.value), valued(u"customfield_11"_s, R"("other")")};
        // A new map for each case, since the sheet writes the dependency into formData and a
        // shared map would carry it over to the next case.
        auto param = std::make_shared<QVariantMap>(QVariantMap{{u"customFieldId"_s, u"customfield_9"_s},
                                                               {u"formData"_s, QVariantMap()}});
        auto s = single(AppFieldSourcesK::GetElementConnect, QString(), ScreensEnum::CreateScreen, param,
                        QStringList{u"customfield_10"_s});
        s->open();
        settle(*s, ++sent);
        const json::JsonValue body = bodyOf(sent - 1);
        const auto formData = body.node().optValue("formData");
        ASSERT_TRUE(formData) << c.name;
        EXPECT_EQ(formData->node().size(), 1) << c.name;
        const auto entry = formData->node().optValue("customfield_10");
        ASSERT_TRUE(entry) << c.name;
        const QList<QString> texts = entry->node().items([](const json::Node &n) { return n.toText(); });
        ASSERT_EQ(texts.size(), 1) << c.name;
        // The text is itself JSON whose one input value is the dependency's value.
        EXPECT_EQ(appFieldSourcesParsed(texts.first().toUtf8()).node().list("inputValues", [](const json::Node &n) { return n.toText(); }),
                  QList<QString>{c.sent})
            << c.name;
        EXPECT_EQ(body.node().optText("userInput"), QString()) << c.name;
        // What was written stays in the field's own map.
        EXPECT_TRUE(param->value(u"formData"_s).toMap().contains(u"customfield_10"_s)) << c.name;
    }
}

// The src /images/red.png has no host, so the site's address is put before it. An option without
// an img tag gets no iconUrl key at all, rather than an empty one.
TEST_F(AppFieldSourcesTest, elementConnectOptionWithAnImageGetsItsIconUrl)
{
    post(kOptionsPath,
         R"({"options":[{"id":"1","values":["<img src=\"/images/red.png\"> Red"]},{"id":"2","values":["Blue"]}]})");
    auto s = single(AppFieldSourcesK::GetElementConnect, QString(), ScreensEnum::CreateScreen, std::make_shared<QVariantMap>());
    s->open();
    settle(*s, 1);
    ASSERT_EQ(s->searchList()->size(), 2);
    const json::JsonValue *first = fieldItemJson(s->searchList()->at(0));
    EXPECT_EQ(first->node().optText("iconUrl"), jira.httpUrl() + u"/images/red.png"_s);
    EXPECT_FALSE(fieldItemJson(s->searchList()->at(1))->node().has("iconUrl"));
}

// customfield_77 is not on the form, and the entry is then filed under the first field's own id
// with that field's value: customfield_11 with "first", and nothing under customfield_77. The
// order of the form's fields therefore matters.
TEST_F(AppFieldSourcesTest, elementConnectDependencyMissingFromTheFormIsTakenFromTheFormsFirstField)
{
    post(kOptionsPath, R"({"options":[]})");
    createForm.fields = {valued(u"customfield_11"_s, R"("first")"), valued(u"customfield_12"_s, R"("second")")};
    auto param = std::make_shared<QVariantMap>(QVariantMap{{u"formData"_s, QVariantMap()}});
    auto s = single(AppFieldSourcesK::GetElementConnect, QString(), ScreensEnum::CreateScreen, param, QStringList{u"customfield_77"_s});
    s->open();
    settle(*s, 1);
    const auto formData = bodyOf(0).node().optValue("formData");
    ASSERT_TRUE(formData);
    EXPECT_EQ(formData->node().size(), 1);
    const auto entry = formData->node().optValue("customfield_11");
    ASSERT_TRUE(entry);
    const QList<QString> texts = entry->node().items([](const json::Node &n) { return n.toText(); });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(appFieldSourcesParsed(texts.first().toUtf8()).node().list("inputValues", [](const json::Node &n) { return n.toText(); }),
              QList<QString>{u"first"_s});
}

// After typing Ab and clearing it, the single sheet with GetElementConnect sends an empty
// userInput, while the table kind and the multi sheet send Ab again. Both the kind and the sheet
// decide this, so neither can be dropped from the condition.
TEST_F(AppFieldSourcesTest, clearedElementConnectSearchKeepsTheLastTextExceptOnTheSingleChoiceField)
{
    post(kOptionsPath, R"({"columnNames":["Name"],"options":[{"id":5,"values":["A"]}]})");
    struct Case {
        const char *name;
        AppFieldSourcesK kind;
        bool multiSheet;
        QString afterClearing;
    };
    const QList<Case> cases{{"single choice", AppFieldSourcesK::GetElementConnect, false, QString()},
                            {"table", AppFieldSourcesK::GetTableElementConnect, false, u"Ab"_s},
                            {"multi choice", AppFieldSourcesK::GetElementConnect, true, u"Ab"_s}};
    int sent = 0;
    for (const Case &c : cases) {
        auto param = std::make_shared<QVariantMap>();
        // Generic because the two sheets are different types. It waits after each step, as
        // opening, typing and clearing must each produce a request of their own: three per case,
        // nine in all, or the body index is off.
        auto typeThenClear = [&](auto &sheet) {
            sheet->open();
            settle(*sheet, ++sent);
            sheet->onTextChanged(u"Ab"_s);
            settle(*sheet, ++sent);
            EXPECT_EQ(bodyOf(sent - 1).node().optText("userInput"), u"Ab"_s) << c.name;
            sheet->onTextChanged(QString());
            settle(*sheet, ++sent);
            EXPECT_EQ(bodyOf(sent - 1).node().optText("userInput"), c.afterClearing) << c.name;
        };
        if (c.multiSheet) {
            auto m = multi(c.kind, QString(), ScreensEnum::CreateScreen, param);
            typeThenClear(m);
        } else {
            auto s = single(c.kind, QString(), ScreensEnum::CreateScreen, param);
            typeThenClear(s);
        }
    }
}

// A row's name pairs column names with values by position, one "column : value" line for each: A
// and B under Name and Code give two lines. The numeric id 5 is read back as the text 5.
TEST_F(AppFieldSourcesTest, elementConnectTableRowsAreColumnLines)
{
    post(kOptionsPath,
         R"({"columnNames":["Name","Code"],"options":[{"id":5,"values":["A","B"]},{"id":"6","values":["C","D"]}]})");
    auto param = std::make_shared<QVariantMap>();
    auto s = single(AppFieldSourcesK::GetTableElementConnect, QString(), ScreensEnum::CreateScreen, param);
    s->open();
    settle(*s, 1);
    ASSERT_EQ(s->searchList()->size(), 2);
    EXPECT_EQ(fieldItemJson(s->searchList()->at(0))->node().optText("name"), u"Name : A\nCode : B"_s);
    EXPECT_EQ(fieldItemJson(s->searchList()->at(0))->node().optText("id"), u"5"_s);
}

TEST_F(AppFieldSourcesTest, multiChoiceElementConnectRecordsTheLineLimitAndHtmlRowsKeepTheirValue)
{
    post(kOptionsPath, R"({"columnNames":["Name","Code","Size"],"options":[{"id":1,"values":["<b>A</b>","B","C"]}]})");
    auto m = multi(AppFieldSourcesK::GetElementConnect, QString(), ScreensEnum::CreateScreen, std::make_shared<QVariantMap>());
    multiModel->isHtml = true;
    m->open();
    settle(*m, 1);
    // The answer has three columns, and the limit recorded on the model is 3.
    EXPECT_EQ(multiModel->chipMaxLines, 3);
    ASSERT_EQ(m->searchList().size(), 1);
    // The name is the first value with its tags kept; B and C do not appear in it.
    EXPECT_EQ(fieldItemJson(m->searchList().first()->object)->node().optText("name"), u"<b>A</b>"_s);
}

TEST_F(AppFieldSourcesTest, failedElementConnectRequestKeepsTheRows)
{
    post(kOptionsPath, R"({"options":[{"id":"1","values":["Small"]}]})");
    auto s = single(AppFieldSourcesK::GetElementConnect, QString(), ScreensEnum::CreateScreen, std::make_shared<QVariantMap>());
    s->open();
    settle(*s, 1);
    // From here the same path fails with status 500. The row Small came from the first answer and
    // must outlast the failure, so an error may not clear the list.
    jira.setRoutes({fake::Route::json(u"POST"_s, kOptionsPath, 500, R"({"errorMessages":["down"]})")});
    s->onTextChanged(u"x"_s);
    settle(*s, 2);
    ASSERT_EQ(s->searchList()->size(), 1);
    EXPECT_EQ(app_util::DynamicItemBuilder::checkTypeAndReturnValues(s->searchList()->first()), u"Small"_s);
}

// The entry with the key totalNumber carries a count instead of an issue. It has to be taken out,
// so three entries give two rows and OR-1 comes first.
TEST_F(AppFieldSourcesTest, vlinksSendsTheFormsIdsAndDropsTheCount)
{
    post(kVlinksPath, R"({"issues":[{"key":"totalNumber","summary":"2"},{"key":"OR-1","summaryText":"One"},
                                    {"key":"OR-2","summaryText":"Two"}]})");
    const auto expected = appFieldSourcesParsed(R"({"search":"","formData":{"pid":"10001","issuetype":"10004"}})");
    auto s = single(AppFieldSourcesK::VLinksAPI, kVlinksPath, ScreensEnum::CreateScreen);
    s->open();
    settle(*s, 1);
    EXPECT_EQ(bodyOf(0), expected);
    ASSERT_EQ(s->searchList()->size(), 2);
    EXPECT_EQ(fieldItemJson(s->searchList()->at(0))->node().optText("key"), u"OR-1"_s);

    auto m = multi(AppFieldSourcesK::VLinksAPI, kVlinksPath, ScreensEnum::CreateScreen);
    m->open();
    settle(*m, 2);
    EXPECT_EQ(bodyOf(1), expected);
    EXPECT_EQ(m->searchList().size(), 2);
}

TEST_F(AppFieldSourcesTest, attributeValuesKeepEarlierRowsOnAnEmptyAnswer)
{
    const QString path = u"/rest/insight/1.0/objecttypeattribute/5/options"_s;
    fake::Route first = fake::Route::json(u"GET"_s, path, 200, R"([{"name":"Red"},{"name":"Blue"}])");
    // Both routes share a path, so the query tells them apart: the empty text gets two rows and R
    // gets an empty list.
    first.query = u"q="_s;
    fake::Route empty = fake::Route::json(u"GET"_s, path, 200, "[]");
    empty.query = u"q=R"_s;
    jira.setRoutes({first, empty});
    // The url ends in q= and the typed text is appended to it, so R is requested as q=R.
    auto s = single(AppFieldSourcesK::GetObjectTypeAttribute, path + u"?q="_s, ScreensEnum::CreateScreen);
    s->open();
    settle(*s, 1);
    EXPECT_EQ(namesOf(*s->searchList()), (QStringList{u"Red"_s, u"Blue"_s}));
    s->onTextChanged(u"R"_s);
    settle(*s, 2);
    EXPECT_EQ(jira.requests().at(1).query, u"q=R"_s);
    EXPECT_EQ(namesOf(*s->searchList()), (QStringList{u"Red"_s, u"Blue"_s}));
}

// The field's own map becomes the request body, with query added beside the iql already in it.
// Both sheets share the map here, so it still holds Lap when the second one opens, and opening has
// to overwrite that with empty text.
TEST_F(AppFieldSourcesTest, objectSearchWritesTheQueryIntoTheFieldsBodyFromBothSheets)
{
    const QString path = u"/rest/insight/1.0/object/navlist/iql"_s;
    post(path, R"([{"id":"31","label":"Laptop","objectKey":"IT-31"}])");
    auto param = std::make_shared<QVariantMap>(QVariantMap{{u"iql"_s, u"objectType = 5"_s}});
    auto s = single(AppFieldSourcesK::GetObjectTypeAttributeObjRef, path, ScreensEnum::CreateScreen, param);
    // There is no open() before this, so the first request already carries the typed text.
    s->onTextChanged(u"Lap"_s);
    settle(*s, 1);
    EXPECT_EQ(bodyOf(0), appFieldSourcesParsed(R"({"iql":"objectType = 5","query":"Lap"})"));
    ASSERT_EQ(s->searchList()->size(), 1);
    // Rows of this lookup hold the AssetObject alternative of the variant instead of plain JSON.
    EXPECT_TRUE(std::holds_alternative<asset_management::object_model::AssetObject>(s->searchList()->first()));
    EXPECT_EQ(param->value(u"query"_s).toString(), u"Lap"_s);

    auto m = multi(AppFieldSourcesK::GetObjectTypeAttributeObjRef, path, ScreensEnum::CreateScreen, param);
    m->open();
    settle(*m, 2);
    EXPECT_EQ(bodyOf(1), appFieldSourcesParsed(R"({"iql":"objectType = 5","query":""})"));
}

} // namespace
