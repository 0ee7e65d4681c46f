#include "app/screens/asset_management/object_details_screen/details_tab/bloc/object_details_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/core/coro.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/asset_responses/object_schema_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcObjectDetails, "orvane.assets.details")

namespace orvane::object_details {

namespace {

using asset_management::object_details_model::ObjectAttributeValues;
using asset_management::object_details_model::ObjectTypeAttribute;
using asset_management::object_details_model::ReferencedObject;
using asset_management::object_reference_info_model::ObjectReferenceInfo;
using network::AssetApiCalls;
using responses::dynamic_issue_field::DynamicIssueFieldOptions;

// A failure in words (the raw reply goes to the log).
QString errorText(const std::exception &e)
{
    if (const auto *callback = dynamic_cast<const network::CallbackError *>(&e))
        return network::failureWords(callback->text());
    return network::failureWords(QString::fromUtf8(e.what()));
}

QString tr(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// The same for the bloc's members, where QObject::tr would be found first.
QString translated(const QString &key, const QString &fallback) { return tr(key, fallback); }

json::JsonValue text(const std::optional<QString> &value)
{
    return value ? json::JsonValue::fromText(*value) : json::JsonValue();
}

// A scalar member as text (numbers and flags written out); absent for
// anything else.
std::optional<QString> textOf(const json::Node &object, std::string_view key)
{
    if (!object.isObject())
        return std::nullopt;
    const json::Node n = object.with(key, [](const json::Node &m) { return m; });
    switch (n.kind()) {
    case json::Kind::Text:
        return n.toText();
    case json::Kind::Integer:
        return QString::number(n.toInt());
    case json::Kind::Real:
        return QString::number(n.toReal());
    case json::Kind::Flag:
        return n.toFlag() ? u"true"_s : u"false"_s;
    default:
        return std::nullopt;
    }
}

// The text of `key` inside the nested object `nested` of a value's JSON.
std::optional<QString> nestedText(const json::JsonValue &value, std::string_view nested, std::string_view key)
{
    const json::Node root = value.node();
    if (!root.isObject() || !root.present(nested))
        return std::nullopt;
    return root.with(nested, [key](const json::Node &n) { return textOf(n, key); });
}

bool hasMember(const json::JsonValue &value, std::string_view key)
{
    const json::Node root = value.node();
    return root.isObject() && root.has(key);
}

// The AssetObject JSON text of a referenced object (its written form reads
// back as an AssetObject).
QString objectJsonOf(const ReferencedObject &object)
{
    const json::JsonValue written = object.toJson();
    return QString::fromUtf8(AssetObject::fromJson(written.node()).toJson().serialize());
}

QString objectJsonOf(const AssetObject &object) { return QString::fromUtf8(object.toJson().serialize()); }

const ObjectAttributeValues *firstValue(const Attributes &attribute)
{
    if (!attribute.objectAttributeValues || attribute.objectAttributeValues->isEmpty())
        return nullptr;
    return &attribute.objectAttributeValues->first();
}

// The status lozenge's background by the nested status's category.
json::JsonValue statusBackground(const json::JsonValue &valueJson)
{
    const json::Node root = valueJson.node();
    if (!root.isObject() || !root.present("status"))
        return {};
    const auto category = root.with("status", [](const json::Node &s) -> std::optional<qint64> {
        if (!s.isObject() || !s.present("category"))
            return std::nullopt;
        const json::Node c = s.with("category", [](const json::Node &n) { return n; });
        return c.isInteger() ? std::optional(c.toInt()) : std::nullopt;
    });
    if (category == 0)
        return json::JsonValue::fromText(u"#35FF5252"_s);
    if (category == 1)
        return json::JsonValue::fromText(u"#350EBC3A"_s);
    if (category == 2)
        return json::JsonValue::fromText(u"#35E0DC0C"_s);
    return {};
}

json::JsonValue plainValueMap(const ObjectTypeAttribute &definition, const ObjectAttributeValues *first)
{
    const json::JsonValue valueJson = first ? first->json : json::JsonValue();
    json::ObjectWriter o;
    o.add("label", text(definition.name))
        .add("key", text(first ? first->displayValue : std::nullopt))
        .add("value", text(first ? first->value : std::nullopt));
    const bool noDefaultName = !definition.defaultType || !definition.defaultType->name;
    if (hasMember(valueJson, "project")) {
        json::ObjectWriter icon;
        icon.add("url48", text(nestedText(valueJson, "project", "avatarUrl")));
        o.add("icon", std::move(icon));
    } else if (hasMember(valueJson, "user")) {
        json::ObjectWriter icon;
        icon.add("url48", text(nestedText(valueJson, "user", "avatarUrl")));
        o.add("icon", std::move(icon));
    } else if (noDefaultName) {
        json::ObjectWriter icon;
        icon.add("url48", QString());
        o.add("icon", std::move(icon));
    } else {
        o.addNull("icon");
    }
    return std::move(o).build();
}

json::JsonValue chip(const json::JsonValue &label, const json::JsonValue &image, bool showImage,
                     const QString &objectJson = {})
{
    json::ObjectWriter o;
    o.add("text", label).add("image", image).add("showImage", showImage).add("textColor", u"LightGrayText"_s);
    o.add("opens", !objectJson.isEmpty());
    if (!objectJson.isEmpty())
        o.add("objectJson", objectJson);
    return std::move(o).build();
}

DynamicIssueField row(const QString &name, json::JsonValue value, json::JsonValue content,
                      const QString &issueKey = {}, const QString &label = {})
{
    DynamicIssueFieldOptions options;
    options.label = label;
    options.fieldType = FieldTypeEnum::System;
    options.issueKey = issueKey;
    options.content = std::move(content);
    return DynamicIssueField(name, std::move(value), std::move(options));
}

json::JsonValue emptyMap() { return json::ObjectWriter().build(); }

// A linked-item row (a referenced object or a connected issue).
json::JsonValue linkedRow(const std::optional<QString> &key, const std::optional<QString> &picture,
                          const std::optional<QString> &title, const std::optional<QString> &smallIcon,
                          const std::optional<QString> &lozengeText, const QString &lozengeColor,
                          const QString &lozengeTextColor, const QString &objectJson)
{
    json::ObjectWriter o;
    o.add("key", text(key))
        .add("picture", picture.value_or(QString()))
        .add("title", text(title))
        .add("smallIcon", text(smallIcon))
        .add("lozengeText", text(lozengeText))
        .add("lozengeColor", lozengeColor)
        .add("lozengeTextColor", lozengeTextColor)
        .add("objectJson", objectJson);
    return std::move(o).build();
}

} // namespace

QString opaqueColor(const std::optional<QString> &color)
{
    static const QRegularExpression hex(u"^[0-9A-Fa-f]{6}$"_s);
    if (!color || !hex.match(*color).hasMatch())
        return u"#FF000000"_s;
    return u"#FF"_s + color->toUpper();
}

QString ticketStatusColorKey(const std::optional<QString> &colorName)
{
    if (colorName == u"green"_s)
        return u"SecondStatusCategoryBackground"_s;
    if (colorName == u"blue-gray"_s)
        return u"ThirdStatusCategoryBackground"_s;
    return u"FirstStatusCategoryBackground"_s;
}

QList<Attributes> sortedByPosition(QList<Attributes> attributes)
{
    const auto position = [](const Attributes &a) {
        if (a.objectTypeAttribute && a.objectTypeAttribute->position)
            return *a.objectTypeAttribute->position;
        return std::numeric_limits<qint64>::max();
    };
    std::stable_sort(attributes.begin(), attributes.end(),
                     [&](const Attributes &a, const Attributes &b) { return position(a) < position(b); });
    return attributes;
}

AttributeRow buildAttributeRow(const Attributes &attribute, const QString &objectKey)
{
    const ObjectTypeAttribute definition = attribute.objectTypeAttribute.value_or(ObjectTypeAttribute{});
    const ObjectAttributeValues *first = firstValue(attribute);
    const QList<ObjectAttributeValues> values = attribute.objectAttributeValues.value_or(QList<ObjectAttributeValues>{});
    const std::optional<QString> defaultName =
        definition.defaultType ? definition.defaultType->name : std::optional<QString>();
    const std::optional<qint64> type = definition.type;
    const json::JsonValue chipsTitle = json::JsonValue::fromText(definition.name.value_or(u"null"_s));
    const QString title = definition.name.value_or(QString());

    // A. value chips: Select values, users, groups, projects.
    if ((type == 0 && defaultName == u"Select"_s) || type == 2 || type == 4 || type == 6) {
        json::ArrayWriter chips;
        for (const auto &v : values) {
            std::optional<QString> label = nestedText(v.json, "project", "name");
            std::optional<QString> image = nestedText(v.json, "project", "avatarUrl");
            if (!hasMember(v.json, "project")) {
                if (hasMember(v.json, "user")) {
                    label = nestedText(v.json, "user", "displayName");
                    image = nestedText(v.json, "user", "avatarUrl");
                } else if (hasMember(v.json, "group")) {
                    label = nestedText(v.json, "group", "name");
                } else if (defaultName == u"Select"_s) {
                    label = v.displayValue;
                }
            }
            chips.push(chip(text(label), text(image), image.has_value()));
        }
        json::ObjectWriter content;
        content.add("kind", u"chips"_s).add("title", chipsTitle).add("runSpacing", 10).add("chips", std::move(chips));
        return {row(u"OtherType"_s, emptyMap(), std::move(content).build()), false};
    }

    // B. reference chips.
    if (!definition.defaultType && definition.referenceObjectType) {
        json::ObjectWriter value;
        value.add("label", text(definition.name))
            .add("key", text(first && first->referencedObject ? first->referencedObject->label : std::nullopt));
        json::ObjectWriter icon;
        icon.add("url48", text(definition.referenceObjectType->icon ? definition.referenceObjectType->icon->url48
                                                                     : std::nullopt));
        value.add("icon", std::move(icon));
        json::ArrayWriter chips;
        for (const auto &v : values) {
            if (!v.referencedObject)
                continue;
            const ReferencedObject &ref = *v.referencedObject;
            const QString image = ref.objectType && ref.objectType->icon ? ref.objectType->icon->url48.value_or(QString())
                                                                         : QString();
            chips.push(chip(text(ref.name), json::JsonValue::fromText(image), true, objectJsonOf(ref)));
        }
        json::ObjectWriter content;
        content.add("kind", u"referenceChips"_s)
            .add("title", chipsTitle)
            .add("runSpacing", 10)
            .add("chips", std::move(chips));
        return {row(u"OtherType"_s, std::move(value).build(), std::move(content).build()), true};
    }

    const json::JsonValue plain = plainValueMap(definition, first);
    const QString displayValue = first ? first->displayValue.value_or(QString()) : QString();

    // C. no value kind: a status lozenge, or nothing to draw.
    if (!defaultName) {
        const json::JsonValue firstJson = first ? first->json : json::JsonValue();
        if (hasMember(firstJson, "status")) {
            json::ObjectWriter content;
            content.add("kind", u"lozenge"_s)
                .add("title", title)
                .add("text", displayValue)
                .add("textColor", u"LightGrayText"_s)
                .add("background", statusBackground(firstJson));
            return {row(u"OtherType"_s, plain, std::move(content).build(), objectKey), false};
        }
        json::ObjectWriter content;
        content.add("kind", u"none"_s).add("title", title);
        return {row(u"Other"_s, plain, std::move(content).build(), objectKey), false};
    }

    // D and E. the first value as text.
    json::ObjectWriter content;
    content.add("kind", u"text"_s).add("title", title).add("text", displayValue).add("maxLines", 8);
    static const QStringList shownAsOther{u"Text"_s, u"Float"_s, u"Boolean"_s, u"Integer"_s};
    const QString name = shownAsOther.contains(*defaultName) ? u"OtherType"_s : *defaultName;
    return {row(name, plain, std::move(content).build(), objectKey), false};
}

std::optional<DynamicIssueField> buildLinkedObjectsRow(const QList<Attributes> &referenceAttributes,
                                                       const QList<InboundReference> &inbound)
{
    if (referenceAttributes.isEmpty() && inbound.isEmpty())
        return std::nullopt;
    const QString title = tr(u"linkedObjects"_s, u"Linked Objects"_s);
    json::ObjectWriter content;
    content.add("kind", u"linkedObjects"_s).add("title", title).add("headingColor", u"AccentColor"_s);
    if (!referenceAttributes.isEmpty())
        content.add("outboundHeading", tr(u"outboundReferences"_s, u"Outbound References"_s));
    else
        content.addNull("outboundHeading");
    json::ArrayWriter outbound;
    for (const auto &attribute : referenceAttributes) {
        const ObjectTypeAttribute definition = attribute.objectTypeAttribute.value_or(ObjectTypeAttribute{});
        const auto &referenceType = definition.referenceType;
        for (const auto &v : attribute.objectAttributeValues.value_or(QList<ObjectAttributeValues>{})) {
            if (!v.referencedObject)
                continue;
            const ReferencedObject &ref = *v.referencedObject;
            outbound.push(linkedRow(ref.objectKey, ref.avatar ? ref.avatar->url48 : std::nullopt, ref.name,
                                    ref.objectType && ref.objectType->icon ? ref.objectType->icon->url48 : std::nullopt,
                                    referenceType ? referenceType->name : std::nullopt,
                                    opaqueColor(referenceType ? referenceType->color : std::nullopt),
                                    u"LightGrayText"_s, objectJsonOf(ref)));
        }
    }
    content.add("outbound", std::move(outbound))
        .add("outboundBottomPadding", !referenceAttributes.isEmpty() && !inbound.isEmpty() ? 10 : 0);
    if (!inbound.isEmpty())
        content.add("inboundHeading", tr(u"inboundReferences"_s, u"Inbound References"_s));
    else
        content.addNull("inboundHeading");
    json::ArrayWriter inboundRows;
    for (const auto &entry : inbound) {
        for (const auto &object : entry.objects.value_or(QList<AssetObject>{})) {
            inboundRows.push(linkedRow(object.objectKey, object.avatar ? object.avatar->url48 : std::nullopt,
                                       object.name,
                                       object.objectType && object.objectType->icon ? object.objectType->icon->url48
                                                                                    : std::nullopt,
                                       entry.refName, opaqueColor(entry.refColor), u"GrayText"_s,
                                       objectJsonOf(object)));
        }
    }
    content.add("inbound", std::move(inboundRows));
    return row(u"Other"_s, emptyMap(), std::move(content).build(), QString(), title);
}

std::optional<DynamicIssueField> buildLinkedIssuesRow(const QList<ConnectedTicket> &tickets)
{
    if (tickets.isEmpty())
        return std::nullopt;
    const QString title = tr(u"linkedIssues"_s, u"Linked Issues"_s);
    json::ArrayWriter rows;
    for (const auto &t : tickets) {
        json::ObjectWriter o;
        o.add("key", text(t.key))
            .add("picture", t.type ? t.type->iconUrl.value_or(QString()) : QString())
            .add("smallIcon", text(t.priority ? t.priority->iconUrl : std::nullopt))
            .add("title", text(t.title))
            .add("lozengeText", text(t.status ? t.status->name : std::nullopt))
            .add("id", text(t.id))
            .add("lozengeColorKey", ticketStatusColorKey(t.status ? t.status->colorName : std::nullopt));
        rows.push(std::move(o));
    }
    json::ObjectWriter content;
    content.add("kind", u"linkedIssues"_s).add("title", title).add("rows", std::move(rows));
    return row(u"Other"_s, emptyMap(), std::move(content).build(), QString(), title);
}

DynamicIssueField buildAttachmentsRow(const QList<AssetAttachments> &attachments, const QString &objectId,
                                      const QString &label, bool showLoader)
{
    DynamicIssueFieldOptions options;
    options.label = label;
    options.fieldType = FieldTypeEnum::System;
    options.issueKey = objectId;
    options.isAsset = true;
    options.showLoader = showLoader;
    return DynamicIssueField(u"attachment"_s, json::writeList(attachments, [](AssetAttachments a) {
                                 a.mediaClientConfig.reset(); // media tokens stay out of the view
                                 return a.toJson();
                             }),
                             std::move(options));
}

DynamicIssueField failedAttachmentsRow(const QString &message, const QString &objectId)
{
    DynamicIssueFieldOptions options;
    options.label = u"attachment"_s;
    options.fieldType = FieldTypeEnum::System;
    options.issueKey = objectId;
    options.isAsset = true;
    json::ObjectWriter content;
    content.add("kind", u"attachmentsError"_s).add("message", message);
    options.content = std::move(content).build();
    return DynamicIssueField(u"attachment"_s, json::ArrayWriter().build(), std::move(options));
}

ObjectDetailsBloc::ObjectDetailsBloc(QObject *parent) : Bloc(ObjectDetailsInitial{}, parent)
{
    on(&ObjectDetailsBloc::onDeleteAttachment, bloc::Transformer::Sequential);
    on(&ObjectDetailsBloc::onUploadAssetAttachment, bloc::Transformer::Sequential);
    on(&ObjectDetailsBloc::onGetObjectDetails, bloc::Transformer::Restartable);
    publishInitial();
}

namespace {
QString &downloadFolderForTests()
{
    static QString folder;
    return folder;
}
} // namespace

void ObjectDetailsBloc::setDownloadFolderForTests(const QString &folder) { downloadFolderForTests() = folder; }

void ObjectDetailsBloc::setDetailsLoaded(bool loaded)
{
    if (m_detailsLoaded == loaded)
        return;
    m_detailsLoaded = loaded;
    Q_EMIT detailsLoadedChanged();
}

void ObjectDetailsBloc::tell(const QString &text)
{
    Q_EMIT attachmentMessage(text);
    CommonFunctions::showToast(text);
}

std::optional<network::AssetApiCalls::MediaAccess> ObjectDetailsBloc::mediaAccess() const
{
    if (!m_mediaToken || !m_mediaClientId)
        return std::nullopt;
    return network::AssetApiCalls::MediaAccess{AssetApiCalls::mediaStoreBase(m_mediaBaseUrl), *m_mediaToken,
                                               *m_mediaClientId};
}

std::optional<AssetAttachments> ObjectDetailsBloc::attachmentWithId(const QString &id) const
{
    for (const auto &a : m_attachments.value_or(QList<AssetAttachments>{}))
        if (a.id == id)
            return a;
    return std::nullopt;
}

bool ObjectDetailsBloc::replaceAttachmentRows(bool showLoader)
{
    bool found = false;
    const QString label = translated(u"attachments"_s, u"Attachments"_s);
    const QString objectId = m_object.id.value_or(QString());
    for (auto &row : m_rows) {
        if (!row.isAttachmentRow())
            continue;
        row = buildAttachmentsRow(m_attachments.value_or(QList<AssetAttachments>{}), objectId, label, showLoader);
        found = true;
    }
    return found;
}

void ObjectDetailsBloc::attachFiles()
{
    runDetached(pickAndUpload(), u"the file dialog of an object's attachments"_s);
}

QCoro::Task<> ObjectDetailsBloc::pickAndUpload()
{
    QPointer<ObjectDetailsBloc> self(this);
    auto picking = FilePicker::current().pickFiles();
    const auto picked = co_await std::move(picking);
    if (self && picked && !picked->isEmpty())
        self->uploadFiles(*picked);
}

void ObjectDetailsBloc::dropFiles(const QVariantList &urls)
{
    QStringList paths;
    for (const QVariant &entry : urls) {
        const QUrl url = entry.typeId() == QMetaType::QUrl ? entry.toUrl() : QUrl(entry.toString());
        if (url.isLocalFile())
            paths << url.toLocalFile(); // only local files: nothing is fetched from a dropped address
    }
    if (!paths.isEmpty())
        uploadFiles(paths);
}

void ObjectDetailsBloc::uploadFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    runDetached(upload(paths), u"the upload of an object's attachments"_s);
}

QCoro::Task<> ObjectDetailsBloc::upload(QStringList paths)
{
    QPointer<ObjectDetailsBloc> self(this);
    const auto access = mediaAccess();
    if (!access) {
        tell(translated(u"cannotUploadAttachment"_s, u"Cannot upload the attachment"_s));
        co_return;
    }
    const QString objectId = m_object.id.value_or(QString());
    const QString workspaceId = m_workspaceId;
    if (replaceAttachmentRows(true)) {
        setState(ObjectDetailsLoading{});
        setState(ObjectDetailsLoaded{m_rows});
    }
    QStringList failures;
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo file(path);
        try {
            if (!file.isFile() || !file.isReadable())
                throw network::AssetApiError(u"the file cannot be read"_s);
            auto sending = AssetApiCalls::uploadMediaFile(path, *access);
            const QString mediaFileId = co_await std::move(sending);
            if (!self)
                co_return;
            auto adding = AssetApiCalls::addObjectAttachment(objectId, workspaceId, mediaFileId, file.fileName(),
                                                             QMimeDatabase().mimeTypeForFile(file).name(), file.size());
            co_await std::move(adding);
        } catch (const std::exception &e) {
            failures << file.fileName() + u": "_s + errorText(e);
        }
        if (!self)
            co_return;
    }
    if (!failures.isEmpty())
        // A lost answer is told as not known: the site may hold the file.
        tell(network::actionFailed(translated(u"cannotUploadAttachment"_s, u"Cannot upload the attachment"_s),
                                   failures.join(u"; "_s)));
    add(UploadAssetAttachment{});
}

