/*
 * Drives a multi-choice search sheet, turning candidates and their ticks into the flat list of
 * entries the view shows. Typed text either filters the opener's candidates at once or runs a
 * source whose answer comes later through showAnswer(). rebuildRows() draws on two row lists: the
 * search result when it has rows, the main list otherwise. The chosen objects are the real
 * selection and the ticks only mirror it, so code that changes one must change the other, then
 * report to the opener and rebuild the entries. Closing reports nothing, because choices are
 * reported as they are made.
 */
#include "app/core_widgets/seach_bottom_sheet/multi_box_search_sheet_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core/coro.h"
#include "app/core_widgets/seach_bottom_sheet/sources/multi_choice_rows.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QHash>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

using app_util::DynamicItemBuilder;
using MultiBoxSearchSheetK = FieldApiTypeEnum;

QString multiBoxSearchSheetTranslated(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// Puts each row behind a shared pointer, so a list and the model entry made from it see the same
// tick.
SearchRows shared(const QList<MultiSelectSearchModel> &rows)
{
    SearchRows out;
    out.reserve(rows.size());
    for (const MultiSelectSearchModel &row : rows)
        out.append(std::make_shared<MultiSelectSearchModel>(row));
    return out;
}

SearchRow tickedRow(const FieldItem &item)
{
    return std::make_shared<MultiSelectSearchModel>(MultiSelectSearchModel{item, true});
}

// A version's "released" flag is false; a version without it counts as released.
bool multiBoxSearchSheetIsUnreleased(const FieldItem &item)
{
    const json::JsonValue *raw = fieldItemJson(item);
    if (!raw || !raw->node().isObject())
        return false;
    const auto released = raw->node().optValue("released");
    return released && released->node().isFlag() && !released->node().toFlag();
}

// The "label" text of a candidate's JSON, or nullopt when the candidate is no JSON object or its
// label is not text.
std::optional<QString> labelEntry(const FieldItem &item)
{
    const json::JsonValue *raw = fieldItemJson(item);
    if (!raw || !raw->node().isObject())
        return std::nullopt;
    const auto label = raw->node().optValue("label");
    if (!label || !label->node().isText())
        return std::nullopt;
    return label->node().toText();
}

// A header entry has no row behind it, which is why tapRow() ignores it and its ticked role reads
// false.
MultiSheetEntry header(const QString &text)
{
    MultiSheetEntry e;
    e.kind = MultiSheetEntry::Kind::Header;
    e.text = text;
    return e;
}

} // namespace

// The match is exact, case included. The constructor uses it to pick the Version layout.
bool isVersionFieldId(const QString &fieldId)
{
    return fieldId == u"fixVersions"_s || fieldId == u"version"_s
           || fieldId == u"com.atlassian.jira.plugin.system.customfieldtypes:multiversion"_s;
}

// ---- rows model ----------------------------------------------------------------

int MultiSheetRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant MultiSheetRowsModel::data(const QModelIndex &index, int role) const
{
    // Turns away out-of-range rows and child indexes, so the at() below cannot run past the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MultiSheetEntry &e = m_entries.at(index.row());
    switch (role) {
    case KindRole:
        switch (e.kind) {
        case MultiSheetEntry::Kind::SelectAll:
            return u"selectAll"_s;
        case MultiSheetEntry::Kind::Header:
            return u"header"_s;
        case MultiSheetEntry::Kind::Candidate:
            return u"row"_s;
        }
        return {};
    case Qt::DisplayRole:
    case TextRole:
        return e.text;
    case IconUrlRole:
        return e.iconUrl;
    case UpdateUrlRole:
        return e.updateUrl;
    case TickedRole:
        // Read through the shared row at the time of asking, so a changed tick shows without new
        // entries once the view is told to read again.
        return e.row ? e.row->isSelected : false;
    default:
        return {};
    }
}

QHash<int, QByteArray> MultiSheetRowsModel::roleNames() const
{
    return {{KindRole, "kind"}, {TextRole, "text"}, {IconUrlRole, "iconUrl"}, {UpdateUrlRole, "updateUrl"},
            {TickedRole, "ticked"}};
}

void MultiSheetRowsModel::setEntries(QList<MultiSheetEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

// The guard matters because an empty model has no index(0) to name in the signal.
void MultiSheetRowsModel::refreshTicks()
{
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {TickedRole});
}

// ---- the sheet -----------------------------------------------------------------

