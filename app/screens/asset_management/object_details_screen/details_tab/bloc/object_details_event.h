#pragma once

// The events of the object details bloc.

#include "app/screens/asset_management/objects_list_screen/models/object_model.h"

#include <QPointer>
#include <QString>

#include <variant>

namespace orvane {
class AppNavigator;
}

namespace orvane::object_details {

// Loads the object's page from the start: its details, references, media
// access, attachments and connected issues. Without a navigator the taps on
// references and issues open nothing.
struct GetObjectDetails {
    QString workspaceId;
    asset_management::object_model::AssetObject object;
    QPointer<AppNavigator> navigator;
};

using ObjectDetailsEvent = std::variant<GetObjectDetails>;

} // namespace orvane::object_details
