#pragma once

// The project configuration ("jira_polaris_ProjectQuery_reduced"): the
// project, its view sets and views, and the field descriptors that views
// carry. Every member is optional; a list that is missing or null stays
// absent. Writers emit scalars and raw values always (absent as null) and
// nested objects and lists only when present, in table order.
//
// Views are held as shared objects in their sets: the page's current view is
// one of them and is edited in place, so the set sees every edit.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/network/jira_product_discovery_responses/polaris_description.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace orvane::responses::jira_product_discovery_polaris_responses {

using jpd::member;

// ---- field descriptor ----

struct Parameters {
    std::optional<qint64> maxSpend;

    static constexpr bool skipsAbsentParts = true;
    static Parameters fromJson(const json::Node &node);
    static auto members() { return std::tuple{member("maxSpend", &Parameters::maxSpend)}; }
};

// The play linked to a field.
struct Play {
    std::optional<QString> id;
    std::optional<QString> kind;
    std::optional<QString> label;
    std::optional<Parameters> parameters;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static Play fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("id", &Play::id), member("kind", &Play::kind), member("label", &Play::label),
                          member("parameters", &Play::parameters), member("__typename", &Play::typename_)};
    }
};

// One option of a field. Written with the last "/" segment of its id;
// options are the same option when their full ids are equal.
struct Options {
    std::optional<QString> id;
    std::optional<QString> label;
    std::optional<qint64> weight;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static Options fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const Options &a, const Options &b) { return a.id == b.id; }
    static auto members()
    {
        return std::tuple{member("id", &Options::id), member("label", &Options::label),
                          member("weight", &Options::weight), member("__typename", &Options::typename_)};
    }
};

struct Presentation {
    std::optional<QString> type; // "checkbox", ...
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static Presentation fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("type", &Presentation::type), member("__typename", &Presentation::typename_)};
    }
};

struct PolarisFieldsFormulaParameters {
    std::optional<QString> rollup;
    std::optional<QString> agg;
    std::optional<QString> play;
    std::optional<QString> aspect;

    static constexpr bool skipsAbsentParts = true;
    static PolarisFieldsFormulaParameters fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisFieldsFormulaParameters;
        return std::tuple{member("rollup", &I::rollup), member("agg", &I::agg), member("play", &I::play),
                          member("aspect", &I::aspect)};
    }
};

struct PolarisFieldsFormula {
    std::optional<QString> template_;
    std::optional<PolarisFieldsFormulaParameters> parameters;

    static constexpr bool skipsAbsentParts = true;
    static PolarisFieldsFormula fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("template", &PolarisFieldsFormula::template_),
                          member("parameters", &PolarisFieldsFormula::parameters)};
    }
};

struct PolarisValueDecoration {
    std::optional<QString> emoji;
    std::optional<QString> backgroundColor;
    std::optional<bool> highlightContainer;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static PolarisValueDecoration fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisValueDecoration;
        return std::tuple{member("emoji", &I::emoji), member("backgroundColor", &I::backgroundColor),
                          member("highlightContainer", &I::highlightContainer),
                          member("__typename", &I::typename_)};
    }
};

// A rule selecting the values a decoration applies to.
struct ValueRules {
    std::optional<QString> value;
    std::optional<QString> operator_;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static ValueRules fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("value", &ValueRules::value), member("operator", &ValueRules::operator_),
                          member("__typename", &ValueRules::typename_)};
    }
};

struct Decorations {
    std::optional<QString> id;
    std::optional<QList<ValueRules>> valueRules;
    std::optional<PolarisValueDecoration> valueDecoration;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static Decorations fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("id", &Decorations::id), member("valueRules", &Decorations::valueRules),
                          member("valueDecoration", &Decorations::valueDecoration),
                          member("__typename", &Decorations::typename_)};
    }
};

