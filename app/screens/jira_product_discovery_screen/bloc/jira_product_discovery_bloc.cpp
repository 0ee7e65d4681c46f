#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/app_util/app_clock.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_side_panels.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_picker.h"
#include "app/screens/jira_product_discovery_screen/bloc/sort_bloc/sort_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"

#include <algorithm>

namespace orvane::jpd_screen {

using bloc::Transformer;

JpdBlocTexts JpdBlocTexts::localized()
{
    const auto l = localization::AppLocalization::current();
    JpdBlocTexts t;
    if (!l)
        return t;
    auto tr = [&](QString &target, const char *key) { target = l->text(QString::fromUtf8(key), target); };
    tr(t.chips.createAnIdea, "createAnIdea");
    tr(t.chips.filter, "filter");
    tr(t.chips.sort, "sort");
    tr(t.chips.fields, "fields");
    tr(t.chips.groupBy, "groupBy");
    tr(t.groups.unassigned, "unassigned");
    tr(t.groups.noValue, "noValue");
    tr(t.groups.status, "status");
    tr(t.groups.noFieldValue, "noFieldValue");
    tr(t.defaultTitle, "jiraProductDiscovery");
    tr(t.archived, "hasBeenArchivedSuccessfully");
    tr(t.restored, "hasBeenRestoredSuccessfully");
    tr(t.requestFailed, "jpdRequestFailed");
    tr(t.archiveFieldsFailed, "jpdArchiveFieldsFailed");
    tr(t.archiveRequestFailed, "jpdArchiveRequestFailed");
    tr(t.restoreRequestFailed, "jpdRestoreRequestFailed");
    tr(t.siteUnknown, "jpdSiteUnknown");
    tr(t.noArchiveFields, "jpdNoArchiveFields");
    tr(t.viewNotSaved, "jpdViewNotSaved");
    tr(t.viewNotRenamed, "jpdViewNotRenamed");
    tr(t.viewNotCreated, "jpdViewNotCreated");
    tr(t.sectionNotCreated, "jpdSectionNotCreated");
    return t;
}

JiraProductDiscoveryBloc::JiraProductDiscoveryBloc(QObject *parent)
    : JiraProductDiscoveryBloc(JpdBlocServices{}, parent)
{
}

JiraProductDiscoveryBloc::JiraProductDiscoveryBloc(JpdBlocServices services, QObject *parent)
    : Bloc(JiraProductDiscoveryInitial{}, parent), m_services(std::move(services))
{
    if (!m_services.flows)
        m_services.flows = std::make_shared<JpdFlowRegistry>();
    if (!m_services.now)
        m_services.now = [] { return AppClock::now(); };
    if (!m_services.showToast)
        m_services.showToast = [](QString text) { CommonFunctions::showToast(text); };
    m_texts = m_services.texts ? *m_services.texts : JpdBlocTexts::localized();
    m_panels = new JpdSidePanels(this);
    m_viewPicker = new JpdViewPicker(this);
    registerHandlers();
    publishInitial();
}

JiraProductDiscoveryBloc::~JiraProductDiscoveryBloc() = default;

void JiraProductDiscoveryBloc::registerHandlers()
{
    on<ToggleAutoEnableSave>(&JiraProductDiscoveryBloc::onToggleAutoEnableSave, Transformer::Concurrent);
    on<ChangeView>(&JiraProductDiscoveryBloc::onChangeView, Transformer::Concurrent);
    on<EditJPDIssue>(&JiraProductDiscoveryBloc::onEditJPDIssue, Transformer::Concurrent);
    on<FilterFieldsJiraProductDiscovery>(&JiraProductDiscoveryBloc::onFilterFields, Transformer::Concurrent);
    // A newer load supersedes an older one: its later states and writes are dropped.
    on<LoadJiraProductDiscovery>(&JiraProductDiscoveryBloc::onLoad, Transformer::Restartable);
    on<ShowCardOptions>(&JiraProductDiscoveryBloc::onShowCardOptions, Transformer::Concurrent);
    on<ArchiveIdea>(&JiraProductDiscoveryBloc::onArchiveIdea, Transformer::Concurrent);
    on<UnarchiveIdea>(&JiraProductDiscoveryBloc::onUnarchiveIdea, Transformer::Concurrent);
    on<SearchForIdea>(&JiraProductDiscoveryBloc::onSearchForIdea, Transformer::Concurrent);
    on<EditStatus>(&JiraProductDiscoveryBloc::onEditStatus, Transformer::Concurrent);
    on<OpenIssueDetails>(&JiraProductDiscoveryBloc::onOpenIssueDetails, Transformer::Concurrent);
    on<CreateNewView>(&JiraProductDiscoveryBloc::onCreateNewView, Transformer::Concurrent);
    on<EditView>(&JiraProductDiscoveryBloc::onEditView, Transformer::Concurrent);
    on<SaveJpdNumberOfPinnedFields>(&JiraProductDiscoveryBloc::onSaveJpdNumberOfPinnedFields, Transformer::Concurrent);
}

// ---- small state ----

QObject *JiraProductDiscoveryBloc::panelsObject() const { return m_panels; }
QObject *JiraProductDiscoveryBloc::viewPickerObject() const { return m_viewPicker; }

void JiraProductDiscoveryBloc::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
}

