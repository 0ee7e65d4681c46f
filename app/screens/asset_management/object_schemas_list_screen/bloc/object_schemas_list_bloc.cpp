/*
 * Loads the workspace and its schemas, filters them by the search text and adds what the
 * workspace-wide searches find. The whole schema list stays in m_schemas, and every search filters
 * that list, never the matches shown before. Handlers suspend while they wait for the network, so
 * two counters decide whether a result still counts: one moves with each load, the other with each
 * load, search or clear. A handler notes its number before waiting and shows nothing if the
 * counter has moved on. States leave as variants, and toMap flattens them for the view.
 */
#include "app/screens/asset_management/object_schemas_list_screen/bloc/object_schemas_list_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/core/coro.h"
#include "app/screens/asset_management/object_schemas_list_screen/bloc/assets_searches.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAssetsBrowser)

using namespace Qt::Literals::StringLiterals;

namespace orvane::object_schemas {

namespace {

using network::AssetApiCalls;
using network::AssetApiError;

// The workspace id of the first entry of "values"; absent when the reply
// names none.
std::optional<QString> firstWorkspaceId(const std::optional<json::JsonValue> &reply, bool *hasEntry)
{
    *hasEntry = false;
    // hasEntry tells an empty reply from an entry without a usable id. {"values":[]} leaves it
    // false; {"values":[{}]} sets it to true, although no id is returned.
    if (!reply || !reply->node().isObject())
        return std::nullopt;
    const auto values = reply->node().optValue("values");
    if (!values || !values->node().isList() || values->node().size() == 0)
        return std::nullopt;
    *hasEntry = true;
    // The size test above guarantees an entry, as first() must not be called on an empty list.
    const json::JsonValue first = values->node().items([](const json::Node &n) { return n.toValue(); }).first();
    if (!first.node().isObject())
        return std::nullopt;
    const auto id = first.node().optValue("workspaceId");
    if (!id || !id->node().isText())
        return std::nullopt;
    return id->node().toText();
}

QVariantMap schemaRow(const ObjectSchema &schema, int position)
{
    // An unknown count becomes an invalid QVariant, so the view can tell it from a real 0. The
    // full schema travels along as JSON text.
    return {{u"id"_s, schema.id.value_or(QString())},
            {u"title"_s, schemaRowTitle(schema, position)},
            {u"objectCount"_s, schema.objectCount ? QVariant(schema.objectCount.value()) : QVariant()},
            {u"json"_s, schema.toJson()}};
}

} // namespace

QList<ObjectSchema> filterSchemas(const QList<ObjectSchema> &schemas, const QString &text)
{
    QList<ObjectSchema> out;
    for (const auto &s : schemas) {
        // The key is tried only when there is no name. Searching "IT" finds an unnamed schema with
        // the key "IT", but not one named "Hardware" with that key. An empty text matches every
        // schema that has a name or a key.
        if (s.name) {
            if (s.name->contains(text, Qt::CaseSensitive))
                out.append(s);
        } else if (s.objectSchemaKey && s.objectSchemaKey->contains(text, Qt::CaseSensitive)) {
            out.append(s);
        }
    }
    return out;
}

QString schemaRowTitle(const ObjectSchema &schema, int position)
{
    // Positions count from 0 in toMap, so an unnamed first schema with the key "HW" reads "0 (HW)
    // ". Without a key the brackets stay empty.
    const QString name = schema.name ? *schema.name : QString::number(position);
    return name + u" ("_s + schema.objectSchemaKey.value_or(QString()) + u") "_s;
}

QString schemaRowCount(const ObjectSchema &schema, const QString &objectWord, const QString &objectsWord)
{
    const QString count = schema.objectCount ? QString::number(*schema.objectCount) : QString();
    // An empty optional never equals 1, so an unknown count takes the plural word with nothing
    // before the space. 1 gives the singular, 0 the plural.
    return count + u' ' + (schema.objectCount == 1 ? objectWord : objectsWord);
}

ObjectSchemasListBloc::ObjectSchemasListBloc(QObject *parent) : Bloc(ObjectSchemasListInitial{}, parent)
{
    on<GetWorkspace>(&ObjectSchemasListBloc::onGetWorkspace);
    on<ClearSearchText>(&ObjectSchemasListBloc::onClear);
    on<SearchText>(&ObjectSchemasListBloc::onSearch);
    // Called from this constructor's body, where virtual calls already reach this class's toMap;
    // from the base constructor they would not.
    publishInitial();
}

void ObjectSchemasListBloc::setSearchControllerText(const QString &text)
{
    // Without this test, a field bound both ways could keep setting and signalling the same text.
    if (text == m_searchControllerText)
        return;
    m_searchControllerText = text;
    Q_EMIT searchControllerTextChanged();
}

ObjectSchemasListLoaded ObjectSchemasListBloc::loaded(QList<ObjectSchema> schemas,
                                                      std::optional<SearchSection> section) const
{
    // Every loaded state is built here, so it carries the workspace id and search text of the
    // moment it is shown.
    return ObjectSchemasListLoaded{std::move(schemas), m_workspaceId.value_or(QString()), m_searchControllerText,
                                   std::move(section)};
}

QCoro::Task<> ObjectSchemasListBloc::onGetWorkspace(GetWorkspace, Emit emitter)
{
    // Taken before the first wait. Raising the view counter as well keeps a search still under way
    // from replacing the loading state.
    const quint64 generation = ++m_loadGeneration;
    ++m_viewGeneration;
    emitter(ObjectSchemasListLoading{});
    auto self = guard(this);
    try {
        const auto workspace = co_await AssetApiCalls::getAssetsWorkspace();
        // The bloc may be destroyed during the wait, so self has to be tested first: reading
        // m_loadGeneration already uses the object.
        if (!self || generation != m_loadGeneration)
            co_return;
        bool hasEntry = false;
        m_workspaceId = firstWorkspaceId(workspace, &hasEntry);
        if (!hasEntry) {
            // Only a refusal (403) means Assets is not set up; a reply that
            // names no workspace is a failure of its own, shown as such.
            emitter(ObjectSchemasListLoadingError{localization::AppLocalization::current()->text(
                u"assetsNoWorkspace"_s, u"The site's reply names no Assets workspace"_s)});
            co_return;
        }
        const QString caller = u"ObjectSchemasListBloc"_s;
        const QString workspaceId = m_workspaceId.value_or(QString());
        const auto schemas = co_await AssetApiCalls::getListOfObjectSchemas(caller, workspaceId);
        if (!self || generation != m_loadGeneration)
            co_return;
        m_schemas = schemas.value_or(QList<ObjectSchema>{});
        // Raised again because a search begun during this load filtered the old list. If the load
        // set 5 and that search took 6, this makes it 7, and the search then drops its result.
        ++m_viewGeneration;
        emitter(loaded(m_schemas, std::nullopt));
    } catch (const AssetApiError &e) {
        // An exception jumps past the checks after the waits, so they are repeated here; otherwise
        // an older load's failure could cover a newer load's state.
        if (!self || generation != m_loadGeneration)
            co_return;
        if (e.statusCode() == 403)
            emitter(AssetsConfigurationRequired{});
        else
            emitter(ObjectSchemasListLoadingError{failureText(e)});
    } catch (const std::exception &e) {
        if (self && generation == m_loadGeneration)
            emitter(ObjectSchemasListLoadingError{failureText(e)});
    }
}

QCoro::Task<> ObjectSchemasListBloc::onClear(ClearSearchText, Emit emitter)
{
    // A search still waiting now finds its number outdated and can't bring its matches back.
    ++m_viewGeneration;
    setSearchControllerText(QString());
    // In any other state, such as loading or an error, only the text is cleared and the state
    // stays.
    if (std::holds_alternative<ObjectSchemasListLoaded>(state()))
        emitter(loaded(m_schemas, std::nullopt));
    co_return;
}

QCoro::Task<> ObjectSchemasListBloc::onSearch(SearchText event, Emit emitter)
{
    // The matches appear at once with a section marked as loading; a second state follows when
    // both searches are done.
    const quint64 view = ++m_viewGeneration;
    setSearchControllerText(event.text);
    const QList<ObjectSchema> matches = filterSchemas(m_schemas, event.text);
    SearchSection loading;
    loading.isLoading = true;
    emitter(loaded(matches, loading));

    auto self = guard(this);
    const QString workspaceId = m_workspaceId.value_or(QString());
    // Side by side.
    auto objectsTask = findObjects(event.text, workspaceId);
    auto typesTask = findObjecttypes(event.text, workspaceId);
    // QCoro tasks start when they are called, so both searches are already running here and the
    // wait lasts as long as the slower one. Creating the second task after this line would run
    // them one after the other.
    QList<AssetObject> objects = co_await std::move(objectsTask);
    QList<SchemaObjecttype> types = co_await std::move(typesTask);
    if (!self)
        co_return;
    m_foundObjects = objects;
    m_foundObjecttypes = types;
    if (view != m_viewGeneration)
        co_return; // a newer search, a clear or a load took over
    std::optional<SearchSection> section;
    // The section is left out only if nothing was found anywhere. No matching schema but two
    // object types still gives a section, and so do three matching schemas with no objects or
    // types.
    if (!matches.isEmpty() || !m_foundObjects.isEmpty() || !m_foundObjecttypes.isEmpty()) {
        SearchSection found;
        found.objects = m_foundObjects;
        found.objecttypes = m_foundObjecttypes;
        // This is the whole schema list, not just the matches.
        found.schemas = m_schemas;
        found.workspaceId = workspaceId;
        section = found;
    }
    emitter(loaded(matches, section));
}

QVariantMap ObjectSchemasListBloc::toMap(const ObjectSchemasListState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ObjectSchemasListInitial>) {
                return {{u"kind"_s, u"ObjectSchemasListInitial"_s}};
            } else if constexpr (std::is_same_v<S, ObjectSchemasListLoading>) {
                return {{u"kind"_s, u"ObjectSchemasListLoading"_s}};
            } else if constexpr (std::is_same_v<S, ObjectSchemasListLoaded>) {
                QVariantList rows;
                // The index is that of the shown list, so an unnamed schema's number can change
                // with the filter.
                for (int i = 0; i < s.schemas.size(); ++i)
                    rows << schemaRow(s.schemas.at(i), i);
                QVariantMap m{{u"kind"_s, u"ObjectSchemasListLoaded"_s},
                              {u"schemas"_s, rows},
                              {u"workspaceId"_s, s.workspaceId},
                              {u"searchText"_s, s.searchText},
                              {u"hasSection"_s, s.othersSection.has_value()}};
                // The key exists only when hasSection is true, so the view should look at that
                // flag first.
                if (s.othersSection)
                    m.insert(u"othersSection"_s, objects_list::searchSectionMap(*s.othersSection));
                return m;
            } else if constexpr (std::is_same_v<S, ObjectSchemasListLoadingError>) {
                return {{u"kind"_s, u"ObjectSchemasListLoadingError"_s}, {u"message"_s, s.message}};
            } else {
                // This last branch takes whatever the tests above leave over. A new state needs
                // its own branch, or it would be reported under this kind.
                return {{u"kind"_s, u"AssetsConfigurationRequired"_s}};
            }
        },
        state);
}

} // namespace orvane::object_schemas

#include "moc_object_schemas_list_bloc.cpp"

// Pairs with the extern template declaration in the header: the base class is instantiated here
// once, and units that include the header link to it. The arguments must stay the same in both
// places.
template class orvane::bloc::Bloc<orvane::object_schemas::ObjectSchemasListBloc::EventType, orvane::object_schemas::ObjectSchemasListBloc::StateType>;
