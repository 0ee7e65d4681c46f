#pragma once

// Every path of the Assets REST API (version 1) under one Assets workspace,
// plus the workspace discovery of the site's service-desk API and the media
// store's upload path.
//
// A Cloud account signed in with "Cookie" reaches Assets through its own
// site's gateway; any other combination names Atlassian's public Assets API
// host. Ids are percent-encoded as single path segments and search terms as
// query values, so no outside text can change the path or add parameters.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class AssetEndpoints {
    getWorkspace,
    getObjectSchema,
    getObjectTypes,
    getAttributeEntries,
    getObjectAttributeEntries,
    getObjectsByNavlist,
    getObjectsByAqlNavlist,
    getObjectsByAql,
    getInboundReferencesObjects,
    getObjectReferenceInfo,
    rapidSearchObjects,
    rapidSearchObjectTypes,
    getSchemaAttributes,
    getAssetDetails,
    deleteAssetAttachment,
    getObjectJWT,
    uploadAssetAttachment,
    getObjectConnectedTickets,
    getObjectAttachments,
    getAssetActivity,
    addCommentToObject,
    getObjectTypesExecludesAbstracts,
    getOnlyEditableObjectTypeAttributes,
    createObject,
    editObject,
};

// "AssetEndpoints.getObjectSchema".
QString toString(AssetEndpoints value);

struct AssetEndpointArgs {
    std::optional<QString> workspaceId = {};
    std::optional<QString> schemaId = {};
    std::optional<QString> objectId = {};
    std::optional<QString> objectTypeId = {};
    std::optional<QString> attributeId = {};
    std::optional<QString> query = {};  // a search term or an option query
    std::optional<qint64> startAt = {}; // the first activity of a page
    std::optional<QString> file = {};   // the local path of a file to upload; only its name is used
    std::optional<QString> attachmentId = {}; // the attachment deleteAssetAttachment removes
    // The media store that the object's credentials name (upload); absent:
    // Atlassian's media host.
    std::optional<QString> mediaBaseUrl = {};
    std::optional<QString> authenticationType = {};
    std::optional<EnvironmentType> environmentType = {};
};

// The Assets base the workspace id follows: the site's
// "/gateway/api/jsm/assets/workspace/" for Cloud with "Cookie", otherwise the
// public Assets host's "/jsm/assets/workspace/".
QString assetsBaseUrl(const QString &baseUrl, const std::optional<QString> &authenticationType,
                      std::optional<EnvironmentType> environmentType);

// The complete URL of a request. uploadAssetAttachment without a file throws
// std::invalid_argument.
QString getStringRepresentation(AssetEndpoints value, const QString &baseUrl, const AssetEndpointArgs &args = {});

} // namespace orvane::network
