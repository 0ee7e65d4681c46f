/*
 * Loads, pages, searches and filters the object list of one object type, by navigation filters or
 * by an AQL query. getInitialObjects parses its input and adds an event; onInitial stores the
 * context and passes on to onNavlist or onAql, which fill m_objects, and onPagination appends to
 * it. Handlers suspend on the network, so two counters guard the results: m_loadGeneration marks
 * which load owns m_objects, and m_viewGeneration marks which handler may still emit what is
 * shown. Filter chips live beside the state with their own signal, and a closed value sheet
 * changes m_navFilters and reloads.
 */
#include "app/screens/asset_management/objects_list_screen/bloc/objects_list_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QLoggingCategory>

#include <algorithm>

// Defined at global scope because the value sheet's code declares the same category there and logs
// through it.
Q_LOGGING_CATEGORY(lcObjectsList, "orvane.assets.objects")

using namespace Qt::Literals::StringLiterals;

namespace orvane::objects_list {

namespace {

using network::AssetApiCalls;

QString objectsListPresent(const std::optional<QString> &text) { return text.value_or(QString()); }

// A failure in words (the raw reply goes to the log).
QString errorText(const std::exception &e) { return network::failureWords(QString::fromUtf8(e.what())); }

QString schemaJsonOf(const std::optional<ObjectSchema> &schema) { return schema ? schema->toJson() : QString(); }

// The schema among `schemas` with the id, else none.
std::optional<ObjectSchema> schemaWithId(const std::optional<QList<ObjectSchema>> &schemas,
                                         const std::optional<QString> &id)
{
    if (!schemas || !id)
        return std::nullopt;
    // Both sides are optionals and `id` is known to be set, so a schema without an id cannot
    // match. The first match wins.
    for (const auto &s : *schemas)
        if (s.id == id)
            return s;
    return std::nullopt;
}

// Flattens a search section for QML. Each row carries the JSON of its own schema, or "" if that
// schema is not among the section's, so a tapped row can be opened without a further lookup.
QVariantMap sectionMap(const SearchSection &section)
{
    QVariantList objects;
    for (const auto &o : section.objects) {
        QVariantMap row = objectRowMap(o);
        // The type's schema id, else the object's own.
        std::optional<QString> schemaId = o.objectType ? o.objectType->objectSchemaId : std::nullopt;
        if (!schemaId)
            schemaId = o.objectSchemaId;
        row.insert(u"schemaJson"_s, schemaJsonOf(schemaWithId(section.schemas, schemaId)));
        objects << row;
    }
    QVariantList types;
    for (const auto &t : section.objecttypes) {
        const QString icon = t.icon ? objectsListPresent(t.icon->url48) : QString();
        types << QVariantMap{{u"id"_s, objectsListPresent(t.id)},
                             {u"name"_s, objectsListPresent(t.name)},
                             {u"iconUrl"_s, icon},
                             {u"json"_s, QString::fromUtf8(t.toJson().serialize())},
                             {u"schemaJson"_s, schemaJsonOf(schemaWithId(section.schemas, t.objectSchemaId))}};
    }
    return {{u"isLoading"_s, section.isLoading},
            {u"objects"_s, objects},
            {u"objecttypes"_s, types},
            {u"workspaceId"_s, section.workspaceId}};
}

QList<NavFilter> firstPageFilters(const QList<NavFilter> &stored)
{
    // Works on a copy: the stored filters keep their flag, and onPagination sends those as they
    // are.
    QList<NavFilter> out = stored;
    for (auto &f : out)
        f.includeDisplayValues = false;
    return out;
}

// Parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle once it suspends.
QCoro::Task<std::optional<QList<asset_management::attribute_entrie_model::AttributeEntrie>>>
searchEntries(QString attributeId, QString objectTypeId, QString workspaceId, QString query)
{
    const std::optional<QString> q = query;
    auto reply = co_await AssetApiCalls::getAttributeEntries(attributeId, objectTypeId, workspaceId, q);
    co_return reply;
}

// Failure and an absent reply both become an empty list, so onSearch can wait for its three
// requests without one failure losing the other two.
QCoro::Task<QList<ObjectSchema>> fetchSchemas(QString workspaceId)
{
    try {
        const QString caller = u"ObjectsListBloc"_s;
        auto reply = co_await AssetApiCalls::getListOfObjectSchemas(caller, workspaceId);
        if (reply)
            co_return *reply;
    } catch (const std::exception &e) {
        qCInfo(lcObjectsList) << "the schema list failed:" << e.what();
    }
    co_return QList<ObjectSchema>{};
}

// Ends in an empty list on failure, as fetchSchemas does, so the search section can still show
// what the other requests found.
QCoro::Task<QList<AssetObject>> fetchObjects(QString text, QString workspaceId)
{
    try {
        auto reply = co_await AssetApiCalls::rapidSearchObjects(text, workspaceId);
        if (reply)
            co_return *reply;
    } catch (const std::exception &e) {
        qCInfo(lcObjectsList) << "the object search failed:" << e.what();
    }
    co_return QList<AssetObject>{};
}

QCoro::Task<QList<SchemaObjecttype>> fetchObjecttypes(QString text, QString workspaceId)
{
    try {
        auto reply = co_await AssetApiCalls::rapidSearchObjecttypes(text, workspaceId);
        if (reply)
            co_return *reply;
    } catch (const std::exception &e) {
        qCInfo(lcObjectsList) << "the object type search failed:" << e.what();
    }
    co_return QList<SchemaObjecttype>{};
}

QCoro::Task<QVariant> openSheetInWindow(AttributeValuesSheetController *controller)
{
    // The sheet gets the controller as a property and works on it directly. The value awaited
    // below is what the overlay hands back, which onChipClick reads as a map.
    QVariantMap properties{{u"controller"_s, QVariant::fromValue(controller)}};
    const QUrl sheet = ObjectsListBloc::valueSheet();
    QVariant result = co_await AppNavigator::instance()->showOverlay(sheet, properties);
    co_return result;
}

} // namespace

QVariantMap searchSectionMap(const SearchSection &section) { return sectionMap(section); }

bool operator==(const SearchSection &a, const SearchSection &b)
{
    // Sizes are compared here so that the loop below can index both lists with one counter.
    if (a.isLoading != b.isLoading || a.objects != b.objects || a.schemas != b.schemas ||
        a.workspaceId != b.workspaceId || a.objecttypes.size() != b.objecttypes.size())
        return false;
    // Object types are compared through their JSON, so a difference counts only if it shows in the
    // serialized form.
    for (qsizetype i = 0; i < a.objecttypes.size(); ++i)
        if (a.objecttypes.at(i).toJson() != b.objecttypes.at(i).toJson())
            return false;
    return true;
}

// ---- chips ----

QVariantMap FilterChip::toMap() const
{
    return {{u"label"_s, label},
            {u"selected"_s, selected},
            {u"attributeId"_s, attributeId},
            {u"values"_s, values ? QVariant(*values) : QVariant()}};
}

// Makes one chip for each attribute that can be filtered, labelled from its filter if it has one.
// The attributes passed in are sorted in place, so the caller's list is left in position order.
QList<FilterChip> buildChips(QList<ObjectSchemaAttribute> &attributes, const QList<NavFilter> &filters)
{
    QList<FilterChip> chips;
    if (attributes.isEmpty())
        return chips;
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](const ObjectSchemaAttribute &a, const ObjectSchemaAttribute &b) {
                         // Attributes with a position come first in rising order, those without
                         // follow, and ties keep the server's order: positions 3, none, 1 become
                         // 1, 3, none.
                         if (a.position && b.position)
                             return *a.position < *b.position;
                         return a.position.has_value() && !b.position.has_value();
                     });
    for (const auto &attribute : std::as_const(attributes)) {
        const QString typeName = attribute.defaultType ? objectsListPresent(attribute.defaultType->name) : QString();
        if (typeName == u"DateTime"_s || typeName == u"Date"_s)
            continue;
        // Only an explicit false passes. An attribute that does not say whether it is hidden gets
        // no chip.
        if (attribute.hidden != std::optional<bool>(false))
            continue;
        const QString id = objectsListPresent(attribute.id);
        const auto entry = std::find_if(filters.cbegin(), filters.cend(),
                                        [&](const NavFilter &f) { return f.objectTypeAttributeId == id; });
        FilterChip chip;
        chip.attributeId = id;
        if (entry != filters.cend()) {
            // Display texts alone are enough to mark the chip as selected; its values then stay
            // unset and the sheet opens with nothing applied.
            chip.selected = !entry->selectedValues.isEmpty() || !entry->selectedDisplayValues.isEmpty();
            if (!entry->selectedValues.isEmpty())
                chip.values = entry->selectedValues;
        }
        // The chip is selected only if a filter was found, so testing that first keeps `entry`
        // from being read when it is the end iterator.
        if (chip.selected && !entry->selectedDisplayValues.isEmpty()) {
            chip.label = entry->selectedDisplayValues.first();
            // The first text stands for all of them: Open, Closed and Done give "Open +2", while
            // Open alone stays "Open".
            if (entry->selectedDisplayValues.size() >= 2)
                chip.label += u" +"_s + QString::number(entry->selectedDisplayValues.size() - 1);
        } else {
            chip.label = objectsListPresent(attribute.name);
        }
        chips.append(chip);
    }
    return chips;
}