QCoro::Task<> ObjectDetailsBloc::onUploadAssetAttachment(UploadAssetAttachment, Emit emitter)
{
    QPointer<ObjectDetailsBloc> self(this);
    if (replaceAttachmentRows(true)) {
        emitter(ObjectDetailsLoading{});
        emitter(ObjectDetailsLoaded{m_rows});
    }
    try {
        auto call = AssetApiCalls::getObjectAttachments(m_object.id.value_or(QString()), m_workspaceId);
        auto attachments = co_await std::move(call);
        if (!self)
            co_return;
        m_attachments = attachments;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCInfo(lcObjectDetails) << "the object's attachments could not be loaded again:" << errorText(e);
    }
    if (replaceAttachmentRows(false)) {
        emitter(ObjectDetailsLoading{});
        emitter(ObjectDetailsLoaded{m_rows});
    }
    Q_EMIT attachmentsChanged();
}

void ObjectDetailsBloc::confirmDeleteAttachment(const QString &attachmentId)
{
    const auto attachment = attachmentWithId(attachmentId);
    if (!attachment)
        return;
    QPointer<ObjectDetailsBloc> self(this);
    const QString name = attachment->filename.value_or(QString());
    labelledAlertDialog(translated(u"deleteAttachment"_s, u"Delete attachment"_s),
                        translated(u"deleteAttachmentQuestion"_s, u"Delete this attachment from the object?"_s) +
                            (name.isEmpty() ? QString() : u"\n"_s + name),
                        [self, attachmentId] {
                            if (self)
                                self->deleteAttachment(attachmentId);
                        },
                        u"cancel"_s, u"Cancel"_s, u"delete"_s, u"Delete"_s);
}

