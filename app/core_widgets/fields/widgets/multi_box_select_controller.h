#pragma once

// What the form row of a multi-choice field does: it takes the field's
// defaults when it first shows the model, shows the chosen items as chips,
// removes a chip, opens the multi-choice search sheet in a panel with a
// "done" button, and turns every change of the chosen items into the model's
// server value. The chosen list is the model's own and the sheet changes it
// in place; the row refreshes after every change the sheet reports, and the
// form gets one update when the panel closes after a change. A removed chip
// reaches the form at once.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::fields {

class MultiBoxSearchSheetController;

// The steps on the model, kept apart from the row: a sheet may report after
// the form has rebuilt (and replaced) the row that opened it.
struct MultiBoxChoice {
    std::shared_ptr<MultiSelectFieldModel> model;
    int index = 0;
    QPointer<FieldFormScope> scope;
    QPointer<FieldModelHandle> handle;

    // The defaults the first time an editor shows the model; then, with
    // chosen items, the chips and the server value.
    void start() const;
    void buildChips() const;
    // From the chosen items by the field's value kind; marks the model updated.
    void setServerValue() const;
    // The sheet's report: the list becomes the chosen items.
    void onItemTapped(const SharedFieldItems &list) const;
    void removeAt(qsizetype position) const;
    // Empties the value and the chosen items, and posts the change.
    void clear() const;
    void post() const;
    void refresh() const;
};

class MultiBoxSelectController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY modelChanged)
    // [{text, imageUrl}] of the chosen items, in order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)

public:
    explicit MultiBoxSelectController(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    int index() const { return m_index; }
    void setIndex(int index);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope) ;
    QVariantList chips() const;

    // A tap on the row.
    Q_INVOKABLE void openAction();
    Q_INVOKABLE void removeChip(int position);

    MultiBoxChoice choice() const;

    // Tests watch the sheets that open.
    static void setOpenedObserver(std::function<void(MultiBoxSearchSheetController *)> observer);

signals:
    void modelChanged();
    void chipsChanged();

private:
    static QCoro::Task<> showSheet(MultiBoxChoice choice);

    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<MultiSelectFieldModel> m_model;
    int m_index = 0;
    QPointer<FieldFormScope> m_scope;
    QMetaObject::Connection m_follow;
};

} // namespace orvane::fields
