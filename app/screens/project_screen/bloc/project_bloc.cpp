#include "app/screens/project_screen/bloc/project_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/extensions/jql/jql.h"
#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcProjects, "orvane.projects")

using namespace Qt::Literals::StringLiterals;

namespace orvane::projects {

namespace {

// Stores a newly opened project, or refreshes the stored record of it.
QCoro::Task<> recordRecentProject(local_data::RecentProjects record)
{
    auto &db = AppBlocValues::appDatabase();
    try {
        co_await db.insertRecentProjects(record);
        co_return;
    } catch (const std::exception &e) {
        qCDebug(lcProjects) << "the recent project is stored already or was refused:" << e.what();
    }
    try {
        co_await db.updateRecentProjects(record);
    } catch (const std::exception &e) {
        qCDebug(lcProjects) << "the recent project was not recorded:" << e.what();
    }
}

QCoro::Task<> refreshRecentProject(local_data::RecentProjects record)
{
    try {
        co_await AppBlocValues::appDatabase().updateRecentProjects(record);
    } catch (const std::exception &e) {
        qCDebug(lcProjects) << "the recent project was not refreshed:" << e.what();
    }
}

QCoro::Task<> waitFor(std::chrono::milliseconds delay)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
}

} // namespace

QString decodeImageToSvg(const std::optional<QString> &base64)
{
    return QString::fromUtf8(QByteArray::fromBase64(base64.value_or(QString()).toLatin1()));
}

QList<ProjectRow> projectRows(const QList<AllProjects> &projects, const QHash<QString, QString> &typeIcons)
{
    QList<ProjectRow> rows;
    rows.reserve(projects.size());
    for (const AllProjects &p : projects) {
        ProjectRow r;
        r.typeKey = p.projectTypeKey.value_or(QString());
        r.typeMark = typeIcons.value(r.typeKey);
        r.key = p.key.value_or(QString());
        r.avatarUrl = p.avatarUrls ? p.avatarUrls->avatar48.value_or(QString()) : QString();
        r.name = p.name.value_or(QString());
        r.leadName = p.lead ? p.lead->displayName.value_or(QString()) : QString();
        r.id = p.id ? p.id->toLongLong() : 0;
        r.self = p.self.value_or(QString());
        rows.push_back(r);
    }
    return rows;
}

QList<AllProjects> searchProjects(const QList<AllProjects> &projects, const QString &text)
{
    if (text.isEmpty())
        return projects;
    QList<AllProjects> found;
    for (const AllProjects &p : projects) {
        if (p.name.value_or(QString()).contains(text, Qt::CaseInsensitive)
            || p.key.value_or(QString()).contains(text, Qt::CaseInsensitive))
            found.push_back(p);
    }
    return found;
}

// ---- ProjectRowsModel ----

QVariant ProjectRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectRow &r = m_rows.at(index.row());
    switch (role) {
    case TypeMarkRole: return r.typeMark;
    case KeyRole: return r.key;
    case AvatarUrlRole:
        return r.avatarUrl.isEmpty() ? QString()
                                     : CommonFunctions::getImageUrl(r.avatarUrl).replace(u"xsmall"_s, u"xxxlarge"_s);
    case NameRole: return r.name;
    case LeadNameRole: return r.leadName;
    case IdRole: return r.id;
    case TypeKeyRole: return r.typeKey;
    default: return {};
    }
}

QHash<int, QByteArray> ProjectRowsModel::roleNames() const
{
    return {{TypeMarkRole, "typeMark"}, {KeyRole, "key"},         {AvatarUrlRole, "avatarUrl"}, {NameRole, "name"},
            {LeadNameRole, "leadName"}, {IdRole, "projectId"}, {TypeKeyRole, "typeKey"}};
}

void ProjectRowsModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ProjectRowsModel::setRows(const QList<ProjectRow> &rows)
{
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
    Q_EMIT countChanged();
}

// ---- ProjectBloc ----

ProjectBloc::ProjectBloc(QObject *parent)
    : Bloc(ProjectsLoading{}, parent), m_projects(new ProjectRowsModel(this)), m_recent(new ProjectRowsModel(this))
{
    on<RequestProject>(&ProjectBloc::onRequest);
    on<SearchProjectList>(&ProjectBloc::onSearch);
    m_recent->setLoading(false);
    connect(this, &BlocBase::stateChanged, this, &ProjectBloc::syncProjects);
    publishInitial();
}

ProjectBloc::~ProjectBloc() = default;

void ProjectBloc::learnTypes(const QList<AllTypes> &types)
{
    bool added = false;
    for (const AllTypes &t : types) {
        const QString key = t.key.value_or(QString());
        if (!m_typeIcons.contains(key)) {
            m_typeIcons.insert(key, decodeImageToSvg(t.icon));
            added = true;
        }
    }
    if (added)
        syncRecent();
}

void ProjectBloc::syncProjects()
{
    const auto *loaded = std::get_if<ProjectsLoaded>(&state());
    m_projects->setLoading(std::holds_alternative<ProjectsLoading>(state()));
    if (!loaded) {
        m_projects->setRows({});
        return;
    }
    learnTypes(loaded->types);
    const QList<ProjectRow> rows = projectRows(loaded->projects, m_typeIcons);
    m_projects->setRows(rows);
}