void ObjectDetailsBloc::deleteAttachment(const QString &attachmentId)
{
    if (const auto attachment = attachmentWithId(attachmentId))
        add(DeleteAttachment{*attachment});
}

QCoro::Task<> ObjectDetailsBloc::onDeleteAttachment(DeleteAttachment event, Emit emitter)
{
    QPointer<ObjectDetailsBloc> self(this);
    const auto first = std::find_if(m_rows.begin(), m_rows.end(), [](const DynamicIssueField &r) { return r.isAttachmentRow(); });
    if (first == m_rows.end())
        co_return;
    replaceAttachmentRows(true);
    emitter(ObjectDetailsLoading{});
    emitter(ObjectDetailsLoaded{m_rows});
    const QString workspaceId = m_workspaceId;
    const QString objectId = m_object.id.value_or(QString());
    bool removed = false;
    try {
        auto call = AssetApiCalls::deleteAssetAttachment(event.attachment.id.value_or(QString()), workspaceId);
        co_await std::move(call);
        removed = true;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        tell(network::actionFailed(translated(u"cannotDeleteAttachment"_s, u"Cannot delete the attachment"_s), errorText(e)));
    }
    if (!self)
        co_return;
    if (removed) {
        // The list the site has left; without it, the kept list less the removed one.
        try {
            auto call = AssetApiCalls::getObjectAttachments(objectId, workspaceId);
            auto attachments = co_await std::move(call);
            if (!self)
                co_return;
            m_attachments = attachments;
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            qCInfo(lcObjectDetails) << "the object's attachments could not be loaded again:" << errorText(e);
            if (m_attachments)
                m_attachments->removeIf([&](const AssetAttachments &a) { return a.id == event.attachment.id; });
        }
    }
    replaceAttachmentRows(false);
    emitter(ObjectDetailsLoading{});
    emitter(ObjectDetailsLoaded{m_rows});
    Q_EMIT attachmentsChanged();
}

