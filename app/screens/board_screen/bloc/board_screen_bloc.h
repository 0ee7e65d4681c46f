#pragma once

// The app-wide state holder of the active agile board: loads the board's
// quick filters, the user's stored choice of them and the board's data for
// the chosen sprint; builds one column model per board column with a card
// model each; searches the cards; runs the drag cycle (status targets, rank
// within a column, transition by drop); flags, deletes and shows an issue in
// the second pane. Every change that reaches the site opens the loading
// indicator and ends with a silent reload that closes exactly that indicator.

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/bloc/bloc.h"
#include "app/network/board_responses/board_data_response.h"
#include "app/screens/board_screen/bloc/board_card_host.h"
#include "app/screens/board_screen/bloc/board_models.h"
#include "app/screens/board_screen/bloc/board_requests.h"

#include <QHash>
#include <QPointF>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::board {

// A sprint the board can show: {"id": integer or none, "name"}.
struct BoardSprint {
    std::optional<qint64> id;
    QString name;
    QVariantMap toMap() const;
    static std::optional<BoardSprint> fromVariant(const QVariant &value);
    friend bool operator==(const BoardSprint &, const BoardSprint &) = default;
};

// One quick filter of the board: id, label and whether it is chosen.
struct FilterBoardModel {
    qint64 id = 0;
    QString label;
    bool isSelected = false;
    QString toString() const;
    friend bool operator==(const FilterBoardModel &, const FilterBoardModel &) = default;
};

struct SetSecondPane {
    QString issueKey;
    QString issueId;
};
struct CancelDrag {};
struct ClearSearchText {};
struct AddOrRemoveFlag {
    QString issueKey;
    bool addFlag = true;
};
struct GetRankingData {
    QStringList items; // the hovered column's issue keys, in order
};
struct ApplyRanking {
    QString rankAfterKey;
    QString rankBeforeKey;
    QString issueKey;
};
struct SearchText {};
struct StartDragging {
    QString issueId;
    QString statusId;
    QString issueKey;
};
struct DeleteIssue {
    QString issueKey;
};
struct ApplyTransition {
    QString statusId;
    QString issueId;
};
struct StopDragging {
    IndicatorHandle indicator = 0;
};
struct GetBoardData {
    qint64 boardId = 0;
    bool showLoading = true;
    std::optional<BoardSprint> sprint;
    bool useGivenSprint = false;
    // The indicator a silent load closes when it ends.
    IndicatorHandle indicator = 0;
};
struct SortData {
    models::board_data::AllBoardDataResponse response;
};
// A write the site accepted changed an issue the board shows (made in the
// issue pane beside it, or anywhere else): the cards are read again in place.
struct FollowIssueChange {
    QString keyOrId;
};
using BoardScreenEvent = std::variant<SetSecondPane, CancelDrag, ClearSearchText, AddOrRemoveFlag, GetRankingData,
                                      ApplyRanking, SearchText, StartDragging, DeleteIssue, ApplyTransition,
                                      StopDragging, GetBoardData, SortData, FollowIssueChange>;

struct BoardScreenInitial {
    friend bool operator==(const BoardScreenInitial &, const BoardScreenInitial &) = default;
};
struct BoardScreenLoading {
    friend bool operator==(const BoardScreenLoading &, const BoardScreenLoading &) = default;
};
struct BoardScreenLoaded {
    bool isDragging = false;
    bool hasSecondPane = false;
    QString secondPaneIssueKey;
    QString secondPaneIssueId;
    QList<BoardSprint> activeSprints;
    std::optional<BoardSprint> activeSprint;
    quint64 revision = 0; // every emission of a loaded state is new
    friend bool operator==(const BoardScreenLoaded &, const BoardScreenLoaded &) = default;
};
struct BoardScreenLoadingError {
    QString message;
    friend bool operator==(const BoardScreenLoadingError &, const BoardScreenLoadingError &) = default;
};
using BoardScreenState = std::variant<BoardScreenInitial, BoardScreenLoading, BoardScreenLoaded, BoardScreenLoadingError>;

