#pragma once

// The update-information document: the newest and oldest allowed client
// versions per edition, the server add-on's versions per Jira major version
// and the release notes of each edition.

#include "app/core/either.h"
#include "app/core/json/json.h"
#include "app/update_manager/models/platform_entries.h"
#include "app/update_manager/models/release_notes.h"
#include "app/update_manager/models/version.h"

#include <QByteArray>

#include <optional>

namespace orvane::updates {

struct TypeVersion {
    Version minVersion{0, 0, 0};
    Version latestVersion{0, 0, 0};

    static TypeVersion fromMap(const json::Node &node);
    json::JsonValue toMap() const;
    QByteArray toJson() const;
    friend bool operator==(const TypeVersion &, const TypeVersion &) = default;
};

struct AppVersion : PlatformEntries<TypeVersion> {
    static AppVersion fromMap(const json::Node &node);
    json::JsonValue toMap() const;
    QByteArray toJson() const;
    friend bool operator==(const AppVersion &, const AppVersion &) = default;
};

struct AddonVersion {
    TypeVersion jira7;
    TypeVersion jira8;
    TypeVersion jira9;

    static AddonVersion fromMap(const json::Node &node);
    json::JsonValue toMap() const;
    QByteArray toJson() const;
    friend bool operator==(const AddonVersion &, const AddonVersion &) = default;
};

struct UpdateInfo {
    AppVersion appVersion;
    ReleaseNotesByType releaseNotesByType;
    AddonVersion addonVersion;

    static UpdateInfo fromMap(const json::Node &node);
    // Parses a whole document; the left side says what is wrong and where.
    static Either<json::JsonError, UpdateInfo> parse(QByteArrayView bytes);
    friend bool operator==(const UpdateInfo &, const UpdateInfo &) = default;
};

} // namespace orvane::updates
