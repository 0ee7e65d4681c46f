// The Assets object form: the field each attribute kind gets and where its
// picker searches, the edit form's prefill, the rules checked before sending,
// the body sent, and what a created, refused or edited object leads to
// (against the fake Jira site).

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/asset_management/object_create_screen/bloc/object_create_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/support/print_qstring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <typeinfo>

namespace object_create_test {

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::object_create;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kObjectCreateWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;

ObjectSchemaAttribute attribute(const QString &json)
{
    return ObjectSchemaAttribute::fromJson(json::JsonValue::parse(json.toUtf8()).rightValue().node());
}

FieldBuilderContext objectCreateContext()
{
    FieldBuilderContext ctx;
    ctx.workspaceBase = u"https://site.example/gateway/api/jsm/assets/workspace/ws-1"_s;
    ctx.siteBase = u"https://site.example"_s;
    ctx.schemaId = u"6"_s;
    return ctx;
}

QString kindOf(const FieldModelPtr &m)
{
    if (!m)
        return u"none"_s;
    const MainFieldsInterface &ref = *m;
    if (typeid(ref) == typeid(SelectFieldModel))
        return u"single"_s;
    if (typeid(ref) == typeid(MultiSelectFieldModel))
        return u"multi"_s;
    if (typeid(ref) == typeid(DateTimeFieldModel))
        return u"date"_s;
    if (typeid(ref) == typeid(CreateTextFieldModel))
        return std::static_pointer_cast<CreateTextFieldModel>(m)->isNumber ? u"number"_s : u"text"_s;
    return u"other"_s;
}

QString urlOf(const FieldModelPtr &m)
{
    if (auto s = std::dynamic_pointer_cast<SelectFieldModel>(m))
        return s->autoCompleteUrl;
    if (auto s = std::dynamic_pointer_cast<MultiSelectFieldModel>(m))
        return s->autoCompleteUrl;
    return {};
}

QVariantMap paramsOf(const FieldModelPtr &m)
{
    if (auto s = std::dynamic_pointer_cast<SelectFieldModel>(m))
        return s->apiParam ? *s->apiParam : QVariantMap{};
    if (auto s = std::dynamic_pointer_cast<MultiSelectFieldModel>(m))
        return s->apiParam ? *s->apiParam : QVariantMap{};
    return {};
}

QString objectCreateServerText(const FieldModelPtr &m)
{
    const ServerValue v = m->getServerValue();
    return v ? QString::fromUtf8(v->serialize()) : u"absent"_s;
}

} // namespace