// One field as the GraphQL side names it. Views send only "key" and
// "__typename"; the key is kept as the id. Descriptors are the same field
// when their Jira field keys are equal (two without a key included).
struct PolarisField {
    std::optional<QString> typename_;
    std::optional<QString> id; // from "id", else from "key"
    std::optional<QString> builtin;
    std::optional<json::JsonValue> fieldId;
    std::optional<QString> jiraFieldKey;
    std::optional<QString> label;
    std::optional<bool> editable;
    std::optional<bool> sortable;
    std::optional<PolarisFieldsFormula> formula;
    std::optional<QString> description;
    std::optional<json::JsonValue> emoji;
    std::optional<QList<Decorations>> decorations;
    std::optional<Presentation> presentation;
    std::optional<QList<Options>> options;
    std::optional<Options> archivedOption;
    std::optional<json::JsonValue> configuration;
    std::optional<Play> play;

    static constexpr bool skipsAbsentParts = true;
    // A descriptor that names a field by its key alone.
    static PolarisField ofKey(const QString &key);
    static PolarisField fromJson(const json::Node &node);
    friend bool operator==(const PolarisField &a, const PolarisField &b) { return a.jiraFieldKey == b.jiraFieldKey; }
    static auto members()
    {
        using I = PolarisField;
        return std::tuple{member("__typename", &I::typename_),
                          member("id", &I::id),
                          member("builtin", &I::builtin),
                          member("fieldId", &I::fieldId),
                          member("jiraFieldKey", &I::jiraFieldKey),
                          member("label", &I::label),
                          member("editable", &I::editable),
                          member("sortable", &I::sortable),
                          member("formula", &I::formula),
                          member("description", &I::description),
                          member("emoji", &I::emoji),
                          member("decorations", &I::decorations),
                          member("presentation", &I::presentation),
                          member("options", &I::options),
                          member("archivedOption", &I::archivedOption),
                          member("configuration", &I::configuration),
                          member("play", &I::play)};
    }
};

size_t qHash(const PolarisField &field, size_t seed = 0);

// ---- views ----

struct PolarisSortingField {
    std::optional<QString> order; // "ASC" or "DESC"
    std::optional<PolarisField> field;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static PolarisSortingField fromJson(const json::Node &node);
    // Entries are the same when their fields' Jira keys are (no field: no key).
    friend bool operator==(const PolarisSortingField &a, const PolarisSortingField &b);
    static auto members()
    {
        using I = PolarisSortingField;
        return std::tuple{member("order", &I::order), member("field", &I::field), member("__typename", &I::typename_)};
    }
};

struct Values {
    std::optional<QString> stringValue;
    std::optional<json::JsonValue> numericValue;
    std::optional<json::JsonValue> operator_;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static Values fromJson(const json::Node &node);
    QString toString() const; // for logs
    static auto members()
    {
        return std::tuple{member("stringValue", &Values::stringValue), member("numericValue", &Values::numericValue),
                          member("operator", &Values::operator_), member("__typename", &Values::typename_)};
    }
};

struct PolarisFilteringField {
    std::optional<QString> type;
    std::optional<PolarisField> field;
    std::optional<QList<Values>> values;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static PolarisFilteringField fromJson(const json::Node &node);
    QString toString() const; // for logs
    friend bool operator==(const PolarisFilteringField &a, const PolarisFilteringField &b);
    static auto members()
    {
        using I = PolarisFilteringField;
        return std::tuple{member("type", &I::type), member("field", &I::field), member("values", &I::values),
                          member("__typename", &I::typename_)};
    }
};

size_t qHash(const PolarisFilteringField &filter, size_t seed = 0);

struct Axes {
    std::optional<QString> dimension;
    std::optional<PolarisField> field;
    std::optional<json::JsonValue> fieldOptions;
    std::optional<json::JsonValue> reversed;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static Axes fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("dimension", &Axes::dimension), member("field", &Axes::field),
                          member("fieldOptions", &Axes::fieldOptions), member("reversed", &Axes::reversed),
                          member("__typename", &Axes::typename_)};
    }
};

struct MatrixConfig {
    std::optional<QList<Axes>> axes;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static MatrixConfig fromJson(const json::Node &node);
    // The axes as the update-view input takes them (no "__typename" at the top).
    json::JsonValue toGraphQLJson() const;
    static auto members()
    {
        return std::tuple{member("axes", &MatrixConfig::axes), member("__typename", &MatrixConfig::typename_)};
    }
};