void ObjectDetailsBloc::cancelAttachmentDownload(const QString &attachmentId)
{
    m_downloads.cancel(attachmentId);
}

QVariantMap ObjectDetailsBloc::downloadTexts() const
{
    QVariantMap out = m_downloads.texts();
    // A download that has told nothing yet still shows that it runs.
    for (const auto &a : m_attachments.value_or(QList<AssetAttachments>())) {
        const QString id = a.id.value_or(QString());
        if (m_downloads.running(id) && !out.contains(id))
            out.insert(id, u"…"_s);
    }
    return out;
}

void ObjectDetailsBloc::openAttachment(const QString &attachmentId)
{
    const auto attachment = attachmentWithId(attachmentId);
    if (!attachment || m_downloads.running(attachmentId))
        return;
    runDetached(download(*attachment), u"the download of an object's attachment"_s);
}

QCoro::Task<> ObjectDetailsBloc::download(AssetAttachments attachment)
{
    QPointer<ObjectDetailsBloc> self(this);
    const QString failed = translated(u"failedToDownloadFile"_s, u"Failed to download file"_s);
    const auto access = mediaAccess();
    const auto name = AttachmentDownload::safeBaseName(attachment.filename.value_or(QString()));
    const auto idPart = AttachmentDownload::safeBaseName(attachment.id.value_or(QString()));
    if (!access || !attachment.mediaId || !idPart) {
        tell(failed);
        co_return;
    }
    QString root = downloadFolderForTests();
    if (root.isEmpty()) {
        auto folder = AttachmentDownload::accountFolder();
        root = co_await std::move(folder);
        if (!self)
            co_return;
    }
    // One folder per attachment, so files of the same name do not meet.
    const QString folder = root + u"/assets/"_s + *idPart;
    const QString path = folder + u'/' + name.value_or(u"attachment"_s);
    const QString id = attachment.id.value_or(QString());
    auto progress = m_downloads.progressOf(this, &ObjectDetailsBloc::downloadsChanged, id);
    auto stop = m_downloads.start(id);
    Q_EMIT downloadsChanged();
    auto call = AssetApiCalls::downloadMediaFile(*attachment.mediaId, *access, path, progress, stop);
    const auto result = co_await std::move(call);
    if (!self)
        co_return;
    m_downloads.finish(id);
    Q_EMIT downloadsChanged();
    if (result.isLeft()) {
        if (result.leftValue().kind != DownloadFailure::Kind::Cancelled)
            tell(result.leftValue().text());
        co_return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!FileOpener::open(path, folder)) {
        tell(translated(u"cannotOpenAttachment"_s, u"No application opens this file"_s));
        co_return;
    }
    Q_EMIT attachmentOpened(path);
}

