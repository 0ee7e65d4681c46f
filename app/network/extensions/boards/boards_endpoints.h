#pragma once

// Paths of the agile board API ("/rest/greenhopper/1.0", the same on Cloud and
// Data Center) and of the menu API that lists the recent boards.

#include <QString>

#include <optional>

namespace orvane::network {

enum class BoardsEndpoints {
    getRecentBoards,
    getBoards,
    addFlag,
    removeFlag,
    getBoardFilters,
    getBoardIssueTransitions,
    getBoardData,
    getBacklogData,
    getBacklogEditMode,
    rankItem,
};

// "BoardsEndpoints.getBoardData".
QString toString(BoardsEndpoints value);

// The base URL followed by the value's path. `issueId` is percent-encoded as a
// query value; `query` (the board query built from numbers) is appended as it is.
QString getStringRepresentation(BoardsEndpoints value, const QString &baseUrl,
                                const std::optional<QString> &issueId = std::nullopt,
                                const std::optional<QString> &query = std::nullopt);

} // namespace orvane::network
