#include "app/core_widgets/fields/configs/create_date_time_field_editor.h"
#include "app/app_util/app_clock.h"

#include "app/core_widgets/fields/configs/date_time_formats.h"
#include "app/core_widgets/fields/functions/field_functions.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

CreateDateTimeFieldEditor::CreateDateTimeFieldEditor(QObject *parent) : QObject(parent) {}

void CreateDateTimeFieldEditor::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    m_model = handle ? std::dynamic_pointer_cast<DateTimeFieldModel>(handle->model()) : nullptr;
    m_date.reset();
    m_time = QTime(0, 0);
    applyDefault();
    emit modelChanged();
    emit valueChanged();
}

void CreateDateTimeFieldEditor::applyDefault()
{
    if (!m_model || !m_model->defaultValue())
        return;
    const ServerValue &current = m_model->getServerValue();
    if (current && !isEmptyFieldValue(current, false))
        return;
    // A default that is no date leaves the row empty.
    if (const std::optional<QDateTime> value = readDateDefault(*m_model->defaultValue()))
        show(*value);
}

bool CreateDateTimeFieldEditor::isDateAndTime() const
{
    return m_model && m_model->isDateAndTime;
}

bool CreateDateTimeFieldEditor::showClear() const
{
    if (!m_model)
        return false;
    const ServerValue &value = m_model->getServerValue();
    if (!value || value->isNull())
        return false;
    // The empty map and the placeholder map count as no value.
    return !(value->kind() == json::Kind::Object && isEmptyFieldValue(value, true));
}

QDate CreateDateTimeFieldEditor::initialDate() const
{
    return m_date.value_or(AppClock::today());
}

void CreateDateTimeFieldEditor::pick(int year, int month, int day, int hour, int minute)
{
    if (!m_model)
        return;
    const QDate date(year, month, day);
    if (!date.isValid())
        return;
    QTime time(0, 0);
    if (m_model->isDateAndTime && hour >= 0 && minute >= 0) {
        time = QTime(hour, minute);
        if (!time.isValid())
            return;
        m_time = time;
    }
    show(QDateTime(date, time, Qt::LocalTime));
    post();
}

void CreateDateTimeFieldEditor::clear()
{
    if (!m_model)
        return;
    m_model->clearValue();
    if (m_handle)
        m_handle->refresh();
    emit valueChanged();
    post();
}

void CreateDateTimeFieldEditor::show(const QDateTime &value)
{
    m_date = value.date();
    const bool withTime = m_model->isDateAndTime;
    m_model->selectFieldParam = SelectFieldParam(dateTimeDisplayText(value, withTime), QString());
    m_model->setServerValue(json::JsonValue::fromText(dateTimeServerText(value, withTime)));
    if (m_handle)
        m_handle->refresh();
    emit valueChanged();
}

void CreateDateTimeFieldEditor::post()
{
    FieldFunctions::updateUi(m_scope, m_model, m_position);
}

} // namespace orvane::fields

#include "moc_create_date_time_field_editor.cpp"
