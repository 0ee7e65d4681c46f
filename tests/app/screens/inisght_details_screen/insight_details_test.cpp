// The Insight object page of a Data Center site: the response model (kept
// and unkept members), the row each attribute gives, the Data Center request
// and the bloc's states against the fake site.

#include "app/network/extensions/element_connect/element_connect_api_calls.h"
#include "app/screens/inisght_details_screen/bloc/insight_details_screen_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/app/network/responses/response_test_util.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace insight_details_test {

using namespace orvane;
using namespace orvane::insight_details;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;
using orvane::test::responses::errorOf;
using orvane::test::responses::readAs;

namespace {

InsightDetailsResponse responseOf(const QByteArray &body) { return readAs(body, &InsightDetailsResponse::fromJson); }

// The rows as "kind:view:name=value".
QStringList rowsOf(const QByteArray &body)
{
    QStringList out;
    for (const auto &row : attributeRows(responseOf(body))) {
        const QString value = row.field.value ? row.field.value->node().toText() : u"(none)"_s;
        out << orvane::responses::issues_details_response::toString(row.kind).section(u'.', 1) + u":"_s + row.tableViewName() + u":"_s +
                   row.field.name.value_or(u"(no name)"_s) + u"="_s + value;
    }
    return out;
}

TEST(InsightDetailsResponse, keptAndUnkeptMembers)
{
    const auto r = responseOf(R"({"id": 88, "label": "Laptop 12", "objectKey": "ITSM-88", "name": "Laptop 12",
        "created": "2021-02-16T20:04:41.527Z", "hasAvatar": false, "timestamp": 1613505881527, "extendedInfo": {},
        "links": {"self": "s"},
        "avatar": {"url16": "a16", "url48": "a48", "objectId": 88},
        "objectType": {"id": 23, "name": "Laptops", "type": 0, "icon": {"id": 1, "name": "Laptop", "url16": "i16", "url48": "i48"},
                       "position": 2, "objectSchemaId": 6, "inherited": false},
        "attributes": [{"id": 640, "objectTypeAttributeId": 140, "objectId": 88,
            "objectTypeAttribute": {"id": 140, "name": "Name", "label": true, "type": 0,
                                    "defaultType": {"id": 0, "name": "Text"}, "editable": true, "position": 0,
                                    "referenceType": {"id": 3, "name": "Located in", "color": "0052CC"}},
            "objectAttributeValues": [{"value": "Laptop 12", "displayValue": "Laptop 12", "searchValue": "x",
                                       "referencedType": false}, {"value": "B", "displayValue": "B"}]}]})");
    EXPECT_EQ(r.id, 88);
    EXPECT_EQ(r.avatar->url48, u"a48"_s);
    EXPECT_EQ(r.objectType->objectSchemaId, 6);
    EXPECT_EQ(r.objectType->icon->url48, u"i48"_s);
    ASSERT_EQ(r.attributes->size(), 1);
    const auto &a = r.attributes->at(0);
    EXPECT_EQ(a.objectTypeAttribute->id, json::JsonValue::fromInt(140));
    EXPECT_EQ(a.objectTypeAttribute->label, true);
    EXPECT_EQ(a.objectAttributeValues->displayValue, u"Laptop 12"_s); // only the first value is kept
    EXPECT_EQ(InsightDetailsResponse::fromJson(r.toJson().node()), r);

    // Unkept members are still type-checked; integer ids are integers.
    const struct {
        const char *body;
        const char *error;
    } refused[] = {
        {R"({"id": "88"})", "id: expected integer, found text"},
        {R"({"hasAvatar": "false"})", "hasAvatar: expected flag, found text"},
        {R"({"links": []})", "links: expected object, found list"},
        {R"({"attributes": [{"objectId": "88"}]})", "attributes[0].objectId: expected integer, found text"},
        {R"({"attributes": [{"objectAttributeValues": [{"value": "a"}, 3]}]})",
         "attributes[0].objectAttributeValues[1]: expected object, found integer"},
        {R"({"objectType": {"objectSchemaId": "6"}})", "objectType.objectSchemaId: expected integer, found text"},
        {R"({"attributes": [{"objectTypeAttribute": {"position": "1"}}]})",
         "attributes[0].objectTypeAttribute.position: expected integer, found text"},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(c.body, &InsightDetailsResponse::fromJson).toStdString(), c.error) << c.body;
}

