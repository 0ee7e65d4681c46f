#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"

#include "app/network/extensions/jpd/jpd_graphql_documents.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/network/jira_product_discovery_responses/polaris_delivery_data.h"

#include <QSet>

#include <stdexcept>

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;
namespace insights_ns = responses::polaris_plays_insights;

namespace {

const QString kSelectType = u"com.atlassian.jira.plugin.system.customfieldtypes:select"_qs;
const QString kDateTimeType = u"com.atlassian.jira.plugin.system.customfieldtypes:datetime"_qs;
const QString kPeopleType = u"com.atlassian.jira.plugin.system.customfieldtypes:people"_qs;

// Kinds the board never shows; the archive fields are recognised before.
const QSet<QString> &droppedTypes()
{
    static const QSet<QString> types{
        u"jira.polaris:external-reference"_qs,
        u"description"_qs,
        kPeopleType,
        kDateTimeType,
        u"comment"_qs,
        u"priority"_qs,
        u"issuelinks"_qs,
        u"com.atlassian.jira.plugins.jira-development-integration-plugin:devsummarycf"_qs,
        u"com.pyxis.greenhopper.jira:gh-lexo-rank"_qs,
    };
    return types;
}

std::optional<json::JsonValue> bodyOf(const std::optional<network::ApiResponse> &reply, bool needs200 = true)
{
    if (!reply || (needs200 && reply->statusCode != 200))
        return std::nullopt;
    auto parsed = json::JsonValue::parse(reply->body);
    if (parsed.isLeft())
        return std::nullopt;
    return parsed.rightValue();
}

[[noreturn]] void failWith(const QString &text) { throw std::runtime_error(text.toStdString()); }

std::optional<QString> viewsBlocTextOf(const std::optional<json::JsonValue> &value)
{
    if (value && value->node().isText())
        return value->node().toText();
    return std::nullopt;
}

double viewsBlocNumberOf(const std::optional<json::JsonValue> &value)
{
    if (value && value->node().isNumber())
        return value->node().toReal();
    return 0;
}

} // namespace

// ---- wave 1 ----

void readStatusCategories(JpdBoardState &state,
                          const std::optional<std::variant<json::JsonValue, network::ApiResponse>> &reply)
{
    // Each load adds the site's categories after those already held; a reply
    // that is not a list of categories empties the list.
    if (!reply || !std::holds_alternative<json::JsonValue>(*reply)) {
        state.statusCategories.clear();
        return;
    }
    try {
        state.statusCategories += std::get<json::JsonValue>(*reply).node().items(
            [](const json::Node &n) { return responses::issue_parts::StatusCategory::fromJson(n); });
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "status categories:" << e.what();
        state.statusCategories.clear();
    }
}

void readPermissions(JpdBoardState &state, const std::optional<network::UserPermissions> &reply)
{
    state.userPermissions = reply;
    auto entry = [&](const char16_t *key) -> std::optional<network::UserPermission> {
        if (!reply || !reply->permissions)
            return std::nullopt;
        for (const auto &[name, permission] : *reply->permissions)
            if (name == QStringView(key))
                return permission;
        return std::nullopt;
    };
    state.createIssuesPermission = entry(u"CREATE_ISSUES");
    state.editIssuesPermission = entry(u"EDIT_ISSUES");
    state.manageViewsPermission = entry(u"MANAGE_DISCOVERY_VIEWS");
    state.archiveIdeasPermission = entry(u"ARCHIVE_DISCOVERY_ISSUES");
}

void readTenantInfo(JpdBoardState &state, const std::optional<network::ApiResponse> &reply)
{
    const auto body = bodyOf(reply);
    if (!body || !body->node().isObject())
        return;
    const json::Node node = body->node();
    if (!node.has("cloudId") || !node.with("cloudId", [](const json::Node &n) { return n.isText(); }))
        return;
    const QString cloudId = node.text("cloudId");
    if (!cloudId.isEmpty())
        state.siteAri = network::jpd_graphql::sitePrefix(cloudId);
}

