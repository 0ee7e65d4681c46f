/*
 * Turns Jira Product Discovery JSON replies into typed values: the result of an idea search, and
 * the field definitions of a project. Plain records go through readMembers, while types that need
 * placeholders, null handling or derived state read their members by hand. JpdIdeaSearch::fromJson
 * fills its four lists from one body, and readProjectFields builds fields whose options,
 * configuration and formula are parsed by nested fromJson calls. The field reader then derives
 * filter operators and selection state from what it has just parsed, so its steps depend on their
 * order.
 */
#include "app/network/jira_product_discovery_responses/jira_product_discovery_responses.h"

namespace orvane::responses::jira_product_discovery_responses {

using jpd::readMembers;

Comments Comments::fromJson(const json::Node &node) { return readMembers<Comments>(node); }
IssueLinks IssueLinks::fromJson(const json::Node &node) { return readMembers<IssueLinks>(node); }
Meta Meta::fromJson(const json::Node &node) { return readMembers<Meta>(node); }
JiraProductDiscoveryIssues JiraProductDiscoveryIssues::fromJson(const json::Node &node)
{
    return readMembers<JiraProductDiscoveryIssues>(node);
}
AvatarUrls AvatarUrls::fromJson(const json::Node &node) { return readMembers<AvatarUrls>(node); }
JPDIssueType JPDIssueType::fromJson(const json::Node &node) { return readMembers<JPDIssueType>(node); }
JPDStatusCategory JPDStatusCategory::fromJson(const json::Node &node) { return readMembers<JPDStatusCategory>(node); }
JPDStatus JPDStatus::fromJson(const json::Node &node) { return readMembers<JPDStatus>(node); }

// Looks a single field up in the issue's stored fields object by key. An issue without that object
// gives nullopt.
std::optional<json::JsonValue> JiraProductDiscoveryIssues::fieldValue(std::string_view fieldKey) const
{
    if (!fields)
        return std::nullopt;
    return fields->node().optValue(fieldKey);
}

JPDUsers JPDUsers::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    JPDUsers user;
    user.key = node.optText("key");
    user.name = node.optText("name");
    user.displayName = node.optText("displayName");
    user.active = node.optFlag("active");
    user.accountId = node.optText("accountId");
    user.avatarUrls = node.object("avatarUrls", [](const json::Node &urls) { return AvatarUrls::fromJson(urls); });
    return user;
}

// Not the mirror of fromJson: key, name and active are left out, and avatarUrls is written as the
// single extraLarge entry instead of an object of sizes.
json::JsonValue JPDUsers::toJson() const
{
    json::ObjectWriter out;
    out.add("accountId", accountId);
    out.add("displayName", displayName);
    out.add("avatarUrls", avatarUrls.extraLarge);
    return std::move(out).build();
}

Option Option::fromJson(const json::Node &node)
{
    Option option;
    // A null option becomes an Option with neither id nor value, before the Object check is
    // reached.
    if (node.isNull())
        return option;
    node.expect(json::Kind::Object);
    // Kept as a raw JSON value because the id may be text or another kind; idText turns it into
    // text when needed.
    option.id = node.optValue("id");
    option.value = node.optText("value");
    (void)node.optText("externalUuid");
    return option;
}

std::optional<QString> Option::idText() const
{
    if (!id)
        return std::nullopt;
    // Text is returned as it stands, since serializing it would add JSON quotes. Other kinds are
    // serialized, so the number 10001 becomes the text 10001.
    const json::Node n = id->node();
    if (n.isText())
        return n.toText();
    return QString::fromUtf8(id->serialize());
}

json::JsonValue Option::toJson() const
{
    json::ObjectWriter out;
    // The id is written in its text form, so an id that was read as a number goes out as a string.
    out.add("id", idText());
    out.add("value", value);
    return std::move(out).build();
}

namespace {

// The member values of a table object, in the object's order; a missing or
// null table is empty.
template <class T>
QList<T> readTable(const json::Node &body, std::string_view key)
{
    QList<T> out;
    body.with(key, [&](const json::Node &table) {
        if (table.isNull())
            return;
        // The member names of the table are dropped; only the entry objects are read. The Object
        // check makes no exception for null entries.
        table.forEachMember([&](std::string_view, const json::Node &entry) {
            entry.expect(json::Kind::Object);
            out.push_back(T::fromJson(entry));
        });
    });
    return out;
}

} // namespace

QList<JPDStatus> JpdIdeaSearch::readStatuses(const json::Node &body) { return readTable<JPDStatus>(body, "statuses"); }

QList<JPDIssueType> JpdIdeaSearch::readIssueTypes(const json::Node &body)
{
    return readTable<JPDIssueType>(body, "issueTypes");
}

QList<JPDUsers> JpdIdeaSearch::readUsers(const json::Node &body) { return readTable<JPDUsers>(body, "users"); }

