#include "app/analytics/analytics_manager.h"
#include "app/analytics/mix_panel_analytics_types.h"
#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/enum/enum_text.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keys whose event name is "vlm_" and the key in snake case.
const char *const kRuleKeys[] = {
    "credentialPage", "greetingPage", "attachmentFab", "attachmentTakeVideo",
    "attachmentRecordStart", "attachmentRecordPause", "attachmentRecordResume", "attachmentRecordDone",
    "attachmentRecordDiscard", "attachmentRecordPlayPause", "attachmentRecordPlayResume", "AttachmentAttachPhoto",
    "attachmentSelectVideo", "attachmentAttachFile", "attachmentUpload", "attachmentCancel",
    "issueListPage", "SearchPage", "createPage", "notificationPage",
    "settingsPage", "aboutPage", "editProfilePage", "manageAccountsPage",
    "updateProfileButton", "boardListPage", "boardViewPage", "dashboardListPage",
    "dashboardWebViewPage", "editPage", "filterListPage", "editFilterPage",
    "insightDetailsPage", "historyPage", "issueLinkPage", "projectPage",
    "transitionPage", "addCommentButton", "editCommentButton", "deleteCommentButton",
    "topNavigationSearchButton", "reportedByMeBottomSheetButton", "watchedByMeBottomSheetButton", "boardsBottomSheetButton",
    "projectBottomSheetButton", "filterBottomSheetButton", "searchPageAdvancedSearchTab", "elementConnectCreatePageField",
    "addCommentButtonInternal", "transition", "assetsBottomSheetButton", "assetsCreateScreen",
    "assetsObjectClick", "assetsGlobalSearchObjectTypeClick", "assetsObjectTypeClick", "assetsCreateScreenCreateButton",
    "assetsEditScreen", "assetsEditScreenEditButton", "assetDetailsFilterClick", "certificateManagerCreateCertificateButton",
    "certificateManagerEditCertificateButton", "certificateManagerPickCertificate", "certificateManagerUnlinkingCertificate", "certificateManagerLinkingCertificate",
    "certificateManagerLoginUnlinkingCertificate", "certificateManagerLoginLinkingCertificate", "openApplicationMap", "jpdCreateIdea",
    "jpdEditIdea", "jpdEditStatus", "jpdFiltering", "jpdGrouping",
    "jpdIdeaDetails", "jpdCardConfiguration", "jpdViews", "jpdCardOptions",
    "tempoListMode", "tempoBoardMode", "tempoSubmitTimesheet", "chatWithAiScreenSummarizeTicket",
    "chatWithAiScreenEnhanceDescription", "chatWithAiScreenGenerateComment", "chatWithAiScreenCopyResponse", "chatWithAiScreenEditDescription",
    "chatWithAiScreenAddComment", "chatWithAiScreenResetConversation", "chatWithAiScreenSendButton", "chatWithAiScreenStopMessage",
    "chatWithAiScreenRegenerateResponse",
};

