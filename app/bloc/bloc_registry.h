#pragma once

// The app-wide blocs the root view provides to every screen. Each is created
// at its first look-up and then lives for the rest of the process.

#include "app/screens/log_work_history_screen/bloc/log_work_history_bloc.h"
#include "app/screens/log_work_screen/bloc/log_work_bloc.h"
#include "app/screens/tempo_time_sheets_screen/log_time/bloc/tempo_logtime_bloc.h"
#include "app/screens/tempo_time_sheets_screen/plan_time/bloc/tempo_plantime_bloc.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class AppBloc;
namespace create_screen {
class CreateScreenBloc;
}
class LanguageBloc;
namespace comments {
class AssigneeBloc;
class CannedBloc;
class VisibilityBloc;
class CommentsBloc;
} // namespace comments
class ValidateUrlBloc;
namespace home {
class HomeScreenBloc;
}
class GenerateTokenBloc;
namespace issue_details {
class IssueDetailsScreenBloc;
}
class CredentialsBloc;
namespace issue_list {
class AssigneesBloc;
}
namespace notifications {
class NotificationBloc;
}
namespace board {
class BoardScreenBloc;
}
namespace backlog {
class BacklogBoardBloc;
}
namespace board_list {
class BoardListBloc;
}
namespace advance_search {
class AdvanceSearchBloc;
}
namespace transition_screen {
class TransitionBloc;
}
namespace edit_screen {
class EditScreenBloc;
}
namespace filters {
class FilterBloc;
}
namespace projects {
class ProjectBloc;
}
namespace dashboards {
class DashboardListBloc;
}
namespace watchers {
class WatchersBloc;
}
namespace settings {
class SettingsBloc;
class EditProfileBloc;
} // namespace settings
namespace object_schemas {
class ObjectSchemasListBloc;
}
namespace objecttypes_list {
class ObjecttypesListBloc;
}

