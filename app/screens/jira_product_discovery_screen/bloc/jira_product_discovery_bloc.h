#pragma once

// The bloc of one open Product Discovery project: it loads the project in two
// waves of parallel requests and then its ideas, builds the cards, applies the
// current view's filter, sort and grouping, saves views, creates views and
// sections, archives and restores ideas and starts the status editor. Its
// working state is `board()`, which the board modules and the sheets read and
// change before they raise FilterFieldsJiraProductDiscovery. A screen owns
// one bloc; a new screen comes with a new bloc.

#include "app/core/bloc/bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_event.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_state.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"
#include "app/screens/jira_product_discovery_screen/bloc/utilities_bloc/jpd_utilities.h"

#include <QDateTime>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::jpd_screen {

// The user-visible texts of the bloc, translated.
struct JpdBlocTexts {
    JpdChipTexts chips;
    GroupTexts groups;
    QString defaultTitle = QStringLiteral("Jira Product Discovery");
    QString archived = QStringLiteral(" has been archived successfully");
    QString restored = QStringLiteral(" has been restored successfully");
    QString requestFailed = QStringLiteral("The request failed");
    QString archiveFieldsFailed = QStringLiteral("Jira did not update the idea's archive fields: ");
    QString archiveRequestFailed = QStringLiteral("Product Discovery did not archive the idea: ");
    QString restoreRequestFailed = QStringLiteral("Product Discovery did not restore the idea: ");
    QString siteUnknown = QStringLiteral("the site's cloud id is not known");
    QString noArchiveFields =
        QStringLiteral("This project has no archive fields (Archived with a \"Yes\" option, Archived by, Archived on), so its ideas cannot be archived.");
    QString viewNotSaved = QStringLiteral("The view could not be saved: ");
    QString viewNotRenamed = QStringLiteral("The name could not be changed: ");
    QString viewNotCreated = QStringLiteral("The view could not be created: ");
    QString sectionNotCreated = QStringLiteral("The section could not be created: ");

    // The texts of the current language.
    static JpdBlocTexts localized();
};

// What the bloc reaches outside itself; each member has a working default.
struct JpdBlocServices {
    std::shared_ptr<JpdFlows> flows;            // default: the app's registered flows
    std::function<QDateTime()> now;             // default: the system clock
    std::function<void(QString)> showToast;     // default: the app's toast
    std::optional<JpdBlocTexts> texts;          // default: JpdBlocTexts::localized()
};

// The cards whose idea key the text contains or whose summary contains the
// text, both lower-cased, in their order; every card for the empty text. A
// card without a key matches by its summary only.
QList<CardPtr> searchCards(const QList<CardPtr> &cards, const QString &text);

// The side panel that is open; at most one at a time.
enum class JpdSidePanel { None, Filter, Sort, GroupBy, Fields };

class JpdSidePanels;
class JpdViewPicker;

class JiraProductDiscoveryBloc : public bloc::Bloc<JiraProductDiscoveryEvent, JiraProductDiscoveryState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isProjectLoaded READ isProjectLoaded NOTIFY projectLoadedChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(int numberOfPinnedFields READ numberOfPinnedFields NOTIFY numberOfPinnedFieldsChanged)
    Q_PROPERTY(qreal shortestSide READ shortestSide WRITE setShortestSide NOTIFY shortestSideChanged)
    Q_PROPERTY(bool autoSaveEnabled READ autoSaveEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool canManageViews READ canManageViews NOTIFY stateChanged)
    Q_PROPERTY(QString projectTitle READ projectTitle NOTIFY stateChanged)
    // The sheets' frame (JpdSidePanels) and the view picker (JpdViewPicker).
    Q_PROPERTY(QObject *panels READ panelsObject CONSTANT)
    Q_PROPERTY(QObject *viewPicker READ viewPickerObject CONSTANT)
