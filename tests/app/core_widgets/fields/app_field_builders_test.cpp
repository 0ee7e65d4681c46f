// The app-field builders: what the Assets and vLinks builders read from a
// field's edit HTML, the choice models they end with (prefill and defaults),
// and the Elements Connect builder's choice by widget type.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/core_widgets/fields/integrations/app_field_edit_html.h"
#include "app/core_widgets/fields/integrations/element_connect_field_builder.h"
#include "app/core_widgets/fields/integrations/insight_field_builder.h"

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::fields::integrations;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using K = FieldApiTypeEnum;
using VT = FieldValueTypeEnum;
using app_util::PrefillMap;
using app_util::PrefillRecord;

// Takes the right value without a check, so the text passed in has to be valid JSON.
json::JsonValue appFieldBuildersParsed(const QByteArray &text)
{
    return json::JsonValue::parse(text).rightValue();
}

// Builds the field through the same fromJson reader that takes real metadata nodes, so a test
// states just the members it cares about. The parsed value is a temporary that lives until the end
// of this statement, long enough for the read.
SingleIssueField metadata(const QByteArray &text)
{
    return SingleIssueField::fromJson(appFieldBuildersParsed(text).node());
}

// The id is fixed to that of kObjectField. Tests for customfield_600 and customfield_700 use the
// same entry unchanged, because what they check comes from the edit HTML.
FieldOrderEntry orderEntry(const QString &html)
{
    FieldOrderEntry entry;
    entry.id = u"customfield_500"_s;
    entry.editHtml = html;
    return entry;
}

// Builds a map with a single prefill record. The value is what the field shows and the wanted
// value is what it sends; passing nullopt leaves that side of the record unset.
std::shared_ptr<const PrefillMap> prefillOf(const QString &id, std::optional<QByteArray> value,
                                            std::optional<QByteArray> wanted)
{
    auto map = std::make_shared<PrefillMap>();
    PrefillRecord r;
    if (value)
        r.value = appFieldBuildersParsed(*value);
    if (wanted)
        r.wantedValue = appFieldBuildersParsed(*wanted);
    r.image = QString();
    map->insert(id, r);
    return map;
}

// The builder and the field are taken by value, so that the coroutine frame owns them. Callers
// pass temporaries such as metadata(...), and a reference to one of those would dangle once the
// task suspends and the calling statement ends.
QCoro::Task<std::optional<FieldModelPtr>> customObject(InsightField builder, SingleIssueField field, bool legacy)
{
    co_return co_await builder.getCustomFieldObject(field, legacy);
}

class AppFieldBuildersTest : public FakeSiteTest
{
protected:
    // Drives a task to its end with a limit of 20 seconds, so a request that gets no answer fails
    // the test instead of hanging it. The task is moved because it cannot be copied.
    template <class T>
    T run(QCoro::Task<T> task)
    {
        return runTask(std::move(task), std::chrono::seconds(20));
    }
};

// The schema type is "array" in every test that uses this field, yet some of them expect a single
// choice: the edit HTML, not the schema, settles whether several values are allowed.
const QByteArray kObjectField = R"({"fieldId":"customfield_500","name":"Laptop","required":false,
  "schema":{"type":"array","custom":"com.riadalabs.jira.plugins.insight:rlabs-customfield-default-object","customId":500}})";