class BlocRegistry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvane::AppBloc *appBloc READ appBloc CONSTANT)
    Q_MOC_INCLUDE("app/bloc/app_bloc.h")
    Q_PROPERTY(orvane::LanguageBloc *languageBloc READ languageBloc CONSTANT)
    Q_PROPERTY(orvane::ValidateUrlBloc *validateUrlBloc READ validateUrlBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/settings_screen/bloc/language_bloc.h")
    Q_PROPERTY(orvane::GenerateTokenBloc *generateTokenBloc READ generateTokenBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/login/bloc/validate_url_bloc.h")
    Q_MOC_INCLUDE("app/screens/login/bloc/generate_token_bloc.h")
    Q_PROPERTY(orvane::CredentialsBloc *credentialsBloc READ credentialsBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/login/bloc/credentials_bloc.h")
    Q_PROPERTY(orvane::LogWorkBloc *logWorkBloc READ logWorkBloc CONSTANT)
    Q_PROPERTY(orvane::LogWorkHistoryBloc *logWorkHistoryBloc READ logWorkHistoryBloc CONSTANT)
    Q_PROPERTY(orvane::issue_details::IssueDetailsScreenBloc *issueDetailsScreenBloc READ issueDetailsScreenBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h")
    // ---- the home shell ----
    Q_PROPERTY(orvane::home::HomeScreenBloc *homeScreenBloc READ homeScreenBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/home_screen/bloc/home_screen_bloc.h")
    // ---- end of the home shell ----
    // The comment editor's mention, canned-response and visibility blocs.
    Q_PROPERTY(orvane::comments::AssigneeBloc *assigneeBloc READ assigneeBloc CONSTANT)
    Q_PROPERTY(orvane::comments::CannedBloc *cannedBloc READ cannedBloc CONSTANT)
    Q_PROPERTY(orvane::comments::VisibilityBloc *visibilityBloc READ visibilityBloc CONSTANT)
    Q_PROPERTY(orvane::tempo::TempoLogtimeBloc *tempoLogtimeBloc READ tempoLogtimeBloc CONSTANT)
    Q_PROPERTY(orvane::tempo::TempoPlantimeBloc *tempoPlantimeBloc READ tempoPlantimeBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/comments_screen/bloc/assignee_bloc.h")
    Q_MOC_INCLUDE("app/screens/comments_screen/bloc/canned_bloc.h")
    Q_MOC_INCLUDE("app/screens/comments_screen/bloc/visibility_bloc.h")
    // The assignee picker's users.
    Q_PROPERTY(orvane::issue_list::AssigneesBloc *assigneesBloc READ assigneesBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/issue_list_screen/assignee_picker/assignees_bloc.h")
    // The server add-on's notification list.
    Q_PROPERTY(orvane::notifications::NotificationBloc *notificationBloc READ notificationBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/notification_screen/bloc/notification_bloc.h")
    // The comment thread on screen.
    Q_PROPERTY(orvane::comments::CommentsBloc *commentsBloc READ commentsBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/comments_screen/bloc/comments_bloc.h")
    // The active agile board.
    Q_PROPERTY(orvane::board::BoardScreenBloc *boardScreenBloc READ boardScreenBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/board_screen/bloc/board_screen_bloc.h")
    // The backlog and the board list.
    Q_PROPERTY(orvane::backlog::BacklogBoardBloc *backlogBoardBloc READ backlogBoardBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/backlog_screen/bloc/backlog_board_bloc.h")
    Q_PROPERTY(orvane::board_list::BoardListBloc *boardListBloc READ boardListBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/board_list_screen/bloc/board_list_bloc.h")
    // The advanced search form and its searches.
    Q_PROPERTY(orvane::advance_search::AdvanceSearchBloc *advanceSearchBloc READ advanceSearchBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/advance_search_screen/bloc/advance_search_bloc.h")
    // The transition and edit forms.
    Q_PROPERTY(orvane::transition_screen::TransitionBloc *transitionBloc READ transitionBloc CONSTANT)
    Q_PROPERTY(orvane::edit_screen::EditScreenBloc *editScreenBloc READ editScreenBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/transition_screen/bloc/transition_bloc.h")
    Q_MOC_INCLUDE("app/screens/edit_screen/bloc/edit_screen_bloc.h")
    // The filter, project and dashboard lists.
    Q_PROPERTY(orvane::filters::FilterBloc *filterBloc READ filterBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/filter_screen/bloc/filter_bloc.h")
    Q_PROPERTY(orvane::projects::ProjectBloc *projectBloc READ projectBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/project_screen/bloc/project_bloc.h")
    Q_PROPERTY(orvane::dashboards::DashboardListBloc *dashboardListBloc READ dashboardListBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/dashboard_list_screen/bloc/dashboard_list_bloc.h")
    // ---- the watchers page ----
    Q_PROPERTY(orvane::watchers::WatchersBloc *watchersBloc READ watchersBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/issue_watchers_screen/bloc/watchers_bloc.h")
    // ---- end of the watchers page ----
    // ---- the settings page ----
    Q_PROPERTY(orvane::settings::SettingsBloc *settingsBloc READ settingsBloc CONSTANT)
    Q_PROPERTY(orvane::settings::EditProfileBloc *editProfileBloc READ editProfileBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/settings_screen/bloc/settings_bloc.h")
    Q_MOC_INCLUDE("app/screens/settings_screen/bloc/edit_profile_bloc.h")
    // ---- end of the settings page ----
    // ---- the Assets browser ----
    Q_PROPERTY(orvane::object_schemas::ObjectSchemasListBloc *objectSchemasListBloc READ objectSchemasListBloc CONSTANT)
    Q_PROPERTY(orvane::objecttypes_list::ObjecttypesListBloc *objecttypesListBloc READ objecttypesListBloc CONSTANT)
    Q_MOC_INCLUDE("app/screens/asset_management/object_schemas_list_screen/bloc/object_schemas_list_bloc.h")
    Q_MOC_INCLUDE("app/screens/asset_management/objecttypes_list_screen/bloc/objecttypes_list_bloc.h")
    // ---- end of the Assets browser ----

public:
    static BlocRegistry *instance();
    static BlocRegistry *create(QQmlEngine *, QJSEngine *);

    AppBloc *appBloc();
    // The create form of the home screen's create button; the issue and card
    // actions make a fresh one per screen instead.
    create_screen::CreateScreenBloc *createScreenBloc();
    LanguageBloc *languageBloc();
    ValidateUrlBloc *validateUrlBloc();
    GenerateTokenBloc *generateTokenBloc();
    CredentialsBloc *credentialsBloc();
    // Whether the app bloc has been looked up yet.
    bool hasAppBloc() const { return !m_appBloc.isNull(); }
    // Whether the create form's bloc has been made yet.
    bool hasCreateScreenBloc() const { return !m_createScreenBloc.isNull(); }
    // The one log-work bloc every log-work screen talks to (from the service locator).
    LogWorkBloc *logWorkBloc();
    LogWorkHistoryBloc *logWorkHistoryBloc();
    // The app-wide issue-details bloc; pages and panes that show an issue may
    // make a fresh one instead.
    issue_details::IssueDetailsScreenBloc *issueDetailsScreenBloc();
    // ---- the home shell ----
    // The home tab's page and the Tempo trackers; survives account switches.
    home::HomeScreenBloc *homeScreenBloc();
    // ---- end of the home shell ----
    comments::AssigneeBloc *assigneeBloc();
    comments::CannedBloc *cannedBloc();
    comments::VisibilityBloc *visibilityBloc();
    // The Tempo "Log Time" form the home shell shows (pushed forms make their own).
    tempo::TempoLogtimeBloc *tempoLogtimeBloc();
    // The Tempo "Plan Time" form the home shell shows (pushed forms make their own).
    tempo::TempoPlantimeBloc *tempoPlantimeBloc();
    issue_list::AssigneesBloc *assigneesBloc();
    notifications::NotificationBloc *notificationBloc();
    comments::CommentsBloc *commentsBloc();
    board::BoardScreenBloc *boardScreenBloc();
    backlog::BacklogBoardBloc *backlogBoardBloc();
    board_list::BoardListBloc *boardListBloc();
    advance_search::AdvanceSearchBloc *advanceSearchBloc();
    transition_screen::TransitionBloc *transitionBloc();
    edit_screen::EditScreenBloc *editScreenBloc();
    filters::FilterBloc *filterBloc();
    projects::ProjectBloc *projectBloc();
    dashboards::DashboardListBloc *dashboardListBloc();
    // The one watchers bloc every opening of the watchers page reuses.
    watchers::WatchersBloc *watchersBloc();
    // The settings page's header and second pane, and the profile change.
    settings::SettingsBloc *settingsBloc();
    settings::EditProfileBloc *editProfileBloc();
    // The schemas list and the object types list of the Assets browser.
    object_schemas::ObjectSchemasListBloc *objectSchemasListBloc();
    objecttypes_list::ObjecttypesListBloc *objecttypesListBloc();

    // Drops every bloc, so the next look-up creates a fresh one (tests).
    void resetForTests();

private:
    explicit BlocRegistry(QObject *parent = nullptr) : QObject(parent) {}
    QPointer<AppBloc> m_appBloc;
    QPointer<create_screen::CreateScreenBloc> m_createScreenBloc;
    QPointer<LanguageBloc> m_languageBloc;
    QPointer<ValidateUrlBloc> m_validateUrlBloc;
    QPointer<GenerateTokenBloc> m_generateTokenBloc;
    QPointer<CredentialsBloc> m_credentialsBloc;
    std::shared_ptr<LogWorkBloc> m_logWorkBloc;
    QPointer<LogWorkHistoryBloc> m_logWorkHistoryBloc;
    QPointer<issue_details::IssueDetailsScreenBloc> m_issueDetailsScreenBloc;
    QPointer<home::HomeScreenBloc> m_homeScreenBloc; // the home shell
    QPointer<comments::AssigneeBloc> m_assigneeBloc;
    QPointer<comments::CannedBloc> m_cannedBloc;
    QPointer<comments::VisibilityBloc> m_visibilityBloc;
    QPointer<tempo::TempoLogtimeBloc> m_tempoLogtimeBloc;
    QPointer<tempo::TempoPlantimeBloc> m_tempoPlantimeBloc;
    QPointer<issue_list::AssigneesBloc> m_assigneesBloc;
    QPointer<notifications::NotificationBloc> m_notificationBloc;
    QPointer<comments::CommentsBloc> m_commentsBloc;
    QPointer<board::BoardScreenBloc> m_boardScreenBloc;
    QPointer<backlog::BacklogBoardBloc> m_backlogBoardBloc;
    QPointer<board_list::BoardListBloc> m_boardListBloc;
    QPointer<advance_search::AdvanceSearchBloc> m_advanceSearchBloc;
    QPointer<transition_screen::TransitionBloc> m_transitionBloc;
    QPointer<edit_screen::EditScreenBloc> m_editScreenBloc;
    QPointer<filters::FilterBloc> m_filterBloc;
    QPointer<projects::ProjectBloc> m_projectBloc;
    QPointer<dashboards::DashboardListBloc> m_dashboardListBloc;
    QPointer<watchers::WatchersBloc> m_watchersBloc;
    QPointer<settings::SettingsBloc> m_settingsBloc;
    QPointer<settings::EditProfileBloc> m_editProfileBloc;
    QPointer<object_schemas::ObjectSchemasListBloc> m_objectSchemasListBloc;
    QPointer<objecttypes_list::ObjecttypesListBloc> m_objecttypesListBloc;
};

} // namespace orvane
