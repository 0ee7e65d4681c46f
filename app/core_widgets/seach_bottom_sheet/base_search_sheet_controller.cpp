/*
 * Runs a search sheet from opening to closing. Typed text either filters the given candidates or
 * starts a remote source call that carries this object as its sink and a generation number.
 * Sources answer through the show methods or endLoading, which ignore an answer whose generation
 * is not accepted. A new list is stored first, then the rows are rebuilt, then changed is emitted,
 * so that views read finished rows. A tapped row either runs the opener's own action or closes the
 * sheet and hands its candidate to onClick.
 */
#include "app/core_widgets/seach_bottom_sheet/base_search_sheet_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QHash>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

using app_util::DynamicItemBuilder;
using K = FieldApiTypeEnum;

// Kinds that show the opener's own rows until a search list exists. An unset kind equals none of
// these, so it counts as not user-like.
bool isUserLike(std::optional<K> kind)
{
    return kind == K::GetCustomUser || kind == K::GetGroups || kind == K::GetUsers || kind == K::TempoUserPicker;
}

QString baseSearchSheetTranslated(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

SearchSheetRow headerRow(const QString &text)
{
    SearchSheetRow r;
    r.isHeader = true;
    r.row.text = text;
    return r;
}

const json::JsonValue *rawOf(const FieldItem &item) { return fieldItemJson(item); }

// A version's "released" flag; a version without it counts as released.
bool isUnreleased(const FieldItem &item)
{
    const json::JsonValue *raw = rawOf(item);
    if (!raw || !raw->node().isObject())
        return false;
    const auto released = raw->node().optValue("released");
    // Only a flag that holds false counts; a value of another type leaves the version among the
    // released ones.
    return released && released->node().isFlag() && !released->node().toFlag();
}

QList<json::JsonValue> baseSearchSheetListOf(const json::Node &node)
{
    if (!node.isList())
        return {};
    return node.items([](const json::Node &n) { return n.toValue(); });
}

// A missing state becomes empty text. Such a sprint is skipped for cloud accounts, which ask for
// exact states, but is listed for others, where only CLOSED is left out.
QString stateOf(const json::JsonValue &sprint)
{
    return sprint.node().isObject() ? sprint.node().optText("stateKey").value_or(QString()) : QString();
}

// Having no current account counts as not cloud.
bool baseSearchSheetAccountIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

BaseSearchSheetController::BaseSearchSheetController(std::shared_ptr<ArraySearchBottomSheetParams> params,
                                                     FieldModelPtr fieldData, QPointer<FieldFormScope> bodyContext,
                                                     QObject *parent)
    : QObject(parent), m_params(std::move(params)), m_fieldData(std::move(fieldData)),
      m_bodyContext(std::move(bodyContext)), m_rows(this)
{
    // Keeps the QML garbage collector from deleting the controller, whose lifetime C++ code
    // manages.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // After this the record is never null, which the other methods rely on when they dereference
    // it unchecked.
    if (!m_params)
        m_params = std::make_shared<ArraySearchBottomSheetParams>();
    // The record carries the controller of the search input from now on.
    if (!m_params->textEditingController)
        m_params->textEditingController = std::make_shared<TextEditingController>();
    m_textFollow = connect(m_params->textEditingController.get(), &TextEditingController::textChanged, this,
                           &BaseSearchSheetController::changed);
    // The source is chosen once; changing apiType in the record later affects the row layout but
    // not where searches go.
    if (m_params->apiType)
        m_source = singleChoiceSourceFor(*m_params->apiType);
    rebuildRows();
}

BaseSearchSheetController::~BaseSearchSheetController()
{
    // The text controller is shared and may outlive this object, so the link is cut before the
    // members are destroyed.
    disconnect(m_textFollow);
    m_closed = true;
}

QString BaseSearchSheetController::hintText() const
{
    return m_params->hintText ? *m_params->hintText : baseSearchSheetTranslated(u"typeHere"_s, u"Start typing here"_s);
}

// A source without an opening call counts as no source, for typing as well, since onTextChanged
// asks here too.
bool BaseSearchSheetController::remoteWithSource() const
{
    return !m_params->searchesLocally() && m_params->apiType && m_params->url && m_source.opening;
}

SourceCall BaseSearchSheetController::makeCall()
{
    SourceCall call;
    call.sheet = this;
    call.sink = this;
    // Each call takes the next number, which the source returns with its answer so that accepts()
    // can judge whether the answer still counts.
    call.generation = ++m_generation;
    call.url = m_params->url.value_or(QString());
    call.text = controller()->text();
    call.apiType = m_params->apiType;
    call.apiParam = m_params->apiParam;
    call.references = m_params->references;
    call.form = SearchFormValues::of(m_bodyContext, m_fieldData ? m_fieldData->screensType() : std::nullopt);
    return call;
}

void BaseSearchSheetController::open()
{
    if (m_closed || !remoteWithSource())
        return;
    if (m_source.openingIsQuiet) {
        // The epic list and the sprint map load once per opening.
        runDetached(m_source.opening(makeCall()), u"search sheet first load"_s);
        return;
    }
    // Raised before the source starts, so a source that answers at once can still lower it. In the
    // opposite order the sheet would stay in the loading state.
    setLoading(true);
    runDetached(m_source.opening(makeCall()), u"search sheet opening"_s);
}

// Runs from closeView and again from showSearchArrayBottomSheet after the dialog ends, so it must
// tolerate being repeated.
void BaseSearchSheetController::markClosed()
{
    m_closed = true;
    m_debouncer.cancel();
}

void BaseSearchSheetController::attachView(QQuickItem *view)
{
    m_view = view;
}

void BaseSearchSheetController::onTextChanged(const QString &text)
{
    if (m_closed)
        return;
    // Skips writing back text the controller already holds, as happens when clearButton has just
    // set it.
    if (controller()->text() != text)
        controller()->setText(text);
    const bool remote = !m_params->searchesLocally();
    // Three cases end here: local search filters, a remote sheet without a url filters as well,
    // and a remote sheet with a url but no usable source keeps its rows unchanged.
    if (!remote || !remoteWithSource()) {
        // Local search, and a remote lookup that has nowhere to ask, filter the given candidates.
        if (!remote || !m_params->url) {
            m_searchList = searchListLocal(text, m_params->searchArray.value_or(FieldItems()));
            rebuildRows();
            emit changed();
        }
        return;
    }
    // A source that cannot search by text keeps showing what its opening call delivered.
    if (!m_source.typed)
        return;
    // Loading shows from the keystroke on, before any debounce delay has passed.
    setLoading(true);
    if (!m_source.debounced) {
        runTyped();
        return;
    }
    // The delayed callback may fire after the controller is gone, so it holds a guarded pointer.
    QPointer<BaseSearchSheetController> self(this);
    m_debouncer.run([self] {
        if (self)
            self->runTyped();
    });
}

void BaseSearchSheetController::runTyped()
{
    // Checked again because the sheet can close during the delay. The call reads the text only
    // now, so it searches for the latest input.
    if (m_closed || !m_source.typed)
        return;
    runDetached(m_source.typed(makeCall()), u"search sheet search"_s);
}

void BaseSearchSheetController::clearButton()
{
    controller()->setText(QString());
    // Needed because the text controller's signal only emits changed here and does not start a
    // search.
    onTextChanged(QString());
}

void BaseSearchSheetController::closeView()
{
    // Closed is set before the signal, so a handler that calls back() or types during closing has
    // no effect.
    markClosed();
    emit closeRequested();
    if (m_view)
        AppNavigator::instance()->popRoute(m_view);
}

void BaseSearchSheetController::back()
{
    if (m_closed)
        return;
    closeView();
}

void BaseSearchSheetController::tapRow(int index)
{
    if (m_closed || index < 0 || index >= m_rows.rows().size())
        return;
    // A copy, because the tap action or the closing may replace the rows while this one is still
    // in use.
    const SearchSheetRow row = m_rows.rows().at(index);
    // The opener's action decides what happens next: the sheet is not closed here and onClick is
    // not called.
    if (row.tap == SearchSheetRow::Tap::Opener) {
        if (m_params->itemBuilder)
            m_params->itemBuilder->tap(row.openerIndex);
        return;
    }
    if (row.tap != SearchSheetRow::Tap::Choose)
        return;
    // Close first, then hand the choice over, then empty the search text.
    const auto params = m_params;
    // The local shared pointer keeps the record and its onClick alive even if closing destroys
    // this controller, so nothing after this line may use members.
    closeView();
    if (params->onClick)
        params->onClick(SheetChoice(row.candidate));
    if (params->textEditingController)
        params->textEditingController->clear();
}

void BaseSearchSheetController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit changed();
}