TEST(ObjectCreateFields, eachKindGetsItsModelAndPicker)
{
    struct Case {
        const char *name;
        QString attribute;
        QString kind;
        QString url;
        QVariantMap params;
    };
    const QString ws = u"https://site.example/gateway/api/jsm/assets/workspace/ws-1"_s;
    const QList<Case> cases{
        {"text", uR"({"id":"1","type":0,"defaultType":{"name":"Email"}})"_s, u"text"_s, {}, {}},
        {"integer", uR"({"id":"1","type":0,"defaultType":{"name":"Integer"}})"_s, u"number"_s, {}, {}},
        {"date", uR"({"id":"1","type":0,"defaultType":{"name":"DateTime"}})"_s, u"date"_s, {}, {}},
        {"options single", uR"({"id":"9","type":0,"defaultType":{"name":"Select"},"maximumCardinality":1})"_s,
         u"single"_s, ws + u"/v1/objecttypeattribute/9/options?query="_s, {}},
        {"options five", uR"({"id":"9","type":0,"defaultType":{"name":"Select"},"maximumCardinality":5})"_s,
         u"multi"_s, ws + u"/v1/objecttypeattribute/9/options?query="_s, {}},
        {"reference with children",
         uR"({"id":"3","type":1,"referenceObjectTypeId":"24","includeChildObjectTypes":true,"maximumCardinality":-1})"_s,
         u"multi"_s, ws + u"/v1/objecttype/24/objects"_s,
         {{u"includeChildren"_s, u" true"_s}, {u"selectedAttribute"_s, u"3"_s}}},
        {"user without groups", uR"({"id":"4","type":2,"maximumCardinality":1})"_s, u"single"_s,
         ws + u"/v1/user/picker"_s, {{u"excludes"_s, u""_s}, {u"groups"_s, u""_s}}},
        {"user with groups", uR"({"id":"4","type":2,"typeValueMulti":["a","b"]})"_s, u"single"_s,
         ws + u"/v1/user/picker"_s, {{u"excludes"_s, u""_s}, {u"groups"_s, u"a,b"_s}}},
        {"group", uR"({"id":"5","type":4,"maximumCardinality":1})"_s, u"single"_s,
         u"https://site.example/rest/api/3/groups/picker?query="_s, {}},
        {"project", uR"({"id":"6","type":6,"maximumCardinality":2})"_s, u"multi"_s,
         u"https://site.example/rest/api/3/project/search?orderBy=name&query="_s, {}},
        {"status always single", uR"({"id":"7","type":7,"maximumCardinality":-1,"typeValueMulti":["1","2"]})"_s,
         u"single"_s, ws + u"/v1/config/statustype/picker?ids=1%2C2&objectSchemaId=6&query="_s, {}},
        {"confluence", uR"({"id":"8","type":8})"_s, u"none"_s, {}, {}},
        {"unknown", uR"({"id":"8","type":11})"_s, u"none"_s, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FieldModelPtr m = buildObjectCreateField(attribute(c.attribute), objectCreateContext());
        EXPECT_EQ(kindOf(m), c.kind);
        if (!m)
            continue;
        EXPECT_EQ(urlOf(m), c.url);
        EXPECT_EQ(paramsOf(m), c.params);
    }
    // Boolean: the two local choices; only the label attribute is required.
    const auto boolean = std::dynamic_pointer_cast<SelectFieldModel>(
        buildObjectCreateField(attribute(uR"({"id":"2","type":0,"defaultType":{"name":"Boolean"}})"_s), objectCreateContext()));
    ASSERT_TRUE(boolean);
    EXPECT_EQ(boolean->items().size(), 2);
    EXPECT_TRUE(boolean->isLocalSearch);
    EXPECT_FALSE(boolean->getIsRequired());
    EXPECT_TRUE(buildObjectCreateField(attribute(uR"({"id":"2","type":0,"label":true,"defaultType":{"name":"Text"}})"_s),
                                       objectCreateContext())
                    ->getIsRequired());
}

TEST(ObjectCreateFields, theEditFormStartsFromTheObjectsValues)
{
    FieldBuilderContext ctx = objectCreateContext();
    ctx.isEdit = true;
    ctx.existingValues = existingValuesById(json::JsonValue::parse(R"([
        {"objectTypeAttributeId":"1","objectAttributeValues":[{"value":"MacBook"}]},
        {"objectTypeAttributeId":2,"objectAttributeValues":[{"value":"lots"}]},
        {"objectTypeAttributeId":"3","objectAttributeValues":[{"value":"16"}]},
        {"objectTypeAttributeId":"4","objectAttributeValues":[{"referencedObject":{"name":"Dock 1"}}]},
        {"objectTypeAttributeId":"5","objectAttributeValues":[{"referencedObject":{"name":"Dock 2","objectKey":"ITA-7"}}]},
        {"objectTypeAttributeId":"6","objectAttributeValues":[{"status":{"name":"Active","id":"1"}}]},
        {"objectTypeAttributeId":"8","objectAttributeValues":[{"user":{"displayName":"Ann","key":"ann"}}]},
        {"objectTypeAttributeId":"9","objectAttributeValues":[{"group":{"name":"admins"}}]},
        {"objectTypeAttributeId":"10","objectAttributeValues":[{"project":{"name":"Ops","id":"10001"}}]},
        {"objectTypeAttributeId":"11","objectAttributeValues":[{"project":{"name":"Ops"}}]}
    ])").rightValue());
    struct Case {
        QString attribute;
        QString value;
    };
    const QList<Case> cases{
        {uR"({"id":"1","type":0,"defaultType":{"name":"Text"}})"_s, u"\"MacBook\""_s},
        {uR"({"id":"2","type":0,"defaultType":{"name":"Integer"}})"_s, u"absent"_s}, // not an integer: empty
        {uR"({"id":"3","type":0,"defaultType":{"name":"Integer"}})"_s, u"16"_s},
        {uR"({"id":"4","type":1,"maximumCardinality":1})"_s, u"{}"_s}, // a reference without a key: empty
        {uR"({"id":"5","type":1,"maximumCardinality":1})"_s, u"\"ITA-7\""_s},
        {uR"({"id":"6","type":7})"_s, u"\"1\""_s},
        {uR"({"id":"7","type":0,"defaultType":{"name":"Text"}})"_s, u"absent"_s}, // no current value
        {uR"({"id":"8","type":2,"maximumCardinality":1})"_s, u"\"ann\""_s},
        {uR"({"id":"9","type":4,"maximumCardinality":1})"_s, u"\"admins\""_s},
        {uR"({"id":"10","type":6,"maximumCardinality":1})"_s, u"\"10001\""_s},
        {uR"({"id":"11","type":6,"maximumCardinality":1})"_s, u"{}"_s}, // a project without its id: empty
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attribute.toStdString());
        const FieldModelPtr m = buildObjectCreateField(attribute(c.attribute), ctx);
        ASSERT_TRUE(m);
        EXPECT_EQ(objectCreateServerText(m), c.value);
    }
    const auto ref = std::dynamic_pointer_cast<SelectFieldModel>(
        buildObjectCreateField(attribute(uR"({"id":"5","type":1,"maximumCardinality":1})"_s), ctx));
    EXPECT_EQ(ref->getDisplayValue()->value(), u"Dock 2"_s);
}