class BoardScreenBloc : public bloc::Bloc<BoardScreenEvent, BoardScreenState>, public BoardCardHost
{
    Q_OBJECT
    Q_INTERFACES(orvane::board::BoardCardHost)
    QML_ELEMENT
    QML_UNCREATABLE("BoardScreenBloc comes from the bloc registry")
    Q_PROPERTY(orvane::board::BoardColumnsModel *columns READ columns CONSTANT)
    Q_PROPERTY(QVariantList filterChips READ filterChips NOTIFY filtersChanged)
    Q_PROPERTY(bool filtersLoaded READ filtersLoaded NOTIFY filtersChanged)
    Q_PROPERTY(QString boardProjectKey READ boardProjectKey NOTIFY boardChanged)
    Q_PROPERTY(qint64 boardId READ boardId NOTIFY boardChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString draggedIssueKey READ draggedIssueKey NOTIFY dragChanged)
    Q_PROPERTY(int draggedItemIndex READ draggedItemIndex NOTIFY dragChanged)
    Q_PROPERTY(QString selectedIssueKey READ selectedIssueKey NOTIFY selectionChanged)

public:
    explicit BoardScreenBloc(QObject *parent = nullptr);

    BoardColumnsModel *columns() const { return m_columns; }
    QVariantList filterChips() const;
    bool filtersLoaded() const { return m_filtersLoaded; }
    QString boardProjectKey() const { return m_boardProjectKey.value_or(QString()); }
    qint64 boardId() const { return m_boardId; }
    QString searchText() const { return m_searchText; }
    QString draggedIssueKey() const { return m_draggedIssueKey; }
    int draggedItemIndex() const { return m_draggedItemIndex; }
    QString selectedIssueKey() const { return m_secondPaneIssueKey.value_or(QString()); }
    const QList<FilterBoardModel> &filterModels() const { return m_filterModels; }
    QList<qint64> activeQuickFilterIds() const { return m_activeQuickFilterIds; }
    qint64 draggedIssueId() const { return m_draggedIssueId; }
    const QStringList &transitionTargetStatusIds() const { return m_transitionTargetStatusIds; }

    // --- for views ---
    // sprint: a sprint map, or nothing.
    Q_INVOKABLE void getBoardData(qint64 boardId, bool showLoading = true, const QVariant &sprint = {},
                                  bool useGivenSprint = false);
    // Saves the choice for the board, then loads it.
    Q_INVOKABLE void chooseSprint(const QVariant &sprintId);
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void clearSearchText() { add(ClearSearchText{}); }
    Q_INVOKABLE void setSecondPane(const QString &issueKey, const QString &issueId) { add(SetSecondPane{issueKey, issueId}); }
    Q_INVOKABLE void startDragging(const QString &issueId, const QString &statusId, const QString &issueKey)
    {
        add(StartDragging{issueId, statusId, issueKey});
    }
    Q_INVOKABLE void cancelDrag() { add(CancelDrag{}); }
    // A dragged card hovers a card of this column: records where the dragged
    // card is in it (-1 when not there).
    Q_INVOKABLE int getRankingData(int column);
    // The dragged card was dropped on the card at `target` of the column.
    // False (and nothing sent) when the drop cannot rank.
    Q_INVOKABLE bool dropOnCard(int column, int target, const QString &issueKey);
    Q_INVOKABLE void dropOnStatus(const QString &statusId, const QString &issueId)
    {
        add(ApplyTransition{statusId, issueId});
    }
    // Flips the chip and applies the board's selection.
    Q_INVOKABLE void toggleFilter(int index);
    // The filter dialog's OK: these filter ids are the selection.
    Q_INVOKABLE void applyFilterSelection(const QVariantList &selectedIds);
    Q_INVOKABLE void showFilterDialog();
    // The header's three-dots menu: "Generate QR Code" and "Filter".
    Q_INVOKABLE void openHeaderMenu(QPointF windowPosition, const QString &title);
    // The board's address on the site.
    Q_INVOKABLE QString boardWebLink() const;

    // Stores the selected chips (replacing this board's stored rows) and
    // reloads silently.
    void setSelectedFilter();

    // BoardCardHost
    void hostAddOrRemoveFlag(const QString &issueKey, bool addFlag) override { add(AddOrRemoveFlag{issueKey, addFlag}); }
    void hostApplyRanking(const QString &rankAfterKey, const QString &rankBeforeKey, const QString &issueKey) override
    {
        add(ApplyRanking{rankAfterKey, rankBeforeKey, issueKey});
    }
    void hostDeleteIssue(const QString &issueKey) override { add(DeleteIssue{issueKey}); }
    void hostShowInSecondPane(const QString &issueKey, const QString &issueId) override
    {
        add(SetSecondPane{issueKey, issueId});
    }
    void hostReload() override;