// Unlike the other three parts, issues is a list and not a keyed table. A missing list gives an
// empty one.
QList<JiraProductDiscoveryIssues> JpdIdeaSearch::readIssues(const json::Node &body)
{
    return body
        .optList("issues",
                 [](const json::Node &idea) {
                     // A null entry skips the Object check and goes straight to the issue reader.
                     if (!idea.isNull())
                         idea.expect(json::Kind::Object);
                     return JiraProductDiscoveryIssues::fromJson(idea);
                 })
        .value_or(QList<JiraProductDiscoveryIssues>());
}

JpdIdeaSearch JpdIdeaSearch::fromJson(const json::Node &body)
{
    body.expect(json::Kind::Object);
    JpdIdeaSearch out;
    out.statuses = readStatuses(body);
    out.issueTypes = readIssueTypes(body);
    out.users = readUsers(body);
    out.issues = readIssues(body);
    return out;
}

// ---- fields ----

ValueDecoration ValueDecoration::fromJson(const json::Node &node)
{
    ValueDecoration decoration;
    if (node.isNull())
        return decoration;
    node.expect(json::Kind::Object);
    decoration.backgroundColor = node.optText("backgroundColor");
    decoration.emoji = node.optText("emoji");
    (void)node.optFlag("highlightContainer");
    node.with("logic", [&](const json::Node &logic) {
        if (logic.isNull())
            return;
        logic.expect(json::Kind::Object);
        // The rule is stored unparsed; ruleValue interprets it on demand.
        decoration.logic = logic.toValue();
    });
    return decoration;
}

// Gives the value a decoration applies to, taken from the first item of the rule's "==" list. The
// rule {"==": ["High", "Low"]} gives "High". An empty list, a null first item or a rule without
// "==" gives nullopt, and later items are not tried.
std::optional<json::JsonValue> ValueDecoration::ruleValue() const
{
    if (!logic)
        return std::nullopt;
    const json::Node rule = logic->node();
    std::optional<json::JsonValue> first;
    rule.with("==", [&](const json::Node &values) {
        if (values.isList() && values.size() > 0) {
            const auto items = values.items([](const json::Node &item) { return item.toValue(); });
            if (!items.first().isNull())
                first = items.first();
        }
    });
    return first;
}

LoaderParameterTerm LoaderParameterTerm::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    LoaderParameterTerm term;
    term.id = node.optText("id");
    term.type = node.optText("type");
    term.weight = node.optReal("weight");
    return term;
}

QString LoaderParameterTerm::toString() const
{
    const QString w = weight ? QString::number(*weight) : QStringLiteral("null");
    return QStringLiteral("id : ") + id.value_or(u"null"_qs) + QStringLiteral("  , type : ") + type.value_or(u"null"_qs)
           + QStringLiteral(" , weight : ") + w;
}

Formula Formula::fromJson(const json::Node &node)
{
    Formula formula;
    if (node.isNull())
        return formula;
    node.expect(json::Kind::Object);
    // A key that is present but is neither of the two named ones maps to custom; without a key,
    // formulaKey keeps its default.
    if (const auto key = node.optText("formulaKey")) {
        if (*key == u"weighted_score")
            formula.formulaKey = FormulaKey::weightedScore;
        else if (*key == u"roll_up")
            formula.formulaKey = FormulaKey::rollUp;
        else
            formula.formulaKey = FormulaKey::custom;
    }
    // A loaderParameter object without terms gives an empty list.
    formula.terms = node.optObject("loaderParameter", [](const json::Node &loader) {
        return loader.optList("terms", [](const json::Node &term) { return LoaderParameterTerm::fromJson(term); })
            .value_or(QList<LoaderParameterTerm>());
    });
    formula.expression = node.optText("expression");
    return formula;
}

OptionWeight OptionWeight::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    OptionWeight weight;
    weight.optionId = node.optInt("optionId");
    weight.weight = node.optInt("weight");
    return weight;
}

Configuration Configuration::fromJson(const json::Node &node, bool isLabels)
{
    node.expect(json::Kind::Object);
    Configuration config;
    config.valueDecorations = node.optList("valueDecorations", [](const json::Node &item) {
        return ValueDecoration::fromJson(item);
    });
    // Labels get one extra decoration whose rule is {"==": ["no value"]}, so ruleValue returns "no
    // value" for it, the same text as the placeholder option added by the field reader. It is
    // appended only when the configuration came with a decoration list.
    if (isLabels && config.valueDecorations) {
        ValueDecoration none;
        none.backgroundColor = QStringLiteral("#EEEEEE");
        json::ArrayWriter values;
        values.push(QStringLiteral("no value"));
        json::ObjectWriter logic;
        logic.add("==", std::move(values));
        none.logic = std::move(logic).build();
        config.valueDecorations->push_back(std::move(none));
    }
    config.polarisSubType = node.optText("polarisSubType");
    config.optionWeights = node.optList("optionWeights", [](const json::Node &item) {
        return OptionWeight::fromJson(item);
    });
    node.with("formula", [&](const json::Node &formula) { config.formula = Formula::fromJson(formula); });
    // The inner lookup is itself optional, so value_or flattens the two levels: a missing
    // polarisFormula and a missing template both end as nullopt.
    config.formulaTemplate = node.optObject("polarisFormula", [](const json::Node &formula) {
                                     return formula.optText("template");
                                 }).value_or(std::nullopt);
    return config;
}