MultiBoxSearchSheetController::MultiBoxSearchSheetController(std::shared_ptr<ArraySearchBottomSheetParams> params,
                                                             std::optional<QString> versionFieldId,
                                                             std::shared_ptr<MultiSelectFieldModel> fieldModel,
                                                             QPointer<FieldFormScope> bodyContext, QObject *parent)
    : QObject(parent), m_params(std::move(params)), m_fieldModel(std::move(fieldModel)),
      m_bodyContext(std::move(bodyContext)), m_rows(this)
{
    // Without this the QML engine could take ownership of a parentless controller handed to it
    // from C++ and garbage-collect it while the sheet still uses it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // The other methods use m_params without a null check, so it must point to something from here
    // on.
    if (!m_params)
        m_params = std::make_shared<ArraySearchBottomSheetParams>();
    // The version field id is tested first and wins over the label lookup. If neither fits, the
    // layout keeps its initial value.
    if (versionFieldId && isVersionFieldId(*versionFieldId))
        m_layout = Layout::Version;
    else if (m_params->apiType == MultiBoxSearchSheetK::GetLabels)
        m_layout = Layout::Label;
    if (m_params->apiType)
        m_source = multiChoiceSourceFor(*m_params->apiType);
    // This is the opener's own list object when there is one, so ticking a row changes that list
    // in place. It must be set before the lists below are built, since chosen() reads it.
    m_selectedObjects = m_params->selectedItem ? m_params->selectedItem : std::make_shared<FieldItems>();
    if (m_params->searchArray && !m_params->searchArray->isEmpty())
        updateMainList();
    // A remote sheet has no answer yet, so it starts with the items already chosen, ticked.
    if (isRemote())
        m_mainList = buildListWithSelectedItems();
    rebuildRows();
}

MultiBoxSearchSheetController::~MultiBoxSearchSheetController()
{
    m_closed = true;
}

QString MultiBoxSearchSheetController::hintText() const
{
    return m_params->hintText ? *m_params->hintText : multiBoxSearchSheetTranslated(u"typeHere"_s, u"Start typing here"_s);
}

void MultiBoxSearchSheetController::open()
{
    if (m_closed || !isRemote() || !m_params->apiType || !m_source.opening)
        return;
    // Set before the source starts, so that an answer given within runSource() ends the loading
    // instead of being overruled by it.
    setLoading(true);
    runSource(m_source.opening, m_source.openingDelayed);
}

void MultiBoxSearchSheetController::markClosed()
{
    m_closed = true;
    m_debouncer.cancel();
}

void MultiBoxSearchSheetController::attachView(QQuickItem *view)
{
    m_view = view;
}

// Gathers what a source needs, with the field model's values taking precedence over those in the
// params. Making a call has a side effect: it raises the generation, so make one only when the
// search is really about to run.
MultiSourceCall MultiBoxSearchSheetController::makeCall()
{
    MultiSourceCall call;
    call.sheet = this;
    call.sink = this;
    call.generation = ++m_generation;
    call.url = m_params->url.value_or(QString());
    call.text = m_searchText;
    call.apiType = m_params->apiType;
    call.apiParam = m_fieldModel ? m_fieldModel->apiParam : m_params->apiParam;
    call.references = m_fieldModel ? m_fieldModel->references : m_params->references;
    call.form = SearchFormValues::of(m_bodyContext, m_fieldModel ? m_fieldModel->screensType() : std::nullopt);
    call.fieldModel = m_fieldModel;
    return call;
}

void MultiBoxSearchSheetController::runSource(MultiSourceFunction source, bool delayed)
{
    if (!source)
        return;
    if (!delayed) {
        runDetached(source(makeCall()), u"multi-choice search"_s);
        return;
    }
    // One delay for every delayed search: each keystroke restarts it.
    QPointer<MultiBoxSearchSheetController> self(this);
    // The call is made when the delay ends, not here, so it carries the text as it stands then:
    // typing "a", "ab", "abc" within one delay sends only "abc". The guarded pointer covers a
    // controller destroyed while the delay runs.
    m_debouncer.run([self, source] {
        if (self && !self->m_closed)
            runDetached(source(self->makeCall()), u"multi-choice search"_s);
    });
}

void MultiBoxSearchSheetController::onTextChanged(const QString &text)
{
    if (m_closed)
        return;
    m_searchText = text;
    if (!isRemote()) {
        // Fresh rows take their ticks from the chosen objects, so a tick survives any change of
        // the text. If nothing matches, the list stays empty and shownRows() falls back to the
        // main list.
        m_searchList.clear();
        const FieldItems matches = searchListLocal(m_searchText, m_params->searchArray.value_or(FieldItems()));
        for (const FieldItem &item : matches)
            m_searchList.append(std::make_shared<MultiSelectSearchModel>(MultiSelectSearchModel{item, chosen(item)}));
        rebuildRows();
        emit changed();
        return;
    }
    // With no source to ask, the new text still counts for showClear() and showAdd(), so the view
    // is told.
    if (!m_params->apiType || !m_source.typed) {
        emit changed();
        return;
    }
    setLoading(true);
    runSource(m_source.typed, m_source.debounced);
    // setLoading() stays silent when a search is already loading, so the text change needs its own
    // signal.
    emit changed();
}

