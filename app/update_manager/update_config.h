#pragma once

// Where the maker publishes the update feed and the update-information
// document. The storage host is a deployment setting: set it for the
// deployment; the paths are fixed.

#include <QString>
#include <QUrl>

namespace orvane::updates {

// Deployment setting: the maker's storage host (https).
inline constexpr const char *kUpdateStorageHost = "storage.example.com";

// Deployment setting: the documentation page on updating the server add-on.
inline constexpr const char *kAddonUpdateGuideUrl = "https://docs.example.com/orvd/update-jira-addon";

inline constexpr const char *kAppcastPath = "/public/home/orvane/desktopApp/appcast.xml";
inline constexpr const char *kUpdateInfoPath = "/public/home/orvane/desktopApp/version_control/orvd-update-info.json";

// Scheduled feed checks of the auto-updater, in seconds.
inline constexpr int kAutoUpdaterCheckIntervalSeconds = 3600;

// https://<storage host>
QUrl defaultUpdateStorageBase();
// The appcast document and the update-information document under a storage base.
QUrl appcastUrl(const QUrl &storageBase = defaultUpdateStorageBase());
QUrl updateInfoUrl(const QUrl &storageBase = defaultUpdateStorageBase());

} // namespace orvane::updates
