#include "app/core_widgets/show_case/swipe_demo_controller.h"

#include "app/local_data/preference_store.h"

#include <QLoggingCategory>

namespace orvane::widgets {

Q_LOGGING_CATEGORY(lcShowCase, "orvane.widgets")

void SwipeDemoController::setPreferenceKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    emit preferenceKeyChanged();
}

void SwipeDemoController::setHintDue(bool due)
{
    if (m_hintDue == due)
        return;
    m_hintDue = due;
    emit hintDueChanged();
}

bool SwipeDemoController::checkFirstRun()
{
    bool due = true;
    try {
        due = local_data::PreferenceStore::instance().boolValue(m_key).value_or(true);
    } catch (const local_data::PreferenceError &e) {
        // A value of another kind: show the hint and store the flag afresh.
        qCWarning(lcShowCase) << "swipe hint flag unreadable:" << e.message();
    }
    setHintDue(due);
    return due;
}

void SwipeDemoController::markShown()
{
    local_data::PreferenceStore::instance().setBool(m_key, false);
    setHintDue(false);
}

} // namespace orvane::widgets

#include "moc_swipe_demo_controller.cpp"