// ---- rows ----

QVariantMap objectRowMap(const AssetObject &object)
{
    // The label steps in only when the name is absent; a name that is present but empty is kept.
    // Key "AS-7" with name "Laptop" gives the title "AS-7 - Laptop".
    const QString name = object.name ? *object.name : objectsListPresent(object.label);
    QString avatar;
    if (object.avatar)
        avatar = object.avatar->url288 ? *object.avatar->url288 : objectsListPresent(object.avatar->url144);
    return {{u"id"_s, objectsListPresent(object.id)},
            {u"objectKey"_s, objectsListPresent(object.objectKey)},
            {u"title"_s, QString(objectsListPresent(object.objectKey) + u" - "_s + name)},
            {u"avatarUrl"_s, avatar},
            {u"json"_s, QString::fromUtf8(object.toJson().serialize())}};
}

int ObjectRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_objects.size()); }

QVariant ObjectRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The map is built anew on each call, with the object serialized to JSON, whichever role is
    // asked for.
    const QVariantMap row = objectRowMap(m_objects.at(index.row()));
    switch (role) {
    case ObjectRole: return row;
    case TitleRole: return row.value(u"title"_s);
    case AvatarUrlRole: return row.value(u"avatarUrl"_s);
    case ObjectIdRole: return row.value(u"id"_s);
    default: return {};
    }
}

