#pragma once

// The app-wide state holder of a scrum board's backlog: loads the backlog and
// the board's configuration, places every shown issue into the backlog or the
// sprints that list it, builds one list per place (with its header), searches
// the cards, keeps the quick-filter selection, runs the drag cycle (rank within
// a list, move to a sprint or the backlog) and the sprint menu's actions.
// Every change that reaches the site opens the loading indicator and ends with
// a silent reload that closes exactly that indicator.

#include "app/core/bloc/bloc.h"
#include "app/network/board_responses/backlog_data_response.h"
#include "app/screens/board_screen/bloc/board_card_host.h"
#include "app/screens/board_screen/bloc/board_models.h"
#include "app/screens/board_screen/bloc/board_requests.h"

#include <QCoro/QCoroTask>

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::backlog {

using board::BoardCardData;
using board::BoardCardsModel;

// One list of the backlog: the backlog itself (row 0) or one sprint.
struct BacklogListData {
    QString name;       // "Backlog", or the sprint's name capitalised, line breaks as blanks
    QString countText;  // "" for a list without cards (all cards, whatever the search shows)
    std::optional<qint64> sprintId;
    QString dateLine;   // "12/Mar/24 - 26/Mar/24"; "" when the sprint has no start date
    bool active = false; // the sprint's state is "ACTIVE"
    BoardCardsModel *cards = nullptr;
};

class BacklogListsModel : public board::CardListsModel<BacklogListData>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the backlog bloc")
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        CountTextRole,
        CardsRole,
        ShowZonesRole,
        ZonesRole,
        SprintIdRole,
        DateLineRole,
        ActiveRole,
        IsSprintRole,
    };
    using CardListsModel::CardListsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<BacklogListData> &lists() const { return m_lists; }
    void setLists(QList<BacklogListData> lists);
};

// One quick filter chip of the backlog.
struct BacklogFilter {
    qint64 id = 0;
    QString label;
    bool isSelected = false;
    friend bool operator==(const BacklogFilter &, const BacklogFilter &) = default;
};

using board::IndicatorHandle;

// --- events ---
struct GetBacklogBoardData {
    qint64 boardId = 0;
    std::optional<QList<qint64>> selectedFilterIds; // absent: keep the bloc's selection
    bool showLoading = true;
    IndicatorHandle indicator = 0; // what a silent load closes when it ends
    bool closeMenuAtEnd = false;   // the sprint menu still open over the backlog
};
struct SortBacklogData {};
struct SearchBacklogText {};
struct StartBacklogDragging {
    QString issueId;
    QString statusId;
    QString issueKey;
};
struct GetBacklogRankingData {
    QStringList items;
};
struct ApplyBacklogRanking {
    QString rankAfterKey;
    QString rankBeforeKey;
    QString issueKey;
};
struct ApplyBacklogDrag {
    QString issueKey;
    bool addToBacklog = false;
    QString sprintId;
};
struct CancelBacklogDrag {};
struct SetBacklogSecondPane {
    QString issueKey;
    QString issueId;
};
struct AddOrRemoveBacklogFlag {
    QString issueKey;
    bool addFlag = true;
};
struct DeleteBacklogIssue {
    QString issueKey;
};
using BacklogBoardEvent =
    std::variant<SetBacklogSecondPane, CancelBacklogDrag, GetBacklogRankingData, SearchBacklogText,
                 ApplyBacklogRanking, ApplyBacklogDrag, StartBacklogDragging, GetBacklogBoardData, SortBacklogData,
                 AddOrRemoveBacklogFlag, DeleteBacklogIssue>;

// --- states: each carries the number of its emission, so every emit is new ---
struct BacklogBoardInitial {
    quint64 sequence = 0;
    friend bool operator==(const BacklogBoardInitial &, const BacklogBoardInitial &) = default;
};
struct BacklogBoardLoading {
    quint64 sequence = 0;
    friend bool operator==(const BacklogBoardLoading &, const BacklogBoardLoading &) = default;
};
struct BacklogBoardLoaded {
    bool isDragging = false;
    bool showSecondPane = false;
    QString secondPaneIssueKey;
    QString secondPaneIssueId;
    quint64 sequence = 0;
    friend bool operator==(const BacklogBoardLoaded &, const BacklogBoardLoaded &) = default;
};
struct BacklogBoardLoadingError {
    QString message;
    quint64 sequence = 0;
    friend bool operator==(const BacklogBoardLoadingError &, const BacklogBoardLoadingError &) = default;
};
using BacklogBoardState =
    std::variant<BacklogBoardInitial, BacklogBoardLoading, BacklogBoardLoaded, BacklogBoardLoadingError>;

