#pragma once

// What the cascading select's editor does: two single-choice rows side by
// side, the parent option and one of its children. The rows' models are made
// afresh from the cascade model at every build; the cascade model keeps the
// choice (its server value and, in its default value, the texts last chosen),
// so a rebuilt editor shows the same. A pick in either row becomes the
// cascade's server value and is posted to the form.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/cascade_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

// Whether a row's text is a chosen value: present, not empty, and not the
// placeholder in English or in the current language.
bool isRealChoiceText(const std::optional<QString> &text);

class CascadeFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldModelHandle *parentRow READ parentRow NOTIFY rowsChanged)
    Q_PROPERTY(orvane::fields::FieldModelHandle *childRow READ childRow NOTIFY rowsChanged)

public:
    explicit CascadeFieldController(QObject *parent = nullptr);
    ~CascadeFieldController() override;

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    int index() const { return m_index; }
    void setIndex(int index);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope);
    FieldModelHandle *parentRow() const { return m_parentHandle; }
    FieldModelHandle *childRow() const { return m_childHandle; }

    struct State;

signals:
    void modelChanged();
    void rowsChanged();

private:
    void build();

    QPointer<FieldModelHandle> m_handle;
    int m_index = 0;
    QPointer<FieldFormScope> m_scope;
    std::shared_ptr<State> m_state;
    FieldModelHandle *m_parentHandle = nullptr;
    FieldModelHandle *m_childHandle = nullptr;
};

} // namespace orvane::fields
