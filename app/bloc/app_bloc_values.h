#pragma once

// The application-wide values every area reads: the current account and its
// row id, the start state, the running flavour's configuration, the
// right-to-left flag and the Jira user's time zone, plus the process-wide
// managers reached through them. They exist before the app bloc and outlive
// every screen; only the app bloc's operations write them. All reads and
// writes happen on the UI thread.
//
// QML sees the same values through the singleton `AppBlocValues`; its
// properties change together with the static members.

#include "app/config_manager/config_manager.h"
#include "app/config_manager/config_model.h"
#include "app/date_time_manager/date_time_manager.h"
#include "app/directories_manager/directories_model.h"
#include "app/enum/local_user_state.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane {

namespace local_data {
class AppDatabase;
// An account row of the local database.
struct User;
} // namespace local_data
using local_data::User;

class AppBlocValues : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool hasCurrentUser READ hasCurrentUser NOTIFY currentUserChanged)
    Q_PROPERTY(QVariant currentUserId READ currentUserIdValue NOTIFY currentUserIdChanged)
    Q_PROPERTY(QVariant localUserState READ localUserStateValue NOTIFY localUserStateChanged)
    Q_PROPERTY(bool hasActiveConfig READ hasActiveConfig NOTIFY activeConfigChanged)
    Q_PROPERTY(orvane::ConfigModel activeConfig READ activeConfigValue NOTIFY activeConfigChanged)
    Q_PROPERTY(bool isRightToLeft READ isRightToLeft NOTIFY isRightToLeftChanged)
    Q_PROPERTY(QString jiraTimeZone READ jiraTimeZoneText NOTIFY jiraTimeZoneChanged)

public:
    static AppBlocValues *instance();
    static AppBlocValues *create(QQmlEngine *, QJSEngine *);

    // The current account; none until an account is read or signed in.
    static const std::shared_ptr<const User> &currentUser();
    static void setCurrentUser(std::shared_ptr<const User> user);
    static bool hasCurrentUser() { return currentUser() != nullptr; }

    // Row id of the current account; none at start.
    static std::optional<qint64> currentUserId();
    static void setCurrentUserId(std::optional<qint64> id);

    // The start state decided from the preferences and stored accounts; none at start.
    static std::optional<LocalUserState> localUserState();
    static void setLocalUserState(std::optional<LocalUserState> state);

    // The running flavour's configuration; none until the flavour is chosen.
    static const std::optional<ConfigModel> &activeConfig();
    static void setActiveConfig(std::optional<ConfigModel> config);
    static bool hasActiveConfig() { return activeConfig().has_value(); }

    // True when the saved locale is Arabic; false at start.
    static bool isRightToLeft();
    static void setIsRightToLeft(bool rightToLeft);

    // The Jira user's time-zone name from the last refresh; none at start.
    static const std::optional<QString> &jiraTimeZone();
    static void setJiraTimeZone(std::optional<QString> timeZone);

    // Process-wide managers, each created at its first read.
    static ConfigManager &configManager() { return ConfigManager::instance(); }
    static DateTimeManager &dateTimeManager() { return DateTimeManager::instance(); }
    // The desktop folder providers, taken once and kept for the process.
    static const DirectoriesModel &directoriesModel();
    // The local database, opened at its first read (the file in the
    // application-data folder) and kept for the process.
    static local_data::AppDatabase &appDatabase();
    // Whether appDatabase() has been read (the close path waits only for a
    // database that exists).
    static bool hasAppDatabase();
    // Closes the default database once its queued jobs are done; the next
    // appDatabase() opens it again. Runs when the application object goes.
    static void closeAppDatabase();
    // Puts another database in its place (tests); null goes back to the default one.
    static void setAppDatabaseForTests(local_data::AppDatabase *database);

    // Back to the starting values (tests).
    static void resetForTests();

    // QML forms of the optional values: undefined when absent.
    QVariant currentUserIdValue() const;
    QVariant localUserStateValue() const;
    ConfigModel activeConfigValue() const;
    QString jiraTimeZoneText() const;

Q_SIGNALS:
    void currentUserChanged();
    void currentUserIdChanged();
    void localUserStateChanged();
    void activeConfigChanged();
    void isRightToLeftChanged();
    void jiraTimeZoneChanged();

private:
    explicit AppBlocValues(QObject *parent = nullptr);
};

} // namespace orvane
