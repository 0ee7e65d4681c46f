#pragma once

// The object form's field builder: one field model per value-editable
// attribute of an object type (none for the kinds the form cannot edit),
// with the address and parameters its picker searches, and in edit mode the
// attribute's current values filled in. Also the request body the form sends
// and the rules it checks before sending.

#include "app/core/json/json.h"
#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/network/asset_responses/object_schema_attribute.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::object_create {

using ObjectSchemaAttribute = asset_management::object_schema_attribute::ObjectSchemaAttribute;

struct FieldBuilderContext {
    // The Assets workspace base ("…/workspace/<id>") and the site's base URL.
    QString workspaceBase;
    QString siteBase;
    std::optional<QString> schemaId; // the selected schema's
    bool isEdit = false;
    // The object's current values per attribute id: each value's JSON map as received.
    QHash<QString, QList<json::JsonValue>> existingValues;
};

// The workspace base of the current account ("" without one): the site's own
// Assets gateway on Cloud. Every picker of the form searches under it: the
// option, user and status searches too, not under the public Assets API host
// while the object search and the rest of the object's requests go through
// the site. The Assets calls are made as the site's session (its cookies and
// sign-in reach the site's own address only), so a search sent to another
// host would be refused while the same form's object search works.
QString currentWorkspaceBase(const QString &workspaceId);
QString currentSiteBase();

// The model of one attribute; null for the kinds without a field.
fields::FieldModelPtr buildObjectCreateField(const ObjectSchemaAttribute &attribute, const FieldBuilderContext &ctx);

// The existing values of an object's attributes (a JSON list of attribute
// records) by attribute id ("null" for a record without one).
QHash<QString, QList<json::JsonValue>> existingValuesById(const json::JsonValue &attributes);

// The body of create and edit, and the problems that stop it: the messages
// in field order (empty: the form is valid).
struct ObjectCreatePayload {
    json::JsonValue body;
    QStringList messages;
};
struct PayloadTexts {
    QString attribute = QStringLiteral("Attribute");
    QString isRequired = QStringLiteral("is required");
    QString canContainMax = QStringLiteral("can only contain max");
    QString requiresAtLeast = QStringLiteral("requires at least");
    QString values = QStringLiteral("value/s");
};
// With `unchangedFrom` (an edit), an attribute whose values equal the ones
// recorded there is left out of the body: the request carries only what
// changed. Every field is still checked.
ObjectCreatePayload buildObjectCreatePayload(const QString &objectTypeId, const fields::FieldModelList &fields,
                                             const QHash<QString, ObjectSchemaAttribute> &attributesById,
                                             const PayloadTexts &texts, bool isCloud,
                                             const std::optional<QHash<QString, json::JsonValue>> &unchangedFrom =
                                                 std::nullopt);
// The "objectAttributeValues" each field would send now, by field id: taken
// when an edit form is filled, to tell later which attributes changed.
QHash<QString, json::JsonValue> objectValuesSnapshot(const fields::FieldModelList &fields, bool isCloud);

// The non-empty texts of a failed reply's "errors" object, joined with ", ";
// empty when it has none.
QString replyErrorsText(const QByteArray &body);
// Why a site refused a request, from its reply: the "errors" texts, else the
// "errorMessages", else "message"; absent when the body names no reason.
std::optional<QString> replyReasonText(const QByteArray &body);

} // namespace orvane::object_create