// An edit sends only what the user changed: every attribute the form shows
// starts from the object's value, and one left alone is not in the body at
// all, so it can never be cleared by accident.
TEST(ObjectCreateFields, anEditSendsOnlyWhatChanged)
{
    const QList<ObjectSchemaAttribute> attributes{
        attribute(uR"({"id":"1","name":"Name","label":true,"type":0,"defaultType":{"name":"Text"}})"_s),
        attribute(uR"({"id":"2","name":"Notes","type":0,"defaultType":{"name":"Textarea"}})"_s),
        attribute(uR"({"id":"3","name":"RAM","type":0,"defaultType":{"name":"Integer"}})"_s),
        attribute(uR"({"id":"4","name":"Bought","type":0,"defaultType":{"name":"Date"}})"_s),
        attribute(uR"({"id":"5","name":"Owner","type":2,"maximumCardinality":1})"_s),
        attribute(uR"({"id":"6","name":"Tags","type":0,"defaultType":{"name":"Select"},"maximumCardinality":-1})"_s),
        attribute(uR"({"id":"7","name":"Warranty","type":0,"defaultType":{"name":"Boolean"}})"_s),
        attribute(uR"({"id":"8","name":"Serial","type":0,"defaultType":{"name":"Text"}})"_s), // no value yet
    };
    QHash<QString, ObjectSchemaAttribute> byId;
    for (const auto &a : attributes)
        byId.insert(*a.id, a);
    FieldBuilderContext ctx = objectCreateContext();
    ctx.isEdit = true;
    // As the object page hands them over: the details reply's attributes, keyed
    // by the definition's id when the record has no objectTypeAttributeId.
    ctx.existingValues = existingValuesById(json::JsonValue::parse(R"([
        {"objectTypeAttributeId":"1","objectAttributeValues":[{"value":"MacBook","displayValue":"MacBook"}]},
        {"objectTypeAttributeId":"2","objectAttributeValues":[{"value":"old note"}]},
        {"objectTypeAttributeId":"3","objectAttributeValues":[{"value":"16"}]},
        {"objectTypeAttribute":{"id":"4"},"objectAttributeValues":[{"value":"2024-03-05"}]},
        {"objectTypeAttributeId":"5","objectAttributeValues":[{"value":"ann","user":{"displayName":"Ann","key":"ann"}}]},
        {"objectTypeAttributeId":"6","objectAttributeValues":[{"value":"a"},{"value":"b"}]},
        {"objectTypeAttributeId":"7","objectAttributeValues":[{"value":"true"}]}
    ])").rightValue());

    using Change = std::function<void(const QHash<QString, FieldModelPtr> &)>;
    const auto text = [](const FieldModelPtr &m) { return std::static_pointer_cast<CreateTextFieldModel>(m); };
    const auto multi = [](const FieldModelPtr &m) { return std::static_pointer_cast<MultiSelectFieldModel>(m); };
    struct Case {
        const char *name;
        Change change;
        const char *attributes; // the body's "attributes"
    };
    const QList<Case> cases{
        {"nothing touched", [](const auto &) {}, "[]"},
        {"one text changed", [&](const auto &m) { text(m.value(u"2"_s))->takeTypedText(u"new note"_s); },
         R"([{"objectTypeAttributeId":"2","objectAttributeValues":[{"value":"new note"}]}])"},
        {"a text emptied", [&](const auto &m) { text(m.value(u"2"_s))->takeEmptiedText(); },
         R"([{"objectTypeAttributeId":"2","objectAttributeValues":[]}])"},
        {"a number typed again as it was", [&](const auto &m) { text(m.value(u"3"_s))->takeTypedText(u"16"_s); }, "[]"},
        {"a number changed", [&](const auto &m) { text(m.value(u"3"_s))->takeTypedText(u"32"_s); },
         R"([{"objectTypeAttributeId":"3","objectAttributeValues":[{"value":32}]}])"},
        {"a date cleared", [](const auto &m) { m.value(u"4"_s)->clearValue(); },
         R"([{"objectTypeAttributeId":"4","objectAttributeValues":[]}])"},
        {"a user cleared", [](const auto &m) { m.value(u"5"_s)->clearValue(); },
         R"([{"objectTypeAttributeId":"5","objectAttributeValues":[]}])"},
        {"a multiple choice opened and left as it was",
         [&](const auto &m) {
             auto tags = multi(m.value(u"6"_s));
             tags->defaultsTaken = true;
             tags->setServerValue(selectionServerValue(*tags->defaultValues, tags->valueType, tags->apiType(),
                                                       tags->screensType(), true));
         },
         "[]"},
        {"a multiple choice emptied",
         [&](const auto &m) {
             multi(m.value(u"6"_s))->defaultsTaken = true;
             m.value(u"6"_s)->setServerValue(std::nullopt);
         },
         R"([{"objectTypeAttributeId":"6","objectAttributeValues":[]}])"},
        {"a Boolean switched", [](const auto &m) { m.value(u"7"_s)->setServerValue(json::JsonValue::fromText(u"false"_s)); },
         R"([{"objectTypeAttributeId":"7","objectAttributeValues":[{"value":"false"}]}])"},
        {"an empty attribute filled", [&](const auto &m) { text(m.value(u"8"_s))->takeTypedText(u"SN-1"_s); },
         R"([{"objectTypeAttributeId":"8","objectAttributeValues":[{"value":"SN-1"}]}])"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, FieldModelPtr> models;
        FieldModelList fields;
        for (const auto &a : attributes) {
            models.insert(*a.id, buildObjectCreateField(a, ctx));
            fields << models.value(*a.id);
        }
        const auto baseline = objectValuesSnapshot(fields, true);
        c.change(models);
        const auto result = buildObjectCreatePayload(u"23"_s, fields, byId, PayloadTexts{}, true, baseline);
        ASSERT_TRUE(result.messages.isEmpty()) << result.messages.join(u"; "_s).toStdString();
        EXPECT_EQ(result.body.node().text("objectTypeId"), u"23"_s);
        const auto attributesSent = result.body.node().with("attributes", [](const json::Node &n) { return n.toValue(); });
        EXPECT_EQ(attributesSent, json::JsonValue::parse(c.attributes).rightValue())
            << attributesSent.serialize().toStdString();
    }
    // The object's date is the date field's value from the start.
    const FieldModelPtr date = buildObjectCreateField(attributes.at(3), ctx);
    EXPECT_EQ(objectCreateServerText(date), u"\"2024-03-05\""_s);
    EXPECT_EQ(date->getDisplayValue()->value(), u"3/5/2024"_s);
}

TEST(ObjectCreateFields, theRulesAndTheBody)
{
    const auto a = [](const QString &json) { return attribute(json); };
    QHash<QString, ObjectSchemaAttribute> byId{
        {u"1"_s, a(uR"({"id":"1","name":"Name","label":true,"type":0,"defaultType":{"name":"Text"}})"_s)},
        {u"2"_s, a(uR"({"id":"2","name":"Tags","type":0,"defaultType":{"name":"Select"},"maximumCardinality":2})"_s)},
        {u"3"_s, a(uR"({"id":"3","name":"Owner","type":2,"minimumCardinality":1,"maximumCardinality":1})"_s)},
        {u"4"_s, a(uR"({"id":"4","name":"Links","type":1,"minimumCardinality":2,"maximumCardinality":-1})"_s)},
        {u"5"_s, a(uR"({"id":"5","name":"RAM","type":0,"defaultType":{"name":"Integer"}})"_s)},
        {u"6"_s, a(uR"({"id":"6","name":"Weight","type":0,"defaultType":{"name":"Float"}})"_s)},
        {u"7"_s, a(uR"({"id":"7","name":"Warranty","type":0,"defaultType":{"name":"Boolean"}})"_s)},
        {u"8"_s, a(uR"({"id":"8","name":"Notes","type":0,"defaultType":{"name":"Text"}})"_s)},
        {u"9"_s, a(uR"({"id":"9","name":"Serial","type":0,"defaultType":{"name":"Integer"}})"_s)},
    };
    const FieldBuilderContext ctx = objectCreateContext();
    QHash<QString, FieldModelPtr> m;
    for (const QString &id : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s})
        m.insert(id, buildObjectCreateField(byId.value(id), ctx));
    const auto list = [&](const QStringList &ids) {
        FieldModelList out;
        for (const auto &id : ids)
            out << m.value(id);
        return out;
    };
    const auto threeTags = json::JsonValue::parse(R"(["a","b","c"])").rightValue();
    m.value(u"2"_s)->setServerValue(threeTags);

    // One dialog: the empty required field, then the field over its maximum.
    auto result = buildObjectCreatePayload(u"23"_s, list({u"1"_s, u"2"_s}), byId, PayloadTexts{}, true);
    EXPECT_EQ(result.messages.join(u", "_s),
              u"Attribute : Name is required, Attribute 'Tags' can only contain max 2 value/s"_s);

    // A single choice under its minimum and a multiple one under it; -1 means no maximum.
    m.value(u"4"_s)->setServerValue(json::JsonValue::parse(R"(["ITA-1"])").rightValue());
    result = buildObjectCreatePayload(u"23"_s, list({u"3"_s, u"4"_s}), byId, PayloadTexts{}, true);
    EXPECT_EQ(result.messages, (QStringList{u"Attribute 'Owner'  requires at least  1 value/s"_s,
                                            u"Attribute 'Links'  requires at least  2 value/s"_s}));
    m.value(u"4"_s)->setServerValue(json::JsonValue::parse(R"(["ITA-1","ITA-2","ITA-3","ITA-4"])").rightValue());
    result = buildObjectCreatePayload(u"23"_s, list({u"4"_s}), byId, PayloadTexts{}, true);
    EXPECT_TRUE(result.messages.isEmpty());

    // The body: numbers as numbers, a Boolean as its text, an empty optional as [],
    // and a number that does not read as typed (never 0).
    std::static_pointer_cast<CreateTextFieldModel>(m.value(u"1"_s))->takeTypedText(u"X1"_s);
    auto ram = std::static_pointer_cast<CreateTextFieldModel>(m.value(u"5"_s));
    ram->textEditingController->setText(u"42"_s);
    ram->takeTypedText(u"42"_s);
    auto weight = std::static_pointer_cast<CreateTextFieldModel>(m.value(u"6"_s));
    weight->textEditingController->setText(u"2.5"_s);
    weight->takeTypedText(u"2.5"_s);
    m.value(u"7"_s)->setServerValue(json::JsonValue::fromText(u"true"_s));
    auto serial = std::static_pointer_cast<CreateTextFieldModel>(m.value(u"9"_s));
    serial->textEditingController->setText(u"12a"_s);
    serial->takeTypedText(u"12a"_s);
    result = buildObjectCreatePayload(u"23"_s, list({u"1"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}), byId,
                                      PayloadTexts{}, true);
    ASSERT_TRUE(result.messages.isEmpty()) << result.messages.join(u"; "_s).toStdString();
    const auto expected = json::JsonValue::parse(R"({"objectTypeId":"23","attributes":[
        {"objectTypeAttributeId":"1","objectAttributeValues":[{"value":"X1"}]},
        {"objectTypeAttributeId":"5","objectAttributeValues":[{"value":42}]},
        {"objectTypeAttributeId":"6","objectAttributeValues":[{"value":2.5}]},
        {"objectTypeAttributeId":"7","objectAttributeValues":[{"value":"true"}]},
        {"objectTypeAttributeId":"8","objectAttributeValues":[]},
        {"objectTypeAttributeId":"9","objectAttributeValues":[{"value":"12a"}]}]})").rightValue();
    EXPECT_EQ(result.body, expected) << result.body.serialize().toStdString();

    EXPECT_EQ(replyErrorsText(R"({"errors":{"name":"Name is taken","serial":"","x":null}})"), u"Name is taken"_s);
    EXPECT_EQ(replyErrorsText(R"({"errorMessages":["no"]})"), QString());
}

