#pragma once

// Tells whether a form's field models hold input the user has not saved: the
// value each model would send is remembered when the form first shows it,
// and the form holds changes while any model's value differs from it (picked
// attachments count as a value). A text typed and then deleted again is no
// change. Some editors take the model's value from what they show once their
// row is laid out (a labels editor fills in the labels): the form
// settles the new models' values once its rows were shown.

#include "app/core_widgets/fields/models/main_fields_interface.h"

#include <QHash>
#include <QObject>

#include <memory>

namespace orvane::fields {

class FieldFormChanges
{
public:
    // Remembers the values of the models not seen before (a newly built form
    // or a field added to it); models seen before keep their first value.
    // Returns the models newly remembered.
    FieldModelList remember(const FieldModelList &fields);
    // Takes the present values of these models as their unchanged ones.
    void settle(const FieldModelList &fresh);
    // Remembers the new models now and settles them once the form's rows had
    // time to show (the timer runs on `context`, which owns this tracker), or
    // at the person's first press or key if that comes sooner, before it is
    // handled: what they type is never taken as the form's own.
    void track(QObject *context, const FieldModelList &fields);
    // Whether any of the models' values differs from the one remembered (a
    // model never remembered counts as unchanged).
    bool differs(const FieldModelList &fields) const;
    // A new form starts: nothing is remembered.
    void forget() { m_values.clear(); }

private:
    static ServerValue valueOf(const FieldModelPtr &field);

    struct Entry {
        std::weak_ptr<MainFieldsInterface> model;
        ServerValue value;
    };
    QHash<const MainFieldsInterface *, Entry> m_values;
};

} // namespace orvane::fields
