#pragma once

// One Assets objects list: the objects of an object type, read page by page
// through the navigation list and narrowed by attribute filters, or the
// objects an AQL query finds. It also runs the list's search (the loaded
// objects by name, and a search of the whole workspace) and keeps the filter
// chips under the screen's title bar. Every objects list page makes its own.
//
// A newer load, search or clear drops the replies of the older ones; one
// further page is asked at a time.

#include "app/core/bloc/bloc.h"
#include "app/network/extensions/asset/asset_api_calls.h"
#include "app/screens/asset_management/objects_list_screen/bloc/attribute_values_sheet.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::objects_list {

using AssetObject = asset_management::object_model::AssetObject;
using ObjectSchema = asset_management::object_schema_model::ObjectSchema;
using SchemaObjecttype = asset_management::schema_objecttype_model::SchemaObjecttype;
using ObjectSchemaAttribute = asset_management::object_schema_attribute::ObjectSchemaAttribute;
using NavFilter = network::NavigationListFilter;

// ---- events ----
struct GetInitialObjects {
    QString workspaceId;
    std::optional<ObjectSchema> schema;
    std::optional<QString> aql;
    std::optional<SchemaObjecttype> objecttype;
};
struct GetObjectsByNavlist {};
struct GetObjectsByAql {
    QString aql;
};
struct ObjectsListPagination {};
struct SearchText {
    QString text;
};
struct ClearSearchText {};
using ObjectsListEvent = std::variant<GetInitialObjects, GetObjectsByNavlist, GetObjectsByAql, ObjectsListPagination,
                                      SearchText, ClearSearchText>;

// ---- states ----
// The search section's data: the workspace's hits below the list's own.
struct SearchSection {
    bool isLoading = false;
    QList<AssetObject> objects;
    QList<SchemaObjecttype> objecttypes;
    std::optional<QList<ObjectSchema>> schemas;
    QString workspaceId;
    // Object types compare by their JSON (their own tree members do not compare).
    friend bool operator==(const SearchSection &, const SearchSection &);
};

// The map the search section's QML reads ({isLoading, objects, objecttypes,
// workspaceId}); each row carries the schema it opens with.
QVariantMap searchSectionMap(const SearchSection &section);

struct ObjectsListInitial {
    friend bool operator==(const ObjectsListInitial &, const ObjectsListInitial &) = default;
};
struct ObjectsListLoading {
    friend bool operator==(const ObjectsListLoading &, const ObjectsListLoading &) = default;
};
struct ObjectsListLoaded {
    QList<AssetObject> objects;
    bool isLoadingMore = false;
    QString searchText; // the search field's text
    std::optional<SearchSection> searchSection;
    friend bool operator==(const ObjectsListLoaded &, const ObjectsListLoaded &) = default;
};
struct ObjectsListLoadingError {
    QString message;
    friend bool operator==(const ObjectsListLoadingError &, const ObjectsListLoadingError &) = default;
};
using ObjectsListState = std::variant<ObjectsListInitial, ObjectsListLoading, ObjectsListLoaded, ObjectsListLoadingError>;

// One chip of the chip bar.
struct FilterChip {
    QString label;
    bool selected = false;
    QString attributeId;
    std::optional<QStringList> values; // the applied values handed to the tap
    QVariantMap toMap() const;
    friend bool operator==(const FilterChip &, const FilterChip &) = default;
};

// The chips of a type's attributes under the applied filters: by position
// (attributes without one after the others, in reply order); no chip for
// Date and DateTime attributes, nor for hidden ones or those that give no
// hidden flag.
QList<FilterChip> buildChips(QList<ObjectSchemaAttribute> &attributes, const QList<NavFilter> &filters);

// The row maps QML draws: title "key - name" (the label without a name),
// avatar, ids and the object's JSON text for the pages it opens.
QVariantMap objectRowMap(const AssetObject &object);

class ObjectRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the objects list bloc")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ObjectRole = Qt::UserRole + 1, TitleRole, AvatarUrlRole, ObjectIdRole };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_objects.size()); }
    // A list that extends the shown one is appended, any other replaces it.
    void setObjects(const QList<AssetObject> &objects);
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();

private:
    QList<AssetObject> m_objects;
};

class ObjectsListBloc : public bloc::Bloc<ObjectsListEvent, ObjectsListState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showFilterChips READ showFilterChips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList filterChips READ filterChipMaps NOTIFY chipsChanged)
    Q_PROPERTY(orvane::objects_list::ObjectRows *rows READ rows CONSTANT)