// What the sprint actions need of the application; tests put their own in place.
class SprintActionNavigator
{
public:
    virtual ~SprintActionNavigator() = default;
    // The sprint form in a dialog; completes with its result (nothing when closed).
    virtual QCoro::Task<QVariant> openSprintForm(QVariantMap properties);
    // The yes/no confirmation (the texts are translation keys); true on yes.
    virtual QCoro::Task<bool> confirm(QString title, QString message, QString yesText, QString noText);
    virtual void pushPage(const QUrl &page, const QVariantMap &properties);
    virtual bool copy(const QString &text);
    virtual void toast(const QString &text);
    virtual bool wideWindow() const;
    // A page in a dialog (the QR code).
    virtual QCoro::Task<QVariant> openDialog(QUrl page, QVariantMap properties);
};

// Where each issue of the reply goes: index 0 the backlog, index i+1 sprint i.
// Only an issue the reply marks hidden is left out; one without a "hidden"
// member is shown (as the board does), since a reply that leaves the member
// out would otherwise show an empty backlog and empty sprints though the
// site holds issues. An issue listed by two sprints goes into both; one listed by none
// goes into the backlog. Reply order is kept in every list.
QList<QList<int>> placeBacklogIssues(const QList<models::board_data::Issue> &issues,
                                     const QList<models::backlog::Sprints> &sprints);

class BacklogBoardBloc : public bloc::Bloc<BacklogBoardEvent, BacklogBoardState>, public board::BoardCardHost
{
    Q_OBJECT
    Q_INTERFACES(orvane::board::BoardCardHost)
    QML_ELEMENT
    QML_UNCREATABLE("BacklogBoardBloc comes from the bloc registry")
    Q_PROPERTY(orvane::backlog::BacklogListsModel *lists READ lists CONSTANT)
    Q_PROPERTY(QVariantList filterChips READ filterChips NOTIFY filtersChanged)
    Q_PROPERTY(bool hasFilters READ hasFilters NOTIFY filtersChanged)
    Q_PROPERTY(qint64 boardId READ boardId NOTIFY boardChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString draggedIssueKey READ draggedIssueKey NOTIFY dragChanged)
    Q_PROPERTY(int draggedIndex READ draggedIndex NOTIFY dragChanged)
    Q_PROPERTY(QString selectedIssueKey READ selectedIssueKey NOTIFY selectionChanged)
    Q_PROPERTY(QString firstIssueKey READ firstIssueKey NOTIFY boardChanged)

public:
    explicit BacklogBoardBloc(QObject *parent = nullptr);

    BacklogListsModel *lists() const { return m_lists; }
    QVariantList filterChips() const;
    bool hasFilters() const { return !m_filterModels.isEmpty(); }
    qint64 boardId() const { return m_boardId; }
    QString searchText() const { return m_searchText; }
    QString draggedIssueKey() const { return m_draggedIssueKey; }
    int draggedIndex() const { return m_draggedIndex; }
    QString selectedIssueKey() const { return m_secondPaneIssueKey; }
    QString firstIssueKey() const;
    QList<qint64> selectedFilterIds() const { return m_selectedFilterIds.value(m_boardId); }
    const QList<models::backlog::Sprints> &sprints() const { return m_sprints; }
    quint64 loads() const { return m_loads; }

    // --- for views ---
    // No selection given: the bloc keeps its own.
    Q_INVOKABLE void getBacklogData(qint64 boardId, bool showLoading = true);
    // The loading indicator, then a silent load (after the sprint form).
    Q_INVOKABLE void reloadWithIndicator();
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void startDragging(const QString &issueId, const QString &statusId, const QString &issueKey)
    {
        add(StartBacklogDragging{issueId, statusId, issueKey});
    }
    Q_INVOKABLE void cancelDrag() { add(CancelBacklogDrag{}); }
    // A dragged card hovers a card of this list: where the dragged card is in
    // it (-1 when not there).
    Q_INVOKABLE int getRankingData(int list);
    // The dragged card was dropped on the card at `target` of the list; false
    // (and nothing sent) when the drop cannot rank.
    Q_INVOKABLE bool dropOnCard(int list, int target, const QString &issueKey);
    // The sprint drop target: the backlog ("null" sprint) or a sprint.
    Q_INVOKABLE void applyBacklogDrag(const QString &issueKey, bool addToBacklog, const QString &sprintId)
    {
        add(ApplyBacklogDrag{issueKey, addToBacklog, sprintId});
    }
    Q_INVOKABLE void setSecondPane(const QString &issueKey, const QString &issueId)
    {
        add(SetBacklogSecondPane{issueKey, issueId});
    }
    Q_INVOKABLE void toggleFilter(int index);
    Q_INVOKABLE void applyFilterSelection(const QVariantList &selectedIds);
    Q_INVOKABLE void showFilterDialog();
    // The backlog's address on the site; "" on Cloud without any issue to
    // name the project.
    Q_INVOKABLE QString backlogWebLink() const;
    // The sprint form in create mode; the backlog reloads when it closes.
    Q_INVOKABLE void openCreateSprint();
    // The backlog's address as a QR code.
    Q_INVOKABLE void openBacklogQrCode(const QString &title);
    // The six entries of a sprint's menu: {key, title, icon}.
    Q_INVOKABLE QVariantList sprintMenuEntries() const;
    // Runs a menu entry for the sprint at `sprintIndex` of the reply's sprints.
    // The menu listens to closeSprintMenu, which each action sends when it is
    // done with the menu.
    Q_INVOKABLE void runSprintAction(const QString &action, int sprintIndex);