// Keys with names of their own.
const std::map<std::string, std::string> kOwnNames = {
    {"basicLoginButton", "vlm_login_basic_button"},
    {"ssoLoginButton", "vlm_login_sso_button"},
    {"credentialScreenLoaded", "vlm_credential_page_loaded"},
    {"credentialsLoginButton", "vlm_credential_login_button"},
    {"attachmentsTakePhoto", "vlm_attachment_take_photo"},
    {"greetingPageDashboard", "vlm_greeting_page_dashboard_button"},
    {"greetingPageTempo", "vlm_greeting_page_tempo_button"},
    {"greetingPageAssets", "vlm_greeting_page_assets_button"},
    {"greetingPageBoards", "vlm_greeting_page_boards_button"},
    {"greetingPageProjects", "vlm_greeting_page_projects_button"},
    {"greetingPageFilters", "vlm_greeting_page_filters_button"},
    {"greetingPageSkip", "vlm_greeting_page_skip_button"},
    {"homepage", "vlm_home_page"},
    {"searchPageSearchButton", "vlm_search_page_search_button_clicked"},
    {"languagesPage", "vlm_language_page"},
    {"chanePasswordPage", "vlm_change_password_page"},
    {"commentPage", "vlm_comment_screen"},
    {"howToLogin", "vlm_how_to_login_button"},
    {"workLogDelete", "vlm_view_log_work_delete"},
    {"workLogEdit", "vlm_update_work_log_edit"},
    {"notAbleToLogin", "vlm_not_able_to_login_button"},
    {"credentialPageHowToLogin", "vlm_credential_page_how_to_login_button"},
    {"assignToMeBottomSheetButton", "vlm_assigned_to_me_bottom_sheet_button"},
    {"recentlyViewedByMeBottomSheetButton", "vlm_recently_viewd_by_me_bottom_sheet_button"},
    {"dashboardsBottomSheetButton", "vlm_dashboard_bottom_sheet_button"},
    {"searchPageIssueSearchTab", "vlm_search_page_issue_tab"},
    {"searchPageAddAnotherField", "vlm_search_page_add_another_field_button"},
    {"insightFieldCreatePageField", "vlm_insight_create_page_field"},
    {"linkedIssuesCreatePageField", "vlm_linked_issue_create_page_field"},
    {"multiLevelsCascadeCreatePageField", "vlm_multi_level_cascade_create_page_field"},
    {"vLinksCreatePageField", "vlm_vlinks_create_page_field"},
    {"assetsQRScan", "vlm_assets_qr_scan_screen"},
    {"objectSchemasSearchButton", "vlm_assets_object_schemas_search_button"},
    {"objectTypesSearchButton", "vlm_assets_object_types_search_button"},
    {"objectSchemaItemClick", "vlm_assets_object_schema_item_click"},
    {"assetsObjectsListFilterClick", "vlm_assets_objects_list_filter_chip_click"},
    {"assetsAdvancedAqlBottomSheet", "vlm_assets_advanced_aql_bottomsheet"},
    {"assetsReferencedObjectClick", "vlm_asset_details_referenced_object_click"},
    {"assetsLinkedIssueClick", "vlm_asset_details_linked_issue_click"},
    {"assetsAddComment", "vlm_asset_add_comment"},
    {"assetsActivitiesScrollDownButton", "vlm_asset_activities_scroll_down_button"},
    {"certificateManagerOpenedCertificatesListBottomsheet", "vlm_certificate_manager_open_certificate_list_bottomsheet"},
    {"certificateManagerOpenedAddCertificateBottomsheet", "vlm_certificate_manager_open_add_certificate_bottomsheet"},
    {"certificateManagerOpenedEditCertificateBottomsheet", "vlm_certificate_manager_open_edit_certificate_bottomsheet"},
    {"certificateManagerDeletedCertificate", "vlm_certificate_manager_delete_certificate"},
    {"contactSupportByEmailButton", "vlm_contact_support_by_email"},
    {"getCurrentLocation", "vlm_get_current_location_button"},
    {"addASelectedLocationFromAppMap", "vlm_add_marker_location_from_app_map"},
    {"openDeviceMap", "vlm_open_device_map_details_screen"},
    {"openDeviceMapError", "vlm_open_device_map_details_screen_error"},
    {"tempo", "vlm_tempo_screen"},
    {"tempoLogtime", "vlm_tempo_log_time"},
    {"tempoPlantime", "vlm_tempo_plan_time"},
    {"tempoMoveworklog", "vlm_tempo_move_worklog"},
    // Logged when the Product Discovery fields sheet opens; named after itself.
    {"jpdFields", "vlm_jpd_fields"},
};

