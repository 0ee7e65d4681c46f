#pragma once

// The Assets requests of the object browser, the object activity tab and the
// object form. Each reads the current account while it builds its request,
// sends it through ApiService and parses the reply into the Assets models.
//
// Outcomes: a reply of status 200, 201 or 204 resolves to the parsed result,
// which may be absent (see each call). A reply of status 307, 400, 401, 403,
// 404 or 500 fails with an AssetApiError that carries the response (after the
// router's own handling of expired sign-ins and the like), so a caller can
// test its status; any other status fails with an AssetApiError whose text is
// "Error occurred while Communication with Server with StatusCode: <code>". A
// request that gets no reply at all (a GET too) fails with the transport's text.
// A reply of an unexpected shape fails with the reader's text.
//
// Assets lives on Jira Cloud only: without a current account, or for an
// account that is not a Cloud account, a call fails at once and sends nothing.

#include "app/app_util/attachment_download/file_download.h"
#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/asset_responses/object_activity_models.h"
#include "app/network/asset_responses/asset_attachments_model.h"
#include "app/network/asset_responses/connected_ticket_model.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_reference_info_model.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/network/asset_responses/attribute_entrie_model.h"
#include "app/network/asset_responses/object_model.h"
#include "app/network/asset_responses/object_schema_attribute.h"
#include "app/network/asset_responses/schema_objecttype_model.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::network {

class AssetApiError : public CallbackError
{
public:
    explicit AssetApiError(const QString &text, std::optional<ApiResponse> response = std::nullopt)
        : CallbackError(text), m_response(std::move(response))
    {
    }
    // The failed reply, for the statuses whose failure is the reply itself.
    const std::optional<ApiResponse> &response() const { return m_response; }
    std::optional<int> statusCode() const
    {
        return m_response ? std::optional<int>(m_response->statusCode) : std::nullopt;
    }

private:
    std::optional<ApiResponse> m_response;
};

// One filtered attribute of a navigation-list search.
struct NavigationListFilter {
    QStringList selectedValues;
    QStringList selectedDisplayValues;
    QString objectTypeAttributeId;
    // False: the entry is written without "selectedDisplayValues" (the first
    // page of a navigation list sends the values and the attribute id only).
    bool includeDisplayValues = true;

    json::JsonValue toJson() const;
    bool operator==(const NavigationListFilter &) const = default;
};

// What the navigation-list searches return.
struct NavigationListResult {
    QList<asset_management::object_model::AssetObject> objects;
    // The attributes of the object type; absent when the reply has none.
    std::optional<QList<asset_management::object_schema_attribute::ObjectSchemaAttribute>> attributes;
    std::optional<qint64> totalFilterCount;

    bool operator==(const NavigationListResult &) const = default;
};

class AssetApiCalls
{
public:
    using AssetObject = asset_management::object_model::AssetObject;
    using AttributeEntrie = asset_management::attribute_entrie_model::AttributeEntrie;
    using CommentActivity = asset_management::object_activity::CommentActivity;
    using ObjectActivity = asset_management::object_activity::ObjectActivity;
    using ObjectSchema = asset_management::object_schema_model::ObjectSchema;
    using ObjectSchemaAttribute = asset_management::object_schema_attribute::ObjectSchemaAttribute;
    using SchemaObjecttype = asset_management::schema_objecttype_model::SchemaObjecttype;

    static inline const QString kNoAccountText = QStringLiteral("No current account");
    static inline const QString kNotCloudText = QStringLiteral("Assets is available on Jira Cloud sites only");

    // The site's Assets workspaces, as received (the first element of its
    // "values" names the workspace id).
    static QCoro::Task<std::optional<json::JsonValue>> getAssetsWorkspace();

    // One schema per element of "values".
    static QCoro::Task<std::optional<QList<ObjectSchema>>> getListOfObjectSchemas(QString className,
                                                                                QString workspaceId);
    // The types of a schema (with object counts); absent when the reply is not a list.
    static QCoro::Task<std::optional<QList<SchemaObjecttype>>> getListOfObjecttypes(QString schemaId,
                                                                                  QString workspaceId);
    // The same without the abstract types.
    static QCoro::Task<std::optional<QList<SchemaObjecttype>>> getObjectTypesExecludesAbstracts(QString schemaId,
                                                                                              QString workspaceId);
    // The attributes of a type whose values can be edited; absent when the reply is not a list.
    static QCoro::Task<std::optional<QList<ObjectSchemaAttribute>>>
    getObjectTypeAttributesOnlyEditable(QString objectTypeId, QString workspaceId);

    // Quick searches: one record per element of "values".
    static QCoro::Task<std::optional<QList<SchemaObjecttype>>> rapidSearchObjecttypes(QString query,
                                                                                    QString workspaceId);
    static QCoro::Task<std::optional<QList<AssetObject>>> rapidSearchObjects(QString query, QString workspaceId);

    // The selectable values of one attribute filter; absent when the reply
    // has no "attributeValueEntries".
    static QCoro::Task<std::optional<QList<AttributeEntrie>>>
    getAttributeEntries(QString attributeId, QString objectTypeId, QString workspaceId,
                        std::optional<QString> query = std::nullopt);