struct TimelineConfig {
    std::optional<PolarisField> startDateField;
    std::optional<PolarisField> dueDateField;
    std::optional<QString> mode;
    std::optional<QString> startTimestamp;
    std::optional<QString> endTimestamp;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static TimelineConfig fromJson(const json::Node &node);
    static auto members()
    {
        using I = TimelineConfig;
        return std::tuple{member("startDateField", &I::startDateField), member("dueDateField", &I::dueDateField),
                          member("mode", &I::mode),
                          member("startTimestamp", &I::startTimestamp),
                          member("endTimestamp", &I::endTimestamp),
                          member("__typename", &I::typename_)};
    }
};

struct TableColumnSizes {
    std::optional<PolarisField> field;
    std::optional<qint64> size;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static TableColumnSizes fromJson(const json::Node &node);
    // {"field": the field's key (only with a field), "size": size}.
    json::JsonValue toGrapQLJson() const;
    static auto members()
    {
        using I = TableColumnSizes;
        return std::tuple{member("field", &I::field), member("size", &I::size), member("__typename", &I::typename_)};
    }
};

// The clock of the view payload's "lastViewedTimestamp".
using Clock = std::function<QDateTime()>;

// One view.
struct Views {
    std::optional<QString> typename_;
    std::optional<QString> id;
    std::optional<qint64> xid;
    std::optional<QString> name;
    std::optional<QString> emoji;
    std::optional<polaris_description::PolarisDescription> description;
    std::optional<bool> containsArchived;
    std::optional<bool> immutable;
    std::optional<QString> visualizationType;
    std::optional<QString> lastCommentsViewedTimestamp;
    std::optional<QString> sortMode;
    std::optional<bool> hideEmptyGroups;
    std::optional<bool> hideEmptyColumns;
    std::optional<PolarisField> groupBy;
    std::optional<PolarisField> verticalGroupBy;
    std::optional<json::JsonValue> groupValues;
    std::optional<json::JsonValue> verticalGroupValues;
    std::optional<QList<PolarisSortingField>> sort;
    std::optional<QList<PolarisField>> fields;
    std::optional<json::JsonValue> hidden;
    std::optional<QList<PolarisFilteringField>> filter;
    std::optional<QList<TableColumnSizes>> tableColumnSizes;
    std::optional<json::JsonValue> fieldRollups;
    std::optional<MatrixConfig> matrixConfig;
    std::optional<TimelineConfig> timelineConfig;
    std::optional<qint64> rank;
    std::optional<QString> viewSetId;
    std::optional<bool> enabledAutoSave;
    std::optional<json::JsonValue> layoutType;
    std::optional<QString> createdAt;

    struct PayloadOverrides {
        std::optional<QString> emoji; // "" clears the emoji
        std::optional<QString> name;
    };

    static constexpr bool skipsAbsentParts = true;
    static Views fromJson(const json::Node &node);
    json::JsonValue toJson() const;

    // The input of the update-view mutation for this view. The members the
    // client never edits are cleared: no hidden fields, no group orders, no
    // roll-ups, no horizontal grouping and no layout.
    json::JsonValue toGraphQLJson(const std::optional<QString> &groupByKey, const QStringList &fieldKeys,
                                  const QList<json::JsonValue> &filters, const QList<json::JsonValue> &sorts,
                                  bool autoSave, const PayloadOverrides &overrides, const Clock &now) const;

