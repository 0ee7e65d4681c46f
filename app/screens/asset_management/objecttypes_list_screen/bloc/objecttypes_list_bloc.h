#pragma once

// One object schema's object types: the flat list of the server arranged as a
// tree by parent id, and a search of the types by name (any letter case) with
// a search of the whole workspace below. One bloc serves every visit of the
// object types list.
//
// A newer load, search or clear drops what an older one would still show.

#include "app/core/bloc/bloc.h"
#include "app/network/extensions/asset/asset_api_calls.h"
#include "app/screens/asset_management/objects_list_screen/bloc/objects_list_bloc.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::objecttypes_list {

using AssetObject = asset_management::object_model::AssetObject;
using ObjectSchema = asset_management::object_schema_model::ObjectSchema;
using SchemaObjecttype = asset_management::schema_objecttype_model::SchemaObjecttype;
using SearchSection = objects_list::SearchSection;

// ---- events ----
struct GetSchemaObjectTypes {
    QString workspaceId;
    QString schemaId;
    QList<ObjectSchema> schemas; // the schema shown
};
struct SearchText {
    QString text;
};
struct ClearSearchText {};
using ObjecttypesListEvent = std::variant<GetSchemaObjectTypes, SearchText, ClearSearchText>;

// ---- states ----
struct ObjecttypesListInitial {
    friend bool operator==(const ObjecttypesListInitial &, const ObjecttypesListInitial &) = default;
};
struct ObjecttypesListLoading {
    friend bool operator==(const ObjecttypesListLoading &, const ObjecttypesListLoading &) = default;
};
struct ObjecttypesListLoaded {
    QList<SchemaObjecttype> objecttypes; // the tree's roots, or the matches of a search
    bool isSearch = false;
    std::optional<SearchSection> othersSection;
    quint64 revision = 0; // every load and search shows anew
    // Each loaded state is new (types with children have no equality of their own).
    friend bool operator==(const ObjecttypesListLoaded &a, const ObjecttypesListLoaded &b)
    {
        return a.revision == b.revision;
    }
};
struct ObjecttypesListLoadingError {
    QString message;
    friend bool operator==(const ObjecttypesListLoadingError &, const ObjecttypesListLoadingError &) = default;
};
using ObjecttypesListState =
    std::variant<ObjecttypesListInitial, ObjecttypesListLoading, ObjecttypesListLoaded, ObjecttypesListLoadingError>;

// The roots of the types (those without a parent id), in list order, each
// with its subtree; children keep list order under their parent. A type whose
// parent is not in the list is in no tree. A type never appears inside its
// own subtree, so parent chains that loop end. Throws std::runtime_error for
// a type without an id.
QList<SchemaObjecttype> buildTree(const QList<SchemaObjecttype> &types);
// Every type of the list with its subtree, in list order.
QList<SchemaObjecttype> withSubtrees(const QList<SchemaObjecttype> &types);

// The tree rows QML draws: {id, name, iconUrl, objectCount, hasChildren,
// children, json}.
QVariantMap objecttypeRow(const SchemaObjecttype &type);

class ObjecttypesListBloc : public bloc::Bloc<ObjecttypesListEvent, ObjecttypesListState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app-wide bloc of the registry")
    Q_PROPERTY(QString searchControllerText READ searchControllerText WRITE setSearchControllerText NOTIFY
                   searchControllerTextChanged)

public:
    explicit ObjecttypesListBloc(QObject *parent = nullptr);

    // The schema comes as its JSON text.
    Q_INVOKABLE void getSchemaObjectTypes(const QString &workspaceId, const QString &schemaJson);
    Q_INVOKABLE void searchText(const QString &text) { add(SearchText{text}); }
    Q_INVOKABLE void clearSearchText() { add(ClearSearchText{}); }

    QString searchControllerText() const { return m_searchControllerText; }
    void setSearchControllerText(const QString &text);

    const QList<SchemaObjecttype> &rootObjecttypes() const { return m_rootObjecttypes; }
    const QList<SchemaObjecttype> &allObjecttypes() const { return m_allObjecttypes; }

signals:
    void searchControllerTextChanged();

protected:
    QVariantMap toMap(const ObjecttypesListState &state) const override;

private:
    using Emit = bloc::Emitter<ObjecttypesListState>;
    QCoro::Task<> onGet(GetSchemaObjectTypes event, Emit emitter);
    QCoro::Task<> onSearch(SearchText event, Emit emitter);
    QCoro::Task<> onClear(ClearSearchText event, Emit emitter);

    ObjecttypesListLoaded loaded(QList<SchemaObjecttype> types, bool isSearch, std::optional<SearchSection> section);

    QString m_workspaceId;
    QList<SchemaObjecttype> m_rootObjecttypes;
    QList<SchemaObjecttype> m_allObjecttypes;
    QList<AssetObject> m_foundObjects;
    QList<SchemaObjecttype> m_foundObjecttypes;
    QList<ObjectSchema> m_schemas;
    QString m_searchControllerText;
    quint64 m_loadGeneration = 0;
    quint64 m_viewGeneration = 0;
    quint64 m_revision = 0;
};

} // namespace orvane::objecttypes_list

extern template class orvane::bloc::Bloc<orvane::objecttypes_list::ObjecttypesListBloc::EventType, orvane::objecttypes_list::ObjecttypesListBloc::StateType>;
