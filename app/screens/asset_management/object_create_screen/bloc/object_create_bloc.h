#pragma once

// The Assets object form: picks a schema and an object type (create mode),
// turns the type's value-editable attributes into field models, keeps them as
// the field editors change them, checks the values against the attributes'
// rules and sends the create or edit request. Every opening of the form makes
// its own bloc; the field editors reach it through its form scope.

#include "app/core/bloc/bloc.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_form_changes.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/extensions/asset/asset_api_calls.h"
#include "app/screens/asset_management/object_create_screen/bloc/object_create_fields.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane {
class NavigatorRoute;
}

namespace orvane::object_create {

using AssetObject = asset_management::object_model::AssetObject;
using ObjectSchema = asset_management::object_schema_model::ObjectSchema;
using SchemaObjecttype = asset_management::schema_objecttype_model::SchemaObjecttype;

// ---- events ----
struct GetSchemas {
    QString workspaceId;
    std::optional<ObjectSchema> schema;
    std::optional<SchemaObjecttype> selectedObjectType;
    // The object's attribute records as received (edit).
    json::JsonValue existingValues;
    bool isEdit = false;
    std::optional<AssetObject> object;
};
struct GetObjectTypes {
    ObjectSchema schema;
};
struct UpdateObjectCreateField {
    int index = 0;
    fields::FieldModelPtr model;
};
struct ClearFields {
    bool clearValues = false;
};
struct GetObjectTypeAttributes {
    SchemaObjecttype objectType;
};
struct BuildObjectCreateFields {
    std::optional<QList<ObjectSchemaAttribute>> attributes;
};
struct CreateObject {};
using ObjectCreateEvent = std::variant<GetSchemas, GetObjectTypes, UpdateObjectCreateField, ClearFields,
                                       GetObjectTypeAttributes, BuildObjectCreateFields, CreateObject>;

// ---- states ----
struct ObjectCreateInitial {
    friend bool operator==(const ObjectCreateInitial &, const ObjectCreateInitial &) = default;
};
struct ObjectCreateLoading {
    quint64 revision = 0;
    friend bool operator==(const ObjectCreateLoading &, const ObjectCreateLoading &) = default;
};
struct ObjectCreateLoaded {
    fields::FieldModelList selectorFields;
    fields::FieldModelList attributeFields;
    quint64 revision = 0; // every emission reaches the form
    friend bool operator==(const ObjectCreateLoaded &, const ObjectCreateLoaded &) = default;
};
struct ObjectCreateLoadingError {
    QString message;
    quint64 revision = 0;
    friend bool operator==(const ObjectCreateLoadingError &, const ObjectCreateLoadingError &) = default;
};
using ObjectCreateState =
    std::variant<ObjectCreateInitial, ObjectCreateLoading, ObjectCreateLoaded, ObjectCreateLoadingError>;

// The editor a model gets on the form, by its exact class: "select", "date",
// "text", "multi", "markdown", or "none".
QString editorKind(const fields::FieldModelPtr &model);

class ObjectCreateBloc : public bloc::Bloc<ObjectCreateEvent, ObjectCreateState>, public fields::FieldForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::fields::FieldFormScope *formScope READ formScope CONSTANT)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY inputsChanged)

