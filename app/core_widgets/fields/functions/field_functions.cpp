#include "app/core_widgets/fields/functions/field_functions.h"

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"

#include <QQmlEngine>

namespace orvane::fields {

void FieldFunctions::updateUi(const FieldFormScope *scope, const FieldModelPtr &model, int position)
{
    if (!scope || !model)
        return;
    const std::optional<ScreensEnum> screen = model->screensType();
    if (!screen)
        return;
    if (FieldForm *form = scope->form(*screen)) {
        form->updateField(position, model);
        scope->notifyUpdated(*screen);
    }
}

FieldFormScope::FieldFormScope(QObject *parent) : QObject(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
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
