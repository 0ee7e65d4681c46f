/*
 * Holds two flags for a form field and emits the matching signal at every set, even for an
 * unchanged value; iconPressed flips both, or neither without a toggled icon.
 */
#include "app/screens/login/view/app_form_filed_controller.h"

namespace orvane {

void AppFormFiledController::setIconClicked(bool clicked)
{
    m_iconClicked = clicked;
    Q_EMIT isIconClickedStream(clicked);
}

void AppFormFiledController::setTextObscured(bool obscured)
{
    m_obscureText = obscured;
    Q_EMIT isTextObscuredStream(obscured);
}

void AppFormFiledController::iconPressed(bool hasToggledIcon)
{
    if (!hasToggledIcon)
        return;
    setTextObscured(!m_obscureText);
    setIconClicked(!m_iconClicked);
}

} // namespace orvane

#include "moc_app_form_filed_controller.cpp"