public:
    // Opens the value sheet and completes with the value it was closed with.
    using SheetOpener = std::function<QCoro::Task<QVariant>(AttributeValuesSheetController *)>;

    explicit ObjectsListBloc(QObject *parent = nullptr);

    // ---- for the screen ----
    // The schema and object type come as their JSON texts ("" for none).
    Q_INVOKABLE void getInitialObjects(const QString &workspaceId, const QString &schemaJson, const QString &aql,
                                       const QString &objecttypeJson);
    Q_INVOKABLE void getObjectsByAql(const QString &aql) { add(GetObjectsByAql{aql}); }
    Q_INVOKABLE void pagination() { add(ObjectsListPagination{}); }
    Q_INVOKABLE void searchText(const QString &text) { add(SearchText{text}); }
    Q_INVOKABLE void clearSearchText() { add(ClearSearchText{}); }
    // The tap of a chip.
    Q_INVOKABLE void chipClicked(int index);

    bool showFilterChips() const { return m_showFilterChips; }
    const QList<FilterChip> &filterChips() const { return m_filterChips; }
    QVariantList filterChipMaps() const;
    ObjectRows *rows() { return &m_rows; }

    // ---- the bloc's own ----
    // Rebuilds the chips from the attributes and the filters.
    void buildFiltersChips();
    // The tap of a chip: the attribute's values in the value sheet; Done
    // applies them and reloads the navigation list.
    QCoro::Task<> onChipClick(QString attributeId, std::optional<QStringList> values);

    const QList<NavFilter> &navFilters() const { return m_navFilters; }
    const QList<AssetObject> &objects() const { return m_objects; }
    qint64 page() const { return m_page; }
    bool isAqlSearch() const { return m_isAqlSearch; }
    std::optional<qint64> totalCount() const { return m_totalCount; }
    QString currentSearchText() const { return m_searchText; }

    // Tests open the value sheet their own way (no window).
    void setSheetOpener(SheetOpener opener) { m_sheetOpener = std::move(opener); }
    static QUrl valueSheet();

signals:
    void chipsChanged();

protected:
    QVariantMap toMap(const ObjectsListState &state) const override;

private:
    using Emit = bloc::Emitter<ObjectsListState>;
    QCoro::Task<> onInitial(GetInitialObjects event, Emit emitter);
    QCoro::Task<> onNavlist(GetObjectsByNavlist event, Emit emitter);
    QCoro::Task<> onAql(GetObjectsByAql event, Emit emitter);
    QCoro::Task<> onPagination(ObjectsListPagination event, Emit emitter);
    QCoro::Task<> onSearch(SearchText event, Emit emitter);
    QCoro::Task<> onClear(ClearSearchText event, Emit emitter);

    QCoro::Task<> getObjectSchemas();
    QCoro::Task<> rapidSearchObjects(QString text);
    QCoro::Task<> rapidSearchObjecttypes(QString text);

    ObjectsListLoaded loaded(QList<AssetObject> objects, bool loadingMore,
                             std::optional<SearchSection> section = std::nullopt) const;
    void setChips(QList<FilterChip> chips, bool show);

    std::optional<QString> m_workspaceId;
    std::optional<ObjectSchema> m_schema;
    QList<ObjectSchema> m_schemas;
    QString m_searchText;
    std::optional<QList<ObjectSchemaAttribute>> m_objectTypeAttributes;
    bool m_showFilterChips = false;
    QList<FilterChip> m_filterChips;
    std::optional<SchemaObjecttype> m_objecttype;
    qint64 m_page = 1;
    QString m_aql;
    QList<AssetObject> m_objects;
    QList<AssetObject> m_searchedObjects;
    QList<SchemaObjecttype> m_searchedObjecttypes;
    bool m_isAqlSearch = false;
    std::optional<qint64> m_totalCount;
    QList<NavFilter> m_navFilters;

    // A new load bumps m_loadGeneration; a load, search or clear bumps
    // m_viewGeneration. A reply whose generation moved on is dropped.
    quint64 m_loadGeneration = 0;
    quint64 m_viewGeneration = 0;
    bool m_pageInFlight = false;
    SheetOpener m_sheetOpener;
    ObjectRows m_rows;
};

} // namespace orvane::objects_list

extern template class orvane::bloc::Bloc<orvane::objects_list::ObjectsListBloc::EventType, orvane::objects_list::ObjectsListBloc::StateType>;
