#include "app/screens/jira_product_discovery_screen/bloc/utilities_bloc/jpd_utilities.h"

#include <algorithm>

namespace orvane::jpd_screen {

std::optional<QString> getField(const JpdBoardState &state, const QString &key)
{
    ProjectField field;
    for (const ProjectField &f : state.projectFields) {
        if (f && f->key == key) {
            field = f;
            break;
        }
    }
    if (!field)
        return std::nullopt;
    const QStringList clauses = field->clauseNames.value_or(QStringList());
    if (clauses.contains(u"Linked issues"_qs))
        return u"linkedIssues"_qs;
    if (clauses.contains(u"Insights"_qs))
        return u"insights"_qs;
    if (clauses.contains(u"Comments"_qs))
        return u"comments"_qs;
    for (const QString &clause : clauses) {
        if (clause == u"Delivery progress")
            return u"deliveryProgress"_qs;
        if (clause == u"Delivery status")
            return u"deliveryStatus"_qs;
    }
    return field->type;
}

int getNumberOfInsightsOfAnIssue(const JpdBoardState &state, qint64 ideaId)
{
    if (!state.insights)
        return 0;
    const QString id = QString::number(ideaId);
    int count = 0;
    for (const auto &insight : *state.insights) {
        if (!insight.container)
            continue;
        const QStringList parts = insight.container->split(u'/');
        if (parts.size() > 1 && parts.at(1) == id)
            ++count;
    }
    return count;
}

namespace {

int jpdUtilitiesSign(int v) { return (v > 0) - (v < 0); }

} // namespace

int rankCompare(const QString &a, const QString &b)
{
    const QStringList pa = a.split(u'|');
    const QStringList pb = b.split(u'|');
    bool okA = false;
    bool okB = false;
    const qlonglong bucketA = pa.first().toLongLong(&okA);
    const qlonglong bucketB = pb.first().toLongLong(&okB);
    if (okA != okB)
        return okA ? -1 : 1;
    if (okA && bucketA != bucketB)
        return bucketA < bucketB ? -1 : 1;
    if (!okA) {
        const int c = jpdUtilitiesSign(QString::compare(pa.first(), pb.first(), Qt::CaseSensitive));
        if (c != 0)
            return c;
    }
    const qsizetype n = std::min(pa.size(), pb.size());
    for (qsizetype i = 1; i < n; ++i) {
        const int c = jpdUtilitiesSign(QString::compare(pa.at(i), pb.at(i), Qt::CaseSensitive));
        if (c != 0)
            return c;
    }
    return jpdUtilitiesSign(int(pa.size() - pb.size()));
}

bool rankLess(const QString &a, const QString &b) { return rankCompare(a, b) < 0; }


// ---- header chips ----

namespace {

bool grants(const std::optional<network::UserPermission> &permission)
{
    return permission && permission->havePermission.value_or(false);
}

JpdFilterChip chip(QString label, JpdChipAction action)
{
    JpdFilterChip c;
    c.label = std::move(label);
    c.onTap = action;
    return c;
}

} // namespace

QList<JpdFilterChip> getChips(const JpdBoardState &state, bool wide, const JpdChipTexts &texts, bool isLoading)
{
    QList<JpdFilterChip> chips;
    if (grants(state.createIssuesPermission)) {
        JpdFilterChip c = chip(texts.createAnIdea, JpdChipAction::CreateIdea);
        c.isSelected = true;
        c.isPrimary = true;
        chips.push_back(c);
    }
    {
        JpdFilterChip c = chip(texts.filter, JpdChipAction::Filter);
        c.count = isLoading ? 0 : int(state.filteringFields.size());
        c.isSelected = !isLoading && !state.filteringFields.isEmpty();
        c.showsArrow = true;
        chips.push_back(c);
    }
    {
        JpdFilterChip c = chip(texts.sort, JpdChipAction::Sort);
        c.count = isLoading ? 0 : int(state.sortingFields.size());
        c.isSelected = !isLoading && !state.sortingFields.isEmpty();
        c.showsArrow = true;
        chips.push_back(c);
    }
    if (grants(state.manageViewsPermission)) {
        JpdFilterChip fields = chip(texts.fields, JpdChipAction::Fields);
        fields.count = isLoading ? 0 : int(state.viewFields.size());
        fields.isSelected = !isLoading;
        fields.showsArrow = true;
        chips.push_back(fields);

        QString label = texts.groupBy;
        if (!isLoading)
            label += u' ' + (state.groupByField ? state.groupByField->name.value_or(QString()) : QString());
        JpdFilterChip groupBy = chip(label, JpdChipAction::GroupBy);
        groupBy.isSelected = !isLoading && state.groupByField != nullptr;
        groupBy.showsArrow = true;
        chips.push_back(groupBy);
    }
    if (!wide) {
        JpdFilterChip c = chip(QString(), JpdChipAction::Settings);
        c.isSelected = true;
        c.icon = u"settings"_qs;
        chips.push_back(c);
    }
    return chips;
}

// ---- field icons ----

namespace {

JpdFieldIcon material(const char16_t *name, const char16_t *style = u"")
{
    JpdFieldIcon icon;
    icon.kind = JpdFieldIcon::Kind::Material;
    icon.name = QString::fromUtf16(name);
    icon.style = QString::fromUtf16(style);
    icon.width = icon.height = 18;
    return icon;
}

JpdFieldIcon vector(const char16_t *file, int width, int height)
{
    JpdFieldIcon icon;
    icon.kind = JpdFieldIcon::Kind::Svg;
    icon.name = u"icons/jpd/"_qs + QString::fromUtf16(file);
    icon.width = width;
    icon.height = height;
    return icon;
}

} // namespace

JpdFieldIcon getIconOfField(const JiraProductDiscoveryField &field)
{
    const QStringList clauses = field.clauseNames.value_or(QStringList());
    const QString type = field.type.value_or(QString());
    if (clauses.contains(u"Comments"_qs))
        return vector(u"comments.svg", 16, 16);
    if (clauses.contains(u"Delivery progress"_qs) || clauses.contains(u"Delivery status"_qs))
        return vector(u"delivery.svg", 18, 18);
    if (clauses.contains(u"Insights"_qs))
        return vector(u"insights.svg", 16, 11);
    if (type == u"jira.polaris:formula")
        return vector(u"formula.svg", 16, 16);
    if (type == u"jira.polaris:boolean")
        return material(u"check_box");
    if (type == u"jira.polaris:slider")
        return vector(u"slider.svg", 16, 16);
    if (type == u"jira.polaris:rating")
        return vector(u"rating.svg", 16, 16);
    if (type == u"com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes" ||
        type == u"com.atlassian.jira.plugin.system.customfieldtypes:select")
        return material(u"arrow_drop_down_circle", u"outlined");
    if (type == u"labels")
        return vector(u"labels.svg", 16, 16);
    if (type == u"assignee" || type == u"reporter" || type == u"creator")
        return material(u"alternate_email");
    if (type == u"status")
        return material(u"arrow_circle_right", u"outlined");
    if (type == u"created" || type == u"updated")
        return material(u"watch_later", u"outlined");
    if (type == u"jira.polaris:interval")
        return material(u"calendar_month", u"rounded");
    if (type == u"summary" || type == u"com.atlassian.jira.plugin.system.customfieldtypes:textfield")
        return vector(u"text.svg", 16, 16);
    if (type == u"issuekey")
        return vector(u"issuekey.svg", 16, 16);
    if (type == u"jira.polaris:reactions")
        return material(u"emoji_emotions", u"outlined");
    if (type == u"jira.polaris:votes")
        return material(u"thumb_up_alt", u"rounded");
    if (clauses.contains(u"Documents"_qs) || clauses.contains(u"Linked issues"_qs))
        return vector(u"link.svg", 24, 24);
    return {};
}

// ---- the filter sheet's choices ----

namespace {

using JpdUtilitiesKind = JiraProductDiscoveryFieldFactoryType;

bool sameDecoration(const ideas::ValueDecoration &a, const ideas::ValueDecoration &b)
{
    return a.backgroundColor == b.backgroundColor && a.emoji == b.emoji && a.logic == b.logic;
}

bool sameUser(const std::optional<ideas::JPDUsers> &a, const std::optional<ideas::JPDUsers> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->accountId == b->accountId;
}

QList<ideas::ValueDecoration> decorationsOf(const JiraProductDiscoveryField &field)
{
    if (field.configuration && field.configuration->valueDecorations)
        return *field.configuration->valueDecorations;
    return {};
}

qsizetype choiceCount(const JpdBoardState &state, const JiraProductDiscoveryField &field,
                      const std::optional<QList<ideas::Option>> &options)
{
    const JpdUtilitiesKind kind = jpdFieldfromStringToEnum(field.type);
    if (kind == JpdUtilitiesKind::labels)
        return decorationsOf(field).size();
    if (kind == JpdUtilitiesKind::status)
        return state.statuses.size();
    if (field.filterOperators)
        return field.filterOperators->size();
    if (kind == JpdUtilitiesKind::people)
        return state.users.size();
    return options ? options->size() : 0;
}

} // namespace

QList<bool> createChosenOptionsList(const JpdBoardState &state, const JiraProductDiscoveryField &field,
                                    const QList<ProjectField> &list, qsizetype index)
{
    std::optional<QList<ideas::Option>> options;
    if (index >= 0 && index < list.size() && list.at(index))
        options = list.at(index)->options;
    return QList<bool>(choiceCount(state, field, options), false);
}

QList<bool> createChosenOptionsListOfChosenField(const JpdBoardState &state, const JiraProductDiscoveryField &field)
{
    const qsizetype n = choiceCount(state, field, field.options);
    QList<bool> flags(n, false);
    const JpdUtilitiesKind kind = jpdFieldfromStringToEnum(field.type);
    for (qsizetype i = 0; i < n; ++i) {
        bool chosen = false;
        if (kind == JpdUtilitiesKind::labels) {
            const auto decorations = decorationsOf(field);
            if (field.chosenLabels)
                chosen = std::any_of(field.chosenLabels->cbegin(), field.chosenLabels->cend(),
                                     [&](const auto &d) { return sameDecoration(d, decorations.at(i)); });
        } else if (kind == JpdUtilitiesKind::status) {
            if (field.chosenStatuses)
                chosen = std::any_of(field.chosenStatuses->cbegin(), field.chosenStatuses->cend(),
                                     [&](const auto &s) { return s.id == state.statuses.at(i).id; });
        } else if (field.filterOperators) {
            chosen = field.filterOperatorIndex == int(i);
        } else if (kind == JpdUtilitiesKind::people) {
            if (field.chosenUsers)
                chosen = std::any_of(field.chosenUsers->cbegin(), field.chosenUsers->cend(),
                                     [&](const auto &u) { return sameUser(u, state.users.at(i)); });
        } else if (field.chosenOptions && field.options) {
            chosen = field.chosenOptions->contains(field.options->at(i));
        }
        flags[i] = chosen;
    }
    return flags;
}

namespace {

polaris::Values textValue(std::optional<QString> text)
{
    polaris::Values v;
    v.stringValue = std::move(text);
    return v;
}

polaris::Values numberValue(double number, const QString &op)
{
    polaris::Values v;
    v.numericValue = json::JsonValue::fromReal(number);
    v.operator_ = json::JsonValue::fromText(op);
    return v;
}

QString operatorAt(const std::optional<int> &index, std::initializer_list<const char16_t *> names)
{
    if (!index || *index < 0 || *index >= int(names.size()))
        return QString();
    return QString::fromUtf16(names.begin()[*index]);
}

std::optional<QString> asText(const std::optional<json::JsonValue> &value)
{
    if (!value)
        return std::nullopt;
    const json::Node node = value->node();
    if (node.isText())
        return node.toText();
    return QString::fromUtf8(value->serialize());
}

} // namespace

QList<polaris::Values> getFilteringFieldsValues(const JiraProductDiscoveryField &field)
{
    QList<polaris::Values> out;
    switch (jpdFieldfromStringToEnum(field.type)) {
    case JpdUtilitiesKind::select:
    case JpdUtilitiesKind::multicheckboxes:
        for (const auto &option : field.chosenOptions.value_or(QList<ideas::Option>()))
            out.push_back(textValue(option.value));
        break;
    case JpdUtilitiesKind::labels:
        for (const auto &label : field.chosenLabels.value_or(QList<ideas::ValueDecoration>()))
            out.push_back(textValue(asText(label.ruleValue())));
        break;
    case JpdUtilitiesKind::rating:
    case JpdUtilitiesKind::slider:
        if (field.filterOperatorIndex == 4) {
            out.push_back(numberValue(field.filterValue, u"GTE"_qs));
            out.push_back(numberValue(field.filterUpperValue, u"LTE"_qs));
        } else {
            out.push_back(numberValue(field.filterValue, operatorAt(field.filterOperatorIndex, {u"EQ", u"NEQ", u"GT", u"LT"})));
        }
        break;
    case JpdUtilitiesKind::interval:
        out.push_back(numberValue(field.filterNumber,
                                  operatorAt(field.filterOperatorIndex, {u"START_BEFORE_NOW", u"END_BEFORE_NOW",
                                                                         u"START_AFTER_NOW", u"END_AFTER_NOW"})));
        break;
    case JpdUtilitiesKind::people:
        for (const auto &user : field.chosenUsers.value_or(QList<std::optional<ideas::JPDUsers>>()))
            out.push_back(textValue(user ? user->accountId : std::nullopt));
        break;
    case JpdUtilitiesKind::boolean:
        out.push_back(numberValue(1, field.filterOperatorIndex == 0 ? u"EQ"_qs : u"NEQ"_qs));
        break;
    default:
        break;
    }
    return out;
}

} // namespace orvane::jpd_screen