// Event names the key manager knows although nothing reports them.
const char *const kUnreportedNames[] = {
    "vlm_welcome_page_tab_0", "vlm_welcome_page_tab_1", "vlm_welcome_page_tab_2",
    "vlm_welcome_page_tab_3", "vlm_welcome_page_tab_4", "vlm_welcome_page_skip",
    "vlm_welcome_page_let_start", "vlm_attachment_issue_dialog", "vlm_attachment_issue_more_action",
    "vlm_attachment_issue_details_section", "vlm_attachment_fab_more", "vlm_welcome_page",
    "vlm_home_page_settings_page", "vlm_issue_details_page", "vlm_add_event_page",
    "vlm_log_work_page", "vlm_remote_links_page", "vlm_tempo_field_page",
    "vlm_issue_list_page_queue", "vlm_add_comment_canned_response", "vlm_assign_user",
    "vlm_log_work", "vlm_view_log_work", "vlm_view_log_work_fab",
    "vlm_delete_remote_link", "vlm_create_subtask", "vlm_create_linked_issue",
    "vlm_create_new_issue", "vlm_watch_issue_screen", "vlm_watch",
    "vlm_unwatch", "vlm_add_vote", "vlm_list_reporter_issue",
    "vlm_link_issue", "vlm_desktop_view", "vlm_history",
    "vlm_delete", "vlm_assets_objects_list_search_button", "vlm_get_selected_location_button",
    "vlm_jpd_sorting", "vlm_tempo_time_sheets", "vlm_chat_with_ai_screen_open_dialog",
};

// The common rule: every capital becomes "_" and its small letter; a capital
// first letter is only made small.
std::string ruleName(const std::string &key)
{
    std::string out = "vlm_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c >= 'A' && c <= 'Z') {
            if (i > 0)
                out += '_';
            out += char(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

class RecordingSink : public AnalyticsTypes
{
public:
    struct Call {
        QString name;
        QVariantMap *map;
        QVariantMap seen;
    };
    void logEvent(const QString &eventName, QVariantMap &properties) override
    {
        calls.push_back({eventName, &properties, properties});
        properties.insert(u"seenBy"_s, int(calls.size()));
    }
    std::vector<Call> calls;
};

class AnalyticsTest : public ::testing::Test
{
protected:
    void SetUp() override { AnalyticsManager::instance()->clearSinks(); }
    void TearDown() override
    {
        AnalyticsManager::instance()->clearSinks();
        AppBlocValues::resetForTests();
    }
};

} // namespace

TEST(AnalyticsEventNames, everyKeyHasItsNameFromTheTable)
{
    const AnalyticsEventsKeyManager &names = AnalyticsEventsKeyManager::instance();
    const QMetaEnum meta = QMetaEnum::fromType<AnalyticsEventKey>();

    std::map<std::string, std::string> expected = kOwnNames;
    for (const char *key : kRuleKeys)
        expected.emplace(key, ruleName(key));
    // Each listed key exists.
    for (const auto &[key, name] : expected) {
        bool ok = false;
        meta.keyToValue(key.c_str(), &ok);
        EXPECT_TRUE(ok) << "missing key " << key;
    }

    QSet<QString> unreported;
    for (const char *name : kUnreportedNames)
        unreported.insert(QString::fromLatin1(name));
    QSet<QString> seen;
    for (int i = 0; i < meta.keyCount(); ++i) {
        const std::string key = meta.key(i);
        const QString name = names.stringRepresentation(static_cast<AnalyticsEventKey>(meta.value(i)));
        SCOPED_TRACE(key);
        EXPECT_FALSE(seen.contains(name)) << "two keys share " << name.toStdString();
        seen.insert(name);
        if (auto it = expected.find(key); it != expected.end())
            EXPECT_EQ(name.toStdString(), it->second);
        else
            EXPECT_TRUE(unreported.remove(name)) << "unexpected name " << name.toStdString();
    }
    EXPECT_TRUE(unreported.isEmpty()) << unreported.size() << " unreported names have no key";
    EXPECT_EQ(meta.keyCount(), int(expected.size() + std::size(kUnreportedNames)));

    EXPECT_EQ(names.stringRepresentation(AnalyticsEventKey::SearchPage), u"vlm_search_page"_s);
    EXPECT_EQ(names.stringRepresentation(AnalyticsEventKey::searchPageSearchButton),
              u"vlm_search_page_search_button_clicked"_s);
    EXPECT_EQ(names.stringRepresentation(AnalyticsEventKey::AttachmentAttachPhoto), u"vlm_attachment_attach_photo"_s);
    EXPECT_EQ(names.stringRepresentation(AnalyticsEventKey::addCommentButtonInternal),
              u"vlm_add_comment_button_internal"_s);
    EXPECT_EQ(enumText(AnalyticsEventKey::homepage), u"AnalyticsEventKey.homepage"_s);
}

TEST_F(AnalyticsTest, withoutSinksLoggingChangesNothing)
{
    QVariantMap properties{{u"url"_s, u"https://example.test"_s}, {u"isLogin"_s, true}};
    const QVariantMap before = properties;
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::openApplicationMap, properties);
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::homepage);
    AnalyticsManager::instance()->logEvent(u"credentialPage"_s, properties);
    EXPECT_EQ(properties, before);
    EXPECT_EQ(AnalyticsManager::instance()->sinkCount(), 0u);
}

