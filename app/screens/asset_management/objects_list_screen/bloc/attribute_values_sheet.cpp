/*
 * Works out how one attribute entry is filtered, shown and matched, and runs the tick sheet built
 * from such entries. The controller keeps ticks apart from rows: a tick is found by the list it
 * came from (source) and its place there (index), and rebuildRows joins the two into the model
 * whenever the list changes. Typing goes through setSearchText, which starts runSearch in the
 * background; a generation number decides whether its reply still counts. Ticks reach the caller
 * through doneResult, in m_ticks order.
 */
#include "app/screens/asset_management/objects_list_screen/bloc/attribute_values_sheet.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcObjectsList)

using namespace Qt::Literals::StringLiterals;

namespace orvane::objects_list {

namespace {

QString present(const std::optional<QString> &text) { return text.value_or(QString()); }

} // namespace

QString entryFilterValue(const AttributeEntrie &e)
{
    if (e.value)
        return *e.value;
    // A reference ends the search here: without a referenced object the result is "", even if a
    // project, user or status is also set.
    if (e.referencedType.value_or(false))
        return e.referencedObject ? present(e.referencedObject->id) : QString();
    // A project without an id does not stop the search; the user and then the status are still
    // tried. The same holds for a user without a key.
    if (e.project && e.project->id)
        return *e.project->id;
    if (e.user && e.user->key)
        return *e.user->key;
    if (e.status && e.status->id)
        return *e.status->id;
    return {};
}

QString entryDisplayText(const AttributeEntrie &e)
{
    if (e.displayValue)
        return *e.displayValue;
    // Follows the order of entryFilterValue with names for ids, so for a reference both functions
    // speak of the same object.
    if (e.referencedType.value_or(false))
        return e.referencedObject ? present(e.referencedObject->name) : QString();
    if (e.project && e.project->name)
        return *e.project->name;
    if (e.user && e.user->displayName)
        return *e.user->displayName;
    if (e.status && e.status->name)
        return *e.status->name;
    return {};
}

QString entryIconUrl(const AttributeEntrie &e)
{
    std::optional<QString> url;
    // The 72 pixel picture is used only when there is no 48 pixel one. If both are absent, url
    // stays empty and the user and project below get their turn.
    if (e.referencedObject && e.referencedObject->avatar)
        url = e.referencedObject->avatar->url48 ? e.referencedObject->avatar->url48 : e.referencedObject->avatar->url72;
    if (!url && e.user)
        url = e.user->avatarUrl;
    if (!url && e.project)
        url = e.project->avatarUrl;
    return url ? CommonFunctions::getImageUrl(url) : QString();
}

bool entryMatchesApplied(const AttributeEntrie &e, const QStringList &applied)
{
    // Looks at each id the entry has, not just the one entryFilterValue picks: an entry with value
    // "A" and status id "5" matches an applied "5" as well as an applied "A".
    const auto in = [&](const std::optional<QString> &v) { return v && applied.contains(*v); };
    return in(e.value) || (e.project && in(e.project->id)) || (e.status && in(e.status->id)) ||
           (e.user && in(e.user->key)) || (e.referencedObject && in(e.referencedObject->id));
}

// ---- rows ----

int AttributeValueRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant AttributeValueRows::data(const QModelIndex &index, int role) const
{
    // Refuses rows outside the list as well as invalid indexes, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case TextRole: return r.text;
    case IconUrlRole: return r.iconUrl;
    case TickedRole: return r.ticked;
    case FilterValueRole: return r.filterValue;
    default: return {};
    }
}

QHash<int, QByteArray> AttributeValueRows::roleNames() const
{
    return {{TextRole, "text"}, {IconUrlRole, "iconUrl"}, {TickedRole, "ticked"}, {FilterValueRole, "filterValue"}};
}