void BaseSearchSheetController::showResults(quint64 generation, FieldItems items)
{
    if (!accepts(generation))
        return;
    // An empty answer still sets the list. That differs from an unset list, which makes
    // rebuildRows fall back to the initial candidates.
    m_searchList = std::move(items);
    // Assigned directly instead of through setLoading, so that changed is emitted once, after the
    // rows are ready.
    m_isLoading = false;
    rebuildRows();
    emit changed();
}

// Ends the waiting state without touching the rows on display.
void BaseSearchSheetController::endLoading(quint64 generation)
{
    if (accepts(generation))
        setLoading(false);
}

void BaseSearchSheetController::showEpics(quint64 generation, FieldItems epics)
{
    if (!accepts(generation))
        return;
    // Unlike the other show methods this leaves the loading state alone. The names become visible
    // only for the epic kind and while no search list is set.
    m_epicNames = std::move(epics);
    rebuildRows();
    emit changed();
}

void BaseSearchSheetController::showSprints(quint64 generation, json::JsonValue groups)
{
    if (!accepts(generation))
        return;
    m_sprintGroups = std::move(groups);
    m_isLoading = false;
    rebuildRows();
    emit changed();
}

FieldItems BaseSearchSheetController::searchListLocal(const QString &text, const FieldItems &list)
{
    // Empty text returns the list as it is, repeats included: with A given twice, clearing the
    // text shows both, while typing "a" shows one.
    return text.isEmpty() ? list : matchingCandidates(text, list);
}

