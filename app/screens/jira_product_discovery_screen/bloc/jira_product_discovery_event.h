#pragma once

// The events of a Product Discovery page, in the order the bloc registers
// their handlers.

#include "app/core/json/json.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace orvane::jpd_screen {

struct ToggleAutoEnableSave {};
struct ChangeView {
    std::shared_ptr<polaris::Views> view;
};
struct EditJPDIssue {
    QString ideaKey;
    ProjectField field;
    std::optional<json::JsonValue> value;
};
// Raised after the sheets changed the fields, filters, sort or group-by.
struct FilterFieldsJiraProductDiscovery {};
struct LoadJiraProductDiscovery {
    qint64 projectId = 0;
    std::optional<QString> projectTitle;
};
struct ShowCardOptions {
    QString ideaKey;
};
struct ArchiveIdea {
    QString ideaKey;
};
struct UnarchiveIdea {
    QString ideaKey;
};
// The text is the bloc's search text at the moment the handler runs.
struct SearchForIdea {};
struct EditStatus {
    QString ideaKey;
};
struct OpenIssueDetails {
    QString ideaKey;
    bool openInsights = false;
};
struct CreateNewView {
    JiraProductDiscoveryViewEnum viewKind = JiraProductDiscoveryViewEnum::table;
    QString viewSetId;
};
struct EditView {
    QString action;
    QString id; // of a view or a view set
};
struct SaveJpdNumberOfPinnedFields {
    int numberOfPinnedFields = 3;
};

using JiraProductDiscoveryEvent =
    std::variant<ToggleAutoEnableSave, ChangeView, EditJPDIssue, FilterFieldsJiraProductDiscovery,
                 LoadJiraProductDiscovery, ShowCardOptions, ArchiveIdea, UnarchiveIdea, SearchForIdea, EditStatus,
                 OpenIssueDetails, CreateNewView, EditView, SaveJpdNumberOfPinnedFields>;

} // namespace orvane::jpd_screen
