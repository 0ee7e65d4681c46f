#pragma once

// AppBloc: the application-wide bloc. It reads the stored sign-in state (at
// start and whenever asked), stores a newly signed-in account and makes it
// current, and emits the state the root view chooses the first screen by.
// The app-wide values it writes are AppBlocValues'.
//
// Every emission is a change: each state carries the number of its emission,
// so a re-read that lands in the same kind of state still reaches the views.

#include "app/bloc/app_bloc_values.h"
#include "app/core/bloc/bloc.h"
#include "app/enum/account_authentication_type.h"
#include "app/enum/local_user_state.h"
#include "app/local_data/local_database/tables/home_page_table.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/config_manager/flavor_config.h"

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

Q_DECLARE_LOGGING_CATEGORY(lcAppBloc)

namespace orvane {

namespace responses::jira_user {
struct JiraUser;
}

// --- events ---

// Reads the stored sign-in state and emits the matching state. The flavour is
// given at start; a re-read after storing an account carries none.
struct ReadUser {
    std::optional<FlavorConfig> config;
};

// The values of a newly signed-in account.
struct NewAccountValues {
    QString baseUrl;
    QString username;
    QString authentication; // the complete header value, or the cookie text of a web-view login
    AccountAuthenticationType authenticationType = AccountAuthenticationType::Unset;
    QString emailAddress;
    QString accountId;
    QString displayName;
    QString avatarURL;
    QString timeZone;
    QString key;
    bool isCloud = false;
    QString cloudCustomDomainUrl;
};

// Stores the account, makes it current, then re-reads the sign-in state.
struct AddUserToDatabase {
    NewAccountValues values;
    // Receives the stored record; not called when storing failed.
    std::function<void(const User &)> callback;
};

using AppEvent = std::variant<ReadUser, AddUserToDatabase>;

// --- states ---

// What every state carries besides its kind.
struct AppStateData {
    quint64 emission = 0; // 0 for the initial state, then 1, 2, …
    // Why the client certificates could not be loaded or applied; empty when they were.
    QString certificateError;
    friend bool operator==(const AppStateData &, const AppStateData &) = default;
};

struct AppStateInitial : AppStateData {};
struct FirstTime : AppStateData {};
struct LoggedIn : AppStateData {};
struct MultiAccount : AppStateData {};
struct LogOut : AppStateData {};

using AppState = std::variant<AppStateInitial, FirstTime, LoggedIn, MultiAccount, LogOut>;

// "AppStateInitial", "FirstTime", "LoggedIn", "MultiAccount", "LogOut".
QString appStateKind(const AppState &state);

// A first screen: the QML file and the properties it is created with.
struct FirstScreen {
    QUrl source;
    QVariantMap properties;
    friend bool operator==(const FirstScreen &, const FirstScreen &) = default;
};

// The first screen the root view shows for an AppBloc state.
FirstScreen firstScreenForState(const AppState &state);

// What AppBloc::readUserData returns.
struct UserData {
    std::optional<qint64> userId;
    std::optional<User> user;
    FirstScreen userState;
};

// The current user as the site reports it: the answer's status and "timeZone".
struct CurrentUserAnswer {
    int statusCode = 0;
    std::optional<QString> timeZone;
};

class AppBloc : public bloc::Bloc<AppEvent, AppState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppBloc is created by the bloc registry")

public:
    explicit AppBloc(QObject *parent = nullptr);

    // For views: adds ReadUser with the flavour text (empty: no flavour).
    Q_INVOKABLE void readUser(const QString &flavor = QString());

    // --- static operations ---

    // Flavour text to FlavorType, then the theme and configuration managers and activeConfig.
    static void checkApp(const FlavorConfig &config);
    static QCoro::Task<UserData> readUserData(std::optional<FlavorConfig> config);
    static FirstScreen loadData(std::optional<LocalUserState> state);
    static QCoro::Task<User> addUserToDatabase(NewAccountValues values);
    // Makes the account current for the REST client: the current account and a
    // new ApiService for its base URL.
    static void setUser(const User &user);
    static QCoro::Task<> setActiveUser(User user, qint64 id);
    static QCoro::Task<> setActiveUserId(qint64 id);
    static void updateUserInfo(const User &user);
    // The stored value of the authentication column for a sign-in.
    static QString buildHeaderBasedOnEnum(AccountAuthenticationType type,
                                          const responses::jira_user::JiraUser &jiraUser,
                                          const QString &cookies = QString(), const QString &password = QString(),
                                          const QString &token = QString());
    static void addRecentItemToDatabase(local_data::RecentlyViewed item);
    static QCoro::Task<> setHomePageSelection(local_data::HomePageItem item);
    static QCoro::Task<> checkTimezone();
    static QCoro::Task<> checkTimezoneAndUpdateValue();
    static void updateTimezone();
    static QCoro::Task<bool> appIsRtl();

    // How the current user is asked of the site; the default is
    // UsersApiCalls::getCurrentUserData ("/rest/api/2/myself" of the current
    // account, through the response router).
    using CurrentUserFetcher = std::function<QCoro::Task<CurrentUserAnswer>()>;
    static void setCurrentUserFetcher(CurrentUserFetcher fetcher);

protected:
    QVariantMap toMap(const AppState &state) const override;

private:
    QCoro::Task<> onReadUser(ReadUser event, bloc::Emitter<AppState> emitter);
    QCoro::Task<> onAddUserToDatabase(AddUserToDatabase event, bloc::Emitter<AppState> emitter);

    quint64 m_emissions = 0;
};

} // namespace orvane

extern template class orvane::bloc::Bloc<orvane::AppBloc::EventType, orvane::AppBloc::StateType>;