QHash<int, QByteArray> ObjectRows::roleNames() const
{
    return {{ObjectRole, "object"}, {TitleRole, "title"}, {AvatarUrlRole, "avatarUrl"}, {ObjectIdRole, "objectId"}};
}

void ObjectRows::setObjects(const QList<AssetObject> &objects)
{
    // States are emitted more often than the objects change, for instance when only the loading
    // flag flips, and such repeats must not disturb the view.
    if (objects == m_objects)
        return;
    // A further page is recognised by the old list being an unchanged prefix of the new one. Going
    // from 25 to 50 objects then inserts rows 25 to 49, and views keep their delegates and scroll
    // position. Anything else, including the first fill, is a reset.
    const bool extends = objects.size() > m_objects.size() && !m_objects.isEmpty() &&
                         std::equal(m_objects.cbegin(), m_objects.cend(), objects.cbegin());
    if (extends) {
        beginInsertRows({}, int(m_objects.size()), int(objects.size()) - 1);
        m_objects = objects;
        endInsertRows();
    } else {
        beginResetModel();
        m_objects = objects;
        endResetModel();
    }
    Q_EMIT countChanged();
}

QVariantMap ObjectRows::get(int row) const
{
    // Rows outside the list, such as -1 for no current item, give an empty map.
    return row >= 0 && row < m_objects.size() ? objectRowMap(m_objects.at(row)) : QVariantMap{};
}

// ---- bloc ----

