#pragma once

// The vocabulary of the application's key-value settings, over the
// process-wide PreferenceStore: global keys, per-account keys (the current
// account's base URL, "_", its user name and a suffix that begins with "_"),
// and JSON-valued settings stored as text.
//
// Reads and writes are in-memory operations of the store and return at once;
// getUserState awaits the account count of the database. The per-account
// operations need a current account: without one the getters and most
// setters throw PreferenceError (setRecentIssueType, setRecentProject and
// setRecentSelectedSprint write nothing instead).

#include "app/enum/local_user_state.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/map_type.h"
#include "app/local_data/preference_store.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace orvane::local_data {

class AppDatabase;

// The current account's home page, read from its 16 per-account keys.
struct HomePageSelectionValues {
    QString homePageSelection;
    QString title;
    QString jql;
    qint64 boardId = 0;
    QString viewUrl;
    bool showProjectQueues = false;
    bool sprintSupportEnabled = false;
    QString projectKey;
    QString queue;
    QString projectTypeKey;
    QString workspaceId;
    QString schema;
    QString aql;
    bool showBackButton = false;
    QString objecttype;
    qint64 projectId = 0;

    // The entries under their map names ("homePageSelection", "title", ...), in key order.
    QList<std::pair<QString, QVariant>> entries() const;

    friend bool operator==(const HomePageSelectionValues &, const HomePageSelectionValues &) = default;
};

// The named values of setHomePageSelections; an absent one is stored as the
// empty text, 0 or false.
struct HomePageSelectionArgs {
    std::optional<QString> aql;
    std::optional<qint64> boardId;
    std::optional<QString> jql;
    std::optional<QString> objecttype;
    std::optional<qint64> projectId;
    std::optional<QString> projectKey;
    std::optional<QString> projectTypeKey;
    std::optional<QString> schema;
    std::optional<bool> showBackButton;
    std::optional<bool> showProjectQueues;
    std::optional<bool> sprintSupportEnabled;
    std::optional<QString> title;
    std::optional<QString> workspaceId;
};

struct SelectedSprint {
    std::optional<qint64> id; // none clears the board's stored sprint
    QString name;

    friend bool operator==(const SelectedSprint &, const SelectedSprint &) = default;
};

class SharedPreferenceWrapper
{
public:
    // What the wrapper reads from the rest of the application.
    struct Context {
        std::function<std::optional<User>()> currentUser;              // the current account, if any
        std::function<std::optional<QString>()> defaultLanguage;       // the active configuration's
        std::function<AppDatabase *()> database;                       // for the account count
    };
    static void setContext(Context context);

    // --- start-up state ---
    static QCoro::Task<LocalUserState> getUserState();

    // --- global settings ---
    static std::optional<qint64> getLastUserId();
    static bool setLastUserId(qint64 id);
    static bool setIsLoggedIn(bool value);
    static bool setIsFirstTime();
    static QString getLocale();
    static void setLocale(const QString &code);
    static QString getTimezone();
    static void setTimezone(const QString &name);
    static qint64 getLastTimezoneCheck();
    static void setLastTimezoneCheck(qint64 timeStamp);
    static bool isTimezoneMoreThan1Day();
    static qint64 getLastUpdateCheck();
    static void setLastUpdateCheck(qint64 timeStamp);
    static bool isCheckForUpdateMoreThan24Hours();
    static std::optional<QString> getLastSavedAppVersion();
    static void setLastSavedAppVersion(const QString &version);
    static QMap<QString, QStringList> getMessages();
    static void setMessages(const QMap<QString, QStringList> &messages);
    static QVariantList getLocationFields();
    static void setLocationFields(const QVariantList &fields);
    static MapType getMapType();
    static void setMapType(MapType type);
    static void setIsMapDialogShown();
    static qint64 getJpdNumberOfPinnedField();
    static void setJpdNumberOfPinnedFields(qint64 count);
    static bool getShowIssueListOnboardingTips();
    static bool getShowTempoListViewOnboardingTips();
    static void setShowTempoListViewOnboardingTips();
    static bool getShowQuorrelOnboardingTips();
    static void setShowQuorrelOnboardingTips();
    static bool getShowWorkLogOnboardingTips();
    static void setShowWorkLogOnboardingTips();
    static void setShowTokenLoginOnboardingTips();
    static void setShowCredentialsOnboardingTips();
    // The folder the file dialog last picked from; empty when none was.
    static QString getLastFileDialogFolder();
    static void setLastFileDialogFolder(const QString &folder);

    // --- per-account settings ---
    static bool getAccountForShowResolvedIsses();
    static void setAccountForShowResolvedIssues(bool value);
    static bool getRegistrationToPush();
    static qint64 getLastTempoScreen();
    static void setLastTempoScreen(qint64 index);
    static QString getNotificationCount();
    static void setNotificationCount(const QString &count);
    static QString getRecentIssueType();
    static void setRecentIssueType(const QString &name);
    static QString getRecentProject();
    static void setRecentProject(const QString &key);
    static std::optional<SelectedSprint> getRecentSelectedSprint(const QString &boardId);
    static void setRecentSelectedSprint(const QString &boardId, const SelectedSprint &sprint);
    static HomePageSelectionValues getHomePageSelection();
    static void setHomePageSelections(const QString &selection, const HomePageSelectionArgs &values = {});

    // The per-account key for a suffix; PreferenceError without a current account.
    static QString accountKey(const QString &suffix);
};

} // namespace orvane::local_data
