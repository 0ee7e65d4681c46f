#pragma once

// What the cascading select's editor does: two single-choice rows side by
// side, the parent option and one of its children. The rows' models are made
// afresh from the cascade model at every build; the cascade model keeps the
// choice (its server value and, in its default value, the texts last chosen),
// so a rebuilt editor shows the same. A pick in either row becomes the
// cascade's server value and is posted to the form.

#include "app/core_widgets/fields/widgets/field_rows_controller.h"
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

class CascadeFieldController : public FieldRowsController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *parentRow READ parentRow NOTIFY rowsChanged)
    Q_PROPERTY(orvane::fields::FieldModelHandle *childRow READ childRow NOTIFY rowsChanged)

public:
    explicit CascadeFieldController(QObject *parent = nullptr);
    ~CascadeFieldController() override;

    FieldModelHandle *parentRow() const { return m_parentHandle; }
    FieldModelHandle *childRow() const { return m_childHandle; }

    struct State;

signals:
    void rowsChanged();

private:
    void build() override;

    std::shared_ptr<State> m_state;
    FieldModelHandle *m_parentHandle = nullptr;
    FieldModelHandle *m_childHandle = nullptr;
};

} // namespace orvane::fields
