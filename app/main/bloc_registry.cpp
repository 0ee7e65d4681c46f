#include "app/bloc/bloc_registry.h"

#include "app/bloc/app_bloc.h"
#include "app/core_widgets/fields/integrations/app_field_integrations.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"
#include "app/screens/login/bloc/credentials_bloc.h"
#include "app/screens/login/bloc/generate_token_bloc.h"
#include "app/screens/login/bloc/validate_url_bloc.h"
#include "app/screens/settings_screen/bloc/language_bloc.h"
#include "app/core/service_locator.h"
#include "app/injections/log_work_injection_container.h"
#include "app/injections/log_work_services.h"
#include "app/screens/log_work_history_screen/bloc/log_work_history_bloc.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/comments_screen/bloc/assignee_bloc.h"
#include "app/screens/comments_screen/bloc/canned_bloc.h"
#include "app/screens/comments_screen/bloc/visibility_bloc.h"
#include "app/screens/tempo_time_sheets_screen/log_time/bloc/tempo_logtime_bloc.h"
#include "app/screens/tempo_time_sheets_screen/plan_time/bloc/tempo_plantime_bloc.h"
#include "app/screens/issue_list_screen/assignee_picker/assignees_bloc.h"
#include "app/screens/notification_screen/bloc/notification_bloc.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/screens/board_screen/bloc/board_screen_bloc.h"
#include "app/screens/backlog_screen/bloc/backlog_board_bloc.h"
#include "app/screens/board_list_screen/bloc/board_list_bloc.h"
#include "app/screens/advance_search_screen/bloc/advance_search_bloc.h"
#include "app/screens/transition_screen/bloc/transition_bloc.h"
#include "app/screens/edit_screen/bloc/edit_screen_bloc.h"
#include "app/screens/dashboard_list_screen/bloc/dashboard_list_bloc.h"
#include "app/screens/filter_screen/bloc/filter_bloc.h"
#include "app/screens/home_screen/bloc/quick_actions_sheet_model.h"
#include "app/screens/project_screen/bloc/project_bloc.h"
#include "app/screens/issue_watchers_screen/bloc/watchers_bloc.h"
#include "app/screens/settings_screen/bloc/edit_profile_bloc.h"
#include "app/screens/settings_screen/bloc/settings_bloc.h"
#include "app/screens/asset_management/object_schemas_list_screen/bloc/object_schemas_list_bloc.h"
#include "app/screens/asset_management/objecttypes_list_screen/bloc/objecttypes_list_bloc.h"

#include <QJSEngine>

