/*
 * Runs the form that creates or edits an asset object. Loading goes in steps, each queued as an
 * event by the one before: schemas, object types of the chosen schema, attributes of the chosen
 * type, then the fields built from them. onCreate turns these fields into a payload and sends it
 * as a new object or as an edit. The handlers are coroutines that share the member lists, so they
 * check after each wait that the bloc still lives, and a generation counter discards attribute
 * answers that are out of date. Requests that overlap share one counted loading overlay.
 */
#include "app/screens/asset_management/object_create_screen/bloc/object_create_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/asset_management/objects_list_screen/view/objects_list_pages.h"

#include <QJSEngine>
#include <QLoggingCategory>

#include <algorithm>

#include <typeinfo>

Q_LOGGING_CATEGORY(lcObjectCreate, "orvane.assets.form")

using namespace Qt::Literals::StringLiterals;

namespace orvane::object_create {

namespace {

using namespace fields;
using network::AssetApiCalls;
using network::AssetApiError;

// Gives nothing for an empty value, a value that is no JSON object and an object without "id"; the
// pickers treat all three as no choice.
std::optional<QString> idIn(const ServerValue &value)
{
    if (!value || !value->node().isObject())
        return std::nullopt;
    const auto id = value->node().optValue("id");
    return id ? textForm(*id) : std::nullopt;
}

// Without a current account this answers false, the same as for an account that is not on Cloud.
bool accountIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

QString editorKind(const FieldModelPtr &model)
{
    if (!model)
        return u"none"_s;
    const MainFieldsInterface &ref = *model;
    // typeid on a reference to a polymorphic object gives its dynamic type. The comparisons are
    // exact, so a class derived from SelectFieldModel would not count as "select" and needs its
    // own branch here.
    const std::type_info &type = typeid(ref);
    if (type == typeid(SelectFieldModel))
        return u"select"_s;
    if (type == typeid(DateTimeFieldModel))
        return u"date"_s;
    if (type == typeid(CreateTextFieldModel))
        return u"text"_s;
    if (type == typeid(MultiSelectFieldModel))
        return u"multi"_s;
    if (type == typeid(MarkdownFieldModel))
        return u"markdown"_s;
    return u"none"_s;
}

// Ties each event type to its handler. The public methods mostly queue events with add(), so the
// work on the fields happens in the handlers.
ObjectCreateBloc::ObjectCreateBloc(QObject *parent)
    : Bloc(ObjectCreateInitial{}, parent), m_scope(new FieldFormScope(this))
{
    m_scope->setForm(ScreensEnum::ObjectCreateScreen, this);
    on<GetSchemas>(&ObjectCreateBloc::onGetSchemas);
    on<GetObjectTypes>(&ObjectCreateBloc::onGetObjectTypes);
    on<UpdateObjectCreateField>(&ObjectCreateBloc::onUpdate);
    on<ClearFields>(&ObjectCreateBloc::onClear);
    on<GetObjectTypeAttributes>(&ObjectCreateBloc::onGetAttributes);
    on<BuildObjectCreateFields>(&ObjectCreateBloc::onBuild);
    on<CreateObject>(&ObjectCreateBloc::onCreate);
    connect(this, &ObjectCreateBloc::stateChanged, this, [this] { m_changes.track(this, m_attributeFields); });
    publishInitial();
}

ObjectCreateBloc::~ObjectCreateBloc()
{
    // With the count at zero, closeOverlay passes its check and removes the overlay even if
    // several requests still wait. Those requests find the bloc gone when they resume and leave
    // the overlay alone.
    m_overlayUsers = 0;
    if (m_overlay)
        closeOverlay();
}

QString ObjectCreateBloc::text(const QString &key, const QString &fallback) const
{
    return localization::AppLocalization::current()->text(key, fallback);
}

void ObjectCreateBloc::toast(const QString &message)
{
    Q_EMIT toastShown(message);
    CommonFunctions::showToast(message);
}

void ObjectCreateBloc::showOverlay()
{
    // Counts the requests that need the overlay. A second request raises the count from 1 to 2 and
    // reuses the one already shown.
    ++m_overlayUsers;
    if (!m_overlay)
        m_overlay = CommonFunctions::showTransparentLoadingIndicator();
}

void ObjectCreateBloc::closeOverlay()
{
    // The overlay goes with its last user: 2 becomes 1 and it stays, 1 becomes 0 and it is popped.
    // The lower bound keeps a surplus call from making the count negative, which would upset the
    // next showOverlay.
    m_overlayUsers = std::max(0, m_overlayUsers - 1);
    if (m_overlayUsers > 0 || !m_overlay)
        return;
    if (auto *navigator = AppNavigator::instance())
        navigator->popRoute(m_overlay);
    // Cleared even when there is no navigator, so that the next showOverlay makes a new indicator.
    m_overlay = nullptr;
}

void ObjectCreateBloc::getSchemas(const QString &workspaceId, const QString &schemaJson,
                                  const QString &objecttypeJson, bool isEdit, const QString &objectJson,
                                  const QString &attributesJson)
{
    // Reads the JSON texts into one event. A blank text leaves its part unset, while a malformed
    // one leads to the error state and queues nothing.
    GetSchemas event;
    event.workspaceId = workspaceId;
    event.isEdit = isEdit;
    try {
        const auto objectNode = [](const QString &text) {
            auto parsed = json::JsonValue::parse(text.toUtf8());
            // Throws the parse error so that all the inputs share the one catch below.
            if (parsed.isLeft())
                throw parsed.leftValue();
            return parsed.rightValue();
        };
        if (!schemaJson.trimmed().isEmpty())
            event.schema = ObjectSchema::fromJson(schemaJson);
        if (!objecttypeJson.trimmed().isEmpty())
            event.selectedObjectType = SchemaObjecttype::fromJson(objectNode(objecttypeJson).node());
        if (!objectJson.trimmed().isEmpty())
            event.object = AssetObject::fromJson(objectNode(objectJson).node());
        if (!attributesJson.trimmed().isEmpty())
            event.existingValues = objectNode(attributesJson);
    } catch (const std::exception &e) {
        qCWarning(lcObjectCreate) << "the form's inputs do not read:" << e.what();
        setState(ObjectCreateLoadingError{network::failureWords(QString::fromUtf8(e.what())), ++m_revision});
        return;
    }
    // Stored only once all the inputs have been read, so after a failure refresh() would still
    // repeat the last set that was good.
    m_inputs = event;
    if (m_isEdit != isEdit) {
        m_isEdit = isEdit;
        Q_EMIT inputsChanged();
    }
    add(std::move(event));
}

// Queues a copy of the stored inputs, which starts the whole loading chain again. The attribute
// fields, and what was typed in them, are dropped on the way by onGetSchemas.
void ObjectCreateBloc::refresh() { add(GetSchemas(m_inputs)); }

void ObjectCreateBloc::updateField(int position, FieldModelPtr model)
{
    add(UpdateObjectCreateField{position, std::move(model)});
}

void ObjectCreateBloc::relayout() { setState(loaded()); }

ObjectCreateLoaded ObjectCreateBloc::loaded(FieldModelList attributes)
{
    // The revision rises with each state made here, so two loaded states with the same fields
    // still differ.
    return ObjectCreateLoaded{m_selectorFields, std::move(attributes), ++m_revision};
}

FieldModelHandle *ObjectCreateBloc::handleFor(const FieldModelPtr &model) const
{
    // Handles are kept by the address of their model. A stored one is reused and refreshed as long
    // as it belongs to this very model, so the view gets the same object again from one state to
    // the next.
    auto &slot = m_handles[model.get()];
    if (!slot || slot->model() != model) {
        slot = new FieldModelHandle(model, const_cast<ObjectCreateBloc *>(this));
        // Without this the JavaScript engine could take ownership and collect a handle that
        // m_handles still refers to.
        QJSEngine::setObjectOwnership(slot, QJSEngine::CppOwnership);
    } else {
        slot->refresh();
    }
    return slot;
}

QCoro::Task<> ObjectCreateBloc::onGetSchemas(GetSchemas event, Emit emitter)
{
    emitter(ObjectCreateLoading{++m_revision});
    // Everything left from an earlier form is replaced or cleared before the first wait, so that
    // nothing that runs meanwhile mixes old fields with the new inputs.
    m_object = event.object;
    m_isEdit = event.isEdit;
    m_existingValues = existingValuesById(event.existingValues);
    m_editBaseline.clear();
    m_workspaceId = event.workspaceId;
    m_selectorFields.clear();
    m_attributeFields.clear();
    m_givenSchema = event.schema;
    m_selectedSchema = event.schema;
    m_selectedObjectType = event.selectedObjectType;
    // Makes an attribute request that is still running out of date, so its answer will not fill
    // the new form.
    ++m_attributesGeneration;

    // The bloc may be destroyed while the request waits, so self has to be tested before any
    // member is used after co_await, in the catch branch too.
    auto self = guard(this);
    try {
        const QString caller = u"ObjectCreateBloc"_s;
        const QString workspaceId = m_workspaceId;
        const auto schemas = co_await AssetApiCalls::getListOfObjectSchemas(caller, workspaceId);
        if (!self)
            co_return;
        // An answer without a list counts as an empty one: the form loads, with no schemas to
        // choose from.
        m_schemas = schemas.value_or(QList<ObjectSchema>{});
    } catch (const std::exception &e) {
        if (self)
            emitter(ObjectCreateLoadingError{network::failureWords(QString::fromUtf8(e.what())), ++m_revision});
        co_return;
    }

    SelectFieldSettings settings;
    settings.labelText = text(u"schema"_s, u"Schema"_s);
    settings.isRequired = true;
    for (const auto &s : std::as_const(m_schemas))
        settings.items << FieldItem(s);
    settings.valueType = FieldValueTypeEnum::ObjectSchema;
    settings.updateBlock = false;
    m_schemaField = std::make_shared<SelectFieldModel>(u"schema"_s, settings);
    // The field model is shared and can outlive the bloc, so its callback holds a weak pointer and
    // does nothing once the bloc is gone.
    QPointer<ObjectCreateBloc> weak(this);
    m_schemaField->onSetServerValue = [weak](const ServerValue &value) {
        if (weak)
            weak->schemaPicked(value);
    };
    if (m_givenSchema) {
        // A schema may be given by its id alone. The entry with that id in the loaded list then
        // takes its place and supplies the name; if none matches, the label stays empty.
        if (!m_givenSchema->name && m_givenSchema->id) {
            for (const auto &s : std::as_const(m_schemas))
                if (s.id == m_givenSchema->id) {
                    m_givenSchema = s;
                    break;
                }
            m_selectedSchema = m_givenSchema;
        }
        m_schemaField->setDisplayValue(SelectFieldParam(m_givenSchema->name.value_or(QString()), QString()));
        m_schemaField->setServerValue(m_givenSchema->toMap());
        m_selectorFields.append(m_schemaField);
        add(UpdateObjectCreateField{-1, m_schemaField});
        // A given schema leads straight on to its object types. Without one the chain stops at the
        // schema selector until schemaPicked queues the same event.
        add(GetObjectTypes{*m_givenSchema});
    } else {
        m_selectorFields.append(m_schemaField);
    }
    emitter(loaded());
}

void ObjectCreateBloc::schemaPicked(const ServerValue &value)
{
    const std::optional<QString> id = idIn(value);
    std::optional<ObjectSchema> picked;
    // Looks the choice up by id, so the field ends up with the full entry from the loaded list and
    // not just what the editor passed in. If an id occurred twice, the last entry would win.
    for (const auto &s : std::as_const(m_schemas))
        if (id && s.id == id)
            picked = s;
    if (picked) {
        m_selectedSchema = picked;
        m_schemaField->setServerValue(picked->toMap());
        // Drops the attribute fields, as they belong to an object type of the schema chosen
        // before.
        add(ClearFields{false});
        add(GetObjectTypes{*picked});
    } else {
        m_schemaField->setServerValue(std::nullopt);
        add(ClearFields{false});
    }
}

void ObjectCreateBloc::typePicked(const ServerValue &value)
{
    const std::optional<QString> id = idIn(value);
    std::optional<SchemaObjecttype> picked;
    for (const auto &t : std::as_const(m_objectTypes))
        if (id && t.id == id)
            picked = t;
    if (picked) {
        // Queued ahead of the attribute request, because onBuild appends to the fields already
        // there and the new ones would otherwise follow those of the former type.
        add(ClearFields{false});
        m_selectedObjectType = picked;
        m_objectTypeField->setServerValue(picked->toJson());
        add(GetObjectTypeAttributes{*picked});
    } else {
        m_selectedObjectType.reset();
        // With no type chosen, an answer still on its way for the former type must not fill the
        // form.
        ++m_attributesGeneration;
        if (m_objectTypeField)
            m_objectTypeField->setServerValue(std::nullopt);
        add(ClearFields{false});
    }
}

QCoro::Task<> ObjectCreateBloc::onGetObjectTypes(GetObjectTypes event, Emit emitter)
{
    // From here each way out must call closeOverlay while the bloc lives. Once it is gone, its
    // destructor has already done so.
    showOverlay();
    auto self = guard(this);
    std::optional<QList<SchemaObjecttype>> types;
    try {
        const QString schemaId = event.schema.id.value_or(QString());
        const QString workspaceId = m_workspaceId;
        types = co_await AssetApiCalls::getObjectTypesExecludesAbstracts(schemaId, workspaceId);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        closeOverlay();
        emitter(ObjectCreateLoadingError{network::failureWords(QString::fromUtf8(e.what())), ++m_revision});
        co_return;
    }
    if (!self)
        co_return;
    m_objectTypes = types.value_or(QList<SchemaObjecttype>{});
    SelectFieldSettings settings;
    settings.labelText = text(u"objectType"_s, u"Object Type"_s);
    settings.isRequired = true;
    for (const auto &t : std::as_const(m_objectTypes))
        settings.items << FieldItem(t);
    settings.valueType = FieldValueTypeEnum::ObjectType;
    settings.updateBlock = false;
    m_objectTypeField = std::make_shared<SelectFieldModel>(u"objectType"_s, settings);
    QPointer<ObjectCreateBloc> weak(this);
    m_objectTypeField->onSetServerValue = [weak](const ServerValue &value) {
        if (weak)
            weak->typePicked(value);
    };
    // A type known beforehand, from the inputs or an earlier choice, is put into the new selector.
    // A missing icon becomes an empty text.
    if (m_selectedObjectType) {
        const QString icon = m_selectedObjectType->icon ? m_selectedObjectType->icon->url48.value_or(QString())
                                                        : QString();
        m_objectTypeField->setDisplayValue(SelectFieldParam(m_selectedObjectType->name.value_or(QString()), icon));
        m_objectTypeField->setServerValue(m_selectedObjectType->toJson());
    }
    // Keeps the schema selector alone, so the object type always lands at position 1, the place
    // that event index -2 stands for. Loading types again thus replaces the selector and does not
    // add another.
    while (m_selectorFields.size() > 1)
        m_selectorFields.removeLast();
    m_selectorFields.append(m_objectTypeField);
    emitter(loaded());
    closeOverlay();
    if (m_selectedObjectType) {
        // The order matters: the old attribute fields go before the request whose answer appends
        // the new ones.
        add(ClearFields{false});
        add(UpdateObjectCreateField{-2, m_objectTypeField});
        add(GetObjectTypeAttributes{*m_selectedObjectType});
    }
}

QCoro::Task<> ObjectCreateBloc::onUpdate(UpdateObjectCreateField event, Emit emitter)
{
    if (event.index >= 0) {
        // The list may have been shortened or emptied since the event was queued. An index past
        // its end changes no field, yet a state is still published.
        if (event.index < m_attributeFields.size())
            m_attributeFields[event.index] = event.model;
        emitter(loaded());
        co_return;
    }
    // Negative indexes stand for the selectors: -1 gives position 0, the schema, and -2 gives
    // position 1, the object type.
    const qsizetype position = -(event.index + 1);
    // After a change of schema the old type and its choices no longer apply. The selector stays
    // empty until onGetObjectTypes puts a new one in its place.
    if (event.index == -1 && m_selectorFields.size() >= 2 && m_objectTypeField) {
        m_objectTypeField->clearValue();
        m_objectTypeField->setItems({});
    }
    if (position < m_selectorFields.size())
        m_selectorFields[position] = event.model;
    // Publishes the selectors without attribute fields; m_attributeFields itself is left as it is.
    emitter(loaded(FieldModelList{}));
    co_return;
}

QCoro::Task<> ObjectCreateBloc::onClear(ClearFields event, Emit emitter)
{
    // With clearValues the fields stay and lose just their contents, as needed for entering
    // another object. Otherwise the fields themselves are removed, as after a change of schema or
    // type.
    if (event.clearValues) {
        for (const auto &f : std::as_const(m_attributeFields))
            if (f)
                f->clearValue();
    } else {
        m_attributeFields.clear();
    }
    emitter(loaded());
    co_return;
}

QCoro::Task<> ObjectCreateBloc::onGetAttributes(GetObjectTypeAttributes event, Emit emitter)
{
    // Numbers this request. If type A takes 4 and type B is picked before the answer comes, B
    // takes 5, and A's answer is dropped because 4 is no longer current.
    const quint64 generation = ++m_attributesGeneration;
    showOverlay();
    auto self = guard(this);
    std::optional<QList<ObjectSchemaAttribute>> attributes;
    try {
        const QString typeId = event.objectType.id.value_or(QString());
        const QString workspaceId = m_workspaceId;
        attributes = co_await AssetApiCalls::getObjectTypeAttributesOnlyEditable(typeId, workspaceId);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        closeOverlay();
        // A failed request that is out of date stays silent, or its error would replace the form
        // of the type picked since.
        if (generation == m_attributesGeneration)
            emitter(ObjectCreateLoadingError{network::failureWords(QString::fromUtf8(e.what())), ++m_revision});
        co_return;
    }
    if (!self)
        co_return;
    // Comes before the generation check, so that an outdated request gives back its share of the
    // overlay too.
    closeOverlay();
    if (generation != m_attributesGeneration)
        co_return; // another object type was picked meanwhile
    m_attributes = attributes.value_or(QList<ObjectSchemaAttribute>{});
    // Kept by id because onCreate hands this map to the payload builder along with the fields.
    for (const auto &a : std::as_const(m_attributes))
        m_attributesById.insert(a.id.value_or(QString()), a);
    add(BuildObjectCreateFields{attributes});
}

QCoro::Task<> ObjectCreateBloc::onBuild(BuildObjectCreateFields event, Emit emitter)
{
    FieldBuilderContext ctx;
    ctx.workspaceBase = currentWorkspaceBase(m_workspaceId);
    ctx.siteBase = currentSiteBase();
    ctx.schemaId = m_selectedSchema ? m_selectedSchema->id : std::nullopt;
    ctx.isEdit = m_isEdit;
    ctx.existingValues = m_existingValues;
    for (const auto &a : event.attributes.value_or(QList<ObjectSchemaAttribute>{}))
        if (FieldModelPtr model = buildObjectCreateField(a, ctx))
            m_attributeFields.append(model);
    // What the object holds now; an edit sends only the attributes that differ from it.
    if (m_isEdit)
        m_editBaseline = objectValuesSnapshot(m_attributeFields, accountIsCloud());
    // Going through the loading state first changes the published kind, so the new fields do not
    // follow directly on the old loaded state.
    emitter(ObjectCreateLoading{++m_revision});
    emitter(loaded());
    co_return;
}

QCoro::Task<> ObjectCreateBloc::onCreate(CreateObject, Emit emitter)
{
    PayloadTexts texts;
    texts.attribute = text(u"Attribute"_s, u"Attribute"_s);
    texts.isRequired = text(u"isRequired"_s, u"is required"_s);
    texts.canContainMax = text(u"canContainMax"_s, u"can only contain max"_s);
    texts.requiresAtLeast = text(u"requiresAtLeast"_s, u"requires at least"_s);
    texts.values = text(u"values"_s, u"value/s"_s);
    // Without a chosen type the id is empty, and the payload is still built, so that its messages
    // can be shown.
    const QString typeId = m_selectedObjectType ? m_selectedObjectType->id.value_or(QString()) : QString();
    const ObjectCreatePayload payload =
        buildObjectCreatePayload(typeId, m_attributeFields, m_attributesById, texts, accountIsCloud(),
                                 m_isEdit ? std::optional(m_editBaseline) : std::nullopt);
    // Any message stops the request. All of them appear together in one alert, and the fields keep
    // their values.
    if (!payload.messages.isEmpty()) {
        const QString title = text(u"alert"_s, u"Alert"_s);
        const QString message = payload.messages.join(u", "_s);
        Q_EMIT alertShown(title, message);
        CommonFunctions::alertDialog(title, message, nullptr, QString(), u"ok"_s);
        co_return;
    }
    showOverlay();
    auto self = guard(this);
    // Local copies live in the coroutine's frame, so a later event that changes the members does
    // not affect the request under way.
    const QString workspaceId = m_workspaceId;
    const json::JsonValue body = payload.body;
    if (m_isEdit) {
        qCDebug(lcObjectCreate).noquote() << u"EDIT PAYLOAD IS: "_s + QString::fromUtf8(body.serialize());
        const QString objectId = m_object ? m_object->id.value_or(QString()) : QString();
        bool done = false;
        QString failure;
        try {
            const network::ApiResponse reply = co_await AssetApiCalls::editObject(objectId, body, workspaceId);
            // Both codes count as success. For any other the reason in the reply is preferred,
            // with general failure words as the fallback.
            done = reply.statusCode == 200 || reply.statusCode == 201;
            if (!done)
                failure = replyReasonText(reply.body).value_or(network::failureWords(QVariant::fromValue(reply)));
        } catch (const AssetApiError &e) {
            // The error may carry no response, for instance when no reply arrived; its own text is
            // used then.
            failure = e.response() ? replyReasonText(e.response()->body)
                                         .value_or(network::failureWords(QVariant::fromValue(*e.response())))
                                   : network::failureWords(e.text());
        } catch (const std::exception &e) {
            failure = network::failureWords(QString::fromUtf8(e.what()));
        }
        // Success and each kind of failure meet here, so one check covers them all before members
        // are used again.
        if (!self)
            co_return;
        closeOverlay();
        if (done) {
            Q_EMIT closeRequested(QVariantMap{{u"result"_s, u"success"_s}});
            toast(text(u"objectEditedSuccessfully"_s, u"Object edited successfully"_s));
        } else {
            // The form stays open with what was typed, and says why the site refused it.
            const QString cannot = text(u"cannotEditObject"_s, u"Cannot Edit object"_s);
            // A lost answer is told as not known: the site may hold the edit.
            toast(network::actionFailed(cannot, failure));
        }
        co_return;
    }
    qCDebug(lcObjectCreate).noquote() << u"Create PAYLOAD IS: "_s + QString::fromUtf8(body.serialize());
    try {
        const network::ApiResponse reply = co_await AssetApiCalls::createObject(body, workspaceId);
        if (!self)
            co_return;
        closeOverlay();
        // A reply can come back without an exception and still be a refusal, so the status is
        // checked here as well as in the catch branches.
        if (reply.statusCode != 200 && reply.statusCode != 201) {
            qCDebug(lcObjectCreate).noquote() << u"Error Creating Object:\n"_s + reply.toText();
            // The form keeps what was typed and says why the site refused it.
            toast(network::failureWithReason(text(u"createObjectError"_s, u"Cannot create object"_s) + u'.',
                                             network::failureWords(QVariant::fromValue(reply))));
            co_return;
        }
        // Empties the values but keeps the fields, ready for another object of the same type.
        add(ClearFields{true});
        QString objectJson;
        QString replyWorkspace = workspaceId;
        const auto parsed = json::JsonValue::parse(reply.body);
        if (parsed.isRight() && parsed.rightValue().node().isObject()) {
            // The object exists by now, so an answer that cannot be read is only logged.
            // objectJson then stays empty, and the dialog offers no button to open the object.
            try {
                objectJson = QString::fromUtf8(AssetObject::fromJson(parsed.rightValue().node()).toJson().serialize());
                // Falls back to the workspace of the request when the reply names none.
                replyWorkspace = parsed.rightValue().node().optText("workspaceId").value_or(workspaceId);
            } catch (const std::exception &e) {
                qCInfo(lcObjectCreate) << "the created object does not read:" << e.what();
            }
        }
        const QString schemaJson = m_selectedSchema ? m_selectedSchema->toJson() : QString();
        const QString title = text(u"objectCreatedSuccessfully"_s, u"Object Created Successfully"_s);
        Q_EMIT alertShown(title, QString());
        Q_EMIT objectCreated(objectJson, schemaJson, replyWorkspace);
        // "Open Object" only when the answer holds an object to open.
        NavigatorRoute *dialog =
            objectJson.isEmpty()
                ? labelledAlertDialog(title, QString(), nullptr, QString(), QString(), u"ok"_s, u"Ok"_s)
                : labelledAlertDialog(title, QString(), nullptr, u"createAnotherOne"_s, u"Create another"_s,
                                      u"openObject"_s, u"Open Object"_s);
        if (dialog && !objectJson.isEmpty()) {
            // The dialog ends after this coroutine has finished, so the texts are captured by
            // value. With this as the context, the connection goes away together with the bloc.
            connect(dialog, &NavigatorRoute::finished, this, [objectJson, schemaJson, replyWorkspace](const QVariant &v) {
                if (v.toString() == u"openObject"_s)
                    objects_list::ObjectsListPages::instance()->openObject(objectJson, schemaJson, replyWorkspace);
            });
        }
    } catch (const AssetApiError &e) {
        if (!self)
            co_return;
        closeOverlay();
        // Error texts from the site's reply are shown alone if there are any; otherwise the
        // general message is shown with a reason.
        const QString errors = e.response() ? replyErrorsText(e.response()->body) : QString();
        toast(errors.isEmpty()
                  ? network::failureWithReason(text(u"createObjectError"_s, u"Cannot create object"_s) + u'.',
                                               e.response() ? network::failureWords(QVariant::fromValue(*e.response()))
                                                            : network::failureWords(QString::fromUtf8(e.what())))
                  : errors);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        closeOverlay();
        toast(network::failureWithReason(text(u"createObjectError"_s, u"Cannot create object"_s) + u'.',
                                         network::failureWords(QString::fromUtf8(e.what()))));
    }
    (void)emitter;
}

// Turns a state into a map the view can read, with "kind" telling the states apart. A state type
// added later would fall into the last branch, which reads a message, so it needs a branch of its
// own.
QVariantMap ObjectCreateBloc::toMap(const ObjectCreateState &state) const
{
    return std::visit(
        [this](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ObjectCreateInitial>) {
                return {{u"kind"_s, u"ObjectCreateInitial"_s}};
            } else if constexpr (std::is_same_v<S, ObjectCreateLoading>) {
                return {{u"kind"_s, u"ObjectCreateLoading"_s}};
            } else if constexpr (std::is_same_v<S, ObjectCreateLoaded>) {
                const auto rows = [this](const FieldModelList &list, bool selectors) {
                    QVariantList out;
                    for (int i = 0; i < list.size(); ++i) {
                        const FieldModelPtr &m = list.at(i);
                        if (m)
                            m->setScreensType(ScreensEnum::ObjectCreateScreen);
                        // The index is the one onUpdate expects back: selectors 0 and 1 become -1
                        // and -2, attributes keep their position. A null model still gets a row,
                        // with an empty id and no handle, so the positions after it do not shift.
                        out << QVariantMap{{u"kind"_s, selectors ? u"select"_s : editorKind(m)},
                                           {u"index"_s, selectors ? -(i + 1) : i},
                                           {u"fieldId"_s, m ? m->fieldId() : QString()},
                                           {u"handle"_s, m ? QVariant::fromValue(handleFor(m)) : QVariant()}};
                    }
                    return out;
                };
                return {{u"kind"_s, u"ObjectCreateLoaded"_s},
                        {u"selectors"_s, rows(s.selectorFields, true)},
                        {u"attributes"_s, rows(s.attributeFields, false)},
                        {u"revision"_s, s.revision}};
            } else {
                return {{u"kind"_s, u"ObjectCreateLoadingError"_s}, {u"message"_s, s.message}};
            }
        },
        state);
}

} // namespace orvane::object_create

#include "moc_object_create_bloc.cpp"

// Explicit instantiation places the Bloc code for these event and state types in this translation
// unit.
template class orvane::bloc::Bloc<orvane::object_create::ObjectCreateBloc::EventType, orvane::object_create::ObjectCreateBloc::StateType>;
