#pragma once

// Where the maker publishes the update feed and the update-information
// document. The storage host is a deployment setting, "updates/host" in the
// app's settings file ("host", "host:port" or "https://host[:port]"); the
// paths are fixed. The shipped default has none: without it the app makes no
// update check at all (no feed, no update information, no look-up of a host).

#include <QString>
#include <QUrl>

namespace orvane::updates {

// The settings key of the maker's storage host.
inline constexpr const char *kUpdateHostKey = "updates/host";

// Deployment setting: the documentation page on updating the server add-on.
inline constexpr const char *kAddonUpdateGuideUrl = "https://docs.example.com/orvd/update-jira-addon";

inline constexpr const char *kAppcastPath = "/public/home/orvane/desktopApp/appcast.xml";
inline constexpr const char *kUpdateInfoPath = "/public/home/orvane/desktopApp/version_control/orvd-update-info.json";

// Scheduled feed checks of the auto-updater, in seconds.
inline constexpr int kAutoUpdaterCheckIntervalSeconds = 3600;

// https://<storage host> from the setting; an empty URL when none is set.
QUrl defaultUpdateStorageBase();
// The storage base a setting's text names (see above); empty for an empty text.
QUrl storageBaseFromSetting(const QString &text);
// The appcast document and the update-information document under a storage base.
QUrl appcastUrl(const QUrl &storageBase = defaultUpdateStorageBase());
QUrl updateInfoUrl(const QUrl &storageBase = defaultUpdateStorageBase());

} // namespace orvane::updates
