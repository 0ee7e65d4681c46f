#include "app/screens/asset_management/objecttypes_list_screen/bloc/objecttypes_list_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/core/coro.h"
#include "app/screens/asset_management/object_schemas_list_screen/bloc/assets_searches.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcAssetsBrowser)

using namespace Qt::Literals::StringLiterals;

namespace orvane::objecttypes_list {

namespace {

using network::AssetApiCalls;

using ChildIndex = QHash<QString, QList<qsizetype>>;

ChildIndex childIndex(const QList<SchemaObjecttype> &types)
{
    ChildIndex children;
    for (qsizetype i = 0; i < types.size(); ++i)
        if (types.at(i).parentObjectTypeId)
            children[*types.at(i).parentObjectTypeId].append(i);
    return children;
}

// The type at `at` with its subtree; `path` holds the ids above it.
SchemaObjecttype subtree(const QList<SchemaObjecttype> &types, const ChildIndex &children, qsizetype at,
                         QSet<QString> &path)
{
    SchemaObjecttype node = types.at(at);
    node.children.clear();
    const QString id = *node.id;
    path.insert(id);
    for (qsizetype child : children.value(id)) {
        const QString childId = *types.at(child).id;
        if (path.contains(childId))
            continue; // a loop back up the chain
        node.children.append(subtree(types, children, child, path));
    }
    path.remove(id);
    node.hasChildren = !node.children.isEmpty();
    return node;
}

void requireIds(const QList<SchemaObjecttype> &types)
{
    for (const auto &t : types)
        if (!t.id)
            throw std::runtime_error("an object type has no id");
}

} // namespace

QList<SchemaObjecttype> buildTree(const QList<SchemaObjecttype> &types)
{
    requireIds(types);
    const ChildIndex children = childIndex(types);
    QList<SchemaObjecttype> roots;
    for (qsizetype i = 0; i < types.size(); ++i) {
        if (types.at(i).parentObjectTypeId)
            continue;
        QSet<QString> path;
        roots.append(subtree(types, children, i, path));
    }
    return roots;
}

QList<SchemaObjecttype> withSubtrees(const QList<SchemaObjecttype> &types)
{
    requireIds(types);
    const ChildIndex children = childIndex(types);
    QList<SchemaObjecttype> out;
    for (qsizetype i = 0; i < types.size(); ++i) {
        QSet<QString> path;
        out.append(subtree(types, children, i, path));
    }
    return out;
}

QVariantMap objecttypeRow(const SchemaObjecttype &type)
{
    QString icon;
    if (type.icon)
        icon = type.icon->url48 ? *type.icon->url48 : type.icon->url16.value_or(QString());
    QVariantList children;
    for (const auto &c : type.children)
        children << objecttypeRow(c);
    return {{u"id"_s, type.id.value_or(QString())},
            {u"name"_s, type.name.value_or(QString())},
            {u"iconUrl"_s, icon},
            {u"objectCount"_s, type.objectCount ? QString::number(*type.objectCount) : QString()},
            {u"hasChildren"_s, type.hasChildren},
            {u"children"_s, children},
            {u"json"_s, QString::fromUtf8(type.toJson().serialize())}};
}

ObjecttypesListBloc::ObjecttypesListBloc(QObject *parent) : Bloc(ObjecttypesListInitial{}, parent)
{
    on<GetSchemaObjectTypes>(&ObjecttypesListBloc::onGet);
    on<SearchText>(&ObjecttypesListBloc::onSearch);
    on<ClearSearchText>(&ObjecttypesListBloc::onClear);
    publishInitial();
}

void ObjecttypesListBloc::setSearchControllerText(const QString &text)
{
    if (text == m_searchControllerText)
        return;
    m_searchControllerText = text;
    Q_EMIT searchControllerTextChanged();
}

void ObjecttypesListBloc::getSchemaObjectTypes(const QString &workspaceId, const QString &schemaJson)
{
    GetSchemaObjectTypes event;
    event.workspaceId = workspaceId;
    try {
        const ObjectSchema schema = ObjectSchema::fromJson(schemaJson);
        event.schemaId = schema.id.value_or(QString());
        event.schemas = {schema};
    } catch (const std::exception &e) {
        qCWarning(lcAssetsBrowser) << "the shown schema does not read:" << e.what();
        setState(ObjecttypesListLoadingError{network::failureWords(QString::fromUtf8(e.what()))});
        return;
    }
    add(std::move(event));
}

ObjecttypesListLoaded ObjecttypesListBloc::loaded(QList<SchemaObjecttype> types, bool isSearch,
                                                  std::optional<SearchSection> section)
{
    return ObjecttypesListLoaded{std::move(types), isSearch, std::move(section), ++m_revision};
}

QCoro::Task<> ObjecttypesListBloc::onGet(GetSchemaObjectTypes event, Emit emitter)
{
    const quint64 generation = ++m_loadGeneration;
    ++m_viewGeneration;
    m_schemas = event.schemas;
    m_allObjecttypes.clear();
    m_rootObjecttypes.clear();
    m_workspaceId = event.workspaceId;
    emitter(ObjecttypesListLoading{});
    auto self = guard(this);
    try {
        const QString schemaId = event.schemaId;
        const QString workspaceId = event.workspaceId;
        const auto reply = co_await AssetApiCalls::getListOfObjecttypes(schemaId, workspaceId);
        if (!self || generation != m_loadGeneration)
            co_return;
        if (!reply) {
            emitter(ObjecttypesListLoadingError{u"Error loading object types"_s});
            co_return;
        }
        QList<SchemaObjecttype> all;
        QList<SchemaObjecttype> roots;
        try {
            all = withSubtrees(*reply);
            roots = buildTree(*reply);
        } catch (const std::exception &e) {
            qCWarning(lcAssetsBrowser).noquote() << u"ERROR "_s + QString::fromUtf8(e.what());
            throw;
        }
        m_allObjecttypes = all;
        m_rootObjecttypes = roots;
        ++m_viewGeneration;
        emitter(loaded(m_rootObjecttypes, false, std::nullopt));
    } catch (const std::exception &e) {
        if (self && generation == m_loadGeneration)
            emitter(ObjecttypesListLoadingError{object_schemas::failureText(e)});
    }
}

QCoro::Task<> ObjecttypesListBloc::onSearch(SearchText event, Emit emitter)
{
    const quint64 view = ++m_viewGeneration;
    setSearchControllerText(event.text);
    if (event.text.isEmpty()) {
        emitter(loaded(m_rootObjecttypes, false, std::nullopt));
        co_return;
    }
    const QString needle = event.text.toLower();
    QList<SchemaObjecttype> matches;
    for (const auto &t : std::as_const(m_allObjecttypes))
        if (t.name && t.name->toLower().contains(needle))
            matches.append(t);
    SearchSection loading;
    loading.isLoading = true;
    emitter(loaded(matches, true, loading));

    auto self = guard(this);
    const QString workspaceId = m_workspaceId;
    auto objectsTask = object_schemas::findObjects(event.text, workspaceId);
    auto typesTask = object_schemas::findObjecttypes(event.text, workspaceId);
    QList<AssetObject> objects = co_await std::move(objectsTask);
    QList<SchemaObjecttype> types = co_await std::move(typesTask);
    if (!self)
        co_return;
    m_foundObjects = objects;
    m_foundObjecttypes = types;
    if (view != m_viewGeneration)
        co_return;
    if (matches.isEmpty() && m_foundObjects.isEmpty() && m_foundObjecttypes.isEmpty()) {
        emitter(loaded(matches, true, std::nullopt));
        co_return;
    }
    SearchSection section;
    section.objects = m_foundObjects;
    section.objecttypes = m_foundObjecttypes;
    section.schemas = m_schemas;
    section.workspaceId = workspaceId;
    emitter(loaded(matches, true, section));
}

QCoro::Task<> ObjecttypesListBloc::onClear(ClearSearchText, Emit emitter)
{
    ++m_viewGeneration;
    setSearchControllerText(QString());
    if (std::holds_alternative<ObjecttypesListLoaded>(state()))
        emitter(loaded(m_rootObjecttypes, false, std::nullopt));
    co_return;
}

QVariantMap ObjecttypesListBloc::toMap(const ObjecttypesListState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ObjecttypesListInitial>) {
                return {{u"kind"_s, u"ObjecttypesListInitial"_s}};
            } else if constexpr (std::is_same_v<S, ObjecttypesListLoading>) {
                return {{u"kind"_s, u"ObjecttypesListLoading"_s}};
            } else if constexpr (std::is_same_v<S, ObjecttypesListLoaded>) {
                QVariantList rows;
                for (const auto &t : s.objecttypes)
                    rows << objecttypeRow(t);
                QVariantMap m{{u"kind"_s, u"ObjecttypesListLoaded"_s},
                              {u"objecttypes"_s, rows},
                              {u"isSearch"_s, s.isSearch},
                              {u"revision"_s, s.revision},
                              {u"hasSection"_s, s.othersSection.has_value()}};
                if (s.othersSection)
                    m.insert(u"othersSection"_s, objects_list::searchSectionMap(*s.othersSection));
                return m;
            } else {
                return {{u"kind"_s, u"ObjecttypesListLoadingError"_s}, {u"message"_s, s.message}};
            }
        },
        state);
}

} // namespace orvane::objecttypes_list

#include "moc_objecttypes_list_bloc.cpp"

template class orvane::bloc::Bloc<orvane::objecttypes_list::ObjecttypesListBloc::EventType, orvane::objecttypes_list::ObjecttypesListBloc::StateType>;
