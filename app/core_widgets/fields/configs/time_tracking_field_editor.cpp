#include "app/core_widgets/fields/configs/time_tracking_field_editor.h"

#include "app/core_widgets/fields/functions/unreadable_input.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"
#include "app/network/app_service/active_account.h"

namespace orvane::fields {

namespace {

bool currentAccountIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

std::optional<QString> textMember(const ServerValue &value, std::string_view key)
{
    if (!value || value->kind() != json::Kind::Object)
        return std::nullopt;
    return value->node().with(key, [](const json::Node &v) -> std::optional<QString> {
        return v.isText() ? std::optional<QString>(v.toText()) : std::nullopt;
    });
}

} // namespace

TimeTrackingFieldEditor::TimeTrackingFieldEditor(QObject *parent) : QObject(parent) {}

void TimeTrackingFieldEditor::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    m_model = handle ? std::dynamic_pointer_cast<TimeTrackingModel>(handle->model()) : nullptr;
    prefill();
    emit modelChanged();
    emit errorsChanged();
}

void TimeTrackingFieldEditor::prefill()
{
    m_showsRemaining = false;
    m_originalClear = m_remainingClear = false;
    if (!m_model)
        return;
    const ServerValue defaults = m_model->defaultValue();
    // An input that already holds text (a row built again) keeps it.
    if (m_model->originalEstimateController->text().isEmpty()) {
        if (const auto original = textMember(defaults, "originalEstimate")) {
            m_model->originalEstimateController->setText(*original);
            m_model->setEstimates(*original, currentEstimate("remainingEstimate"));
        }
    }
    m_originalClear = !m_model->originalEstimateController->text().isEmpty();

    if (currentAccountIsCloud())
        return;
    m_showsRemaining = true;
    if (m_model->remainingEstimateController->text().isEmpty()) {
        if (const auto remaining = textMember(defaults, "remainingEstimate")) {
            m_model->remainingEstimateController->setText(*remaining);
            // The original estimate as it stands now: a row built again must
            // not put the default back over what was typed.
            m_model->setEstimates(currentEstimate("originalEstimate").value_or(QString()), *remaining);
        }
    }
    m_remainingClear = !m_model->remainingEstimateController->text().isEmpty();
}

std::optional<QString> TimeTrackingFieldEditor::currentEstimate(std::string_view key) const
{
    return textMember(m_model->getServerValue(), key);
}

TextEditingController *TimeTrackingFieldEditor::originalController() const
{
    return m_model ? m_model->originalEstimateController.get() : nullptr;
}

TextEditingController *TimeTrackingFieldEditor::remainingController() const
{
    return m_model ? m_model->remainingEstimateController.get() : nullptr;
}

QString TimeTrackingFieldEditor::errorFor(std::string_view key) const
{
    if (!m_model)
        return QString();
    const QString typed = currentEstimate(key).value_or(QString());
    return typed.trimmed().isEmpty() || isDuration(typed) ? QString() : durationHint();
}

void TimeTrackingFieldEditor::originalEdited(const QString &text)
{
    if (m_model)
        m_model->setEstimates(text, currentEstimate("remainingEstimate"));
    emit errorsChanged();
}

void TimeTrackingFieldEditor::remainingEdited(const QString &text)
{
    if (m_model)
        m_model->setEstimates(currentEstimate("originalEstimate").value_or(QString()), text);
    emit errorsChanged();
}

void TimeTrackingFieldEditor::clearOriginal()
{
    if (!m_model)
        return;
    m_model->originalEstimateController->setText(QString());
    originalEdited(QString());
}

void TimeTrackingFieldEditor::clearRemaining()
{
    if (!m_model)
        return;
    m_model->remainingEstimateController->setText(QString());
    remainingEdited(QString());
}

} // namespace orvane::fields

#include "moc_time_tracking_field_editor.cpp"