QUrl ObjectDetailsBloc::objectDetailsScreen()
{
    return QUrl(u"qrc:/Orvane/screens/asset_management/object_details_screen/view/ObjectDetailsScreen.qml"_s);
}

QUrl ObjectDetailsBloc::issueDetailsScreen()
{
    return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
}

void ObjectDetailsBloc::getObjectDetails(const QString &workspaceId, const QString &objectJson)
{
    const auto parsed = json::parseWith(objectJson.toUtf8(), &AssetObject::fromJson);
    if (parsed.isLeft()) {
        qCWarning(lcObjectDetails) << "the object to show could not be read:" << parsed.leftValue().toString();
        setState(ObjectDetailsLoadingError{parsed.leftValue().toString()});
        return;
    }
    add(GetObjectDetails{workspaceId, parsed.rightValue(), AppNavigator::instance()});
}

QVariantList ObjectDetailsBloc::sortedAttributeMaps() const
{
    QVariantList out;
    for (const auto &a : m_sortedAttributes)
        out << (a.json.node().isObject() ? a.json : a.toJson()).toVariant();
    return out;
}

QVariantMap ObjectDetailsBloc::toMap(const ObjectDetailsState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ObjectDetailsInitial>) {
                return {{u"kind"_s, u"ObjectDetailsInitial"_s}};
            } else if constexpr (std::is_same_v<S, ObjectDetailsLoading>) {
                return {{u"kind"_s, u"ObjectDetailsLoading"_s}};
            } else if constexpr (std::is_same_v<S, ObjectDetailsLoaded>) {
                QVariantList rows;
                for (const auto &r : s.rows)
                    rows << r.toVariant();
                return {{u"kind"_s, u"ObjectDetailsLoaded"_s}, {u"rows"_s, rows}};
            } else {
                return {{u"kind"_s, u"ObjectDetailsLoadingError"_s}, {u"message"_s, s.message}};
            }
        },
        state);
}

