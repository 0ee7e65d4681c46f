#pragma once

// The release notes of one edition in the update-information document.

#include "app/core/json/json.h"
#include "app/update_manager/models/platform_entries.h"
#include "app/update_manager/models/version.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::updates {

enum class SectionType { BugFix, Announcement, NewFeature };

// "bug" and "bugFix" give BugFix, "announcement" Announcement, anything else
// NewFeature; case matters.
SectionType sectionTypeFromText(const QString &text);
QString sectionTypeText(SectionType type);

// "#RRGGBB" (the "#" may be missing) as an opaque 32-bit ARGB value; absent
// when the text is not hexadecimal.
std::optional<quint32> parseSectionColor(const QString &text);

struct Action {
    QString url;
    std::optional<QString> text;

    static Action fromMap(const json::Node &node);
    json::JsonValue toMap() const;
    QByteArray toJson() const;
    friend bool operator==(const Action &, const Action &) = default;
};

struct Notes {
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> recordUrl;
    std::optional<QString> imageUrl;
    std::optional<Action> action;

    static Notes fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const Notes &, const Notes &) = default;
};

struct SectionIcon {
    QString iconType; // "svgString", "svgNetwork" or another kind
    std::optional<QString> iconUrl;
    std::optional<QString> iconString;

    static SectionIcon fromJson(const json::Node &node);
    friend bool operator==(const SectionIcon &, const SectionIcon &) = default;
};

struct Section {
    std::optional<QString> title;
    std::optional<QList<Notes>> notes;
    std::optional<SectionType> type;
    std::optional<SectionIcon> icon;
    std::optional<quint32> bgColor; // ARGB

    static Section fromJson(const json::Node &node);
    // The icon and the background colour are not written.
    json::JsonValue toJson() const;
    friend bool operator==(const Section &, const Section &) = default;
};

struct ReleaseNotes {
    Version version{0, 0, 0};
    std::optional<QString> url;
    std::optional<QList<Section>> sections; // absent, not empty, when missing

    static ReleaseNotes fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    friend bool operator==(const ReleaseNotes &, const ReleaseNotes &) = default;
};

struct ReleaseNotesByType : PlatformEntries<ReleaseNotes> {
    static ReleaseNotesByType fromMap(const json::Node &node);
    json::JsonValue toMap() const;
    QByteArray toJson() const;
    friend bool operator==(const ReleaseNotesByType &, const ReleaseNotesByType &) = default;
};

// Reads a required version text member, failing the read at that member when
// the text is not a version.
Version readVersionMember(const json::Node &node, std::string_view key);

} // namespace orvane::updates