namespace {

// The list is built once, on the first call, and shared by reference; operatorsOf copies it into
// its result.
const QStringList &numericOperators()
{
    static const QStringList list{u"is"_qs,       u"isNot"_qs,   u"greaterThan"_qs,
                                  u"lessThan"_qs, u"between"_qs, u"empty"_qs};
    return list;
}

// Picks the filter operators from the field type, or nullopt when the type has no special set.
// Options take precedence over the type. It reads field.type and field.configuration, so both must
// be filled in before the call.
std::optional<QStringList> operatorsOf(const JiraProductDiscoveryField &field, bool hasOptions)
{
    if (hasOptions || !field.type)
        return std::nullopt;
    const QString &type = *field.type;
    if (type == u"jira.polaris:rating" || type == u"jira.polaris:slider")
        return numericOperators();
    if (type == u"jira.polaris:interval") {
        return QStringList{u"dateStartedWithinThePreviousMonths"_qs, u"dateEndedWithinThePastMonths"_qs,
                           u"dateStartsWithinTheNextMonths"_qs, u"dateEndsWithinTheNextMonths"_qs};
    }
    if (type == u"jira.polaris:boolean")
        return QStringList{u"isChecked"_qs, u"isNotChecked"_qs};
    if (type == u"jira.polaris:formula" && field.configuration && field.configuration->formulaTemplate) {
        const QString &formula = *field.configuration->formulaTemplate;
        // Tested before "num" because a template can contain both: "num(linked_issues)" gets the
        // delivery ticket pair, not the numeric operators. Both tests are plain, case-sensitive
        // substring matches.
        if (formula.contains(u"linked_issues"))
            return QStringList{u"hasLinkedDeliveryTickets"_qs, u"hasNoLinkedDeliveryTickets"_qs};
        if (formula.contains(u"num"))
            return numericOperators();
    }
    return std::nullopt;
}

} // namespace

// Builds a field with just its key set; nothing that fromJson derives, such as operators or chosen
// lists, is worked out.
JiraProductDiscoveryField JiraProductDiscoveryField::probe(const QString &key)
{
    JiraProductDiscoveryField field;
    field.key = key;
    return field;
}

JiraProductDiscoveryField JiraProductDiscoveryField::fromJson(const json::Node &node)
{
    JiraProductDiscoveryField field;
    // A null node returns the default field, without the placeholder option or any of the derived
    // state set below.
    if (node.isNull())
        return field;
    node.expect(json::Kind::Object);
    field.options = node.optList("options", [](const json::Node &item) {
        if (!item.isNull())
            item.expect(json::Kind::Object);
        return Option::fromJson(item);
    });
    // Adds a "no value" choice after the received ones, so options A and B become A, B, "no
    // value". It has no id, so its idText is nullopt. An empty list also gets it, while a missing
    // list stays missing.
    if (field.options) {
        Option none;
        none.value = QStringLiteral("no value");
        field.options->push_back(std::move(none));
    }
    field.key = node.optText("key");
    field.name = node.optText("name");
    field.type = node.optText("type");
    (void)node.optText("description");
    (void)node.optFlag("custom");
    (void)node.optFlag("global");
    field.clauseNames = node.optList("clauseNames", [](const json::Node &item) { return item.toText(); });
    // Needs the type read above and is passed on to the configuration reader. A missing type
    // compares unequal, so it does not count as labels.
    const bool isLabels = field.type == u"labels";
    field.configuration = node.optObject("configuration", [&](const json::Node &config) {
        return Configuration::fromJson(config, isLabels);
    });
    // A field without a type counts as editable, because an empty optional differs from both
    // names.
    field.isEditable = field.type != u"jira.polaris:formula" && field.type != u"creator";
    // Must follow the reading of type and configuration. Even an options list that arrived empty
    // counts as having options here.
    field.filterOperators = operatorsOf(field, field.options.has_value());
    // Creates an empty selection for the user types, which sets them apart from fields where
    // chosenUsers stays unset. A creator field gets one although it is not editable.
    if (field.type == u"assignee" || field.type == u"reporter" || field.type == u"creator")
        field.chosenUsers.emplace();
    if (field.type == u"status")
        field.chosenStatuses.emplace();
    field.isInView = false;
    field.isSelectable = true;
    return field;
}

// Reads the project's field list, or an empty list when "fields" is missing. Each field is held by
// a shared pointer, so copies of the list refer to the same field objects and a change made
// through one is seen through the others.
QList<ProjectField> readProjectFields(const json::Node &body)
{
    body.expect(json::Kind::Object);
    return body
        .optList("fields",
                 [](const json::Node &item) {
                     item.expect(json::Kind::Object);
                     return std::make_shared<JiraProductDiscoveryField>(JiraProductDiscoveryField::fromJson(item));
                 })
        .value_or(QList<ProjectField>());
}

} // namespace orvane::responses::jira_product_discovery_responses