TEST(AppFieldEditHtmlTest, readings)
{
    // An absent optional means that the reading finds nothing. The two flags for several values
    // are separate columns because they come from different notations: an attribute with a value,
    // and a JSON member whose quotes are written as HTML entities.
    struct Case {
        const char *name;
        QString html;
        std::optional<QString> config;
        std::optional<QString> keys;
        std::optional<QString> parent;
        bool multiple;
        bool cloudMultiple;
        bool deprecated;
    };
    // An attribute with empty quotes gives a present but empty string, while a missing attribute
    // gives nothing, and the two must stay apart. The backslashes in the escaped case are part of
    // the text, as the literal is raw. The parent number 10400 comes back with its prefix, as
    // customfield_10400. A bare "multiple" without a value does not count as multiple.
    const QList<Case> cases{
        {"plain quotes", uR"(<select data-fieldconfig="12" multiple="multiple">)"_s, u"12"_s, {}, {}, true, false, false},
        {"escaped quotes", uR"(<select data-fieldconfig=\"34\">)"_s, u"34"_s, {}, {}, false, false, false},
        {"empty digits", uR"(<select data-fieldconfig="">)"_s, QString(), {}, {}, false, false, false},
        {"missing", u"<select>"_s, {}, {}, {}, false, false, false},
        {"keys and parent", uR"(<div data-keys="IT-7" data-parent-customfield="10400" data-deprecated="true">)"_s,
         {}, u"IT-7"_s, u"customfield_10400"_s, false, false, true},
        {"cloud multiple", u"{&quot;multiple&quot;:true}"_s, {}, {}, {}, false, true, false},
        {"multiple without the value", uR"(<select multiple>)"_s, {}, {}, {}, false, false, false},
    };
    for (const Case &c : cases) {
        const AppFieldEditHtml html{c.html};
        EXPECT_EQ(html.configNumber(u"data-fieldconfig"_s), c.config) << c.name;
        EXPECT_EQ(html.defaultObjectKey(), c.keys) << c.name;
        EXPECT_EQ(html.parentReference(), c.parent) << c.name;
        EXPECT_EQ(html.isMultiple(), c.multiple) << c.name;
        EXPECT_EQ(html.isCloudMultiple(), c.cloudMultiple) << c.name;
        EXPECT_EQ(html.isDeprecated(), c.deprecated) << c.name;
    }
    // A reader made without any HTML answers as if the attribute were missing.
    EXPECT_FALSE(AppFieldEditHtml{}.configNumber(u"data-config"_s));
}

TEST_F(AppFieldBuildersTest, insightUrlSegmentsAndModels)
{
    // The address comes from the fake site at run time, so the expected URLs are put together here
    // instead of being written out.
    const QString base = jira.httpUrl() + u"/rest/insight/1.0/customfield/"_s;
    struct Case {
        const char *name;
        QString html;
        bool legacy;
        std::optional<QString> url; // none: no model
        bool multi;
    };
    // The path segment depends on two inputs: a plain select gives "default", the data-deprecated
    // mark gives "reference", and the legacy flag gives "deprecated" even with the mark present.
    // The config number, 12 here, follows the segment. Without a usable number there is no URL to
    // build, so an empty attribute and a missing one both end without a model.
    const QList<Case> cases{
        {"default single", uR"(<select data-fieldconfig="12">)"_s, false, base + u"default/12/objects"_s, false},
        {"deprecated mark", uR"(<select data-fieldconfig="12" data-deprecated="true">)"_s, false,
         base + u"reference/12/objects"_s, false},
        {"legacy kind", uR"(<select data-fieldconfig="12" data-deprecated="true">)"_s, true,
         base + u"deprecated/12/objects"_s, false},
        {"multiple", uR"(<select data-fieldconfig="12" multiple="multiple">)"_s, false, base + u"default/12/objects"_s,
         true},
        {"empty config", uR"(<select data-fieldconfig="">)"_s, false, std::nullopt, false},
        {"no config", u"<select>"_s, false, std::nullopt, false},
    };
    for (const Case &c : cases) {
        const InsightField builder(nullptr, orderEntry(c.html));
        const auto model = run(customObject(builder, metadata(kObjectField), c.legacy));
        // Compares presence on both sides, so a model that appears where none is expected fails as
        // well as one that is missing. The pointer is read further down, hence the fatal form.
        ASSERT_EQ(model.has_value(), c.url.has_value()) << c.name;
        if (!model)
            continue;
        // The class of the model is part of the result: the cast gives null if a single choice was
        // built where a multiple one is due, or the other way round.
        if (c.multi) {
            const auto m = std::dynamic_pointer_cast<MultiSelectFieldModel>(*model);
            ASSERT_TRUE(m) << c.name;
            EXPECT_EQ(m->autoCompleteUrl, *c.url) << c.name;
            EXPECT_EQ(m->fieldConfigId, u"12"_s) << c.name;
            EXPECT_EQ(m->apiType(), K::GetInsightDefaults) << c.name;
        } else {
            const auto s = std::dynamic_pointer_cast<SelectFieldModel>(*model);
            ASSERT_TRUE(s) << c.name;
            EXPECT_EQ(s->autoCompleteUrl, *c.url) << c.name;
            EXPECT_EQ(s->valueType, VT::Insight) << c.name;
        }
    }
}

