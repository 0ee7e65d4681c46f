#include "app/network/extensions/asset/asset_endpoints.h"

#include "app/config_manager/deployment_values.h"
#include "app/network/data_models/endpoint_url.h"

#include <QFileInfo>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(AssetEndpoints value)
{
    static const char16_t *const names[] = {u"getWorkspace",
                                            u"getObjectSchema",
                                            u"getObjectTypes",
                                            u"getAttributeEntries",
                                            u"getObjectAttributeEntries",
                                            u"getObjectsByNavlist",
                                            u"getObjectsByAqlNavlist",
                                            u"getObjectsByAql",
                                            u"getInboundReferencesObjects",
                                            u"getObjectReferenceInfo",
                                            u"rapidSearchObjects",
                                            u"rapidSearchObjectTypes",
                                            u"getSchemaAttributes",
                                            u"getAssetDetails",
                                            u"deleteAssetAttachment",
                                            u"getObjectJWT",
                                            u"uploadAssetAttachment",
                                            u"getObjectConnectedTickets",
                                            u"getObjectAttachments",
                                            u"getAssetActivity",
                                            u"addCommentToObject",
                                            u"getObjectTypesExecludesAbstracts",
                                            u"getOnlyEditableObjectTypeAttributes",
                                            u"createObject",
                                            u"editObject"};
    return endpointName(u"AssetEndpoints", names[static_cast<int>(value)]);
}

QString assetsBaseUrl(const QString &baseUrl, const std::optional<QString> &authenticationType,
                      std::optional<EnvironmentType> environmentType)
{
    if (isCloudEnvironment(environmentType) && authenticationType == u"Cookie"_s)
        return baseUrl + u"/gateway/api/jsm/assets/workspace/"_s;
    return deployment::kAssetsCloudApiOrigin.toString() + u"/jsm/assets/workspace/"_s;
}

QString getStringRepresentation(AssetEndpoints value, const QString &baseUrl, const AssetEndpointArgs &args)
{
    const QString workspace = assetsBaseUrl(baseUrl, args.authenticationType, args.environmentType) +
                              pathArg(args.workspaceId);
    // The path after the workspace id, its "{0}" replaced by the argument.
    const auto under = [&](const QString &path, const std::optional<QString> &arg = std::nullopt) {
        return endpointUrl(workspace, path, {pathArg(arg)});
    };
    const auto searched = [&](const QString &path) {
        return withQuery(under(path), {{u"searchTerm"_s, args.query.value_or(QString())}});
    };

    switch (value) {
    case AssetEndpoints::getWorkspace:
        return endpointUrl(baseUrl, u"/rest/servicedeskapi/assets/workspace"_s);
    case AssetEndpoints::getObjectSchema:
        return under(u"/v1/objectschema/list"_s);
    case AssetEndpoints::getObjectTypes:
        return under(u"/v1/objectschema/{0}/objecttypes/flat?includeObjectCounts=true"_s, args.schemaId);
    case AssetEndpoints::getAttributeEntries:
        return under(u"/v1/objectattributefilter/filterlist"_s);
    case AssetEndpoints::getObjectAttributeEntries:
        return withQuery(under(u"/v1/objecttypeattribute/{0}/options"_s, args.attributeId),
                         {{u"query"_s, args.query.value_or(QString())}});
    case AssetEndpoints::getObjectsByNavlist:
        return under(u"/v1/object/navlist"_s);
    case AssetEndpoints::getObjectsByAqlNavlist:
        return under(u"/v1/object/navlist/aql"_s);
    case AssetEndpoints::getObjectsByAql:
    case AssetEndpoints::getInboundReferencesObjects:
        return under(u"/v1/object/aql"_s);
    case AssetEndpoints::getObjectReferenceInfo:
        return under(u"/v1/object/{0}/referenceinfo"_s, args.objectId);
    case AssetEndpoints::rapidSearchObjects:
        return searched(u"/v1/rapidsearch/object"_s);
    case AssetEndpoints::rapidSearchObjectTypes:
        return searched(u"/v1/rapidsearch/objecttype"_s);
    case AssetEndpoints::getSchemaAttributes:
        return under(u"/v1/objectschema/{0}/attributes"_s, args.schemaId);
    case AssetEndpoints::getAssetDetails:
    case AssetEndpoints::editObject:
        return under(u"/v1/object/{0}"_s, args.objectId);
    case AssetEndpoints::deleteAssetAttachment:
        if (args.attachmentId)
            return under(u"/v1/attachments/{0}"_s, args.attachmentId);
        return under(u"/v1/attachments"_s);
    case AssetEndpoints::getObjectJWT:
        return under(u"/v1/attachments/object/{0}/credentials"_s, args.objectId);
    case AssetEndpoints::uploadAssetAttachment:
        if (!args.file)
            throw std::invalid_argument("uploadAssetAttachment needs a file");
        return withQuery(args.mediaBaseUrl.value_or(deployment::kMediaApiOrigin.toString()) + u"/file/binary"_s,
                         {{u"name"_s, QFileInfo(*args.file).fileName()}});
    case AssetEndpoints::getObjectConnectedTickets:
        return under(u"/v1/objectconnectedtickets/{0}/tickets"_s, args.objectId);
    case AssetEndpoints::getObjectAttachments:
        return under(u"/v1/attachments/object/{0}"_s, args.objectId);
    case AssetEndpoints::getAssetActivity:
        return withQuery(under(u"/v1/object/{0}/activity"_s, args.objectId),
                         {{u"startAt"_s, QString::number(args.startAt.value_or(0))}, {u"maxResults"_s, u"20"_s}});
    case AssetEndpoints::addCommentToObject:
        return under(u"/v1/objectcomment"_s);
    case AssetEndpoints::getObjectTypesExecludesAbstracts:
        return under(u"/v1/objectschema/{0}/objecttypes?excludeAbstract=true"_s, args.schemaId);
    case AssetEndpoints::getOnlyEditableObjectTypeAttributes:
        return under(u"/v1/objecttype/{0}/attributes?onlyValueEditable=true"_s, args.objectTypeId);
    case AssetEndpoints::createObject:
        return under(u"/v1/object/create"_s);
    }
    return baseUrl;
}

} // namespace orvane::network