void JiraProductDiscoveryBloc::setShortestSide(qreal side)
{
    if (qFuzzyCompare(side + 1, m_shortestSide + 1))
        return;
    m_shortestSide = side;
    Q_EMIT shortestSideChanged();
}

bool JiraProductDiscoveryBloc::autoSaveEnabled() const
{
    return m_board.currentView && m_board.currentView->enabledAutoSave.value_or(false);
}

bool JiraProductDiscoveryBloc::canManageViews() const
{
    return m_board.manageViewsPermission && m_board.manageViewsPermission->havePermission.value_or(false);
}

void JiraProductDiscoveryBloc::setIdeaDetails(bool open, const QString &ideaKey)
{
    m_ideaDetailsOpen = open;
    if (open)
        m_openIdeaKey = ideaKey;
}

void JiraProductDiscoveryBloc::updateVariable(int count)
{
    Q_EMIT numberOfPinnedFieldsChanged(count);
    m_board.numberOfPinnedFields = count;
}

void JiraProductDiscoveryBloc::load(qint64 projectId, const QString &projectTitle)
{
    LoadJiraProductDiscovery e;
    e.projectId = projectId;
    if (!projectTitle.isEmpty())
        e.projectTitle = projectTitle;
    add(e);
}

void JiraProductDiscoveryBloc::search(const QString &text)
{
    setSearchText(text);
    add(SearchForIdea{});
}

void JiraProductDiscoveryBloc::openIssueDetails(const QString &key, bool openInsights)
{
    OpenIssueDetails e;
    e.ideaKey = key;
    e.openInsights = openInsights;
    add(e);
}

void JiraProductDiscoveryBloc::savePinnedFields(int count)
{
    updateVariable(count);
    SaveJpdNumberOfPinnedFields e;
    e.numberOfPinnedFields = count;
    add(e);
}

void JiraProductDiscoveryBloc::tapChip(int index)
{
    if (index < 0 || index >= m_filterChips.size())
        return;
    JpdFlowRequest request;
    switch (m_filterChips.at(index).onTap) {
    case JpdChipAction::CreateIdea:
        request.flow = JpdFlow::CreateIdea;
        break;
    case JpdChipAction::Filter:
        request.flow = JpdFlow::FilterSheet;
        break;
    case JpdChipAction::Sort:
        request.flow = JpdFlow::SortSheet;
        break;
    case JpdChipAction::Fields:
        request.flow = JpdFlow::FieldsSheet;
        break;
    case JpdChipAction::GroupBy:
        request.flow = JpdFlow::GroupBySheet;
        break;
    case JpdChipAction::Settings:
        request.flow = JpdFlow::ProjectConfiguration;
        break;
    }
    runDetached(runFlow(request), u"Product Discovery chip"_qs);
}