TEST_F(AnalyticsTest, eachSinkGetsEveryEventOnceWithTheCallersMap)
{
    auto first = std::make_shared<RecordingSink>();
    auto second = std::make_shared<RecordingSink>();
    AnalyticsManager::instance()->addSink(first);
    AnalyticsManager::instance()->addSink(second);

    QVariantMap properties{{u"latitude"_s, 56.95}, {u"longitude"_s, 24.1}};
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::addASelectedLocationFromAppMap, properties);

    ASSERT_EQ(first->calls.size(), 1u);
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].name, u"vlm_add_marker_location_from_app_map"_s);
    EXPECT_EQ(first->calls[0].map, &properties);
    EXPECT_EQ(second->calls[0].map, &properties);
    EXPECT_EQ(first->calls[0].seen.value(u"latitude"_s).toDouble(), 56.95);
    // In list order: the second sink sees what the first added.
    EXPECT_TRUE(second->calls[0].seen.contains(u"seenBy"_s));
    EXPECT_TRUE(properties.contains(u"seenBy"_s));

    // By name, as views log; an unknown name reaches no sink.
    AnalyticsManager::instance()->logEvent(u"SearchPage"_s);
    AnalyticsManager::instance()->logEvent(u"searchPage"_s);
    AnalyticsManager::instance()->logEvent(u"vlm_search_page"_s);
    ASSERT_EQ(first->calls.size(), 2u);
    EXPECT_EQ(first->calls[1].name, u"vlm_search_page"_s);
}

TEST_F(AnalyticsTest, mixPanelSinkLeavesTheBrandKeyInTheCallersMap)
{
    auto sink = std::make_shared<MixPanelAnalyticsType>();
    AnalyticsManager::instance()->addSink(sink);

    QVariantMap properties{{u"userInput"_s, u"text"_s}};
    // No configuration active yet: the map stays as it is.
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::tempo, properties);
    EXPECT_FALSE(properties.contains(u"brandKey"_s));

    AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::tempo, properties);
    EXPECT_EQ(properties.value(u"brandKey"_s).toString(), u"vlm_desktop"_s);
    EXPECT_EQ(properties.value(u"userInput"_s).toString(), u"text"_s);
}

TEST_F(AnalyticsTest, viewsLogByKeyName)
{
    auto sink = std::make_shared<RecordingSink>();
    AnalyticsManager::instance()->addSink(sink);

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQml
import Orvane
QtObject {
    Component.onCompleted: {
        AnalyticsManager.logEvent("credentialPage", { "isLogin": true })
        AnalyticsManager.logEvent("SearchPage")
        AnalyticsManager.logEvent("noSuchKey", {})
    }
}
)",
                      QUrl(u"qrc:/probe/AnalyticsProbe.qml"_s));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();

    ASSERT_EQ(sink->calls.size(), 2u);
    EXPECT_EQ(sink->calls[0].name, u"vlm_credential_page"_s);
    EXPECT_EQ(sink->calls[0].seen.value(u"isLogin"_s), QVariant(true));
    EXPECT_EQ(sink->calls[1].name, u"vlm_search_page"_s);
    EXPECT_TRUE(sink->calls[1].seen.isEmpty());
}
