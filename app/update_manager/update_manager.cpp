#include "app/update_manager/update_manager.h"

#include "app/core/coro.h"
#include "app/core/host_engine.h"
#include "plugins/auto_updater_service.h"

#include <QCoro/QCoroNetworkReply>

#include <QCoreApplication>
#include <QDateTime>
#include <QJSEngine>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcUpdates, "orvane.updates")

namespace orvane::updates {

namespace {

constexpr auto kLastUpdateCheckKey = "lastUpdateCheck";
constexpr auto kLastSavedAppVersionKey = "lastSavedAppVersion";
constexpr qint64 kHourMs = 60LL * 60 * 1000;

QSettings preferenceStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName());
}

QVariantMap sectionMap(const Section &s)
{
    QVariantMap m;
    m[u"title"_s] = s.title.value_or(QString());
    m[u"type"_s] = s.type ? sectionTypeText(*s.type) : QString();
    m[u"bgColor"_s] = s.bgColor ? QVariant(s.bgColor.value()) : QVariant();
    QVariantList notes;
    if (s.notes) {
        for (const Notes &n : std::as_const(*s.notes)) {
            QVariantMap nm;
            nm[u"title"_s] = n.title.value_or(QString());
            nm[u"description"_s] = n.description.value_or(QString());
            nm[u"recordUrl"_s] = n.recordUrl.value_or(QString());
            nm[u"imageUrl"_s] = n.imageUrl.value_or(QString());
            nm[u"actionUrl"_s] = n.action ? n.action->url : QString();
            nm[u"actionText"_s] = n.action ? n.action->text.value_or(QString()) : QString();
            notes << nm;
        }
    }
    m[u"notes"_s] = notes;
    return m;
}

} // namespace

// --- preferences ---

bool isCheckForUpdateMoreThan24Hours(std::optional<qint64> lastCheckMs, qint64 nowMs)
{
    const qint64 elapsed = nowMs - lastCheckMs.value_or(0);
    return elapsed / kHourMs >= 24; // whole hours, truncated; a future time stamp is never due
}

std::optional<qint64> SettingsUpdatePreferences::lastUpdateCheck() const
{
    const QVariant v = preferenceStore().value(QLatin1String(kLastUpdateCheckKey));
    bool ok = false;
    const qint64 ms = v.toLongLong(&ok);
    if (!v.isValid() || !ok)
        return std::nullopt;
    return ms;
}

void SettingsUpdatePreferences::setLastUpdateCheck(qint64 msSinceEpoch)
{
    preferenceStore().setValue(QLatin1String(kLastUpdateCheckKey), msSinceEpoch);
}

