#pragma once

#include "engine/engine_api.h"
#include "plugins/auto_updater_service.h"
#include "plugins/url_launcher_service.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QNetworkReply>

namespace orvane::plugins {

// The newest applicable entry of an appcast feed.
struct AppcastItem {
    QString version;        // what is compared: sparkle:version, else the enclosure's
    QString displayVersion; // sparkle:shortVersionString, else the version
    QUrl downloadPage;      // the item's link, else the channel's (http or https only)

    friend bool operator==(const AppcastItem &, const AppcastItem &) = default;
};

struct AppcastParseResult {
    std::optional<AppcastItem> newest; // absent when no entry is for this platform
    QString error;                     // set when the feed is not a readable appcast
};

// Reads an appcast (RSS with the Sparkle namespace). Entries whose enclosure
// names another operating system than `os` are skipped.
AppcastParseResult parseAppcast(const QByteArray &xml, const QString &os);

// Negative, zero or positive as version text a is lower than, level with or
// higher than b, comparing their numbers in order (1.4.0+12 > 1.4.0 > 1.3.9).
int compareVersionTexts(const QString &a, const QString &b);

// Our own small updater: it reads the feed and reports; an interactive check
// that finds a newer version opens its download page. It never downloads or
// runs anything.
class AutoUpdaterPlugin final : public QObject, public AutoUpdaterService
{
    Q_OBJECT
public:
    using VersionProvider = std::function<QString()>;

    static constexpr int kTransferTimeoutMs = 30000;

    // `currentVersion` gives the running version (default: the application's
    // version text); `os` the platform name entries are matched against.
    explicit AutoUpdaterPlugin(std::shared_ptr<UrlLauncherService> launcher = {}, VersionProvider currentVersion = {},
                               QString os = QStringLiteral("linux"));
    ~AutoUpdaterPlugin() override;

    void setFeedUrl(const QUrl &url) override;
    QUrl feedUrl() const override { return m_feed; }
    void checkForUpdates(bool inBackground) override;
    void setScheduledCheckInterval(int seconds) override;
    int scheduledCheckInterval() const override { return m_intervalSeconds; }
    UpdateCheckResult lastResult() const override { return m_last; }
    void addListener(AutoUpdaterListener *listener) override;
    void removeListener(AutoUpdaterListener *listener) override;

    bool isChecking() const { return m_pending != nullptr; }

private:
    void onReplyFinished(QNetworkReply *reply);
    void finish(UpdateCheckResult result);

    std::shared_ptr<UrlLauncherService> m_launcher;
    VersionProvider m_currentVersion;
    QString m_os;
    QNetworkAccessManager m_network;
    QTimer m_schedule;
    QUrl m_feed;
    int m_intervalSeconds = 0;
    QPointer<QNetworkReply> m_pending;
    bool m_pendingInteractive = false;
    UpdateCheckResult m_last;
    std::vector<AutoUpdaterListener *> m_listeners;
};

void registerAutoUpdaterPlugin(engine::PluginRegistrar *registrar);

} // namespace orvane::plugins