TEST_F(AppFieldBuildersTest, insightDefaultObjectIsLookedUpByKey)
{
    // Two objects are returned although the HTML names one, so taking the first or keeping both
    // would show up below.
    jira.setRoutes({fake::Route::json(u"POST"_s, u"/rest/insight/1.0/customfield/default/12/objects"_s, 200,
                                      R"({"objects":[{"objectKey":"IT-1","label":"A"},{"objectKey":"IT-7","label":"B"}]})")});
    QByteArray meta = kObjectField;
    // Turns the shared metadata into a field with a default. The replacement depends on the exact
    // text "required":false, in kObjectField; if that text changes, nothing is replaced and no
    // error is raised here.
    meta.replace(R"("required":false,)", R"("required":false,"hasDefaultValue":true,)");
    const InsightField builder(nullptr, orderEntry(uR"(<select data-fieldconfig="12" multiple="multiple" data-keys="IT-7">)"_s));
    const auto model = run(customObject(builder, metadata(meta), false));
    const auto m = std::dynamic_pointer_cast<MultiSelectFieldModel>(model.value());
    // Checks the pointer before the optional list inside it, as the lines below read both.
    ASSERT_TRUE(m && m->defaultValues);
    ASSERT_EQ(m->defaultValues->size(), 1);
    // Label B belongs to IT-7, the key in data-keys, which shows that the object was picked by key
    // and not by position.
    EXPECT_EQ(fieldItemJson(m->defaultValues->first())->node().optText("label"), u"B"_s);
    // The query is empty, so the key is not sent to the server: the builder gets the list and
    // finds IT-7 in the answer itself. It takes one request to do so.
    EXPECT_TRUE(sameJson(jira.onlyRequest().body, R"({"query":""})"));
}

TEST_F(AppFieldBuildersTest, referenceMultiNeedsBothNumbersAndNamesItsParent)
{
    // This HTML has both numbers, 3 for the configuration and 10400 for the parent field. The
    // method is called directly and returns at once, so no task has to be run.
    const InsightField withParent(nullptr,
                                  orderEntry(uR"(<select data-fieldconfig="3" data-parent-customfield="10400">)"_s));
    const auto model = withParent.getRlabsCustomFieldObjectMulti(metadata(kObjectField));
    const auto m = std::dynamic_pointer_cast<MultiSelectFieldModel>(model.value());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->references, QStringList{u"customfield_10400"_s});
    // The segment is "reference" even though the HTML has no data-deprecated mark: this method is
    // a second way to that address.
    EXPECT_EQ(m->autoCompleteUrl, jira.httpUrl() + u"/rest/insight/1.0/customfield/reference/3/objects"_s);
    // The field type stays that of a select although the model class is the multiple one, so code
    // that needs to tell them apart cannot go by the field type.
    EXPECT_EQ(m->fieldType(), FieldType::SelectField);

    const InsightField noParent(nullptr, orderEntry(uR"(<select data-fieldconfig="3">)"_s));
    // With the parent number gone there is no model at all, rather than one with an empty
    // reference list.
    EXPECT_FALSE(noParent.getRlabsCustomFieldObjectMulti(metadata(kObjectField)));
}