ObjectsListBloc::ObjectsListBloc(QObject *parent) : Bloc(ObjectsListInitial{}, parent)
{
    on<GetInitialObjects>(&ObjectsListBloc::onInitial);
    on<GetObjectsByNavlist>(&ObjectsListBloc::onNavlist);
    on<GetObjectsByAql>(&ObjectsListBloc::onAql);
    on<ObjectsListPagination>(&ObjectsListBloc::onPagination);
    on<SearchText>(&ObjectsListBloc::onSearch);
    on<ClearSearchText>(&ObjectsListBloc::onClear);
    // The rows follow the state alone: handlers only emit, and a loading or error state empties
    // the model.
    connect(this, &BlocBase::stateChanged, this, [this] {
        if (const auto *l = std::get_if<ObjectsListLoaded>(&state()))
            m_rows.setObjects(l->objects);
        else
            m_rows.setObjects({});
    });
    // onChipClick opens the sheet through this member only, so the way it is shown can be swapped
    // without touching the filter logic.
    m_sheetOpener = &openSheetInWindow;
    publishInitial();
}

QUrl ObjectsListBloc::valueSheet()
{
    return QUrl(u"qrc:/Orvane/screens/asset_management/objects_list_screen/view/AttributeValuesSheet.qml"_s);
}

void ObjectsListBloc::getInitialObjects(const QString &workspaceId, const QString &schemaJson, const QString &aql,
                                        const QString &objecttypeJson)
{
    GetInitialObjects event;
    event.workspaceId = workspaceId;
    event.aql = aql;
    try {
        // Blank text means "none given" and leaves the field unset; only text that is present has
        // to parse.
        if (!schemaJson.trimmed().isEmpty())
            event.schema = ObjectSchema::fromJson(schemaJson);
        if (!objecttypeJson.trimmed().isEmpty()) {
            auto parsed = json::JsonValue::parse(objecttypeJson.toUtf8());
            if (parsed.isLeft())
                throw parsed.leftValue();
            event.objecttype = SchemaObjecttype::fromJson(parsed.rightValue().node());
        }
    } catch (const std::exception &e) {
        qCWarning(lcObjectsList) << "the list's schema or object type does not read:" << e.what();
        // Set directly, with no event added, so the context and objects of the previous list stay
        // in the members.
        setState(ObjectsListLoadingError{errorText(e)});
        return;
    }
    add(std::move(event));
}

void ObjectsListBloc::chipClicked(int index)
{
    // The index comes from the view and may refer to chips that have since been rebuilt.
    if (index < 0 || index >= m_filterChips.size())
        return;
    const FilterChip chip = m_filterChips.at(index);
    runDetached(onChipClick(chip.attributeId, chip.values), u"filter chip"_s);
}

QVariantList ObjectsListBloc::filterChipMaps() const
{
    QVariantList out;
    for (const auto &c : m_filterChips)
        out << c.toMap();
    return out;
}

void ObjectsListBloc::setChips(QList<FilterChip> chips, bool show)
{
    // Unchanged chips send no signal. Code that sets m_showFilterChips itself before coming here
    // must therefore emit chipsChanged on its own.
    if (chips == m_filterChips && show == m_showFilterChips)
        return;
    m_filterChips = std::move(chips);
    m_showFilterChips = show;
    Q_EMIT chipsChanged();
}

void ObjectsListBloc::buildFiltersChips()
{
    // Without attributes there is nothing to make chips from, so the old ones are dropped, while
    // the visibility flag stays as the caller left it.
    if (!m_objectTypeAttributes) {
        setChips({}, m_showFilterChips);
        return;
    }
    setChips(buildChips(*m_objectTypeAttributes, m_navFilters), m_showFilterChips);
}

ObjectsListLoaded ObjectsListBloc::loaded(QList<AssetObject> objects, bool loadingMore,
                                          std::optional<SearchSection> section) const
{
    // The current search text goes into every loaded state, so a handler has to update
    // m_searchText before it calls this.
    return ObjectsListLoaded{std::move(objects), loadingMore, m_searchText, std::move(section)};
}