    // The loading indicator: opening gives a handle, closing takes it
    // (closing an unknown or closed handle does nothing). Tests count them.
    using IndicatorHooks = board::IndicatorHooks;
    static void setIndicatorHooksForTests(std::optional<IndicatorHooks> hooks);
    // The page opened for a transition that needs input.
    static QUrl transitionScreen();
    static void setTransitionScreen(QUrl page);
    // The board's data is in its fields, its card models filled.
    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    void filtersChanged();
    void boardChanged();
    void searchTextChanged();
    void dragChanged();
    void selectionChanged();

protected:
    QVariantMap toMap(const BoardScreenState &state) const override;

private:
    using Emit = bloc::Emitter<BoardScreenState>;
    QCoro::Task<> onSetSecondPane(SetSecondPane event, Emit emitter);
    QCoro::Task<> onCancelDrag(CancelDrag event, Emit emitter);
    QCoro::Task<> onClearSearchText(ClearSearchText event, Emit emitter);
    QCoro::Task<> onAddOrRemoveFlag(AddOrRemoveFlag event, Emit emitter);
    QCoro::Task<> onGetRankingData(GetRankingData event, Emit emitter);
    QCoro::Task<> onApplyRanking(ApplyRanking event, Emit emitter);
    QCoro::Task<> onSearchText(SearchText event, Emit emitter);
    QCoro::Task<> onStartDragging(StartDragging event, Emit emitter);
    QCoro::Task<> onDeleteIssue(DeleteIssue event, Emit emitter);
    QCoro::Task<> onApplyTransition(ApplyTransition event, Emit emitter);
    QCoro::Task<> onStopDragging(StopDragging event, Emit emitter);
    QCoro::Task<> onGetBoardData(GetBoardData event, Emit emitter);
    QCoro::Task<> onSortData(SortData event, Emit emitter);
    QCoro::Task<> onFollowIssueChange(FollowIssueChange event, Emit emitter);
    void issueChanged(const orvane::IssueChange &change);
    // The columns and cards of a board answer (the answer becomes the board shown).
    void takeBoard(const models::board_data::AllBoardDataResponse &response);

    QCoro::Task<> runHeaderMenu(QPointF windowPosition, QString title);
    QCoro::Task<> loadFilters(qint64 boardId, quint64 generation);
    QCoro::Task<> persistFilters(qint64 userId, QStringList boardFilterIds, QList<FilterBoardModel> selected,
                                 qint64 boardId, IndicatorHandle indicator);
    // Opens the transition screen; completes when it closes. False when the
    // page is missing from this build (a toast says so).
    QCoro::Task<bool> openTransitionScreen(QString transitionName, QString fieldsJson, QString targetStatusName,
                                           qint64 transitionId);
    BoardScreenLoaded loaded(bool dragging) const;
    void silentReload(IndicatorHandle indicator);
    void refusedAndReload(const QString &message, IndicatorHandle indicator);
    // After a drop's transition got no answer: when its answer was lost, the
    // issue's status is read back, what the site holds is told and the board
    // read again (true); false when the answer was not lost.
    QCoro::Task<bool> toldAfterLostMove(lost_answer::WriteWatch watch, QString issueId, QString statusId,
                                        IndicatorHandle indicator);
    void setDragLayout(bool dragging);

    static IndicatorHandle openIndicator();
    static void closeIndicator(IndicatorHandle handle);

    BoardColumnsModel *m_columns;
    qint64 m_boardId = 0;
    quint64 m_generation = 0;
    quint64 m_revision = 0;
    models::board_data::AllBoardDataResponse m_board;
    bool m_hasBoard = false;
    QVariantMap m_entityData;
    QList<models::board_data::Issue> m_issues;
    QList<models::board_data::Columns> m_boardColumns;
    QHash<QString, QList<BoardCardData>> m_itemsByStatus;
    QList<FilterBoardModel> m_filterModels;
    QList<qint64> m_activeQuickFilterIds;
    bool m_filtersLoaded = false;
    std::optional<BoardSprint> m_selectedSprint;
    QList<BoardSprint> m_sprints;
    std::optional<QString> m_boardProjectKey;
    QString m_searchText;

    QStringList m_transitionTargetStatusIds;
    QHash<QString, QString> m_transitionNames;
    QHash<QString, qint64> m_transitionIds;
    QHash<QString, bool> m_transitionHasView;
    QString m_dragSourceStatusId;
    QString m_draggedIssueKey;
    qint64 m_draggedIssueId = 0;
    int m_draggedItemIndex = -1;
    std::optional<QString> m_secondPaneIssueKey;
    QString m_secondPaneIssueId;
};

} // namespace orvane::board

extern template class orvane::bloc::Bloc<orvane::board::BoardScreenBloc::EventType, orvane::board::BoardScreenBloc::StateType>;