void MultiBoxSearchSheetController::clearButton()
{
    onTextChanged(QString());
}

FieldItems MultiBoxSearchSheetController::searchListLocal(const QString &text, const FieldItems &list) const
{
    return matchingCandidates(text, list);
}

// A candidate without a "disabled" entry can be chosen. Once the entry is there, only a plain
// false allows it: true, null or a text value all make the row unselectable.
bool MultiBoxSearchSheetController::isSelectable(const FieldItem &item)
{
    const json::JsonValue *raw = fieldItemJson(item);
    if (!raw || !raw->node().isObject())
        return true;
    const auto disabled = raw->node().optValue("disabled");
    if (!raw->node().has("disabled"))
        return true;
    return disabled && disabled->node().isFlag() && !disabled->node().toFlag();
}

// Builds a label object with the plain text and an html form whose first character is bold: for
// "bug" the b is in bold tags and "ug" follows. Empty text gives empty html.
json::JsonValue MultiBoxSearchSheetController::labelOf(const QString &text)
{
    QString html;
    if (!text.isEmpty()) {
        const QString first = text.left(1);
        const QString rest = text.mid(1);
        const qsizetype next = rest.indexOf(first);
        html = u"<b>"_s + first + u"</b>"_s + (next < 0 ? rest : rest.left(next));
    }
    json::ObjectWriter w;
    w.add("label", text).add("html", html);
    return std::move(w).build();
}

bool MultiBoxSearchSheetController::chosen(const FieldItem &item) const
{
    return m_selectedObjects->contains(item);
}

const SearchRows &MultiBoxSearchSheetController::shownRows() const
{
    return m_searchList.isEmpty() ? m_mainList : m_searchList;
}

// Makes new row objects with ticks taken from the chosen objects, so pointers to the former main
// rows no longer match any row in it. With no searchArray the list ends up empty.
void MultiBoxSearchSheetController::updateMainList()
{
    m_mainList.clear();
    if (!m_params->searchArray)
        return;
    for (const FieldItem &item : std::as_const(*m_params->searchArray))
        m_mainList.append(std::make_shared<MultiSelectSearchModel>(MultiSelectSearchModel{item, chosen(item)}));
}

SearchRows MultiBoxSearchSheetController::buildListWithSelectedItems() const
{
    SearchRows out;
    for (const FieldItem &item : std::as_const(*m_selectedObjects))
        out.append(tickedRow(item));
    return out;
}

// Hands over the whole current selection, not just the latest change.
void MultiBoxSearchSheetController::report()
{
    if (m_params->onClick)
        m_params->onClick(SheetChoice(*m_selectedObjects));
}

// Flips one row and brings the chosen objects into line. Chosen objects are matched by value but
// m_selectedRows by pointer, so a row that has been rebuilt since is not found there;
// rebuildRows() makes up for that in the Label layout by comparing sizes.
void MultiBoxSearchSheetController::toggle(const SearchRow &row)
{
    row->isSelected = !row->isSelected;
    if (row->isSelected) {
        m_selectedObjects->append(row->object);
        m_selectedRows.append(row);
    } else {
        // Removes one occurrence only. If an equal object is still in the list, the candidate
        // counts as chosen and the other rows keep their ticks.
        const qsizetype at = m_selectedObjects->indexOf(row->object);
        if (at >= 0)
            m_selectedObjects->removeAt(at);
        m_selectedRows.removeAll(row);
        // The same candidate shown in another section loses its tick too.
        if (!chosen(row->object)) {
            for (const SearchRow &other : std::as_const(m_searchList)) {
                if (other->object == row->object)
                    other->isSelected = false;
            }
        }
    }
    report();
    updateMainList();
}

// Unselectable rows are skipped, and a list with none selectable counts as not ticked, so the
// label then reads "Select All".
bool MultiBoxSearchSheetController::selectAllTicked() const
{
    qsizetype selectable = 0;
    for (const SearchRow &row : shownRows()) {
        if (!isSelectable(row->object))
            continue;
        ++selectable;
        if (!row->isSelected)
            return false;
    }
    return selectable > 0;
}