QCoro::Task<> ObjectsListBloc::onInitial(GetInitialObjects event, Emit)
{
    m_objectTypeAttributes.reset();
    m_objecttype = event.objecttype;
    // Chips of the previous object type are hidden at once and come back when a load for the new
    // one has brought its attributes.
    setChips({}, false);
    m_workspaceId = event.workspaceId;
    m_schema = event.schema;
    m_page = 1;
    m_objects.clear();
    m_totalCount.reset();
    // The load runs as an event of its own and reads the members set above, so these have to be in
    // place first. An empty query counts as none.
    if (event.aql && !event.aql->isEmpty())
        add(GetObjectsByAql{*event.aql});
    else
        add(GetObjectsByNavlist{});
    co_return;
}

QCoro::Task<> ObjectsListBloc::onNavlist(GetObjectsByNavlist, Emit emitter)
{
    m_isAqlSearch = false;
    // From here on, replies to earlier loads and pages are stale, as their saved number no longer
    // matches.
    const quint64 generation = ++m_loadGeneration;
    // Also outdates a search under way, which would otherwise put its matches over the new list.
    ++m_viewGeneration;
    // A page request made stale by this load returns before it clears the flag, so it is cleared
    // here; otherwise paging would stay blocked.
    m_pageInFlight = false;
    emitter(ObjectsListLoading{});
    m_page = 1;
    if (!m_objecttype || !m_objecttype->id) {
        // Nothing to list without an object type.
        m_objects.clear();
        emitter(loaded(m_objects, false));
        co_return;
    }
    // The request is made from local copies, as other events may change the members while it is
    // suspended.
    const QList<NavFilter> filters = firstPageFilters(m_navFilters);
    const QString typeId = *m_objecttype->id;
    const std::optional<QString> schemaId = m_schema ? m_schema->id : std::nullopt;
    const qint64 page = m_page;
    const QString workspaceId = objectsListPresent(m_workspaceId);
    auto self = guard(this);
    std::optional<network::NavigationListResult> reply;
    try {
        reply = co_await AssetApiCalls::getObjectsByNavlist(filters, typeId, page, workspaceId, schemaId);
    } catch (const std::exception &e) {
        // An error from a load that has been replaced is dropped, so it cannot cover the newer
        // list.
        if (self && generation == m_loadGeneration)
            emitter(ObjectsListLoadingError{errorText(e)});
        co_return;
    }
    if (!self || generation != m_loadGeneration)
        co_return;
    // An absent reply counts as an empty list without a total, and without a total onPagination
    // asks for nothing more.
    m_totalCount = reply ? reply->totalFilterCount : std::nullopt;
    m_objects = reply ? reply->objects : QList<AssetObject>{};
    m_objectTypeAttributes = reply ? reply->attributes : std::nullopt;
    m_showFilterChips = true;
    buildFiltersChips();
    // Needed besides buildFiltersChips: the flag was set before that call, so if the chips are the
    // same as before, setChips sees no change and views would not learn that they should be shown.
    Q_EMIT chipsChanged();
    emitter(loaded(m_objects, false));
}

QCoro::Task<> ObjectsListBloc::onAql(GetObjectsByAql event, Emit emitter)
{
    m_isAqlSearch = true;
    m_aql = event.aql;
    const quint64 generation = ++m_loadGeneration;
    ++m_viewGeneration;
    m_pageInFlight = false;
    emitter(ObjectsListLoading{});
    auto self = guard(this);
    const QString workspaceId = objectsListPresent(m_workspaceId);
    try {
        // With a schema and an object type the query runs as a paged list that brings a total and
        // attributes. Otherwise it runs as a plain query that brings objects only.
        if (m_schema && m_objecttype) {
            m_page = 1;
            const QString schemaId = objectsListPresent(m_schema->id);
            const QString typeId = objectsListPresent(m_objecttype->id);
            const QString aql = event.aql;
            const qint64 firstPage = 1;
            const auto reply =
                co_await AssetApiCalls::getObjectsByAqlNavlist(aql, schemaId, typeId, firstPage, workspaceId);
            if (!self || generation != m_loadGeneration)
                co_return;
            m_objects = reply ? reply->objects : QList<AssetObject>{};
            m_totalCount = reply ? reply->totalFilterCount : std::nullopt;
            m_objectTypeAttributes = reply ? reply->attributes : std::nullopt;
            // The chips of the last navigation list stay as they were.
            setChips(m_filterChips, true);
        } else {
            const std::optional<QString> schemaId = m_schema ? m_schema->id : std::nullopt;
            const QString aql = event.aql;
            const auto reply = co_await AssetApiCalls::getObjectsByAql(aql, schemaId, workspaceId);
            if (!self || generation != m_loadGeneration)
                co_return;
            m_objects = reply.value_or(QList<AssetObject>{});
        }
    } catch (const std::exception &e) {
        if (self && generation == m_loadGeneration)
            emitter(ObjectsListLoadingError{errorText(e)});
        co_return;
    }
    emitter(loaded(m_objects, false));
}