void readProjectFieldList(JpdBoardState &state, const std::optional<network::ApiResponse> &reply)
{
    state.projectFields.clear();
    const auto body = bodyOf(reply);
    if (!body)
        return;
    try {
        const json::Node node = body->node();
        node.expect(json::Kind::Object);
        bool first = true;
        node.forEachMember([&](std::string_view, const json::Node &list) {
            if (!first)
                return;
            first = false;
            list.items([&](const json::Node &item) {
                try {
                    item.expect(json::Kind::Object);
                    state.projectFields.push_back(
                        std::make_shared<JiraProductDiscoveryField>(JiraProductDiscoveryField::fromJson(item)));
                } catch (const std::exception &e) {
                    qCWarning(lcJpd) << "skipped a project field:" << e.what();
                }
                return 0;
            });
        });
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in fetching jpd project fields :" << e.what();
        state.projectFields.clear();
        return;
    }
    for (const ProjectField &f : std::as_const(state.projectFields)) {
        const QStringList clauses = f->clauseNames.value_or(QStringList());
        const QString type = f->type.value_or(QString());
        if (clauses.contains(u"Roadmap"_qs))
            state.roadmapField = f;
        if (clauses.contains(u"Idea archived"_qs) && type == kSelectType) {
            state.archivedFieldKey = f->key.value_or(QString());
            state.archivedField = f;
        } else if (clauses.contains(u"Idea archived on"_qs) && type == kDateTimeType) {
            state.archivedOnFieldKey = f->key.value_or(QString());
        } else if (clauses.contains(u"Idea archived by"_qs) && type == kPeopleType) {
            state.archivedByFieldKey = f->key.value_or(QString());
        }
    }
    state.projectFields.removeIf([](const ProjectField &f) { return f->type && droppedTypes().contains(*f->type); });
}

// ---- wave 2 ----

void readInsights(JpdBoardState &state, const std::optional<network::ApiResponse> &reply)
{
    try {
        const auto body = bodyOf(reply);
        if (!body)
            failWith(u"no insights answer"_qs);
        const auto data = insights_ns::PolarisInsightsData::fromJson(body->node());
        if (data.insights)
            state.insights = data.insights;
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "e 11:" << e.what();
        state.insights = QList<insights_ns::PolarisInsight>();
    }
}

void readDeliveryData(JpdBoardState &state, const std::optional<network::ApiResponse> &reply)
{
    state.deliveryProgress.clear();
    try {
        const auto body = bodyOf(reply);
        if (!body)
            return;
        const auto data = responses::polaris_delivery_data::PolarisDeliveryData::fromJson(body->node());
        if (!data.ideaToProgressAggregation)
            return;
        for (auto it = data.ideaToProgressAggregation->cbegin(); it != data.ideaToProgressAggregation->cend(); ++it)
            state.deliveryProgress.insert(it.key(), it.value());
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "delivery data:" << e.what();
        state.deliveryProgress.clear();
    }
}

void readPlays(JpdBoardState &state, const std::optional<network::ApiResponse> &reply)
{
    try {
        const auto body = bodyOf(reply);
        if (!body)
            failWith(u"no plays answer"_qs);
        state.plays = insights_ns::PolarisPlays::fromJson(body->node());
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "plays:" << e.what();
        state.plays.reset();
    }
}

void readConfiguration(JpdBoardState &state, const std::optional<network::ApiResponse> &reply)
{
    const auto body = bodyOf(reply);
    if (!body)
        failWith(reply ? u"status "_qs + QString::number(reply->statusCode) : u"no answer"_qs);
    state.projectConfiguration = polaris::JiraPolarisProjectConfiguration::fromJson(body->node());
    QList<polaris::Viewsets> *sets = state.viewSets();
    // A load again: the view on screen becomes this configuration's view of the same id, so an
    // edit of it (a rename, a field switched on) changes the view the picker lists.
    if (state.currentView && state.currentView->id && sets) {
        std::shared_ptr<polaris::Views> same;
        const auto look = [&](const std::optional<QList<std::shared_ptr<polaris::Views>>> &views) {
            if (views)
                for (const auto &view : *views)
                    if (!same && view && view->id == state.currentView->id)
                        same = view;
        };
        for (const auto &set : std::as_const(*sets)) {
            look(set.views);
            if (set.viewsets)
                for (const auto &nested : *set.viewsets)
                    look(nested.views);
        }
        state.currentView = same;
    }
    if (!state.currentView) {
        if (!sets || sets->isEmpty())
            failWith(u"the project has no view set"_qs);
        const auto &first = sets->first();
        if (first.views) {
            if (first.views->isEmpty())
                failWith(u"the first view set has no views"_qs);
            state.currentView = first.views->first();
        }
    }
    state.ideaView = std::make_shared<polaris::Views>();
    if (sets) {
        for (const auto &set : std::as_const(*sets)) {
            if (set.name != QStringView(kSingleIssueSet) || set.type != QStringView(kSingleType))
                continue;
            if (!set.views) {
                state.ideaView.reset();
                break;
            }
            for (const auto &view : *set.views)
                if (view && view->name == QStringView(kIdeaViewName)) {
                    state.ideaView = view;
                    break;
                }
            break;
        }
        sets->removeIf([](const polaris::Viewsets &set) {
            return set.name == QStringView(kSingleIssueSet) && set.type == QStringView(kSingleType);
        });
    }
    const auto &data = state.projectConfiguration->data;
    state.rankFieldKey = data && data->polarisProject ? data->polarisProject->rankField.value_or(QString()) : QString();
    configView(state, state.currentView);
}

