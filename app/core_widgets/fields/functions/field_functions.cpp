#include "app/core_widgets/fields/functions/field_functions.h"

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"

#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

void FieldFunctions::updateUi(const FieldFormScope *scope, const FieldModelPtr &model, int position)
{
    if (!scope || !model)
        return;
    const std::optional<ScreensEnum> screen = model->screensType();
    if (!screen)
        return;
    if (FieldForm *form = scope->form(*screen)) {
        // The form's own scope: what the site said about the old value goes.
        const_cast<FieldFormScope *>(scope)->clearFieldError(model->fieldId());
        form->updateField(position, model);
        scope->notifyUpdated(*screen);
    }
}

FieldEdits *FieldEdits::instance()
{
    static FieldEdits edits;
    return &edits;
}

void FieldEdits::tell(const MainFieldsInterface &model) { emit edited(&model); }

FieldFormScope::FieldFormScope(QObject *parent) : QObject(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    connect(FieldEdits::instance(), &FieldEdits::edited, this, &FieldFormScope::edited);
}

void FieldFormScope::edited(const MainFieldsInterface *model)
{
    if (m_fieldErrors.isEmpty() || !m_fieldErrors.contains(model->fieldId()))
        return;
    // Only a field of one of this scope's forms: another form may hold a
    // field of the same id.
    for (const Entry &entry : m_forms) {
        if (!entry.alive)
            continue;
        const FieldModelList list = entry.form->fieldList();
        for (const auto &f : list)
            if (f.get() == model) {
                clearFieldError(model->fieldId());
                return;
            }
    }
}

QStringList FieldFormScope::showFieldErrors(const FieldModelList &fields, const QList<QPair<QString, QString>> &errors)
{
    QVariantMap shown;
    QStringList elsewhere;
    QString first;
    for (const auto &[id, text] : errors) {
        FieldModelPtr field;
        for (const auto &f : fields)
            if (f && f->fieldId() == id) {
                field = f;
                break;
            }
        if (field) {
            shown.insert(id, text);
            if (first.isEmpty())
                first = id;
        } else {
            elsewhere << id + u": "_s + text;
        }
    }
    // The first in the form's order is the one brought into view.
    for (const auto &f : fields)
        if (f && shown.contains(f->fieldId())) {
            first = f->fieldId();
            break;
        }
    m_fieldErrors = shown;
    emit fieldErrorsChanged();
    if (!first.isEmpty())
        emit fieldErrorsShown(first);
    return elsewhere;
}

void FieldFormScope::clearFieldError(const QString &fieldId)
{
    if (m_fieldErrors.remove(fieldId) > 0)
        emit fieldErrorsChanged();
}

void FieldFormScope::clearFieldErrors()
{
    if (m_fieldErrors.isEmpty())
        return;
    m_fieldErrors.clear();
    emit fieldErrorsChanged();
}

FieldForm *FieldFormScope::form(ScreensEnum screen) const
{
    const Entry &entry = m_forms[index(screen)];
    return entry.alive ? entry.form : nullptr;
}

void FieldFormScope::notifyUpdated(ScreensEnum screen) const
{
    // The scope is handed down as a const view; the signal changes nothing in it.
    emit const_cast<FieldFormScope *>(this)->formUpdated(screen);
}

void FieldFormScope::updateUi(FieldModelHandle *model, int position) const
{
    if (model)
        FieldFunctions::updateUi(this, model->model(), position);
}

} // namespace orvane::fields