TEST_F(AppFieldBuildersTest, cloudInsightWithoutEditHtmlIsASingleChoice)
{
    useSite(true);
    // The address to search is given in the metadata here, unlike the models above, whose URL is
    // built from the site address and a config number.
    const auto meta = metadata(R"({"fieldId":"customfield_600","name":"Asset","autoCompleteUrl":"https://x/ac",
      "schema":{"custom":"com.atlassian.jira.plugins.cmdb:cmdb-object-cftype","customId":600}})");
    // With no edit HTML there is nothing that asks for several values, so the builder falls back
    // to a single choice. The vLinks builder treats the same lack differently and gives no model.
    const InsightField none(nullptr, std::nullopt);
    const auto single = std::dynamic_pointer_cast<SelectFieldModel>(none.getCloudInsight(meta));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->apiType(), K::GetInsightCloud);
    EXPECT_EQ(single->autoCompleteUrl, u"https://x/ac"_s);
    // The metadata is the same as for the single choice; the entity-quoted multiple member alone
    // changes the class of the model.
    const InsightField multiple(nullptr, orderEntry(u"{&quot;multiple&quot;:true}"_s));
    EXPECT_TRUE(std::dynamic_pointer_cast<MultiSelectFieldModel>(multiple.getCloudInsight(meta)));
}

TEST_F(AppFieldBuildersTest, vlinksModels)
{
    const auto meta = metadata(R"({"fieldId":"customfield_700","name":"Linked",
      "schema":{"custom":"net.veniture.jira.vLinks:vLinks-single-cf","customId":700}})");
    // The 7 from data-config becomes the last path segment.
    const QString url = jira.httpUrl() + u"/rest/vene/1.0/vLinks/availableIssues/7"_s;
    // The second argument chooses between a single and a multiple choice. The HTML is identical in
    // both calls, so the result cannot come from there. The builder is a temporary and is gone
    // after this statement, while the model lives on.
    const auto single = VlinksField(orderEntry(uR"(<div data-config="7">)"_s), false, nullptr).getVlinksFieldObject(meta);
    const auto s = std::dynamic_pointer_cast<SelectFieldModel>(single.value());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->autoCompleteUrl, url);
    EXPECT_EQ(s->apiType(), K::VLinksAPI);
    EXPECT_EQ(s->valueType, VT::VLinkValue);

    const auto multi = VlinksField(orderEntry(uR"(<div data-config="7">)"_s), true, nullptr).getVlinksFieldObject(meta);
    const auto m = std::dynamic_pointer_cast<MultiSelectFieldModel>(multi.value());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fieldConfigId, u"7"_s);
    EXPECT_EQ(m->autoCompleteUrl, url);

    // An empty number and a missing entry both end without a model, since the URL cannot be
    // completed in either case.
    EXPECT_FALSE(VlinksField(orderEntry(uR"(<div data-config="">)"_s), false, nullptr).getVlinksFieldObject(meta));
    EXPECT_FALSE(VlinksField(std::nullopt, false, nullptr).getVlinksFieldObject(meta));
}