// ---- views ----

ProjectField projectFieldOf(const JpdBoardState &state, const std::optional<QString> &key)
{
    for (const ProjectField &f : state.projectFields)
        if (f && f->key == key)
            return f;
    return nullptr;
}

void configView(JpdBoardState &state, const std::shared_ptr<polaris::Views> &view)
{
    const polaris::Views empty;
    const polaris::Views &v = view ? *view : empty;
    state.viewTitle = v.name.value_or(QString());
    state.viewEmoji = v.emoji.value_or(QString());

    if (view && view->fields && !state.projectFields.isEmpty()) {
        for (auto &entry : *view->fields)
            if (entry.id == u"key")
                entry.id = u"issuekey"_qs;
    }
    state.viewPolarisFields = v.fields.value_or(QList<polaris::PolarisField>());
    for (const ProjectField &f : std::as_const(state.projectFields)) {
        f->isInView = false;
        for (const auto &entry : std::as_const(state.viewPolarisFields))
            if (entry.id == f->key)
                f->isInView = true;
    }
    auto fieldsOf = [&](const QList<polaris::PolarisField> &entries) {
        QList<ProjectField> out;
        for (const auto &entry : entries) {
            ProjectField f = projectFieldOf(state, entry.id);
            out.push_back(f ? f : std::make_shared<JiraProductDiscoveryField>());
        }
        return out;
    };
    state.viewFields = fieldsOf(state.viewPolarisFields);
    if (state.ideaView && state.ideaView->id)
        state.ideaViewFields = fieldsOf(state.ideaView->fields.value_or(QList<polaris::PolarisField>()));
    state.viewFilters = v.filter.value_or(QList<polaris::PolarisFilteringField>());
    state.viewSorts = v.sort.value_or(QList<polaris::PolarisSortingField>());
    state.verticalGroupBy = v.verticalGroupBy;
}

namespace {

std::optional<QString> operatorText(const polaris::Values &value) { return viewsBlocTextOf(value.operator_); }

std::optional<QString> decorationRuleText(const ideas::ValueDecoration &decoration)
{
    return viewsBlocTextOf(decoration.ruleValue());
}

} // namespace