QCoro::Task<> JiraProductDiscoveryBloc::runFlow(JpdFlowRequest request)
{
    auto self = guard(this);
    std::shared_ptr<JpdFlows> flows = m_services.flows;
    co_await flows->run(*this, std::move(request));
}

// ---- states ----

JiraProductDiscoveryLoadedState JiraProductDiscoveryBloc::loaded(std::optional<bool> isUpdatingView) const
{
    JiraProductDiscoveryLoadedState s;
    s.cards = m_board.shownCards;
    s.groupByContainers = m_board.groupByContainers;
    s.viewTitle = m_board.viewTitle;
    s.viewEmoji = m_board.viewEmoji;
    s.isUpdatingView = isUpdatingView;
    return s;
}

QVariantMap jiraProductDiscoveryStateMap(const JiraProductDiscoveryState &state)
{
    QVariantMap map;
    if (std::holds_alternative<JiraProductDiscoveryInitial>(state)) {
        map.insert(u"kind"_qs, u"initial"_qs);
    } else if (std::holds_alternative<JiraProductDiscoveryLoadingState>(state)) {
        map.insert(u"kind"_qs, u"loading"_qs);
    } else {
        const auto &s = std::get<JiraProductDiscoveryLoadedState>(state);
        map.insert(u"kind"_qs, u"loaded"_qs);
        map.insert(u"viewTitle"_qs, s.viewTitle);
        map.insert(u"viewEmoji"_qs, s.viewEmoji);
        map.insert(u"cardCount"_qs, int(s.cards.size()));
        map.insert(u"groupCount"_qs, int(s.groupByContainers.size()));
        if (s.isUpdatingView)
            map.insert(u"isUpdatingView"_qs, *s.isUpdatingView);
    }
    return map;
}

QVariantMap JiraProductDiscoveryBloc::toMap(const JiraProductDiscoveryState &state) const
{
    return jiraProductDiscoveryStateMap(state);
}

void JiraProductDiscoveryBloc::refreshChips(bool isLoading)
{
    try {
        m_filterChips = getChips(m_board, isWide(), m_texts.chips, isLoading);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in chips :" << e.what();
    }
}

// ---- recomputing the cards ----

namespace {

QString lowered(const std::optional<QString> &text) { return text.value_or(QString()).toLower(); }

// The key of a card (its first entry's idea key) and its summary text.
bool cardMatches(const JpdCard &card, const QString &loweredText)
{
    if (!card.entries.isEmpty()) {
        const QString key = lowered(card.entries.first().ideaKey);
        if (!key.isEmpty() && loweredText.contains(key))
            return true;
    }
    for (const JpdFieldEntry &entry : card.entries) {
        if (entry.fieldKind != JiraProductDiscoveryFieldFactoryType::summary)
            continue;
        if (entry.value && entry.value->node().isText())
            return entry.value->node().toText().toLower().contains(loweredText);
        return loweredText.isEmpty();
    }
    return loweredText.isEmpty();
}

} // namespace

QList<CardPtr> searchCards(const QList<CardPtr> &cards, const QString &text)
{
    if (text.isEmpty())
        return cards;
    const QString needle = text.toLower();
    QList<CardPtr> out;
    for (const CardPtr &card : cards)
        if (card && cardMatches(*card, needle))
            out.push_back(card);
    return out;
}