TEST(AppChoiceModelsTest, prefillAndDefaultsPerMember)
{
    // The id falls back to the schema's custom id.
    const auto noId = metadata(R"({"name":"X","schema":{"customId":42}})");
    // With no fieldId in the metadata, the custom id 42 is put behind the usual prefix.
    EXPECT_EQ(choiceFieldId(noId), u"customfield_42"_s);

    // A project field keeps no default even when it has one.
    const auto project = metadata(R"({"fieldId":"customfield_1","name":"P","hasDefaultValue":true,
      "defaultValue":{"name":"Orion"},"schema":{"type":"project"}})");
    ChoiceRecipe vlinks{ChoiceMember::Vlinks, K::VLinksAPI, VT::VLinkValue, u"u"_s};
    const auto p = selectType(project, PrefillMap(), vlinks);
    EXPECT_FALSE(p->defaultValue());
    // The default is not sent either: the value is an empty object, not Orion's.
    EXPECT_EQ(p->getServerValue(), appFieldBuildersParsed("{}"));

    // A default without hasDefaultValue is shown and sent, but not kept as the default.
    const auto shownDefault = metadata(R"({"fieldId":"customfield_2","name":"D","hasDefaultValue":false,
      "defaultValue":{"name":"Orion"},"schema":{"type":"option"}})");
    const auto d = selectType(shownDefault, PrefillMap(), vlinks);
    EXPECT_EQ(d->getDisplayValue()->value(), u"Orion"_s);
    // The whole default object is sent, while the display above takes just its name.
    EXPECT_EQ(d->getServerValue(), appFieldBuildersParsed(R"({"name":"Orion"})"));
    EXPECT_FALSE(d->defaultValue());

    // The prefill entry wins over the default.
    const auto pre = selectType(shownDefault, *prefillOf(u"customfield_2"_s, R"(["Vega"])", R"([{"key":"OR-9"}])"), vlinks);
    // The two halves of the prefill record go separate ways: Vega is shown and the OR-9 list is
    // sent, and neither has to match the other.
    EXPECT_EQ(pre->getDisplayValue()->value(), u"Vega"_s);
    EXPECT_EQ(pre->getServerValue(), appFieldBuildersParsed(R"([{"key":"OR-9"}])"));

    // An Elements Connect prefill shows its option's "values".
    ChoiceRecipe ec{ChoiceMember::ElementConnect, K::GetElementConnect, VT::ElementConnect};
    const auto e = selectType(shownDefault, *prefillOf(u"customfield_2"_s, R"([{"values":"Small"}])", R"(["3"])"), ec);
    // The shown text comes from inside the option object, unlike the plain strings that the vLinks
    // prefill uses.
    EXPECT_EQ(e->getDisplayValue()->value(), u"Small"_s);

    // A multiple-choice Assets field prefilled with two objects: name and key each.
    ChoiceRecipe insight{ChoiceMember::Insight, K::GetInsightDefaults, VT::Insight, u"u"_s};
    // Names and keys arrive as two separate lists and are joined by position: the first name goes
    // with the first key, the second with the second. Both lists therefore have to be in the same
    // order.
    const auto m = multiUserPickerType(shownDefault,
                                       *prefillOf(u"customfield_2"_s, R"(["Laptop","Desk"])",
                                                  R"([{"key":"IT-1"},{"key":"IT-2"}])"),
                                       insight);
    ASSERT_TRUE(m->defaultValues);
    QList<json::JsonValue> values;
    // Each item is turned back into JSON, so the comparison covers the members and their order,
    // with the name before the key.
    for (const FieldItem &item : *m->defaultValues)
        values << *fieldItemJson(item);
    EXPECT_EQ(values, (QList<json::JsonValue>{appFieldBuildersParsed(R"({"name":"Laptop","key":"IT-1"})"),
                                              appFieldBuildersParsed(R"({"name":"Desk","key":"IT-2"})")}));

    // An Elements Connect multiple default from "keys"; a default of another shape fails.
    const auto keyed = metadata(R"({"fieldId":"customfield_3","name":"K","hasDefaultValue":true,
      "defaultValue":{"keys":["1","2"]}})");
    // The default is an object, not a list; its two keys become two chosen items.
    EXPECT_EQ(multiUserPickerType(keyed, PrefillMap(), ec)->defaultValues->size(), 2);
    const auto wrong = metadata(R"({"fieldId":"customfield_4","name":"W","hasDefaultValue":true,"defaultValue":"x"})");
    // A plain string cannot be read as a list of choices. The error reaches the caller instead of
    // the default being dropped.
    EXPECT_THROW(multiUserPickerType(wrong, PrefillMap(), vlinks), ChoiceShapeError);
}

// ---- Elements Connect -------------------------------------------------------

