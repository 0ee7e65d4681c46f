#pragma once

// The ideas of the idea search and the project's fields of the REST field
// list. Every member is optional; a value of the wrong JSON type fails the
// whole read with its path.
//
// The idea search answers with its tables at the top level of the body:
// "statuses", "issueTypes" and "users" (objects whose member values are the
// entries) and "issues" (a list). Each table has its own reader so that the
// page load can keep the tables that read.
//
// Project fields are shared objects: the filter and sort state written on a
// field is seen by every list that holds it.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <tuple>

namespace orvane::responses::jira_product_discovery_responses {

using jpd::member;

// ---- ideas ----

struct Comments {
    std::optional<qint64> count;

    static constexpr bool buildsFromNull = true;
    static Comments fromJson(const json::Node &node);
    static auto members() { return std::tuple{member("count", &Comments::count)}; }
};

struct IssueLinks {
    std::optional<qint64> count;

    static constexpr bool buildsFromNull = true;
    static IssueLinks fromJson(const json::Node &node);
    static auto members() { return std::tuple{member("count", &IssueLinks::count)}; }
};

// An idea's comment and link counts.
struct Meta {
    std::optional<Comments> comments;
    std::optional<IssueLinks> issueLinks;

    static constexpr bool buildsFromNull = true;
    static Meta fromJson(const json::Node &node);
    static auto members() { return std::tuple{member("comments", &Meta::comments), member("issueLinks", &Meta::issueLinks)}; }
};

// One idea. Its field values stay the object the server sent, in its order.
struct JiraProductDiscoveryIssues {
    std::optional<qint64> id;
    std::optional<QString> key;
    std::optional<json::JsonValue> fields; // an object: field key → raw value
    std::optional<Meta> meta;

    static constexpr bool buildsFromNull = true;
    static JiraProductDiscoveryIssues fromJson(const json::Node &node);
    // The raw value of one field; absent when the idea has none (or null).
    std::optional<json::JsonValue> fieldValue(std::string_view key) const;
    static auto members()
    {
        using I = JiraProductDiscoveryIssues;
        return std::tuple{member("id", &I::id), member("key", &I::key), member("fields", &I::fields, jpd::ObjectOnly),
                          member("meta", &I::meta)};
    }
};

struct AvatarUrls {
    std::optional<QString> small;      // "16x16"
    std::optional<QString> medium;     // "24x24"
    std::optional<QString> large;      // "32x32"
    std::optional<QString> extraLarge; // "48x48"

    static AvatarUrls fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("16x16", &AvatarUrls::small), member("24x24", &AvatarUrls::medium),
                          member("32x32", &AvatarUrls::large), member("48x48", &AvatarUrls::extraLarge)};
    }
};

// A user of the site; its avatar addresses must be there.
struct JPDUsers {
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<QString> displayName;
    std::optional<bool> active;
    std::optional<QString> accountId;
    AvatarUrls avatarUrls;

    static JPDUsers fromJson(const json::Node &node);
    // The value a people field is set to: account id, name, the 48x48 address.
    json::JsonValue toJson() const;
};

struct JPDIssueType {
    std::optional<QString> self;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<bool> subtask;
    std::optional<qint64> avatarId;
    std::optional<QString> entityId;
    std::optional<qint64> hierarchyLevel;

    static JPDIssueType fromJson(const json::Node &node);
    static auto members()
    {
        using I = JPDIssueType;
        return std::tuple{member("self", &I::self),         member("id", &I::id),
                          member("description", &I::description), member("iconUrl", &I::iconUrl),
                          member("name", &I::name),         member("subtask", &I::subtask),
                          member("avatarId", &I::avatarId), member("entityId", &I::entityId),
                          member("hierarchyLevel", &I::hierarchyLevel)};
    }
};

struct JPDStatusCategory {
    std::optional<QString> self;
    std::optional<qint64> id;
    std::optional<QString> key;
    std::optional<QString> colorName;
    std::optional<QString> categoryName; // "name"

    static JPDStatusCategory fromJson(const json::Node &node);
    static auto members()
    {
        using I = JPDStatusCategory;
        return std::tuple{member("self", &I::self), member("id", &I::id), member("key", &I::key),
                          member("colorName", &I::colorName), member("name", &I::categoryName)};
    }
};

struct JPDStatus {
    std::optional<QString> self;
    std::optional<QString> description;
    std::optional<QString> iconUrl;
    std::optional<QString> name;
    std::optional<QString> id;
    std::optional<JPDStatusCategory> statusCategory;

    static JPDStatus fromJson(const json::Node &node);
    static auto members()
    {
        using I = JPDStatus;
        return std::tuple{member("self", &I::self),       member("description", &I::description),
                          member("iconUrl", &I::iconUrl), member("name", &I::name),
                          member("id", &I::id),           member("statusCategory", &I::statusCategory)};
    }
};