QCoro::Task<> ObjectsListBloc::onPagination(ObjectsListPagination, Emit emitter)
{
    const auto *current = std::get_if<ObjectsListLoaded>(&state());
    // Nothing is fetched unless a list is showing, no page is on its way and the total is known
    // and not reached: 25 of 60 objects go on, 60 of 60 stop.
    if (!current || current->isLoadingMore || m_pageInFlight || !m_totalCount || m_objects.size() >= *m_totalCount)
        co_return;
    const bool navlist = !m_isAqlSearch;
    if (!navlist && !(m_schema && m_objecttype))
        co_return; // a plain AQL result has no further pages
    // Together with the AQL check above this guarantees an object type from here on, which the
    // read of m_objecttype below relies on.
    if (navlist && !(m_objecttype && m_objecttype->id))
        co_return;
    // Counted up before the request and taken back if it fails: after page 2 a failed try for page
    // 3 returns to 2, so the next scroll asks for page 3 again.
    ++m_page;
    m_pageInFlight = true;
    // The load number is only read, because a page belongs to the load that is showing. The view
    // number is raised, as this handler now owns what is emitted.
    const quint64 generation = m_loadGeneration;
    const quint64 view = ++m_viewGeneration;
    emitter(loaded(m_objects, true));
    auto self = guard(this);
    std::optional<network::NavigationListResult> reply;
    bool failed = false;
    const QString workspaceId = objectsListPresent(m_workspaceId);
    const QString typeId = objectsListPresent(m_objecttype->id);
    const QList<NavFilter> filters = m_navFilters;
    const QString aql = m_aql;
    const QString schemaId = m_schema ? objectsListPresent(m_schema->id) : QString();
    const std::optional<QString> noSchemaId;
    const qint64 page = m_page;
    try {
        if (navlist)
            reply = co_await AssetApiCalls::getObjectsByNavlist(filters, typeId, page, workspaceId, noSchemaId);
        else
            reply = co_await AssetApiCalls::getObjectsByAqlNavlist(aql, schemaId, typeId, page, workspaceId);
    } catch (const std::exception &e) {
        failed = true;
        qCInfo(lcObjectsList) << "a further page failed:" << e.what();
    }
    if (!self || generation != m_loadGeneration)
        co_return; // a new load replaced the list
    // Cleared only after the check above, since a newer load may already have a page of its own in
    // flight.
    m_pageInFlight = false;
    if (failed) {
        --m_page;
        // If a search or a clear has taken over the view meanwhile, the failure changes nothing on
        // screen.
        if (view == m_viewGeneration)
            emitter(loaded(m_objects, false));
        co_return;
    }
    if (reply) {
        // Appended even when the view has moved on: the objects are then not emitted here but
        // appear once the search is cleared.
        m_objects.append(reply->objects);
        m_objectTypeAttributes = reply->attributes;
    } else {
        m_objectTypeAttributes.reset();
    }
    m_showFilterChips = true;
    // In an AQL list the chips stay as they are, as in onAql.
    if (navlist)
        buildFiltersChips();
    // Sent for the visibility flag, which setChips cannot notice because it was already changed
    // above.
    Q_EMIT chipsChanged();
    if (view == m_viewGeneration)
        emitter(loaded(m_objects, false));
}