const QString kUserKey = u"com.valiantys.jira.plugins.SQLFeed:com.valiantys.jira.plugins.sqlfeed.user.customfield.type"_s;
// With TABLE widgets, the user key above leads to the value type userNFeed and this one to
// NFeedStandard, so the tests choose between them on purpose.
const QString kStandardKey = u"com.valiantys.jira.plugins.SQLFeed:nfeed-standard-customfield-type"_s;

// The id customfield_800 has to match the key used in configOf, because the builder finds its
// configuration by field id. The %1 is the one placeholder in the text and takes the custom type
// key.
SingleIssueField ecField(const QString &key)
{
    return metadata(QStringLiteral(R"({"fieldId":"customfield_800","name":"Size","schema":{"custom":"%1","customId":800}})")
                        .arg(key)
                        .toUtf8());
}

// Wraps one configuration in the map the builder expects, stored under customfield_800. A field
// with another id finds nothing in it, which the last check of the dispatch test relies on.
std::shared_ptr<const QHash<QString, ConfigurationModel>> configOf(const QByteArray &text)
{
    auto map = std::make_shared<QHash<QString, ConfigurationModel>>();
    map->insert(u"customfield_800"_s, ConfigurationModel::fromJson(appFieldBuildersParsed(text).node()));
    return map;
}

// The shared pointer is copied into the coroutine frame and keeps the builder alive across
// suspensions, even if the caller lets go of its own.
QCoro::Task<FieldModelPtr> buildEc(std::shared_ptr<const ElementConnectField> builder)
{
    co_return co_await builder->getElementConnectField();
}