QList<SearchSheetRow> BaseSearchSheetController::candidateRows(const FieldItems &items, bool isLinkedIssue) const
{
    QList<SearchSheetRow> out;
    out.reserve(items.size());
    for (const FieldItem &item : items) {
        SearchSheetRow r;
        r.row = DynamicItemBuilder::rowOf(item, isLinkedIssue);
        // A hidden row stays in the list but cannot be chosen.
        r.tap = r.row.hidden ? SearchSheetRow::Tap::None : SearchSheetRow::Tap::Choose;
        r.candidate = item;
        out.append(std::move(r));
    }
    return out;
}

QList<SearchSheetRow> BaseSearchSheetController::openerRows() const
{
    QList<SearchSheetRow> out;
    const FieldItems array = m_params->searchArray.value_or(FieldItems());
    for (qsizetype i = 0; i < array.size(); ++i) {
        SearchSheetRow r;
        r.candidate = array.at(i);
        r.openerIndex = i;
        // With three candidates and a builder that has two rows, the third gets a hidden row and
        // the first two run the opener's tap with their own index.
        if (m_params->itemBuilder && i < m_params->itemBuilder->count()) {
            r.row = m_params->itemBuilder->row(i);
            r.tap = r.row.hidden ? SearchSheetRow::Tap::None : SearchSheetRow::Tap::Opener;
        } else {
            r.row.hidden = true;
        }
        out.append(std::move(r));
    }
    return out;
}