namespace orvane {

namespace {

// Closes each bloc now, deletes it once the event loop runs and empties its slot, so the next
// getter builds a fresh one.
template <typename... Blocs>
void closeAndDrop(QPointer<Blocs> &...blocs)
{
    const auto one = [](auto &b) {
        if (b) {
            b->close();
            b->deleteLater();
        }
        b = nullptr;
    };
    (one(blocs), ...);
}

} // namespace

BlocRegistry *BlocRegistry::instance()
{
    static BlocRegistry *registry = new BlocRegistry;
    return registry;
}

BlocRegistry *BlocRegistry::create(QQmlEngine *, QJSEngine *)
{
    BlocRegistry *registry = instance();
    QJSEngine::setObjectOwnership(registry, QJSEngine::CppOwnership);
    return registry;
}

AppBloc *BlocRegistry::appBloc()
{
    if (!m_appBloc) {
        m_appBloc = new AppBloc(this);
        QJSEngine::setObjectOwnership(m_appBloc, QJSEngine::CppOwnership);
    }
    return m_appBloc;
}

create_screen::CreateScreenBloc *BlocRegistry::createScreenBloc()
{
    if (!m_createScreenBloc) {
        create_screen::CreateScreenServices services;
        services.fieldServices.appFields = std::make_shared<fields::AppFieldIntegrations>();
        m_createScreenBloc = new create_screen::CreateScreenBloc(std::move(services), this);
        QJSEngine::setObjectOwnership(m_createScreenBloc, QJSEngine::CppOwnership);
    }
    return m_createScreenBloc;
}

LanguageBloc *BlocRegistry::languageBloc()
{
    if (!m_languageBloc) {
        m_languageBloc = new LanguageBloc(this);
        QJSEngine::setObjectOwnership(m_languageBloc, QJSEngine::CppOwnership);
    }
    return m_languageBloc;
}

ValidateUrlBloc *BlocRegistry::validateUrlBloc()
{
    if (!m_validateUrlBloc) {
        m_validateUrlBloc = new ValidateUrlBloc(this);
        QJSEngine::setObjectOwnership(m_validateUrlBloc, QJSEngine::CppOwnership);
    }
    return m_validateUrlBloc;
}

CredentialsBloc *BlocRegistry::credentialsBloc()
{
    if (!m_credentialsBloc) {
        m_credentialsBloc = new CredentialsBloc(nullptr, this);
        QJSEngine::setObjectOwnership(m_credentialsBloc, QJSEngine::CppOwnership);
    }
    return m_credentialsBloc;
}

GenerateTokenBloc *BlocRegistry::generateTokenBloc()
{
    if (!m_generateTokenBloc) {
        m_generateTokenBloc = new GenerateTokenBloc(nullptr, this);
        QJSEngine::setObjectOwnership(m_generateTokenBloc, QJSEngine::CppOwnership);
    }
    return m_generateTokenBloc;
}

LogWorkBloc *BlocRegistry::logWorkBloc()
{
    if (!m_logWorkBloc) {
        LogWorkInjectionContainer::registerLogWorkService();
        m_logWorkBloc = ServiceLocator::instance().get<LogWorkBloc>();
        QJSEngine::setObjectOwnership(m_logWorkBloc.get(), QJSEngine::CppOwnership);
    }
    return m_logWorkBloc.get();
}

LogWorkHistoryBloc *BlocRegistry::logWorkHistoryBloc()
{
    if (!m_logWorkHistoryBloc) {
        m_logWorkHistoryBloc = new LogWorkHistoryBloc(this);
        QJSEngine::setObjectOwnership(m_logWorkHistoryBloc, QJSEngine::CppOwnership);
    }
    return m_logWorkHistoryBloc;
}

tempo::TempoLogtimeBloc *BlocRegistry::tempoLogtimeBloc()
{
    if (!m_tempoLogtimeBloc) {
        m_tempoLogtimeBloc = new tempo::TempoLogtimeBloc(this);
        QJSEngine::setObjectOwnership(m_tempoLogtimeBloc, QJSEngine::CppOwnership);
    }
    return m_tempoLogtimeBloc;
}

tempo::TempoPlantimeBloc *BlocRegistry::tempoPlantimeBloc()
{
    if (!m_tempoPlantimeBloc) {
        m_tempoPlantimeBloc = new tempo::TempoPlantimeBloc(this);
        QJSEngine::setObjectOwnership(m_tempoPlantimeBloc, QJSEngine::CppOwnership);
    }
    return m_tempoPlantimeBloc;
}

issue_details::IssueDetailsScreenBloc *BlocRegistry::issueDetailsScreenBloc()
{
    if (!m_issueDetailsScreenBloc) {
        m_issueDetailsScreenBloc = new issue_details::IssueDetailsScreenBloc(this);
        QJSEngine::setObjectOwnership(m_issueDetailsScreenBloc, QJSEngine::CppOwnership);
    }
    return m_issueDetailsScreenBloc;
}

// ---- the home shell ----
home::HomeScreenBloc *BlocRegistry::homeScreenBloc()
{
    if (!m_homeScreenBloc) {
        m_homeScreenBloc = new home::HomeScreenBloc(this);
        QJSEngine::setObjectOwnership(m_homeScreenBloc, QJSEngine::CppOwnership);
        home::QuickActionsSheet::wire(m_homeScreenBloc);
    }
    return m_homeScreenBloc;
}
// ---- end of the home shell ----

comments::AssigneeBloc *BlocRegistry::assigneeBloc()
{
    if (!m_assigneeBloc) {
        m_assigneeBloc = new comments::AssigneeBloc({}, this);
        QJSEngine::setObjectOwnership(m_assigneeBloc, QJSEngine::CppOwnership);
    }
    return m_assigneeBloc;
}

comments::CannedBloc *BlocRegistry::cannedBloc()
{
    if (!m_cannedBloc) {
        m_cannedBloc = new comments::CannedBloc({}, this);
        QJSEngine::setObjectOwnership(m_cannedBloc, QJSEngine::CppOwnership);
    }
    return m_cannedBloc;
}

comments::VisibilityBloc *BlocRegistry::visibilityBloc()
{
    if (!m_visibilityBloc) {
        m_visibilityBloc = new comments::VisibilityBloc({}, this);
        QJSEngine::setObjectOwnership(m_visibilityBloc, QJSEngine::CppOwnership);
    }
    return m_visibilityBloc;
}

issue_list::AssigneesBloc *BlocRegistry::assigneesBloc()
{
    if (!m_assigneesBloc) {
        m_assigneesBloc = new issue_list::AssigneesBloc(this);
        QJSEngine::setObjectOwnership(m_assigneesBloc, QJSEngine::CppOwnership);
    }
    return m_assigneesBloc;
}

notifications::NotificationBloc *BlocRegistry::notificationBloc()
{
    if (!m_notificationBloc) {
        m_notificationBloc = new notifications::NotificationBloc(this);
        QJSEngine::setObjectOwnership(m_notificationBloc, QJSEngine::CppOwnership);
    }
    return m_notificationBloc;
}

comments::CommentsBloc *BlocRegistry::commentsBloc()
{
    if (!m_commentsBloc) {
        m_commentsBloc = new comments::CommentsBloc({}, this);
        QJSEngine::setObjectOwnership(m_commentsBloc, QJSEngine::CppOwnership);
    }
    return m_commentsBloc;
}

board::BoardScreenBloc *BlocRegistry::boardScreenBloc()
{
    if (!m_boardScreenBloc) {
        m_boardScreenBloc = new board::BoardScreenBloc(this);
        QJSEngine::setObjectOwnership(m_boardScreenBloc, QJSEngine::CppOwnership);
    }
    return m_boardScreenBloc;
}

backlog::BacklogBoardBloc *BlocRegistry::backlogBoardBloc()
{
    if (!m_backlogBoardBloc) {
        m_backlogBoardBloc = new backlog::BacklogBoardBloc(this);
        QJSEngine::setObjectOwnership(m_backlogBoardBloc, QJSEngine::CppOwnership);
    }
    return m_backlogBoardBloc;
}

board_list::BoardListBloc *BlocRegistry::boardListBloc()
{
    if (!m_boardListBloc) {
        m_boardListBloc = new board_list::BoardListBloc(this);
        QJSEngine::setObjectOwnership(m_boardListBloc, QJSEngine::CppOwnership);
    }
    return m_boardListBloc;
}

advance_search::AdvanceSearchBloc *BlocRegistry::advanceSearchBloc()
{
    if (!m_advanceSearchBloc) {
        m_advanceSearchBloc = new advance_search::AdvanceSearchBloc(this);
        QJSEngine::setObjectOwnership(m_advanceSearchBloc, QJSEngine::CppOwnership);
    }
    return m_advanceSearchBloc;
}

transition_screen::TransitionBloc *BlocRegistry::transitionBloc()
{
    if (!m_transitionBloc) {
        transition_screen::TransitionServices services;
        services.fieldServices.appFields = std::make_shared<fields::AppFieldIntegrations>();
        m_transitionBloc = new transition_screen::TransitionBloc(std::move(services), this);
        QJSEngine::setObjectOwnership(m_transitionBloc, QJSEngine::CppOwnership);
    }
    return m_transitionBloc;
}

edit_screen::EditScreenBloc *BlocRegistry::editScreenBloc()
{
    if (!m_editScreenBloc) {
        edit_screen::EditScreenServices services;
        services.fieldServices.appFields = std::make_shared<fields::AppFieldIntegrations>();
        m_editScreenBloc = new edit_screen::EditScreenBloc(std::move(services), this);
        QJSEngine::setObjectOwnership(m_editScreenBloc, QJSEngine::CppOwnership);
    }
    return m_editScreenBloc;
}

// ---- the filter, project and dashboard lists ----
filters::FilterBloc *BlocRegistry::filterBloc()
{
    if (!m_filterBloc) {
        m_filterBloc = new filters::FilterBloc(this);
        QJSEngine::setObjectOwnership(m_filterBloc, QJSEngine::CppOwnership);
    }
    return m_filterBloc;
}

projects::ProjectBloc *BlocRegistry::projectBloc()
{
    if (!m_projectBloc) {
        m_projectBloc = new projects::ProjectBloc(this);
        QJSEngine::setObjectOwnership(m_projectBloc, QJSEngine::CppOwnership);
    }
    return m_projectBloc;
}

dashboards::DashboardListBloc *BlocRegistry::dashboardListBloc()
{
    if (!m_dashboardListBloc) {
        m_dashboardListBloc = new dashboards::DashboardListBloc(this);
        QJSEngine::setObjectOwnership(m_dashboardListBloc, QJSEngine::CppOwnership);
    }
    return m_dashboardListBloc;
}
// ---- end of the filter, project and dashboard lists ----

watchers::WatchersBloc *BlocRegistry::watchersBloc()
{
    if (!m_watchersBloc) {
        m_watchersBloc = new watchers::WatchersBloc(this);
        QJSEngine::setObjectOwnership(m_watchersBloc, QJSEngine::CppOwnership);
    }
    return m_watchersBloc;
}

settings::SettingsBloc *BlocRegistry::settingsBloc()
{
    if (!m_settingsBloc) {
        m_settingsBloc = new settings::SettingsBloc(this);
        QJSEngine::setObjectOwnership(m_settingsBloc, QJSEngine::CppOwnership);
    }
    return m_settingsBloc;
}

settings::EditProfileBloc *BlocRegistry::editProfileBloc()
{
    if (!m_editProfileBloc) {
        m_editProfileBloc = new settings::EditProfileBloc(this);
        QJSEngine::setObjectOwnership(m_editProfileBloc, QJSEngine::CppOwnership);
    }
    return m_editProfileBloc;
}

object_schemas::ObjectSchemasListBloc *BlocRegistry::objectSchemasListBloc()
{
    if (!m_objectSchemasListBloc) {
        m_objectSchemasListBloc = new object_schemas::ObjectSchemasListBloc(this);
        QJSEngine::setObjectOwnership(m_objectSchemasListBloc, QJSEngine::CppOwnership);
    }
    return m_objectSchemasListBloc;
}

objecttypes_list::ObjecttypesListBloc *BlocRegistry::objecttypesListBloc()
{
    if (!m_objecttypesListBloc) {
        m_objecttypesListBloc = new objecttypes_list::ObjecttypesListBloc(this);
        QJSEngine::setObjectOwnership(m_objecttypesListBloc, QJSEngine::CppOwnership);
    }
    return m_objecttypesListBloc;
}

void BlocRegistry::resetForTests()
{
    // Screens' blocs first, the app bloc last: the others may still read it while closing.
    closeAndDrop(m_backlogBoardBloc, m_boardListBloc, m_filterBloc, m_projectBloc, m_dashboardListBloc,
                 m_advanceSearchBloc, m_watchersBloc, m_notificationBloc, m_assigneesBloc, m_boardScreenBloc,
                 m_transitionBloc, m_editScreenBloc, m_issueDetailsScreenBloc, m_homeScreenBloc, m_assigneeBloc,
                 m_cannedBloc, m_visibilityBloc, m_commentsBloc, m_createScreenBloc, m_credentialsBloc,
                 m_generateTokenBloc, m_validateUrlBloc, m_languageBloc, m_logWorkHistoryBloc, m_tempoLogtimeBloc,
                 m_tempoPlantimeBloc, m_settingsBloc, m_editProfileBloc,
                 m_objectSchemasListBloc, m_objecttypesListBloc);
    if (m_logWorkBloc)
        m_logWorkBloc->close();
    m_logWorkBloc.reset();
    closeAndDrop(m_appBloc);
}

} // namespace orvane
