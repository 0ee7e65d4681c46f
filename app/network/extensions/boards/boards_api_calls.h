#pragma once

// The agile boards: board lists, board and backlog data with their quick
// filters and sprint, card flags, drag-and-drop ranking and the transitions a
// card can take.

#include "app/core/json/json.h"
#include "app/network/board_responses/backlog_data_response.h"
#include "app/network/board_responses/board_config_response.h"
#include "app/network/board_responses/board_data_response.h"
#include "app/network/board_responses/board_list_response.h"
#include "app/network/board_responses/board_view_config_response.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orvane::network {

// One transition a board card can take, keyed by its target status.
struct BoardIssueTransition {
    std::optional<QString> name;
    QString status;                          // the target status id as text
    std::optional<json::JsonValue> actionId; // the transition's "id" as sent
    std::optional<bool> hasTransitionView;
    friend bool operator==(const BoardIssueTransition &, const BoardIssueTransition &) = default;
};

class BoardsApiCalls
{
public:
    // The menu's first section's items. A failure or a reply without sections
    // fails the call (CallbackError with the error text).
    static QCoro::Task<QList<models::board_list::Items>> getRecentBoards();
    // The "views" of the board list (empty when the body has none).
    static QCoro::Task<QList<models::board_list::Views>> getBoards();
    // The whole board list reply, the boards left out of it included.
    static QCoro::Task<models::board_list::ListOfBoardsResponse> getBoardsPage();
    // The quick filters of the board's current view configuration.
    static QCoro::Task<QList<models::board_view::QuickFilters>> getBoardFilters(qint64 boardId);
    // All data of a board; a refusal fails with Jira's error text.
    static QCoro::Task<models::board_data::AllBoardDataResponse>
    getBoardData(qint64 boardId, QList<qint64> activeQuickFilters, std::optional<qint64> activeSprint = std::nullopt);
    // The backlog; nothing for a failed reply without a JSON object body, a
    // refusal with a Jira error body fails with its text.
    static QCoro::Task<std::optional<models::backlog::BacklogDataResponse>>
    getBacklogData(qint64 boardId, QList<qint64> activeQuickFilters);
    static QCoro::Task<models::board_config::BacklogEditModeResponse> getBacklogEditMode(qint64 boardId);
    // Target status id → transition; nothing when the request fails.
    static QCoro::Task<std::optional<QMap<QString, BoardIssueTransition>>> getBoardIssueTransitions(QString issueId);
    // PUT the rank body unchanged; nothing when the site accepted it, else the
    // words of its refusal or of the failure (so the board can revert the move
    // and say why).
    static QCoro::Task<std::optional<QString>> rankItem(json::JsonValue body);
    // true; a refusal or failure throws a CallbackError with its words.
    static QCoro::Task<std::optional<bool>> addFlag(QString issueKey);
    static QCoro::Task<std::optional<bool>> removeFlag(QString issueKey);

    // The board query: the board id, "&activeQuickFilters=" and each filter id,
    // then "&activeSprints=" and the sprint when given.
    static QString boardQuery(qint64 boardId, const QList<qint64> &activeQuickFilters,
                              std::optional<qint64> activeSprint = std::nullopt);
    // The text of a failed data reply: the "errorMessages" joined by ", ", else
    // the "errors" entries as "key : value" joined by ", ", else empty; absent
    // when the body is no JSON object.
    static std::optional<QString> jiraErrorText(const QByteArray &body);
};

} // namespace orvane::network