QCoro::Task<> ObjectDetailsBloc::onGetObjectDetails(GetObjectDetails event, Emit emitter)
{
    QPointer<ObjectDetailsBloc> self(this);
    m_navigator = event.navigator;
    m_workspaceId = event.workspaceId;
    m_object = event.object;
    m_rows.clear();
    m_referenceAttributes.clear();
    m_inboundReferences.clear();
    m_sortedAttributes.clear();
    m_attachments.reset();
    m_mediaToken.reset();
    m_mediaClientId.reset();
    m_mediaBaseUrl.reset();
    setDetailsLoaded(false);
    emitter(ObjectDetailsLoading{});
    auto running = load(emitter);
    co_await std::move(running);
    if (self && !emitter.isDone())
        Q_EMIT loadFinished();
}

QCoro::Task<> ObjectDetailsBloc::load(Emit emitter)
{
    QPointer<ObjectDetailsBloc> self(this);
    const QString workspaceId = m_workspaceId;
    const QString objectId = m_object.id.value_or(QString());
    const QString objectKey = m_object.objectKey.value_or(QString());

    // The details: the only request whose failure fails the page.
    std::optional<AssetApiCalls::ObjectDetails> details;
    try {
        auto call = AssetApiCalls::getAssetDetails(workspaceId, objectId);
        details = co_await std::move(call);
    } catch (const std::exception &e) {
        const QString message = errorText(e);
        if (self && !emitter.isDone())
            emitter(ObjectDetailsLoadingError{message});
        co_return;
    }
    if (!self || emitter.isDone())
        co_return;

    m_sortedAttributes = sortedByPosition(details && details->attributes ? *details->attributes : QList<Attributes>{});
    try {
        for (const auto &attribute : std::as_const(m_sortedAttributes)) {
            AttributeRow built = buildAttributeRow(attribute, objectKey);
            if (built.isReference)
                m_referenceAttributes << attribute;
            m_rows << built.row;
        }
    } catch (const std::exception &e) {
        emitter(ObjectDetailsLoadingError{errorText(e)});
        co_return;
    }
    // Only a reply with the object makes its values known.
    m_loadedName = details ? details->name.value_or(QString()) : QString();
    if (m_loadedName.isEmpty() && details)
        m_loadedName = details->label.value_or(QString());
    setDetailsLoaded(details.has_value());

    try {
        auto references = getReferencesInfo(emitter);
        co_await std::move(references);
    } catch (const std::exception &e) {
        const QString message = errorText(e);
        qCDebug(lcObjectDetails).noquote() << "Cannot get object reference info: " + message;
        if (self && !emitter.isDone()) {
            setDetailsLoaded(false);
            emitter(ObjectDetailsLoadingError{message});
        }
        co_return;
    }
    if (!self || emitter.isDone())
        co_return;
    if (auto linked = buildLinkedObjectsRow(m_referenceAttributes, m_inboundReferences))
        m_rows << *linked;
    emitter(ObjectDetailsLoaded{m_rows});

    // Media access, then the attachments; any failure leaves the row out.
    std::optional<AssetApiCalls::ObjectMediaCredentials> credentials;
    QString mediaFailure;
    try {
        auto call = AssetApiCalls::getObjectJWTToken(objectId, workspaceId);
        credentials = co_await std::move(call);
    } catch (const std::exception &e) {
        mediaFailure = errorText(e);
        qCInfo(lcObjectDetails) << "no media access for the object:" << mediaFailure;
    }
    if (!self || emitter.isDone())
        co_return;
    const QString attachmentsFailed =
        translated(u"attachmentsNotLoaded"_s, u"The attachments of this object could not be loaded."_s);
    // A failed read of the media access or of the list shows in the attachments
    // row itself (its words and Retry), not as a toast at every open.
    const auto showFailedRow = [&](const QString &words) {
        m_rows << failedAttachmentsRow(network::failureWithReason(attachmentsFailed, words), objectId);
        emitter(ObjectDetailsLoading{});
        emitter(ObjectDetailsLoaded{m_rows});
    };
    // A refused credentials read ends without a reason the call hands on: the fixed text alone says so.
    if (!credentials)
        showFailedRow(mediaFailure);
    if (credentials) {
        m_mediaToken = credentials->mediaJwtToken;
        m_mediaClientId = credentials->clientId;
        m_mediaBaseUrl = credentials->mediaBaseUrl;
        emitter(ObjectDetailsLoaded{m_rows});
        bool received = false;
        QString listFailure;
        std::optional<QList<AssetAttachments>> attachments;
        try {
            auto call = AssetApiCalls::getObjectAttachments(objectId, workspaceId);
            attachments = co_await std::move(call);
            received = true;
        } catch (const std::exception &e) {
            listFailure = errorText(e);
            qCInfo(lcObjectDetails) << "the object's attachments could not be loaded:" << listFailure;
        }
        if (!self || emitter.isDone())
            co_return;
        if (!received)
            showFailedRow(listFailure);
        if (received) {
            m_attachments = attachments;
            m_rows << buildAttachmentsRow(attachments.value_or(QList<AssetAttachments>{}), objectId);
            emitter(ObjectDetailsLoading{});
            emitter(ObjectDetailsLoaded{m_rows});
        }
    }

    // The connected issues.
    std::optional<QList<ConnectedTicket>> tickets;
    try {
        auto call = AssetApiCalls::getObjectConnectedTickets(workspaceId, objectId);
        tickets = co_await std::move(call);
    } catch (const std::exception &e) {
        qCInfo(lcObjectDetails) << "the object's connected issues could not be loaded:" << errorText(e);
    }
    if (!self || emitter.isDone() || !tickets)
        co_return;
    if (auto linked = buildLinkedIssuesRow(*tickets)) {
        emitter(ObjectDetailsLoading{});
        m_rows << *linked;
        emitter(ObjectDetailsLoaded{m_rows});
    }
}

