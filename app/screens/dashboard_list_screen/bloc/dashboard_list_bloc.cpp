#include "app/screens/dashboard_list_screen/bloc/dashboard_list_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/dashboards/dashboards_api_calls.h"
#include "app/screens/dashboard_web_view/bloc/dashboard_navigation.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcDashboards)

using namespace Qt::Literals::StringLiterals;

namespace orvane::dashboards {

namespace {

bool accepted(int status) { return status == 200 || status == 201 || status == 204; }

// Every page of one list (startAt until total), and the names of the
// dashboards left out of them. A page that fails or cannot be read fails the
// whole list with its reason (the page shows it with Retry): a list that ended
// there without a word would look complete. The page has no control that loads more, so a list
// cut at the site's default page size (20) would hide every later dashboard
// from the user for good; the search box filters only what was read, so those
// could not even be found by name.
struct AllPages {
    QList<DashboardsModel> dashboards;
    QStringList unreadable;
};

QCoro::Task<AllPages> readAllPages(bool favourites)
{
    AllPages out;
    qint64 startAt = 0;
    for (int guardPages = 0; guardPages < 1000; ++guardPages) {
        const auto response = co_await network::DashboardsApiCalls::getDashboardsPage(favourites, startAt);
        if (!response)
            throw std::runtime_error(network::failureWords(QString()).toStdString());
        if (!accepted(response->statusCode))
            throw std::runtime_error(network::replyWords(response->statusCode, response->body).toStdString());
        try {
            const auto page = models::DashboardResponse::fromJson(network::mapping::bodyJson(*response).node());
            const QList<DashboardsModel> dashboards = page.dashboards.value_or(QList<DashboardsModel>{});
            out.dashboards += dashboards;
            out.unreadable += json::skippedNames(page.skipped);
            // A dashboard left out still took its place in the page.
            const qsizetype read = dashboards.size() + page.skipped.size();
            startAt += read;
            if (read == 0 || !page.total || startAt >= *page.total)
                break;
        } catch (const std::exception &e) {
            qCDebug(lcDashboards) << "a dashboard page could not be read:" << e.what();
            throw std::runtime_error(network::failureWords(QString()).toStdString());
        }
    }
    co_return out;
}

QList<DashboardsModel> matching(const QList<DashboardsModel> &list, const QString &text)
{
    QList<DashboardsModel> out;
    const QString needle = text.toLower();
    for (const DashboardsModel &d : list)
        if (d.name && d.name->toLower().contains(needle))
            out.push_back(d);
    return out;
}

} // namespace

QVariant DashboardRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = rows().at(index.row());
    switch (role) {
    case SectionRole: return r.section;
    case IdRole: return r.id;
    case NameRole: return r.name;
    case ViewUrlRole: return r.viewUrl;
    case IsFavouriteRole: return r.isFavourite;
    case IsBusyRole: return r.isBusy;
    default: return {};
    }
}

QHash<int, QByteArray> DashboardRowsModel::roleNames() const
{
    return {{SectionRole, "section"}, {IdRole, "dashboardId"}, {NameRole, "name"},
            {ViewUrlRole, "viewUrl"}, {IsFavouriteRole, "isFavourite"}, {IsBusyRole, "isBusy"}};
}

DashboardListBloc::DashboardListBloc(QObject *parent)
    : Bloc(DashboardListLoading{}, parent), m_rows(new DashboardRowsModel(this))
{
    on<RequestDashboardList>(&DashboardListBloc::onRequest);
    on<SearchDashboardList>(&DashboardListBloc::onSearch);
    on<FavorizeDashboard>(&DashboardListBloc::onFavorize);
    connect(this, &BlocBase::stateChanged, this, &DashboardListBloc::syncRows);
    publishInitial();
}

void DashboardListBloc::syncRows()
{
    m_rows->setLoading(std::holds_alternative<DashboardListLoading>(state()));
    const QList<DashboardsModel> *others = nullptr;
    const QList<DashboardsModel> *favourites = nullptr;
    QString busy;
    if (const auto *s = std::get_if<DashboardListLoaded>(&state())) {
        others = &s->others;
        favourites = &s->favourites;
    } else if (const auto *s = std::get_if<DashboardAddRemoveFavorite>(&state())) {
        others = &s->others;
        favourites = &s->favourites;
        busy = s->id;
    }
    QList<DashboardRowsModel::Row> rows;
    auto add = [&](const QList<DashboardsModel> &list, bool favourite) {
        for (const DashboardsModel &d : list) {
            DashboardRowsModel::Row r;
            r.section = favourite ? u"favorites"_s : u"allDashboards"_s;
            r.id = d.id.value_or(QString());
            r.name = d.name.value_or(QString());
            r.viewUrl = d.view.value_or(QString());
            r.isFavourite = favourite;
            r.isBusy = !busy.isEmpty() && r.id == busy;
            rows.push_back(r);
        }
    };
    if (favourites)
        add(*favourites, true);
    if (others)
        add(*others, false);
    m_rows->setRows(rows);
}

void DashboardListBloc::recomputeSearch()
{
    m_searchedAll = matching(m_all, m_searchText);
    m_searchedFavourites = matching(m_favourites, m_searchText);
    m_searchedAll.removeIf([this](const DashboardsModel &d) { return m_searchedFavourites.contains(d); });
}

