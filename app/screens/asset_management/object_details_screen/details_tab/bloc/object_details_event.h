#pragma once

// The events of the object details bloc.

#include "app/network/asset_responses/asset_attachments_model.h"
#include "app/network/asset_responses/object_model.h"

#include <QPointer>
#include <QString>

#include <variant>

namespace orvane {
class AppNavigator;
}

namespace orvane::object_details {

// Removes one of the object's attachments, then shows the list the site
// has left.
struct DeleteAttachment {
    asset_management::asset_attachments_model::AssetAttachments attachment;
};

// Loads the attachments again (after files were added to the object).
struct UploadAssetAttachment {};

// Loads the object's page from the start: its details, references, media
// access, attachments and connected issues. Without a navigator the taps on
// references and issues open nothing.
struct GetObjectDetails {
    QString workspaceId;
    asset_management::object_model::AssetObject object;
    QPointer<AppNavigator> navigator;
};

using ObjectDetailsEvent = std::variant<DeleteAttachment, UploadAssetAttachment, GetObjectDetails>;

} // namespace orvane::object_details