QCoro::Task<> ObjectDetailsBloc::getReferencesInfo(Emit emitter)
{
    QPointer<ObjectDetailsBloc> self(this);
    m_inboundReferences.clear();
    const QString workspaceId = m_workspaceId;
    const QString objectId = m_object.id.value_or(QString());
    const QString objectKey = m_object.objectKey.value_or(QString());

    // A failed reference-information request fails the whole load (the caller says so).
    auto call = AssetApiCalls::objectReferenceInfo(objectId, workspaceId);
    const std::optional<QList<ObjectReferenceInfo>> entries = co_await std::move(call);
    if (!self || emitter.isDone())
        co_return;

    for (const ObjectReferenceInfo &entry : entries.value_or(QList<ObjectReferenceInfo>{})) {
        // An entry that names no object type, or a shown object without a key,
        // cannot be asked about: that fails the load too.
        if (!entry.objectType || !entry.objectType->id)
            throw network::AssetApiError(u"A reference entry names no object type"_s);
        if (objectKey.isEmpty())
            throw network::AssetApiError(u"The object has no key to find its inbound references by"_s);
        const QString typeId = *entry.objectType->id;
        try {
            auto asking = AssetApiCalls::getInboundReferencesObjects(objectKey, typeId, workspaceId);
            std::optional<QList<AssetObject>> objects = co_await std::move(asking);
            if (!self || emitter.isDone())
                co_return;
            if (!entry.referenceTypes || entry.referenceTypes->isEmpty())
                throw network::AssetApiError(u"the entry has no reference types"_s);
            const auto &last = entry.referenceTypes->last();
            // The objects' avatars carry media tokens: only their keys are logged.
            QStringList keys;
            for (const auto &o : objects.value_or(QList<AssetObject>{}))
                keys << o.objectKey.value_or(QString());
            qCDebug(lcObjectDetails).noquote() << "Success get object inbound objects: " + keys.join(u", "_s);
            InboundReference value{typeId, last.name, last.color, std::move(objects)};
            auto at = std::find_if(m_inboundReferences.begin(), m_inboundReferences.end(),
                                   [&](const InboundReference &r) { return r.objectTypeId == typeId; });
            if (at != m_inboundReferences.end())
                *at = std::move(value);
            else
                m_inboundReferences << std::move(value);
        } catch (const std::exception &e) {
            qCDebug(lcObjectDetails).noquote() << "Cannot get object inbound objects: " + errorText(e);
        }
    }
}

