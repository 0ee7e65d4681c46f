/*
 * Loads what the plan form needs in two steps, issue-picker groups and then projects, and
 * publishes both in a single loaded state. load() queues a request, onLoad() emits loading, awaits
 * each step and emits the result, and toMap() turns the state into a map for QML. Cloud and Data
 * Center accounts use different calls for both steps. After each step the handler stops if the
 * bloc is gone or its emitter is done.
 */
#include "app/screens/tempo_time_sheets_screen/plan_time/bloc/tempo_plantime_bloc.h"

#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/issue_picker_groups.h"

#include <QJSEngine>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoPlantime, "orvane.tempo.plantime")

namespace orvane::tempo {

using network::ProjectsApiCalls;
using responses::all_projects_response::AllProjects;

namespace {

// Without a current account the answer is false, so the load takes the Data Center calls.
bool tempoPlantimeIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

TempoPlantimeBloc::TempoPlantimeBloc(QObject *parent) : Bloc(TempoPlantimeLoading{}, parent)
{
    // Restartable means that a new request cancels the load still running, which then sees
    // emitter.isDone() and emits nothing more.
    on<TempoPlanTimeRequest>(&TempoPlantimeBloc::onLoad, bloc::Transformer::Restartable);
    publishInitial();
}

void TempoPlantimeBloc::load() { add(TempoPlanTimeRequest{}); }

QList<AllProjects> TempoPlantimeBloc::cloudProjects(const QVariant &reply)
{
    // A missing response, another status, a body that is no object, a missing "values" and a parse
    // error all end in the same empty list, so callers need no error handling.
    const auto response = network::mapping::responseIn(reply);
    if (!response || response->statusCode != 200)
        return {};
    try {
        const json::JsonValue body = network::mapping::bodyJson(*response);
        if (!body.node().isObject())
            return {};
        return body.node().optList("values", AllProjects::fromJson).value_or(QList<AllProjects>());
    } catch (const json::JsonError &e) {
        qCDebug(lcTempoPlantime).noquote() << "the project list could not be read:" << e.toString();
    } catch (const std::exception &e) {
        qCDebug(lcTempoPlantime) << "the project list could not be read:" << e.what();
    }
    return {};
}

QCoro::Task<> TempoPlantimeBloc::onLoad(TempoPlanTimeRequest, bloc::Emitter<TempoPlantimeState> emitter)
{
    emitter(TempoPlantimeLoading{});
    // Watches for the bloc's destruction while the coroutine is suspended; it is checked after
    // each step before members are used.
    auto self = guard(this);

    // 1. The issue-picker groups (never fail).
    const bool cloud = tempoPlantimeIsCloud();
    // Read once above and used for both steps, so an account switch during the load can't mix
    // Cloud groups with Data Center projects.
    IssuePickerGroupsOutcome outcome;
    if (cloud)
        outcome = co_await IssuePickerGroupBuilder::getCloudInitialIssues();
    else
        outcome = co_await IssuePickerGroupBuilder::getIssuePickerFilters();
    if (!self || emitter.isDone())
        co_return;
    if (!outcome.stoppedBecause.isEmpty())
        qCDebug(lcTempoPlantime).noquote() << "no picker groups:" << outcome.stoppedBecause;
    // Must run before the outcome's lists are moved into the groups object below.
    IssuePickerGroupBuilder::applyPlanTimeFallbacks(outcome);
    auto *groups = new TempoIssueGroups(std::move(outcome.filters), std::move(outcome.favoriteIssueKeys),
                                        outcome.favoritesGroup, this);
    // The bloc is the parent and deletes the groups. Explicit C++ ownership keeps the QML engine's
    // garbage collector from deleting them while a state still points to them.
    QJSEngine::setObjectOwnership(groups, QJSEngine::CppOwnership);
    // The next step suspends again, so the object is held by a pointer that turns null if it is
    // deleted meanwhile.
    QPointer<TempoIssueGroups> guardedGroups(groups);

    // 2. The projects; a failed request leaves the list empty.
    QList<AllProjects> projects;
    try {
        if (cloud) {
            const QVariant reply = co_await ProjectsApiCalls::getListOfProjectsInCloud();
            projects = cloudProjects(reply);
        } else {
            projects = co_await ProjectsApiCalls::getProjects(u"Tempo Plan Time Screen"_s);
        }
    } catch (const std::exception &e) {
        qCDebug(lcTempoPlantime) << "the projects could not be loaded:" << e.what();
        projects.clear();
    }
    if (!self || emitter.isDone())
        co_return;
    TempoPlantimeLoaded loaded;
    loaded.groups = guardedGroups;
    loaded.projects = std::move(projects);
    emitter(loaded);
}

QVariantMap TempoPlantimeBloc::projectItem(const AllProjects &project)
{
    // Absent fields are left out rather than inserted empty, so a reader can test for the key.
    QVariantMap out;
    if (project.key)
        out.insert(u"key"_s, *project.key);
    if (project.name)
        out.insert(u"summary"_s, *project.name);
    if (project.avatarUrls && project.avatarUrls->avatar48)
        out.insert(u"iconUrl"_s, *project.avatarUrls->avatar48);
    if (project.id)
        out.insert(u"id"_s, *project.id);
    return out;
}

QVariantMap TempoPlantimeBloc::toMap(const TempoPlantimeState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, TempoPlantimeLoading>) {
                return {{u"kind"_s, u"loading"_s}};
            } else {
                QVariantList projects;
                for (const AllProjects &p : s.projects)
                    projects.append(projectItem(p));
                // The groups go out as a plain QObject pointer, which QML can use directly. It is
                // null once the groups object has been deleted.
                return {{u"kind"_s, u"loaded"_s},
                        {u"groups"_s, QVariant::fromValue(static_cast<QObject *>(s.groups.data()))},
                        {u"projects"_s, projects}};
            }
        },
        state);
}

} // namespace orvane::tempo

#include "moc_tempo_plantime_bloc.cpp"

// Pairs with the extern template declaration in the header: other units rely on this one
// instantiation, and linking fails without it.
template class orvane::bloc::Bloc<orvane::tempo::TempoPlantimeBloc::EventType, orvane::tempo::TempoPlantimeBloc::StateType>;
