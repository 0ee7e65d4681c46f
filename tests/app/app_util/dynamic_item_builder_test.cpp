// Names, ids, value texts, icons and rows of picker items of every kind.

#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/field_item.h"
#include "app/core_widgets/fields/models/pending_field_items.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/app_service/active_account.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace dynamic_item_builder_test {

using namespace orvane;
using namespace orvane::app_util;
using namespace Qt::Literals::StringLiterals;

namespace {

using responses::fields_search_response::VisibleFieldNames;
using responses::jira_tempo_user_data_response::JiraTempoUser;
using responses::jira_user::Assignee;
using responses::jira_user::AvatarUrls;
using responses::jira_user::JiraUser;
using responses::project_meta_data::Issuetypes;
using responses::project_meta_data::ProjectMetaData;

using asset_management::bitbucket_repo_model::BitbucketRepo;
using asset_management::attribute_entrie_model::AttributeEntrie;
using asset_management::object_details_model::ReferencedObject;
using asset_management::object_model::AssetObject;
using asset_management::object_schema_model::ObjectSchema;
using asset_management::schema_objecttype_model::SchemaObjecttype;

using Item = std::variant<std::monostate, json::JsonValue, QString, ProjectMetaData, Issuetypes, VisibleFieldNames,
                          JiraUser, Assignee, JiraTempoUser, AssetObject, BitbucketRepo, SchemaObjecttype,
                          ObjectSchema, ReferencedObject, AttributeEntrie>;

// The Assets kinds of the type browser and the attribute filters.
SchemaObjecttype hostType()
{
    // Reads the item through the same fromJson that handles responses, so optional members are
    // filled the way they would be in use. The two icon sizes have different addresses, which
    // shows which one a rule picked. rightValue relies on the text being parsed successfully.
    const auto body = R"j({"id":"3","name":"Host","icon":{"id":"1","name":"Server","url16":"https://x/h16.png","url48":"https://x/h48.png"}})j";
    return json::parseWith(QByteArray(body), SchemaObjecttype::fromJson).rightValue();
}

ObjectSchema itSchema()
{
    // A schema has a name and a key but no icon, which makes it the Assets case for an empty image
    // address.
    const auto body = R"j({"id":"6","name":"IT Assets","objectSchemaKey":"ITA"})j";
    return json::parseWith(QByteArray(body), ObjectSchema::fromMap).rightValue();
}

ReferencedObject rackReference()
{
    // The icon sits one level down, inside objectType, so finding it proves that the lookup
    // follows the nested type. The id 42 and the object key IT-42 differ on purpose, so a test can
    // tell which one was used.
    const auto body = R"j({"id":"42","label":"Rack 7","objectKey":"IT-42","name":"Rack 7",
        "objectType":{"id":"4","name":"Rack","icon":{"id":"2","name":"Rack","url16":"https://x/r16.png","url48":"https://x/r48.png"}}})j";
    return json::parseWith(QByteArray(body), ReferencedObject::fromJson).rightValue();
}

AttributeEntrie rackEntry()
{
    // The raw value and the display value differ, so a row that showed the raw "42" would be
    // noticed.
    const auto body = R"j({"value":"42","displayValue":"Rack 7 (IT-42)","referencedType":true})j";
    return json::parseWith(QByteArray(body), AttributeEntrie::fromJson).rightValue();
}

AssetObject server()
{
    // The name holds an escaped ampersand and differs from the label. A row must therefore show
    // "Server & rack", which proves both that the name is chosen and that it is decoded.
    const auto body = R"j({"id":"41","label":"Server 1","objectKey":"IT-41","name":"Server &amp; rack",
        "objectType":{"id":"3","name":"Host","icon":{"id":"1","name":"Server","url16":"https://x/s16.png","url48":"https://x/s48.png"}}})j";
    return json::parseWith(QByteArray(body), AssetObject::fromJson).rightValue();
}

BitbucketRepo repository()
{
    // Only the name and a single avatar address are set; there is no set of sizes as with the Jira
    // users. That difference is what separates the two image lookups further down.
    BitbucketRepo r;
    r.name = u"orvane-app"_s;
    r.avatarUrl = u"https://bitbucket.example.org/orvane-app.png"_s;
    return r;
}

json::JsonValue record(const char *text)
{
    // A typing mistake in one of the JSON literals throws with the text in question, rather than
    // going on to rightValue on a failed parse.
    auto p = json::JsonValue::parse(QByteArray(text));
    if (p.isLeft())
        throw std::runtime_error(std::string("not JSON: ") + text);
    return p.rightValue();
}