namespace {

QByteArray compact(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

class ObjectCreateBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        useSite(true);
        jira.setRoutes(routes());
    }
    void TearDown() override
    {
        bloc.reset();
        BlocRegistry::instance()->resetForTests();
        FakeSiteTest::TearDown();
    }
    QList<Route> routes(QList<Route> front = {}) const
    {
        const QJsonArray attributes{
            QJsonObject{{u"id"_s, u"140"_s}, {u"name"_s, u"Name"_s}, {u"label"_s, true}, {u"type"_s, 0},
                        {u"defaultType"_s, QJsonObject{{u"id"_s, 0}, {u"name"_s, u"Text"_s}}}},
            QJsonObject{{u"id"_s, u"144"_s}, {u"name"_s, u"RAM"_s}, {u"type"_s, 0},
                        {u"defaultType"_s, QJsonObject{{u"id"_s, 1}, {u"name"_s, u"Integer"_s}}}}};
        return front + QList<Route>{
            Route::json(u"GET"_s, kObjectCreateWs + u"/v1/objectschema/list"_s, 200,
                  compact(QJsonObject{{u"values"_s, QJsonArray{QJsonObject{{u"id"_s, u"6"_s}, {u"name"_s, u"IT"_s}}}}})),
            Route::json(u"GET"_s, kObjectCreateWs + u"/v1/objectschema/6/objecttypes"_s, 200,
                  compact(QJsonArray{QJsonObject{{u"id"_s, u"23"_s}, {u"name"_s, u"Laptops"_s}}})),
            Route::json(u"GET"_s, kObjectCreateWs + u"/v1/objecttype/23/attributes"_s, 200, compact(attributes))};
    }
    void open(bool edit)
    {
        bloc = std::make_unique<ObjectCreateBloc>();
        // A schema given by id only takes its name from the list.
        bloc->getSchemas(u"ws-1"_s, uR"({"id":"6"})"_s, uR"({"id":"23","name":"Laptops"})"_s, edit,
                         edit ? uR"({"id":"101","name":"MacBook"})"_s : QString(),
                         edit ? uR"([{"objectTypeAttributeId":"140","objectAttributeValues":[{"value":"MacBook"}]}])"_s
                              : QString());
        ASSERT_TRUE(waitUntil([&] { return bloc->attributeFields().size() == 2; }));
    }
    std::shared_ptr<CreateTextFieldModel> text(int i) const
    {
        return std::static_pointer_cast<CreateTextFieldModel>(bloc->attributeFields().at(i));
    }
    std::unique_ptr<ObjectCreateBloc> bloc;
};

} // namespace

