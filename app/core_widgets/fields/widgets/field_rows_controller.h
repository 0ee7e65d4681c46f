#pragma once

// What the editors made of single-choice rows share (the cascading select and
// the multi-level cascade): the field's handle, its index on the form and the
// form's scope. A new handle builds the rows again; a new index or scope
// reaches the built rows' callbacks through the place they share.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class FieldRowsController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY modelChanged)

public:
    using QObject::QObject;

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    int index() const { return m_index; }
    void setIndex(int index);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope);

signals:
    void modelChanged();

protected:
    // Where the built rows post their changes; kept current while they live.
    struct Place {
        int index = 0;
        QPointer<FieldFormScope> scope;
    };

    // Makes the rows of the current handle (run whenever it changes).
    virtual void build() = 0;
    // The place of the rows just built (null: there are none), given the
    // current index and scope.
    void setPlace(std::shared_ptr<Place> place);

private:
    QPointer<FieldModelHandle> m_handle;
    int m_index = 0;
    QPointer<FieldFormScope> m_scope;
    std::shared_ptr<Place> m_place;
};

} // namespace orvane::fields
