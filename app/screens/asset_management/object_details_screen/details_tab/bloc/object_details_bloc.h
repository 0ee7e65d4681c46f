#pragma once

// The details tab of one Assets object page: loads the object's details and
// turns them into one ordered list of detail rows (a row per attribute, the
// "Linked Objects" row with the outbound and inbound references, the
// attachments row and the "Linked Issues" row). Each row carries what it
// draws; a tap on a referenced object opens that object's page, a tap on a
// connected issue the issue's page. Every object page makes its own.
//
// The requests of one load run one after the other: details, reference
// information and the inbound references (one object type at a time), media
// credentials, attachments, connected issues. A failed details or
// reference-information request fails the load; a failed inbound-objects,
// attachments or connected-issues request drops only its own section. A newer
// load supersedes a running one, which adds nothing to the newer rows.
//
// The media token and client id are credentials: held here in memory for the
// attachments, never logged, stored or put into a state.

#include "app/core_widgets/attachments/attachment_tiles.h"
#include "app/core/bloc/bloc.h"
#include "app/network/extensions/asset/asset_api_calls.h"
#include "app/screens/asset_management/object_details_screen/details_tab/bloc/object_details_event.h"
#include "app/screens/asset_management/object_details_screen/details_tab/bloc/object_details_state.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::object_details {

using AssetObject = asset_management::object_model::AssetObject;
using Attributes = asset_management::object_details_model::Attributes;
using ConnectedTicket = asset_management::connected_ticket_model::ConnectedTicket;
using AssetAttachments = asset_management::asset_attachments_model::AssetAttachments;

// The objects of one object type that point at the shown object, with the
// name and colour of the last kind of reference that type uses.
struct InboundReference {
    QString objectTypeId;
    std::optional<QString> refName;
    std::optional<QString> refColor;
    std::optional<QList<AssetObject>> objects; // absent when the reply had no "values"
    bool operator==(const InboundReference &) const = default;
};

// ---- the rows, built from the loaded records ----

// The row of one attribute; `isReference` tells whether it is shown as
// references (and so belongs to the outbound references).
struct AttributeRow {
    DynamicIssueField row;
    bool isReference = false;
};
AttributeRow buildAttributeRow(const Attributes &attribute, const QString &objectKey);
// The attributes ordered by their position (attributes without one last).
QList<Attributes> sortedByPosition(QList<Attributes> attributes);
// Null when there are neither outbound nor inbound references.
std::optional<DynamicIssueField> buildLinkedObjectsRow(const QList<Attributes> &referenceAttributes,
                                                       const QList<InboundReference> &inbound);
std::optional<DynamicIssueField> buildLinkedIssuesRow(const QList<ConnectedTicket> &tickets);
// The attachments row; its value lists the attachments without their media
// access (the tokens stay in the bloc).
DynamicIssueField buildAttachmentsRow(const QList<AssetAttachments> &attachments, const QString &objectId,
                                      const QString &label = QStringLiteral("attachment"), bool showLoader = false);
// The attachments row of an object whose media access or attachment list could
// not be read: no attachments, its content the failure's words.
DynamicIssueField failedAttachmentsRow(const QString &message, const QString &objectId);
// "#FF" and the six hexadecimal digits, or opaque black for any other text.
QString opaqueColor(const std::optional<QString> &color);
// The theme colour key of a connected issue's status colour name.
QString ticketStatusColorKey(const std::optional<QString> &colorName);

class ObjectDetailsBloc : public bloc::Bloc<ObjectDetailsEvent, ObjectDetailsState>
{
    Q_OBJECT
    QML_ELEMENT
    // The details of the current load have arrived: the edit form can start
    // from the object's values. False while a load waits for them.
    Q_PROPERTY(bool detailsLoaded READ detailsLoaded NOTIFY detailsLoadedChanged)
    // The object's name (its label without one) as the current load gave it; empty before.
    Q_PROPERTY(QString loadedName READ loadedName NOTIFY detailsLoadedChanged)
    // attachment id -> "<received> of <total>" for the attachments downloading now.
    Q_PROPERTY(QVariantMap downloadTexts READ downloadTexts NOTIFY downloadsChanged)

public:
    explicit ObjectDetailsBloc(QObject *parent = nullptr);

    // ---- for the page ----
    // `objectJson` is the AssetObject's JSON text; the app's navigator opens
    // the pages of the taps.
    Q_INVOKABLE void getObjectDetails(const QString &workspaceId, const QString &objectJson);
    // A reference chip or a linked-object row (its "objectJson").
    Q_INVOKABLE void openObject(const QString &objectJson);
    // A connected issue's row (its "key").
    Q_INVOKABLE void openTicket(const QString &issueKey);
    // The attributes by position, as received (with the users, groups,
    // projects and statuses of their values): the edit form's current values.
    Q_INVOKABLE QVariantList sortedAttributeMaps() const;

