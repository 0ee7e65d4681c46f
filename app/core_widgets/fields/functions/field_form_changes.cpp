#include "app/core_widgets/fields/functions/field_form_changes.h"

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/network/app_service/active_account.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace orvane::fields {

namespace {

// How long a newly built form's rows take to show their values.
constexpr int kFormRowsSettleMs = 400;

// Counts the person's presses and typing anywhere in the application, so a
// form can tell whether its values moved by its rows' own fill or by them.
class UserInputCount : public QObject
{
public:
    static quint64 now()
    {
        static UserInputCount *counter = [] {
            auto *c = new UserInputCount;
            if (QCoreApplication *app = QCoreApplication::instance()) {
                c->setParent(app);
                app->installEventFilter(c);
            }
            return c;
        }();
        return counter->m_count;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            ++m_count;
            break;
        default:
            break;
        }
        return false;
    }

private:
    quint64 m_count = 0;
};

} // namespace

ServerValue FieldFormChanges::valueOf(const FieldModelPtr &field)
{
    // Attachments send nothing themselves; their picked files are the input.
    if (const auto attachments = std::dynamic_pointer_cast<AttachmentFieldModel>(field))
        return json::JsonValue::fromInt(qint64(attachments->entries().size()));
    // A choice list takes its current values (the labels, say) only when
    // its row first shows, which may be long after the form was built (a row
    // far down, a slow machine): until then its unchanged value is the one those
    // values will give, so filling the row is no change of the user's.
    if (const auto choice = std::dynamic_pointer_cast<MultiSelectFieldModel>(field)) {
        if (!choice->defaultsTaken && choice->defaultValues && !choice->defaultValues->isEmpty() &&
            choice->selectedItems->isEmpty()) {
            const auto account = network::CurrentAccount::get();
            return selectionServerValue(*choice->defaultValues, choice->valueType, choice->apiType(),
                                        choice->screensType(), account && account->isCloud);
        }
    }
    return field->getServerValue();
}

FieldModelList FieldFormChanges::remember(const FieldModelList &fields)
{
    FieldModelList fresh;
    for (const FieldModelPtr &field : fields) {
        if (!field)
            continue;
        auto it = m_values.find(field.get());
        // The address of a model that went away may be taken by a new one.
        if (it != m_values.end() && !it->model.expired())
            continue;
        m_values.insert(field.get(), Entry{field, valueOf(field)});
        fresh.append(field);
    }
    return fresh;
}

void FieldFormChanges::settle(const FieldModelList &fresh)
{
    for (const FieldModelPtr &field : fresh) {
        auto it = field ? m_values.find(field.get()) : m_values.end();
        if (it != m_values.end() && it->model.lock() == field)
            it->value = valueOf(field);
    }
}

bool FieldFormChanges::differs(const FieldModelList &fields) const
{
    for (const FieldModelPtr &field : fields) {
        if (!field)
            continue;
        const auto it = m_values.constFind(field.get());
        if (it == m_values.cend() || it->model.lock() != field)
            continue;
        if (valueOf(field) != it->value)
            return true;
    }
    return false;
}

void FieldFormChanges::track(QObject *context, const FieldModelList &fields)
{
    const FieldModelList fresh = remember(fields);
    if (fresh.isEmpty() || !context)
        return;
    // Once the person pressed or typed, what the rows hold may be theirs: the
    // values first remembered stay the unchanged ones.
    const quint64 inputBefore = UserInputCount::now();
    QTimer::singleShot(kFormRowsSettleMs, context, [this, fresh, inputBefore] {
        if (UserInputCount::now() == inputBefore)
            settle(fresh);
    });
}

} // namespace orvane::fields
