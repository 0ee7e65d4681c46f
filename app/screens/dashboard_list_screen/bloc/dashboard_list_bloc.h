#pragma once

// The dashboard list (app-wide): the user's favourite dashboards and all
// other dashboards the account can see, every page of both lists, filtered by
// name and starred on the site.

#include "app/app_util/list_models/plain_rows_model.h"
#include "app/core/bloc/bloc.h"
#include "app/network/dashboard_responses/dashboard_response.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::dashboards {

using models::DashboardsModel;

struct RequestDashboardList {};
struct SearchDashboardList {
    QString text;
};
struct FavorizeDashboard {
    std::optional<QString> id;
    bool favourite = false;
};
using DashboardListEvent = std::variant<RequestDashboardList, SearchDashboardList, FavorizeDashboard>;

struct DashboardListLoading {
    friend bool operator==(const DashboardListLoading &, const DashboardListLoading &) = default;
};
struct DashboardListLoaded {
    QList<DashboardsModel> others;
    QList<DashboardsModel> favourites;
    friend bool operator==(const DashboardListLoaded &a, const DashboardListLoaded &b)
    {
        return a.others == b.others && a.favourites == b.favourites;
    }
};
struct DashboardAddRemoveFavorite {
    QList<DashboardsModel> others;
    QList<DashboardsModel> favourites;
    QString id;
    friend bool operator==(const DashboardAddRemoveFavorite &a, const DashboardAddRemoveFavorite &b)
    {
        return a.others == b.others && a.favourites == b.favourites && a.id == b.id;
    }
};
struct DashboardListError {
    QString message; // why the list could not be read, in words
    friend bool operator==(const DashboardListError &, const DashboardListError &) = default;
};
using DashboardListState =
    std::variant<DashboardListLoading, DashboardListLoaded, DashboardAddRemoveFavorite, DashboardListError>;

struct DashboardRow {
    QString section; // "favorites" or "allDashboards"
    QString id;
    QString name;
    QString viewUrl;
    bool isFavourite = false;
    bool isBusy = false;
    friend bool operator==(const DashboardRow &, const DashboardRow &) = default;
};

class DashboardRowsModel : public app_util::PlainRowsOf<DashboardRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by DashboardListBloc")
public:
    using Row = DashboardRow;
    enum Role { SectionRole = Qt::UserRole + 1, IdRole, NameRole, ViewUrlRole, IsFavouriteRole, IsBusyRole };
    using PlainRowsOf::PlainRowsOf;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class DashboardListBloc : public bloc::Bloc<DashboardListEvent, DashboardListState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DashboardListBloc comes from the bloc registry")
    Q_PROPERTY(orvane::dashboards::DashboardRowsModel *rows READ rows CONSTANT)
    // The names of the items of the last loaded list that could not be read
    // and were left out (shown in one line under the list).
    Q_PROPERTY(QStringList unreadable READ unreadable NOTIFY unreadableChanged)
public:
    explicit DashboardListBloc(QObject *parent = nullptr);

    DashboardRowsModel *rows() const { return m_rows; }
    QStringList unreadable() const { return m_unreadable; }

    Q_INVOKABLE void requestDashboardList() { add(RequestDashboardList{}); }
    Q_INVOKABLE void searchDashboardList(const QString &text) { add(SearchDashboardList{text}); }
    Q_INVOKABLE void favorizeDashboard(const QString &id, bool favourite);
    // A tap on a row: records the dashboard as a recent item and opens its page.
    Q_INVOKABLE void saveAndNavigate(const QString &name, const QString &viewUrl);

Q_SIGNALS:
    void unreadableChanged();

protected:
    QVariantMap toMap(const DashboardListState &state) const override;

private:
    using Emit = bloc::Emitter<DashboardListState>;
    QCoro::Task<> onRequest(RequestDashboardList event, Emit emitter);
    QCoro::Task<> onSearch(SearchDashboardList event, Emit emitter);
    QCoro::Task<> onFavorize(FavorizeDashboard event, Emit emitter);
    void recomputeSearch();
    void syncRows();

    DashboardRowsModel *m_rows;
    QList<DashboardsModel> m_all;
    QList<DashboardsModel> m_favourites;
    QStringList m_unreadable;
    void setUnreadable(const QStringList &names)
    {
        if (names == m_unreadable)
            return;
        m_unreadable = names;
        Q_EMIT unreadableChanged();
    }
    QList<DashboardsModel> m_searchedAll;
    QList<DashboardsModel> m_searchedFavourites;
    QString m_searchText;
};

} // namespace orvane::dashboards

extern template class orvane::bloc::Bloc<orvane::dashboards::DashboardListBloc::EventType, orvane::dashboards::DashboardListBloc::StateType>;