void JiraProductDiscoveryBloc::applyFilteringSortingAndGroupingBy()
{
    const Now now = m_services.now;
    if (!m_board.filteringFields.isEmpty()) {
        m_board.shownCards = {};
        filterFieldsFunc(m_board, now);
    } else {
        m_board.shownCards = m_board.searchedCards;
    }
    if (!m_board.sortingFields.isEmpty())
        sortCardsFunc(m_board);
    if (!m_board.groupByField)
        m_board.groupByContainers = {};
    else
        groupByFunc(m_board, m_texts.groups);
    if (m_board.filteringFields.isEmpty() && m_board.sortingFields.isEmpty() && !m_board.groupByField) {
        std::stable_sort(m_board.searchedCards.begin(), m_board.searchedCards.end(),
                         [](const CardPtr &a, const CardPtr &b) { return rankLess(a->rankText, b->rankText); });
        m_board.shownCards = m_board.searchedCards;
    }
}

// ---- handlers ----

QCoro::Task<> JiraProductDiscoveryBloc::onToggleAutoEnableSave(ToggleAutoEnableSave, EmitterT emitter)
{
    if (m_board.currentView)
        m_board.currentView->enabledAutoSave = !m_board.currentView->enabledAutoSave.value_or(false);
    emitter(JiraProductDiscoveryLoadingState{});
    emitter(loaded());
    if (auto payload = getGraphQLData())
        updateView(*payload);
    co_return;
}

QCoro::Task<> JiraProductDiscoveryBloc::onChangeView(ChangeView e, EmitterT emitter)
{
    emitter(JiraProductDiscoveryLoadingState{});
    m_board.currentView = e.view;
    m_board.shownCards = {};
    m_board.groupByContainers = {};
    m_board.searchedCards = {};
    m_board.filteringFields.clear();
    m_board.sortingFields.clear();
    m_board.viewFields.clear();
    m_board.groupByField.reset();
    configView(m_board, m_board.currentView);
    configFieldsSortersAndGroupByFields(m_board);
    refreshChips();
    configIssues(m_board);
    applyFilteringSortingAndGroupingBy();
    emitter(loaded());
    co_return;
}

QCoro::Task<> JiraProductDiscoveryBloc::onEditJPDIssue(EditJPDIssue e, EmitterT)
{
    auto self = guard(this);
    JpdFlowRequest request;
    request.flow = JpdFlow::EditIdea;
    request.ideaKey = e.ideaKey;
    request.field = e.field;
    request.value = e.value;
    co_await runFlow(request);
}

void JiraProductDiscoveryBloc::writeChoicesIntoView()
{
    if (!m_board.currentView)
        return;
    QList<polaris::PolarisFilteringField> filters;
    for (const ProjectField &f : std::as_const(m_board.filteringFields)) {
        polaris::PolarisFilteringField entry;
        entry.field = polaris::PolarisField::ofKey(f->key.value_or(QString()));
        entry.values = getFilteringFieldsValues(*f);
        filters.push_back(entry);
    }
    m_board.currentView->filter = filters;
    QList<polaris::PolarisSortingField> sorts;
    for (const ProjectField &f : std::as_const(m_board.sortingFields)) {
        polaris::PolarisSortingField entry;
        entry.order = f->isAscending.value_or(false) ? u"ASC"_qs : u"DESC"_qs;
        entry.field = polaris::PolarisField::ofKey(f->key.value_or(QString()));
        sorts.push_back(entry);
    }
    m_board.currentView->sort = sorts;
    if (m_board.groupByField)
        m_board.currentView->verticalGroupBy = polaris::PolarisField::ofKey(m_board.groupByField->key.value_or(QString()));
    else
        m_board.currentView->verticalGroupBy.reset();
}

QCoro::Task<> JiraProductDiscoveryBloc::onFilterFields(FilterFieldsJiraProductDiscovery, EmitterT emitter)
{
    applyFilteringSortingAndGroupingBy();
    writeChoicesIntoView();
    refreshChips();
    emitter(JiraProductDiscoveryLoadingState{});
    emitter(loaded());
    const auto payload = getGraphQLData();
    if (payload && autoSaveEnabled()) {
        qCInfo(lcJpd) << "we are syncing data with web";
        updateView(*payload);
    }
    co_return;
}