public:
    explicit JiraProductDiscoveryBloc(QObject *parent = nullptr);
    explicit JiraProductDiscoveryBloc(JpdBlocServices services, QObject *parent = nullptr);
    ~JiraProductDiscoveryBloc() override;

    // ---- the working state ----
    JpdBoardState &board() { return m_board; }
    const JpdBoardState &board() const { return m_board; }
    const QList<JpdFilterChip> &filterChips() const { return m_filterChips; }
    const JpdBlocTexts &texts() const { return m_texts; }

    bool isProjectLoaded() const { return m_isProjectLoaded; }
    QString projectTitle() const { return m_projectTitle; }
    QString searchText() const { return m_searchText; }
    // Sets the text SearchForIdea reads (the screen's search field).
    void setSearchText(const QString &text);
    int numberOfPinnedFields() const { return m_board.numberOfPinnedFields; }
    qreal shortestSide() const { return m_shortestSide; }
    void setShortestSide(qreal side);
    bool isWide() const { return m_shortestSide > 600; }
    bool autoSaveEnabled() const;
    bool canManageViews() const;

    JpdSidePanels *panels() const { return m_panels; }
    JpdViewPicker *viewPicker() const { return m_viewPicker; }
    QObject *panelsObject() const;
    QObject *viewPickerObject() const;

    JpdSidePanel sidePanel() const { return m_sidePanel; }
    // Opens one side panel (closing any other) or none.
    void setSidePanel(JpdSidePanel panel) { m_sidePanel = panel; }
    bool isIdeaDetailsOpen() const { return m_ideaDetailsOpen; }
    QString openIdeaKey() const { return m_openIdeaKey; }
    // The idea details flow marks the overlay open (with its idea) and closed.
    void setIdeaDetails(bool open, const QString &ideaKey = {});

    // ---- operations the modules and sheets use ----

    // shownCards and groupByContainers from searchedCards and the view's choices.
    void applyFilteringSortingAndGroupingBy();
    // The update of the current view; none without a current view.
    std::optional<json::JsonValue> getGraphQLData(std::optional<QString> name = std::nullopt,
                                                  std::optional<QString> emoji = std::nullopt) const;
    // The update of `view` from its own members and the board's fields,
    // filters, sort and grouping.
    json::JsonValue payloadOf(const polaris::Views &view, std::optional<QString> name = std::nullopt,
                              std::optional<QString> emoji = std::nullopt) const;
    // The filter entry of the update for one filtering field.
    json::JsonValue getFiltersToUpdateView(const JiraProductDiscoveryField &field) const;
    // Sends a view update without waiting for it. Updates of one view go out
    // one at a time; a newer payload replaces one still waiting.
    void updateView(json::JsonValue payload, std::shared_ptr<polaris::Views> view = nullptr);
    // Publishes the count (numberOfPinnedFieldsChanged), then keeps it.
    void updateVariable(int count);
    // Loads the project: configuration, then the ideas.
    QCoro::Task<> getData(qint64 projectId);

    // ---- QML entries ----
    Q_INVOKABLE void load(qint64 projectId, const QString &projectTitle);
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void toggleAutoSave() { add(ToggleAutoEnableSave{}); }
    Q_INVOKABLE void refreshBoard() { add(FilterFieldsJiraProductDiscovery{}); }
    Q_INVOKABLE void archiveIdea(const QString &key) { add(ArchiveIdea{key}); }
    Q_INVOKABLE void unarchiveIdea(const QString &key) { add(UnarchiveIdea{key}); }
    Q_INVOKABLE void editStatus(const QString &key) { add(EditStatus{key}); }
    Q_INVOKABLE void showCardOptions(const QString &key) { add(ShowCardOptions{key}); }
    Q_INVOKABLE void openIssueDetails(const QString &key, bool openInsights);
    Q_INVOKABLE void savePinnedFields(int count);
    // Runs the flow of a header chip (its position in filterChips()).
    Q_INVOKABLE void tapChip(int index);

Q_SIGNALS:
    void projectLoadedChanged();
    void searchTextChanged();
    void numberOfPinnedFieldsChanged(int count);
    void shortestSideChanged();

protected:
    QVariantMap toMap(const JiraProductDiscoveryState &state) const override;