void AttributeValueRows::setRows(QList<Row> rows)
{
    // The whole list is swapped under a reset, so views discard the delegates they had; single
    // ticks go through setTicked to avoid that.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void AttributeValueRows::setTicked(int row, bool ticked)
{
    // An unchanged tick sends no signal, which keeps a bound check box from setting off a needless
    // update.
    if (row < 0 || row >= m_rows.size() || m_rows[row].ticked == ticked)
        return;
    m_rows[row].ticked = ticked;
    const QModelIndex at = index(row);
    // Naming the one role lets views leave the row's text and picture alone.
    Q_EMIT dataChanged(at, at, {TickedRole});
}

// ---- controller ----

AttributeValuesSheetController::AttributeValuesSheetController(QString attributeId, QList<AttributeEntrie> entries,
                                                               QStringList appliedValues, Search search,
                                                               QObject *parent)
    : QObject(parent), m_attributeId(std::move(attributeId)), m_full(entries), m_shown(std::move(entries)),
      m_applied(std::move(appliedValues)), m_search(std::move(search))
{
    // Source 0 stands for the full list. Search generations begin at 1, so their ticks cannot be
    // mistaken for these.
    m_ticks = ticksFor(m_full, 0);
    rebuildRows();
}

QList<AttributeValuesSheetController::Tick> AttributeValuesSheetController::ticksFor(const QList<AttributeEntrie> &entries,
                                                                                     quint64 source) const
{
    QList<Tick> ticks;
    for (int i = 0; i < entries.size(); ++i) {
        const AttributeEntrie &e = entries.at(i);
        // An entry's tick is recorded even when it is off, which fixes its place in the order
        // before the user touches it.
        ticks.append({source, i, entryFilterValue(e), entryDisplayText(e), entryMatchesApplied(e, m_applied)});
    }
    return ticks;
}

void AttributeValuesSheetController::setSearchText(const QString &text)
{
    // Repeating the current text neither searches again nor disturbs the ticks.
    if (text == m_searchText)
        return;
    m_searchText = text;
    // Raised before the empty-text check on purpose: clearing the box must also outdate a search
    // that is still running.
    const quint64 generation = ++m_generation;
    if (text.isEmpty() || !m_search) {
        // The full list shows again; a reply still under way is dropped.
        m_searching = false;
        rebuildRows();
        Q_EMIT changed();
        return;
    }
    m_searching = true;
    // Until the reply comes, the rows are drawn from m_shown. Before the first reply that is the
    // full list under source 0, so its ticks stay visible while searching.
    rebuildRows();
    Q_EMIT changed();
    runDetached(runSearch(text, generation), u"attribute value search"_s);
}

QCoro::Task<> AttributeValuesSheetController::runSearch(QString text, quint64 generation)
{
    // The sheet may be destroyed while the search is suspended, so the guard is tested before
    // members are read again.
    auto self = guard(this);
    std::optional<QList<AttributeEntrie>> reply;
    bool failed = false;
    try {
        reply = co_await m_search(text);
    } catch (const std::exception &e) {
        failed = true;
        qCInfo(lcObjectsList) << "the attribute value search failed:" << e.what();
    }
    if (!self || generation != m_generation)
        co_return; // a newer text is searched (or the full list shows)
    m_searching = false;
    // A search that throws leaves the previous entries and ticks as they were. A reply that is
    // absent is not a throw and empties the list.
    if (!failed) {
        // The reply's entries with the applied values ticked: earlier ticks are gone.
        m_shown = reply.value_or(QList<AttributeEntrie>{});
        m_shownSource = generation;
        m_ticks = ticksFor(m_shown, generation);
    }
    rebuildRows();
    Q_EMIT changed();
}

void AttributeValuesSheetController::rebuildRows()
{
    const bool full = m_searchText.isEmpty();
    const QList<AttributeEntrie> &list = full ? m_full : m_shown;
    // Source must match the list chosen above, since ticks are looked up by source and index. With
    // source 3, row 2 takes the tick stored as (3, 2) and not the full list's (0, 2).
    const quint64 source = full ? 0 : m_shownSource;
    QList<AttributeValueRows::Row> rows;
    rows.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const AttributeEntrie &e = list.at(i);
        AttributeValueRows::Row r;
        r.text = present(e.displayValue);
        r.iconUrl = entryIconUrl(e);
        r.filterValue = entryFilterValue(e);
        r.displayText = entryDisplayText(e);
        r.source = source;
        r.index = i;
        for (const auto &t : std::as_const(m_ticks))
            if (t.source == source && t.index == i)
                r.ticked = t.ticked; // an entry without a tick shows unticked
        rows.append(r);
    }
    m_rows.setRows(std::move(rows));
}

void AttributeValuesSheetController::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_rows.rows().size())
        return;
    // Refers into the model's own list; it stays usable down to the setTicked call, which changes
    // a flag in place and moves no rows.
    const AttributeValueRows::Row &r = m_rows.rows().at(row);
    auto it = std::find_if(m_ticks.begin(), m_ticks.end(),
                           [&](const Tick &t) { return t.source == r.source && t.index == r.index; });
    // An entry unticked and ticked again keeps its old place in the order. One with no record,
    // such as a full-list row after a search reply replaced m_ticks, goes to the end.
    if (it != m_ticks.end())
        it->ticked = ticked;
    else
        m_ticks.append({r.source, r.index, r.filterValue, r.displayText, ticked});
    m_rows.setTicked(row, ticked);
}

QStringList AttributeValuesSheetController::tickedValues() const
{
    QStringList out;
    for (const auto &t : m_ticks)
        if (t.ticked)
            out << t.value;
    return out;
}

QVariantMap AttributeValuesSheetController::doneResult() const
{
    // Both lists are filled in the same pass, so position i of one belongs to position i of the
    // other: ticks on "Open" (id 1) and "Done" (id 3) give values [1, 3] and displayValues [Open,
    // Done].
    QStringList values;
    QStringList displays;
    for (const auto &t : m_ticks) {
        if (!t.ticked)
            continue;
        values << t.value;
        displays << t.display;
    }
    return {{u"values"_s, values}, {u"displayValues"_s, displays}, {u"attributeId"_s, m_attributeId}};
}

} // namespace orvane::objects_list

#include "moc_attribute_values_sheet.cpp"
