#pragma once

// Turning a project's configuration into the board state: the answers of the
// two load waves, the choice of the first view and of the idea view, applying
// a view (title, emoji, fields, filters, sort, grouping) and the field models
// that carry the view's chosen filter values, sort order and group-by field.
// Each reader takes the answer as it came and writes only its own fields.

#include "app/app_util/lost_answer/lost_answer.h"
#include "app/network/app_service/api_types.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <variant>

namespace orvane::jpd_screen {

// A watch on the Product Discovery gateway, taken before a mutation is sent.
lost_answer::WriteWatch gatewayWrite();
// Why a Product Discovery mutation was refused, in words (an error status, an
// "errors" member of a 200 answer, or no answer at all); none when it was taken.
// With the watch taken before it: no answer after the request may have reached
// the site is told as not known.
std::optional<QString> gatewayRefusal(const std::optional<network::ApiResponse> &answer,
                                      const lost_answer::WriteWatch *watch = nullptr);

// The fixed texts the configuration is read by.
inline constexpr char16_t kSingleIssueSet[] = u"Single Issue";
inline constexpr char16_t kSingleType[] = u"SINGLE";
inline constexpr char16_t kIdeaViewName[] = u"Idea View";

// ---- wave 1 ----

// The site's status categories, added after those of earlier loads; anything
// but a list of categories empties them.
void readStatusCategories(JpdBoardState &state,
                          const std::optional<std::variant<json::JsonValue, network::ApiResponse>> &reply);
// The user's permissions; nothing clears them and the four entries.
void readPermissions(JpdBoardState &state, const std::optional<network::UserPermissions> &reply);
// The site prefix from the tenant info; stays empty without a "cloudId".
void readTenantInfo(JpdBoardState &state, const std::optional<network::ApiResponse> &reply);
// The project's fields, the roadmap and archive fields, and the drop of the
// kinds the board does not show. A field that does not read is skipped.
void readProjectFieldList(JpdBoardState &state, const std::optional<network::ApiResponse> &reply);

// ---- wave 2 ----

void readInsights(JpdBoardState &state, const std::optional<network::ApiResponse> &reply);
void readDeliveryData(JpdBoardState &state, const std::optional<network::ApiResponse> &reply);
void readPlays(JpdBoardState &state, const std::optional<network::ApiResponse> &reply);
// The configuration, the view sets, the first view (when there is none yet),
// the idea view, the rank field key, then configView of the current view.
// Throws when the configuration cannot be read or has no first view.
void readConfiguration(JpdBoardState &state, const std::optional<network::ApiResponse> &reply);

// ---- views ----

// Applies a view (none: a view with every member absent) to the state.
void configView(JpdBoardState &state, const std::shared_ptr<polaris::Views> &view);

// One field per filter entry that names a project field, with its chosen
// values set; throws when a labels, people or status value finds no match.
QList<ProjectField> getFilteringJiraProductDiscoveryFields(JpdBoardState &state);
// One field per sort entry that names a project field, with its direction set.
QList<ProjectField> getSortingJiraProductDiscoveryFields(JpdBoardState &state);
// The project field of the view's vertical group-by entry; null for none.
ProjectField getGroupByJiraProductDiscoveryField(const JpdBoardState &state);

// The first project field of a key; null for none.
ProjectField projectFieldOf(const JpdBoardState &state, const std::optional<QString> &key);

} // namespace orvane::jpd_screen
