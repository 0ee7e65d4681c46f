/*
 * Prepares the edit form's inputs from JSON text and opens the transition sheet of an issue. The
 * two edit functions are static and keep no state: each parses the object's text anew and falls
 * back to an empty text or the page's schema when the object doesn't help. Opening a sheet checks
 * the id, announces the request and then leaves a coroutine running on its own.
 */
#include "app/screens/asset_management/object_details_screen/view/object_details_screen_controller.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/network/asset_responses/object_model.h"
#include "app/network/asset_responses/schema_objecttype_model.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcObjectDetails)

namespace orvane::object_details {

namespace {

// The arguments are taken by value because the coroutine outlives the call that starts it;
// references to the caller's strings would dangle. The QPointer turns null if the item is
// destroyed first.
QCoro::Task<> transition(qint64 issueId, QString issueKey, QPointer<QQuickItem> context)
{
    std::function<void()> nothing = [] {};
    auto sheet = CommonFunctions::issueTransition(issueId, issueKey, nothing, QString(), false, context);
    co_await std::move(sheet);
}

} // namespace

QString ObjectDetailsScreenController::editObjecttypeJson(const QString &objectJson)
{
    using asset_management::object_model::AssetObject;
    using asset_management::schema_objecttype_model::SchemaObjecttype;
    const auto parsed = json::parseWith(objectJson.toUtf8(), &AssetObject::fromJson);
    if (parsed.isLeft() || !parsed.rightValue().objectType)
        return {};
    // The type is converted by way of its JSON: written by one record and read by the other, so
    // only keys that both know come through.
    const json::JsonValue typeJson = parsed.rightValue().objectType->toJson();
    try {
        return QString::fromUtf8(SchemaObjecttype::fromJson(typeJson.node()).toJson().serialize());
    } catch (const json::JsonError &e) {
        qCWarning(lcObjectDetails) << "the object's type could not be read:" << e.toString();
        return {};
    }
}

QString ObjectDetailsScreenController::editSchemaJson(const QString &objectJson, const QString &pageSchemaJson)
{
    using asset_management::object_model::AssetObject;
    using asset_management::object_schema_model::ObjectSchema;
    const auto parsed = json::parseWith(objectJson.toUtf8(), &AssetObject::fromJson);
    // An unreadable object, one without a type and a type without a schema id all end as no id,
    // and so with the page's schema.
    const std::optional<QString> ownId = parsed.isRight() && parsed.rightValue().objectType
                                             ? parsed.rightValue().objectType->objectSchemaId
                                             : std::nullopt;
    if (!ownId || ownId->isEmpty())
        return pageSchemaJson;
    try {
        // The page's text is returned unchanged only if its id equals the type's. With a type in
        // schema "7", a page schema "7" is kept, while a page schema "9" gives way to a new one
        // that holds just the id "7".
        if (!pageSchemaJson.trimmed().isEmpty() && ObjectSchema::fromJson(pageSchemaJson).id == ownId)
            return pageSchemaJson;
    } catch (const json::JsonError &) {
        // Not a schema: the object's own is taken below.
    }
    ObjectSchema own;
    own.id = ownId; // the form takes its name from the schema list
    return own.toJson();
}

bool ObjectDetailsScreenController::openTransition(const QString &issueId, const QString &issueKey,
                                                   QQuickItem *context)
{
    bool ok = false;
    // The flag is needed because a failed conversion also returns 0. "10042" passes; "ABC-1" and
    // an empty text don't.
    const qint64 id = issueId.toLongLong(&ok);
    if (!ok)
        return false;
    Q_EMIT transitionRequested(id, issueKey);
    // The sheet isn't waited for: true means that it was requested, not that a transition was
    // made.
    runDetached(transition(id, issueKey, QPointer<QQuickItem>(context)), u"the transition sheet of an issue"_s);
    return true;
}

} // namespace orvane::object_details

#include "moc_object_details_screen_controller.cpp"