QString MultiBoxSearchSheetController::selectAllLabel() const
{
    return selectAllTicked() ? multiBoxSearchSheetTranslated(u"unselectAll"_s, u"Unselect All"_s)
                             : multiBoxSearchSheetTranslated(u"selectAll"_s, u"Select All"_s);
}

// Acts on the selectable rows shown: unticks them all when all are ticked,
// else ticks those that are not. Chosen objects the list does not show stay.
void MultiBoxSearchSheetController::selectAllOrNone()
{
    // Take A ticked, B unticked and C disabled: the first tap ticks B, the second unticks A and B,
    // and C is left alone both times.
    const SearchRows rows = shownRows();
    if (selectAllTicked()) {
        for (const SearchRow &row : rows) {
            if (!isSelectable(row->object) || !row->isSelected)
                continue;
            row->isSelected = false;
            const qsizetype at = m_selectedObjects->indexOf(row->object);
            if (at >= 0)
                m_selectedObjects->removeAt(at);
            m_selectedRows.removeAll(row);
        }
        report();
    } else {
        for (const SearchRow &row : rows) {
            if (!isSelectable(row->object) || row->isSelected)
                continue;
            row->isSelected = true;
            m_selectedObjects->append(row->object);
            m_selectedRows.append(row);
        }
        report();
        // Matters when the params hold no list or a different one, for instance because the opener
        // passed none: from here both point to the same object.
        m_params->selectedItem = m_selectedObjects;
    }
    updateMainList();
}

void MultiBoxSearchSheetController::tapRow(int index)
{
    if (m_closed || index < 0 || index >= m_rows.entries().size())
        return;
    // A copy, so the row stays alive through toggle(), which takes it by reference and calls out
    // to the opener.
    const MultiSheetEntry entry = m_rows.entries().at(index);
    if (entry.kind == MultiSheetEntry::Kind::SelectAll)
        selectAllOrNone();
    else if (entry.kind == MultiSheetEntry::Kind::Candidate && entry.row)
        toggle(entry.row);
    else
        return;
    rebuildRows();
    emit changed();
}

// The Label layout has no clear button here; showAdd() governs its button.
bool MultiBoxSearchSheetController::showClear() const
{
    return m_layout != Layout::Label && !m_isLoading && !m_searchText.isEmpty();
}

// The typed label can be added unless it exists already. Search results are compared with case,
// chosen labels without: for "bug", a found "Bug" does not prevent adding, but a chosen "Bug"
// does.
bool MultiBoxSearchSheetController::showAdd() const
{
    if (m_layout != Layout::Label || m_isLoading)
        return false;
    const QString text = m_searchText.trimmed();
    if (text.isEmpty())
        return false;
    for (const SearchRow &row : m_searchList) {
        if (labelEntry(row->object) == text)
            return false;
    }
    const QString lower = text.toLower();
    for (const FieldItem &item : std::as_const(*m_selectedObjects)) {
        const auto label = labelEntry(item);
        if (label && label->toLower() == lower)
            return false;
    }
    return true;
}

void MultiBoxSearchSheetController::addLabel()
{
    if (m_closed || !showAdd())
        return;
    // The label joins the chosen objects but not m_selectedRows. That leaves the sizes unequal,
    // which makes rebuildRows() build the selected section anew with the label in it.
    const FieldItem label(labelOf(m_searchText.trimmed()));
    m_selectedObjects->append(label);
    m_mainList.append(tickedRow(label));
    report();
    rebuildRows();
    emit changed();
}

// Tells the opener through onRightIconClicked, not onClick.
void MultiBoxSearchSheetController::clearValue()
{
    if (m_params->onRightIconClicked)
        m_params->onRightIconClicked();
    // Starts a new list instead of emptying the old one, which may be the opener's own object.
    m_selectedObjects = std::make_shared<FieldItems>();
    m_selectedRows.clear();
    m_searchText.clear();
    if (isRemote())
        m_mainList = buildListWithSelectedItems();
    updateMainList();
    rebuildRows();
    emit changed();
}

void MultiBoxSearchSheetController::close()
{
    if (m_closed)
        return;
    // Marked closed before the route is popped, so a second close() returns early and does not pop
    // another route.
    markClosed();
    if (m_view)
        AppNavigator::instance()->popRoute(m_view);
}

void MultiBoxSearchSheetController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit changed();
}

