#include "app/network/responses/issues_details_response.h"

#include <array>
#include <utility>

namespace orvane::responses::issues_details_response {

InstanceFieldSchema InstanceFieldSchema::fromJson(const json::Node &node)
{
    InstanceFieldSchema s;
    if (node.isNull())
        return s;
    node.expect(json::Kind::Object);
    s.type = node.optText("type");
    s.items = node.optText("items");
    s.custom = node.optText("custom");
    s.customId = node.optInt("customId");
    s.system = node.optText("system");
    return s;
}

InstanceField InstanceField::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    InstanceField f;
    f.id = node.optText("id");
    f.name = node.optText("name");
    f.custom = node.optFlag("custom");
    f.orderable = node.optFlag("orderable");
    f.searchable = node.optFlag("searchable");
    f.navigable = node.optFlag("navigable");
    f.clauseNames = node.optList("clauseNames", [](const json::Node &n) { return n.toText(); })
                        .value_or(QList<QString>());
    f.schema = node.optObject("schema", InstanceFieldSchema::fromJson).value_or(InstanceFieldSchema());
    f.order = 0;
    return f;
}

InstanceField InstanceField::copyWith(std::optional<bool> newAsc, std::optional<bool> newChosen,
                                      std::optional<qint64> newOrder, std::optional<json::JsonValue> newValue) const
{
    InstanceField f = *this;
    if (newAsc)
        f.asc = *newAsc;
    if (newChosen)
        f.chosen = *newChosen;
    if (newOrder)
        f.order = newOrder;
    if (newValue)
        f.value = std::move(newValue);
    return f;
}

namespace {

constexpr std::array<const char *, 12> kCustomStringKeys = {
    "com.intenso.jira.plugin.dynamic-forms:dynamic-select-customfield",
    "com.intenso.jira.plugin.dynamic-forms:dynamic-radiobutton-customfield",
    "com.atlassian.jira.plugin.system.customfieldtypes:textfield",
    "com.googlecode.jira-suite-utilities:locationselect",
    "ru.mail.jira.plugins.uniqueregexfield:unique-regex-cf",
    "com.atlassian.jira.plugin.system.customfieldtypes:readonlyfield",
    "com.intenso.jira.plugin.dynamic-forms:secured-select",
    "com.intenso.jira.plugin.dynamic-forms:mapping-select",
    "com.deniz.jira.customfields:single-select",
    "com.deniz.jira.customfields:cf-radiobutton",
    "com.deniz.jira.customfields:cf-lookup",
    "com.deniz.jira.customfields:cf-checkbox",
};

using T = IssueFieldType;
const std::pair<const char *, IssueFieldType> kTypes[] = {
    {"sd-customerrequesttype", T::customer_request},
    {"string", T::string},
    {"text", T::string},
    {"securitylevel", T::security},
    {"related_articles", T::related_articles},
    {"slas", T::slas},
    {"issues_in_epic", T::issues_in_epic},
    {"number", T::number},
    {"array", T::array},
    {"datetime", T::datetime},
    {"resolution", T::resolution},
    {"option-with-child", T::option_with_child},
    {"any", T::any},
    {"sd-approvals", T::sd_approvals},
    {"sd-servicelevelagreement", T::sd_servicelevelagreement},
    {"option", T::option},
    {"date", T::date},
    {"user", T::user},
    {"progress", T::progress},
    {"votes", T::votes},
    {"issuetype", T::issuetype},
    {"project", T::project},
    {"watches", T::watches},
    {"timetracking", T::timetracking},
    {"version", T::version},
    {"comments-page", T::comments_page},
    {"account", T::account},
    {"team", T::team},
    {"status", T::status},
    {"priority", T::priority},
};

const char *const kTypeNames[] = {
    "string", "number", "array", "datetime", "resolution", "option_with_child", "any", "sd_approvals",
    "sd_servicelevelagreement", "option", "date", "user", "progress", "votes", "issuetype", "project", "watches",
    "timetracking", "version", "comments_page", "account", "team", "priority", "related_articles", "slas",
    "security", "issues_in_epic", "custom_string", "customer_request", "status",
};
static_assert(std::size(kTypeNames) == size_t(IssueFieldType::status) + 1);

} // namespace

IssueFieldType getIssueFieldType(const InstanceField &field)
{
    const QString custom = field.schema.custom.value_or(QString());
    for (const char *key : kCustomStringKeys)
        if (custom == QLatin1String(key))
            return IssueFieldType::custom_string;
    const QString type = field.schema.type.value_or(QString()).toLower();
    for (const auto &[name, kind] : kTypes)
        if (type == QLatin1String(name))
            return kind;
    return IssueFieldType::string;
}

QString toString(IssueFieldType type)
{
    return QStringLiteral("IssueFieldType.") + QLatin1String(kTypeNames[size_t(type)]);
}

namespace {

std::optional<json::JsonValue> rawObject(const json::Node &node, std::string_view key)
{
    return node.with(key, [](const json::Node &n) -> std::optional<json::JsonValue> {
        if (n.isNull())
            return std::nullopt;
        n.expect(json::Kind::Object);
        return n.toValue();
    });
}

} // namespace

IssuesDetailsResponse IssuesDetailsResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssuesDetailsResponse r;
    node.with("fields", [&](const json::Node &fields) {
        if (fields.isNull())
            return;
        fields.expect(json::Kind::Object);
        node.with("names", [&](const json::Node &names) {
            if (!names.isNull())
                names.expect(json::Kind::Object);
            node.with("schema", [&](const json::Node &schema) {
                if (!schema.isNull())
                    schema.expect(json::Kind::Object);
                node.with("renderedFields", [&](const json::Node &rendered) {
                    if (!rendered.isNull())
                        rendered.expect(json::Kind::Object);
                    r.instanceFields.reserve(fields.size());
                    fields.forEachMember([&](std::string_view id, const json::Node &value) {
                        InstanceField f;
                        f.id = QString::fromUtf8(id.data(), qsizetype(id.size()));
                        if (!names.isNull())
                            f.name = names.optText(id);
                        if (!schema.isNull())
                            f.schema = schema.with(id, InstanceFieldSchema::fromJson);
                        f.value = value.toValue();
                        if (!rendered.isNull() && rendered.has(id))
                            f.renderedValue = rendered.with(id, [](const json::Node &n) { return n.toValue(); });
                        r.instanceFields.push_back(std::move(f));
                    });
                });
            });
        });
    });
    r.id = node.optText("id");
    r.key = node.optText("key");
    node.optText("self");
    r.fields = rawObject(node, "fields");
    r.schema = rawObject(node, "schema");
    r.names = rawObject(node, "names");
    r.properties = rawObject(node, "properties");
    r.renderedFields = rawObject(node, "renderedFields");
    return r;
}

QVariantMap IssuesDetailsResponse::toVariantMap() const
{
    QVariantMap out{{QStringLiteral("id"), id.value_or(QString())}, {QStringLiteral("key"), key.value_or(QString())}};
    const std::pair<const char *, const std::optional<json::JsonValue> *> parts[] = {
        {"fields", &fields}, {"schema", &schema}, {"names", &names},
        {"renderedFields", &renderedFields}, {"properties", &properties}};
    for (const auto &[name, value] : parts)
        if (*value)
            out.insert(QString::fromLatin1(name), (*value)->toVariant());
    return out;
}

IssueDetailsSorting IssueDetailsSorting::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssueDetailsSorting s;
    s.data = node.optList("data", [](const json::Node &n) { return n.toText(); }).value_or(QList<QString>());
    return s;
}

} // namespace orvane::responses::issues_details_response
