#include "app/screens/board_screen/bloc/board_screen_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_types.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/boards/boards_api_calls.h"
#include "app/network/extensions/transitions/transitions_api_calls.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/screens/board_screen/bloc/board_drag.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcBoard, "orvane.board")

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace orvane::board {

namespace {

QUrl g_transitionScreen(u"qrc:/Orvane/screens/transition_screen/view/TransitionScreen.qml"_s);
LoadingIndicators g_indicators;

QString localized(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// A move by drag the site did not take: the status did not change, with the
// site's reason (its status named in words), or why no answer came.
QString moveRefusal(const std::optional<network::ApiResponse> &response, const QString &noAnswer)
{
    if (response)
        return network::statusNotChanged(network::failureWords(QVariant::fromValue(*response)));
    return network::statusNotChanged(noAnswer.isEmpty() ? network::failureWords(QVariant()) : noAnswer);
}

// The answer to a move: the site's, none with why, or none because the user
// stopped waiting.
struct MoveAnswer {
    std::optional<network::ApiResponse> response;
    QString noAnswer;
    bool stopped = false;
};

// Sends the move once and awaits it until it answers or `wait` is stopped.
QCoro::Task<MoveAnswer> sendMove(QString issueId, qint64 transitionId, QString caller,
                                 std::shared_ptr<lost_answer::WriteWait> wait)
{
    MoveAnswer out;
    try {
        // A move that ends after the user stopped waiting: the board and the
        // issue's other views read what the site now holds.
        std::function<void(const std::optional<network::ApiResponse> *)> late =
            [issueId](const std::optional<network::ApiResponse> *) { IssueChangeHub::instance()->announce(issueId); };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto sending = network::TransitionsApiCalls::putTransitionsIssueDestinations(issueId, transitionId, caller);
        auto answering = lost_answer::untilAnswerOrStop(std::move(sending), std::move(wait), std::move(late));
        const auto answered = co_await std::move(answering);
        if (answered)
            out.response = *answered;
        else
            out.stopped = true;
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the transition request failed:" << e.what();
        out.noAnswer = network::failureWords(QString::fromUtf8(e.what()));
    }
    co_return out;
}

qint64 jsonId(const std::optional<json::JsonValue> &value)
{
    if (!value)
        return 0;
    const json::Node n = value->node();
    if (n.isInteger())
        return n.toInt();
    if (n.isText())
        return n.toText().toLongLong();
    return 0;
}

} // namespace

QVariantMap BoardSprint::toMap() const
{
    return {{u"id"_s, id ? QVariant(*id) : QVariant()}, {u"name"_s, name}};
}

std::optional<BoardSprint> BoardSprint::fromVariant(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    BoardSprint sprint;
    const QVariant id = map.value(u"id"_s);
    if (id.isValid() && !id.isNull()) {
        bool ok = false;
        const qint64 n = id.toLongLong(&ok);
        if (ok)
            sprint.id = n;
    }
    sprint.name = map.value(u"name"_s).toString();
    return sprint;
}

QString FilterBoardModel::toString() const
{
    return u"FilterBoardModel{id: "_s + QString::number(id) + u", label: "_s + label + u", isSelected: "_s +
           (isSelected ? u"true"_s : u"false"_s) + u"}"_s;
}

BoardScreenBloc::BoardScreenBloc(QObject *parent)
    : Bloc(BoardScreenInitial{}, parent), m_columns(new BoardColumnsModel(this))
{
    on<SetSecondPane>(&BoardScreenBloc::onSetSecondPane);
    on<CancelDrag>(&BoardScreenBloc::onCancelDrag);
    on<ClearSearchText>(&BoardScreenBloc::onClearSearchText);
    on<AddOrRemoveFlag>(&BoardScreenBloc::onAddOrRemoveFlag);
    on<GetRankingData>(&BoardScreenBloc::onGetRankingData);
    on<ApplyRanking>(&BoardScreenBloc::onApplyRanking);
    on<SearchText>(&BoardScreenBloc::onSearchText);
    on<StartDragging>(&BoardScreenBloc::onStartDragging);
    on<DeleteIssue>(&BoardScreenBloc::onDeleteIssue);
    on<ApplyTransition>(&BoardScreenBloc::onApplyTransition);
    on<StopDragging>(&BoardScreenBloc::onStopDragging);
    on<GetBoardData>(&BoardScreenBloc::onGetBoardData);
    on<SortData>(&BoardScreenBloc::onSortData);
    on<FollowIssueChange>(&BoardScreenBloc::onFollowIssueChange, bloc::Transformer::Restartable);
    connect(IssueChangeHub::instance(), &IssueChangeHub::issueChanged, this, &BoardScreenBloc::issueChanged);
    publishInitial();
}

// --- the loading indicator -------------------------------------------------

void BoardScreenBloc::setIndicatorHooksForTests(std::optional<IndicatorHooks> hooks)
{
    g_indicators.setHooks(std::move(hooks));
}

IndicatorHandle BoardScreenBloc::openIndicator() { return g_indicators.open(); }

void BoardScreenBloc::closeIndicator(IndicatorHandle handle) { g_indicators.close(handle); }

QUrl BoardScreenBloc::transitionScreen() { return g_transitionScreen; }
void BoardScreenBloc::setTransitionScreen(QUrl page) { g_transitionScreen = std::move(page); }

// --- for views ---------------------------------------------------------------

QVariantList BoardScreenBloc::filterChips() const
{
    QVariantList out;
    for (const FilterBoardModel &m : m_filterModels)
        out.append(QVariantMap{{u"id"_s, m.id}, {u"label"_s, m.label}, {u"isSelected"_s, m.isSelected}});
    return out;
}

void BoardScreenBloc::getBoardData(qint64 boardId, bool showLoading, const QVariant &sprint, bool useGivenSprint)
{
    GetBoardData e;
    e.boardId = boardId;
    e.showLoading = showLoading;
    e.sprint = BoardSprint::fromVariant(sprint);
    e.useGivenSprint = useGivenSprint;
    add(e);
}

void BoardScreenBloc::chooseSprint(const QVariant &sprintId)
{
    qCDebug(lcBoard).noquote() << u"Selected sprnt "_s + sprintId.toString();
    bool ok = false;
    const qint64 id = sprintId.toLongLong(&ok);
    BoardSprint chosen{std::nullopt, u"All Sprints"_s};
    for (const BoardSprint &s : std::as_const(m_sprints)) {
        if (ok && s.id && *s.id == id) {
            chosen = s;
            break;
        }
    }
    try {
        local_data::SharedPreferenceWrapper::setRecentSelectedSprint(QString::number(m_boardId),
                                                                     local_data::SelectedSprint{chosen.id, chosen.name});
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the chosen sprint was not stored:" << e.what();
    }
    GetBoardData e;
    e.boardId = m_boardId;
    e.sprint = chosen;
    e.useGivenSprint = true;
    add(e);
}

void BoardScreenBloc::setSearchText(const QString &text)
{
    if (m_searchText != text) {
        m_searchText = text;
        Q_EMIT searchTextChanged();
    }
    add(SearchText{});
}

int BoardScreenBloc::getRankingData(int column)
{
    BoardCardsModel *cards = m_columns->cardsAt(column);
    add(GetRankingData{cards ? cards->keys() : QStringList()});
    return m_draggedItemIndex;
}

bool BoardScreenBloc::dropOnCard(int column, int target, const QString &issueKey)
{
    BoardCardsModel *cards = m_columns->cardsAt(column);
    if (!cards)
        return false;
    const QStringList keys = cards->keys();
    const auto rank = rankKeysForDrop(keys, int(keys.indexOf(m_draggedIssueKey)), target);
    if (!rank)
        return false;
    add(ApplyRanking{rank->rankAfterKey, rank->rankBeforeKey, issueKey});
    return true;
}

void BoardScreenBloc::toggleFilter(int index)
{
    if (!toggleChip(m_filterModels, index))
        return;
    Q_EMIT filtersChanged();
    setSelectedFilter();
}

void BoardScreenBloc::applyFilterSelection(const QVariantList &selectedIds)
{
    chooseChips(m_filterModels, selectedIds);
    Q_EMIT filtersChanged();
    setSelectedFilter();
}

void BoardScreenBloc::showFilterDialog()
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        return;
    navigator->showOverlayRoute(QUrl(u"qrc:/Orvane/screens/board_screen/view/FilterDialog.qml"_s),
                                {{u"bloc"_s, QVariant::fromValue<QObject *>(this)}});
}

void BoardScreenBloc::openHeaderMenu(QPointF windowPosition, const QString &title)
{
    runDetached(runHeaderMenu(windowPosition, title), u"the board menu"_s);
}

QCoro::Task<> BoardScreenBloc::runHeaderMenu(QPointF windowPosition, QString title)
{
    auto self = guard(this);
    const auto chosen = co_await CommonFunctions::boardThreeDotsHeader(windowPosition);
    if (!self || !chosen)
        co_return;
    const QString result = chosen->value(u"result"_s).toString();
    if (result == u"filter"_s) {
        showFilterDialog();
        co_return;
    }
    if (result != u"qrCode"_s)
        co_return;
    const QUrl page(u"qrc:/Orvane/screens/shake_screen/view/ShakeScreen.qml"_s);
    if (!QFile::exists(u":"_s + page.path())) {
        CommonFunctions::showToast(localized(u"screenNotAvailable"_s, u"This action is not available in this version yet."_s));
        co_return;
    }
    const QVariantMap properties{{u"link"_s, boardWebLink()}, {u"title"_s, title}};
    CommonFunctions::ScreenOptions options;
    co_await CommonFunctions::openScreen(QVariant(page), properties, options);
}

QString BoardScreenBloc::boardWebLink() const
{
    const auto account = network::CurrentAccount::get();
    if (!account)
        return {};
    if (account->isCloud)
        return account->baseUrl + u"/jira/software/c/projects/"_s + boardProjectKey() + u"/boards/"_s +
               QString::number(m_boardId);
    return account->baseUrl + u"/secure/RapidBoard.jspa?rapidView="_s + QString::number(m_boardId);
}

// The chips' choice is stored per board: only the rows of the quick filters
// this board offers are replaced. Deleting every stored row of the user on a
// deselection would drop the choices made on all other boards, which the
// user did not touch.
void BoardScreenBloc::setSelectedFilter()
{
    const IndicatorHandle indicator = openIndicator();
    m_activeQuickFilterIds.clear();
    QStringList boardFilterIds;
    QList<FilterBoardModel> selected;
    for (const FilterBoardModel &m : std::as_const(m_filterModels)) {
        boardFilterIds.append(QString::number(m.id));
        if (m.isSelected) {
            m_activeQuickFilterIds.append(m.id);
            selected.append(m);
        }
    }
    const auto userId = AppBlocValues::currentUserId();
    if (!userId) {
        silentReload(indicator);
        return;
    }
    runDetached(persistFilters(*userId, boardFilterIds, selected, m_boardId, indicator), u"storing quick filters"_s);
}

QCoro::Task<> BoardScreenBloc::persistFilters(qint64 userId, QStringList boardFilterIds,
                                              QList<FilterBoardModel> selected, qint64 boardId,
                                              IndicatorHandle indicator)
{
    QList<local_data::Filters> rows;
    for (const FilterBoardModel &m : std::as_const(selected)) {
        local_data::Filters row;
        row.userId = userId;
        row.filterId = QString::number(m.id);
        row.filterName = m.label.left(100);
        rows.append(row);
    }
    auto self = guard(this);
    try {
        auto replace = AppBlocValues::appDatabase().replaceBoardFilters(userId, boardFilterIds, rows);
        const bool inTime = co_await withTimeout(std::move(replace), 10s);
        if (!inTime)
            qCWarning(lcBoard) << "storing the quick filters took too long";
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the quick filters were not stored:" << e.what();
    }
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    GetBoardData e;
    e.boardId = boardId;
    e.showLoading = false;
    e.indicator = indicator;
    add(e);
}

void BoardScreenBloc::hostReload() { silentReload(openIndicator()); }

void BoardScreenBloc::silentReload(IndicatorHandle indicator)
{
    GetBoardData e;
    e.boardId = m_boardId;
    e.showLoading = false;
    e.indicator = indicator;
    add(e);
}

void BoardScreenBloc::refusedAndReload(const QString &message, IndicatorHandle indicator)
{
    CommonFunctions::showToast(message);
    silentReload(indicator);
}

BoardScreenLoaded BoardScreenBloc::loaded(bool dragging) const
{
    BoardScreenLoaded s;
    s.isDragging = dragging;
    s.activeSprints = m_sprints;
    s.activeSprint = m_selectedSprint;
    s.revision = const_cast<BoardScreenBloc *>(this)->m_revision++;
    return s;
}

void BoardScreenBloc::setDragLayout(bool dragging)
{
    m_columns->setDragLayout(dragging, m_transitionTargetStatusIds, m_transitionNames, m_dragSourceStatusId);
}

// --- loading -------------------------------------------------------------------

QCoro::Task<> BoardScreenBloc::onGetBoardData(GetBoardData event, Emit emitter)
{
    const quint64 generation = ++m_generation;
    m_itemsByStatus.clear();
    m_secondPaneIssueKey.reset();
    m_secondPaneIssueId.clear();
    m_issues.clear();
    m_boardColumns.clear();
    m_hasBoard = false;
    m_entityData.clear();
    m_filterModels.clear();
    m_activeQuickFilterIds.clear();
    m_filtersLoaded = false;
    m_selectedSprint.reset();
    m_sprints.clear();
    // The project key is the loaded board's: until this board answers, no
    // header action (its QR code, its web link) may use the previous one.
    m_boardProjectKey.reset();
    m_boardId = event.boardId;
    m_draggedIssueKey.clear();
    m_draggedItemIndex = -1;
    Q_EMIT filtersChanged();
    Q_EMIT boardChanged();
    Q_EMIT selectionChanged();
    Q_EMIT dragChanged();

    try {
        if (const auto stored = local_data::SharedPreferenceWrapper::getRecentSelectedSprint(QString::number(m_boardId)))
            m_selectedSprint = BoardSprint{stored->id, stored->name};
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the stored sprint could not be read:" << e.what();
    }
    if (event.useGivenSprint)
        m_selectedSprint = event.sprint;

    if (event.showLoading)
        emitter(BoardScreenLoading{});

    auto self = guard(this);
    co_await loadFilters(event.boardId, generation);
    if (!self)
        co_return;
    if (generation != m_generation) {
        closeIndicator(event.indicator);
        co_return;
    }

    const std::optional<qint64> sprintId = m_selectedSprint ? m_selectedSprint->id : std::nullopt;
    std::optional<models::board_data::AllBoardDataResponse> reply;
    QString failure;
    try {
        auto request = network::BoardsApiCalls::getBoardData(event.boardId, m_activeQuickFilterIds, sprintId);
        reply = co_await std::move(request);
    } catch (const std::exception &e) {
        failure = failureText(e);
    }
    if (!self)
        co_return;
    if (generation != m_generation) {
        // A newer load owns the board; this reply is dropped.
        closeIndicator(event.indicator);
        co_return;
    }
    if (!reply) {
        closeIndicator(event.indicator);
        emitter(BoardScreenLoadingError{failure.isEmpty() ? u"Error Loading Board Data!"_s : failure});
        co_return;
    }

    m_boardProjectKey.reset();
    if (reply->orderData && reply->orderData->canRankPerProject && !reply->orderData->canRankPerProject->isEmpty())
        m_boardProjectKey = reply->orderData->canRankPerProject->first().projectKey;
    Q_EMIT boardChanged();
    add(SortData{*reply});
    closeIndicator(event.indicator);
}

QCoro::Task<> BoardScreenBloc::loadFilters(qint64 boardId, quint64 generation)
{
    QList<models::board_view::QuickFilters> filters;
    auto self = guard(this);
    try {
        filters = co_await network::BoardsApiCalls::getBoardFilters(boardId);
    } catch (const std::exception &e) {
        qCInfo(lcBoard) << "the board's quick filters could not be read:" << e.what();
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    QList<FilterBoardModel> models;
    for (const auto &f : std::as_const(filters)) {
        if (!f.id || !f.name)
            co_return; // an incomplete quick filter: the board loads without them
        models.append(FilterBoardModel{*f.id, *f.name, false});
    }
    m_filterModels = models;
    m_filtersLoaded = true;
    Q_EMIT filtersChanged();

    const auto userId = AppBlocValues::currentUserId();
    if (!userId || m_filterModels.isEmpty())
        co_return;
    QList<local_data::Filters> rows;
    try {
        auto stream = AppBlocValues::appDatabase().getAllBoardFilters(*userId);
        auto first = stream->first();
        if (auto got = co_await withTimeout(std::move(first), 10s))
            rows = *got;
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the stored quick filters could not be read:" << e.what();
    }
    if (!self || generation != m_generation)
        co_return;
    for (FilterBoardModel &m : m_filterModels) {
        const QString id = QString::number(m.id);
        const bool stored = std::any_of(rows.cbegin(), rows.cend(),
                                        [&id](const local_data::Filters &r) { return r.filterId == id; });
        if (stored) {
            m.isSelected = true;
            m_activeQuickFilterIds.append(m.id);
        }
    }
    Q_EMIT filtersChanged();
}

QCoro::Task<> BoardScreenBloc::onSortData(SortData event, Emit emitter)
{
    const QVariantMap raw = event.response.rawJson.value.toVariant().toMap();
    const QVariantList sprints = raw.value(u"sprintsData"_s).toMap().value(u"sprints"_s).toList();
    m_sprints.clear();
    if (sprints.size() >= 2) {
        for (const QVariant &s : sprints) {
            if (auto sprint = BoardSprint::fromVariant(s))
                m_sprints.append(*sprint);
        }
    }
    if (!event.response.issuesData || !event.response.issuesData->issues)
        co_return;
    takeBoard(event.response);
    emitter(loaded(false));
}

void BoardScreenBloc::takeBoard(const models::board_data::AllBoardDataResponse &response)
{
    const QVariantMap raw = response.rawJson.value.toVariant().toMap();
    // The reply the board now shows: searches and ranks read it.
    m_board = response;
    m_hasBoard = true;
    m_entityData = raw.value(u"entityData"_s).toMap();
    m_issues = m_board.issuesData && m_board.issuesData->issues ? *m_board.issuesData->issues
                                                                : QList<models::board_data::Issue>{};
    m_boardColumns = m_board.columnsData && m_board.columnsData->columns ? *m_board.columnsData->columns
                                                                         : QList<models::board_data::Columns>{};

    const bool cloud = network::CurrentAccount::get() && network::CurrentAccount::get()->isCloud;
    const auto &issues = m_issues;
    const BoardCardBuilder builder(cloud, m_entityData, issues);
    m_itemsByStatus.clear();
    for (const auto &issue : issues) {
        if (issue.hidden.value_or(false))
            continue;
        m_itemsByStatus[issue.statusId.value_or(QString())].append(builder.build(issue));
    }
    const auto &columns = m_boardColumns;
    QList<BoardColumnData> views;
    views.reserve(columns.size());
    for (const auto &column : columns) {
        BoardColumnData view;
        view.name = column.name.value_or(QString());
        view.name.replace(u'\n', u' ');
        view.statusIds = column.statusIds;
        QList<BoardCardData> items;
        for (const QString &status : column.statusIds)
            items.append(m_itemsByStatus.value(status));
        view.countText = items.isEmpty() ? QString() : QString::number(items.size());
        view.cards = new BoardCardsModel;
        view.cards->setCards(std::move(items));
        views.append(view);
    }
    m_columns->setColumns(std::move(views));
    m_transitionTargetStatusIds.clear();
}

// --- changes made elsewhere ------------------------------------------------------

void BoardScreenBloc::issueChanged(const IssueChange &change)
{
    if (change.created || !std::holds_alternative<BoardScreenLoaded>(state()))
        return;
    const bool shown = std::any_of(m_issues.cbegin(), m_issues.cend(), [&](const models::board_data::Issue &i) {
        return IssueChangeHub::concerns(change, i.key, i.id ? std::optional(QString::number(*i.id)) : std::nullopt);
    });
    if (shown)
        add(FollowIssueChange{change.key});
}

QCoro::Task<> BoardScreenBloc::onFollowIssueChange(FollowIssueChange event, Emit emitter)
{
    if (!std::holds_alternative<BoardScreenLoaded>(state()) || !m_hasBoard)
        co_return;
    const quint64 generation = m_generation;
    const qint64 boardId = m_boardId;
    const QList<qint64> filters = m_activeQuickFilterIds;
    const std::optional<qint64> sprintId = m_selectedSprint ? m_selectedSprint->id : std::nullopt;
    std::optional<models::board_data::AllBoardDataResponse> reply;
    auto self = guard(this);
    try {
        auto request = network::BoardsApiCalls::getBoardData(boardId, filters, sprintId);
        reply = co_await std::move(request);
    } catch (const std::exception &e) {
        qCInfo(lcBoard) << "the board was not read again after a change of" << event.keyOrId << ":" << e.what();
    }
    if (!self || !reply)
        co_return;
    // A new load, a drag under way or a state that is not the board's own: this answer is not shown.
    if (generation != m_generation || !std::holds_alternative<BoardScreenLoaded>(state()) ||
        std::get<BoardScreenLoaded>(state()).isDragging || !reply->issuesData || !reply->issuesData->issues)
        co_return;
    takeBoard(*reply);
    if (!m_searchText.isEmpty())
        add(SearchText{});
    // The issue open beside the board stays open.
    BoardScreenLoaded s = loaded(false);
    if (m_secondPaneIssueKey) {
        s.hasSecondPane = true;
        s.secondPaneIssueKey = *m_secondPaneIssueKey;
        s.secondPaneIssueId = m_secondPaneIssueId;
    }
    emitter(s);
}

QCoro::Task<> BoardScreenBloc::onSearchText(SearchText, Emit emitter)
{
    const QString t = m_searchText.toLower();
    for (int i = 0; i < m_columns->count() && i < m_boardColumns.size(); ++i) {
        const QStringList statuses = m_boardColumns.at(i).statusIds;
        QList<BoardCardData> kept;
        for (const auto &issue : std::as_const(m_issues)) {
            const QString status = issue.statusId.value_or(QString());
            if (!statuses.contains(status))
                continue;
            const QString key = issue.key.value_or(QString());
            const QString summary = issue.summary.value_or(QString());
            if (!t.isEmpty() && !key.toLower().contains(t) && (summary.isEmpty() || !summary.toLower().contains(t)))
                continue;
            const auto &items = m_itemsByStatus.value(status);
            const auto it = std::find_if(items.cbegin(), items.cend(),
                                         [&key](const BoardCardData &c) { return c.issueKey == key; });
            if (it != items.cend())
                kept.append(*it);
        }
        m_columns->cardsAt(i)->setCards(std::move(kept));
    }
    if (std::holds_alternative<BoardScreenLoaded>(state())) {
        setDragLayout(false);
        emitter(loaded(false));
    }
    co_return;
}

QCoro::Task<> BoardScreenBloc::onClearSearchText(ClearSearchText, Emit)
{
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
    }
    add(SearchText{});
    co_return;
}

// --- the second pane -----------------------------------------------------------

QCoro::Task<> BoardScreenBloc::onSetSecondPane(SetSecondPane event, Emit emitter)
{
    if (!std::holds_alternative<BoardScreenLoaded>(state()))
        co_return;
    m_secondPaneIssueKey = event.issueKey;
    m_secondPaneIssueId = event.issueId;
    Q_EMIT selectionChanged();
    setDragLayout(false);
    BoardScreenLoaded s = loaded(false);
    s.hasSecondPane = true;
    s.secondPaneIssueKey = event.issueKey;
    s.secondPaneIssueId = event.issueId;
    emitter(s);
}

// --- the drag cycle ----------------------------------------------------------

QCoro::Task<> BoardScreenBloc::onStartDragging(StartDragging event, Emit emitter)
{
    m_dragSourceStatusId = event.statusId;
    m_draggedIssueKey = event.issueKey;
    bool ok = false;
    const qint64 id = event.issueId.toLongLong(&ok);
    m_draggedIssueId = ok ? id : 0;
    m_draggedItemIndex = -1;
    Q_EMIT dragChanged();
    const quint64 generation = m_generation;
    const QString key = event.issueKey;

    std::optional<QMap<QString, network::BoardIssueTransition>> transitions;
    auto self = guard(this);
    try {
        transitions = co_await network::BoardsApiCalls::getBoardIssueTransitions(event.issueId);
    } catch (const std::exception &e) {
        qCInfo(lcBoard) << "the card's transitions could not be read:" << e.what();
    }
    if (!self)
        co_return;
    // The drag ended (or the board reloaded) while the transitions loaded.
    if (generation != m_generation || m_draggedIssueKey != key)
        co_return;
    m_transitionTargetStatusIds.clear();
    if (transitions) {
        for (auto it = transitions->cbegin(); it != transitions->cend(); ++it) {
            m_transitionTargetStatusIds.append(it.key());
            m_transitionNames.insert(it.key(), it->name.value_or(QString()));
            m_transitionIds.insert(it.key(), jsonId(it->actionId));
            if (it->hasTransitionView)
                m_transitionHasView.insert(it.key(), *it->hasTransitionView);
            else
                m_transitionHasView.remove(it.key());
        }
    }
    setDragLayout(true);
    emitter(loaded(true));
}

QCoro::Task<> BoardScreenBloc::onCancelDrag(CancelDrag, Emit emitter)
{
    m_draggedIssueKey.clear();
    m_draggedItemIndex = -1;
    Q_EMIT dragChanged();
    setDragLayout(false);
    if (std::holds_alternative<BoardScreenLoaded>(state()))
        emitter(loaded(false));
    co_return;
}

QCoro::Task<> BoardScreenBloc::onGetRankingData(GetRankingData event, Emit)
{
    m_draggedItemIndex = int(event.items.indexOf(m_draggedIssueKey));
    Q_EMIT dragChanged();
    co_return;
}

QCoro::Task<> BoardScreenBloc::onApplyRanking(ApplyRanking event, Emit)
{
    // The board names the rank field only when its data gives one.
    std::optional<QString> rankField;
    if (m_board.orderData && m_board.orderData->rankCustomFieldId)
        rankField = QString::number(*m_board.orderData->rankCustomFieldId);
    json::JsonValue body = rankBody(event.issueKey, rankField, event.rankAfterKey, event.rankBeforeKey);

    const IndicatorHandle indicator = openIndicator();
    std::optional<QString> refusal;
    auto self = guard(this);
    try {
        refusal = co_await network::BoardsApiCalls::rankItem(std::move(body));
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the rank request failed:" << e.what();
        refusal = failureText(e);
    }
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    if (refusal) {
        refusedAndReload(network::issueNotRanked(network::failureWords(*refusal)), indicator);
        co_return;
    }
    add(StopDragging{indicator});
}

QCoro::Task<> BoardScreenBloc::onStopDragging(StopDragging event, Emit)
{
    silentReload(event.indicator);
    co_return;
}

QCoro::Task<bool> BoardScreenBloc::openTransitionScreen(QString transitionName, QString fieldsJson,
                                                        QString targetStatusName, qint64 transitionId)
{
    const QUrl page = g_transitionScreen;
    const QString resourcePath = page.scheme() == u"qrc"_s ? u":"_s + page.path() : page.toLocalFile();
    if (!QFile::exists(resourcePath)) {
        qCWarning(lcBoard) << "the transition screen is missing from this build:" << page;
        CommonFunctions::showToast(localized(u"transitionScreenNotAvailable"_s,
                                      u"This transition needs more information, which this version cannot ask for yet."_s));
        co_return false;
    }
    const QVariantMap properties{
        {u"transitionName"_s, transitionName},
        {u"transitionFields"_s, fieldsJson.isEmpty() ? QVariant() : QVariant(fieldsJson)},
        {u"isCommentRequired"_s, false},
        {u"issueDetailsScreenContext"_s, QVariant::fromValue<QObject *>(nullptr)},
        {u"issueId"_s, QString::number(m_draggedIssueId)},
        {u"issueKey"_s, m_draggedIssueKey},
        {u"targetStatusName"_s, targetStatusName},
        {u"projectTypeKey"_s, QString()},
        {u"transitionId"_s, transitionId},
        {u"onTransitionDone"_s, QVariant()},
    };
    CommonFunctions::ScreenOptions options;
    auto self = guard(this);
    co_await CommonFunctions::openScreen(QVariant(page), properties, options);
    co_return true;
}

QCoro::Task<bool> BoardScreenBloc::toldAfterLostMove(lost_answer::WriteWatch watch, QString issueId, QString statusId,
                                                     IndicatorHandle indicator)
{
    auto self = guard(this);
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto pending758 = lost_answer::issueOutcomeAfterFailure(issueId, std::move(watch), lost_answer::Write::Transition,
                                                                     lost_answer::statusReadBack(issueId, statusId));
    const auto lost = co_await std::move(pending758);
    if (!self) {
        closeIndicator(indicator);
        co_return true;
    }
    if (!lost)
        co_return false;
    // Whatever the site holds, the board shows it read anew.
    refusedAndReload(lost->words, indicator);
    co_return true;
}

QCoro::Task<> BoardScreenBloc::onApplyTransition(ApplyTransition event, Emit)
{
    const QString s = event.statusId;
    const qint64 t = m_transitionIds.value(s);
    const QString i = event.issueId;
    const bool cloud = network::CurrentAccount::get() && network::CurrentAccount::get()->isCloud;
    const QString refused = localized(u"transitionFailed"_s, u"The issue could not be moved to this status."_s);
    // Cancel on a long wait stops the wait, not the move; the issue is then
    // read back.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    IndicatorHandle indicator = g_indicators.openCancellable([wait] { wait->stop(); });
    auto self = guard(this);

    if (m_transitionHasView.contains(s) && !m_transitionHasView.value(s)) {
        lost_answer::WriteWatch watch(u"/issue/"_s + i + u"/transitions"_s);
        auto sending = sendMove(i, t, u"BoardScreenBloc"_s, wait); // named first, as above
        const MoveAnswer answer = co_await std::move(sending);
        if (!self) {
            closeIndicator(indicator);
            co_return;
        }
        const auto &response = answer.response;
        if (response && response->statusCode >= 200 && response->statusCode < 300) {
            add(StopDragging{indicator});
            co_return;
        }
        if (answer.stopped)
            watch.waitStopped();
        if (!response && co_await toldAfterLostMove(watch, i, s, indicator))
            co_return;
        refusedAndReload(moveRefusal(response, answer.noAnswer), indicator);
        co_return;
    }

    std::optional<QList<network::TransitionsApiCalls::Transitions>> list;
    try {
        list = co_await network::TransitionsApiCalls::getTransitionsIssueDestinations(m_draggedIssueId);
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the issue's transitions could not be read:" << e.what();
    }
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    if (wait->stopped()) {
        // Stopped before the move was sent: nothing was written.
        silentReload(indicator);
        co_return;
    }
    std::optional<network::TransitionsApiCalls::Transitions> transition;
    if (list) {
        for (const auto &candidate : std::as_const(*list)) {
            if (candidate.id == t) {
                transition = candidate;
                break;
            }
        }
    }
    if (!transition) {
        refusedAndReload(refused, indicator);
        co_return;
    }
    const QString name = transition->name.value_or(QString());
    const QString target = transition->to && transition->to->name ? *transition->to->name : QString();
    const bool hasFields = transition->fields && transition->fields->fields.node().size() > 0;
    const QString fieldsJson = transition->fields ? QString::fromUtf8(transition->fields->fields.serialize()) : QString();
    if (hasFields) {
        // The indicator stays beneath the screen; the reload closes it.
        co_await openTransitionScreen(name, fieldsJson, target, t);
        if (!self) {
            closeIndicator(indicator);
            co_return;
        }
        add(StopDragging{indicator});
        co_return;
    }

    lost_answer::WriteWatch watch(u"/issue/"_s + i + u"/transitions"_s);
    auto sending = sendMove(i, t, u"CommonFunctions"_s, wait); // named first, as above
    const MoveAnswer answer = co_await std::move(sending);
    if (!self) {
        closeIndicator(indicator);
        co_return;
    }
    const auto &response = answer.response;
    const QString &noAnswer = answer.noAnswer;
    if (answer.stopped)
        watch.waitStopped();
    if (!response) {
        const QString target = transition->to && transition->to->id ? *transition->to->id : s;
        if (co_await toldAfterLostMove(watch, i, target, indicator))
            co_return;
        refusedAndReload(moveRefusal(response, noAnswer), indicator);
        co_return;
    }
    if (response->statusCode == 400) {
        bool screenNeeded = false;
        if (cloud) {
            screenNeeded = co_await network::TransitionsApiCalls::transitionHasScreen(m_draggedIssueKey, t);
        } else {
            // The 400 asked for input: the screen opens whatever the lookup answers.
            try {
                co_await network::TransitionsApiCalls::getJSURequiredFields(m_draggedIssueId, t);
            } catch (const std::exception &e) {
                qCInfo(lcBoard) << "no required-field lookup:" << e.what();
            }
            screenNeeded = true;
        }
        if (!self) {
            closeIndicator(indicator);
            co_return;
        }
        if (!screenNeeded) {
            refusedAndReload(moveRefusal(response, noAnswer), indicator);
            co_return;
        }
        closeIndicator(indicator);
        co_await openTransitionScreen(name, fieldsJson, target, t);
        if (!self)
            co_return;
        add(StopDragging{openIndicator()});
        co_return;
    }
    if (response->statusCode >= 200 && response->statusCode < 300) {
        add(StopDragging{indicator});
        co_return;
    }
    refusedAndReload(moveRefusal(response, noAnswer), indicator);
}

// --- flags and deletion ------------------------------------------------------

QCoro::Task<> BoardScreenBloc::onAddOrRemoveFlag(AddOrRemoveFlag event, Emit)
{
    const IndicatorHandle indicator = openIndicator();
    auto self = guard(this);
    const bool flagged = co_await setCardFlag(event.issueKey, event.addFlag, lcBoard);
    if (!self || !flagged) {
        closeIndicator(indicator);
        co_return;
    }
    silentReload(indicator);
}

QCoro::Task<> BoardScreenBloc::onDeleteIssue(DeleteIssue event, Emit)
{
    auto self = guard(this);
    const std::optional<QVariantMap> result = co_await CommonFunctions::deleteIssue(event.issueKey);
    if (!self)
        co_return;
    const DeletionAnswer answer = readDeletion(result);
    if (answer.deleted)
        silentReload(openIndicator());
    else if (answer.refusal)
        CommonFunctions::showToast(*answer.refusal);
}

// --- the state for views -------------------------------------------------------

QVariantMap BoardScreenBloc::toMap(const BoardScreenState &state) const
{
    if (std::holds_alternative<BoardScreenInitial>(state))
        return {{u"kind"_s, u"BoardScreenInitial"_s}, {u"isDragging"_s, false}};
    if (std::holds_alternative<BoardScreenLoading>(state))
        return {{u"kind"_s, u"BoardScreenLoading"_s}, {u"isDragging"_s, false}};
    if (const auto *e = std::get_if<BoardScreenLoadingError>(&state))
        return {{u"kind"_s, u"BoardScreenLoadingError"_s}, {u"isDragging"_s, false}, {u"message"_s, e->message}};
    const auto &s = std::get<BoardScreenLoaded>(state);
    QVariantList sprints;
    for (const BoardSprint &sprint : s.activeSprints)
        sprints.append(sprint.toMap());
    return {{u"kind"_s, u"BoardScreenLoaded"_s},
            {u"isDragging"_s, s.isDragging},
            {u"hasSecondPane"_s, s.hasSecondPane},
            {u"secondPaneIssueKey"_s, s.secondPaneIssueKey},
            {u"secondPaneIssueId"_s, s.secondPaneIssueId},
            {u"activeSprints"_s, sprints},
            {u"activeSprint"_s, s.activeSprint ? QVariant(s.activeSprint->toMap()) : QVariant()},
            {u"revision"_s, s.revision}};
}

} // namespace orvane::board

#include "moc_board_screen_bloc.cpp"

template class orvane::bloc::Bloc<orvane::board::BoardScreenBloc::EventType, orvane::board::BoardScreenBloc::StateType>;
