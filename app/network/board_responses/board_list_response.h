#pragma once

// The list of all boards (rapidviews/viewsData) and the agile menu whose first
// section holds the recent boards.
//
// Board-list writers write every scalar, absent ones as null, and leave absent
// nested objects and lists out.

#include "app/core/json/json_skipped.h"
#include "app/network/board_responses/agile_shared_records.h"

namespace orvane::models::board_list {

using agile::EpicConfig;
using agile::Owner;
using agile::SprintConfig;
using agile::UserConfig;
using agile::Values;
using GlobalConfig = agile::GlobalConfigOf<Write::IfSet>;
using PermissionEntries = agile::PermissionEntriesOf<Write::IfSet>;
using Filter = agile::SavedFilterOf<Write::IfSet>;
using UserKeys = agile::KeyAndDisplayName;

// This body's administrators carry no "groupKeys".
struct BoardAdmins {
    std::optional<QList<UserKeys>> userKeys;

    ORVANE_FIELD_TABLE(BoardAdmins, s, v)
    {
        v("userKeys", s.userKeys, Write::IfSet);
    }
};

// One board of the list.
struct Views {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<bool> canEdit;
    std::optional<bool> sprintSupportEnabled;
    std::optional<Filter> filter;
    std::optional<BoardAdmins> boardAdmins;

    ORVANE_FIELD_TABLE(Views, s, v)
    {
        v("id", s.id);
        v("name", s.name);
        v("canEdit", s.canEdit);
        v("sprintSupportEnabled", s.sprintSupportEnabled);
        v("filter", s.filter, Write::IfSet);
        v("boardAdmins", s.boardAdmins, Write::IfSet);
    }
};

// A board that cannot be read is left out of `views` and named in `skipped`
// (by its name), so the others still show.
struct ListOfBoardsResponse {
    std::optional<QList<Views>> views;
    std::optional<GlobalConfig> globalConfig;
    std::optional<qint64> total;
    QList<json::SkippedItem> skipped; // not read or written as a member

    ORVANE_FIELD_TABLE(ListOfBoardsResponse, s, v)
    {
        v("views", s.views, Write::IfSet);
        v("globalConfig", s.globalConfig, Write::IfSet);
        v("total", s.total);
    }
};

// --- the agile menu --------------------------------------------------------

// One menu entry. `id` is always present: the text form of the entry's "id"
// (the text "null" when missing or null) with every "rapidb_lnk_" removed, so
// a board link's id is the board id as text.
struct Items {
    std::optional<QString> label;
    QString id;

    static Items fromJson(const json::Node &node);
    friend bool operator==(const Items &, const Items &) = default;
};

struct Sections {
    std::optional<QList<Items>> items;

    static Sections fromJson(const json::Node &node);
    friend bool operator==(const Sections &, const Sections &) = default;
};

struct FavoritBoardsResponse {
    std::optional<QList<Sections>> sections;

    static FavoritBoardsResponse fromJson(const json::Node &node);
    friend bool operator==(const FavoritBoardsResponse &, const FavoritBoardsResponse &) = default;
};

} // namespace orvane::models::board_list