void MultiBoxSearchSheetController::showAnswer(quint64 generation, FieldItems answer)
{
    if (!accepts(generation))
        return;
    // The answer is split against the current selection, not the one at the time of the request,
    // so choices made while it loaded are taken into account.
    MultiChoiceRows rows = buildASearchListFromRawData(answer, *m_selectedObjects);
    m_searchList = shared(rows.searchList);
    m_mainList = shared(rows.mainList);
    // Set directly instead of through setLoading(), so that changed() goes out once, after the new
    // rows are in place.
    m_isLoading = false;
    rebuildRows();
    emit changed();
}

void MultiBoxSearchSheetController::endLoading(quint64 generation)
{
    if (accepts(generation))
        setLoading(false);
}

// Custom users show their display name, other candidates their name. For an html field the icon
// comes from the JSON's "name" value, is empty without one, and updateUrl is off.
MultiSheetEntry MultiBoxSearchSheetController::candidate(const SearchRow &row) const
{
    MultiSheetEntry e;
    e.row = row;
    const bool customUser = m_fieldModel ? m_fieldModel->apiType() == MultiBoxSearchSheetK::GetCustomUser
                                         : m_params->apiType == MultiBoxSearchSheetK::GetCustomUser;
    e.text = customUser ? DynamicItemBuilder::checkTypeAndReturnDisplayName(row->object).value_or(QString())
                        : DynamicItemBuilder::checkTypeAndReturnName(row->object);
    const bool isHtml = m_fieldModel && m_fieldModel->isHtml;
    if (isHtml) {
        const json::JsonValue *raw = fieldItemJson(row->object);
        const auto name = raw && raw->node().isObject() ? raw->node().optValue("name") : std::nullopt;
        e.iconUrl = name ? DynamicItemBuilder::getImageURL(*name) : QString();
    } else {
        e.iconUrl = DynamicItemBuilder::getImageURL(row->object);
    }
    e.updateUrl = !isHtml;
    return e;
}

void MultiBoxSearchSheetController::rebuildRows()
{
    QList<MultiSheetEntry> entries;
    const MultiSheetEntry selectAll{MultiSheetEntry::Kind::SelectAll, QString(), QString(), true, nullptr};
    // An empty list gets no select-all entry either. The Flat layout leaves disabled candidates
    // out, while the Label layout passes false and keeps them.
    const auto flat = [&](const SearchRows &rows, bool leaveOutDisabled) {
        if (rows.isEmpty())
            return;
        entries.append(selectAll);
        for (const SearchRow &row : rows) {
            if (!leaveOutDisabled || isSelectable(row->object))
                entries.append(candidate(row));
        }
    };
    switch (m_layout) {
    case Layout::Flat:
        flat(shownRows(), true);
        break;
    case Layout::Version: {
        SearchRows unreleased, released;
        for (const SearchRow &row : shownRows())
            (multiBoxSearchSheetIsUnreleased(row->object) ? unreleased : released).append(row);
        // Unlike the flat list, this entry is there even with no versions to show. A section
        // header appears only when its section has rows, and disabled versions are listed too.
        entries.append(selectAll);
        if (!unreleased.isEmpty()) {
            entries.append(header(multiBoxSearchSheetTranslated(u"unreleasedVersions"_s, u"Unreleased versions"_s)));
            for (const SearchRow &row : std::as_const(unreleased))
                entries.append(candidate(row));
        }
        if (!released.isEmpty()) {
            entries.append(header(multiBoxSearchSheetTranslated(u"releasedVersions"_s, u"Released versions"_s)));
            for (const SearchRow &row : std::as_const(released))
                entries.append(candidate(row));
        }
        break;
    }
    case Layout::Label:
        // Unequal sizes mean the rows have fallen behind the selection, as on first opening with 3
        // chosen objects and 0 rows. They are then rebuilt, ticked, from the chosen objects.
        if (m_selectedRows.size() != m_selectedObjects->size())
            m_selectedRows = buildListWithSelectedItems();
        if (m_searchList.isEmpty()) {
            flat(m_mainList, false);
            break;
        }
        entries.append(selectAll);
        if (!m_selectedRows.isEmpty()) {
            entries.append(header(multiBoxSearchSheetTranslated(u"selectedItems"_s, u"Selected Items"_s)));
            for (const SearchRow &row : std::as_const(m_selectedRows))
                entries.append(candidate(row));
        }
        entries.append(header(multiBoxSearchSheetTranslated(u"otherItems"_s, u"Other"_s)));
        // Ticked results are left out because the selected section above already lists them.
        for (const SearchRow &row : std::as_const(m_searchList)) {
            if (!row->isSelected)
                entries.append(candidate(row));
        }
        break;
    }
    m_rows.setEntries(std::move(entries));
}

} // namespace orvane::fields

#include "moc_multi_box_search_sheet_controller.cpp"
