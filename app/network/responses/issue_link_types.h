#pragma once

// The site's issue link types, as the link-issue screen and the linked-issues
// editor offer them.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::issue_link_types {

// One link type. Equal when id, inward and outward phrases are all equal.
struct IssueLinkType {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> inward;
    std::optional<QString> outward;
    std::optional<QString> self;
    bool isSelected = false; // the type chosen on the link-issue screen; not read

    static IssueLinkType fromJson(const json::Node &node);
    // Same id, name and self; the phrases are the ones given (an outward phrase
    // left out becomes absent), the selection is taken over unless given.
    IssueLinkType copyWith(std::optional<QString> newInward, std::optional<QString> newOutward = std::nullopt,
                           std::optional<bool> newIsSelected = std::nullopt) const;
    bool operator==(const IssueLinkType &other) const
    {
        return id == other.id && inward == other.inward && outward == other.outward;
    }
};

struct IssueLinkTypesResponse {
    QList<IssueLinkType> issueLinkTypes; // empty when missing or null

    static IssueLinkTypesResponse fromJson(const json::Node &node);
    bool operator==(const IssueLinkTypesResponse &) const = default;
};

// One direction of a link type.
struct IssueLinkTypeResponse {
    std::optional<QString> id;
    std::optional<QString> name; // the phrase of this direction
    bool inWard = false;

    // One entry per phrase of each type, in order: the outward phrase first (when
    // it differs from the inward one), then always the inward phrase.
    static QList<IssueLinkTypeResponse> directionsOf(const QList<IssueLinkType> &types);
    // "name", "id", "inWard".
    json::JsonValue toJson() const;
    bool operator==(const IssueLinkTypeResponse &) const = default;
};

} // namespace orvane::responses::issue_link_types