void ObjectDetailsBloc::openPage(const QUrl &page, const QVariantMap &properties)
{
    if (!m_navigator)
        return;
    Q_EMIT pageRequested(page, properties);
    if (!QFile::exists(u":"_s + page.path())) {
        qCInfo(lcObjectDetails) << "this build has no page" << page.toString();
        return;
    }
    m_navigator->pushRoute(page, properties);
}

void ObjectDetailsBloc::openObject(const QString &objectJson)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsReferencedObjectClick);
    const auto parsed = json::parseWith(objectJson.toUtf8(), &AssetObject::fromJson);
    if (parsed.isLeft()) {
        qCWarning(lcObjectDetails) << "the referenced object could not be read:" << parsed.leftValue().toString();
        return;
    }
    const AssetObject &object = parsed.rightValue();
    json::ObjectWriter schemaMap;
    schemaMap.add("id", object.objectType ? object.objectType->objectSchemaId : std::nullopt);
    const json::JsonValue schemaValue = std::move(schemaMap).build();
    const auto schema = asset_management::object_schema_model::ObjectSchema::fromMap(schemaValue.node());
    openPage(objectDetailsScreen(), {{u"objectJson"_s, objectJsonOf(object)},
                                     {u"schemaJson"_s, schema.toJson()},
                                     {u"workspaceId"_s, m_workspaceId}});
}

void ObjectDetailsBloc::openTicket(const QString &issueKey)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::assetsLinkedIssueClick);
    openPage(issueDetailsScreen(), {{u"issue"_s, QVariantMap{{u"key"_s, issueKey}}}});
}

} // namespace orvane::object_details

#include "moc_object_details_bloc.cpp"

template class orvane::bloc::Bloc<orvane::object_details::ObjectDetailsBloc::EventType, orvane::object_details::ObjectDetailsBloc::StateType>;