private:
    using EmitterT = bloc::Emitter<JiraProductDiscoveryState>;

    void registerHandlers();
    JiraProductDiscoveryLoadedState loaded(std::optional<bool> isUpdatingView = std::nullopt) const;
    void refreshChips(bool isLoading = false);
    QCoro::Task<> runFlow(JpdFlowRequest request);
    void writeChoicesIntoView();

    // Handlers, in registration order.
    QCoro::Task<> onToggleAutoEnableSave(ToggleAutoEnableSave e, EmitterT emitter);
    QCoro::Task<> onChangeView(ChangeView e, EmitterT emitter);
    QCoro::Task<> onEditJPDIssue(EditJPDIssue e, EmitterT emitter);
    QCoro::Task<> onFilterFields(FilterFieldsJiraProductDiscovery e, EmitterT emitter);
    QCoro::Task<> onLoad(LoadJiraProductDiscovery e, EmitterT emitter);
    QCoro::Task<> onShowCardOptions(ShowCardOptions e, EmitterT emitter);
    QCoro::Task<> onArchiveIdea(ArchiveIdea e, EmitterT emitter);
    QCoro::Task<> onUnarchiveIdea(UnarchiveIdea e, EmitterT emitter);
    QCoro::Task<> onSearchForIdea(SearchForIdea e, EmitterT emitter);
    QCoro::Task<> onEditStatus(EditStatus e, EmitterT emitter);
    QCoro::Task<> onOpenIssueDetails(OpenIssueDetails e, EmitterT emitter);
    QCoro::Task<> onCreateNewView(CreateNewView e, EmitterT emitter);
    QCoro::Task<> onEditView(EditView e, EmitterT emitter);
    QCoro::Task<> onSaveJpdNumberOfPinnedFields(SaveJpdNumberOfPinnedFields e, EmitterT emitter);

    // The load (views_bloc_extension / get_data_bloc_extension).
    QCoro::Task<> getJiraPolarisProjectConfigurationFunc(qint64 projectId, quint64 generation);
    QCoro::Task<> getMainData(qint64 projectId, quint64 generation);
    QCoro::Task<> loadStatusCategories(quint64 generation);
    QCoro::Task<> loadPermissions(qint64 projectId, quint64 generation);
    QCoro::Task<> loadTenantInfo(quint64 generation);
    QCoro::Task<> loadProjectFields(qint64 projectId, quint64 generation);
    QCoro::Task<> loadInsights(qint64 projectId, QString siteAri, quint64 generation);
    QCoro::Task<> loadDeliveryData(qint64 projectId, quint64 generation);
    QCoro::Task<> loadPlays(qint64 projectId, QString siteAri, quint64 generation);
    QCoro::Task<> loadConfiguration(qint64 projectId, QString siteAri, quint64 generation);
    bool isCurrentLoad(quint64 generation) const { return generation == m_loadGeneration; }

    // Archive and restore (idea actions).
    QCoro::Task<> changeArchiveState(QString ideaKey, bool archive, EmitterT emitter);
    // Reads the idea's archive field from the site into the local idea.
    QCoro::Task<> reloadArchiveState(QString ideaKey);
    // A view edit: configures the board for the target, sends its update and,
    // once the site has taken it, changes every copy of the view locally (a
    // refusal is shown after `refusedText` and leaves the view as it was),
    // then configures the board for the current view again.
    QCoro::Task<> editTargetView(std::shared_ptr<polaris::Views> target, std::optional<QString> name,
                                 std::optional<QString> emoji, std::function<void(polaris::Views &)> change,
                                 QString refusedText);
    // View saves, one at a time per view.
    QCoro::Task<> sendViewUpdates(QString viewId);

    JpdBlocServices m_services;
    JpdBlocTexts m_texts;
    JpdBoardState m_board;
    QList<JpdFilterChip> m_filterChips;
    bool m_isProjectLoaded = false;
    QString m_projectTitle;
    QString m_searchText;
    qreal m_shortestSide = 0;
    JpdSidePanel m_sidePanel = JpdSidePanel::None;
    JpdSidePanels *m_panels = nullptr;
    JpdViewPicker *m_viewPicker = nullptr;
    bool m_ideaDetailsOpen = false;
    QString m_openIdeaKey;
    quint64 m_loadGeneration = 0;
    struct PendingSaves {
        bool sending = false;
        std::optional<json::JsonValue> waiting;
    };
    QHash<QString, PendingSaves> m_viewSaves;
};

} // namespace orvane::jpd_screen

extern template class orvane::bloc::Bloc<orvane::jpd_screen::JiraProductDiscoveryBloc::EventType, orvane::jpd_screen::JiraProductDiscoveryBloc::StateType>;
