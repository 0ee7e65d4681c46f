/*
 * Turns usage-event keys into fixed event names and passes them, with a property map, to a list of
 * sinks. A view calls the text overload of logEvent, which looks the key up by name and goes on to
 * the enum overload; C++ code can enter there directly. That overload asks
 * AnalyticsEventsKeyManager for the name and calls the sinks one after another on the caller's
 * thread. Both classes are reached through one shared instance, so C++ and QML work with the same
 * sink list.
 */
#include "app/analytics/analytics_manager.h"

#include "app/enum/enum_text.h"

#include <QJSEngine>
#include <QLoggingCategory>

// Defined at global scope because mix_panel_analytics_types.cpp declares the same category outside
// the namespace; moved into orvane, that declaration would find no definition at link time.
Q_LOGGING_CATEGORY(lcAnalytics, "orvane.analytics")

using namespace Qt::Literals::StringLiterals;

namespace orvane {

const AnalyticsEventsKeyManager &AnalyticsEventsKeyManager::instance()
{
    // Built on the first call, which C++ guards against two threads arriving at once. The
    // constructor is private, so callers share this object by reference; it carries no state of
    // its own.
    static const AnalyticsEventsKeyManager manager;
    return manager;
}

// Maps each enumerator by an explicit case, not by deriving the name from the enumerator's
// spelling, since many names further down depart from the pattern. Receivers see only the returned
// text: an enumerator can be renamed without changing the event, while views that pass the old key
// name would then be reported as unknown.
QString AnalyticsEventsKeyManager::stringRepresentation(AnalyticsEventKey key) const
{
    // There is no default label, so a compiler with switch warnings on can point out an enumerator
    // added in the header without a case here. A default would silence that.
    switch (key) {
    case AnalyticsEventKey::credentialPage:
        return u"vlm_credential_page"_s;
    case AnalyticsEventKey::greetingPage:
        return u"vlm_greeting_page"_s;
    case AnalyticsEventKey::attachmentFab:
        return u"vlm_attachment_fab"_s;
    case AnalyticsEventKey::attachmentTakeVideo:
        return u"vlm_attachment_take_video"_s;
    case AnalyticsEventKey::attachmentRecordStart:
        return u"vlm_attachment_record_start"_s;
    case AnalyticsEventKey::attachmentRecordPause:
        return u"vlm_attachment_record_pause"_s;
    case AnalyticsEventKey::attachmentRecordResume:
        return u"vlm_attachment_record_resume"_s;
    case AnalyticsEventKey::attachmentRecordDone:
        return u"vlm_attachment_record_done"_s;
    case AnalyticsEventKey::attachmentRecordDiscard:
        return u"vlm_attachment_record_discard"_s;
    case AnalyticsEventKey::attachmentRecordPlayPause:
        return u"vlm_attachment_record_play_pause"_s;
    case AnalyticsEventKey::attachmentRecordPlayResume:
        return u"vlm_attachment_record_play_resume"_s;
    case AnalyticsEventKey::AttachmentAttachPhoto:
        return u"vlm_attachment_attach_photo"_s;
    case AnalyticsEventKey::attachmentSelectVideo:
        return u"vlm_attachment_select_video"_s;
    case AnalyticsEventKey::attachmentAttachFile:
        return u"vlm_attachment_attach_file"_s;
    case AnalyticsEventKey::attachmentUpload:
        return u"vlm_attachment_upload"_s;
    case AnalyticsEventKey::attachmentCancel:
        return u"vlm_attachment_cancel"_s;
    case AnalyticsEventKey::issueListPage:
        return u"vlm_issue_list_page"_s;
    case AnalyticsEventKey::SearchPage:
        return u"vlm_search_page"_s;
    case AnalyticsEventKey::createPage:
        return u"vlm_create_page"_s;
    case AnalyticsEventKey::notificationPage:
        return u"vlm_notification_page"_s;
    case AnalyticsEventKey::settingsPage:
        return u"vlm_settings_page"_s;
    case AnalyticsEventKey::aboutPage:
        return u"vlm_about_page"_s;
    case AnalyticsEventKey::editProfilePage:
        return u"vlm_edit_profile_page"_s;
    case AnalyticsEventKey::manageAccountsPage:
        return u"vlm_manage_accounts_page"_s;
    case AnalyticsEventKey::updateProfileButton:
        return u"vlm_update_profile_button"_s;
    case AnalyticsEventKey::boardListPage:
        return u"vlm_board_list_page"_s;
    case AnalyticsEventKey::boardViewPage:
        return u"vlm_board_view_page"_s;
    case AnalyticsEventKey::dashboardListPage:
        return u"vlm_dashboard_list_page"_s;
    case AnalyticsEventKey::dashboardWebViewPage:
        return u"vlm_dashboard_web_view_page"_s;
    case AnalyticsEventKey::editPage:
        return u"vlm_edit_page"_s;
    case AnalyticsEventKey::filterListPage:
        return u"vlm_filter_list_page"_s;
    case AnalyticsEventKey::editFilterPage:
        return u"vlm_edit_filter_page"_s;
    case AnalyticsEventKey::insightDetailsPage:
        return u"vlm_insight_details_page"_s;
    case AnalyticsEventKey::historyPage:
        return u"vlm_history_page"_s;
    case AnalyticsEventKey::issueLinkPage:
        return u"vlm_issue_link_page"_s;
    case AnalyticsEventKey::projectPage:
        return u"vlm_project_page"_s;
    case AnalyticsEventKey::transitionPage:
        return u"vlm_transition_page"_s;
    case AnalyticsEventKey::addCommentButton:
        return u"vlm_add_comment_button"_s;
    case AnalyticsEventKey::editCommentButton:
        return u"vlm_edit_comment_button"_s;
    case AnalyticsEventKey::deleteCommentButton:
        return u"vlm_delete_comment_button"_s;
    case AnalyticsEventKey::topNavigationSearchButton:
        return u"vlm_top_navigation_search_button"_s;
    case AnalyticsEventKey::reportedByMeBottomSheetButton:
        return u"vlm_reported_by_me_bottom_sheet_button"_s;
    case AnalyticsEventKey::watchedByMeBottomSheetButton:
        return u"vlm_watched_by_me_bottom_sheet_button"_s;
    case AnalyticsEventKey::boardsBottomSheetButton:
        return u"vlm_boards_bottom_sheet_button"_s;
    case AnalyticsEventKey::projectBottomSheetButton:
        return u"vlm_project_bottom_sheet_button"_s;
    case AnalyticsEventKey::filterBottomSheetButton:
        return u"vlm_filter_bottom_sheet_button"_s;
    case AnalyticsEventKey::searchPageAdvancedSearchTab:
        return u"vlm_search_page_advanced_search_tab"_s;
    case AnalyticsEventKey::elementConnectCreatePageField:
        return u"vlm_element_connect_create_page_field"_s;
    case AnalyticsEventKey::addCommentButtonInternal:
        return u"vlm_add_comment_button_internal"_s;
    case AnalyticsEventKey::transition:
        return u"vlm_transition"_s;
    case AnalyticsEventKey::assetsBottomSheetButton:
        return u"vlm_assets_bottom_sheet_button"_s;
    case AnalyticsEventKey::assetsCreateScreen:
        return u"vlm_assets_create_screen"_s;
    case AnalyticsEventKey::assetsObjectClick:
        return u"vlm_assets_object_click"_s;
    case AnalyticsEventKey::assetsGlobalSearchObjectTypeClick:
        return u"vlm_assets_global_search_object_type_click"_s;
    case AnalyticsEventKey::assetsObjectTypeClick:
        return u"vlm_assets_object_type_click"_s;
    case AnalyticsEventKey::assetsCreateScreenCreateButton:
        return u"vlm_assets_create_screen_create_button"_s;
    case AnalyticsEventKey::assetsEditScreen:
        return u"vlm_assets_edit_screen"_s;
    case AnalyticsEventKey::assetsEditScreenEditButton:
        return u"vlm_assets_edit_screen_edit_button"_s;
    case AnalyticsEventKey::assetDetailsFilterClick:
        return u"vlm_asset_details_filter_click"_s;
    case AnalyticsEventKey::certificateManagerCreateCertificateButton:
        return u"vlm_certificate_manager_create_certificate_button"_s;
    case AnalyticsEventKey::certificateManagerEditCertificateButton:
        return u"vlm_certificate_manager_edit_certificate_button"_s;
    case AnalyticsEventKey::certificateManagerPickCertificate:
        return u"vlm_certificate_manager_pick_certificate"_s;
    // The Login variants below insert login before the action:
    // vlm_certificate_manager_unlinking_certificate against
    // vlm_certificate_manager_login_unlinking_certificate. Neither is a prefix of the other, so
    // the two can be filtered apart.
    case AnalyticsEventKey::certificateManagerUnlinkingCertificate:
        return u"vlm_certificate_manager_unlinking_certificate"_s;
    case AnalyticsEventKey::certificateManagerLinkingCertificate:
        return u"vlm_certificate_manager_linking_certificate"_s;
    case AnalyticsEventKey::certificateManagerLoginUnlinkingCertificate:
        return u"vlm_certificate_manager_login_unlinking_certificate"_s;
    case AnalyticsEventKey::certificateManagerLoginLinkingCertificate:
        return u"vlm_certificate_manager_login_linking_certificate"_s;
    case AnalyticsEventKey::openApplicationMap:
        return u"vlm_open_application_map"_s;
    // Names for the jpd keys begin with vlm_jpd_, including jpdFields and jpdSorting, whose cases
    // come much later, so a prefix filter collects the whole group.
    case AnalyticsEventKey::jpdCreateIdea:
        return u"vlm_jpd_create_idea"_s;
    case AnalyticsEventKey::jpdEditIdea:
        return u"vlm_jpd_edit_idea"_s;
    case AnalyticsEventKey::jpdEditStatus:
        return u"vlm_jpd_edit_status"_s;
    case AnalyticsEventKey::jpdFiltering:
        return u"vlm_jpd_filtering"_s;
    case AnalyticsEventKey::jpdGrouping:
        return u"vlm_jpd_grouping"_s;
    case AnalyticsEventKey::jpdIdeaDetails:
        return u"vlm_jpd_idea_details"_s;
    case AnalyticsEventKey::jpdCardConfiguration:
        return u"vlm_jpd_card_configuration"_s;
    case AnalyticsEventKey::jpdViews:
        return u"vlm_jpd_views"_s;
    case AnalyticsEventKey::jpdCardOptions:
        return u"vlm_jpd_card_options"_s;
    case AnalyticsEventKey::tempoListMode:
        return u"vlm_tempo_list_mode"_s;
    case AnalyticsEventKey::tempoBoardMode:
        return u"vlm_tempo_board_mode"_s;
    case AnalyticsEventKey::tempoSubmitTimesheet:
        return u"vlm_tempo_submit_timesheet"_s;
    case AnalyticsEventKey::chatWithAiScreenSummarizeTicket:
        return u"vlm_chat_with_ai_screen_summarize_ticket"_s;
    case AnalyticsEventKey::chatWithAiScreenEnhanceDescription:
        return u"vlm_chat_with_ai_screen_enhance_description"_s;
    case AnalyticsEventKey::chatWithAiScreenGenerateComment:
        return u"vlm_chat_with_ai_screen_generate_comment"_s;
    case AnalyticsEventKey::chatWithAiScreenCopyResponse:
        return u"vlm_chat_with_ai_screen_copy_response"_s;
    case AnalyticsEventKey::chatWithAiScreenEditDescription:
        return u"vlm_chat_with_ai_screen_edit_description"_s;
    case AnalyticsEventKey::chatWithAiScreenAddComment:
        return u"vlm_chat_with_ai_screen_add_comment"_s;
    case AnalyticsEventKey::chatWithAiScreenResetConversation:
        return u"vlm_chat_with_ai_screen_reset_conversation"_s;
    case AnalyticsEventKey::chatWithAiScreenSendButton:
        return u"vlm_chat_with_ai_screen_send_button"_s;
    case AnalyticsEventKey::chatWithAiScreenStopMessage:
        return u"vlm_chat_with_ai_screen_stop_message"_s;
    case AnalyticsEventKey::chatWithAiScreenRegenerateResponse:
        return u"vlm_chat_with_ai_screen_regenerate_response"_s;
    // From here to jpdFields most names cannot be worked out from the enumerator and have to be
    // looked up. The pattern would make vlm_basic_login_button of this one; the event puts login
    // first, so vlm_login_basic_button and vlm_login_sso_button sort together.
    case AnalyticsEventKey::basicLoginButton:
        return u"vlm_login_basic_button"_s;
    case AnalyticsEventKey::ssoLoginButton:
        return u"vlm_login_sso_button"_s;
    case AnalyticsEventKey::credentialScreenLoaded:
        return u"vlm_credential_page_loaded"_s;
    case AnalyticsEventKey::credentialsLoginButton:
        return u"vlm_credential_login_button"_s;
    case AnalyticsEventKey::attachmentsTakePhoto:
        return u"vlm_attachment_take_photo"_s;
    // Keys from here to greetingPageSkip gain an ending _button that the enumerators lack:
    // greetingPageTempo gives vlm_greeting_page_tempo_button, not vlm_greeting_page_tempo.
    case AnalyticsEventKey::greetingPageDashboard:
        return u"vlm_greeting_page_dashboard_button"_s;
    case AnalyticsEventKey::greetingPageTempo:
        return u"vlm_greeting_page_tempo_button"_s;
    case AnalyticsEventKey::greetingPageAssets:
        return u"vlm_greeting_page_assets_button"_s;
    case AnalyticsEventKey::greetingPageBoards:
        return u"vlm_greeting_page_boards_button"_s;
    case AnalyticsEventKey::greetingPageProjects:
        return u"vlm_greeting_page_projects_button"_s;
    case AnalyticsEventKey::greetingPageFilters:
        return u"vlm_greeting_page_filters_button"_s;
    case AnalyticsEventKey::greetingPageSkip:
        return u"vlm_greeting_page_skip_button"_s;
    // homepage has no inner capital, so the pattern would give vlm_homepage; the event splits it
    // as vlm_home_page, which is also the start of vlm_home_page_settings_page.
    case AnalyticsEventKey::homepage:
        return u"vlm_home_page"_s;
    case AnalyticsEventKey::searchPageSearchButton:
        return u"vlm_search_page_search_button_clicked"_s;
    case AnalyticsEventKey::languagesPage:
        return u"vlm_language_page"_s;
    case AnalyticsEventKey::chanePasswordPage:
        return u"vlm_change_password_page"_s;
    case AnalyticsEventKey::commentPage:
        return u"vlm_comment_screen"_s;
    case AnalyticsEventKey::howToLogin:
        return u"vlm_how_to_login_button"_s;
    // The event begins with vlm_view_log_work, the name viewLogWork returns further down, so a
    // prefix match on that one also picks up this event; the edit counterpart below begins with
    // vlm_update_work_log instead.
    case AnalyticsEventKey::workLogDelete:
        return u"vlm_view_log_work_delete"_s;
    case AnalyticsEventKey::workLogEdit:
        return u"vlm_update_work_log_edit"_s;
    case AnalyticsEventKey::notAbleToLogin:
        return u"vlm_not_able_to_login_button"_s;
    case AnalyticsEventKey::credentialPageHowToLogin:
        return u"vlm_credential_page_how_to_login_button"_s;
    case AnalyticsEventKey::assignToMeBottomSheetButton:
        return u"vlm_assigned_to_me_bottom_sheet_button"_s;
    case AnalyticsEventKey::recentlyViewedByMeBottomSheetButton:
        return u"vlm_recently_viewd_by_me_bottom_sheet_button"_s;
    case AnalyticsEventKey::dashboardsBottomSheetButton:
        return u"vlm_dashboard_bottom_sheet_button"_s;
    case AnalyticsEventKey::searchPageIssueSearchTab:
        return u"vlm_search_page_issue_tab"_s;
    case AnalyticsEventKey::searchPageAddAnotherField:
        return u"vlm_search_page_add_another_field_button"_s;
    // The create page field events share the ending _create_page_field. Here the first Field of
    // the key is dropped; the next two turn plurals into singulars (linked_issue, multi_level).
    case AnalyticsEventKey::insightFieldCreatePageField:
        return u"vlm_insight_create_page_field"_s;
    case AnalyticsEventKey::linkedIssuesCreatePageField:
        return u"vlm_linked_issue_create_page_field"_s;
    case AnalyticsEventKey::multiLevelsCascadeCreatePageField:
        return u"vlm_multi_level_cascade_create_page_field"_s;
    // Splitting at each capital would give v_links; the event keeps vlinks as one word.
    case AnalyticsEventKey::vLinksCreatePageField:
        return u"vlm_vlinks_create_page_field"_s;
    case AnalyticsEventKey::assetsQRScan:
        return u"vlm_assets_qr_scan_screen"_s;
    // The object schema and object type keys lack the word assets, and their events add it, so a
    // filter on vlm_assets_ still finds them.
    case AnalyticsEventKey::objectSchemasSearchButton:
        return u"vlm_assets_object_schemas_search_button"_s;
    case AnalyticsEventKey::objectTypesSearchButton:
        return u"vlm_assets_object_types_search_button"_s;
    case AnalyticsEventKey::objectSchemaItemClick:
        return u"vlm_assets_object_schema_item_click"_s;
    case AnalyticsEventKey::assetsObjectsListFilterClick:
        return u"vlm_assets_objects_list_filter_chip_click"_s;
    // bottomsheet is one word here and in the certificate manager events below, but bottom_sheet
    // in button events such as vlm_assets_bottom_sheet_button. A search for one form misses the
    // other.
    case AnalyticsEventKey::assetsAdvancedAqlBottomSheet:
        return u"vlm_assets_advanced_aql_bottomsheet"_s;
    // From here to assetsActivitiesScrollDownButton the key's assets becomes asset, which a filter
    // on vlm_assets_ does not match; vlm_asset, without the closing underscore, covers both.
    case AnalyticsEventKey::assetsReferencedObjectClick:
        return u"vlm_asset_details_referenced_object_click"_s;
    case AnalyticsEventKey::assetsLinkedIssueClick:
        return u"vlm_asset_details_linked_issue_click"_s;
    case AnalyticsEventKey::assetsAddComment:
        return u"vlm_asset_add_comment"_s;
    case AnalyticsEventKey::assetsActivitiesScrollDownButton:
        return u"vlm_asset_activities_scroll_down_button"_s;
    case AnalyticsEventKey::certificateManagerOpenedCertificatesListBottomsheet:
        return u"vlm_certificate_manager_open_certificate_list_bottomsheet"_s;
    case AnalyticsEventKey::certificateManagerOpenedAddCertificateBottomsheet:
        return u"vlm_certificate_manager_open_add_certificate_bottomsheet"_s;
    case AnalyticsEventKey::certificateManagerOpenedEditCertificateBottomsheet:
        return u"vlm_certificate_manager_open_edit_certificate_bottomsheet"_s;
    case AnalyticsEventKey::certificateManagerDeletedCertificate:
        return u"vlm_certificate_manager_delete_certificate"_s;
    case AnalyticsEventKey::contactSupportByEmailButton:
        return u"vlm_contact_support_by_email"_s;
    case AnalyticsEventKey::getCurrentLocation:
        return u"vlm_get_current_location_button"_s;
    case AnalyticsEventKey::addASelectedLocationFromAppMap:
        return u"vlm_add_marker_location_from_app_map"_s;
    case AnalyticsEventKey::openDeviceMap:
        return u"vlm_open_device_map_details_screen"_s;
    case AnalyticsEventKey::openDeviceMapError:
        return u"vlm_open_device_map_details_screen_error"_s;
    case AnalyticsEventKey::tempo:
        return u"vlm_tempo_screen"_s;
    // Logtime, Plantime and Moveworklog have a single capital, yet the events split them:
    // log_time, plan_time and move_worklog.
    case AnalyticsEventKey::tempoLogtime:
        return u"vlm_tempo_log_time"_s;
    case AnalyticsEventKey::tempoPlantime:
        return u"vlm_tempo_plan_time"_s;
    case AnalyticsEventKey::tempoMoveworklog:
        return u"vlm_tempo_move_worklog"_s;
    case AnalyticsEventKey::jpdFields:
        return u"vlm_jpd_fields"_s;
    // From here to the end the names follow the pattern again, apart from deleteAction. A digit
    // counts as a word, so welcomePageTab0 becomes vlm_welcome_page_tab_0; the tab numbers run
    // from 0 to 4.
    case AnalyticsEventKey::welcomePageTab0:
        return u"vlm_welcome_page_tab_0"_s;
    case AnalyticsEventKey::welcomePageTab1:
        return u"vlm_welcome_page_tab_1"_s;
    case AnalyticsEventKey::welcomePageTab2:
        return u"vlm_welcome_page_tab_2"_s;
    case AnalyticsEventKey::welcomePageTab3:
        return u"vlm_welcome_page_tab_3"_s;
    case AnalyticsEventKey::welcomePageTab4:
        return u"vlm_welcome_page_tab_4"_s;
    case AnalyticsEventKey::welcomePageSkip:
        return u"vlm_welcome_page_skip"_s;
    case AnalyticsEventKey::welcomePageLetStart:
        return u"vlm_welcome_page_let_start"_s;
    case AnalyticsEventKey::attachmentIssueDialog:
        return u"vlm_attachment_issue_dialog"_s;
    case AnalyticsEventKey::attachmentIssueMoreAction:
        return u"vlm_attachment_issue_more_action"_s;
    case AnalyticsEventKey::attachmentIssueDetailsSection:
        return u"vlm_attachment_issue_details_section"_s;
    case AnalyticsEventKey::attachmentFabMore:
        return u"vlm_attachment_fab_more"_s;
    case AnalyticsEventKey::welcomePage:
        return u"vlm_welcome_page"_s;
    case AnalyticsEventKey::homePageSettingsPage:
        return u"vlm_home_page_settings_page"_s;
    case AnalyticsEventKey::issueDetailsPage:
        return u"vlm_issue_details_page"_s;
    case AnalyticsEventKey::addEventPage:
        return u"vlm_add_event_page"_s;
    case AnalyticsEventKey::logWorkPage:
        return u"vlm_log_work_page"_s;
    case AnalyticsEventKey::remoteLinksPage:
        return u"vlm_remote_links_page"_s;
    case AnalyticsEventKey::tempoFieldPage:
        return u"vlm_tempo_field_page"_s;
    case AnalyticsEventKey::issueListPageQueue:
        return u"vlm_issue_list_page_queue"_s;
    case AnalyticsEventKey::addCommentCannedResponse:
        return u"vlm_add_comment_canned_response"_s;
    case AnalyticsEventKey::assignUser:
        return u"vlm_assign_user"_s;
    case AnalyticsEventKey::logWork:
        return u"vlm_log_work"_s;
    case AnalyticsEventKey::viewLogWork:
        return u"vlm_view_log_work"_s;
    case AnalyticsEventKey::viewLogWorkFab:
        return u"vlm_view_log_work_fab"_s;
    case AnalyticsEventKey::deleteRemoteLink:
        return u"vlm_delete_remote_link"_s;
    case AnalyticsEventKey::createSubtask:
        return u"vlm_create_subtask"_s;
    case AnalyticsEventKey::createLinkedIssue:
        return u"vlm_create_linked_issue"_s;
    case AnalyticsEventKey::createNewIssue:
        return u"vlm_create_new_issue"_s;
    case AnalyticsEventKey::watchIssueScreen:
        return u"vlm_watch_issue_screen"_s;
    case AnalyticsEventKey::watch:
        return u"vlm_watch"_s;
    case AnalyticsEventKey::unwatch:
        return u"vlm_unwatch"_s;
    case AnalyticsEventKey::addVote:
        return u"vlm_add_vote"_s;
    case AnalyticsEventKey::listReporterIssue:
        return u"vlm_list_reporter_issue"_s;
    case AnalyticsEventKey::linkIssue:
        return u"vlm_link_issue"_s;
    case AnalyticsEventKey::desktopView:
        return u"vlm_desktop_view"_s;
    case AnalyticsEventKey::history:
        return u"vlm_history"_s;
    // delete is a C++ keyword and cannot name an enumerator; the event, being plain text, can use
    // the short word.
    case AnalyticsEventKey::deleteAction:
        return u"vlm_delete"_s;
    case AnalyticsEventKey::assetsObjectsListSearchButton:
        return u"vlm_assets_objects_list_search_button"_s;
    case AnalyticsEventKey::getSelectedLocationButton:
        return u"vlm_get_selected_location_button"_s;
    case AnalyticsEventKey::jpdSorting:
        return u"vlm_jpd_sorting"_s;
    case AnalyticsEventKey::tempoTimeSheets:
        return u"vlm_tempo_time_sheets"_s;
    case AnalyticsEventKey::chatWithAiScreenOpenDialog:
        return u"vlm_chat_with_ai_screen_open_dialog"_s;
    }
    // Reached when the value matches no case, for instance an integer cast to the enum. A key
    // added without a case ends here too, and its events would go to the sinks with an empty name,
    // as logEvent does not check for one.
    return QString();
}

// Private, so the QML engine cannot construct a second manager and goes through create() instead,
// which keeps views and C++ code on the same sink list.
AnalyticsManager::AnalyticsManager(QObject *parent) : QObject(parent) {}

AnalyticsManager *AnalyticsManager::instance()
{
    // Allocated once and never deleted, with no parent. Code that runs late in shutdown can
    // therefore still use the pointer, which a static object would not allow after its
    // destruction.
    static AnalyticsManager *manager = new AnalyticsManager;
    return manager;
}

AnalyticsManager *AnalyticsManager::create(QQmlEngine *, QJSEngine *)
{
    AnalyticsManager *manager = instance();
    // An object returned from create() otherwise belongs to the engine, which would delete this
    // one on its way out and leave the static pointer in instance() dangling. The call has to come
    // before the return.
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

// Runs synchronously: the map is passed by reference through every sink, so what one adds is seen
// by the next and, after return, by the caller. With a MixPanelAnalyticsType first in the list and
// a configuration active, the second sink already finds brandKey.
void AnalyticsManager::logEvent(AnalyticsEventKey key, QVariantMap &properties)
{
    // Tested before the lookup, so without sinks the call costs neither a name nor a copy of the
    // list, and the map stays as the caller made it.
    if (m_sinks.empty())
        return;
    const QString name = AnalyticsEventsKeyManager::instance().stringRepresentation(key);
    // A sink added or removed while the event is handed out does not disturb the walk.
    const auto sinks = m_sinks;
    // The copy holds its own shared pointers: if a sink calls clearSinks() here, the remaining
    // sinks stay alive and still receive this event, and one added meanwhile gets later events
    // only.
    for (const auto &sink : sinks)
        sink->logEvent(name, properties);
}

void AnalyticsManager::logEvent(AnalyticsEventKey key, QVariantMap &&properties)
{
    // own has a name and so is an lvalue, which selects the reference overload; forwarding
    // properties with std::move would call this same function again without end. The local map
    // lives until all sinks have returned, and their additions vanish with it.
    QVariantMap own = std::move(properties);
    logEvent(key, own);
}

// The key is looked up before anything else, so an unknown name is logged even when no sink is
// registered. properties is a copy: additions made by sinks do not reach the calling view.
// "SearchPage" leads to AnalyticsEventKey::SearchPage and on to vlm_search_page.
void AnalyticsManager::logEvent(const QString &keyName, QVariantMap properties)
{
    const auto key = enumFromValueName<AnalyticsEventKey>(keyName);
    if (!key) {
        qCWarning(lcAnalytics) << "unknown analytics event key" << keyName;
        return;
    }
    logEvent(*key, properties);
}

void AnalyticsManager::addSink(std::shared_ptr<AnalyticsTypes> sink)
{
    // A null pointer is dropped here because the loop in logEvent calls through each entry without
    // a check. The same sink added twice is stored twice and gets each event twice.
    if (sink)
        m_sinks.push_back(std::move(sink));
}

// Releases the list's share in each sink; one that is still held elsewhere, such as by an event in
// progress, lives on until that share goes too.
void AnalyticsManager::clearSinks() { m_sinks.clear(); }

} // namespace orvane

#include "moc_analytics_manager.cpp"