TEST_F(AppFieldBuildersTest, elementConnectDispatchByWidgetType)
{
    // Each row holds one value per column: the first column reads A, A, B, the second X, Y, X and
    // the third 1, 2, 3. The repeats are there so that the column checks can tell distinct items
    // from rows.
    jira.setRoutes({fake::Route::json(u"POST"_s, u"/rest/nfeed/3.0/nFeed/field/input/options"_s, 200,
                                      R"({"readonlyDisplay":"<b>42</b>","options":[{"id":"1","values":["A","X","1"]},
                                          {"id":"2","values":["A","Y","2"]},{"id":"3","values":["B","X","3"]}]})")});
    // Builds one field for a given type key and widget configuration. The recorded requests are
    // cleared before each run, so that the request checks below concern the latest build and
    // nothing earlier.
    auto build = [&](const QString &key, const QByteArray &config) {
        auto builder = std::make_shared<const ElementConnectField>(configOf(config), ecField(key), u"10001"_s,
                                                                   u"10004"_s, nullptr);
        jira.clearRequests();
        return run(buildEc(builder));
    };

    const auto table = std::dynamic_pointer_cast<MultiSelectFieldModel>(
        build(kUserKey, R"({"isMultiple":true,"widgetConfiguration":{"widgetType":"TABLE"}})"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->valueType, VT::userNFeed);
    EXPECT_EQ(table->apiType(), K::GetElementConnect);
    // The field id travels with the model, for the request that is made once the user searches.
    EXPECT_EQ(table->apiParam->value(u"customFieldId"_s).toString(), u"customfield_800"_s);

    const auto tableSingle = std::dynamic_pointer_cast<SelectFieldModel>(
        build(kStandardKey, R"({"isMultiple":false,"widgetConfiguration":{"widgetType":"TABLE"}})"));
    ASSERT_TRUE(tableSingle);
    // A single-choice table uses its own API type, whereas the multiple one above shares
    // GetElementConnect with the other widgets.
    EXPECT_EQ(tableSingle->apiType(), K::GetTableElementConnect);
    EXPECT_EQ(tableSingle->valueType, VT::NFeedStandard);

    // One column: a remote single choice, and no request while building.
    const auto oneColumn = std::dynamic_pointer_cast<SelectFieldModel>(
        build(kStandardKey, R"({"widgetConfiguration":{"widgetType":"SELECT","nbColumns":1}})"));
    ASSERT_TRUE(oneColumn);
    EXPECT_EQ(oneColumn->apiType(), K::GetElementConnect);
    EXPECT_EQ(oneColumn->valueType, VT::ElementConnect);
    // The options are fetched later, when the user opens the choice. This check holds because the
    // recorded requests were cleared just before this build.
    EXPECT_TRUE(jira.requests().isEmpty());

    // Three columns without isMultiple: the multiple-choice columns.
    const auto columns = std::dynamic_pointer_cast<ElementConnectFieldModel>(
        build(kStandardKey, R"({"widgetConfiguration":{"widgetType":"SELECT","nbColumns":3}})"));
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->selectionMode, u"MULTI"_s);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(columns->columnFields.size(), 3);
    // Repeated values are merged: three rows give two items here, and likewise in the second
    // column.
    EXPECT_EQ(columns->columnFields.at(0)->items().size(), 2); // A, B
    EXPECT_EQ(columns->columnFields.at(1)->items().size(), 2); // X, Y
    // The field's name labels the first column and the others stay blank, so the row of columns
    // carries it once.
    EXPECT_EQ(columns->columnFields.at(0)->getLabelText(), u"Size"_s);
    EXPECT_EQ(columns->columnFields.at(1)->getLabelText(), QString());
    // The request map keeps its keys sorted.
    EXPECT_TRUE(sameJson(jira.onlyRequest().body, R"({"customFieldId":"customfield_800",
      "fieldContext":{"issueCreateIssueTypeId":"10004","issueCreateProjectId":"10001"},"formData":{},
      "startIndex":0,"userInput":"","view":"EDIT"})"))
        << jira.onlyRequest().body.toStdString();

    // No column count is given here, and the widget type is enough to get a select. Its reference
    // list is present but empty, which is not the same as having none.
    const auto autocomplete = std::dynamic_pointer_cast<SelectFieldModel>(
        build(kStandardKey, R"({"widgetConfiguration":{"widgetType":"AUTOCOMPLETE"}})"));
    ASSERT_TRUE(autocomplete && autocomplete->references);
    EXPECT_TRUE(autocomplete->references->isEmpty());

    // The fetched text contains a bold tag, so it is marked as HTML. The one id in directParentIds
    // is what sets hasParentFields.
    const auto readOnly = std::dynamic_pointer_cast<ElementConnectReadOnlyModel>(
        build(kStandardKey, R"({"directParentIds":["customfield_10"],"widgetConfiguration":{"widgetType":"READONLY"}})"));
    ASSERT_TRUE(readOnly);
    EXPECT_TRUE(readOnly->isHtml);
    EXPECT_TRUE(readOnly->hasParentFields);
    EXPECT_EQ(readOnly->readonlyDisplay, u"<b>42</b>"_s);

    // The map holds a configuration for customfield_800 and this field is customfield_9, so the
    // look-up finds none. The build then throws when the task is run, rather than giving an empty
    // model.
    auto missing = std::make_shared<const ElementConnectField>(configOf("{}"), metadata(R"({"fieldId":"customfield_9"})"),
                                                               std::nullopt, std::nullopt, nullptr);
    EXPECT_THROW(run(buildEc(missing)), std::exception);
}

TEST_F(AppFieldBuildersTest, readOnlyWithoutATagIsText)
{
    // The text has a "<" followed by a space, which opens no tag. A test for the bare character
    // would wrongly mark it as HTML.
    jira.setRoutes({fake::Route::json(u"POST"_s, u"/rest/nfeed/3.0/nFeed/field/input/options"_s, 200,
                                      R"({"readonlyDisplay":"3 < 4 plain"})")});
    // The project and issue type are left out here, and the build still works without them.
    auto builder = std::make_shared<const ElementConnectField>(
        configOf(R"({"widgetConfiguration":{"widgetType":"READONLY"}})"), ecField(kStandardKey), std::nullopt,
        std::nullopt, nullptr);
    const auto model = std::dynamic_pointer_cast<ElementConnectReadOnlyModel>(run(buildEc(builder)));
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->isHtml);
    EXPECT_FALSE(model->hasParentFields);
}

} // namespace
