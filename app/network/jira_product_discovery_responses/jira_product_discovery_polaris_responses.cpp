#include "app/network/jira_product_discovery_responses/jira_product_discovery_polaris_responses.h"

#include <QTimeZone>

namespace orvane::responses::jira_product_discovery_polaris_responses {

using jpd::readMembers;
using jpd::writeMembers;

#define ORVANE_JPD_READER(Type) \
    Type Type::fromJson(const json::Node &node) { return readMembers<Type>(node); }

ORVANE_JPD_READER(Parameters)
ORVANE_JPD_READER(Play)
ORVANE_JPD_READER(Options)
ORVANE_JPD_READER(Presentation)
ORVANE_JPD_READER(PolarisFieldsFormulaParameters)
ORVANE_JPD_READER(PolarisFieldsFormula)
ORVANE_JPD_READER(PolarisValueDecoration)
ORVANE_JPD_READER(ValueRules)
ORVANE_JPD_READER(Decorations)
ORVANE_JPD_READER(PolarisSortingField)
ORVANE_JPD_READER(Values)
ORVANE_JPD_READER(PolarisFilteringField)
ORVANE_JPD_READER(Axes)
ORVANE_JPD_READER(MatrixConfig)
ORVANE_JPD_READER(TimelineConfig)
ORVANE_JPD_READER(TableColumnSizes)
ORVANE_JPD_READER(Views)
ORVANE_JPD_READER(ViewSetsViewsets)
ORVANE_JPD_READER(Viewsets)
ORVANE_JPD_READER(PolarisAvatarUrls)
ORVANE_JPD_READER(IdeaTypes)
ORVANE_JPD_READER(IssueLinkType)
ORVANE_JPD_READER(StatusCategories)
ORVANE_JPD_READER(ArjConfiguration)
ORVANE_JPD_READER(ArjHierarchyConfiguration)
ORVANE_JPD_READER(PolarisProject)
ORVANE_JPD_READER(JiraPolarisProjectConfigurationData)
ORVANE_JPD_READER(Gateway)
ORVANE_JPD_READER(Extensions)
ORVANE_JPD_READER(JiraPolarisProjectConfiguration)

#undef ORVANE_JPD_READER

namespace {

const std::optional<QString> &keyOf(const std::optional<PolarisField> &field)
{
    static const std::optional<QString> none;
    return field ? field->jiraFieldKey : none;
}

size_t hashKey(const std::optional<QString> &key, size_t seed)
{
    return key ? ::qHash(*key, seed) : ::qHash(nullptr, seed);
}

QString textOf(const std::optional<json::JsonValue> &value)
{
    return value ? QString::fromUtf8(value->serialize()) : QStringLiteral("null");
}

QString textOf(const std::optional<QString> &value) { return value.value_or(QStringLiteral("null")); }

} // namespace

json::JsonValue Options::toJson() const
{
    Options written = *this;
    if (written.id) {
        const qsizetype slash = written.id->lastIndexOf(u'/');
        if (slash >= 0)
            written.id = written.id->mid(slash + 1);
    }
    return writeMembers(written);
}

PolarisField PolarisField::ofKey(const QString &key)
{
    PolarisField field;
    field.id = key;
    return field;
}

PolarisField PolarisField::fromJson(const json::Node &node)
{
    PolarisField field = readMembers<PolarisField>(node);
    if (!field.id)
        field.id = node.optText("key");
    return field;
}

size_t qHash(const PolarisField &field, size_t seed) { return hashKey(field.jiraFieldKey, seed); }

bool operator==(const PolarisSortingField &a, const PolarisSortingField &b) { return keyOf(a.field) == keyOf(b.field); }

bool operator==(const PolarisFilteringField &a, const PolarisFilteringField &b)
{
    return keyOf(a.field) == keyOf(b.field);
}

size_t qHash(const PolarisFilteringField &filter, size_t seed) { return hashKey(keyOf(filter.field), seed); }

QString Values::toString() const
{
    return QStringLiteral("stringValue: %1\nnumericValue: %2\noperator: %3\n__typename: %4")
        .arg(textOf(stringValue), textOf(numericValue), textOf(operator_), textOf(typename_));
}

QString PolarisFilteringField::toString() const
{
    QString out = QStringLiteral("type: %1\nfield: %2\n").arg(textOf(type), field ? textOf(field->id) : u"null"_qs);
    for (const Values &value : values.value_or(QList<Values>()))
        out += value.toString() + u'\n';
    out += QStringLiteral("__typename: ") + textOf(typename_);
    return out;
}

json::JsonValue MatrixConfig::toGraphQLJson() const
{
    json::ObjectWriter out;
    if (axes)
        out.add("axes", json::writeList(*axes, [](const Axes &axis) { return writeMembers(axis); }));
    return std::move(out).build();
}

json::JsonValue TableColumnSizes::toGrapQLJson() const
{
    json::ObjectWriter out;
    if (field)
        out.add("field", field->id);
    out.add("size", size);
    return std::move(out).build();
}

json::JsonValue Views::toJson() const { return writeMembers(*this); }

QString viewedTimestamp(const QDateTime &at)
{
    // Product Discovery reads this stamp as the wall-clock time of the viewer:
    // the local time is written as it stands, followed by a literal Z.
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

json::JsonValue Views::toGraphQLJson(const std::optional<QString> &groupByKey, const QStringList &fieldKeys,
                                     const QList<json::JsonValue> &filters, const QList<json::JsonValue> &sorts,
                                     bool autoSave, const PayloadOverrides &overrides, const Clock &now) const
{
    json::ObjectWriter out;
    out.add("name", overrides.name ? overrides.name : name);
    if (overrides.emoji && overrides.emoji->isEmpty())
        out.addNull("emoji");
    else
        out.add("emoji", overrides.emoji ? overrides.emoji : emoji);
    if (description)
        out.add("description", description->toJson());
    out.add("fields", json::writeList(fieldKeys, [](const QString &key) { return key; }));
    out.add("hidden", json::ArrayWriter());
    out.addNull("groupBy");
    out.add("verticalGroupBy", groupByKey);
    out.add("groupValues", json::ArrayWriter());
    out.add("verticalGroupValues", json::ArrayWriter());
    out.add("hideEmptyGroups", hideEmptyGroups);
    out.add("hideEmptyColumns", hideEmptyColumns);
    out.add("filter", json::writeList(filters, [](const json::JsonValue &entry) { return entry; }));
    out.add("sort", json::writeList(sorts, [](const json::JsonValue &entry) { return entry; }));
    out.add("sortMode", sortMode);
    if (matrixConfig)
        out.add("matrixConfig", matrixConfig->toGraphQLJson());
    out.add("lastCommentsViewedTimestamp", lastCommentsViewedTimestamp);
    out.add("lastViewedTimestamp", viewedTimestamp(now()));
    out.add("enabledAutoSave", autoSave);
    out.add("fieldRollups", json::ArrayWriter());
    if (tableColumnSizes) {
        out.add("tableColumnSizes", json::writeList(*tableColumnSizes, [](const TableColumnSizes &size) {
                    return size.toGrapQLJson();
                }));
    }
    out.addNull("layoutType");
    return std::move(out).build();
}

json::JsonValue JiraPolarisProjectConfiguration::toJson() const { return writeMembers(*this); }

} // namespace orvane::responses::jira_product_discovery_polaris_responses