TEST_F(ObjectCreateBlocTest, aCreatedObjectClearsTheFormAndARefusalToastsTheServersTexts)
{
    open(false);
    EXPECT_EQ(bloc->selectedSchema()->name, u"IT"_s);
    EXPECT_EQ(bloc->selectorFields().size(), 2);
    text(0)->takeTypedText(u"ThinkPad"_s);

    jira.setRoutes(routes({Route::json(u"POST"_s, kObjectCreateWs + u"/v1/object/create"_s, 400,
                                 R"({"errorMessages":[],"errors":{"name":"Name is taken","serial":""}})")}));
    QSignalSpy toasts(bloc.get(), &ObjectCreateBloc::toastShown);
    bloc->createObject();
    ASSERT_TRUE(toasts.wait(10000));
    EXPECT_EQ(toasts.first().first().toString(), u"Name is taken"_s);
    EXPECT_EQ(text(0)->getServerValue(), json::JsonValue::fromText(u"ThinkPad"_s)) << "the values stay";

    jira.setRoutes(routes({Route::json(u"POST"_s, kObjectCreateWs + u"/v1/object/create"_s, 201,
                                 R"({"id":"131","objectKey":"ITA-131","name":"ThinkPad","workspaceId":"ws-1"})")}));
    jira.clearRequests();
    QSignalSpy created(bloc.get(), &ObjectCreateBloc::objectCreated);
    bloc->createObject();
    ASSERT_TRUE(created.wait(10000));
    EXPECT_TRUE(created.first().first().toString().contains(u"ITA-131"_s));
    ASSERT_TRUE(waitUntil([&] { return !text(0)->getServerValue().has_value(); }));
    const auto sent = json::JsonValue::parse(jira.requests().last().body).rightValue();
    EXPECT_EQ(sent.node().text("objectTypeId"), u"23"_s);
    EXPECT_EQ(jira.requests().last().header(u"origin"_s), jira.httpUrl());
}

