#include "app/app_util/parse_issues_values/parse_issues_values.h"

#include "app/app_localization/date_forms.h"
#include "app/app_util/common_functions.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/element_connect/element_connect_api_calls.h"
#include "app/network/extensions/issue_details/issue_details_api_calls.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/responses/insight_field.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QLoggingCategory>
#include <QSet>
#include <QTime>

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcPrefill, "orvane.prefill")

namespace orvane::app_util {

namespace {

using json::JsonValue;
using json::Node;
using json::ObjectWriter;
using responses::insight_field::InsightField;

enum class Converter {
    IdAndName,      // resolution, status
    IssueType,
    Priority,
    Project,
    Raw,            // the raw value, unwrapped
    String,
    Description,
    User,
    DateTime,
    Same,           // value = wantedValue = the raw value
    Array,          // wantedValue = the raw value
    Select,
    SelectBareId,
    TempoAccount,
    Epic,
    Sprint,
    Insight,
};

const QHash<QString, Converter> &converters()
{
    static const QHash<QString, Converter> table = [] {
        QHash<QString, Converter> t;
        const auto add = [&t](std::initializer_list<const char16_t *> kinds, Converter c) {
            for (const auto *k : kinds)
                t.insert(QString::fromUtf16(k), c);
        };
        add({u"resolution", u"status"}, Converter::IdAndName);
        add({u"issuetype"}, Converter::IssueType);
        add({u"priority"}, Converter::Priority);
        add({u"project"}, Converter::Project);
        add({u"timetracking", u"com.atlassian.jira.plugin.system.customfieldtypes:cascadingselect"}, Converter::Raw);
        add({u"summary", u"environment", u"com.pyxis.greenhopper.jira:gh-epic-status",
             u"com.pyxis.greenhopper.jira:gh-epic-label", u"com.pyxis.greenhopper.jira:gh-epic-color",
             u"com.atlassian.jira.plugin.system.customfieldtypes:textfield",
             u"com.atlassian.jira.plugin.system.customfieldtypes:textarea",
             u"com.atlassian.jira.plugin.system.customfieldtypes:url", u"com.deniz.jira.customfields:cf-checkbox"},
            Converter::String);
        add({u"description"}, Converter::Description);
        add({u"assignee", u"reporter", u"raiseOnBehalfOf", u"creator",
             u"com.atlassian.jira.plugin.system.customfieldtypes:userpicker",
             u"com.atlassian.jira.plugin.system.customfieldtypes:grouppicker"},
            Converter::User);
        add({u"lastViewed", u"resolutiondate", u"updated", u"created",
             u"com.atlassian.jira.plugin.system.customfieldtypes:datetime"},
            Converter::DateTime);
        add({u"duedate", u"com.atlassian.jira.plugin.system.customfieldtypes:datepicker",
             u"com.tempoplugin.tempo-teams:team.customfield", u"com.atlassian.jira.plugin.system.customfieldtypes:float",
             u"com.valiantys.jira.plugins.SQLFeed:com.valiantys.jira.plugins.sqlfeed.user.customfield.type",
             u"com.valiantys.jira.plugins.SQLFeed:nfeed-date-customfield-type",
             u"com.valiantys.jira.plugins.SQLFeed:nfeed-datetime-customfield-type",
             u"com.valiantys.jira.plugins.SQLFeed:nfeed-unplugged-customfield-type",
             u"com.valiantys.jira.plugins.SQLFeed:nfeed-standard-customfield-type",
             u"com.valiantys.jira.plugins.SQLFeed:com.valiantys.jira.plugins.sqlfeed.customfield.type"},
            Converter::Same);
        add({u"labels", u"components", u"fixVersions", u"versions",
             u"com.atlassian.jira.plugin.system.customfieldtypes:multiselect",
             u"com.deniz.jira.customfields:multi-select",
             u"com.sourcesense.jira.plugin.cascadingselect:multi-level-cascading-select",
             u"com.atlassian.jira.plugin.system.customfieldtypes:multiversion",
             u"com.atlassian.plugins.atlassian-connect-plugin:net.veniture.jira.vLinks__native-field-vLinks-UEkPt0",
             u"com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes",
             u"com.atlassian.jira.plugin.system.customfieldtypes:labels",
             u"com.onresolve.jira.groovy.groovyrunner:jqlFunctionsCustomFieldType",
             u"com.atlassian.servicedesk:sd-request-participants",
             u"com.atlassian.jira.plugin.system.customfieldtypes:multiuserpicker",
             u"com.atlassian.jira.plugin.system.customfieldtypes:multigrouppicker",
             u"com.atlassian.jira.plugin.system.customfieldtypes:people",
             u"com.atlassian.servicedesk:sd-customer-organizations"},
            Converter::Array);
        add({u"security", u"com.atlassian.jira.plugin.system.customfieldtypes:select",
             u"com.googlecode.jira-suite-utilities:locationselect",
             u"com.atlassian.jira.plugin.system.customfieldtypes:radiobuttons",
             u"com.deniz.jira.customfields:single-select", u"com.deniz.jira.customfields:cf-radiobutton",
             u"com.atlassian.jira.plugin.system.customfieldtypes:project",
             u"com.atlassian.jira.plugin.system.customfieldtypes:version", u"com.atlassian.servicedesk:vp-origin"},
            Converter::Select);
        add({u"com.atlassian.plugins.atlassian-connect-plugin:io.tempo.jira__team",
             u"com.atlassian.plugins.atlassian-connect-plugin:io.tempo.jira__account",
             u"com.atlassian.plugins.atlassian-connect-plugin:net.veniture.jira.vLinks__native-field-vLinks-4th4d6"},
            Converter::SelectBareId);
        add({u"com.tempoplugin.tempo-accounts:accounts.customfield"}, Converter::TempoAccount);
        add({u"com.pyxis.greenhopper.jira:gh-epic-link"}, Converter::Epic);
        add({u"com.pyxis.greenhopper.jira:gh-sprint"}, Converter::Sprint);
        add({u"com.riadalabs.jira.plugins.insight:rlabs-customfield-object-multi",
             u"com.riadalabs.jira.plugins.insight:rlabs-customfield-object",
             u"com.riadalabs.jira.plugins.insight:rlabs-customfield-object-reference",
             u"com.riadalabs.jira.plugins.insight:rlabs-customfield-object-reference-multi",
             u"com.riadalabs.jira.plugins.insight:rlabs-customfield-default-object",
             u"com.atlassian.jira.plugins.cmdb:cmdb-object-cftype"},
            Converter::Insight);
        return t;
    }();
    return table;
}

// {key: value}
JsonValue parseIssuesValuesSingle(std::string_view key, const JsonValue &value)
{
    ObjectWriter w;
    w.add(key, value);
    return std::move(w).build();
}

JsonValue member(const Node &record, std::string_view key)
{
    return record.with(key, [](const Node &n) { return n.toValue(); });
}

// A member read as text: a text as it is, a number in its decimal form.
QString textForm(const Node &node)
{
    switch (node.kind()) {
    case json::Kind::Text:
        return node.toText();
    case json::Kind::Integer:
        return QString::number(node.toInt());
    case json::Kind::Real:
        return QString::number(node.toReal());
    default:
        node.fail(u"expected a text or a number, found "_s + json::kindName(node.kind()));
    }
}

QString avatarImage(const Node &raw)
{
    if (!raw.has("avatarUrls"))
        return QString();
    const auto url = raw.with("avatarUrls", [](const Node &n) { return n.isObject() ? n.optText("48x48") : std::nullopt; });
    return CommonFunctions::getImageUrl(url);
}

// `value`, else `other`: the first of the two that is present and not null.
JsonValue firstSet(const Node &raw, std::string_view key, std::string_view other)
{
    return raw.present(key) ? member(raw, key) : member(raw, other);
}

PrefillRecord idAndName(const Node &raw)
{
    PrefillRecord r;
    r.value = member(raw, "name");
    r.wantedValue = parseIssuesValuesSingle("id", member(raw, "id"));
    return r;
}

PrefillRecord iconAndName(const Node &raw, bool withId)
{
    PrefillRecord r;
    r.value = member(raw, "name");
    r.image = CommonFunctions::getImageUrl(raw.optText("iconUrl"));
    if (withId)
        r.wantedValue = parseIssuesValuesSingle("id", member(raw, "id"));
    else
        r.needRoundedImage = false;
    return r;
}

PrefillRecord userRecord(const Node &raw)
{
    raw.expect(json::Kind::Object);
    PrefillRecord r;
    r.value = firstSet(raw, "displayName", "name");
    r.image = avatarImage(raw);
    r.needRoundedImage = true;
    // Cloud user records may carry an empty "name"; only a real name is a login name.
    const auto name = raw.optText("name");
    if (name && !name->isEmpty())
        r.wantedValue = parseIssuesValuesSingle("name", JsonValue::fromText(*name));
    else
        r.wantedValue = parseIssuesValuesSingle("accountId", member(raw, "accountId"));
    return r;
}

PrefillRecord selectRecord(const Node &raw, bool bareId)
{
    raw.expect(json::Kind::Object);
    PrefillRecord r;
    r.value = firstSet(raw, "value", "name");
    r.wantedValue = bareId ? member(raw, "id") : parseIssuesValuesSingle("id", member(raw, "id"));
    r.image = avatarImage(raw);
    return r;
}

PrefillRecord sameRecord(const JsonValue &raw)
{
    PrefillRecord r;
    r.value = raw;
    r.wantedValue = raw;
    return r;
}

// The text after the first `marker` up to the next comma.
QString cutAfter(const QString &text, const QString &marker)
{
    const qsizetype start = text.indexOf(marker);
    if (start < 0)
        throw json::JsonError(QString(), u"no \""_s + marker + u"\" in the sprint text"_s);
    const qsizetype from = start + marker.size();
    const qsizetype end = text.indexOf(u',', from);
    if (end < 0)
        throw json::JsonError(QString(), u"no end of \""_s + marker + u"\" in the sprint text"_s);
    return text.mid(from, end - from);
}

// The first sprint of the list: on Cloud a record, on Data Center Jira's text
// form "…[id=12,rapidViewId=3,state=ACTIVE,name=Sprint 4,…]". A Cloud record
// is read by its members, not cut out of its printed "{id: 37, name: …}" form:
// the cut would show the name after a blank and cut at its first comma
// ("Sprint 4, team A" as " Sprint 4"), and send the id as the text " 37",
// which the sprint field refuses.
PrefillRecord sprintRecord(const Node &raw)
{
    if (raw.size() == 0)
        raw.fail(u"no sprint"_s);
    PrefillRecord r;
    const auto first = raw.items([](const Node &n) { return n.toValue(); }).first();
    const Node sprint = first.node();
    if (sprint.isObject()) {
        r.value = JsonValue::fromText(sprint.text("name"));
        r.wantedValue = member(sprint, "id");
        if (r.wantedValue->isNull())
            sprint.fail(u"the sprint has no id"_s);
    } else {
        const QString text = sprint.toText();
        r.value = JsonValue::fromText(cutAfter(text, u"name="_s));
        r.wantedValue = JsonValue::fromText(cutAfter(text, u"id="_s));
    }
    return r;
}

// Data Center's Tempo account: name and key shown ("Acme(ACME)"), the id sent.
// The record comes from the user list: the first whose accountId is the
// value's id. A value the list does not hold is read from its own name, key
// and id, so an account that carries them is not left out when the list
// misses it (the list is of users, not of accounts).
std::optional<PrefillRecord> tempoAccountFrom(const Node &record)
{
    if (!record.isObject() || !record.has("name") || !record.has("key") || !record.has("id"))
        return std::nullopt;
    const JsonValue id = member(record, "id");
    if (id.isNull())
        return std::nullopt;
    PrefillRecord r;
    r.value = JsonValue::fromText(textForm(member(record, "name").node()) + u"("_s +
                                  textForm(member(record, "key").node()) + u")"_s);
    r.wantedValue = JsonValue::fromText(textForm(id.node()));
    return r;
}

QCoro::Task<std::optional<PrefillRecord>> tempoAccountRecord(JsonValue raw)
{
    const Node value = raw.node();
    const std::optional<QString> wanted =
        value.isObject() && value.has("id") ? std::optional<QString>(textForm(member(value, "id").node())) : std::nullopt;
    std::optional<JsonValue> users;
    if (wanted)
        users = co_await network::UsersApiCalls::fetchAllUsers();
    std::optional<PrefillRecord> found;
    try {
        if (users && users->node().isList()) {
            for (const auto &user : users->node().items([](const Node &n) { return n.toValue(); })) {
                const Node u = user.node();
                if (u.isObject() && u.has("accountId") && textForm(member(u, "accountId").node()) == *wanted) {
                    found = tempoAccountFrom(u);
                    break;
                }
            }
        }
        if (!found)
            found = tempoAccountFrom(value);
    } catch (const json::JsonError &e) {
        qCDebug(lcPrefill).noquote() << "Tempo account not readable:" << e.toString();
        co_return std::nullopt;
    }
    co_return found;
}

// The Assets entry: one label and one {"key"} per object. Texts "Label (KEY)"
// give their own; the chosen objects of the Cloud answer are added once for
// the whole field when the value holds anything else.
std::optional<PrefillRecord> insightRecord(const QString &fieldId, const Node &raw,
                                           const std::optional<QList<InsightField>> &insightData)
{
    json::ArrayWriter labels;
    json::ArrayWriter keys;
    qsizetype count = 0;
    bool otherElements = false;
    const auto elements = raw.items([](const Node &n) { return n.toValue(); });
    for (const auto &element : elements) {
        const Node e = element.node();
        if (e.isText() && e.toText().contains(u'(')) {
            const QString text = e.toText();
            const qsizetype open = text.indexOf(u'(');
            const qsizetype close = text.indexOf(u')', open + 1);
            if (close < 0)
                throw json::JsonError(fieldId, u"no closing parenthesis in \""_s + text + u'"');
            labels.push(text.left(open).chopped(open > 0 ? 1 : 0));
            keys.push(parseIssuesValuesSingle("key", JsonValue::fromText(text.mid(open + 1, close - open - 1))));
            ++count;
        } else {
            otherElements = true;
        }
    }
    if (otherElements && insightData) {
        for (const auto &model : *insightData) {
            if (model.key != fieldId)
                continue;
            if (model.content && model.content->node().isList()) {
                const auto content = model.content->node().items([](const Node &n) { return n.toValue(); });
                for (const auto &object : content) {
                    const Node o = object.node();
                    const bool record = o.isObject();
                    labels.push(record ? o.optText("label").value_or(QString()) : QString());
                    const QString key = record ? o.optText("objectKey").value_or(QString()) : QString();
                    keys.push(parseIssuesValuesSingle("key", JsonValue::fromText(key)));
                    ++count;
                }
            }
            break;
        }
    }
    if (count == 0)
        return std::nullopt;
    PrefillRecord r;
    r.value = std::move(labels).build();
    r.wantedValue = std::move(keys).build();
    return r;
}

// The Assets fields of the Cloud answer, from data.issue.fields. Absent with
// `usable` false when a level is missing or the list is empty (no entries at
// all); absent with `usable` true when no answer came or the list cannot be
// read (only "Label (KEY)" texts count then).
struct InsightAnswer {
    bool usable = true;
    std::optional<QList<InsightField>> fields;
};

InsightAnswer readInsightAnswer(const std::optional<network::ApiResponse> &response)
{
    if (!response)
        return {};
    auto parsed = JsonValue::parse(response->body);
    if (parsed.isLeft())
        return {false, std::nullopt};
    const JsonValue body = parsed.rightValue();
    try {
        const Node root = body.node();
        if (!root.isObject() || !root.present("data"))
            return {false, std::nullopt};
        const JsonValue data = member(root, "data");
        if (!data.node().isObject() || !data.node().present("issue"))
            return {false, std::nullopt};
        const JsonValue issue = member(data.node(), "issue");
        if (!issue.node().isObject() || !issue.node().present("fields"))
            return {false, std::nullopt};
        const JsonValue fields = member(issue.node(), "fields");
        if (!fields.node().isList() || fields.node().size() == 0)
            return {false, std::nullopt};
        auto models = json::readWith(fields.node(), [](const Node &n) { return n.items(&InsightField::fromJson); });
        if (models.isLeft()) {
            qCDebug(lcPrefill).noquote() << "Assets answer not readable:" << models.leftValue().toString();
            return {};
        }
        return {true, models.rightValue()};
    } catch (const json::JsonError &e) {
        qCDebug(lcPrefill).noquote() << "Assets answer not readable:" << e.toString();
        return {};
    }
}

// The epic's name from its own details, else its key; none when the epic has
// names but no "Epic Name" field, or the request failed.
QCoro::Task<std::optional<PrefillRecord>> epicRecord(QString epicKey)
{
    const QString expand = u"expand=names&fields=*all"_s;
    auto result = co_await network::IssueDetailsApiCalls::getIssueDetails(epicKey, expand);
    if (result.isLeft()) {
        qCDebug(lcPrefill).noquote() << "epic" << epicKey << "not loaded:" << result.leftValue().message;
        co_return std::nullopt;
    }
    const auto &epic = result.rightValue();
    PrefillRecord r;
    r.wantedValue = JsonValue::fromText(epicKey);
    r.value = JsonValue::fromText(epicKey);
    try {
        if (epic.names && epic.names->node().isObject()) {
            std::optional<std::string> nameField;
            epic.names->node().forEachMember([&nameField](std::string_view key, const Node &value) {
                if (!nameField && value.isText() && value.toText() == u"Epic Name"_s)
                    nameField = std::string(key);
            });
            if (!nameField)
                co_return std::nullopt;
            if (epic.fields && epic.fields->node().isObject() && epic.fields->node().present(*nameField))
                r.value = JsonValue::fromText(textForm(epic.fields->node().with(*nameField, [](const Node &n) {
                    return n.toValue();
                }).node()));
        }
    } catch (const json::JsonError &e) {
        qCDebug(lcPrefill).noquote() << "epic" << epicKey << "name not readable:" << e.toString();
        co_return std::nullopt;
    }
    co_return r;
}

// A field whose entry waits for a request (an epic link, a Tempo account).
struct PendingLookup {
    QString fieldId;
    QCoro::Task<std::optional<PrefillRecord>> task;
};

struct PendingInsight {
    QString fieldId;
    JsonValue raw;
};

QCoro::Task<PrefillMap> parse(QString issueKey, std::optional<JsonValue> fields, std::optional<JsonValue> schema,
                              std::optional<JsonValue> renderedFields)
{
    if (!fields || !fields->node().isObject())
        throw json::JsonError(u"fields"_s, u"required member is missing"_s);
    PrefillMap result;
    if (!schema || !schema->node().isObject())
        co_return result;

    const auto account = network::CurrentAccount::get();
    const bool cloud = account && account->isCloud;
    const Node schemaNode = schema->node();
    std::optional<JsonValue> renderedDescription;
    if (renderedFields && renderedFields->node().isObject() && renderedFields->node().has("description"))
        renderedDescription = member(renderedFields->node(), "description");

    std::vector<PendingLookup> lookups;
    std::vector<PendingInsight> cloudInsights;

    fields->node().forEachMember([&](std::string_view key, const Node &raw) {
        const QString fieldId = QString::fromUtf8(key.data(), qsizetype(key.size()));
        if (raw.isNull())
            return;
        QString kind;
        try {
            const JsonValue entry = member(schemaNode, key);
            if (!entry.node().isObject())
                return;
            kind = entry.node().optText("system").value_or(entry.node().optText("custom").value_or(QString()));
        } catch (const json::JsonError &) {
            return; // a schema entry of another shape names no kind
        }
        const auto it = converters().constFind(kind);
        if (it == converters().cend())
            return;
        try {
            switch (*it) {
            case Converter::IdAndName:
                result.insert(fieldId, idAndName(raw));
                break;
            case Converter::IssueType:
                result.insert(fieldId, iconAndName(raw, false));
                break;
            case Converter::Priority:
                result.insert(fieldId, iconAndName(raw, true));
                break;
            case Converter::Project: {
                PrefillRecord r;
                r.value = raw.toValue();
                result.insert(fieldId, r);
                break;
            }
            case Converter::Raw:
                result.insert(fieldId, raw.toValue());
                break;
            case Converter::String:
                result.insert(fieldId, sameRecord(raw.toValue()));
                break;
            case Converter::Description: {
                PrefillRecord r = sameRecord(raw.toValue());
                if (renderedDescription)
                    r.value = *renderedDescription;
                result.insert(fieldId, r);
                break;
            }
            case Converter::User:
                result.insert(fieldId, userRecord(raw));
                break;
            case Converter::DateTime: {
                PrefillRecord r;
                r.value = JsonValue::fromText(ParseIssueValues::dateTimeDisplay(raw.toText()));
                r.wantedValue = raw.toValue();
                result.insert(fieldId, r);
                break;
            }
            case Converter::Same:
                result.insert(fieldId, sameRecord(raw.toValue()));
                break;
            case Converter::Array: {
                PrefillRecord r;
                r.wantedValue = raw.toValue();
                result.insert(fieldId, r);
                break;
            }
            case Converter::Select:
                result.insert(fieldId, selectRecord(raw, false));
                break;
            case Converter::SelectBareId:
                result.insert(fieldId, selectRecord(raw, true));
                break;
            case Converter::TempoAccount:
                lookups.push_back({fieldId, tempoAccountRecord(raw.toValue())});
                break;
            case Converter::Epic:
                lookups.push_back({fieldId, epicRecord(raw.toText())});
                break;
            case Converter::Sprint:
                result.insert(fieldId, sprintRecord(raw));
                break;
            case Converter::Insight:
                if (cloud) {
                    raw.expect(json::Kind::List);
                    cloudInsights.push_back({fieldId, raw.toValue()});
                } else if (auto r = insightRecord(fieldId, raw, std::nullopt)) {
                    result.insert(fieldId, *r);
                }
                break;
            }
        } catch (const json::JsonError &e) {
            qCDebug(lcPrefill).noquote() << "no prefill for" << fieldId << "(" << kind << "):" << e.toString();
        }
    });

    // One Assets request serves every Assets field of the issue.
    std::optional<QCoro::Task<std::optional<network::ApiResponse>>> insightRequest;
    if (!cloudInsights.empty())
        insightRequest.emplace(network::ElementConnectApiCalls::getInsightFieldsData(issueKey));

    for (auto &pending : lookups) {
        std::optional<PrefillRecord> r;
        try {
            r = co_await std::move(pending.task);
        } catch (const std::exception &e) {
            qCDebug(lcPrefill) << "lookup for" << pending.fieldId << "failed:" << e.what();
        }
        if (r)
            result.insert(pending.fieldId, *r);
    }

    if (insightRequest) {
        std::optional<network::ApiResponse> response;
        try {
            response = co_await std::move(*insightRequest);
        } catch (const std::exception &e) {
            qCDebug(lcPrefill) << "Assets request failed:" << e.what();
        }
        const InsightAnswer answer = readInsightAnswer(response);
        if (answer.usable) {
            for (const auto &pending : cloudInsights) {
                try {
                    if (auto r = insightRecord(pending.fieldId, pending.raw.node(), answer.fields))
                        result.insert(pending.fieldId, *r);
                } catch (const json::JsonError &e) {
                    qCDebug(lcPrefill).noquote() << "no prefill for" << pending.fieldId << ":" << e.toString();
                }
            }
        }
    }
    co_return result;
}

} // namespace

QString ParseIssueValues::dateTimeDisplay(const QString &isoText)
{
    const qsizetype t = isoText.indexOf(u'T');
    if (t < 0)
        throw json::JsonError(QString(), u"no time in \""_s + isoText + u'"');
    const QString date = isoText.left(t);
    QString time = isoText.mid(t + 1);
    const qsizetype dot = time.indexOf(u'.');
    if (dot >= 0)
        time.truncate(dot);
    const qsizetype colon = time.indexOf(u':');
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = colon < 0 ? -1 : time.left(colon).toInt(&hourOk);
    const qsizetype next = colon < 0 ? -1 : time.indexOf(u':', colon + 1);
    const int minute = colon < 0 ? -1 : time.mid(colon + 1, next < 0 ? -1 : next - colon - 1).toInt(&minuteOk);
    const QTime clock(hour, minute);
    if (!hourOk || !minuteOk || !clock.isValid())
        throw json::JsonError(QString(), u"no hour and minute in \""_s + isoText + u'"');
    const QDate day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
        throw json::JsonError(QString(), u"no date in \""_s + isoText + u'"');
    // The wall time as the site wrote it, in the user's language's date-time form.
    return localization::dateTimeText(QDateTime(day, clock));
}

QCoro::Task<PrefillMap> ParseIssueValues::parseValues() const
{
    return parse(m_issueKey, m_details.fields, m_details.schema, m_details.renderedFields);
}

} // namespace orvane::app_util
