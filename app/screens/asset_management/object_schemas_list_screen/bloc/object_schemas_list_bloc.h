#pragma once

// The entry of the Assets browser: finds the site's Assets workspace, lists
// its object schemas and searches them (by name, else by key, letter case
// kept), with a search of the whole workspace's objects and object types
// below the matches. One bloc serves every visit of the schemas list.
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

namespace orvane::object_schemas {

using AssetObject = asset_management::object_model::AssetObject;
using ObjectSchema = asset_management::object_schema_model::ObjectSchema;
using SchemaObjecttype = asset_management::schema_objecttype_model::SchemaObjecttype;
using SearchSection = objects_list::SearchSection;

// ---- events ----
struct GetWorkspace {};
struct ClearSearchText {};
struct SearchText {
    QString text;
};
using ObjectSchemasListEvent = std::variant<GetWorkspace, ClearSearchText, SearchText>;

// ---- states ----
struct ObjectSchemasListInitial {
    friend bool operator==(const ObjectSchemasListInitial &, const ObjectSchemasListInitial &) = default;
};
struct ObjectSchemasListLoading {
    friend bool operator==(const ObjectSchemasListLoading &, const ObjectSchemasListLoading &) = default;
};
struct ObjectSchemasListLoaded {
    QList<ObjectSchema> schemas;
    QString workspaceId;
    QString searchText;
    std::optional<SearchSection> othersSection;
    friend bool operator==(const ObjectSchemasListLoaded &, const ObjectSchemasListLoaded &) = default;
};
struct ObjectSchemasListLoadingError {
    QString message;
    friend bool operator==(const ObjectSchemasListLoadingError &, const ObjectSchemasListLoadingError &) = default;
};
// The site has no usable Assets workspace.
struct AssetsConfigurationRequired {
    friend bool operator==(const AssetsConfigurationRequired &, const AssetsConfigurationRequired &) = default;
};
using ObjectSchemasListState = std::variant<ObjectSchemasListInitial, ObjectSchemasListLoading, ObjectSchemasListLoaded,
                                            ObjectSchemasListLoadingError, AssetsConfigurationRequired>;

// The schemas whose name contains `text` (a schema without a name: whose key
// does), letter case kept, in list order.
QList<ObjectSchema> filterSchemas(const QList<ObjectSchema> &schemas, const QString &text);

// The row title "name (key) " (the position for a schema without a name) and
// the count text "N Object" / "N Objects".
QString schemaRowTitle(const ObjectSchema &schema, int position);
QString schemaRowCount(const ObjectSchema &schema, const QString &objectWord, const QString &objectsWord);

class ObjectSchemasListBloc : public bloc::Bloc<ObjectSchemasListEvent, ObjectSchemasListState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app-wide bloc of the registry")
    // What the search field shows; the bloc clears it on ClearSearchText.
    Q_PROPERTY(QString searchControllerText READ searchControllerText WRITE setSearchControllerText NOTIFY
                   searchControllerTextChanged)

public:
    explicit ObjectSchemasListBloc(QObject *parent = nullptr);

    Q_INVOKABLE void getWorkspace() { add(GetWorkspace{}); }
    Q_INVOKABLE void searchText(const QString &text) { add(SearchText{text}); }
    Q_INVOKABLE void clearSearchText() { add(ClearSearchText{}); }

    QString searchControllerText() const { return m_searchControllerText; }
    void setSearchControllerText(const QString &text);

    std::optional<QString> workspaceId() const { return m_workspaceId; }
    const QList<ObjectSchema> &schemas() const { return m_schemas; }
    const QList<AssetObject> &foundObjects() const { return m_foundObjects; }
    const QList<SchemaObjecttype> &foundObjecttypes() const { return m_foundObjecttypes; }

signals:
    void searchControllerTextChanged();

protected:
    QVariantMap toMap(const ObjectSchemasListState &state) const override;

private:
    using Emit = bloc::Emitter<ObjectSchemasListState>;
    QCoro::Task<> onGetWorkspace(GetWorkspace event, Emit emitter);
    QCoro::Task<> onClear(ClearSearchText event, Emit emitter);
    QCoro::Task<> onSearch(SearchText event, Emit emitter);

    ObjectSchemasListLoaded loaded(QList<ObjectSchema> schemas, std::optional<SearchSection> section) const;

    std::optional<QString> m_workspaceId;
    QString m_searchControllerText;
    QList<ObjectSchema> m_schemas;
    QList<AssetObject> m_foundObjects;
    QList<SchemaObjecttype> m_foundObjecttypes;
    quint64 m_loadGeneration = 0;
    quint64 m_viewGeneration = 0;
};

} // namespace orvane::object_schemas

extern template class orvane::bloc::Bloc<orvane::object_schemas::ObjectSchemasListBloc::EventType, orvane::object_schemas::ObjectSchemasListBloc::StateType>;