    // Page `page` (25 objects) of a type's objects under the filters; absent
    // when the reply has no "objectEntries".
    static QCoro::Task<std::optional<NavigationListResult>>
    getObjectsByNavlist(QList<NavigationListFilter> filters, QString objectTypeId, qint64 page, QString workspaceId,
                        std::optional<QString> objectSchemaId = std::nullopt);
    // The same for an AQL query.
    static QCoro::Task<std::optional<NavigationListResult>> getObjectsByAqlNavlist(QString qlQuery,
                                                                                 QString objectSchemaId,
                                                                                 QString objectTypeId, qint64 page,
                                                                                 QString workspaceId);
    // The objects an AQL query finds, within the schema when one is given;
    // absent when the reply has no "values".
    static QCoro::Task<std::optional<QList<AssetObject>>> getObjectsByAql(QString aql,
                                                                        std::optional<QString> objectSchemaId,
                                                                        QString workspaceId);

    // Posts a comment document on an object; the created comment.
    static QCoro::Task<std::optional<CommentActivity>> addCommentToObject(json::JsonValue body, QString objectId,
                                                                        QString workspaceId);
    // One page (20 entries from `startAt`) of an object's activity.
    static QCoro::Task<std::optional<ObjectActivity>> getAssetActivity(QString workspaceId, QString objectId,
                                                                     qint64 startAt = 0);

    // Create and edit answer the reply itself.
    static QCoro::Task<ApiResponse> createObject(json::JsonValue body, QString workspaceId);
    static QCoro::Task<ApiResponse> editObject(QString objectId, json::JsonValue body, QString workspaceId);

    // The qlQuery of getObjectsByAql: the user's AQL kept inside the schema
    // restriction ("objectSchemaId = 7 AND (A OR B)"), a trailing ORDER BY
    // after it.
    static QString objectsAqlQuery(const QString &aql, const std::optional<QString> &objectSchemaId);

    // ---- the object page: details, references, connected issues, media ----
    using ObjectDetails = asset_management::object_details_model::ObjectDetails;
    using ObjectReferenceInfo = asset_management::object_reference_info_model::ObjectReferenceInfo;
    using ConnectedTicket = asset_management::connected_ticket_model::ConnectedTicket;
    using ObjectMediaCredentials = asset_management::asset_attachments_model::ObjectMediaCredentials;
    using AssetAttachments = asset_management::asset_attachments_model::AssetAttachments;

    // The object with its attributes; absent for an empty reply.
    static QCoro::Task<std::optional<ObjectDetails>> getAssetDetails(QString workspaceId, QString objectId);
    // One entry per object type whose objects point at the object; absent
    // for an empty reply. A body that is not a list fails.
    static QCoro::Task<std::optional<QList<ObjectReferenceInfo>>> objectReferenceInfo(QString objectId,
                                                                                    QString workspaceId);
    // The objects of `objectTypeId` that point at the object `objectKey`;
    // absent when the reply has no "values". A key that is not an Assets key
    // (letters and digits, "-", digits) or a type id that is not a number
    // fails at once: both go into the query unquoted.
    static QCoro::Task<std::optional<QList<AssetObject>>>
    getInboundReferencesObjects(QString objectKey, QString objectTypeId, QString workspaceId);
    // The Jira issues connected to the object; a reply without "tickets" fails.
    static QCoro::Task<std::optional<QList<ConnectedTicket>>> getObjectConnectedTickets(QString workspaceId,
                                                                                      QString objectId);
    // The object's media credentials; absent for an error status.
    static QCoro::Task<std::optional<ObjectMediaCredentials>> getObjectJWTToken(QString objectId,
                                                                              QString workspaceId);
    // The object's attachments; an error status fails.
    static QCoro::Task<std::optional<QList<AssetAttachments>>> getObjectAttachments(QString objectId,
                                                                                  QString workspaceId);

    // ---- the object's attachments on the media store ----
    // Where and how the media store is reached: the base, the object's media
    // token (a credential: never logged) and its client id.
    struct MediaAccess {
        QString baseUrl;
        QString token;
        QString clientId;
    };
    // The media store the credentials name, when the token may go there (an
    // https address, or the account's own site); Atlassian's media host otherwise.
    static QString mediaStoreBase(const std::optional<QString> &mediaBaseUrl);
    // Sends one file to the media store; the stored file's id. Fails with the
    // store's reply text (or "No reply").
    static QCoro::Task<QString> uploadMediaFile(QString filePath, MediaAccess access);
    // Adds a file stored in the media store to the object's attachments.
    static QCoro::Task<> addObjectAttachment(QString objectId, QString workspaceId, QString mediaFileId,
                                             QString fileName, QString contentType, qint64 size);
    // Removes one attachment of an object.
    static QCoro::Task<> deleteAssetAttachment(QString attachmentId, QString workspaceId);
    // The stored file, streamed to `target` (replaced only by a whole file);
    // the media credential goes only to the store's own origin.
    static QCoro::Task<Either<DownloadFailure, QString>> downloadMediaFile(QString mediaId, MediaAccess access,
                                                                           QString target,
                                                                           FileDownload::Progress progress = {},
                                                                           std::shared_ptr<DownloadCancel> cancel = {});

    // The query of getInboundReferencesObjects, or nothing when the key or
    // the type id has another shape.
    static std::optional<QString> inboundReferencesQuery(const QString &objectKey, const QString &objectTypeId);
};

} // namespace orvane::network