    static auto members()
    {
        using I = Views;
        return std::tuple{member("__typename", &I::typename_),
                          member("id", &I::id),
                          member("xid", &I::xid),
                          member("name", &I::name),
                          member("emoji", &I::emoji),
                          member("description", &I::description),
                          member("containsArchived", &I::containsArchived),
                          member("immutable", &I::immutable),
                          member("visualizationType", &I::visualizationType),
                          member("lastCommentsViewedTimestamp", &I::lastCommentsViewedTimestamp),
                          member("sortMode", &I::sortMode),
                          member("hideEmptyGroups", &I::hideEmptyGroups),
                          member("hideEmptyColumns", &I::hideEmptyColumns),
                          member("groupBy", &I::groupBy),
                          member("verticalGroupBy", &I::verticalGroupBy),
                          member("groupValues", &I::groupValues),
                          member("verticalGroupValues", &I::verticalGroupValues),
                          member("sort", &I::sort),
                          member("fields", &I::fields),
                          member("hidden", &I::hidden),
                          member("filter", &I::filter),
                          member("tableColumnSizes", &I::tableColumnSizes),
                          member("fieldRollups", &I::fieldRollups),
                          member("matrixConfig", &I::matrixConfig),
                          member("timelineConfig", &I::timelineConfig),
                          member("rank", &I::rank),
                          member("viewSetId", &I::viewSetId),
                          member("enabledAutoSave", &I::enabledAutoSave),
                          member("layoutType", &I::layoutType),
                          member("createdAt", &I::createdAt)};
    }
};

// "lastViewedTimestamp" of a payload: the instant in UTC, milliseconds, "Z".
QString viewedTimestamp(const QDateTime &at);

// A nested view set.
struct ViewSetsViewsets {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<qint64> rank;
    std::optional<QList<std::shared_ptr<Views>>> views;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static ViewSetsViewsets fromJson(const json::Node &node);
    static auto members()
    {
        using I = ViewSetsViewsets;
        return std::tuple{member("id", &I::id),     member("name", &I::name),   member("type", &I::type),
                          member("rank", &I::rank), member("views", &I::views), member("__typename", &I::typename_)};
    }
};

// A top-level view set.
struct Viewsets {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QList<std::shared_ptr<Views>>> views;
    std::optional<QList<ViewSetsViewsets>> viewsets;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static Viewsets fromJson(const json::Node &node);
    static auto members()
    {
        using I = Viewsets;
        return std::tuple{member("id", &I::id),       member("name", &I::name),         member("type", &I::type),
                          member("views", &I::views), member("viewsets", &I::viewsets), member("__typename", &I::typename_)};
    }
};

// ---- the project ----

struct PolarisAvatarUrls {
    std::optional<QString> x16;
    std::optional<QString> x24;
    std::optional<QString> x32;
    std::optional<QString> x48;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static PolarisAvatarUrls fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisAvatarUrls;
        return std::tuple{member("x16", &I::x16), member("x24", &I::x24), member("x32", &I::x32),
                          member("x48", &I::x48), member("__typename", &I::typename_)};
    }
};

struct IdeaTypes {
    std::optional<QString> typename_;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> iconUrl;

    static constexpr bool skipsAbsentParts = true;
    static IdeaTypes fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("__typename", &IdeaTypes::typename_), member("id", &IdeaTypes::id),
                          member("name", &IdeaTypes::name), member("iconUrl", &IdeaTypes::iconUrl)};
    }
};

// The link type ids the project uses.
struct IssueLinkType {
    std::optional<qint64> merge;
    std::optional<qint64> delivery;
    std::optional<qint64> datapoint;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static IssueLinkType fromJson(const json::Node &node);
    static auto members()
    {
        using I = IssueLinkType;
        return std::tuple{member("merge", &I::merge), member("delivery", &I::delivery),
                          member("datapoint", &I::datapoint), member("__typename", &I::typename_)};
    }
};

struct StatusCategories {
    std::optional<qint64> id;
    std::optional<QString> colorName;
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static StatusCategories fromJson(const json::Node &node);
    static auto members()
    {
        using I = StatusCategories;
        return std::tuple{member("id", &I::id), member("colorName", &I::colorName), member("key", &I::key),
                          member("name", &I::name), member("__typename", &I::typename_)};
    }
};

struct ArjConfiguration {
    std::optional<QString> parentCustomFieldId;
    std::optional<QString> epicLinkCustomFieldId;
    std::optional<QString> storyPointsCustomFieldId;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static ArjConfiguration fromJson(const json::Node &node);
    static auto members()
    {
        using I = ArjConfiguration;
        return std::tuple{member("parentCustomFieldId", &I::parentCustomFieldId),
                          member("epicLinkCustomFieldId", &I::epicLinkCustomFieldId),
                          member("storyPointsCustomFieldId", &I::storyPointsCustomFieldId),
                          member("__typename", &I::typename_)};
    }
};

