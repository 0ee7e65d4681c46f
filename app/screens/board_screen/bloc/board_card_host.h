#pragma once

// What a board card asks of the board it sits on. The active board's bloc is
// one host; the backlog's bloc is another, so its cards flag, rank and delete
// through their own bloc.

#include <QString>
#include <QtPlugin>

namespace orvane::board {

class BoardCardHost
{
public:
    virtual ~BoardCardHost() = default;

    virtual void hostAddOrRemoveFlag(const QString &issueKey, bool addFlag) = 0;
    // Empty keys mean no neighbour on that side.
    virtual void hostApplyRanking(const QString &rankAfterKey, const QString &rankBeforeKey,
                                  const QString &issueKey) = 0;
    virtual void hostDeleteIssue(const QString &issueKey) = 0;
    // Shows the issue beside the board (wide windows).
    virtual void hostShowInSecondPane(const QString &issueKey, const QString &issueId) = 0;
    // Opens the loading indicator and reloads silently; the reload closes it.
    virtual void hostReload() = 0;
};

} // namespace orvane::board

Q_DECLARE_INTERFACE(orvane::board::BoardCardHost, "orvane.board.BoardCardHost")
