#include "app/screens/backlog_screen/bloc/backlog_board_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_types.h"
#include "app/network/extensions/boards/boards_api_calls.h"
#include "app/network/extensions/sprints/sprints_api_calls.h"
#include "app/screens/board_screen/bloc/board_drag.h"

#include <QLoggingCategory>
#include <QSet>

#include <exception>

Q_LOGGING_CATEGORY(lcBacklog, "orvane.backlog")

using namespace Qt::Literals::StringLiterals;

namespace orvane::backlog {

using models::backlog::Sprints;
using models::board_data::Issue;

namespace {

board::LoadingIndicators g_indicators;

} // namespace

// --- the lists model -----------------------------------------------------------

QVariant BacklogListsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BacklogListData &l = m_lists.at(index.row());
    switch (role) {
    case NameRole:
        return l.name;
    case CountTextRole:
        return l.countText;
    case CardsRole:
        return QVariant::fromValue<QObject *>(l.cards);
    case ShowZonesRole:
        return false;
    case ZonesRole:
        return QVariantList();
    case SprintIdRole:
        return l.sprintId ? QVariant(*l.sprintId) : QVariant();
    case DateLineRole:
        return l.dateLine;
    case ActiveRole:
        return l.active;
    case IsSprintRole:
        return index.row() > 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> BacklogListsModel::roleNames() const
{
    return {{NameRole, "name"},         {CountTextRole, "countText"}, {CardsRole, "cards"},
            {ShowZonesRole, "showZones"}, {ZonesRole, "zones"},       {SprintIdRole, "sprintId"},
            {DateLineRole, "dateLine"}, {ActiveRole, "active"},       {IsSprintRole, "isSprint"}};
}

void BacklogListsModel::setLists(QList<BacklogListData> lists)
{
    replaceLists(std::move(lists));
    Q_EMIT countChanged();
}

// --- placement -------------------------------------------------------------------

QList<QList<int>> placeBacklogIssues(const QList<Issue> &issues, const QList<Sprints> &sprints)
{
    QList<QList<int>> out(sprints.size() + 1);
    QList<QSet<qint64>> members;
    members.reserve(sprints.size());
    for (const Sprints &s : sprints) {
        QSet<qint64> ids;
        if (s.issuesIds)
            for (qint64 id : *s.issuesIds)
                ids.insert(id);
        members.append(ids);
    }
    for (int i = 0; i < issues.size(); ++i) {
        const Issue &issue = issues.at(i);
        if (issue.hidden.value_or(false))
            continue;
        bool placed = false;
        if (issue.id) {
            for (int s = 0; s < members.size(); ++s) {
                if (members.at(s).contains(*issue.id)) {
                    out[s + 1].append(i);
                    placed = true;
                }
            }
        }
        if (!placed)
            out[0].append(i);
    }
    return out;
}

// --- the bloc ------------------------------------------------------------------

BacklogBoardBloc::BacklogBoardBloc(QObject *parent)
    : Bloc(BacklogBoardInitial{}, parent), m_lists(new BacklogListsModel(this))
{
    on<SetBacklogSecondPane>(&BacklogBoardBloc::onSetSecondPane);
    on<CancelBacklogDrag>(&BacklogBoardBloc::onCancelDrag);
    on<GetBacklogRankingData>(&BacklogBoardBloc::onGetRankingData);
    on<SearchBacklogText>(&BacklogBoardBloc::onSearch);
    on<ApplyBacklogRanking>(&BacklogBoardBloc::onApplyRanking);
    on<ApplyBacklogDrag>(&BacklogBoardBloc::onApplyDrag);
    on<StartBacklogDragging>(&BacklogBoardBloc::onStartDragging);
    on<GetBacklogBoardData>(&BacklogBoardBloc::onGetData);
    on<SortBacklogData>(&BacklogBoardBloc::onSort);
    on<AddOrRemoveBacklogFlag>(&BacklogBoardBloc::onFlag);
    on<DeleteBacklogIssue>(&BacklogBoardBloc::onDelete);
    publishInitial();
}

void BacklogBoardBloc::setIndicatorHooksForTests(std::optional<IndicatorHooks> hooks)
{
    g_indicators.setHooks(std::move(hooks));
}

IndicatorHandle BacklogBoardBloc::openIndicator() { return g_indicators.open(); }

void BacklogBoardBloc::closeIndicator(IndicatorHandle handle) { g_indicators.close(handle); }

QString BacklogBoardBloc::capitalizeString(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString BacklogBoardBloc::formatDate(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

QVariantList BacklogBoardBloc::filterChips() const
{
    QVariantList out;
    for (const BacklogFilter &m : m_filterModels)
        out.append(QVariantMap{{u"id"_s, m.id}, {u"label"_s, m.label}, {u"isSelected"_s, m.isSelected}});
    return out;
}

QString BacklogBoardBloc::firstIssueKey() const
{
    if (!m_backlogData || !m_backlogData->issues || m_backlogData->issues->isEmpty())
        return {};
    return m_backlogData->issues->first().key.value_or(QString());
}

void BacklogBoardBloc::getBacklogData(qint64 boardId, bool showLoading)
{
    GetBacklogBoardData e;
    e.boardId = boardId;
    e.showLoading = showLoading;
    add(e);
}

void BacklogBoardBloc::reloadWithIndicator() { silentReload(openIndicator()); }

void BacklogBoardBloc::silentReload(IndicatorHandle indicator, bool closeMenuAtEnd)
{
    GetBacklogBoardData e;
    e.boardId = m_boardId;
    e.showLoading = false;
    e.indicator = indicator;
    e.closeMenuAtEnd = closeMenuAtEnd;
    add(e);
}

void BacklogBoardBloc::setSearchText(const QString &text)
{
    if (m_searchText != text) {
        m_searchText = text;
        Q_EMIT searchTextChanged();
    }
    add(SearchBacklogText{});
}

QList<QStringList> BacklogBoardBloc::listKeys() const
{
    QList<QStringList> out;
    for (const BacklogListData &l : m_lists->lists())
        out.append(l.cards ? l.cards->keys() : QStringList());
    return out;
}

int BacklogBoardBloc::getRankingData(int list)
{
    BoardCardsModel *cards = m_lists->cardsAt(list);
    const QStringList keys = cards ? cards->keys() : QStringList();
    add(GetBacklogRankingData{keys});
    // The handler runs at once; the index is read back here for the view.
    return int(keys.indexOf(m_draggedIssueKey));
}

bool BacklogBoardBloc::dropOnCard(int list, int target, const QString &issueKey)
{
    BoardCardsModel *cards = m_lists->cardsAt(list);
    if (!cards)
        return false;
    const QStringList keys = cards->keys();
    const auto rank = board::rankKeysForDrop(keys, int(keys.indexOf(m_draggedIssueKey)), target);
    if (!rank)
        return false;
    add(ApplyBacklogRanking{rank->rankAfterKey, rank->rankBeforeKey, issueKey});
    return true;
}

void BacklogBoardBloc::toggleFilter(int index)
{
    if (!board::toggleChip(m_filterModels, index))
        return;
    Q_EMIT filtersChanged();
    setSelectedFilter();
}

void BacklogBoardBloc::applyFilterSelection(const QVariantList &selectedIds)
{
    board::chooseChips(m_filterModels, selectedIds);
    Q_EMIT filtersChanged();
    setSelectedFilter();
}

void BacklogBoardBloc::setSelectedFilter()
{
    QList<qint64> chosen;
    for (const BacklogFilter &m : std::as_const(m_filterModels))
        if (m.isSelected)
            chosen.append(m.id);
    const IndicatorHandle indicator = openIndicator();
    GetBacklogBoardData e;
    e.boardId = m_boardId;
    e.selectedFilterIds = chosen;
    e.showLoading = false;
    e.indicator = indicator;
    add(e);
}

void BacklogBoardBloc::showFilterDialog()
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return;
    navigator->showOverlayRoute(QUrl(u"qrc:/Orvane/screens/board_screen/view/FilterDialog.qml"_s),
                                {{u"bloc"_s, QVariant::fromValue<QObject *>(this)}});
}

QString BacklogBoardBloc::backlogWebLink() const
{
    const auto account = network::CurrentAccount::get();
    if (!account)
        return {};
    if (!account->isCloud)
        return account->baseUrl + u"/secure/RapidBoard.jspa?rapidView="_s + QString::number(m_boardId) +
               u"&view=planning.nodetail&issueLimit=100"_s;
    const QString key = firstIssueKey();
    if (key.isEmpty())
        return {};
    const QString project = key.section(u'-', 0, 0);
    return account->baseUrl + u"/jira/software/c/projects/"_s + project + u"/boards/"_s +
           QString::number(m_boardId) + u"/backlog"_s;
}

BacklogBoardLoaded BacklogBoardBloc::loaded(bool dragging, bool secondPane) const
{
    BacklogBoardLoaded s;
    s.isDragging = dragging;
    s.showSecondPane = secondPane;
    if (secondPane) {
        s.secondPaneIssueKey = m_secondPaneIssueKey;
        s.secondPaneIssueId = m_secondPaneIssueId;
    }
    s.sequence = nextSequence();
    return s;
}

// --- loading -------------------------------------------------------------------

QCoro::Task<> BacklogBoardBloc::onGetData(GetBacklogBoardData event, Emit emitter)
{
    const quint64 generation = ++m_generation;
    // Whatever the last load showed goes; the selection, the board and the drag stay.
    m_backlogData.reset();
    m_entityData.clear();
    m_issues.clear();
    m_sprints.clear();
    m_itemsByList.clear();
    m_filterModels.clear();
    m_secondPaneIssueKey.clear();
    m_secondPaneIssueId.clear();
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
    }
    if (event.selectedFilterIds)
        m_selectedFilterIds.insert(event.boardId, *event.selectedFilterIds);
    m_boardId = event.boardId;
    m_cloud = network::CurrentAccount::get() && network::CurrentAccount::get()->isCloud;
    Q_EMIT filtersChanged();
    Q_EMIT boardChanged();
    Q_EMIT selectionChanged();

    if (event.showLoading)
        emitter(BacklogBoardLoading{nextSequence()});

    const auto finish = [this, event] {
        closeIndicator(event.indicator);
        if (event.closeMenuAtEnd)
            Q_EMIT closeSprintMenu();
    };

    auto self = guard(this);
    std::optional<models::backlog::BacklogDataResponse> reply;
    models::board_config::BacklogEditModeResponse config;
    QString failure;
    bool configFailed = false;
    try {
        auto request = network::BoardsApiCalls::getBacklogData(event.boardId, selectedFilterIds());
        reply = co_await std::move(request);
    } catch (const std::exception &e) {
        failure = board::failureText(e);
    }
    if (!self)
        co_return;
    if (generation != m_generation) {
        finish();
        co_return;
    }
    if (failure.isEmpty()) {
        // Asked even when the backlog gave no reply, as the site expects both.
        try {
            auto request = network::BoardsApiCalls::getBacklogEditMode(event.boardId);
            config = co_await std::move(request);
        } catch (const std::exception &e) {
            configFailed = true;
            failure = board::failureText(e);
        }
        if (!self)
            co_return;
        if (generation != m_generation) {
            finish();
            co_return;
        }
    }
    if (!reply || configFailed) {
        finish();
        emitter(BacklogBoardLoadingError{failure.isEmpty() ? u"Error Loading Backlog Data!"_s : failure,
                                         nextSequence()});
        co_return;
    }

    m_backlogData = reply;
    m_entityData = reply->rawJson.value.toVariant().toMap().value(u"entityData"_s).toMap();
    m_issues = reply->issues.value_or(QList<Issue>{});
    m_sprints = reply->sprints.value_or(QList<Sprints>{});
    ++m_loads;

    const QList<qint64> chosen = selectedFilterIds();
    if (config.quickFilterConfig && config.quickFilterConfig->quickFilters) {
        for (const auto &f : *config.quickFilterConfig->quickFilters) {
            if (!f.id)
                continue;
            m_filterModels.append(BacklogFilter{*f.id, f.name.value_or(QString()), chosen.contains(*f.id)});
        }
    }
    Q_EMIT filtersChanged();
    Q_EMIT boardChanged();
    add(SortBacklogData{});
    finish();
}

QCoro::Task<> BacklogBoardBloc::onSort(SortBacklogData, Emit emitter)
{
    const board::BoardCardBuilder builder(m_cloud, m_entityData, m_issues);
    const QList<QList<int>> places = placeBacklogIssues(m_issues, m_sprints);
    m_itemsByList.clear();
    QList<BacklogListData> lists;
    lists.reserve(places.size());
    for (int l = 0; l < places.size(); ++l) {
        QList<BoardCardData> cards;
        cards.reserve(places.at(l).size());
        for (int i : places.at(l))
            cards.append(builder.build(m_issues.at(i)));
        BacklogListData list;
        list.countText = cards.isEmpty() ? QString() : QString::number(cards.size());
        if (l == 0) {
            list.name = u"Backlog"_s;
        } else {
            const Sprints &s = m_sprints.at(l - 1);
            list.name = capitalizeString(s.name.value_or(QString())).replace(u'\n', u' ');
            list.sprintId = s.id;
            list.active = s.state.value_or(QString()) == u"ACTIVE"_s;
            const QString start = s.startDate.value_or(QString());
            if (!start.isEmpty())
                list.dateLine = formatDate(start) + u" - "_s + formatDate(s.endDate.value_or(QString()));
        }
        m_itemsByList.append(cards);
        list.cards = new BoardCardsModel;
        list.cards->setCards(std::move(cards));
        lists.append(list);
    }
    m_lists->setLists(std::move(lists));
    emitter(loaded(false));
    co_return;
}

QCoro::Task<> BacklogBoardBloc::onSearch(SearchBacklogText, Emit emitter)
{
    const QString q = m_searchText.toLower();
    for (int l = 0; l < m_itemsByList.size() && l < m_lists->count(); ++l) {
        QList<BoardCardData> shown;
        for (const BoardCardData &card : m_itemsByList.at(l)) {
            if (q.isEmpty() || card.issueKey.toLower().contains(q) ||
                (!card.summary.isEmpty() && card.summary.toLower().contains(q)))
                shown.append(card);
        }
        m_lists->cardsAt(l)->setCards(std::move(shown));
    }
    emitter(loaded(false));
    co_return;
}

// --- drag, rank and move -----------------------------------------------------------

QCoro::Task<> BacklogBoardBloc::onStartDragging(StartBacklogDragging event, Emit emitter)
{
    m_draggedIssueKey = event.issueKey;
    m_draggedIssueId = event.issueId;
    Q_EMIT dragChanged();
    if (std::holds_alternative<BacklogBoardLoaded>(state()))
        emitter(loaded(true));
    co_return;
}

QCoro::Task<> BacklogBoardBloc::onGetRankingData(GetBacklogRankingData event, Emit)
{
    m_rankingItems = event.items;
    m_draggedIndex = int(m_rankingItems.indexOf(m_draggedIssueKey));
    Q_EMIT dragChanged();
    co_return;
}

QCoro::Task<> BacklogBoardBloc::onCancelDrag(CancelBacklogDrag, Emit emitter)
{
    emitter(loaded(false));
    co_return;
}

QCoro::Task<> BacklogBoardBloc::onSetSecondPane(SetBacklogSecondPane event, Emit emitter)
{
    m_secondPaneIssueKey = event.issueKey;
    m_secondPaneIssueId = event.issueId;
    Q_EMIT selectionChanged();
    emitter(loaded(false, true));
    co_return;
}

QCoro::Task<> BacklogBoardBloc::onApplyRanking(ApplyBacklogRanking event, Emit)
{
    // The backlog always names the rank field, empty when its data gives none.
    const QString field =
        m_backlogData && m_backlogData->rankCustomFieldId ? QString::number(*m_backlogData->rankCustomFieldId) : QString();
    json::JsonValue body = board::rankBody(event.issueKey, field, event.rankAfterKey, event.rankBeforeKey);

    const IndicatorHandle indicator = openIndicator();
    auto self = guard(this);
    std::optional<QString> refusal;
    try {
        refusal = co_await network::BoardsApiCalls::rankItem(std::move(body));
    } catch (const std::exception &e) {
        qCWarning(lcBacklog) << "the rank request failed:" << e.what();
        refusal = board::failureText(e);
    }
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    if (refusal)
        CommonFunctions::showToast(network::issueNotRanked(network::failureWords(*refusal)));
    // Whatever the site answered, the reload shows its order.
    silentReload(indicator);
}

QCoro::Task<> BacklogBoardBloc::onApplyDrag(ApplyBacklogDrag event, Emit)
{
    const IndicatorHandle indicator = openIndicator();
    auto self = guard(this);
    std::optional<QString> refusal;
    QList<QString> keys;
    keys.append(event.issueKey);
    try {
        auto request = network::SprintsApiCalls::setSprintValue(keys, event.sprintId, u"BacklogBoardBloc"_s,
                                                                event.addToBacklog);
        co_await std::move(request);
    } catch (const network::CallbackError &e) {
        refusal = e.text();
    } catch (const std::exception &e) {
        refusal = network::failureWords(QString::fromUtf8(e.what()));
    }
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    if (refusal) {
        // The issue did not move: say so and why, then show the site's view.
        navigator().toast(network::issueNotMoved(*refusal));
    }
    silentReload(indicator);
}

// --- card actions ------------------------------------------------------------------

QCoro::Task<> BacklogBoardBloc::onFlag(AddOrRemoveBacklogFlag event, Emit)
{
    const IndicatorHandle indicator = openIndicator();
    auto self = guard(this);
    const bool flagged = co_await board::setCardFlag(event.issueKey, event.addFlag, lcBacklog);
    if (!self || !flagged) {
        closeIndicator(indicator);
        co_return;
    }
    silentReload(indicator);
}

QCoro::Task<> BacklogBoardBloc::onDelete(DeleteBacklogIssue event, Emit)
{
    auto self = guard(this);
    const std::optional<QVariantMap> result = co_await CommonFunctions::deleteIssue(event.issueKey);
    if (!self)
        co_return;
    const board::DeletionAnswer answer = board::readDeletion(result);
    if (answer.deleted)
        reloadWithIndicator();
    else if (answer.refusal)
        navigator().toast(*answer.refusal);
}

// --- the state for views -------------------------------------------------------

QVariantMap BacklogBoardBloc::toMap(const BacklogBoardState &state) const
{
    if (const auto *s = std::get_if<BacklogBoardInitial>(&state))
        return {{u"kind"_s, u"BacklogBoardInitial"_s}, {u"isDragging"_s, false}, {u"sequence"_s, s->sequence}};
    if (const auto *s = std::get_if<BacklogBoardLoading>(&state))
        return {{u"kind"_s, u"BacklogBoardLoading"_s}, {u"isDragging"_s, false}, {u"sequence"_s, s->sequence}};
    if (const auto *e = std::get_if<BacklogBoardLoadingError>(&state))
        return {{u"kind"_s, u"BacklogBoardLoadingError"_s},
                {u"isDragging"_s, false},
                {u"message"_s, e->message},
                {u"sequence"_s, e->sequence}};
    const auto &s = std::get<BacklogBoardLoaded>(state);
    return {{u"kind"_s, u"BacklogBoardLoaded"_s},
            {u"isDragging"_s, s.isDragging},
            {u"showSecondPane"_s, s.showSecondPane},
            {u"secondPaneIssueKey"_s, s.secondPaneIssueKey},
            {u"secondPaneIssueId"_s, s.secondPaneIssueId},
            {u"sequence"_s, s.sequence}};
}

} // namespace orvane::backlog

#include "moc_backlog_board_bloc.cpp"

template class orvane::bloc::Bloc<orvane::backlog::BacklogBoardBloc::EventType, orvane::backlog::BacklogBoardBloc::StateType>;