TEST(InsightDetailsRows, oneRowPerAttributeByItsValueKind)
{
    const struct {
        const char *name;
        const char *body;
        QStringList rows;
    } cases[] = {
        {"no attributes", R"({"id": 1})", {}},
        {"null attributes", R"({"id": 1, "attributes": null})", {}},
        {"no definition", R"({"attributes": [{"id": 1, "objectAttributeValues": [{"displayValue": "x"}]}]})", {}},
        {"a definition without value kind or reference",
         R"({"attributes": [{"objectTypeAttribute": {"name": "X"}, "objectAttributeValues": [{"displayValue": "x"}]}]})",
         {}},
        {"no values", R"({"attributes": [{"objectTypeAttribute": {"name": "Serial", "defaultType": {"name": "Text"}},
                                          "objectAttributeValues": []}]})",
         {u"string:TextFieldWidget:Serial=(none)"_s}},
        {"several values: the first",
         R"({"attributes": [{"objectTypeAttribute": {"name": "Tags", "defaultType": {"name": "Text"}},
                             "objectAttributeValues": [{"displayValue": "one"}, {"displayValue": "two"}]}]})",
         {u"string:TextFieldWidget:Tags=one"_s}},
        {"Date in any case",
         R"({"attributes": [
             {"objectTypeAttribute": {"name": "A", "defaultType": {"name": "Date"}}, "objectAttributeValues": [{"displayValue": "2021-02-16"}]},
             {"objectTypeAttribute": {"name": "B", "defaultType": {"name": "date"}}, "objectAttributeValues": [{"displayValue": "2021-02-17"}]},
             {"objectTypeAttribute": {"name": "C", "defaultType": {"name": "DATE"}}, "objectAttributeValues": [{"displayValue": "2021-02-18"}]},
             {"objectTypeAttribute": {"name": "D", "defaultType": {"name": "DateTime"}}, "objectAttributeValues": [{"displayValue": "2021-02-18T10:00:00.000+0000"}]}]})",
         {u"date:DateFieldWidget:A=2021-02-16"_s, u"date:DateFieldWidget:B=2021-02-17"_s,
          u"date:DateFieldWidget:C=2021-02-18"_s, u"datetime:DateTimeFieldWidget:D=2021-02-18T10:00:00.000+0000"_s}},
        {"Text, Integer, Select and a reference are text rows",
         R"({"attributes": [
             {"objectTypeAttribute": {"name": "Name", "defaultType": {"name": "Text"}}, "objectAttributeValues": [{"displayValue": "Laptop"}]},
             {"objectTypeAttribute": {"name": "RAM", "defaultType": {"name": "Integer"}}, "objectAttributeValues": [{"displayValue": "16"}]},
             {"objectTypeAttribute": {"name": "Model", "defaultType": {"name": "Select"}}, "objectAttributeValues": [{"displayValue": "A"}]},
             {"objectTypeAttribute": {"name": "Site", "referenceObjectType": {"id": 30}}, "objectAttributeValues": [{"displayValue": "Sydney"}]}]})",
         {u"string:TextFieldWidget:Name=Laptop"_s, u"string:TextFieldWidget:RAM=16"_s,
          u"string:TextFieldWidget:Model=A"_s, u"string:TextFieldWidget:Site=Sydney"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowsOf(c.body), c.rows) << c.name;
}

class InsightDetailsBlocTest : public FakeSiteTest
{
protected:
    QString kind() const { return bloc.stateMap().value(u"kind"_s).toString(); }
    void loadAndWait(const QString &key)
    {
        bloc.add(LoadDetailsRequest{key, {}, {}});
        ASSERT_TRUE(waitUntil([&] {
            return kind() == u"InsightDetailsScreenLoaded"_s || kind() == u"InsightDetailsScreenError"_s;
        }));
    }
    InsightDetailsScreenBloc bloc;
    QAbstractItemModelTester tester{bloc.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(InsightDetailsBlocTest, loadsTheObjectAndFailsToTheErrorState)
{
    const char *body = R"({"id": 5, "objectKey": "ITSM-5", "name": "Laptop 5", "attributes": [
        {"objectTypeAttribute": {"name": "Name", "defaultType": {"name": "Text"}}, "objectAttributeValues": [{"displayValue": "Laptop 5"}]},
        {"objectTypeAttribute": {"name": "Bought", "defaultType": {"name": "Date"}}, "objectAttributeValues": [{"displayValue": "2021-02-16"}]}]})";
    jira.setRoutes({Route::json("GET", "/rest/insight/1.0/object/ITSM-5", 200, body),
                    Route::json("GET", "/rest/insight/1.0/object/ITSM-404", 404, R"({"errorMessages": ["No object"]})"),
                    Route::json("GET", "/rest/insight/1.0/object/ITSM-6", 200, R"({"id": "6"})")});
    EXPECT_EQ(kind(), u"InsightDetailsScreenInitial"_s);
    loadAndWait(u"ITSM-5"_s);
    EXPECT_EQ(kind(), u"InsightDetailsScreenLoaded"_s);
    EXPECT_EQ(bloc.stateMap().value(u"objectKey"_s), u"ITSM-5"_s);
    ASSERT_EQ(bloc.rows()->rowCount(), 2);
    EXPECT_EQ(bloc.rows()->sections().at(1).viewName(), u"DateFieldWidget"_s);

    // A failure replaces the loaded object; so does a body of another shape.
    loadAndWait(u"ITSM-404"_s);
    EXPECT_EQ(kind(), u"InsightDetailsScreenError"_s);
    EXPECT_EQ(bloc.stateMap().value(u"message"_s), u"No object"_s) << "Jira's reason, not the reply";
    EXPECT_EQ(bloc.rows()->rowCount(), 0);
    loadAndWait(u"ITSM-5"_s);
    loadAndWait(u"ITSM-6"_s);
    EXPECT_EQ(kind(), u"InsightDetailsScreenError"_s);
}

TEST_F(InsightDetailsBlocTest, cloudAccountsGetTheErrorStateWithoutARequest)
{
    useSite(true);
    loadAndWait(u"ITSM-5"_s);
    EXPECT_EQ(kind(), u"InsightDetailsScreenError"_s);
    EXPECT_TRUE(jira.requests().isEmpty());
}

} // namespace

} // namespace insight_details_test
