#pragma once

// Usage events. Screens and main buttons name an AnalyticsEventKey and hand it
// with a map of properties to AnalyticsManager::logEvent, which passes the
// event to every registered sink. No sink is registered in this application,
// so logging an event sends nothing anywhere.

#include "app/analytics/analytics_types.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace orvane {

namespace AnalyticsEventKeyNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AnalyticsEventKey)

enum class AnalyticsEventKey {
    // Keys named by the common rule: "vlm_" and the key in snake case.
    credentialPage,
    greetingPage,
    attachmentFab,
    attachmentTakeVideo,
    attachmentRecordStart,
    attachmentRecordPause,
    attachmentRecordResume,
    attachmentRecordDone,
    attachmentRecordDiscard,
    attachmentRecordPlayPause,
    attachmentRecordPlayResume,
    AttachmentAttachPhoto,
    attachmentSelectVideo,
    attachmentAttachFile,
    attachmentUpload,
    attachmentCancel,
    issueListPage,
    SearchPage,
    createPage,
    notificationPage,
    settingsPage,
    aboutPage,
    editProfilePage,
    manageAccountsPage,
    updateProfileButton,
    boardListPage,
    boardViewPage,
    dashboardListPage,
    dashboardWebViewPage,
    editPage,
    filterListPage,
    editFilterPage,
    insightDetailsPage,
    historyPage,
    issueLinkPage,
    projectPage,
    transitionPage,
    addCommentButton,
    editCommentButton,
    deleteCommentButton,
    topNavigationSearchButton,
    reportedByMeBottomSheetButton,
    watchedByMeBottomSheetButton,
    boardsBottomSheetButton,
    projectBottomSheetButton,
    filterBottomSheetButton,
    searchPageAdvancedSearchTab,
    elementConnectCreatePageField,
    addCommentButtonInternal,
    transition,
    assetsBottomSheetButton,
    assetsCreateScreen,
    assetsObjectClick,
    assetsGlobalSearchObjectTypeClick,
    assetsObjectTypeClick,
    assetsCreateScreenCreateButton,
    assetsEditScreen,
    assetsEditScreenEditButton,
    assetDetailsFilterClick,
    certificateManagerCreateCertificateButton,
    certificateManagerEditCertificateButton,
    certificateManagerPickCertificate,
    certificateManagerUnlinkingCertificate,
    certificateManagerLinkingCertificate,
    certificateManagerLoginUnlinkingCertificate,
    certificateManagerLoginLinkingCertificate,
    openApplicationMap,
    jpdCreateIdea,
    jpdEditIdea,
    jpdEditStatus,
    jpdFiltering,
    jpdGrouping,
    jpdIdeaDetails,
    jpdCardConfiguration,
    jpdViews,
    jpdCardOptions,
    tempoListMode,
    tempoBoardMode,
    tempoSubmitTimesheet,
    chatWithAiScreenSummarizeTicket,
    chatWithAiScreenEnhanceDescription,
    chatWithAiScreenGenerateComment,
    chatWithAiScreenCopyResponse,
    chatWithAiScreenEditDescription,
    chatWithAiScreenAddComment,
    chatWithAiScreenResetConversation,
    chatWithAiScreenSendButton,
    chatWithAiScreenStopMessage,
    chatWithAiScreenRegenerateResponse,
    // Keys with names of their own.
    basicLoginButton,
    ssoLoginButton,
    credentialScreenLoaded,
    credentialsLoginButton,
    attachmentsTakePhoto,
    greetingPageDashboard,
    greetingPageTempo,
    greetingPageAssets,
    greetingPageBoards,
    greetingPageProjects,
    greetingPageFilters,
    greetingPageSkip,
    homepage,
    searchPageSearchButton,
    languagesPage,
    chanePasswordPage,
    commentPage,
    howToLogin,
    workLogDelete,
    workLogEdit,
    notAbleToLogin,
    credentialPageHowToLogin,
    assignToMeBottomSheetButton,
    recentlyViewedByMeBottomSheetButton,
    dashboardsBottomSheetButton,
    searchPageIssueSearchTab,
    searchPageAddAnotherField,
    insightFieldCreatePageField,
    linkedIssuesCreatePageField,
    multiLevelsCascadeCreatePageField,
    vLinksCreatePageField,
    assetsQRScan,
    objectSchemasSearchButton,
    objectTypesSearchButton,
    objectSchemaItemClick,
    assetsObjectsListFilterClick,
    assetsAdvancedAqlBottomSheet,
    assetsReferencedObjectClick,
    assetsLinkedIssueClick,
    assetsAddComment,
    assetsActivitiesScrollDownButton,
    certificateManagerOpenedCertificatesListBottomsheet,
    certificateManagerOpenedAddCertificateBottomsheet,
    certificateManagerOpenedEditCertificateBottomsheet,
    certificateManagerDeletedCertificate,
    contactSupportByEmailButton,
    getCurrentLocation,
    addASelectedLocationFromAppMap,
    openDeviceMap,
    openDeviceMapError,
    tempo,
    tempoLogtime,
    tempoPlantime,
    tempoMoveworklog,
    jpdFields,
    // Keys of events no screen reports at present.
    welcomePageTab0,
    welcomePageTab1,
    welcomePageTab2,
    welcomePageTab3,
    welcomePageTab4,
    welcomePageSkip,
    welcomePageLetStart,
    attachmentIssueDialog,
    attachmentIssueMoreAction,
    attachmentIssueDetailsSection,
    attachmentFabMore,
    welcomePage,
    homePageSettingsPage,
    issueDetailsPage,
    addEventPage,
    logWorkPage,
    remoteLinksPage,
    tempoFieldPage,
    issueListPageQueue,
    addCommentCannedResponse,
    assignUser,
    logWork,
    viewLogWork,
    viewLogWorkFab,
    deleteRemoteLink,
    createSubtask,
    createLinkedIssue,
    createNewIssue,
    watchIssueScreen,
    watch,
    unwatch,
    addVote,
    listReporterIssue,
    linkIssue,
    desktopView,
    history,
    deleteAction,
    assetsObjectsListSearchButton,
    getSelectedLocationButton,
    jpdSorting,
    tempoTimeSheets,
    chatWithAiScreenOpenDialog,
};
Q_ENUM_NS(AnalyticsEventKey)

} // namespace AnalyticsEventKeyNs