QCoro::Task<> ObjectsListBloc::onSearch(SearchText event, Emit emitter)
{
    const quint64 view = ++m_viewGeneration;
    m_searchText = event.text;
    if (event.text.isEmpty()) {
        // An empty text ends the search: the full list returns without a section, and the raised
        // view number drops a search still running.
        emitter(loaded(m_objects, false));
        co_return;
    }
    // Only names of objects already loaded are searched here, ignoring case: "lap" finds "Laptop
    // 7". An object without a name never matches, even if its label would.
    const QString needle = event.text.toLower();
    QList<AssetObject> matches;
    for (const auto &o : std::as_const(m_objects))
        if (o.name && o.name->toLower().contains(needle))
            matches.append(o);
    SearchSection loadingSection;
    loadingSection.isLoading = true;
    // The local matches show at once while the server is asked. The loading flag also keeps
    // onPagination from starting a page in the meantime.
    emitter(loaded(matches, true, loadingSection));

    auto self = guard(this);
    const QString workspaceId = objectsListPresent(m_workspaceId);
    // The three run side by side.
    auto schemasTask = fetchSchemas(workspaceId);
    auto objectsTask = fetchObjects(event.text, workspaceId);
    auto typesTask = fetchObjecttypes(event.text, workspaceId);
    // QCoro tasks start when they are called, so all three requests are already running and
    // awaiting them in turn takes about as long as the slowest.
    QList<ObjectSchema> schemas = co_await std::move(schemasTask);
    QList<AssetObject> objects = co_await std::move(objectsTask);
    QList<SchemaObjecttype> types = co_await std::move(typesTask);
    // Checking the view number covers loads too, since each load raises it along with its own.
    if (!self || view != m_viewGeneration)
        co_return; // a newer search, a clear or a load took over
    m_schemas = schemas;
    m_searchedObjects = objects;
    m_searchedObjecttypes = types;
    // When neither the loaded objects nor the server gave a match, no section is sent, so the view
    // can tell "nothing found" from a section with results.
    if (matches.isEmpty() && m_searchedObjects.isEmpty() && m_searchedObjecttypes.isEmpty()) {
        emitter(loaded(matches, false));
        co_return;
    }
    SearchSection section;
    section.workspaceId = workspaceId;
    section.objects = m_searchedObjects;
    section.objecttypes = m_isAqlSearch ? QList<SchemaObjecttype>{} : m_searchedObjecttypes;
    // The section's rows look up their schema in this list. If none were fetched, the schema being
    // browsed stands in, except in an AQL list.
    if (!m_schemas.isEmpty())
        section.schemas = m_schemas;
    else if (!m_isAqlSearch && m_schema)
        section.schemas = QList<ObjectSchema>{*m_schema};
    emitter(loaded(matches, false, section));
}

QCoro::Task<> ObjectsListBloc::onClear(ClearSearchText, Emit emitter)
{
    // Raised first so that a search still waiting for its replies cannot bring its results back
    // after the clear.
    ++m_viewGeneration;
    m_searchText.clear();
    emitter(loaded(m_objects, false));
    co_return;
}

