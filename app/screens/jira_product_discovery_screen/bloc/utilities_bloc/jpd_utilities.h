#pragma once

// Small operations on the board state: the kind key of a field, an idea's
// number of insights, and the order of rank texts.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

namespace orvane::jpd_screen {

// The type key that picks the kind of the project field `key`: the clause
// names "Linked issues", "Insights", "Comments", "Delivery progress" and
// "Delivery status" give their own keys, any other field its type.
std::optional<QString> getField(const JpdBoardState &state, const QString &key);

// The number of the project's insights whose container names the idea.
int getNumberOfInsightsOfAnIssue(const JpdBoardState &state, qint64 ideaId);

// Rank order of rank texts ("0|i0000f:"): the bucket as a number, then the
// later parts by UTF-16 code units. A strict weak order: equal ranks are
// equivalent; an empty or non-numeric bucket sorts after every numeric one,
// then by its text.
bool rankLess(const QString &a, const QString &b);
// -1, 0 or 1 by the same order.
int rankCompare(const QString &a, const QString &b);

} // namespace orvane::jpd_screen