    // BoardCardHost
    void hostAddOrRemoveFlag(const QString &issueKey, bool addFlag) override
    {
        add(AddOrRemoveBacklogFlag{issueKey, addFlag});
    }
    void hostApplyRanking(const QString &rankAfterKey, const QString &rankBeforeKey, const QString &issueKey) override
    {
        add(ApplyBacklogRanking{rankAfterKey, rankBeforeKey, issueKey});
    }
    void hostDeleteIssue(const QString &issueKey) override { add(DeleteBacklogIssue{issueKey}); }
    void hostShowInSecondPane(const QString &issueKey, const QString &issueId) override
    {
        add(SetBacklogSecondPane{issueKey, issueId});
    }
    void hostReload() override { reloadWithIndicator(); }

    QCoro::Task<> sprintAction(QString action, int sprintIndex);

    // The first character upper-cased, the rest lower-cased ("" stays "").
    static QString capitalizeString(const QString &text);
    // The text before the first blank.
    static QString formatDate(const QString &text);

    using IndicatorHooks = board::IndicatorHooks;
    static void setIndicatorHooksForTests(std::optional<IndicatorHooks> hooks);
    static void setNavigatorForTests(SprintActionNavigator *navigator);
    static QUrl sprintForm();

Q_SIGNALS:
    void filtersChanged();
    void boardChanged();
    void searchTextChanged();
    void dragChanged();
    void selectionChanged();
    void closeSprintMenu();

protected:
    QVariantMap toMap(const BacklogBoardState &state) const override;

private:
    using Emit = bloc::Emitter<BacklogBoardState>;
    QCoro::Task<> onSetSecondPane(SetBacklogSecondPane event, Emit emitter);
    QCoro::Task<> onCancelDrag(CancelBacklogDrag event, Emit emitter);
    QCoro::Task<> onGetRankingData(GetBacklogRankingData event, Emit emitter);
    QCoro::Task<> onSearch(SearchBacklogText event, Emit emitter);
    QCoro::Task<> onApplyRanking(ApplyBacklogRanking event, Emit emitter);
    QCoro::Task<> onApplyDrag(ApplyBacklogDrag event, Emit emitter);
    QCoro::Task<> onStartDragging(StartBacklogDragging event, Emit emitter);
    QCoro::Task<> onGetData(GetBacklogBoardData event, Emit emitter);
    QCoro::Task<> onSort(SortBacklogData event, Emit emitter);
    QCoro::Task<> onFlag(AddOrRemoveBacklogFlag event, Emit emitter);
    QCoro::Task<> onDelete(DeleteBacklogIssue event, Emit emitter);

    QCoro::Task<> createSprint();
    QCoro::Task<> startSprint(models::backlog::Sprints sprint);
    QCoro::Task<> editSprint(models::backlog::Sprints sprint);
    QCoro::Task<> deleteSprint(models::backlog::Sprints sprint);
    QVariantMap formProperties(const models::backlog::Sprints &sprint, bool start) const;

    void setSelectedFilter();
    void silentReload(IndicatorHandle indicator, bool closeMenuAtEnd = false);
    BacklogBoardLoaded loaded(bool dragging, bool secondPane = false) const;
    quint64 nextSequence() const { return ++const_cast<BacklogBoardBloc *>(this)->m_sequence; }
    QList<QStringList> listKeys() const;

    static IndicatorHandle openIndicator();
    static void closeIndicator(IndicatorHandle handle);
    static SprintActionNavigator &navigator();

    BacklogListsModel *m_lists;
    qint64 m_boardId = 0;
    quint64 m_generation = 0;
    quint64 m_sequence = 0;
    quint64 m_loads = 0;
    bool m_cloud = false;
    std::optional<models::backlog::BacklogDataResponse> m_backlogData;
    QVariantMap m_entityData;
    QList<models::board_data::Issue> m_issues;
    QList<models::backlog::Sprints> m_sprints;
    // The cards of each list as built, before any search ("backlog", or the sprint id).
    QList<QList<BoardCardData>> m_itemsByList;
    QList<BacklogFilter> m_filterModels;
    // The chosen quick filters of each board.
    QHash<qint64, QList<qint64>> m_selectedFilterIds;
    QString m_searchText;
    QString m_draggedIssueKey;
    QString m_draggedIssueId;
    int m_draggedIndex = -1;
    QStringList m_rankingItems;
    QString m_secondPaneIssueKey;
    QString m_secondPaneIssueId;
};

} // namespace orvane::backlog

extern template class orvane::bloc::Bloc<orvane::backlog::BacklogBoardBloc::EventType, orvane::backlog::BacklogBoardBloc::StateType>;