using AnalyticsEventKey = AnalyticsEventKeyNs::AnalyticsEventKey;

// Turns an event key into the event name an analytics service receives.
class AnalyticsEventsKeyManager
{
public:
    static const AnalyticsEventsKeyManager &instance();

    // The event name of `key` from a fixed table ("vlm_search_page" for
    // SearchPage); empty only for a number that names no key.
    QString stringRepresentation(AnalyticsEventKey key) const;

private:
    AnalyticsEventsKeyManager() = default;
};

// Hands events to the registered sinks, in registration order. It neither
// waits for a sink nor reports a sink's outcome.
class AnalyticsManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AnalyticsManager *instance();
    static AnalyticsManager *create(QQmlEngine *, QJSEngine *);

    // Every sink receives the event's name and the caller's own map, which a
    // sink may add to ("brandKey"). With no sink it does nothing.
    void logEvent(AnalyticsEventKey key, QVariantMap &properties);
    void logEvent(AnalyticsEventKey key, QVariantMap &&properties = {});

    // For views: the key by its name ("SearchPage", "credentialPage"). An
    // unknown name is reported in the log and nothing else happens.
    Q_INVOKABLE void logEvent(const QString &keyName, QVariantMap properties = {});

    // Adds a sink at the end of the list. Nothing in this application adds one.
    void addSink(std::shared_ptr<AnalyticsTypes> sink);
    // Drops every sink (tests).
    void clearSinks();
    std::size_t sinkCount() const { return m_sinks.size(); }

private:
    explicit AnalyticsManager(QObject *parent = nullptr);
    std::vector<std::shared_ptr<AnalyticsTypes>> m_sinks;
};

} // namespace orvane