QCoro::Task<> JiraProductDiscoveryBloc::onLoad(LoadJiraProductDiscovery e, EmitterT emitter)
{
    auto self = guard(this);
    refreshChips(true);
    emitter(JiraProductDiscoveryInitial{});
    m_board.projectId = e.projectId;
    m_board.viewTitle = e.projectTitle.value_or(m_texts.defaultTitle);
    m_projectTitle = e.projectTitle.value_or(QString());
    m_board.searchedCards = {};
    m_board.shownCards = {};
    const quint64 generation = ++m_loadGeneration;

    co_await getData(e.projectId);
    if (!self || !isCurrentLoad(generation) || emitter.isDone())
        co_return;

    refreshChips();
    JpdFlowRequest picker;
    picker.flow = JpdFlow::ViewPicker;
    co_await runFlow(picker);
    if (!self || !isCurrentLoad(generation))
        co_return;
    if (!m_isProjectLoaded) {
        m_isProjectLoaded = true;
        Q_EMIT projectLoadedChanged();
    }
    // The search text may have been typed while the ideas were loading.
    m_board.searchedCards = searchCards(m_board.allCards, m_searchText);
    applyFilteringSortingAndGroupingBy();
    try {
        local_data::HomePageSelectionArgs home;
        home.title = m_projectTitle;
        home.projectId = e.projectId;
        home.projectKey = QString();
        home.projectTypeKey = u"product_discovery"_qs;
        local_data::SharedPreferenceWrapper::setHomePageSelections(u"SingleProject"_qs, home);
    } catch (const std::exception &error) {
        qCWarning(lcJpd) << "the home page was not stored:" << error.what();
    }
    emitter(loaded());
}

QCoro::Task<> JiraProductDiscoveryBloc::onShowCardOptions(ShowCardOptions e, EmitterT)
{
    auto self = guard(this);
    JpdFlowRequest request;
    request.flow = JpdFlow::CardOptions;
    request.ideaKey = e.ideaKey;
    co_await runFlow(request);
}

QCoro::Task<> JiraProductDiscoveryBloc::onArchiveIdea(ArchiveIdea e, EmitterT emitter)
{
    auto self = guard(this);
    co_await changeArchiveState(e.ideaKey, true, emitter);
}

QCoro::Task<> JiraProductDiscoveryBloc::onUnarchiveIdea(UnarchiveIdea e, EmitterT emitter)
{
    auto self = guard(this);
    co_await changeArchiveState(e.ideaKey, false, emitter);
}

QCoro::Task<> JiraProductDiscoveryBloc::onSearchForIdea(SearchForIdea, EmitterT emitter)
{
    m_board.searchedCards = searchCards(m_board.allCards, m_searchText);
    applyFilteringSortingAndGroupingBy();
    emitter(JiraProductDiscoveryLoadingState{});
    emitter(loaded());
    co_return;
}

QCoro::Task<> JiraProductDiscoveryBloc::onOpenIssueDetails(OpenIssueDetails e, EmitterT)
{
    JpdFlowRequest request;
    request.flow = JpdFlow::IdeaDetails;
    request.ideaKey = e.ideaKey;
    request.openInsights = e.openInsights;
    runDetached(runFlow(request), u"Product Discovery idea details"_qs);
    co_return;
}

QCoro::Task<> JiraProductDiscoveryBloc::onSaveJpdNumberOfPinnedFields(SaveJpdNumberOfPinnedFields e, EmitterT)
{
    local_data::SharedPreferenceWrapper::setJpdNumberOfPinnedFields(e.numberOfPinnedFields);
    co_return;
}

} // namespace orvane::jpd_screen

#include "moc_jira_product_discovery_bloc.cpp"

template class orvane::bloc::Bloc<orvane::jpd_screen::JiraProductDiscoveryBloc::EventType, orvane::jpd_screen::JiraProductDiscoveryBloc::StateType>;