// Fetches the attribute's values, lets the user tick them in the sheet and turns the outcome into
// a filter followed by a reload. It suspends twice, for the values and for the sheet, and checks
// after each that the bloc still exists.
QCoro::Task<> ObjectsListBloc::onChipClick(QString attributeId, std::optional<QStringList> values)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsObjectsListFilterClick);
    auto self = guard(this);
    const QString typeId = m_objecttype ? objectsListPresent(m_objecttype->id) : QString();
    const QString workspaceId = objectsListPresent(m_workspaceId);
    std::optional<QList<AttributeEntrie>> entries;
    try {
        const std::optional<QString> noQuery;
        entries = co_await AssetApiCalls::getAttributeEntries(attributeId, typeId, workspaceId, noQuery);
    } catch (const std::exception &e) {
        qCInfo(lcObjectsList) << "the filter values did not load:" << e.what();
        // A failed fetch ends here with a log line only; the toast below is for an attribute that
        // has no values.
        co_return;
    }
    if (!self)
        co_return;
    if (!entries || entries->isEmpty()) {
        CommonFunctions::showToast(
            localization::AppLocalization::current()->text(u"noValuesFound"_s, u"No values found"_s));
        co_return;
    }
    // The ids are captured by value because the sheet calls this long after the first fetch. The
    // lambda is no coroutine itself: it passes copies to searchEntries, whose frame then does not
    // depend on the captures.
    AttributeValuesSheetController::Search search = [attributeId, typeId, workspaceId](QString query) {
        return searchEntries(attributeId, typeId, workspaceId, query);
    };
    // The bloc is the parent, so the controller goes with it if the list is closed while the sheet
    // is open. That is why `self` is checked before the controller is touched again.
    auto *controller =
        new AttributeValuesSheetController(attributeId, *entries, values.value_or(QStringList{}), search, this);
    const QVariant result = co_await m_sheetOpener(controller);
    if (!self)
        co_return;
    // Deletion waits for the event loop, as the sheet's bindings or events already queued may
    // still refer to the controller.
    controller->deleteLater();
    const QVariantMap map = result.toMap();
    // A sheet dismissed without Done gives no such map, and then the filters stay as they were and
    // nothing reloads.
    if (!map.contains(u"attributeId"_s) || !map.contains(u"values"_s))
        co_return;
    NavFilter entry;
    entry.selectedValues = map.value(u"values"_s).toStringList();
    entry.selectedDisplayValues = map.value(u"displayValues"_s).toStringList();
    entry.objectTypeAttributeId = attributeId;
    const auto it = std::find_if(m_navFilters.begin(), m_navFilters.end(),
                                 [&](const NavFilter &f) { return f.objectTypeAttributeId == attributeId; });
    if (it != m_navFilters.end()) {
        // Unticking everything removes the attribute's existing filter; otherwise the new
        // selection replaces the old one as a whole and is not merged with it.
        if (entry.selectedValues.isEmpty())
            m_navFilters.erase(it);
        else
            *it = entry;
    } else {
        // An attribute without a filter gets its entry even with nothing
        // ticked: sent with the next lists, its chip unselected.
        m_navFilters.append(entry);
    }
    // Starts again at page 1 with the new filters. If an AQL list was showing, the navigation list
    // takes its place.
    add(GetObjectsByNavlist{});
}

QVariantMap ObjectsListBloc::toMap(const ObjectsListState &state) const
{
    // The kind text is the tag QML tells the states apart by. The objects are left out of the map
    // apart from their count, as they reach the view through the row model.
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ObjectsListInitial>) {
                return {{u"kind"_s, u"ObjectsListInitial"_s}};
            } else if constexpr (std::is_same_v<S, ObjectsListLoading>) {
                return {{u"kind"_s, u"ObjectsListLoading"_s}};
            } else if constexpr (std::is_same_v<S, ObjectsListLoaded>) {
                QVariantMap m{{u"kind"_s, u"ObjectsListLoaded"_s},
                              {u"count"_s, int(s.objects.size())},
                              {u"isLoadingMore"_s, s.isLoadingMore},
                              {u"searchText"_s, s.searchText},
                              {u"hasSearchSection"_s, s.searchSection.has_value()}};
                if (s.searchSection)
                    m.insert(u"searchSection"_s, sectionMap(*s.searchSection));
                return m;
            } else {
                // Takes whatever state is not named above and reads its message, so a new state
                // without that member fails to compile until it gets a branch of its own.
                return {{u"kind"_s, u"ObjectsListLoadingError"_s}, {u"message"_s, s.message}};
            }
        },
        state);
}

} // namespace orvane::objects_list

#include "moc_objects_list_bloc.cpp"

// Makes the compiler emit the bloc base class for these event and state types here. It stands at
// global scope because an explicit instantiation must be in a namespace that encloses the
// template.
template class orvane::bloc::Bloc<orvane::objects_list::ObjectsListBloc::EventType, orvane::objects_list::ObjectsListBloc::StateType>;