// One level of the hierarchy; its issue types must be there.
struct ArjHierarchyConfiguration {
    std::optional<QString> title;
    QList<QString> issueTypes;
    std::optional<QString> typename_;

    static constexpr bool skipsAbsentParts = true;
    static ArjHierarchyConfiguration fromJson(const json::Node &node);
    static auto members()
    {
        using I = ArjHierarchyConfiguration;
        return std::tuple{member("title", &I::title), member("issueTypes", &I::issueTypes, jpd::Required),
                          member("__typename", &I::typename_)};
    }
};

struct PolarisProject {
    std::optional<QString> typename_;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> key;
    std::optional<QString> rankField; // key of the field holding each idea's rank
    std::optional<bool> onboarded;
    std::optional<QString> selectedDeliveryProject;
    std::optional<QList<Viewsets>> viewsets;
    std::optional<QList<PolarisField>> fields;
    std::optional<QList<IdeaTypes>> ideaTypes;
    std::optional<IssueLinkType> issueLinkType;
    std::optional<QList<StatusCategories>> statusCategories;
    std::optional<ArjConfiguration> arjConfiguration;
    // The query selects one level as an object; a list is read as well.
    std::optional<QList<ArjHierarchyConfiguration>> arjHierarchyConfiguration;
    std::optional<PolarisAvatarUrls> avatarUrls;
    std::optional<QString> onboardTemplate;
    std::optional<QString> onboardedAt;

    static constexpr bool skipsAbsentParts = true;
    static PolarisProject fromJson(const json::Node &node);
    static auto members()
    {
        using I = PolarisProject;
        return std::tuple{member("__typename", &I::typename_),
                          member("id", &I::id),
                          member("name", &I::name),
                          member("key", &I::key),
                          member("rankField", &I::rankField),
                          member("onboarded", &I::onboarded),
                          member("selectedDeliveryProject", &I::selectedDeliveryProject),
                          member("viewsets", &I::viewsets),
                          member("fields", &I::fields),
                          member("ideaTypes", &I::ideaTypes),
                          member("issueLinkType", &I::issueLinkType),
                          member("statusCategories", &I::statusCategories),
                          member("arjConfiguration", &I::arjConfiguration),
                          member("arjHierarchyConfiguration", &I::arjHierarchyConfiguration, jpd::OneOrList),
                          member("avatarUrls", &I::avatarUrls),
                          member("onboardTemplate", &I::onboardTemplate),
                          member("onboardedAt", &I::onboardedAt)};
    }
};

struct JiraPolarisProjectConfigurationData {
    std::optional<PolarisProject> polarisProject;

    static constexpr bool skipsAbsentParts = true;
    static JiraPolarisProjectConfigurationData fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("polarisProject", &JiraPolarisProjectConfigurationData::polarisProject)};
    }
};

struct Gateway {
    std::optional<QString> requestId;
    std::optional<bool> crossRegion;
    std::optional<bool> edgeCrossRegion;

    static constexpr bool skipsAbsentParts = true;
    static Gateway fromJson(const json::Node &node);
    static auto members()
    {
        return std::tuple{member("request_id", &Gateway::requestId), member("crossRegion", &Gateway::crossRegion),
                          member("edgeCrossRegion", &Gateway::edgeCrossRegion)};
    }
};

// Gateway metadata of the reply.
struct Extensions {
    std::optional<Gateway> gateway;

    static constexpr bool skipsAbsentParts = true;
    static Extensions fromJson(const json::Node &node);
    static auto members() { return std::tuple{member("gateway", &Extensions::gateway)}; }
};

// The whole reply.
struct JiraPolarisProjectConfiguration {
    std::optional<JiraPolarisProjectConfigurationData> data;
    std::optional<Extensions> extensions;

    static constexpr bool skipsAbsentParts = true;
    static JiraPolarisProjectConfiguration fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    static auto members()
    {
        return std::tuple{member("data", &JiraPolarisProjectConfiguration::data),
                          member("extensions", &JiraPolarisProjectConfiguration::extensions)};
    }
};

} // namespace orvane::responses::jira_product_discovery_polaris_responses
