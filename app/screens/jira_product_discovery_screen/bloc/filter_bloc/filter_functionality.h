#pragma once

// Filtering the board's cards by the view's filtering fields: fields combine
// with AND, the values chosen within one field with OR. A card without an
// entry for a field counts as having no value for it.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QDateTime>

#include <functional>

namespace orvane::jpd_screen {

using Now = std::function<QDateTime()>;

// Appends to shownCards, in the order of searchedCards, every card that
// passes every filtering field.
void filterFieldsFunc(JpdBoardState &state, const Now &now);

// Whether one card passes one filtering field.
bool cardPassesFilter(const JpdCard &card, const JiraProductDiscoveryField &filter, const QDateTime &now);

bool selectedUserContainsFieldData(const std::optional<json::JsonValue> &value,
                                   const std::optional<QList<std::optional<ideas::JPDUsers>>> &chosenUsers);
// `months` is truncated toward zero; the month distance ignores days and times.
bool selectedMonthsRangeContainsFieldData(const std::optional<json::JsonValue> &value,
                                          const std::optional<int> &operatorIndex, double months,
                                          const QDateTime &now);
bool selectedRatingContainsFieldData(const std::optional<json::JsonValue> &value, double chosen,
                                     const std::optional<int> &operatorIndex, double upper);
bool labelsContainFieldData(const std::optional<QList<ideas::ValueDecoration>> &chosen,
                            const std::optional<json::JsonValue> &value);
bool multiSelectedOptionsContainFieldData(const std::optional<QList<ideas::Option>> &chosen,
                                          const std::optional<json::JsonValue> &value);

// The id of an option value as text: a number or text as it is, an option
// object by its "id"; absent for anything else.
std::optional<QString> optionIdOf(const std::optional<json::JsonValue> &value);

// The entry of a card for a field key; none when the card has none.
const JpdFieldEntry *entryFor(const JpdCard &card, const std::optional<QString> &key);

} // namespace orvane::jpd_screen