AvatarUrls avatars(const QString &url48)
{
    // The 24-pixel address is fixed and differs from the given one, so a rule that took the
    // smaller picture would fail the comparison.
    AvatarUrls a;
    a.avatar48 = url48;
    a.avatar24 = u"https://jira.example.org/avatar24.png"_s;
    return a;
}

JiraUser dataCenterUser()
{
    // Name, key and display name are all different and no account id is set. The tests can thus
    // tell which member a rule used: the name for names and ids, the display name for rows.
    JiraUser u;
    u.name = u"jsmith"_s;
    u.key = u"JIRAUSER10100"_s;
    u.displayName = u"John Smith"_s;
    u.avatarUrls = avatars(u"https://jira.example.org/useravatar?avatarId=10122"_s);
    return u;
}

JiraTempoUser tempoUser()
{
    // Has both a name and an account id, and one plain avatar address in place of a set of sizes.
    // Name lookups give "tina", while value texts and rows give "Tina Tempo".
    JiraTempoUser t;
    t.name = u"tina"_s;
    t.accountId = u"5b10ac8d"_s;
    t.displayName = u"Tina Tempo"_s;
    t.avatarUrl = u"https://tempo.example.org/tina.png"_s;
    return t;
}

class DynamicItemBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        network::ActiveAccount a;
        a.baseUrl = u"https://jira.example.org"_s;
        network::CurrentAccount::set(a);
    }
    void TearDown() override { network::CurrentAccount::set(std::nullopt); }
};

// Used for names, ids and value texts alike. The linked-issue flag comes last and has a default,
// so most rows of the tables can leave it out.
struct TextCase {
    const char *name;
    Item item;
    QString expected;
    bool isLinkedIssue = false;
};