TEST_F(ObjectCreateBlocTest, anEditClosesOnSuccessAndKeepsTheFormOnFailure)
{
    open(true);
    EXPECT_EQ(text(0)->textEditingController->text(), u"MacBook"_s);
    QSignalSpy closes(bloc.get(), &ObjectCreateBloc::closeRequested);
    QSignalSpy toasts(bloc.get(), &ObjectCreateBloc::toastShown);
    // The user's input: a new name.
    text(0)->textEditingController->setText(u"MacBook Air"_s);
    text(0)->takeTypedText(u"MacBook Air"_s);

    // A refused edit keeps the form open with the input and says why.
    struct Refusal {
        int status;
        QByteArray body;
        QString toast;
    };
    const QList<Refusal> refusals{
        {400, R"({"errorMessages":[],"errors":{"name":"Name is taken"}})", u"Cannot Edit object: Name is taken"_s},
        {403, R"({"errorMessages":["You may not edit this object"]})", u"Cannot Edit object: You may not edit this object"_s},
        {500, R"({"errors":{}})",
         u"Cannot Edit object: The site had a problem and could not do this (status 500). Try again later."_s},
        {503, R"({"errorMessages":["Down for maintenance"]})",
         u"Cannot Edit object: The site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.status);
        toasts.clear();
        jira.setRoutes(routes({Route::json(u"PUT"_s, kObjectCreateWs + u"/v1/object/101"_s, r.status, r.body)}));
        bloc->createObject();
        ASSERT_TRUE(toasts.wait(10000));
        EXPECT_EQ(toasts.last().first().toString(), r.toast);
        EXPECT_EQ(closes.size(), 0);
        EXPECT_EQ(text(0)->textEditingController->text(), u"MacBook Air"_s);
        EXPECT_EQ(text(0)->getServerValue(), json::JsonValue::fromText(u"MacBook Air"_s));
    }

    // Pull to refresh keeps the edit: the values come back, the request is an edit.
    bloc->refresh();
    ASSERT_TRUE(waitUntil([&] { return bloc->attributeFields().size() == 2 && bloc->isEdit(); }));
    EXPECT_EQ(text(0)->textEditingController->text(), u"MacBook"_s);
    jira.setRoutes(routes({Route::json(u"PUT"_s, kObjectCreateWs + u"/v1/object/101"_s, 200, R"({"id":"101"})")}));
    text(1)->textEditingController->setText(u"32"_s);
    text(1)->takeTypedText(u"32"_s);
    bloc->createObject();
    ASSERT_TRUE(closes.wait(10000));
    EXPECT_EQ(closes.first().first().toMap(), (QVariantMap{{u"result"_s, u"success"_s}}));
    // Only the attribute the user changed: the untouched name is not sent again.
    const auto sent = json::JsonValue::parse(jira.requests().last().body).rightValue();
    EXPECT_EQ(QString::fromUtf8(sent.serialize()),
              uR"({"objectTypeId":"23","attributes":[{"objectTypeAttributeId":"144","objectAttributeValues":[{"value":32}]}]})"_s);
}

} // namespace object_create_test
