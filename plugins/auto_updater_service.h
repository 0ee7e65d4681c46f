#pragma once

// The auto-updater: reads an appcast feed, tells whether a newer version is
// published and, on an interactive check, offers its download page through the
// URL launcher. It never downloads or runs anything itself.

#include "engine/engine_api.h"

#include <QString>
#include <QUrl>

namespace orvane::plugins {

struct UpdateCheckResult {
    enum class Outcome { UpToDate, UpdateAvailable, Failed };
    Outcome outcome = Outcome::Failed;
    QString version;        // the newest version the feed lists for this platform
    QUrl downloadPage;      // its web page, when the feed gives one
    QString error;          // why the check failed
    bool interactive = false;

    friend bool operator==(const UpdateCheckResult &, const UpdateCheckResult &) = default;
};

class AutoUpdaterListener
{
public:
    virtual ~AutoUpdaterListener() = default;
    virtual void onUpdateCheckFinished(const UpdateCheckResult &result) = 0;
};

class AutoUpdaterService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "auto_updater";

    virtual void setFeedUrl(const QUrl &url) = 0;
    virtual QUrl feedUrl() const = 0;
    // Starts a check and returns at once; the result goes to the listeners.
    // An interactive check (inBackground false) also opens the download page of
    // a newer version.
    virtual void checkForUpdates(bool inBackground) = 0;
    // Checks in the background every `seconds` (0 stops the schedule).
    virtual void setScheduledCheckInterval(int seconds) = 0;
    virtual int scheduledCheckInterval() const = 0;
    // The outcome of the last finished check (Failed with an empty error before any).
    virtual UpdateCheckResult lastResult() const = 0;

    virtual void addListener(AutoUpdaterListener *listener) = 0;
    virtual void removeListener(AutoUpdaterListener *listener) = 0;
};

} // namespace orvane::plugins