QList<SearchSheetRow> BaseSearchSheetController::sprintRows() const
{
    const json::Node groups = m_sprintGroups.node();
    if (!groups.isObject())
        return {};
    // Pairs of a heading key and its sprints. Cloud accounts always get two sections sorted by
    // state, others one section per group under the group's name.
    QList<std::pair<QString, QList<json::JsonValue>>> sections;
    if (baseSearchSheetAccountIsCloud()) {
        // Cloud: active sprints, then future ones, gathered from every group in order.
        QList<json::JsonValue> active, future;
        groups.forEachMember([&](std::string_view, const json::Node &group) {
            for (const json::JsonValue &sprint : baseSearchSheetListOf(group)) {
                const QString state = stateOf(sprint);
                if (state == u"ACTIVE"_s)
                    active.append(sprint);
                else if (state == u"FUTURE"_s)
                    future.append(sprint);
            }
        });
        sections = {{u"activeSprints"_s, active}, {u"futureSprints"_s, future}};
    } else {
        groups.forEachMember([&](std::string_view name, const json::Node &group) {
            sections.append({QString::fromUtf8(name.data(), qsizetype(name.size())), baseSearchSheetListOf(group)});
        });
    }
    QList<SearchSheetRow> out;
    const bool isLinkedIssue = m_fieldData && m_fieldData->apiType() == K::GetIssuePicker;
    for (const auto &[title, sprints] : sections) {
        FieldItems open;
        for (const json::JsonValue &sprint : sprints) {
            // Matters for the accounts that are not cloud, as the cloud lists hold only active and
            // future sprints. A group left without open sprints gets no heading.
            if (stateOf(sprint) != u"CLOSED"_s)
                open.append(FieldItem(sprint));
        }
        if (open.isEmpty())
            continue;
        // A group name without a translation falls back to the general heading, so several
        // sections may carry the same title.
        out.append(headerRow(baseSearchSheetTranslated(title, u"Sprints"_s)));
        out.append(candidateRows(open, isLinkedIssue));
    }
    return out;
}

void BaseSearchSheetController::rebuildRows()
{
    const std::optional<K> kind = m_params->apiType;
    QList<SearchSheetRow> rows;
    // Null when there is no field data or when it is another model, which rules out the project
    // branch.
    const auto *select = dynamic_cast<const SelectFieldModel *>(m_fieldData.get());
    // The order of the branches matters: versions are always split by release state, and sectioned
    // projects are grouped before the general cases are tried.
    if (kind == K::GetVersions) {
        const FieldItems all = m_searchList ? *m_searchList : m_params->searchArray.value_or(FieldItems());
        FieldItems unreleased, released;
        for (const FieldItem &item : all)
            (isUnreleased(item) ? unreleased : released).append(item);
        if (!unreleased.isEmpty()) {
            rows.append(headerRow(baseSearchSheetTranslated(u"unreleasedVersions"_s, u"Unreleased versions"_s)));
            rows.append(candidateRows(unreleased, false));
        }
        if (!released.isEmpty()) {
            rows.append(headerRow(baseSearchSheetTranslated(u"releasedVersions"_s, u"Released versions"_s)));
            rows.append(candidateRows(released, false));
        }
    } else if (select && select->fieldId() == u"project"_s && select->sections) {
        // A filter that matches nothing shows every project again.
        const FieldItems all = m_searchList && !m_searchList->isEmpty() ? *m_searchList : select->items();
        // Headings follow the order of the field's sections, not that of the candidates. A project
        // whose label equals no section is not shown.
        for (const QString &section : *select->sections) {
            FieldItems in;
            for (const FieldItem &item : all) {
                const auto *project = std::get_if<responses::project_meta_data::ProjectMetaData>(&item);
                if (project && project->label == section)
                    in.append(item);
            }
            if (in.isEmpty())
                continue;
            rows.append(headerRow(section));
            rows.append(candidateRows(in, false));
        }
    } else if (!isUserLike(kind)) {
        const bool isLinkedIssue = m_fieldData && m_fieldData->apiType() == K::GetIssuePicker;
        // A search list takes precedence over the sprints and epics loaded at opening, even when
        // it is empty.
        if (m_searchList)
            rows = candidateRows(*m_searchList, isLinkedIssue);
        else if (kind == K::GetSprints)
            rows = sprintRows();
        else if (kind == K::GetEpics)
            rows = candidateRows(m_epicNames, isLinkedIssue);
        else
            rows = candidateRows(m_params->searchArray.value_or(FieldItems()), isLinkedIssue);
    } else if (m_searchList) {
        // Search results do not use the opener's rows, so tapping one closes the sheet and calls
        // onClick.
        rows = candidateRows(*m_searchList, false);
    } else {
        rows = openerRows();
    }
    // The whole list is replaced, so an index obtained earlier may now point to another row or
    // past the end.
    m_rows.setRows(std::move(rows));
}

} // namespace orvane::fields

#include "moc_base_search_sheet_controller.cpp"
