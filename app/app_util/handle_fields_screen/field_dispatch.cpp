/*
 * Decides which form control a Jira field gets, from its schema key, and with which settings. A
 * lookup table maps each known key to a row kind; the dispatch function looks the key up, then a
 * switch on the row kind picks the builder and fills in value type, search mode and URL from the
 * field and the screen's context. A default dispatch comes back for a field without a key, for an
 * unknown key, and for kinds that do not apply on the current screen or server. The table and the
 * Element Connect key list are built once on first use and only read afterwards, so calls need no
 * set order.
 */
#include "app/app_util/handle_fields_screen/field_dispatch.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace orvane::app_util {

namespace {

using responses::create_meta_response::SingleIssueField;

// One value per group of schema keys that share a case or part of one. The switch in dispatchField
// has no default label, so a new value needs its own case there as well as an entry in rows();
// without the case it falls through to the default dispatch.
enum class Row {
    IssueType,
    PlainSelect,
    MultiLevelCascade,
    Select,
    CloudInsight,
    InsightReferenceMulti,
    InsightObjectMulti,
    InsightDefaultObject,
    ElementConnect,
    InsightObject,
    Version,
    VlinksSingle,
    VlinksMulti,
    VlinksNativeSingle,
    Tempo,
    Checkbox,
    UserPicker,
    RequestParticipants,
    People,
    MultiGroupPicker,
    MultiUserPicker,
    Organizations,
    TempoAccount,
    TempoTeam,
    GroupPicker,
    SqlField,
    EpicLink,
    Sprint,
    RequestType,
    DateTime,
    Date,
    RadioButtons,
    TimeNumber,
    Float,
    Text,
    Textarea,
    Versions,
    MultiSelect,
    CheckBoxes,
    VlinksNativeMulti,
    Labels,
    Assignee,
    Reporter,
    Description,
    TimeTracking,
    IssueLinks,
    Priority,
    Cascade,
};

// The single list of Element Connect keys, read both by rows() and by isElementConnectKey, so a
// key added here is recognised by the table and by outside callers at once.
const QStringList &elementConnectKeys()
{
    static const QStringList keys{
        u"com.valiantys.jira.plugins.SQLFeed:com.valiantys.jira.plugins.sqlfeed.user.customfield.type"_s,
        u"com.valiantys.jira.plugins.SQLFeed:nfeed-standard-customfield-type"_s,
        u"com.valiantys.jira.plugins.SQLFeed:com.valiantys.jira.plugins.sqlfeed.customfield.type"_s,
        u"com.valiantys.jira.plugins.SQLFeed:nfeed-date-customfield-type"_s,
        u"com.valiantys.jira.plugins.SQLFeed:nfeed-datetime-customfield-type"_s,
        u"com.valiantys.jira.plugins.SQLFeed:nfeed-unplugged-customfield-type"_s,
    };
    return keys;
}

// The table from exact schema key to row kind. Lookup is case-sensitive and matches whole keys, so
// a key that differs in one character is treated as unknown.
const QHash<QString, Row> &rows()
{
    // The lambda runs once, when the static is initialised on the first call; C++ makes that
    // initialisation thread-safe. Later calls return a reference to the same table.
    static const QHash<QString, Row> table = [] {
        QHash<QString, Row> t;
        // insert replaces an earlier entry with the same key, so a key listed under two rows would
        // silently end up with the later one.
        const auto add = [&t](Row row, std::initializer_list<QString> keys) {
            for (const auto &k : keys)
                t.insert(k, row);
        };
        // The prefixes only shorten the entries below; the table stores full keys. For example cf
        // + "float" is stored as "com.atlassian.jira.plugin.system.customfieldtypes:float". Bare
        // keys such as "summary" or "duedate" carry no prefix and are matched as they stand.
        const QString cf = u"com.atlassian.jira.plugin.system.customfieldtypes:"_s;
        const QString rlabs = u"com.riadalabs.jira.plugins.insight:"_s;
        const QString connect = u"com.atlassian.plugins.atlassian-connect-plugin:"_s;
        add(Row::IssueType, {u"issuetype"_s});
        add(Row::PlainSelect, {u"resolution"_s, u"security"_s, u"com.googlecode.jira-suite-utilities:locationselect"_s,
                               u"com.deniz.jira.customfields:single-select"_s, cf + u"project"_s});
        // Not the same row as the "cascadingselect" key near the end: the two cascades go to
        // different builders, and only this one carries an analytics key.
        add(Row::MultiLevelCascade, {u"com.sourcesense.jira.plugin.cascadingselect:multi-level-cascading-select"_s});
        add(Row::Select, {cf + u"select"_s});
        add(Row::CloudInsight, {u"com.atlassian.jira.plugins.cmdb:cmdb-object-cftype"_s});
        add(Row::InsightReferenceMulti, {rlabs + u"rlabs-customfield-object-reference-multi"_s});
        add(Row::InsightObjectMulti, {rlabs + u"rlabs-customfield-object-multi"_s});
        add(Row::InsightDefaultObject, {rlabs + u"rlabs-customfield-default-object"_s});
        for (const auto &k : elementConnectKeys())
            t.insert(k, Row::ElementConnect);
        add(Row::InsightObject, {rlabs + u"rlabs-customfield-object"_s, rlabs + u"rlabs-customfield-object-reference"_s});
        add(Row::Version, {cf + u"version"_s});
        add(Row::VlinksSingle, {u"net.veniture.jira.vLinks:vLinks-single-cf"_s});
        add(Row::VlinksMulti, {u"net.veniture.jira.vLinks:vLinks-multi-cf"_s});
        add(Row::VlinksNativeSingle, {connect + u"net.veniture.jira.vLinks__native-field-vLinks-4th4d6"_s});
        add(Row::Tempo, {connect + u"io.tempo.jira__team"_s, connect + u"io.tempo.jira__account"_s});
        add(Row::Checkbox, {u"com.deniz.jira.customfields:cf-checkbox"_s});
        add(Row::UserPicker, {cf + u"userpicker"_s});
        add(Row::RequestParticipants, {u"com.atlassian.servicedesk:sd-request-participants"_s});
        add(Row::People, {cf + u"people"_s});
        add(Row::MultiGroupPicker, {cf + u"multigrouppicker"_s});
        add(Row::MultiUserPicker, {cf + u"multiuserpicker"_s});
        add(Row::Organizations, {u"com.atlassian.servicedesk:sd-customer-organizations"_s});
        add(Row::TempoAccount, {u"com.tempoplugin.tempo-accounts:accounts.customfield"_s});
        add(Row::TempoTeam, {u"com.tempoplugin.tempo-teams:team.customfield"_s});
        add(Row::GroupPicker, {cf + u"grouppicker"_s});
        add(Row::SqlField, {u"com.keplertechnologies.SQLCustomfield:sql-customfield"_s});
        add(Row::EpicLink, {u"com.pyxis.greenhopper.jira:gh-epic-link"_s});
        add(Row::Sprint, {u"com.pyxis.greenhopper.jira:gh-sprint"_s});
        add(Row::RequestType, {u"com.atlassian.servicedesk:vp-origin"_s});
        add(Row::DateTime, {u"lastViewed"_s, u"resolutiondate"_s, u"updated"_s, u"created"_s, cf + u"datetime"_s});
        add(Row::Date, {u"duedate"_s, cf + u"datepicker"_s});
        add(Row::RadioButtons, {cf + u"radiobuttons"_s, u"com.deniz.jira.customfields:cf-radiobutton"_s});
        add(Row::TimeNumber, {u"aggregatetimeoriginalestimate"_s, u"timeoriginalestimate"_s, u"timeestimate"_s,
                              u"aggregatetimeestimate"_s, u"timespent"_s, u"aggregatetimespent"_s, u"workratio"_s});
        add(Row::Float, {cf + u"float"_s});
        add(Row::Text, {u"summary"_s, u"com.pyxis.greenhopper.jira:gh-epic-label"_s,
                        u"com.pyxis.greenhopper.jira:gh-epic-status"_s, u"com.pyxis.greenhopper.jira:gh-epic-color"_s,
                        cf + u"textfield"_s, cf + u"url"_s, u"ru.mail.jira.plugins.uniqueregexfield:unique-regex-cf"_s});
        add(Row::Textarea, {u"environment"_s, cf + u"textarea"_s});
        add(Row::Versions, {u"fixVersions"_s, u"versions"_s, cf + u"multiversion"_s});
        add(Row::MultiSelect, {u"components"_s, cf + u"multiselect"_s, u"com.onresolve.jira.groovy.groovyrunner:scripted-field"_s,
                               u"com.onresolve.jira.groovy.groovyrunner:jqlFunctionsCustomFieldType"_s,
                               u"com.deniz.jira.customfields:multi-select"_s});
        add(Row::CheckBoxes, {cf + u"multicheckboxes"_s});
        add(Row::VlinksNativeMulti, {connect + u"net.veniture.jira.vLinks__native-field-vLinks-UEkPt0"_s});
        // Both the prefixed and the bare key are needed, since the lookup compares whole keys and
        // "labels" alone would not match the prefixed form.
        add(Row::Labels, {cf + u"labels"_s, u"labels"_s});
        add(Row::Assignee, {u"assignee"_s});
        add(Row::Reporter, {u"reporter"_s, u"raiseOnBehalfOf"_s});
        add(Row::Description, {u"description"_s});
        add(Row::TimeTracking, {u"timetracking"_s});
        add(Row::IssueLinks, {u"issuelinks"_s});
        add(Row::Priority, {u"priority"_s});
        add(Row::Cascade, {cf + u"cascadingselect"_s});
        return t;
    }();
    return table;
}

// The schema's "configuration"."isMulti" is true.
bool isMultiPeople(const SingleIssueField &field)
{
    // The schema is optional and may hold something other than a map, so both are checked before a
    // key is read from it. A field without a usable schema counts as single-person.
    if (!field.schema || !field.schema->node().isObject())
        return false;
    const json::Node schema = field.schema->node();
    return schema.with("configuration", [](const json::Node &c) {
        // Checking isFlag first means only a real JSON boolean counts; a text "true" leaves the
        // field single-person.
        return c.isObject() && c.with("isMulti", [](const json::Node &m) { return m.isFlag() && m.toFlag(); });
    });
}

// The request-type field's issue type: the "id" of a map, else the value's own text.
QString requestTypeIssueType(const SingleIssueField &field)
{
    if (!field.issuetypes)
        return QString();
    const json::Node n = field.issuetypes->node();
    // A map is settled by its "id" alone: 10001 and "10001" both give the text "10001", and an id
    // of another type gives the empty text. A map without "id" passes the checks below and ends as
    // the empty text too.
    if (n.isObject() && n.has("id"))
        return n.with("id", [](const json::Node &id) {
            return id.isText() ? id.toText() : id.isInteger() ? QString::number(id.toInt()) : QString();
        });
    if (n.isText())
        return n.toText();
    if (n.isInteger())
        return QString::number(n.toInt());
    return QString();
}

// Analytics key and guarded flag keep their defaults here; withAnalytics sets them on the result
// where a case needs them.
FieldDispatch make(FieldBuilder builder, FieldBuildSettings settings = {})
{
    FieldDispatch d;
    d.builder = builder;
    d.settings = std::move(settings);
    return d;
}

// Settings for a single choice. With no arguments the list is searched locally and has no value
// type, API type or URL; cases that search on the server pass localSearch as false.
FieldBuildSettings select(std::optional<FieldValueTypeEnum> valueType = std::nullopt,
                          std::optional<FieldApiTypeEnum> apiType = std::nullopt, bool localSearch = true,
                          QString url = QString())
{
    FieldBuildSettings s;
    s.fieldType = FieldType::SelectField;
    s.valueType = valueType;
    s.apiType = apiType;
    s.localSearch = localSearch;
    s.url = std::move(url);
    return s;
}

FieldBuildSettings multi(std::optional<FieldValueTypeEnum> valueType = std::nullopt,
                         std::optional<FieldApiTypeEnum> apiType = std::nullopt, bool localSearch = true,
                         QString url = QString())
{
    // Starts from the single-choice settings so the two stay alike, then overwrites the field
    // type, which select has already set.
    FieldBuildSettings s = select(valueType, apiType, localSearch, std::move(url));
    s.fieldType = FieldType::MultiSelectField;
    return s;
}

// Leaves the field type at its default, unlike select and multi, because its callers name the
// MultiUserPicker builder themselves. Local search is switched off for all of them.
FieldBuildSettings userPicker(FieldApiTypeEnum apiType, QString url, FieldValueTypeEnum valueType)
{
    FieldBuildSettings s;
    s.apiType = apiType;
    s.url = std::move(url);
    s.valueType = valueType;
    s.localSearch = false;
    return s;
}

// Takes the dispatch by value and returns the changed copy, so it can wrap a make call directly.
FieldDispatch withAnalytics(FieldDispatch d, AnalyticsEventKey key, bool guarded)
{
    d.analytics = key;
    d.guarded = guarded;
    return d;
}

} // namespace