QCoro::Task<> DashboardListBloc::onRequest(RequestDashboardList, Emit emitter)
{
    emitter(DashboardListLoading{});
    m_all.clear();
    m_favourites.clear();
    m_searchedAll.clear();
    m_searchedFavourites.clear();
    auto self = guard(this);
    try {
        AllPages allPages = co_await readAllPages(false);
        if (!self)
            co_return;
        AllPages favouritePages = co_await readAllPages(true);
        if (!self)
            co_return;
        QList<DashboardsModel> all = std::move(allPages.dashboards);
        const QList<DashboardsModel> favourites = std::move(favouritePages.dashboards);
        QStringList unreadable = allPages.unreadable;
        for (const QString &name : std::as_const(favouritePages.unreadable))
            if (!unreadable.contains(name))
                unreadable.push_back(name);
        setUnreadable(unreadable);
        all.removeIf([&favourites](const DashboardsModel &d) { return favourites.contains(d); });
        m_all = all;
        m_favourites = favourites;
        emitter(DashboardListLoaded{m_all, m_favourites});
    } catch (const std::exception &e) {
        qCDebug(lcDashboards) << "the dashboard list failed:" << e.what();
        if (self)
            emitter(DashboardListError{network::failureWords(QString::fromUtf8(e.what()))});
    }
}

QCoro::Task<> DashboardListBloc::onSearch(SearchDashboardList event, Emit emitter)
{
    emitter(DashboardListLoading{});
    m_searchText = event.text;
    if (m_searchText.isEmpty()) {
        emitter(DashboardListLoaded{m_all, m_favourites});
        co_return;
    }
    recomputeSearch();
    emitter(DashboardListLoaded{m_searchedAll, m_searchedFavourites});
}

void DashboardListBloc::favorizeDashboard(const QString &id, bool favourite)
{
    FavorizeDashboard e;
    if (!id.isEmpty())
        e.id = id;
    e.favourite = favourite;
    add(e);
}

QCoro::Task<> DashboardListBloc::onFavorize(FavorizeDashboard event, Emit emitter)
{
    const bool searching = !m_searchText.isEmpty();
    emitter(DashboardAddRemoveFavorite{searching ? m_searchedAll : m_all, searching ? m_searchedFavourites : m_favourites,
                                       event.id.value_or(QString())});
    auto self = guard(this);
    const lost_answer::WriteWatch watch(u"/favourite"_s);
    try {
        bool ok = false;
        const qint64 id = event.id.value_or(u"-1"_s).toLongLong(&ok);
        if (!ok)
            throw std::runtime_error("the dashboard id is not a number");
        std::optional<network::ApiResponse> response;
        if (event.favourite)
            response = co_await network::DashboardsApiCalls::makeDashboardFavorite(id);
        else
            response = co_await network::DashboardsApiCalls::removeDashboardFromFavorite(id);
        if (!self)
            co_return;
        if (!response)
            throw std::runtime_error("the favourite change got no response");
        if (!accepted(response->statusCode))
            CommonFunctions::showToast(network::favouriteNotChanged(network::failureWords(QVariant::fromValue(*response))));
        if (accepted(response->statusCode)) {
            DashboardsModel key;
            key.id = event.id;
            QList<DashboardsModel> &from = event.favourite ? m_all : m_favourites;
            QList<DashboardsModel> &to = event.favourite ? m_favourites : m_all;
            // A dashboard no longer in its list (a reload took it) has nothing to move.
            const qsizetype at = from.indexOf(key);
            if (at >= 0)
                to.prepend(from.takeAt(at));
        }
        if (!m_searchText.isEmpty()) {
            recomputeSearch();
            emitter(DashboardListLoaded{m_searchedAll, m_searchedFavourites});
        } else {
            emitter(DashboardListLoaded{m_all, m_favourites});
        }
    } catch (const std::exception &e) {
        qCDebug(lcDashboards) << "the favourite change failed:" << e.what();
        if (self) {
            // A request that may have reached the site is told as not known.
            CommonFunctions::showToast(network::favouriteNotChanged(network::noAnswerWords(watch.answerLost())));
            emitter(DashboardListLoaded{m_all, m_favourites});
        }
    }
}

void DashboardListBloc::saveAndNavigate(const QString &name, const QString &viewUrl)
{
    local_data::RecentlyViewed item;
    item.currentClickTimesStamp = QDateTime::currentMSecsSinceEpoch();
    item.itemURL = viewUrl;
    item.itemType = u"dashboard"_s;
    item.itemName = name;
    item.userID = AppBlocValues::currentUserId();
    AppBloc::addRecentItemToDatabase(item);
    DashboardNavigation::navigateToDashboardWebView(viewUrl);
}

QVariantMap DashboardListBloc::toMap(const DashboardListState &state) const
{
    if (std::holds_alternative<DashboardListLoading>(state))
        return {{u"kind"_s, u"DashboardListLoading"_s}};
    if (const auto *s = std::get_if<DashboardListLoaded>(&state))
        return {{u"kind"_s, u"DashboardListLoaded"_s}, {u"count"_s, s->others.size() + s->favourites.size()}};
    if (const auto *s = std::get_if<DashboardAddRemoveFavorite>(&state))
        return {{u"kind"_s, u"AddRemoveFavorite"_s}, {u"id"_s, s->id}, {u"count"_s, s->others.size() + s->favourites.size()}};
    return {{u"kind"_s, u"DashboardListError"_s}, {u"message"_s, std::get<DashboardListError>(state).message}};
}

} // namespace orvane::dashboards

#include "moc_dashboard_list_bloc.cpp"

template class orvane::bloc::Bloc<orvane::dashboards::DashboardListBloc::EventType, orvane::dashboards::DashboardListBloc::StateType>;
