#pragma once

// The process-wide update manager: reads the maker's update-information
// document at most once a day (unless forced), decides whether the client and
// the server add-on on a Data Center site are up to date, may or must be
// updated, and shows a toast or the update screen; after an update it offers
// What's New once per version.
//
// Everything it needs from other areas comes through UpdateManagerEnvironment,
// so the account, the preferences, HTTP and the views can be replaced.

#include "app/core/either.h"
#include "app/update_manager/models/update_info.h"
#include "app/update_manager/models/version.h"
#include "app/update_manager/update_config.h"

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

class QQmlEngine;
class QJSEngine;

Q_DECLARE_LOGGING_CATEGORY(lcUpdates)

namespace orvane::updates {

enum class UpdateStatus { UpToDate, Optional, Required };

// A check that cannot go on (missing edition, no account, bad version text).
class UpdateCheckError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's updater.
class UpdaterAbstractType
{
public:
    virtual ~UpdaterAbstractType() = default;
    virtual QCoro::Task<> triggerUpdate() = 0;
};

// Asks the host's auto-updater plug-in for an interactive check.
class DesktopUpdaterType final : public UpdaterAbstractType
{
public:
    QCoro::Task<> triggerUpdate() override;
};

// The stored values the manager reads and writes.
class UpdatePreferences
{
public:
    virtual ~UpdatePreferences() = default;
    // "lastUpdateCheck": milliseconds since the epoch.
    virtual std::optional<qint64> lastUpdateCheck() const = 0;
    virtual void setLastUpdateCheck(qint64 msSinceEpoch) = 0;
    // "lastSavedAppVersion": the version What's New was last offered for.
    virtual std::optional<QString> lastSavedAppVersion() const = 0;
    virtual void setLastSavedAppVersion(const QString &version) = 0;
};

// True when 24 or more whole hours have passed since `lastCheckMs` (absent counts as 0).
bool isCheckForUpdateMoreThan24Hours(std::optional<qint64> lastCheckMs, qint64 nowMs);

// The preferences in the application's QSettings store.
class SettingsUpdatePreferences final : public UpdatePreferences
{
public:
    std::optional<qint64> lastUpdateCheck() const override;
    void setLastUpdateCheck(qint64 msSinceEpoch) override;
    std::optional<QString> lastSavedAppVersion() const override;
    void setLastSavedAppVersion(const QString &version) override;
};

// What the update screen is built with; onUpdate is UpdateManager::update.
struct UpdateScreenRequest {
    bool isRequired = false;
    bool showAppUpdate = false;
    bool showAddonUpdate = false;
    std::optional<Version> addonVersion;
    std::optional<Version> latestVersion; // the client's latest version at the time
    UpdateInfo updateInfo;

    // For the view: isRequired, showAppUpdate, showAddonUpdate,
    // latestVersionText and addonVersionText (without build numbers; empty when
    // absent) and addonGuideUrl.
    QVariantMap toVariantMap() const;
    friend bool operator==(const UpdateScreenRequest &, const UpdateScreenRequest &) = default;
};

// One update toast: texts by key with their English fallbacks.
struct UpdateToast {
    QString textKey;
    QString text;
    QString actionKey;
    QString actionText;
    bool showActionButton = true;
    // Run after the toast has been closed by its action button.
    std::function<void()> onActionClick;
};

// The view side: toasts, the update screen, the What's New page.
class UpdatePresenter
{
public:
    virtual ~UpdatePresenter() = default;
    virtual void removeAllToasts() = 0;
    // A toast at the bottom of the window that stays until it is closed.
    virtual void showToast(const UpdateToast &toast) = 0;
    // replaceAllPages: the screen becomes the only page; otherwise it is pushed.
    virtual void showUpdateScreen(const UpdateScreenRequest &request, bool replaceAllPages) = 0;
    // The What's New page in a dialog, without its back button.
    virtual void showWhatsNew() = 0;
};

struct AccountInfo {
    bool isCloud = false;
};

struct PackageInfo {
    QString version;     // "4.2.1"
    QString buildNumber; // "57", or empty
};

using FetchResult = Either<QString, QByteArray>;

struct UpdateManagerEnvironment {
    // The current account; absent when nobody is signed in.
    std::function<std::optional<AccountInfo>()> currentAccount;
    // The server add-on's version on the current site ("3.4.0_j8"), empty when
    // unknown. Must never fail.
    std::function<QCoro::Task<QString>()> serverAddonVersion;
    // GET with "Accept: application/json": the body of a 2xx answer, else why not.
    std::function<QCoro::Task<FetchResult>(QUrl)> fetch;
    std::shared_ptr<UpdatePreferences> preferences;
    std::function<qint64()> nowMs;
    std::function<PackageInfo()> packageInfo;
    UpdatePresenter *presenter = nullptr;
    QUrl storageBase = defaultUpdateStorageBase();
    std::chrono::milliseconds fetchTimeout = std::chrono::seconds(60);
};

// GETs over one long-lived network access manager with a transfer time-out.
class UpdateInfoFetcher : public QObject
{
    Q_OBJECT
public:
    explicit UpdateInfoFetcher(std::chrono::milliseconds timeout = std::chrono::seconds(30),
                               QObject *parent = nullptr);
    QCoro::Task<FetchResult> get(QUrl url);

private:
    QNetworkAccessManager m_network;
};

// The start-up settings of the host's auto-updater: the appcast address, one
// background check, then a check every hour. A missing or failing updater is
// logged and never stops the start-up.
QCoro::Task<> configurePlatformUpdater(QUrl storageBase = defaultUpdateStorageBase());

// The running client's version: the package version, and "+" and the build
// number when there is one.
Version runningVersion(const PackageInfo &info);
// The package information from the application's version text ("4.2.1+57").
PackageInfo packageInfoFromApplication();

class UpdateManager : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdateManager)
    QML_SINGLETON
    Q_PROPERTY(QString latestVersionText READ latestVersionText NOTIFY versionsChanged)
    Q_PROPERTY(bool hasReleaseNotes READ hasReleaseNotes NOTIFY versionsChanged)
    Q_PROPERTY(QVariantMap releaseNotes READ releaseNotesMap NOTIFY versionsChanged)

