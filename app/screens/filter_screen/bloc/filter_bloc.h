#pragma once

// The filter list (app-wide): the eight built-in lists, the user's favourite
// filters on the site and the other filters the site offers, searched by name,
// starred, edited and deleted on the site. Nothing of it is stored locally.

#include "app/app_util/list_models/plain_rows_model.h"
#include "app/core/bloc/bloc.h"
#include "app/network/responses/single_filter_response.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::filters {

using SingleFilter = responses::single_filter_response::SingleFilter;

struct RequestFilter {};
struct FavorizeFilter {
    QString filterId;
    bool favourite = false;
};
struct SearchFilterList {
    QString text;
};
struct DeleteFilter {
    QString filterId; // "-1" when the row has none
};
struct EditFilter {
    std::optional<QString> filterId;
    QVariantMap fields; // "name", "description", "jql"
};
using FilterEvent = std::variant<RequestFilter, FavorizeFilter, SearchFilterList, DeleteFilter, EditFilter>;

// Every state is delivered, also one that looks like the one before.
struct FilterLoading {
    friend bool operator==(const FilterLoading &, const FilterLoading &) { return false; }
};
struct FilterLoaded {
    QList<SingleFilter> others;
    QList<SingleFilter> favourites;
    bool showDefault = true;
    friend bool operator==(const FilterLoaded &, const FilterLoaded &) { return false; }
};
struct FilterAddRemoveFavorite {
    QString filterId;
    QList<SingleFilter> others;
    QList<SingleFilter> favourites;
    bool showDefault = true;
    friend bool operator==(const FilterAddRemoveFavorite &, const FilterAddRemoveFavorite &) { return false; }
};
struct FilterError {
    QString message;
    friend bool operator==(const FilterError &, const FilterError &) { return false; }
};
using FilterState = std::variant<FilterLoading, FilterLoaded, FilterAddRemoveFavorite, FilterError>;

// One built-in list.
struct BuiltInFilter {
    QString key; // the translation key, also the list's title
    QString jql;
    QString svgIcon;
};
const QList<BuiltInFilter> &builtInFilters();

struct FilterRow {
    QString section;
    QString name;
    QString jql;
    QString filterId;
    QString svgIcon;
    QString iconPath;
    QString ownerAvatar;
    bool isEditable = false;
    bool isFav = false;
    bool isFavEnabled = false;
    bool isLoading = false;
    friend bool operator==(const FilterRow &, const FilterRow &) = default;
};

// The rows of the filter page, section by section ("default", "favorites", "others").
class FilterRowsModel : public app_util::PlainRowsOf<FilterRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by FilterBloc")
public:
    using Row = FilterRow;
    enum Role {
        SectionRole = Qt::UserRole + 1,
        NameRole,
        JqlRole,
        FilterIdRole,
        SvgIconRole,
        IconPathRole,
        OwnerAvatarRole,
        IsEditableRole,
        IsFavRole,
        IsFavEnabledRole,
        IsLoadingRole,
    };
    using PlainRowsOf::PlainRowsOf;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class FilterBloc : public bloc::Bloc<FilterEvent, FilterState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FilterBloc comes from the bloc registry")
    Q_PROPERTY(orvane::filters::FilterRowsModel *rows READ rows CONSTANT)
public:
    explicit FilterBloc(QObject *parent = nullptr);

    FilterRowsModel *rows() const { return m_rows; }
    const QList<SingleFilter> &otherFilters() const { return m_others; }
    const QList<SingleFilter> &favouriteFilters() const { return m_favourites; }

    Q_INVOKABLE void requestFilter() { add(RequestFilter{}); }
    Q_INVOKABLE void favorizeFilter(const QString &id, bool favourite) { add(FavorizeFilter{id, favourite}); }
    Q_INVOKABLE void searchFilterList(const QString &text) { add(SearchFilterList{text}); }
    Q_INVOKABLE void deleteFilter(const QString &id) { add(DeleteFilter{id.isEmpty() ? QStringLiteral("-1") : id}); }
    Q_INVOKABLE void editFilter(const QString &id, const QVariantMap &fields);

    // A tap on a row: refreshes the favourite-filter record of that row (a
    // replace only) and makes the row's list the home page.
    Q_INVOKABLE void openFilter(const QString &name, const QString &jql);

    // The rows of a state.
    static QList<FilterRowsModel::Row> rowsFor(const FilterState &state);

Q_SIGNALS:
    // A message the bloc showed as a toast.
    void toastShown(const QString &message);

protected:
    QVariantMap toMap(const FilterState &state) const override;

private:
    using Emit = bloc::Emitter<FilterState>;
    void toast(const QString &message);
    QCoro::Task<> onRequest(RequestFilter event, Emit emitter);
    QCoro::Task<> onFavorize(FavorizeFilter event, Emit emitter);
    QCoro::Task<> onSearch(SearchFilterList event, Emit emitter);
    QCoro::Task<> onDelete(DeleteFilter event, Emit emitter);
    QCoro::Task<> onEdit(EditFilter event, Emit emitter);

    // The two searched lists from the full lists and the search text.
    void recomputeSearch();
    QList<SingleFilter> shownOthers() const { return m_searchText.isEmpty() ? m_others : m_searchedOthers; }
    QList<SingleFilter> shownFavourites() const { return m_searchText.isEmpty() ? m_favourites : m_searchedFavourites; }

    FilterRowsModel *m_rows;
    QList<SingleFilter> m_others;
    QList<SingleFilter> m_favourites;
    QList<SingleFilter> m_searchedOthers;
    QList<SingleFilter> m_searchedFavourites;
    QString m_searchText;
    // Why the list of other filters could not be read (the built-in and favourite ones still show).
    std::optional<QString> m_othersFailure;
};

} // namespace orvane::filters

extern template class orvane::bloc::Bloc<orvane::filters::FilterBloc::EventType, orvane::filters::FilterBloc::StateType>;
