/*
 * Holds the application-wide values in one static record behind static getters and setters, and
 * owns the application's database. Setters store the value first and then emit the change signal
 * on the single instance, so a slot or QML binding reads the new value. The database is made on
 * first use and closed when the application object goes, unless tests put their own in its place.
 */
#include "app/bloc/app_bloc_values.h"

#include "app/directories_manager/directories_manager.h"
#include "app/local_data/local_database/app_database.h"

#include <QCoreApplication>
#include <QJSEngine>

#include <utility>

namespace orvane {

namespace {

struct Values {
    std::shared_ptr<const User> currentUser;
    std::optional<qint64> currentUserId;
    std::optional<LocalUserState> localUserState;
    std::optional<ConfigModel> activeConfig;
    bool isRightToLeft = false;
    std::optional<QString> jiraTimeZone;
};

Values &values()
{
    static Values v;
    return v;
}

} // namespace

AppBlocValues::AppBlocValues(QObject *parent) : QObject(parent) {}

// Created on first use without a parent, and nothing here deletes it, so it can send signals as
// long as the process runs.
AppBlocValues *AppBlocValues::instance()
{
    static AppBlocValues *object = new AppBlocValues;
    return object;
}

AppBlocValues *AppBlocValues::create(QQmlEngine *, QJSEngine *)
{
    AppBlocValues *object = instance();
    // Without this the QML engine would take ownership of the singleton and delete it along with
    // itself, while the static setters still emit through it.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

// Refers to the slot itself, not to one record: after setCurrentUser the same reference shows the
// new user. Copy the shared pointer to keep a record across an await.
const std::shared_ptr<const User> &AppBlocValues::currentUser() { return values().currentUser; }

void AppBlocValues::setCurrentUser(std::shared_ptr<const User> user)
{
    // A new record is a change even when it describes the same row.
    values().currentUser = std::move(user);
    // Emitted on every call, even from null to null, whereas the other setters return early when
    // the value is equal.
    Q_EMIT instance()->currentUserChanged();
}

std::optional<qint64> AppBlocValues::currentUserId() { return values().currentUserId; }

void AppBlocValues::setCurrentUserId(std::optional<qint64> id)
{
    if (values().currentUserId == id)
        return;
    values().currentUserId = id;
    Q_EMIT instance()->currentUserIdChanged();
}

std::optional<LocalUserState> AppBlocValues::localUserState() { return values().localUserState; }

void AppBlocValues::setLocalUserState(std::optional<LocalUserState> state)
{
    if (values().localUserState == state)
        return;
    values().localUserState = state;
    Q_EMIT instance()->localUserStateChanged();
}

const std::optional<ConfigModel> &AppBlocValues::activeConfig() { return values().activeConfig; }

void AppBlocValues::setActiveConfig(std::optional<ConfigModel> config)
{
    if (values().activeConfig == config)
        return;
    values().activeConfig = std::move(config);
    Q_EMIT instance()->activeConfigChanged();
}

bool AppBlocValues::isRightToLeft() { return values().isRightToLeft; }

void AppBlocValues::setIsRightToLeft(bool rightToLeft)
{
    if (values().isRightToLeft == rightToLeft)
        return;
    values().isRightToLeft = rightToLeft;
    Q_EMIT instance()->isRightToLeftChanged();
}

const std::optional<QString> &AppBlocValues::jiraTimeZone() { return values().jiraTimeZone; }

void AppBlocValues::setJiraTimeZone(std::optional<QString> timeZone)
{
    if (values().jiraTimeZone == timeZone)
        return;
    values().jiraTimeZone = std::move(timeZone);
    Q_EMIT instance()->jiraTimeZoneChanged();
}

const DirectoriesModel &AppBlocValues::directoriesModel()
{
    // Computed at the first call and kept, so later changes in the manager are not seen here.
    static const DirectoriesModel model = DirectoriesManager::instance().getConfig();
    return model;
}

namespace {
// The override belongs to the test that set it and is never deleted here; g_database is owned by
// this file.
local_data::AppDatabase *g_databaseOverride = nullptr;
local_data::AppDatabase *g_database = nullptr;
} // namespace

local_data::AppDatabase &AppBlocValues::appDatabase()
{
    if (g_databaseOverride)
        return *g_databaseOverride;
    // After closeAppDatabase the pointer is null again, so another call would open a new database.
    if (!g_database) {
        g_database = new local_data::AppDatabase(instance());
        // Kept until the application object goes, then closed: its worker
        // thread must not outlive Qt's globals at exit.
        qAddPostRoutine(&AppBlocValues::closeAppDatabase);
    }
    return *g_database;
}

// The pointer is cleared before the destructor runs, so hasAppDatabase no longer reports the
// closing database and a second call deletes only null.
void AppBlocValues::closeAppDatabase()
{
    // The destructor lets the jobs already queued finish, closes the
    // connection and waits for the worker thread.
    delete std::exchange(g_database, nullptr);
}

// Answers without creating the database, which appDatabase would do.
bool AppBlocValues::hasAppDatabase() { return g_databaseOverride || g_database; }

void AppBlocValues::setAppDatabaseForTests(local_data::AppDatabase *database) { g_databaseOverride = database; }

// Goes through the setters, so listeners are told of the reset. The database, its override and the
// directories model stay as they are.
void AppBlocValues::resetForTests()
{
    setCurrentUser(nullptr);
    setCurrentUserId(std::nullopt);
    setLocalUserState(std::nullopt);
    setActiveConfig(std::nullopt);
    setIsRightToLeft(false);
    setJiraTimeZone(std::nullopt);
}

QVariant AppBlocValues::currentUserIdValue() const
{
    const auto id = currentUserId();
    // An unset id becomes an invalid QVariant, undefined in QML, and so stays distinct from an id
    // of 0.
    return id ? QVariant::fromValue(*id) : QVariant();
}

QVariant AppBlocValues::localUserStateValue() const
{
    const auto state = localUserState();
    return state ? QVariant::fromValue(*state) : QVariant();
}

// QML cannot tell an unset configuration from a default one here.
ConfigModel AppBlocValues::activeConfigValue() const { return activeConfig().value_or(ConfigModel{}); }

QString AppBlocValues::jiraTimeZoneText() const { return jiraTimeZone().value_or(QString()); }

} // namespace orvane

#include "moc_app_bloc_values.cpp"
