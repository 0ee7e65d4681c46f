#include "app/core_widgets/fields/functions/field_form_changes.h"

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/network/app_service/active_account.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace orvane::fields {

namespace {

// How long a newly built form's rows take to show their values.
constexpr int kFormRowsSettleMs = 400;

// Runs a form's pending settles the moment the person first presses or types
// anywhere in the application, before that input reaches its item: what the
// rows filled in by themselves until then is the form's own, and what the
// person does from then on is theirs.
class FirstInputWatch : public QObject
{
public:
    static FirstInputWatch *instance()
    {
        static FirstInputWatch *watch = [] {
            auto *w = new FirstInputWatch;
            if (QCoreApplication *app = QCoreApplication::instance()) {
                w->setParent(app);
                app->installEventFilter(w);
            }
            return w;
        }();
        return watch;
    }

    quint64 add(QObject *context, std::function<void()> settle)
    {
        m_pending.push_back(Pending{++m_lastId, context, std::move(settle)});
        return m_lastId;
    }

    // Runs the settle `id` unless it ran already or its form went away.
    void run(quint64 id)
    {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->id != id)
                continue;
            Pending pending = std::move(*it);
            m_pending.erase(it);
            if (pending.context)
                pending.settle();
            return;
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_pending.empty())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: {
            std::vector<Pending> due;
            due.swap(m_pending);
            for (Pending &pending : due)
                if (pending.context)
                    pending.settle();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    struct Pending {
        quint64 id;
        QPointer<QObject> context;
        std::function<void()> settle;
    };
    std::vector<Pending> m_pending;
    quint64 m_lastId = 0;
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
    // The rows' own fill is settled once they had time to show, or at the
    // person's first press or key if that comes sooner.
    FirstInputWatch *watch = FirstInputWatch::instance();
    const quint64 id = watch->add(context, [this, fresh] { settle(fresh); });
    QTimer::singleShot(kFormRowsSettleMs, context, [watch, id] { watch->run(id); });
}

} // namespace orvane::fields