bool isElementConnectKey(const QString &key) { return elementConnectKeys().contains(key); }

// The id to use for a field, tried in order: its own fieldId, the schema's "system" name, then
// "customfield_" plus the schema's "customId". No value comes back when none of them is usable. An
// own fieldId wins even when it is an empty text, since only its presence is tested.
std::optional<QString> effectiveFieldId(const SingleIssueField &field)
{
    if (field.fieldId)
        return field.fieldId;
    if (!field.schema || !field.schema->node().isObject())
        return std::nullopt;
    const json::Node schema = field.schema->node();
    // A "system" value that is not text counts as absent, so the search goes on to "customId".
    if (const auto system = schema.with("system", [](const json::Node &n) {
            return n.isText() ? std::optional<QString>(n.toText()) : std::nullopt;
        }))
        return system;
    // The number 10010 and the text "10010" both give "customfield_10010"; the text is not checked
    // for being numeric.
    return schema.with("customId", [](const json::Node &n) -> std::optional<QString> {
        if (n.isInteger())
            return u"customfield_"_s + QString::number(n.toInt());
        if (n.isText())
            return u"customfield_"_s + n.toText();
        return std::nullopt;
    });
}

// Picks the builder and settings for one field. It changes neither the field nor the context, so
// the same input gives the same result.
FieldDispatch dispatchField(const SingleIssueField &field, const DispatchContext &c)
{
    if (!field.schemaKey)
        return {};
    // Handled ahead of the lookup because this key has no entry in the table; without this line
    // attachments would be treated as unknown.
    if (*field.schemaKey == u"attachment"_s)
        return make(FieldBuilder::Attachment);
    const auto it = rows().constFind(*field.schemaKey);
    if (it == rows().cend())
        return {};
    // Only the vLinks cases look at this; the other rows give the same result on a transition
    // screen as elsewhere.
    const bool transition = c.screen == ScreensEnum::TransitionFieldsScreens;
    // Absent values become empty texts, so the cases below can join them into URLs without
    // checking again.
    const QString autoComplete = field.autoCompleteUrl.value_or(QString());
    const QString fieldId = field.fieldId.value_or(QString());
    switch (*it) {
    // Same result as an unknown key, though the key is known to the table.
    case Row::IssueType:
        return {};
    case Row::PlainSelect:
    case Row::Select:
    case Row::RadioButtons:
    case Row::Priority:
        return make(FieldBuilder::Select, select());
    case Row::MultiLevelCascade:
        return withAnalytics(make(FieldBuilder::MultiLevelCascade), AnalyticsEventKey::multiLevelsCascadeCreatePageField,
                             false);
    case Row::CloudInsight:
        return withAnalytics(make(FieldBuilder::CloudInsight), AnalyticsEventKey::insightFieldCreatePageField, true);
    case Row::InsightReferenceMulti: {
        // The same analytics key as the other Insight rows, but unguarded, and marked newInsight
        // instead of legacyObject.
        FieldBuildSettings s;
        s.newInsight = true;
        return withAnalytics(make(FieldBuilder::InsightReferenceMulti, s), AnalyticsEventKey::insightFieldCreatePageField,
                             false);
    }
    case Row::InsightObjectMulti:
    case Row::InsightDefaultObject:
    case Row::InsightObject: {
        FieldBuildSettings s;
        // The InsightObject row holds two keys, so the row alone cannot decide.
        // "rlabs-customfield-object" and the "object-multi" row give true;
        // "rlabs-customfield-object-reference" and "rlabs-customfield-default-object" give false.
        s.legacyObject = *it == Row::InsightObjectMulti ||
                         *field.schemaKey == u"com.riadalabs.jira.plugins.insight:rlabs-customfield-object"_s;
        return withAnalytics(make(FieldBuilder::InsightObject, s), AnalyticsEventKey::insightFieldCreatePageField, true);
    }
    case Row::ElementConnect:
        return withAnalytics(make(FieldBuilder::ElementConnect), AnalyticsEventKey::elementConnectCreatePageField, true);
    case Row::Version:
        return make(FieldBuilder::Select, select(std::nullopt, FieldApiTypeEnum::GetVersions));
    case Row::VlinksSingle:
    case Row::VlinksMulti: {
        FieldBuildSettings s;
        s.multiple = *it == Row::VlinksMulti;
        // On a transition screen the dispatch stays a default one, yet the analytics key is set
        // after the choice, so it is present in both outcomes. The native vLinks rows return a
        // plain default dispatch there instead.
        FieldDispatch d = transition ? FieldDispatch{} : make(FieldBuilder::Vlinks, s);
        d.analytics = AnalyticsEventKey::vLinksCreatePageField;
        return d;
    }
    case Row::VlinksNativeSingle:
        if (transition)
            return {};
        return make(FieldBuilder::Select, select(FieldValueTypeEnum::StringValue));
    case Row::Tempo:
        return make(FieldBuilder::Select, select(FieldValueTypeEnum::IntegerValue));
    case Row::Checkbox: {
        // The API type Switch and onOffItems are set together only for this row.
        FieldBuildSettings s = select(FieldValueTypeEnum::StringValue, FieldApiTypeEnum::Switch);
        s.onOffItems = true;
        return make(FieldBuilder::Select, s);
    }
    case Row::UserPicker:
        return make(FieldBuilder::Select,
                    select(FieldValueTypeEnum::User, FieldApiTypeEnum::GetCustomUser, false, autoComplete));
    case Row::RequestParticipants:
        if (c.isCloud)
            return {};
        return make(FieldBuilder::MultiUserPicker,
                    userPicker(FieldApiTypeEnum::GetCustomUser,
                               c.baseUrl + u"/rest/servicedesk/1/servicedesk/sd-user-search/participants?projectId="_s +
                                   c.projectId + u"&query="_s,
                               FieldValueTypeEnum::RequestParticipant));
    case Row::People:
        // A people field with isMulti true gets the multi-user builder and the value type User;
        // otherwise it is a single choice with the value type People, not User as in the
        // UserPicker row.
        if (isMultiPeople(field))
            return make(FieldBuilder::MultiUserPicker,
                        userPicker(FieldApiTypeEnum::GetCustomUser, autoComplete, FieldValueTypeEnum::User));
        return make(FieldBuilder::Select,
                    select(FieldValueTypeEnum::People, FieldApiTypeEnum::GetCustomUser, false, autoComplete));
    case Row::MultiGroupPicker:
    case Row::GroupPicker: {
        // Shared by both group pickers, which differ only in builder and field type. With field
        // customfield_10100, project 10000 and issue type 3 the parameters read
        // "fieldId=customfield_10100&projectId=10000&issueTypeId=3&query=", so the query parameter
        // must stay last and empty for a search text to be put after it.
        const QString url = c.baseUrl + u"/rest/api/2/groupuserpicker?fieldId="_s + fieldId + u"&projectId="_s +
                            c.projectId + u"&issueTypeId="_s + c.issueContextId + u"&query="_s;
        if (*it == Row::MultiGroupPicker)
            return make(FieldBuilder::MultiSelect, multi(FieldValueTypeEnum::User, FieldApiTypeEnum::GetGroups, false, url));
        return make(FieldBuilder::Select, select(FieldValueTypeEnum::User, FieldApiTypeEnum::GetGroups, false, url));
    }
    case Row::MultiUserPicker:
        // The value type hangs on the field's display name, compared exactly: "Approvers" gives
        // CheckBox, while "approvers" or any other name gives User.
        return make(FieldBuilder::MultiUserPicker,
                    userPicker(FieldApiTypeEnum::GetUsers, autoComplete,
                               field.name == u"Approvers"_s ? FieldValueTypeEnum::CheckBox : FieldValueTypeEnum::User));
    case Row::Organizations:
        return make(FieldBuilder::MultiUserPicker,
                    userPicker(FieldApiTypeEnum::GetOrganization,
                               c.baseUrl + u"/rest/servicedesk/1/organisations/project/"_s + c.projectId +
                                   u"/search?&query="_s,
                               FieldValueTypeEnum::Organization));
    case Row::TempoAccount:
        // Local search is off although no URL is given here, so the API type is all these settings
        // say about the source; the same holds for teams below.
        return make(FieldBuilder::Select, select(FieldValueTypeEnum::StringValue, FieldApiTypeEnum::GetAccounts, false));
    case Row::TempoTeam:
        return make(FieldBuilder::Select, select(FieldValueTypeEnum::StringValue, FieldApiTypeEnum::GetTeams, false));
    case Row::SqlField:
        return make(FieldBuilder::Select, select(FieldValueTypeEnum::StringValue, FieldApiTypeEnum::GetCustomFieldData));
    case Row::EpicLink:
        if (c.isSubTask)
            return {};
        return make(FieldBuilder::Select,
                    select(FieldValueTypeEnum::StringValue, FieldApiTypeEnum::GetEpics, false,
                           c.baseUrl + u"/rest/greenhopper/1.0/epics?maxResults=50&searchQuery="_s));
    case Row::Sprint: {
        if (c.isSubTask)
            return {};
        // The value type follows the server kind: an integer on cloud, a text elsewhere. select
        // sets the field type to SelectField, so the Sprint type has to be assigned after it.
        FieldBuildSettings s =
            select(c.isCloud ? FieldValueTypeEnum::IntegerValue : FieldValueTypeEnum::StringValue,
                   FieldApiTypeEnum::GetSprints, false,
                   c.baseUrl + u"/rest/greenhopper/1.0/sprint/picker?excludeCompleted=false&query="_s);
        s.fieldType = FieldType::Sprint;
        return make(FieldBuilder::Select, s);
    }
    case Row::RequestType:
        if (c.isRequestTypeForm)
            return {};
        // Unlike the other cases with a URL, this one keeps local search on. Project 10000 and
        // issue type 10001 give a path ending in "/create/10000/10001/request-types", with no
        // query parameter.
        return make(FieldBuilder::Select,
                    select(FieldValueTypeEnum::CustomerRequest, FieldApiTypeEnum::GetRequestType, true,
                           c.baseUrl + u"/rest/servicedesk/1/servicedesk/request/create/"_s + c.projectId + u"/"_s +
                               requestTypeIssueType(field) + u"/request-types"_s));
    case Row::DateTime:
    case Row::Date: {
        FieldBuildSettings s;
        s.isDateTime = *it == Row::DateTime;
        return make(FieldBuilder::Date, s);
    }
    case Row::TimeNumber:
    case Row::Float: {
        FieldBuildSettings s;
        // Both rows are numeric; isFloat tells them apart, so "timespent" gets isNumber alone and
        // a float field gets both flags.
        s.isNumber = true;
        s.isFloat = *it == Row::Float;
        return make(FieldBuilder::String, s);
    }
    case Row::Text:
        return make(FieldBuilder::String);
    case Row::Textarea:
    case Row::Description:
        return make(FieldBuilder::Markdown);
    case Row::Versions:
    case Row::MultiSelect:
        return make(FieldBuilder::MultiSelect, multi());
    case Row::CheckBoxes:
        return make(FieldBuilder::MultiSelect, multi(FieldValueTypeEnum::CheckBox));
    case Row::VlinksNativeMulti:
        if (transition)
            return {};
        return make(FieldBuilder::MultiSelect, multi(FieldValueTypeEnum::VLinkValue));
    case Row::Labels: {
        QString url = autoComplete;
        // Takes out a "/null" path segment: "labels/null/suggest?query=" becomes
        // "labels/suggest?query=". A URL without "/null" passes unchanged.
        if (url.contains(u"null"_s))
            url.remove(u"/null"_s);
        FieldBuildSettings s = multi(FieldValueTypeEnum::Labels, FieldApiTypeEnum::GetLabels, false, url);
        // multi has already set MultiSelectField, so this must come after it; the builder stays
        // MultiSelect.
        s.fieldType = FieldType::LabelField;
        return make(FieldBuilder::MultiSelect, s);
    }
    case Row::Assignee: {
        // replace works in place and autoComplete is const, hence the copy. With the project key
        // ABC, "?issueKey=null&query=" becomes "?project=ABC&query="; a URL that names a real
        // issue key is left alone.
        FieldBuildSettings s = select(FieldValueTypeEnum::User, FieldApiTypeEnum::GetUsers, false,
                                      QString(autoComplete).replace(u"issueKey=null"_s, u"project="_s + c.projectKey));
        // Assignee is the only row that asks for an action label; its text comes from the context.
        // Reporter below uses the URL as delivered and has no label.
        s.needActionLabel = true;
        s.actionLabelText = c.assignToMeText;
        return make(FieldBuilder::Select, s);
    }
    case Row::Reporter:
        return make(FieldBuilder::Select, select(FieldValueTypeEnum::User, FieldApiTypeEnum::GetUsers, false, autoComplete));
    case Row::TimeTracking:
        return make(FieldBuilder::TimeTracking);
    case Row::IssueLinks:
        return make(FieldBuilder::IssueLinks);
    case Row::Cascade:
        return make(FieldBuilder::Cascade);
    }
    // Every row kind has a case that returns, so this is reached only by a value added to the enum
    // without one.
    return {};
}

} // namespace orvane::app_util