// An option of a select or multi-checkbox field. The id is kept as it came
// (number or text); options are the same option when their ids are.
struct Option {
    std::optional<json::JsonValue> id;
    std::optional<QString> value;

    static constexpr bool buildsFromNull = true;
    static Option fromJson(const json::Node &node);
    // The id as text: a text as it is, a number as its digits; absent when none.
    std::optional<QString> idText() const;
    // {"id": the id as text (null without one), "value": value}.
    json::JsonValue toJson() const;
    friend bool operator==(const Option &a, const Option &b) { return a.id == b.id; }
};

// The search reply's tables, each read from the top level of the body.
struct JpdIdeaSearch {
    QList<JPDStatus> statuses;
    QList<JPDIssueType> issueTypes;
    QList<JPDUsers> users;
    QList<JiraProductDiscoveryIssues> issues;

    static QList<JPDStatus> readStatuses(const json::Node &body);
    static QList<JPDIssueType> readIssueTypes(const json::Node &body);
    static QList<JPDUsers> readUsers(const json::Node &body);
    static QList<JiraProductDiscoveryIssues> readIssues(const json::Node &body);
    // All four tables; any broken table fails the read.
    static JpdIdeaSearch fromJson(const json::Node &body);
};

// ---- fields ----

// Colour and emoji of a value; `logic` selects the values ({"==": [value]}).
struct ValueDecoration {
    std::optional<QString> backgroundColor;
    std::optional<QString> emoji;
    std::optional<json::JsonValue> logic; // an object

    static ValueDecoration fromJson(const json::Node &node);
    // The first entry of the rule's "==" list; absent when there is none.
    std::optional<json::JsonValue> ruleValue() const;
};

enum class FormulaKey { custom, weightedScore, rollUp };

struct LoaderParameterTerm {
    std::optional<QString> id;
    std::optional<QString> type;
    std::optional<double> weight;

    static LoaderParameterTerm fromJson(const json::Node &node);
    QString toString() const; // for logs
};

struct Formula {
    std::optional<FormulaKey> formulaKey;
    std::optional<QList<LoaderParameterTerm>> terms;
    std::optional<QString> expression;

    static Formula fromJson(const json::Node &node);
};

struct OptionWeight {
    std::optional<qint64> optionId;
    std::optional<qint64> weight;

    static OptionWeight fromJson(const json::Node &node);
};

// A field's configuration; what the pages use is its value decorations.
struct Configuration {
    std::optional<QList<ValueDecoration>> valueDecorations;
    std::optional<QString> polarisSubType;
    std::optional<QList<OptionWeight>> optionWeights;
    Formula formula; // every member absent when the configuration has none
    std::optional<QString> formulaTemplate; // "polarisFormula" "template"

    // A labels field gets one more decoration for ideas without a label.
    static Configuration fromJson(const json::Node &node, bool isLabels);
};

// One field of the project, with the view, filter and sort state that the
// page sets on it. Fields are the same field when their keys are equal.
struct JiraProductDiscoveryField {
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<QString> type;
    bool isInView = false;
    bool isEditable = false;
    bool isSelectable = false;
    std::optional<QStringList> clauseNames;
    std::optional<Configuration> configuration;
    std::optional<QList<Option>> options; // ends with the "no value" option
    std::optional<QStringList> filterOperators; // translation keys
    double filterNumber = 0;     // months of an interval filter; 1/0 for a boolean one
    double filterValue = 0;      // value of a rating or slider filter (lower bound of "between")
    double filterUpperValue = 0; // upper bound of "between"
    std::optional<int> filterOperatorIndex;
    std::optional<QList<Option>> chosenOptions;
    std::optional<QList<ValueDecoration>> chosenLabels;
    std::optional<QList<std::optional<JPDUsers>>> chosenUsers; // an absent entry: unassigned
    std::optional<QList<JPDStatus>> chosenStatuses;
    std::optional<bool> isAscending;

    // A field named by its key alone, to search lists with.
    static JiraProductDiscoveryField probe(const QString &key);
    // A null node gives a field with every member absent.
    static JiraProductDiscoveryField fromJson(const json::Node &node);
    friend bool operator==(const JiraProductDiscoveryField &a, const JiraProductDiscoveryField &b)
    {
        return a.key == b.key;
    }
};

using ProjectField = std::shared_ptr<JiraProductDiscoveryField>;

// The project's fields of the REST field list ({"fields": [...]}), each a
// shared object.
QList<ProjectField> readProjectFields(const json::Node &body);

} // namespace orvane::responses::jira_product_discovery_responses
