#pragma once

// The events of the activity timeline of one Assets object.

#include "app/network/asset_responses/object_activity_models.h"
#include "app/network/asset_responses/object_model.h"

#include <QPointer>
#include <QString>

#include <variant>

namespace orvane {
class AppNavigator;
}

namespace orvane::object_activity {

// Loads the first page again; the filter stays as it is.
struct GetObjectActivity {
    QString workspaceId;
    asset_management::object_model::AssetObject object;
    QPointer<AppNavigator> navigator;
};
// The next page, while fewer activities are held than the object has.
struct GetMoreActivities {};
// Shows the kinds chosen; no request.
struct FilterActivities {
    bool showComments = true;
    bool showHistory = false;
};
// A comment just added: first in the timeline, whatever the filter.
struct AddCommentToList {
    asset_management::object_activity::CommentActivity comment;
};

using ObjectActivityEvent = std::variant<GetObjectActivity, GetMoreActivities, FilterActivities, AddCommentToList>;

} // namespace orvane::object_activity