TEST_F(DynamicItemBuilderTest, names)
{
    // Holds an escaped ampersand, which must be decoded, and a tag, which must vanish without
    // leaving a blank: "Ops & Support".
    ProjectMetaData project;
    project.name = u"Ops &amp; <i>Support</i>"_s;
    // The value is set as well, so the expected "Team" shows that the display name is preferred to
    // the raw "cf[10010]".
    VisibleFieldNames jqlField;
    jqlField.value = u"cf[10010]"_s;
    jqlField.displayName = u"Team"_s;
    JiraUser cloudUser;
    cloudUser.accountId = u"5b10ac8d"_s;
    cloudUser.displayName = u"Jane Doe"_s;

    // Holds the summary as plain text and as HTML. Both the linked-issue search and the plain
    // search must end up with the same "ABC-1- Fix login".
    const char *picked = R"j({"key":"ABC-1","keyHtml":"ABC-1","summaryText":"Fix login","summary":"Fix <b>login</b>","img":"/images/icons/issuetypes/task.svg"})j";
    // The order for records is name, display name, value, label, key. An empty or null name gives
    // way to the display name, but an empty display name is final and hides the value. References
    // are decoded twice, "&amp;lt;" to "&lt;" to "<", and a tag that appears only through the
    // second decoding stays in the text. In the view template the opening line break with its
    // blanks shrinks to one blank, and the six blanks before "rack" shrink to two. Plain texts are
    // left alone, even if they look like HTML.
    const QList<TextCase> cases = {
        {"issue picker, linked-issue search", record(picked), u"ABC-1- Fix login"_s, true},
        {"issue picker, plain search", record(picked), u"ABC-1- Fix login"_s},
        {"summary only, HTML removed", record(R"j({"key":"ABC-2","summary":"<b>Bold</b> text"})j"), u"ABC-2- Bold text"_s},
        {"empty name falls back to the display name", record(R"j({"name":"","displayName":"Jane"})j"), u"Jane"_s},
        {"null name is present, display name after it", record(R"j({"name":null,"displayName":"Jane"})j"), u"Jane"_s},
        {"an empty display name wins over value", record(R"j({"displayName":"","value":"Option"})j"), QString()},
        {"value", record(R"j({"value":"Option A","id":"1"})j"), u"Option A"_s},
        {"label", record(R"j({"label":"Laptop","objectKey":"IT-1"})j"), u"Laptop"_s},
        {"key alone", record(R"j({"key":"ACC"})j"), u"ACC"_s},
        {"empty record", record("{}"), QString()},
        {"reference decoded twice", record(R"j({"name":"&amp;lt;"})j"), u"<"_s},
        {"numeric references", record(R"j({"name":"&amp;#60;b&amp;#x3e; caf&#233;"})j"), u"<b> caf\u00e9"_s},
        {"view template, blank runs shortened",
         record(R"j({"viewTemplate":"<div>\n  Server&nbsp;<b>A</b>      rack\n</div>"})j"), u" Server\u00a0A  rack"_s},
        {"a text stays as it is", u"&amp;lt;<b>x</b>"_s, u"&amp;lt;<b>x</b>"_s},
        {"a JSON text stays as it is", json::JsonValue::fromText(u"<b>x</b>"_s), u"<b>x</b>"_s},
        {"project, HTML removed", project, u"Ops & Support"_s},
        {"JQL field has no name: its display name", jqlField, u"Team"_s},
        {"Data Center user", dataCenterUser(), u"jsmith"_s},
        {"Cloud user without a name", cloudUser, u"Jane Doe"_s},
        {"Tempo user", tempoUser(), u"tina"_s},
        {"nothing", std::monostate{}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DynamicItemBuilder::checkTypeAndReturnName(c.item, c.isLinkedIssue), c.expected) << c.name;
}

TEST_F(DynamicItemBuilderTest, displayNames)
{
    // The result is optional because no display name and an empty one mean different things to the
    // caller.
    struct Case {
        const char *name;
        Item item;
        std::optional<QString> expected;
    };
    JiraTempoUser unnamed = tempoUser();
    unnamed.displayName.reset();
    // A displayName key decides by being there: with null the result is none although a name
    // follows, and with an empty text it is that empty text. Among name, value and label a null is
    // passed over, so {"name":null,"value":"V"} gives "V". A record with nothing but an id has no
    // display name.
    const QList<Case> cases = {
        {"display name", record(R"j({"displayName":"Jane","name":"jdoe"})j"), u"Jane"_s},
        {"empty display name is kept", record(R"j({"displayName":"","name":"jdoe"})j"), QString()},
        {"null display name: none, though named", record(R"j({"displayName":null,"name":"jdoe"})j"), std::nullopt},
        {"first set of name, value, label", record(R"j({"name":null,"value":"V","label":"L"})j"), u"V"_s},
        {"none", record(R"j({"id":"1"})j"), std::nullopt},
        {"text", u"plain"_s, u"plain"_s},
        {"user", dataCenterUser(), u"John Smith"_s},
        {"Tempo user without display name", unnamed, u"tina"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DynamicItemBuilder::checkTypeAndReturnDisplayName(c.item), c.expected) << c.name;
}

TEST_F(DynamicItemBuilderTest, idsAndValueTexts)
{
    ProjectMetaData project;
    project.id = u"10000"_s;
    JiraUser cloudUser;
    cloudUser.accountId = u"5b10ac8d"_s;
    // The first key present wins, in an order that puts name before account id, account id before
    // key, and object key before id. Being present is enough: a null label gives an empty id
    // although "41" follows. A numeric id is returned as text.
    const QList<TextCase> ids = {
        {"name before account id", record(R"j({"name":"jsmith","accountId":"5b10"})j"), u"jsmith"_s},
        {"account id before key", record(R"j({"accountId":"5b10","key":"k"})j"), u"5b10"_s},
        {"object key before id", record(R"j({"objectKey":"IT-1","id":"41"})j"), u"IT-1"_s},
        {"presence decides", record(R"j({"label":null,"id":"41"})j"), QString()},
        {"id alone", record(R"j({"id":"41"})j"), u"41"_s},
        {"numeric id", record(R"j({"id":41})j"), u"41"_s},
        {"project", project, u"10000"_s},
        {"Cloud user", cloudUser, u"5b10ac8d"_s},
        {"Data Center user", dataCenterUser(), u"jsmith"_s},
    };
    for (const auto &c : ids)
        EXPECT_EQ(DynamicItemBuilder::checkTypeAndReturnId(c.item), c.expected) << c.name;

    // Only the first entry of values is used. Here each tag and the non-breaking space turn into
    // one blank, so "<b>A</b>&nbsp;1" becomes " A  1"; the name rule above drops the tags and
    // keeps the non-breaking space. A record without values falls back to its id, so
    // {"id":"5","value":"Five"} gives "5" and not "Five".
    const QList<TextCase> values = {
        {"Elements Connect row", record(R"j({"id":"3","values":["<b>A</b>&nbsp;1","second"]})j"), u" A  1"_s},
        {"empty values", record(R"j({"id":"3","values":[]})j"), QString()},
        {"other record: its id", record(R"j({"id":"5","value":"Five"})j"), u"5"_s},
        {"text", u"x"_s, u"x"_s},
        {"Tempo user", tempoUser(), u"Tina Tempo"_s},
    };
    for (const auto &c : values)
        EXPECT_EQ(DynamicItemBuilder::checkTypeAndReturnValues(c.item), c.expected) << c.name;
}

TEST_F(DynamicItemBuilderTest, iconsByContentAndByKind)
{
    ProjectMetaData project;
    project.avatarUrls = avatars(u"https://jira.example.org/projectavatar?pid=10000"_s);
    Issuetypes type;
    type.iconUrl = u"https://jira.example.org/images/icons/issuetypes/bug.svg"_s;
    Assignee assignee;
    assignee.avatarUrls = avatars(u"https://jira.example.org/useravatar?ownerId=jane"_s);
    VisibleFieldNames jqlField;
    jqlField.displayName = u"Team"_s;

    // Holds two expected addresses because the two lookups follow different rules for some kinds.
    struct Case {
        const char *name;
        Item item;
        QString byContent; // getImageURL
        QString byKind;    // buildImageUrlBasedOnClassType
    };
    const QString a48 = u"https://jira.example.org/useravatar?avatarId=10122"_s;
    // The columns differ for the Tempo user and the Bitbucket repository: their single avatar
    // address is found by kind but not by content. In a record iconUrl comes before the avatars,
    // and the 48-pixel size is taken. A text counts only if it contains an img tag, escaped or
    // not, and the first one wins; a bare address gives nothing. Missing icons and avatars of the
    // wrong shape give an empty address instead of an error.
    const QList<Case> cases = {
        {"icon URL first", record(R"j({"iconUrl":"https://x/i.png","avatarUrls":{"48x48":"https://x/a.png"}})j"),
         u"https://x/i.png"_s, u"https://x/i.png"_s},
        {"avatar URLs", record(R"j({"avatarUrls":{"48x48":"https://x/a.png"}})j"), u"https://x/a.png"_s, u"https://x/a.png"_s},
        {"issue picker image on the site", record(R"j({"key":"ABC-1","img":"/images/icons/issuetypes/task.svg"})j"),
         u"https://jira.example.org/images/icons/issuetypes/task.svg"_s,
         u"https://jira.example.org/images/icons/issuetypes/task.svg"_s},
        {"request type icon", record(R"j({"icon":{"id":"1","_links":{"iconUrls":{"48x48":"https://x/rt48.png"}}}})j"),
         u"https://x/rt48.png"_s, u"https://x/rt48.png"_s},
        {"icon without URLs", record(R"j({"icon":{"id":"1"}})j"), QString(), QString()},
        {"avatar URLs of a wrong shape", record(R"j({"avatarUrls":"https://x/a.png"})j"), QString(), QString()},
        {"first img of HTML", u"<p><img src=\"one.png\"> <img src=\"two.png\"></p>"_s, u"one.png"_s, u"one.png"_s},
        {"escaped HTML", u"&lt;img src=&quot;e.png&quot;&gt;"_s, u"e.png"_s, u"e.png"_s},
        {"plain URL text", u"https://x/plain.png"_s, QString(), QString()},
        {"Data Center user", dataCenterUser(), a48, a48},
        {"assignee", assignee, u"https://jira.example.org/useravatar?ownerId=jane"_s,
         u"https://jira.example.org/useravatar?ownerId=jane"_s},
        {"Tempo user", tempoUser(), QString(), u"https://tempo.example.org/tina.png"_s},
        {"project", project, u"https://jira.example.org/projectavatar?pid=10000"_s,
         u"https://jira.example.org/projectavatar?pid=10000"_s},
        {"issue type", type, u"https://jira.example.org/images/icons/issuetypes/bug.svg"_s,
         u"https://jira.example.org/images/icons/issuetypes/bug.svg"_s},
        {"JQL field", jqlField, QString(), QString()},
        {"Assets object", server(), u"https://x/s48.png"_s, u"https://x/s48.png"_s},
        {"Bitbucket repository", repository(), QString(), u"https://bitbucket.example.org/orvane-app.png"_s},
        {"Assets object type", hostType(), u"https://x/h48.png"_s, u"https://x/h48.png"_s},
        {"Assets schema", itSchema(), QString(), QString()},
        {"referenced Assets object", rackReference(), u"https://x/r48.png"_s, u"https://x/r48.png"_s},
        {"attribute value", rackEntry(), QString(), QString()},
        {"object type without an icon", SchemaObjecttype{}, QString(), QString()},
        {"nothing", std::monostate{}, QString(), QString()},
    };
    // EXPECT keeps the loop going after a failure, and the case name tells which item and which
    // lookup went wrong.
    for (const auto &c : cases) {
        EXPECT_EQ(DynamicItemBuilder::getImageURL(c.item), c.byContent) << c.name;
        EXPECT_EQ(DynamicItemBuilder::buildImageUrlBasedOnClassType(c.item), c.byKind) << c.name;
    }
}

TEST_F(DynamicItemBuilderTest, rows)
{
    // The line break in the name has to become a blank, because this row is expected to hold its
    // text on one line.
    ProjectMetaData project;
    project.name = u"Operations\nand support"_s;
    project.avatarUrls = avatars(u"https://x/p48.png"_s);
    Issuetypes type;
    type.name = u"Bug"_s;
    type.iconUrl = u"https://x/bug.png"_s;
    VisibleFieldNames jqlField;
    jqlField.displayName = u"Team"_s;

    // The expected row is an aggregate, so members that a case leaves out keep their defaults and
    // are still compared.
    struct Case {
        const char *name;
        Item item;
        DynamicItemRow expected;
        bool isLinkedIssue = false;
    };
    // Rows prefer the display name, so the user record shows "John Smith" where the name rule
    // would pick "jsmith". An empty display name gives way to the name and not to the value, and a
    // record with just an id shows that id. The disabled key hides a row when it is true and also
    // when it is null; false leaves the row visible. A hidden row is expected to carry no text or
    // image. The Assets kinds and the repository share one fallback picture, while projects, issue
    // types and JQL fields have expectations of their own.
    const QList<Case> cases = {
        {"project", project, {u"Operations and support"_s, u"https://x/p48.png"_s, RowFallbackImage::Projects, 1, true}},
        {"issue type", type, {u"Bug"_s, u"https://x/bug.png"_s, RowFallbackImage::DefaultIssueType, 1, true}},
        {"JQL field", jqlField, {u"Team"_s, QString(), RowFallbackImage::Projects, 1, true}},
        {"user record", record(R"j({"name":"jsmith","displayName":"John Smith","avatarUrls":{"48x48":"https://x/a.png"}})j"),
         {u"John Smith"_s, u"https://x/a.png"_s}},
        {"empty display name: the name", record(R"j({"displayName":"","value":"x","name":"n"})j"), {u"n"_s}},
        {"nothing but an id: the value text", record(R"j({"id":"7"})j"), {u"7"_s}},
        {"linked-issue search", record(R"j({"key":"ABC-1","summaryText":"Fix login","img":"/i/task.svg"})j"),
         {u"ABC-1- Fix login"_s, u"https://jira.example.org/i/task.svg"_s}, true},
        {"Tempo user", tempoUser(), {u"Tina Tempo"_s, u"https://tempo.example.org/tina.png"_s}},
        {"disabled", record(R"j({"value":"Old","disabled":true})j"), {.hidden = true}},
        {"disabled null", record(R"j({"value":"Old","disabled":null})j"), {.hidden = true}},
        {"disabled false", record(R"j({"value":"Current","disabled":false})j"), {u"Current"_s}},
        {"text", u"Free text"_s, {u"Free text"_s}},
        {"Assets object", server(), {u"Server & rack"_s, u"https://x/s48.png"_s, RowFallbackImage::DefaultItem}},
        {"Bitbucket repository", repository(),
         {u"orvane-app"_s, u"https://bitbucket.example.org/orvane-app.png"_s, RowFallbackImage::DefaultItem}},
        {"Assets object type", hostType(), {u"Host"_s, u"https://x/h48.png"_s, RowFallbackImage::DefaultItem}},
        {"Assets schema", itSchema(), {u"IT Assets"_s, QString(), RowFallbackImage::DefaultItem}},
        {"referenced Assets object", rackReference(), {u"Rack 7"_s, u"https://x/r48.png"_s, RowFallbackImage::DefaultItem}},
        {"attribute value: its display value", rackEntry(), {u"Rack 7 (IT-42)"_s, QString(), RowFallbackImage::DefaultItem}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DynamicItemBuilder::rowOf(c.item, c.isLinkedIssue), c.expected) << c.name;
}

TEST_F(DynamicItemBuilderTest, assetsKindsTravelAsFieldItemsAndReadBackAsTheirRecords)
{
    // The select editors send a chosen item's record: a schema's map, not its text form.
    const fields::FieldItem schema(itSchema());
    // Writing a field item has to give the record itself. Were it a text, the check for an object
    // would stop the test before its members are read.
    const json::JsonValue written = fields::fieldItemToJson(schema);
    ASSERT_TRUE(written.node().isObject());
    EXPECT_EQ(written.node().optText("objectSchemaKey"), u"ITA"_s);
    const fields::FieldItem reference(rackReference());
    EXPECT_EQ(fields::fieldItemToJson(reference).node().optText("objectKey"), u"IT-42"_s);
    // The item holds a typed object and not a JSON value, so there is no JSON to point to, even
    // though the item can be written as JSON.
    EXPECT_EQ(fields::fieldItemJson(reference), nullptr);
    // The rules see the typed item inside the field item.
    EXPECT_EQ(DynamicItemBuilder::rowOf(reference).iconUrl, u"https://x/r48.png"_s);
    // A field item goes through the same rules as the bare type, so the display value is found
    // through the wrapper as well.
    EXPECT_EQ(DynamicItemBuilder::checkTypeAndReturnName(fields::FieldItem(rackEntry())), u"Rack 7 (IT-42)"_s);
}

// Object types travel as field items in the object form's type select: the
// sheet's rows come from the typed item, so they show the type's icon.
TEST_F(DynamicItemBuilderTest, objectTypesAsFieldItemsShowTheirOwnIcon)
{
    // Clears the whole icon here and just its 48-pixel address in the next item. Both must lead to
    // an empty image address, with no switch to the 16-pixel one that the second still has.
    SchemaObjecttype iconless = hostType();
    iconless.icon.reset();
    SchemaObjecttype noUrl = hostType();
    noUrl.icon->url48.reset();
    struct Case {
        const char *name;
        SchemaObjecttype type;
        DynamicItemRow row;
    };
    const QList<Case> cases = {
        {"with its icon", hostType(), {u"Host"_s, u"https://x/h48.png"_s, RowFallbackImage::DefaultItem}},
        {"without an icon", iconless, {u"Host"_s, QString(), RowFallbackImage::DefaultItem}},
        {"an icon without its 48-pixel URL", noUrl, {u"Host"_s, QString(), RowFallbackImage::DefaultItem}},
    };
    // The row and both image lookups must agree for the wrapped type, and the id must stay "3"
    // whether or not there is an icon.
    for (const auto &c : cases) {
        const fields::FieldItem item(c.type);
        EXPECT_EQ(DynamicItemBuilder::rowOf(item), c.row) << c.name;
        EXPECT_EQ(DynamicItemBuilder::buildImageUrlBasedOnClassType(item), c.row.iconUrl) << c.name;
        EXPECT_EQ(DynamicItemBuilder::getImageURL(item), c.row.iconUrl) << c.name;
        EXPECT_EQ(DynamicItemBuilder::checkTypeAndReturnId(item), u"3"_s) << c.name;
    }
}

// Two field items of the same object type are equal, of different ones not:
// every member counts, and so do the children and their subtrees.
TEST_F(DynamicItemBuilderTest, objectTypeFieldItemsCompareMemberByMember)
{
    // Checked at compile time: if one of the types lost its equality operator, the build would
    // stop here with this message.
    static_assert(QTypeTraits::has_operator_equal_v<fields::FieldItem>,
                  "lists of field items compare with Qt's list equality");
    static_assert(QTypeTraits::has_operator_equal_v<SchemaObjecttype>);

    // Makes a small type with nothing but an id and a name, enough to tell the children of the
    // tree apart.
    const auto node = [](const char *id, const char *name) {
        SchemaObjecttype t;
        t.id = QString::fromLatin1(id);
        t.name = QString::fromLatin1(name);
        return t;
    };
    // Gives the members that are changed below a definite value first. Without that, a change that
    // resets a member, such as updated, would leave the copy equal and its case would fail.
    SchemaObjecttype base = hostType();
    base.workspaceId = u"ws"_s;
    base.globalId = u"ws:3"_s;
    base.type = 0;
    base.position = 1;
    base.created = u"2026-01-10"_s;
    base.updated = u"2026-03-02"_s;
    base.objectCount = 12;
    base.objectSchemaId = u"6"_s;
    base.parentObjectTypeId = u"1"_s;
    base.inherited = false;
    base.abstractObjectType = false;
    base.parentObjectTypeInherited = false;
    // Builds two levels below the base: Dock with its child Port, and beside it Blade. The changes
    // below address them by position, children[0].children[0] being Port and children[1] being
    // Blade, so the order here matters.
    SchemaObjecttype dock = node("4", "Dock");
    dock.hasChildren = true;
    dock.children = {node("5", "Port")};
    base.hasChildren = true;
    base.children = {dock, node("6", "Blade")};

    // The second item is made from a separate copy, so equality has to come from the contents and
    // not from the same object.
    EXPECT_EQ(fields::FieldItem(base), fields::FieldItem(SchemaObjecttype(base)));

    using Change = std::function<void(SchemaObjecttype &)>;
    // Each entry changes a single aspect, so a member forgotten in the comparison fails under its
    // own name. The entries for the children cover a changed name, a change two levels down, a
    // different count, another order and an empty list. When the type gains a member, it needs a
    // value in the base and an entry here.
    const QList<std::pair<const char *, Change>> changes = {
        {"workspace", [](auto &t) { t.workspaceId = u"other"_s; }},
        {"global id", [](auto &t) { t.globalId.reset(); }},
        {"id", [](auto &t) { t.id = u"33"_s; }},
        {"name", [](auto &t) { t.name = u"Hosts"_s; }},
        {"type", [](auto &t) { t.type = 1; }},
        {"icon URL", [](auto &t) { t.icon->url48 = u"https://x/other48.png"_s; }},
        {"no icon", [](auto &t) { t.icon.reset(); }},
        {"position", [](auto &t) { t.position = 2; }},
        {"created", [](auto &t) { t.created = u"2026-01-11"_s; }},
        {"updated", [](auto &t) { t.updated.reset(); }},
        {"object count", [](auto &t) { t.objectCount = 13; }},
        {"schema", [](auto &t) { t.objectSchemaId = u"7"_s; }},
        {"parent", [](auto &t) { t.parentObjectTypeId.reset(); }},
        {"inherited", [](auto &t) { t.inherited = true; }},
        {"abstract", [](auto &t) { t.abstractObjectType = true; }},
        {"parent inherited", [](auto &t) { t.parentObjectTypeInherited.reset(); }},
        {"child mark", [](auto &t) { t.hasChildren = false; }},
        {"a child's name", [](auto &t) { t.children[1].name = u"Blades"_s; }},
        {"a grandchild's id", [](auto &t) { t.children[0].children[0].id = u"55"_s; }},
        {"one child fewer", [](auto &t) { t.children.removeLast(); }},
        {"one child more", [&node](auto &t) { t.children.append(node("7", "Spare")); }},
        {"children reordered", [](auto &t) { t.children.swapItemsAt(0, 1); }},
        {"no children", [](auto &t) { t.children.clear(); }},
    };
    for (const auto &[name, change] : changes) {
        // Works on a new copy for each change. Otherwise the changes would add up, and one
        // difference that is noticed would hide a later one that is not.
        SchemaObjecttype other = base;
        change(other);
        EXPECT_NE(fields::FieldItem(base), fields::FieldItem(other)) << name;
        EXPECT_FALSE(base == other) << name;
    }
    // The record of a type is another kind of item than the type.
    EXPECT_NE(fields::FieldItem(hostType()), fields::FieldItem(hostType().toJson()));

    // Lists: Qt's list equality over the items, in order.
    const fields::FieldItems list{fields::FieldItem(base), fields::FieldItem(hostType()), fields::FieldItem(itSchema())};
    EXPECT_EQ(list, (fields::FieldItems{fields::FieldItem(SchemaObjecttype(base)), fields::FieldItem(hostType()),
                                        fields::FieldItem(itSchema())}));
    // The same three items with the first two exchanged: order counts.
    EXPECT_NE(list, (fields::FieldItems{fields::FieldItem(hostType()), fields::FieldItem(base),
                                        fields::FieldItem(itSchema())}));
    // The first two items match, so the difference in length alone has to make the lists unequal.
    EXPECT_NE(list, list.first(2));
    // Changes the name of a grandchild, Port to Ports, to show that a difference deep in one item
    // also makes the list around it unequal.
    SchemaObjecttype renamedChild = base;
    renamedChild.children[0].children[0].name = u"Ports"_s;
    EXPECT_NE(list, (fields::FieldItems{fields::FieldItem(renamedChild), fields::FieldItem(hostType()),
                                        fields::FieldItem(itSchema())}));
    // The type lists of the browser's states compare the same way.
    EXPECT_EQ(QList<SchemaObjecttype>({base, hostType()}), QList<SchemaObjecttype>({base, hostType()}));
    EXPECT_NE(QList<SchemaObjecttype>({base, hostType()}), QList<SchemaObjecttype>({renamedChild, hostType()}));
}

// The type select keeps its candidates as typed items, hands them to a waiting
// editor unchanged, and a picked type's value reads back as that type.
TEST_F(DynamicItemBuilderTest, objectTypesRoundTripThroughTheTypeSelect)
{
    // Starts from the host type, so the icon is kept, and then sets further members. The id and
    // the name differ from the first candidate, so a mix-up of the two would be seen.
    SchemaObjecttype laptops = hostType();
    laptops.id = u"23"_s;
    laptops.name = u"Laptops"_s;
    laptops.objectSchemaId = u"6"_s;
    laptops.parentObjectTypeId = u"20"_s;
    laptops.inherited = false;
    // The second candidate is the one picked below, which rules out code that just hands back the
    // first entry.
    const fields::FieldItems candidates{fields::FieldItem(hostType()), fields::FieldItem(laptops)};

    fields::SelectFieldSettings settings;
    settings.items = candidates;
    settings.valueType = FieldValueTypeEnum::ObjectType;
    const fields::SelectFieldModel model(u"objectType"_s, settings);
    // Checked with ASSERT because the lines below read the entry at index 1.
    ASSERT_EQ(model.items(), candidates);
    // The candidate must still be held as a typed object. As a bare record it would be another
    // kind of item, as the comparison test above shows.
    EXPECT_TRUE(std::holds_alternative<SchemaObjecttype>(model.items().at(1)));
    EXPECT_EQ(DynamicItemBuilder::rowOf(model.items().at(1)).iconUrl, u"https://x/h48.png"_s);

    // Items that are handed over ready must be there at once, without waiting for a load.
    const auto pending = fields::PendingFieldItems::ready(candidates);
    ASSERT_TRUE(pending->items());
    EXPECT_EQ(*pending->items(), candidates);

    // The value must read back as the same type on both kinds of site, so the flag may not change
    // what is sent for an object type.
    for (bool isCloud : {true, false}) {
        const auto value = fields::chosenItemServerValue(model.items().at(1), model.valueType, std::nullopt,
                                                         FieldType::SelectField, isCloud);
        ASSERT_TRUE(value) << isCloud;
        // Wraps the type that was read back, so it can be compared with the original candidate.
        // Equality here means that the id, name, icon, schema, parent and inherited members all
        // survive being written and read.
        EXPECT_EQ(fields::FieldItem(SchemaObjecttype::fromJson(value->node())), model.items().at(1)) << isCloud;
    }
    // The children never travel: a type read back from its value starts without them.
    SchemaObjecttype parent = laptops;
    // Sets the child mark together with a child. The type read back equals laptops, which has
    // neither, so the mark is not carried either.
    parent.hasChildren = true;
    parent.children = {hostType()};
    const auto read = SchemaObjecttype::fromJson(fields::fieldItemToJson(fields::FieldItem(parent)).node());
    EXPECT_EQ(read, laptops);
    EXPECT_NE(read, parent);
}

TEST_F(DynamicItemBuilderTest, rowBuilderHandsTheTappedItemBack)
{
    // The middle item is disabled and must turn into a hidden row that keeps its place, so that
    // row numbers still match item numbers. The last one has a key but no id, so its key stands in
    // as the id.
    const QList<Item> items = {record(R"j({"value":"A","id":"1"})j"), record(R"j({"value":"B","disabled":true})j"),
                               record(R"j({"key":"ABC-1","summaryText":"Fix"})j")};
    QList<QString> tapped;
    // The callback gets the original item and not the row, and the test notes its id. The closing
    // true switches the rows to the linked-issue text, seen below as "ABC-1- Fix".
    const auto rows = DynamicItemBuilder::buildDynamicItemBuilder<Item>(
        items, [&tapped](const Item &item) { tapped << DynamicItemBuilder::checkTypeAndReturnId(item); }, true);
    // The hidden item is counted too, and the count must be right before row 2 is read.
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.row(2).text, u"ABC-1- Fix"_s);
    EXPECT_TRUE(rows.row(1).hidden);
    rows.tap(0);
    rows.tap(1); // hidden: no tap
    rows.tap(2);
    rows.tap(3); // past the end
    // Four taps lead to two calls, in the order of tapping: the hidden row and the index past the
    // end are ignored without an error.
    EXPECT_EQ(tapped, (QList<QString>{u"1"_s, u"ABC-1"_s}));
}

} // namespace

} // namespace dynamic_item_builder_test