public:
    explicit UpdateManager(UpdateManagerEnvironment environment, QObject *parent = nullptr);
    ~UpdateManager() override;

    // The process-wide manager, created (and configured) at the first call
    // with the default environment.
    static UpdateManager *instance();
    static UpdateManager *create(QQmlEngine *, QJSEngine *);

    // Sets the updater to the desktop one.
    void configure();
    void setUpdater(std::unique_ptr<UpdaterAbstractType> updater);
    UpdateManagerEnvironment &environment() { return m_env; }

    // The entry point: once a day, or when forced, a full check; otherwise at
    // most a silent read of the document and the What's New test. Catches and
    // logs every failure.
    QCoro::Task<> checkForUpdate(bool forceCheckForUpdate = false, bool settingsButton = false);
    // One check. Throws UpdateCheckError when the document lacks what the
    // desktop client reads or the running version cannot be read.
    QCoro::Task<> checkForUpdateFunctionality(bool settingsButton, bool checkForUpdate = true);
    // The document, or absent (logged) when it cannot be had.
    QCoro::Task<std::optional<UpdateInfo>> fetchUpdateInfo();
    UpdateStatus checkForAppUpdate(const UpdateInfo &info);
    QCoro::Task<std::pair<UpdateStatus, Version>> checkForAddonUpdate(UpdateInfo info);
    // Offers What's New once per client version; throws on an unreadable
    // running or stored version.
    void checkAndShowWhatsNew();
    void setReleaseNotes(std::optional<ReleaseNotes> notes);
    // A check asked for from the settings that could not be made.
    void showCheckFailed();
    void showUpdateToast(const QString &textKey, const QString &text, std::function<void()> onActionClick = {},
                         bool showActionButton = true, const QString &actionKey = QStringLiteral("update"),
                         const QString &actionText = QStringLiteral("Update"));
    QCoro::Task<> update();

    const std::optional<ReleaseNotes> &releaseNotes() const { return m_releaseNotes; }
    const std::optional<Version> &latestVersion() const { return m_latestVersion; }
    const std::optional<Version> &minVersion() const { return m_minVersion; }

    QString latestVersionText() const;
    bool hasReleaseNotes() const { return m_releaseNotes.has_value(); }
    QVariantMap releaseNotesMap() const;

    // For views: starts the interactive platform check.
    Q_INVOKABLE void startUpdate();
    // For views: starts checkForUpdate without waiting.
    Q_INVOKABLE void startCheckForUpdate(bool forceCheckForUpdate = false, bool settingsButton = false);

Q_SIGNALS:
    void versionsChanged();

private:
    void tryShowWhatsNew();
    qint64 now() const;

    UpdateManagerEnvironment m_env;
    std::unique_ptr<UpdaterAbstractType> m_updater;
    std::unique_ptr<UpdateInfoFetcher> m_fetcher;
    std::optional<ReleaseNotes> m_releaseNotes;
    std::optional<Version> m_latestVersion;
    std::optional<Version> m_minVersion;
};

} // namespace orvane::updates