void ProjectBloc::syncRecent()
{
    QList<ProjectRow> rows;
    if (m_recentWatch) {
        for (const local_data::RecentProjects &p : m_recentWatch->latest()) {
            ProjectRow r;
            r.typeKey = p.iconPath.value_or(QString());
            r.typeMark = m_typeIcons.value(r.typeKey);
            r.key = p.projectKey.value_or(QString());
            r.avatarUrl = p.projectImageUrl.value_or(QString());
            r.name = p.projectName.value_or(QString());
            r.leadName = p.leaderName.value_or(QString());
            r.id = p.projectID.value_or(0);
            r.self = p.projectURL.value_or(QString());
            rows.push_back(r);
        }
    }
    m_recent->setRows(rows);
}

void ProjectBloc::watchRecentProjects()
{
    const auto user = AppBlocValues::currentUserId();
    if (m_recentWatch && user == m_watchedUser)
        return;
    m_recentWatch.reset();
    m_watchedUser = user;
    syncRecent();
    if (!user)
        return;
    m_recentWatch = AppBlocValues::appDatabase().getAllRecentProjects(*user);
    connect(m_recentWatch.get(), &local_data::WatchStreamBase::changed, this, &ProjectBloc::syncRecent);
}

QCoro::Task<> ProjectBloc::onRequest(RequestProject, Emit emitter)
{
    emitter(ProjectsLoading{});
    auto self = guard(this);
    try {
        m_types = co_await network::ProjectsApiCalls::getProjectsTypes();
        if (!self)
            co_return;
        const auto page = co_await network::ProjectsApiCalls::getProjectsPage(u"JiraRepositories"_s);
        if (!self)
            co_return;
        m_all = page.allProjects.value_or(QList<AllProjects>{});
        setUnreadable(json::skippedNames(page.skipped));
        emitter(ProjectsLoaded{m_all, m_types});
    } catch (const std::exception &e) {
        qCDebug(lcProjects) << "the project list failed:" << e.what();
        if (self)
            emitter(ProjectsError{network::failureWords(QString::fromUtf8(e.what()))});
    }
}

QCoro::Task<> ProjectBloc::onSearch(SearchProjectList event, Emit emitter)
{
    emitter(ProjectsLoading{});
    auto self = guard(this);
    co_await waitFor(m_searchDelay);
    if (!self)
        co_return;
    if (event.text.isEmpty()) {
        emitter(ProjectsLoaded{m_all, m_types});
        co_return;
    }
    const QList<AllProjects> found = searchProjects(m_all, event.text);
    emitter(ProjectsLoaded{found, m_types});
}

void ProjectBloc::openProject(int row, bool recent)
{
    const ProjectRowsModel *model = recent ? m_recent : m_projects;
    if (row < 0 || row >= model->rowCount())
        return;
    const ProjectRow r = model->rows().at(row);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto user = AppBlocValues::currentUserId();

    // 1. The recent-project record (not awaited; a refused record is not reported).
    if (recent) {
        local_data::RecentProjects record;
        const auto &stored = m_recentWatch ? m_recentWatch->latest() : QList<local_data::RecentProjects>();
        if (row < stored.size())
            record = stored.at(row);
        record.currentClickTimesStamp = now;
        runDetached(refreshRecentProject(record), u"refreshing a recent project"_s);
    } else {
        local_data::RecentProjects record;
        record.currentClickTimesStamp = now;
        record.projectURL = r.self;
        record.projectName = r.name;
        record.iconPath = r.typeKey;
        record.projectImageUrl = r.avatarUrl;
        record.priorityKey = r.key;
        record.leaderName = r.leadName;
        record.projectKey = r.key;
        record.userID = user;
        record.projectID = r.id;
        runDetached(recordRecentProject(record), u"recording a recent project"_s);
    }
    qCDebug(lcProjects).noquote() << u"log to add recent item to databse : ID : "_s + QString::number(r.id);

    // 2. The recently viewed item.
    local_data::RecentlyViewed item;
    item.currentClickTimesStamp = now;
    item.itemURL = u"project="_s + r.key;
    item.itemIconURL = r.avatarUrl;
    item.itemType = u"project"_s;
    item.itemKeys = u"project="_s + r.key;
    item.itemName = r.name;
    item.projectType = r.typeKey;
    item.userID = user;
    item.projectID = r.id;
    AppBloc::addRecentItemToDatabase(item);

    // 3. The project's page in the home tab.
    home::HomePage page;
    if (r.typeKey == u"product_discovery"_s) {
        page = jpd_screen::JpdScreenController::homePage(r.id, r.name);
    } else {
        const QString jql = u"project = "_s + network::Jql::quote(r.key);
        page = home::HomePageBuilder::issueList(r.name, jql, jql);
    }
    if (auto *registry = BlocRegistry::instance())
        registry->homeScreenBloc()->add(home::SetHomeScreen{page});
}

QVariantMap ProjectBloc::toMap(const ProjectState &state) const
{
    if (std::holds_alternative<ProjectsLoading>(state))
        return {{u"kind"_s, u"ProjectsLoading"_s}};
    if (const auto *s = std::get_if<ProjectsLoaded>(&state))
        return {{u"kind"_s, u"ProjectsLoaded"_s}, {u"count"_s, s->projects.size()}};
    return {{u"kind"_s, u"ProjectsError"_s}, {u"message"_s, std::get<ProjectsError>(state).message}};
}

} // namespace orvane::projects

#include "moc_project_bloc.cpp"

template class orvane::bloc::Bloc<orvane::projects::ProjectBloc::EventType, orvane::projects::ProjectBloc::StateType>;