    // ---- the attachments ----
    // Files from the file dialog, or dropped on the attachments row (their
    // URLs), are added to the object; then the list is loaded again.
    Q_INVOKABLE void attachFiles();
    Q_INVOKABLE void dropFiles(const QVariantList &urls);
    Q_INVOKABLE void uploadFiles(const QStringList &paths);
    // Downloads an attachment (by its id) with the object's media access and
    // opens it with the desktop's application for it.
    Q_INVOKABLE void openAttachment(const QString &attachmentId);
    // Stops that attachment's download; nothing is kept of it.
    Q_INVOKABLE void cancelAttachmentDownload(const QString &attachmentId);
    QVariantMap downloadTexts() const;
    // Asks whether to delete the attachment; Delete removes it.
    Q_INVOKABLE void confirmDeleteAttachment(const QString &attachmentId);
    Q_INVOKABLE void deleteAttachment(const QString &attachmentId);

    bool detailsLoaded() const { return m_detailsLoaded; }
    QString loadedName() const { return m_loadedName; }
    // Where downloaded attachments go (tests); empty: the account's cached-files folder.
    static void setDownloadFolderForTests(const QString &folder);

    // ---- read by the page and the tests ----
    const QList<DynamicIssueField> &rows() const { return m_rows; }
    const QList<Attributes> &sortedAttributes() const { return m_sortedAttributes; }
    const QList<Attributes> &referenceAttributes() const { return m_referenceAttributes; }
    const QList<InboundReference> &inboundReferences() const { return m_inboundReferences; }
    const std::optional<QList<AssetAttachments>> &attachments() const { return m_attachments; }
    const std::optional<QString> &mediaToken() const { return m_mediaToken; }
    const std::optional<QString> &mediaClientId() const { return m_mediaClientId; }
    const QString &workspaceId() const { return m_workspaceId; }

    static QUrl objectDetailsScreen();
    static QUrl issueDetailsScreen();

signals:
    // Every page a tap asks for (whether or not this build has it yet).
    void pageRequested(const QUrl &page, const QVariantMap &properties);
    // A load ran to its end (loaded or failed); a superseded load does not say so.
    void loadFinished();
    void detailsLoadedChanged();
    // An attachment was downloaded to this path and handed to the desktop.
    void attachmentOpened(const QString &path);
    // An upload or a deletion ran to its end (whether or not the site took it).
    void attachmentsChanged();
    void downloadsChanged();
    // What the attachments tell the user (also shown as a toast).
    void attachmentMessage(const QString &text);

protected:
    QVariantMap toMap(const ObjectDetailsState &state) const override;

private:
    using Emit = bloc::Emitter<ObjectDetailsState>;
    QCoro::Task<> onDeleteAttachment(DeleteAttachment event, Emit emitter);
    QCoro::Task<> onUploadAssetAttachment(UploadAssetAttachment event, Emit emitter);
    QCoro::Task<> onGetObjectDetails(GetObjectDetails event, Emit emitter);
    QCoro::Task<> pickAndUpload();
    QCoro::Task<> upload(QStringList paths);
    QCoro::Task<> download(AssetAttachments attachment);
    // Replaces every attachments row by one with the kept list; false when there is none.
    bool replaceAttachmentRows(bool showLoader);
    std::optional<network::AssetApiCalls::MediaAccess> mediaAccess() const;
    std::optional<AssetAttachments> attachmentWithId(const QString &id) const;
    void tell(const QString &text);
    void setDetailsLoaded(bool loaded);
    QCoro::Task<> load(Emit emitter);
    // Fills the inbound references of the shown object, one object type at a time.
    QCoro::Task<> getReferencesInfo(Emit emitter);
    void openPage(const QUrl &page, const QVariantMap &properties);

    QList<DynamicIssueField> m_rows;
    QString m_workspaceId;
    std::optional<QString> m_mediaToken;
    std::optional<QString> m_mediaClientId;
    std::optional<QString> m_mediaBaseUrl;
    bool m_detailsLoaded = false;
    QString m_loadedName;
    AssetObject m_object;
    QList<Attributes> m_referenceAttributes;
    QList<InboundReference> m_inboundReferences; // in insertion order
    QPointer<AppNavigator> m_navigator;
    std::optional<QList<AssetAttachments>> m_attachments;
    issue_details::TileDownloads m_downloads;
    QList<Attributes> m_sortedAttributes;
};

} // namespace orvane::object_details

extern template class orvane::bloc::Bloc<orvane::object_details::ObjectDetailsBloc::EventType, orvane::object_details::ObjectDetailsBloc::StateType>;