std::optional<QString> SettingsUpdatePreferences::lastSavedAppVersion() const
{
    const QVariant v = preferenceStore().value(QLatin1String(kLastSavedAppVersionKey));
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void SettingsUpdatePreferences::setLastSavedAppVersion(const QString &version)
{
    preferenceStore().setValue(QLatin1String(kLastSavedAppVersionKey), version);
}

// --- the desktop updater ---

QCoro::Task<> DesktopUpdaterType::triggerUpdate()
{
    auto *updater = hostPlugin<plugins::AutoUpdaterService>();
    if (!updater) {
        qCWarning(lcUpdates) << "no auto-updater in this host: the interactive check is skipped";
        co_return;
    }
    updater->checkForUpdates(false);
    co_return;
}

QCoro::Task<> configurePlatformUpdater(QUrl storageBase)
{
    if (storageBase.isEmpty()) {
        qCInfo(lcUpdates) << "no update host is configured: update checks are off";
        co_return;
    }
    auto *updater = hostPlugin<plugins::AutoUpdaterService>();
    if (!updater) {
        qCWarning(lcUpdates) << "no auto-updater in this host: feed checks are off";
        co_return;
    }
    try {
        updater->setFeedUrl(appcastUrl(storageBase));
        updater->checkForUpdates(true);
        updater->setScheduledCheckInterval(kAutoUpdaterCheckIntervalSeconds);
    } catch (const std::exception &e) {
        qCWarning(lcUpdates) << "the auto-updater could not be set up:" << e.what();
    }
}

// --- views ---

QVariantMap UpdateScreenRequest::toVariantMap() const
{
    QVariantMap m;
    m[u"isRequired"_s] = isRequired;
    m[u"showAppUpdate"_s] = showAppUpdate;
    m[u"showAddonUpdate"_s] = showAddonUpdate;
    m[u"latestVersionText"_s] = latestVersion ? latestVersion->toStringWithNoBuildNumber() : QString();
    m[u"addonVersionText"_s] = addonVersion ? addonVersion->toStringWithNoBuildNumber() : QString();
    m[u"addonGuideUrl"_s] = QString::fromLatin1(kAddonUpdateGuideUrl);
    return m;
}

// --- HTTP ---

UpdateInfoFetcher::UpdateInfoFetcher(std::chrono::milliseconds timeout, QObject *parent) : QObject(parent)
{
    m_network.setTransferTimeout(int(timeout.count()));
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QCoro::Task<FetchResult> UpdateInfoFetcher::get(QUrl url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = m_network.get(request);
    auto self = guard(this);
    co_await reply;
    reply->deleteLater();
    if (!self)
        co_return Left(u"the request was cancelled"_s);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        co_return Left(reply->errorString());
    if (status < 200 || status > 299)
        co_return Left(u"status "_s + QString::number(status));
    co_return Right(reply->readAll());
}

// --- versions ---

Version runningVersion(const PackageInfo &info)
{
    const QString text = info.buildNumber.isEmpty() ? info.version : info.version + u'+' + info.buildNumber;
    return Version::fromString(text);
}

PackageInfo packageInfoFromApplication()
{
    const QString text = QCoreApplication::applicationVersion();
    const qsizetype plus = text.indexOf(u'+');
    if (plus < 0)
        return PackageInfo{text, QString()};
    return PackageInfo{text.left(plus), text.mid(plus + 1)};
}

// --- the manager ---

UpdateManager::UpdateManager(UpdateManagerEnvironment environment, QObject *parent)
    : QObject(parent), m_env(std::move(environment))
{
    if (!m_env.preferences)
        m_env.preferences = std::make_shared<SettingsUpdatePreferences>();
    if (!m_env.nowMs)
        m_env.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!m_env.packageInfo)
        m_env.packageInfo = &packageInfoFromApplication;
    if (!m_env.fetch) {
        m_fetcher = std::make_unique<UpdateInfoFetcher>();
        UpdateInfoFetcher *fetcher = m_fetcher.get();
        m_env.fetch = [fetcher](QUrl url) { return fetcher->get(std::move(url)); };
    }
}

UpdateManager::~UpdateManager() = default;

UpdateManager *UpdateManager::instance()
{
    static UpdateManager *manager = [] {
        auto *m = new UpdateManager(UpdateManagerEnvironment{});
        m->configure();
        return m;
    }();
    return manager;
}

UpdateManager *UpdateManager::create(QQmlEngine *, QJSEngine *)
{
    UpdateManager *m = instance();
    QJSEngine::setObjectOwnership(m, QJSEngine::CppOwnership);
    return m;
}

void UpdateManager::configure() { m_updater = std::make_unique<DesktopUpdaterType>(); }

void UpdateManager::setUpdater(std::unique_ptr<UpdaterAbstractType> updater) { m_updater = std::move(updater); }

qint64 UpdateManager::now() const { return m_env.nowMs(); }

QCoro::Task<> UpdateManager::checkForUpdate(bool forceCheckForUpdate, bool settingsButton)
{
    auto self = guard(this);
    // No update host for this installation: nothing is asked of the network.
    if (m_env.storageBase.isEmpty()) {
        if (settingsButton)
            showUpdateToast(u"updateChecksOff"_s, u"This installation has no update host set, so it does not check for updates."_s, {},
                            false);
        co_return;
    }
    bool due = true;
    try {
        due = isCheckForUpdateMoreThan24Hours(m_env.preferences->lastUpdateCheck(), now());
    } catch (const std::exception &e) {
        qCWarning(lcUpdates) << "the time of the last update check cannot be read, checking now:" << e.what();
    }

    if (due) {
        try {
            co_await checkForUpdateFunctionality(settingsButton, true);
        } catch (const std::exception &e) {
            qCWarning(lcUpdates) << "update check failed:" << e.what();
            if (self && settingsButton)
                showCheckFailed();
        }
        co_return;
    }

    if (!m_releaseNotes || forceCheckForUpdate) {
        try {
            co_await checkForUpdateFunctionality(settingsButton, forceCheckForUpdate);
        } catch (const std::exception &e) {
            qCWarning(lcUpdates) << "update check failed:" << e.what();
            if (self && settingsButton)
                showCheckFailed();
            co_return; // nothing is known to offer What's New for
        }
        if (!self)
            co_return;
    }
    tryShowWhatsNew();
}

QCoro::Task<> UpdateManager::checkForUpdateFunctionality(bool settingsButton, bool checkForUpdate)
{
    auto self = guard(this);
    const std::optional<UpdateInfo> info = co_await fetchUpdateInfo();
    if (!self)
        co_return;
    // The user asked from the settings: a check that could not be made says so
    // instead of showing nothing (the log holds the reason).
    if (!info) {
        if (settingsButton)
            throw UpdateCheckError("the update information could not be fetched");
        co_return;
    }
    const UpdateStatus appStatus = checkForAppUpdate(*info);
    if (!checkForUpdate)
        co_return;
    m_env.preferences->setLastUpdateCheck(now());

    std::optional<std::pair<UpdateStatus, Version>> addon;
    try {
        addon = co_await checkForAddonUpdate(*info);
    } catch (const std::exception &e) {
        qCInfo(lcUpdates) << "add-on check skipped:" << e.what();
    }
    if (!self)
        co_return;

    const bool addonRequired = addon && addon->first == UpdateStatus::Required;
    const bool addonOptional = addon && addon->first == UpdateStatus::Optional;
    UpdateScreenRequest request;
    request.addonVersion = addon ? std::optional<Version>(addon->second) : std::nullopt;
    request.latestVersion = m_latestVersion;
    request.updateInfo = *info;

    if (appStatus == UpdateStatus::Required || addonRequired) {
        request.isRequired = true;
        request.showAppUpdate = appStatus == UpdateStatus::Required;
        request.showAddonUpdate = addonRequired;
        if (m_env.presenter)
            m_env.presenter->showUpdateScreen(request, true);
        else
            qCWarning(lcUpdates) << "an update is required, but no view shows it";
        co_return;
    }
    if (addonOptional) {
        request.isRequired = false;
        request.showAddonUpdate = true;
        request.showAppUpdate = appStatus == UpdateStatus::Optional;
        const bool both = appStatus == UpdateStatus::Optional;
        UpdatePresenter *presenter = m_env.presenter;
        showUpdateToast(both ? u"newUpdateAvailable"_s : u"updateAvailableForAdd!"_s,
                        both ? u"New update available!"_s : u"Update available for Add-on"_s,
                        [presenter, request] {
                            if (presenter)
                                presenter->showUpdateScreen(request, false);
                        });
        co_return;
    }
    if (appStatus == UpdateStatus::Optional) {
        QPointer<UpdateManager> me(this);
        showUpdateToast(u"newUpdateAvailable"_s, u"New update available!"_s, [me] {
            if (me)
                me->startUpdate();
        });
        co_return;
    }
    // Up to date.
    tryShowWhatsNew();
    startUpdate();
    if (settingsButton)
        showUpdateToast(u"appUpdateMessage"_s, u"The app is up to date!"_s, {}, false);
}

void UpdateManager::showCheckFailed()
{
    showUpdateToast(u"updateCheckFailed"_s, u"The app could not check for updates. Please try again later."_s, {}, false);
}

QCoro::Task<std::optional<UpdateInfo>> UpdateManager::fetchUpdateInfo()
{
    qCDebug(lcUpdates) << "Fetching update info...";
    if (!m_updater || m_env.storageBase.isEmpty())
        co_return std::nullopt;
    const QUrl url = updateInfoUrl(m_env.storageBase);
    auto self = guard(this);
    std::optional<FetchResult> result;
    QString error;
    try {
        result = co_await withTimeout(m_env.fetch(url), m_env.fetchTimeout);
        if (!result)
            error = u"timed out"_s;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return std::nullopt;
    if (result && result->isLeft())
        error = result->leftValue();
    if (!error.isEmpty()) {
        qCDebug(lcUpdates).noquote() << "ERROR Getting Update Info: " + error;
        co_return std::nullopt;
    }
    auto parsed = UpdateInfo::parse(result->rightValue());
    if (parsed.isLeft()) {
        qCDebug(lcUpdates).noquote() << "ERROR Getting Update Info: " + parsed.leftValue().toString();
        co_return std::nullopt;
    }
    co_return std::move(parsed).rightValue();
}

UpdateStatus UpdateManager::checkForAppUpdate(const UpdateInfo &info)
{
    const Version current = runningVersion(m_env.packageInfo());
    if (!info.releaseNotesByType.windowsDirect)
        throw UpdateCheckError("the update information has no windows_direct release notes");
    setReleaseNotes(info.releaseNotesByType.windowsDirect);
    const auto &pair = info.appVersion.windowsDirect;
    m_minVersion = pair ? std::optional<Version>(pair->minVersion) : std::nullopt;
    m_latestVersion = pair ? std::optional<Version>(pair->latestVersion) : std::nullopt;
    Q_EMIT versionsChanged();
    if (!m_latestVersion)
        throw UpdateCheckError("the update information has no windows_direct versions");
    if (!(*m_latestVersion > current))
        return UpdateStatus::UpToDate;
    return (m_minVersion && *m_minVersion > current) ? UpdateStatus::Required : UpdateStatus::Optional;
}

QCoro::Task<std::pair<UpdateStatus, Version>> UpdateManager::checkForAddonUpdate(UpdateInfo info)
{
    const Version none(0, 0, 0);
    const std::optional<AccountInfo> account = m_env.currentAccount ? m_env.currentAccount() : std::nullopt;
    if (!account)
        throw UpdateCheckError("no current account");
    if (account->isCloud)
        co_return std::pair{UpdateStatus::UpToDate, none};

    QString text;
    if (m_env.serverAddonVersion) {
        auto self = guard(this);
        text = co_await m_env.serverAddonVersion();
        if (!self)
            co_return std::pair{UpdateStatus::UpToDate, none};
    }
    if (text.isEmpty())
        co_return std::pair{UpdateStatus::UpToDate, none};

    const QStringList pieces = text.split(u'_');
    if (pieces.size() < 2)
        throw UpdateCheckError("the add-on version has no Jira tag: " + text.toStdString());
    Version installed = none;
    try {
        installed = Version::fromString(pieces.at(0));
    } catch (const VersionFormatError &e) {
        throw UpdateCheckError(std::string("the add-on version cannot be read: ") + e.what());
    }
    const QString tag = pieces.at(1).toLower();
    const TypeVersion &pair = tag == u"j7"_s   ? info.addonVersion.jira7
                              : tag == u"j8"_s ? info.addonVersion.jira8
                                               : info.addonVersion.jira9;
    if (installed < pair.latestVersion) {
        const UpdateStatus status = pair.minVersion > installed ? UpdateStatus::Required : UpdateStatus::Optional;
        co_return std::pair{status, pair.latestVersion};
    }
    co_return std::pair{UpdateStatus::UpToDate, none};
}

void UpdateManager::checkAndShowWhatsNew()
{
    const Version current = runningVersion(m_env.packageInfo());
    if (const std::optional<QString> saved = m_env.preferences->lastSavedAppVersion()) {
        if (!(Version::fromString(*saved) < current))
            return;
    }
    if (!m_releaseNotes)
        return;
    m_env.preferences->setLastSavedAppVersion(current.toString());
    UpdatePresenter *presenter = m_env.presenter;
    showUpdateToast(
        u"whatsNeww"_s, u"What\u2019s New?"_s,
        [presenter] {
            if (presenter)
                presenter->showWhatsNew();
        },
        true, u"checkItOut"_s, u"Check it out"_s);
}

void UpdateManager::tryShowWhatsNew()
{
    try {
        checkAndShowWhatsNew();
    } catch (const std::exception &e) {
        qCWarning(lcUpdates) << "What's New test skipped:" << e.what();
    }
}

void UpdateManager::setReleaseNotes(std::optional<ReleaseNotes> notes)
{
    m_releaseNotes = std::move(notes);
    Q_EMIT versionsChanged();
}

void UpdateManager::showUpdateToast(const QString &textKey, const QString &text, std::function<void()> onActionClick,
                                    bool showActionButton, const QString &actionKey, const QString &actionText)
{
    if (!m_env.presenter) {
        qCInfo(lcUpdates).noquote() << "no view for the update toast:" << text;
        return;
    }
    m_env.presenter->removeAllToasts();
    m_env.presenter->showToast(
        UpdateToast{textKey, text, actionKey, actionText, showActionButton, std::move(onActionClick)});
}

QCoro::Task<> UpdateManager::update()
{
    if (m_updater)
        co_await m_updater->triggerUpdate();
}

void UpdateManager::startUpdate() { runDetached(update(), u"interactive update check"_s); }

void UpdateManager::startCheckForUpdate(bool forceCheckForUpdate, bool settingsButton)
{
    runDetached(checkForUpdate(forceCheckForUpdate, settingsButton), u"update check"_s);
}

QString UpdateManager::latestVersionText() const
{
    return m_latestVersion ? m_latestVersion->toStringWithNoBuildNumber() : QString();
}

QVariantMap UpdateManager::releaseNotesMap() const
{
    QVariantMap m;
    if (!m_releaseNotes)
        return m;
    m[u"version"_s] = m_releaseNotes->version.toStringWithNoBuildNumber();
    m[u"url"_s] = m_releaseNotes->url.value_or(QString());
    QVariantList sections;
    if (m_releaseNotes->sections)
        for (const Section &s : std::as_const(*m_releaseNotes->sections))
            sections << sectionMap(s);
    m[u"sections"_s] = sections;
    return m;
}

} // namespace orvane::updates

#include "moc_update_manager.cpp"