QList<ProjectField> getFilteringJiraProductDiscoveryFields(JpdBoardState &state)
{
    QList<ProjectField> out;
    for (const auto &entry : std::as_const(state.viewFilters)) {
        const ProjectField f = projectFieldOf(state, entry.field ? entry.field->id : std::nullopt);
        if (!f)
            continue;
        const std::optional<QList<polaris::Values>> &values = entry.values;
        const QList<polaris::Values> list = values.value_or(QList<polaris::Values>());
        switch (jpdFieldfromStringToEnum(f->type)) {
        case Kind::select:
        case Kind::multicheckboxes: {
            if (!list.isEmpty() && !f->options)
                failWith(u"the field "_qs + f->key.value_or(QString()) + u" has no options"_qs);
            QList<ideas::Option> chosen;
            for (const auto &value : list) {
                ideas::Option found;
                for (const auto &option : *f->options)
                    if ((option.idText() && option.idText() == value.stringValue) ||
                        (option.value && option.value == value.stringValue)) {
                        found = option;
                        break;
                    }
                chosen.push_back(found);
            }
            f->chosenOptions = chosen;
            break;
        }
        case Kind::labels: {
            const auto decorations = f->configuration ? f->configuration->valueDecorations : std::nullopt;
            QList<ideas::ValueDecoration> chosen;
            for (const auto &value : list) {
                bool matched = false;
                for (const auto &d : decorations.value_or(QList<ideas::ValueDecoration>()))
                    if (decorationRuleText(d) && decorationRuleText(d) == value.stringValue) {
                        chosen.push_back(d);
                        matched = true;
                        break;
                    }
                if (!matched)
                    failWith(u"no label "_qs + value.stringValue.value_or(QString()));
            }
            f->chosenLabels = chosen;
            break;
        }
        case Kind::rating:
        case Kind::slider:
            if (list.size() == 1) {
                f->filterValue = viewsBlocNumberOf(list.first().numericValue);
                const QString op = operatorText(list.first()).value_or(QString());
                f->filterOperatorIndex = op == u"EQ" ? 0 : op == u"NEQ" ? 1 : op == u"GT" ? 2 : op == u"LT" ? 3 : 5;
            } else if (list.size() == 2) {
                f->filterValue = viewsBlocNumberOf(list.at(0).numericValue);
                f->filterUpperValue = viewsBlocNumberOf(list.at(1).numericValue);
                f->filterOperatorIndex = 4;
            }
            break;
        case Kind::interval: {
            if (values && list.isEmpty())
                failWith(u"an interval filter without values"_qs);
            f->filterNumber = list.isEmpty() ? 0 : viewsBlocNumberOf(list.first().numericValue);
            const QString op = list.isEmpty() ? QString() : operatorText(list.first()).value_or(QString());
            static const QStringList ops{u"START_BEFORE_NOW"_qs, u"END_BEFORE_NOW"_qs, u"START_AFTER_NOW"_qs,
                                         u"END_AFTER_NOW"_qs};
            const int index = int(ops.indexOf(op));
            f->filterOperatorIndex = index >= 0 ? std::optional<int>(index) : std::nullopt;
            break;
        }
        case Kind::people: {
            QList<std::optional<ideas::JPDUsers>> chosen;
            for (const auto &value : list) {
                if (!value.stringValue) {
                    chosen.push_back(std::nullopt);
                    continue;
                }
                bool matched = false;
                for (const auto &user : std::as_const(state.users))
                    if (user && user->accountId == value.stringValue) {
                        chosen.push_back(user);
                        matched = true;
                        break;
                    }
                if (!matched)
                    failWith(u"no user "_qs + *value.stringValue);
            }
            f->chosenUsers = chosen;
            break;
        }
        case Kind::boolean:
            if (values && list.isEmpty())
                failWith(u"a boolean filter without values"_qs);
            if (!list.isEmpty() && operatorText(list.first()) == u"EQ"_qs) {
                f->filterNumber = 1;
                f->filterOperatorIndex = 0;
            } else {
                f->filterNumber = 0;
                f->filterOperatorIndex = 1;
            }
            break;
        case Kind::status: {
            QList<ideas::JPDStatus> chosen;
            for (const auto &value : list) {
                bool matched = false;
                for (const auto &status : std::as_const(state.statuses))
                    if (status.id && status.id == value.stringValue) {
                        chosen.push_back(status);
                        matched = true;
                        break;
                    }
                if (!matched)
                    failWith(u"no status "_qs + value.stringValue.value_or(QString()));
            }
            f->chosenStatuses = chosen;
            break;
        }
        default:
            out.push_back(std::make_shared<JiraProductDiscoveryField>());
            continue;
        }
        out.push_back(f);
    }
    return out;
}

QList<ProjectField> getSortingJiraProductDiscoveryFields(JpdBoardState &state)
{
    QList<ProjectField> out;
    for (const auto &entry : std::as_const(state.viewSorts)) {
        const ProjectField known = projectFieldOf(state, entry.field ? entry.field->id : std::nullopt);
        if (!known)
            continue;
        // A sort entry of its own (a view may sort by one field twice).
        const ProjectField f = std::make_shared<JiraProductDiscoveryField>(*known);
        f->isAscending = entry.order == u"ASC"_qs;
        out.push_back(f);
    }
    return out;
}

ProjectField getGroupByJiraProductDiscoveryField(const JpdBoardState &state)
{
    if (!state.verticalGroupBy)
        return nullptr;
    return projectFieldOf(state, state.verticalGroupBy->id);
}

} // namespace orvane::jpd_screen
