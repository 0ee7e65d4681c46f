// Which builder every field kind goes to, with which settings, on which forms
// and sites.

#include "app/app_util/handle_fields_screen/field_dispatch.h"

#include <gtest/gtest.h>

namespace field_dispatch_test {

using namespace orvane;
using namespace orvane::app_util;
using namespace Qt::Literals::StringLiterals;

namespace {

using responses::create_meta_response::SingleIssueField;
using Api = FieldApiTypeEnum;
using Value = FieldValueTypeEnum;

// Expected URLs are built by appending paths that begin with a slash, so this value has none at
// its end. The host is also spelled out in the autoComplete literals of this file, which are plain
// char strings and do not follow this constant; change them together or the expected URLs stop
// matching.
const QString kBase = u"https://jira.example.org"_s;

// A field of the kind; `extra` holds further members ending in a comma.
SingleIssueField field(const QString &key, const char *extra = "",
                       const char *autoComplete = "https://jira.example.org/rest/api/2/user/picker?issueKey=null&query=")
{
    // The colon decides which schema member carries the key. "summary" gives "system":"summary",
    // while "com.pyxis.greenhopper.jira:gh-sprint" gives "custom" with the whole string, so a test
    // key has to be written in full, prefix included.
    const bool system = !key.contains(u':');
    // The id customfield_7 is fixed for each field made here, which is why the expected group
    // picker URL contains fieldId=customfield_7.
    QByteArray text = "{\"fieldId\":\"customfield_7\",\"name\":\"Field\",\"autoCompleteUrl\":\"";
    text += autoComplete;
    text += "\",";
    // The extra members go in just before the schema, so the text must be empty or end in a comma
    // for the JSON to stay valid. It should not bring its own "schema", since the object would
    // then hold that member twice.
    text += extra;
    text += "\"schema\":{\"type\":\"any\",\"";
    text += system ? "system" : "custom";
    text += "\":\"" + key.toUtf8() + "\"}}";
    // The field goes through the real JSON reader instead of being filled in by hand, so the cases
    // also cover how the members are read. Taking the right value presumes that parsing succeeded.
    return json::parseWith(text, SingleIssueField::fromJson).rightValue();
}

// The baseline for both dispatch tests. The screen, sub-task, cloud and request type flags keep
// their defaults, and tests change them on their own copy. The ids differ from one another, so a
// mix-up shows in the URLs: project 10000, key OPS, issue type 10002.
DispatchContext context()
{
    DispatchContext c;
    c.baseUrl = kBase;
    c.projectId = u"10000"_s;
    c.projectKey = u"OPS"_s;
    c.issueContextId = u"10002"_s;
    c.assignToMeText = u"Assign to me"_s;
    return c;
}

// Analytics and guarded stay at their defaults here, so a row that uses this helper alone also
// expects those defaults from the dispatcher. Rows that want other values set them afterwards or
// go through app().
FieldDispatch expect(FieldBuilder builder, FieldBuildSettings settings = {})
{
    FieldDispatch d;
    d.builder = builder;
    d.settings = std::move(settings);
    return d;
}

// With no arguments this describes a plain list: no value kind, no API, an empty URL and local
// search on. The parameters are positional, so a row that gives a URL must state local search too;
// most such rows pass false, but the vp-origin rows pass true with a URL.
FieldBuildSettings select(std::optional<Value> value = std::nullopt, std::optional<Api> api = std::nullopt,
                          bool local = true, QString url = QString(), FieldType type = FieldType::SelectField)
{
    FieldBuildSettings s;
    s.valueType = value;
    s.apiType = api;
    s.localSearch = local;
    s.url = std::move(url);
    s.fieldType = type;
    return s;
}

// Only the default field type differs from select(). The labels rows override even that with
// LabelField.
FieldBuildSettings multi(std::optional<Value> value = std::nullopt, std::optional<Api> api = std::nullopt,
                         bool local = true, QString url = QString(), FieldType type = FieldType::MultiSelectField)
{
    return select(value, api, local, std::move(url), type);
}

// Settings for the MultiUserPicker rows. Unlike select(), it leaves fieldType at the struct's
// default and turns local search off, and its arguments come in another order: API, URL, value
// kind.
FieldBuildSettings picker(Api api, QString url, Value value)
{
    FieldBuildSettings s;
    s.apiType = api;
    s.url = std::move(url);
    s.valueType = value;
    s.localSearch = false;
    return s;
}

// Changes a copy and returns it, so flags that have no helper parameter can be set within one
// expression. The change is a plain function pointer, so only lambdas without captures can be
// passed.
FieldBuildSettings with(FieldBuildSettings s, void (*change)(FieldBuildSettings &))
{
    change(s);
    return s;
}

// For rows that expect an analytics event. The guarded argument has no default, so each row has to
// state it: the reference-multi Insight row expects false, the other Insight rows expect true.
FieldDispatch app(FieldBuilder builder, AnalyticsEventKey key, bool guarded, FieldBuildSettings s = {})
{
    FieldDispatch d = expect(builder, std::move(s));
    d.analytics = key;
    d.guarded = guarded;
    return d;
}

// One row of the table. It is filled by position with braces, so a row that overrides autoComplete
// must pass "" for extra first, as the labels rows do. The char pointers refer to string literals,
// which outlive the table.
struct Case {
    QString key;
    // A row that gives {} here expects a default FieldDispatch; issuetype, comment and the unknown
    // key are such rows.
    FieldDispatch expected;
    const char *extra = "";
    // The loop passes this member explicitly, so it is this default, not the one of field(), that
    // applies to the table. Both hold the same URL and should stay equal.
    const char *autoComplete = "https://jira.example.org/rest/api/2/user/picker?issueKey=null&query=";
};

// Compares the whole dispatch result under the baseline context, so a wrong flag, URL or event
// fails a row just as a wrong builder does. Variants that depend on the form or site belong in the
// next test.
TEST(FieldDispatchTest, everyKindGoesToItsBuilder)
{
    const QString cf = u"com.atlassian.jira.plugin.system.customfieldtypes:"_s;
    const QString rlabs = u"com.riadalabs.jira.plugins.insight:"_s;
    const QString connect = u"com.atlassian.plugins.atlassian-connect-plugin:"_s;
    const QString nfeed = u"com.valiantys.jira.plugins.SQLFeed:"_s;
    // Joins the field's own id with the project and issue type of the context: customfield_7,
    // 10000 and 10002. The single and multiple group pickers share it.
    const QString groups = kBase + u"/rest/api/2/groupuserpicker?fieldId=customfield_7&projectId=10000&issueTypeId=10002&query="_s;
    // Equal to the default autoComplete text of the test field: user pickers are expected to keep
    // that URL as it came, issueKey=null included.
    const QString userUrl = kBase + u"/rest/api/2/user/picker?issueKey=null&query="_s;
    const auto dateTime = with({}, [](FieldBuildSettings &s) { s.isDateTime = true; });
    const auto number = with({}, [](FieldBuildSettings &s) { s.isNumber = true; });
    // Decimal fields need both flags, since isFloat comes in addition to isNumber. The time fields
    // and workratio expect isNumber alone.
    const auto decimal = with({}, [](FieldBuildSettings &s) { s.isNumber = s.isFloat = true; });
    // This flag is what separates the older Insight object rows from the reference and
    // default-object rows, which expect the same builder, event and guard without it.
    const auto legacy = with({}, [](FieldBuildSettings &s) { s.legacyObject = true; });
    // Shared by the six SQLFeed rows, which expect identical results whatever type their key
    // names.
    const auto ec = app(FieldBuilder::ElementConnect, AnalyticsEventKey::elementConnectCreatePageField, true);
    // The assignee is the user field whose URL is not kept: the field comes with issueKey=null,
    // but project=OPS is expected in its place, taken from the project key of the context. The
    // reporter row, with the same input, expects the original URL.
    auto assignee = select(Value::User, Api::GetUsers, false, kBase + u"/rest/api/2/user/picker?project=OPS&query="_s);
    assignee.needActionLabel = true;
    // Must equal assignToMeText in context(), because the label is expected to be handed through
    // from there.
    assignee.actionLabelText = u"Assign to me"_s;
    // Local search stays on although an API type is set, because the on and off items need no URL
    // here.
    auto checkbox = select(Value::StringValue, Api::Switch);
    checkbox.onOffItems = true;
    // Built without app(), so guarded keeps its default. The multi and single vLinks rows differ
    // only in the multiple flag.
    auto vlinksMulti = expect(FieldBuilder::Vlinks, with({}, [](FieldBuildSettings &s) { s.multiple = true; }));
    vlinksMulti.analytics = AnalyticsEventKey::vLinksCreatePageField;
    auto vlinksSingle = expect(FieldBuilder::Vlinks);
    vlinksSingle.analytics = AnalyticsEventKey::vLinksCreatePageField;

    // Rows are independent, so their order has no meaning. Two pairs pin input variants. The
    // vp-origin rows give issuetypes once as an object with id 10105 and once as the bare string
    // "10106"; both ids must reach the URL, in place of the context's 10002. The labels rows give
    // one URL with "labels/null/suggest" and one with "labels/suggest", and both must end as the
    // latter.
    const QList<Case> cases = {
        {u"issuetype"_s, {}},
        {u"resolution"_s, expect(FieldBuilder::Select, select())},
        {u"security"_s, expect(FieldBuilder::Select, select())},
        {u"com.googlecode.jira-suite-utilities:locationselect"_s, expect(FieldBuilder::Select, select())},
        {u"com.deniz.jira.customfields:single-select"_s, expect(FieldBuilder::Select, select())},
        {cf + u"project"_s, expect(FieldBuilder::Select, select())},
        {u"com.sourcesense.jira.plugin.cascadingselect:multi-level-cascading-select"_s,
         app(FieldBuilder::MultiLevelCascade, AnalyticsEventKey::multiLevelsCascadeCreatePageField, false)},
        {cf + u"select"_s, expect(FieldBuilder::Select, select())},
        {u"com.atlassian.jira.plugins.cmdb:cmdb-object-cftype"_s,
         app(FieldBuilder::CloudInsight, AnalyticsEventKey::insightFieldCreatePageField, true)},
        {rlabs + u"rlabs-customfield-object-reference-multi"_s,
         app(FieldBuilder::InsightReferenceMulti, AnalyticsEventKey::insightFieldCreatePageField, false,
             with({}, [](FieldBuildSettings &s) { s.newInsight = true; }))},
        {rlabs + u"rlabs-customfield-object-multi"_s,
         app(FieldBuilder::InsightObject, AnalyticsEventKey::insightFieldCreatePageField, true, legacy)},
        {rlabs + u"rlabs-customfield-default-object"_s,
         app(FieldBuilder::InsightObject, AnalyticsEventKey::insightFieldCreatePageField, true)},
        {nfeed + u"com.valiantys.jira.plugins.sqlfeed.user.customfield.type"_s, ec},
        {nfeed + u"nfeed-standard-customfield-type"_s, ec},
        {nfeed + u"com.valiantys.jira.plugins.sqlfeed.customfield.type"_s, ec},
        {nfeed + u"nfeed-date-customfield-type"_s, ec},
        {nfeed + u"nfeed-datetime-customfield-type"_s, ec},
        {nfeed + u"nfeed-unplugged-customfield-type"_s, ec},
        {rlabs + u"rlabs-customfield-object"_s,
         app(FieldBuilder::InsightObject, AnalyticsEventKey::insightFieldCreatePageField, true, legacy)},
        {rlabs + u"rlabs-customfield-object-reference"_s,
         app(FieldBuilder::InsightObject, AnalyticsEventKey::insightFieldCreatePageField, true)},
        {cf + u"version"_s, expect(FieldBuilder::Select, select(std::nullopt, Api::GetVersions))},
        {u"net.veniture.jira.vLinks:vLinks-single-cf"_s, vlinksSingle},
        {u"net.veniture.jira.vLinks:vLinks-multi-cf"_s, vlinksMulti},
        {connect + u"net.veniture.jira.vLinks__native-field-vLinks-4th4d6"_s,
         expect(FieldBuilder::Select, select(Value::StringValue))},
        {connect + u"io.tempo.jira__team"_s, expect(FieldBuilder::Select, select(Value::IntegerValue))},
        {connect + u"io.tempo.jira__account"_s, expect(FieldBuilder::Select, select(Value::IntegerValue))},
        {u"com.deniz.jira.customfields:cf-checkbox"_s, expect(FieldBuilder::Select, checkbox)},
        {cf + u"userpicker"_s, expect(FieldBuilder::Select, select(Value::User, Api::GetCustomUser, false, userUrl))},
        {u"com.atlassian.servicedesk:sd-request-participants"_s,
         expect(FieldBuilder::MultiUserPicker,
                picker(Api::GetCustomUser,
                       kBase + u"/rest/servicedesk/1/servicedesk/sd-user-search/participants?projectId=10000&query="_s,
                       Value::RequestParticipant))},
        {cf + u"people"_s, expect(FieldBuilder::Select, select(Value::People, Api::GetCustomUser, false, userUrl))},
        {cf + u"multigrouppicker"_s,
         expect(FieldBuilder::MultiSelect, multi(Value::User, Api::GetGroups, false, groups))},
        {cf + u"multiuserpicker"_s, expect(FieldBuilder::MultiUserPicker, picker(Api::GetUsers, userUrl, Value::User))},
        {u"com.atlassian.servicedesk:sd-customer-organizations"_s,
         expect(FieldBuilder::MultiUserPicker,
                picker(Api::GetOrganization, kBase + u"/rest/servicedesk/1/organisations/project/10000/search?&query="_s,
                       Value::Organization))},
        {u"com.tempoplugin.tempo-accounts:accounts.customfield"_s,
         expect(FieldBuilder::Select, select(Value::StringValue, Api::GetAccounts, false))},
        {u"com.tempoplugin.tempo-teams:team.customfield"_s,
         expect(FieldBuilder::Select, select(Value::StringValue, Api::GetTeams, false))},
        {cf + u"grouppicker"_s, expect(FieldBuilder::Select, select(Value::User, Api::GetGroups, false, groups))},
        {u"com.keplertechnologies.SQLCustomfield:sql-customfield"_s,
         expect(FieldBuilder::Select, select(Value::StringValue, Api::GetCustomFieldData))},
        {u"com.pyxis.greenhopper.jira:gh-epic-link"_s,
         expect(FieldBuilder::Select, select(Value::StringValue, Api::GetEpics, false,
                                             kBase + u"/rest/greenhopper/1.0/epics?maxResults=50&searchQuery="_s))},
        {u"com.pyxis.greenhopper.jira:gh-sprint"_s,
         expect(FieldBuilder::Select,
                select(Value::StringValue, Api::GetSprints, false,
                       kBase + u"/rest/greenhopper/1.0/sprint/picker?excludeCompleted=false&query="_s, FieldType::Sprint))},
        {u"com.atlassian.servicedesk:vp-origin"_s,
         expect(FieldBuilder::Select,
                select(Value::CustomerRequest, Api::GetRequestType, true,
                       kBase + u"/rest/servicedesk/1/servicedesk/request/create/10000/10105/request-types"_s)),
         "\"issuetypes\":{\"id\":\"10105\",\"name\":\"Service request\"},"},
        {u"com.atlassian.servicedesk:vp-origin"_s,
         expect(FieldBuilder::Select,
                select(Value::CustomerRequest, Api::GetRequestType, true,
                       kBase + u"/rest/servicedesk/1/servicedesk/request/create/10000/10106/request-types"_s)),
         "\"issuetypes\":\"10106\","},
        {u"lastViewed"_s, expect(FieldBuilder::Date, dateTime)},
        {u"resolutiondate"_s, expect(FieldBuilder::Date, dateTime)},
        {u"updated"_s, expect(FieldBuilder::Date, dateTime)},
        {u"created"_s, expect(FieldBuilder::Date, dateTime)},
        {cf + u"datetime"_s, expect(FieldBuilder::Date, dateTime)},
        {u"duedate"_s, expect(FieldBuilder::Date)},
        {cf + u"datepicker"_s, expect(FieldBuilder::Date)},
        {cf + u"radiobuttons"_s, expect(FieldBuilder::Select, select())},
        {u"com.deniz.jira.customfields:cf-radiobutton"_s, expect(FieldBuilder::Select, select())},
        {u"aggregatetimeoriginalestimate"_s, expect(FieldBuilder::String, number)},
        {u"timeoriginalestimate"_s, expect(FieldBuilder::String, number)},
        {u"timeestimate"_s, expect(FieldBuilder::String, number)},
        {u"aggregatetimeestimate"_s, expect(FieldBuilder::String, number)},
        {u"timespent"_s, expect(FieldBuilder::String, number)},
        {u"aggregatetimespent"_s, expect(FieldBuilder::String, number)},
        {u"workratio"_s, expect(FieldBuilder::String, number)},
        {cf + u"float"_s, expect(FieldBuilder::String, decimal)},
        {u"summary"_s, expect(FieldBuilder::String)},
        {u"com.pyxis.greenhopper.jira:gh-epic-label"_s, expect(FieldBuilder::String)},
        {u"com.pyxis.greenhopper.jira:gh-epic-status"_s, expect(FieldBuilder::String)},
        {u"com.pyxis.greenhopper.jira:gh-epic-color"_s, expect(FieldBuilder::String)},
        {cf + u"textfield"_s, expect(FieldBuilder::String)},
        {cf + u"url"_s, expect(FieldBuilder::String)},
        {u"ru.mail.jira.plugins.uniqueregexfield:unique-regex-cf"_s, expect(FieldBuilder::String)},
        {u"environment"_s, expect(FieldBuilder::Markdown)},
        {cf + u"textarea"_s, expect(FieldBuilder::Markdown)},
        {u"fixVersions"_s, expect(FieldBuilder::MultiSelect, multi())},
        {u"versions"_s, expect(FieldBuilder::MultiSelect, multi())},
        {cf + u"multiversion"_s, expect(FieldBuilder::MultiSelect, multi())},
        {u"components"_s, expect(FieldBuilder::MultiSelect, multi())},
        {cf + u"multiselect"_s, expect(FieldBuilder::MultiSelect, multi())},
        {u"com.onresolve.jira.groovy.groovyrunner:scripted-field"_s, expect(FieldBuilder::MultiSelect, multi())},
        {u"com.onresolve.jira.groovy.groovyrunner:jqlFunctionsCustomFieldType"_s,
         expect(FieldBuilder::MultiSelect, multi())},
        {u"com.deniz.jira.customfields:multi-select"_s, expect(FieldBuilder::MultiSelect, multi())},
        {cf + u"multicheckboxes"_s, expect(FieldBuilder::MultiSelect, multi(Value::CheckBox))},
        {connect + u"net.veniture.jira.vLinks__native-field-vLinks-UEkPt0"_s,
         expect(FieldBuilder::MultiSelect, multi(Value::VLinkValue))},
        {cf + u"labels"_s,
         expect(FieldBuilder::MultiSelect, multi(Value::Labels, Api::GetLabels, false,
                                                 kBase + u"/rest/api/1.0/labels/suggest?query="_s, FieldType::LabelField)),
         "", "https://jira.example.org/rest/api/1.0/labels/null/suggest?query="},
        {u"labels"_s,
         expect(FieldBuilder::MultiSelect, multi(Value::Labels, Api::GetLabels, false,
                                                 kBase + u"/rest/api/1.0/labels/suggest?query="_s, FieldType::LabelField)),
         "", "https://jira.example.org/rest/api/1.0/labels/suggest?query="},
        {u"assignee"_s, expect(FieldBuilder::Select, assignee)},
        {u"reporter"_s, expect(FieldBuilder::Select, select(Value::User, Api::GetUsers, false, userUrl))},
        {u"raiseOnBehalfOf"_s, expect(FieldBuilder::Select, select(Value::User, Api::GetUsers, false, userUrl))},
        {u"description"_s, expect(FieldBuilder::Markdown)},
        {u"timetracking"_s, expect(FieldBuilder::TimeTracking)},
        {u"issuelinks"_s, expect(FieldBuilder::IssueLinks)},
        {u"priority"_s, expect(FieldBuilder::Select, select())},
        {cf + u"cascadingselect"_s, expect(FieldBuilder::Cascade)},
        {u"attachment"_s, expect(FieldBuilder::Attachment)},
        {u"comment"_s, {}},
        {u"com.example.jira:unknown-field"_s, {}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all differing rows. The
    // extra text is printed with the key because the two vp-origin rows share theirs.
    for (const auto &c : cases)
        EXPECT_EQ(dispatchField(field(c.key, c.extra, c.autoComplete), context()), c.expected)
            << c.key.toStdString() << " " << c.extra;
}

// Most rows repeat a key from the table above with one condition changed, and check only the
// builder. A kind that becomes None here still has its normal builder there, so a change to such a
// rule usually touches both tests.
TEST(FieldDispatchTest, formsAndSitesDecideSomeKinds)
{
    const QString connect = u"com.atlassian.plugins.atlassian-connect-plugin:"_s;
    // Here extra has another role than in Case: when it is not empty it supplies the schema itself
    // and replaces the field made from the key.
    struct Conditional {
        QString key;
        void (*change)(DispatchContext &);
        FieldBuilder builder;
        const char *extra = "";
    };
    // Each lambda changes a single member of the context, so a different builder can be put down
    // to that condition alone. They capture nothing, which lets them convert to the function
    // pointer in Conditional.
    const auto subTask = [](DispatchContext &c) { c.isSubTask = true; };
    const auto transition = [](DispatchContext &c) { c.screen = ScreensEnum::TransitionFieldsScreens; };
    const auto cloud = [](DispatchContext &c) { c.isCloud = true; };
    const auto requestTypeForm = [](DispatchContext &c) { c.isRequestTypeForm = true; };
    // The people row is the one that switches builders instead of dropping the field: on cloud
    // with isMulti true it expects MultiUserPicker, where the table above expects Select.
    const QList<Conditional> cases = {
        {u"com.pyxis.greenhopper.jira:gh-epic-link"_s, subTask, FieldBuilder::None},
        {u"com.pyxis.greenhopper.jira:gh-sprint"_s, subTask, FieldBuilder::None},
        {u"net.veniture.jira.vLinks:vLinks-single-cf"_s, transition, FieldBuilder::None},
        {u"net.veniture.jira.vLinks:vLinks-multi-cf"_s, transition, FieldBuilder::None},
        {connect + u"net.veniture.jira.vLinks__native-field-vLinks-4th4d6"_s, transition, FieldBuilder::None},
        {connect + u"net.veniture.jira.vLinks__native-field-vLinks-UEkPt0"_s, transition, FieldBuilder::None},
        {u"com.atlassian.servicedesk:sd-request-participants"_s, cloud, FieldBuilder::None},
        {u"com.atlassian.servicedesk:vp-origin"_s, requestTypeForm, FieldBuilder::None},
        {u"com.atlassian.jira.plugin.system.customfieldtypes:people"_s, cloud, FieldBuilder::MultiUserPicker,
         "\"schema\":{\"type\":\"array\",\"custom\":\"com.atlassian.jira.plugin.system.customfieldtypes:people\","
         "\"configuration\":{\"isMulti\":true}},"},
    };
    for (const auto &c : cases) {
        // A fresh context for each row keeps one row's condition from leaking into the next.
        DispatchContext ctx = context();
        c.change(ctx);
        const QByteArray extra(c.extra);
        SingleIssueField f = field(c.key);
        // The isMulti setting sits inside the schema, and field() writes its own schema after the
        // extra members, so the object is put together from scratch. The key then serves only for
        // the failure message and must be repeated in the extra text.
        if (!extra.isEmpty()) {
            // The extra text comes first because it ends in a comma, which joins it to fieldId.
            // This field has no autoCompleteUrl.
            const QByteArray text = "{" + extra + "\"fieldId\":\"customfield_7\",\"name\":\"Field\"}";
            f = json::parseWith(text, SingleIssueField::fromJson).rightValue();
        }
        EXPECT_EQ(dispatchField(f, ctx).builder, c.builder) << c.key.toStdString();
    }

    // The vLinks fields of the transition form still log their event.
    DispatchContext t = context();
    t.screen = ScreensEnum::TransitionFieldsScreens;
    // The table above expects no builder for this key on this screen, so the two results are
    // independent: a field that is not built can still carry an event, and code that skips None
    // early would lose it.
    EXPECT_EQ(dispatchField(field(u"net.veniture.jira.vLinks:vLinks-multi-cf"_s), t).analytics,
              AnalyticsEventKey::vLinksCreatePageField);

    // The sprint's value kind follows the site.
    DispatchContext c = context();
    c.isCloud = true;
    // The table expects StringValue for the same key when isCloud is left at its default.
    EXPECT_EQ(dispatchField(field(u"com.pyxis.greenhopper.jira:gh-sprint"_s), c).settings.valueType, Value::IntegerValue);

    // Approvers choose with tick boxes.
    const SingleIssueField approvers = json::parseWith(R"j({"fieldId":"customfield_8","name":"Approvers","schema":{"custom":"com.atlassian.jira.plugin.system.customfieldtypes:multiuserpicker"}})j",
                                SingleIssueField::fromJson)
                    .rightValue();
    // The key is that of the multiuserpicker row, which expects Value::User for a field named
    // "Field". This field is written out because field() fixes the name and adds an
    // autoCompleteUrl.
    const auto a = dispatchField(approvers, context());
    EXPECT_EQ(a.settings.valueType, Value::CheckBox);
    // QString equality treats null and empty strings alike, so this asks for an empty URL and does
    // not tell the two apart.
    EXPECT_EQ(a.settings.url, QString()); // no "autoCompleteUrl"
}

// The checks fix the order of the sources: fieldId, then the schema's system name, then an id made
// from customId, and otherwise no value.
TEST(FieldDispatchTest, effectiveIdFallsBackToTheSchema)
{
    const auto read = [](const char *text) { return json::parseWith(QByteArray(text), SingleIssueField::fromJson).rightValue(); };
    // All three sources are present, so fieldId must win over both "x" and customId 2.
    EXPECT_EQ(effectiveFieldId(read(R"j({"fieldId":"customfield_1","schema":{"system":"x","customId":2}})j")),
              u"customfield_1"_s);
    // Without a fieldId the system name is used as it stands, and customId 2 is ignored.
    EXPECT_EQ(effectiveFieldId(read(R"j({"schema":{"system":"summary","customId":2}})j")), u"summary"_s);
    // The custom key "k" is no source for the id; the number 10020 gets the prefix and becomes
    // customfield_10020.
    EXPECT_EQ(effectiveFieldId(read(R"j({"schema":{"custom":"k","customId":10020}})j")), u"customfield_10020"_s);
    // The name is not a fallback either. The result is an empty optional, not an empty string, so
    // callers have to handle a field without an id.
    EXPECT_EQ(effectiveFieldId(read(R"j({"name":"x"})j")), std::nullopt);
}

} // namespace

} // namespace field_dispatch_test