public:
    explicit ObjectCreateBloc(QObject *parent = nullptr);
    ~ObjectCreateBloc() override;

    // The screen's inputs; the schema, type and object as JSON texts ("" for
    // none), the attributes as the JSON list of the object's attribute records.
    Q_INVOKABLE void getSchemas(const QString &workspaceId, const QString &schemaJson, const QString &objecttypeJson,
                                bool isEdit, const QString &objectJson, const QString &attributesJson);
    // Pull to refresh: the form starts again from the same inputs (an edit stays an edit).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void createObject() { add(CreateObject{}); }
    // Whether the attributes hold input not sent yet (the values the form
    // was built with are what "unchanged" means).
    Q_INVOKABLE bool holdsChanges() const { return m_changes.differs(m_attributeFields); }

    fields::FieldFormScope *formScope() const { return m_scope; }
    bool isEdit() const { return m_isEdit; }
    const fields::FieldModelList &selectorFields() const { return m_selectorFields; }
    const fields::FieldModelList &attributeFields() const { return m_attributeFields; }
    std::optional<SchemaObjecttype> selectedObjectType() const { return m_selectedObjectType; }
    std::optional<ObjectSchema> selectedSchema() const { return m_selectedSchema; }

    // fields::FieldForm
    void updateField(int position, fields::FieldModelPtr model) override;
    fields::FieldModelList fieldList() const override { return m_attributeFields; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override;

signals:
    void inputsChanged();
    // What the form tells the user; also shown through the app's dialogs and toasts.
    void alertShown(const QString &title, const QString &message);
    void toastShown(const QString &text);
    // A created object (its JSON text), with the schema and the workspace to open it in.
    void objectCreated(const QString &objectJson, const QString &schemaJson, const QString &workspaceId);
    // The form is to close with this result.
    void closeRequested(const QVariantMap &result);

protected:
    QVariantMap toMap(const ObjectCreateState &state) const override;

private:
    fields::FieldFormChanges m_changes;
    using Emit = bloc::Emitter<ObjectCreateState>;
    QCoro::Task<> onGetSchemas(GetSchemas event, Emit emitter);
    QCoro::Task<> onGetObjectTypes(GetObjectTypes event, Emit emitter);
    QCoro::Task<> onUpdate(UpdateObjectCreateField event, Emit emitter);
    QCoro::Task<> onClear(ClearFields event, Emit emitter);
    QCoro::Task<> onGetAttributes(GetObjectTypeAttributes event, Emit emitter);
    QCoro::Task<> onBuild(BuildObjectCreateFields event, Emit emitter);
    QCoro::Task<> onCreate(CreateObject event, Emit emitter);

    ObjectCreateLoaded loaded(fields::FieldModelList attributes);
    ObjectCreateLoaded loaded() { return loaded(m_attributeFields); }
    void schemaPicked(const fields::ServerValue &value);
    void typePicked(const fields::ServerValue &value);
    void showOverlay();
    void closeOverlay();
    void toast(const QString &text);
    QString text(const QString &key, const QString &fallback) const;
    fields::FieldModelHandle *handleFor(const fields::FieldModelPtr &model) const;

    fields::FieldFormScope *m_scope = nullptr;
    QString m_workspaceId;
    std::optional<ObjectSchema> m_givenSchema;
    std::optional<ObjectSchema> m_selectedSchema;
    std::optional<SchemaObjecttype> m_selectedObjectType;
    std::shared_ptr<fields::SelectFieldModel> m_schemaField;
    std::shared_ptr<fields::SelectFieldModel> m_objectTypeField;
    fields::FieldModelList m_selectorFields;
    fields::FieldModelList m_attributeFields;
    QList<ObjectSchema> m_schemas;
    QList<SchemaObjecttype> m_objectTypes;
    QList<ObjectSchemaAttribute> m_attributes;
    QHash<QString, ObjectSchemaAttribute> m_attributesById;
    QHash<QString, QList<json::JsonValue>> m_existingValues;
    QHash<QString, json::JsonValue> m_editBaseline; // the edited object's values per field, as built
    std::optional<AssetObject> m_object;
    bool m_isEdit = false;
    GetSchemas m_inputs; // for the refresh
    quint64 m_revision = 0;
    quint64 m_attributesGeneration = 0;
    QPointer<NavigatorRoute> m_overlay;
    int m_overlayUsers = 0;
    mutable QHash<const fields::MainFieldsInterface *, QPointer<fields::FieldModelHandle>> m_handles;
};

} // namespace orvane::object_create

extern template class orvane::bloc::Bloc<orvane::object_create::ObjectCreateBloc::EventType, orvane::object_create::ObjectCreateBloc::StateType>;
