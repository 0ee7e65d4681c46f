#include "app/core_widgets/fields/models/text_editing_controller.h"

#include <QQmlEngine>

namespace orvane::fields {

TextEditingController::TextEditingController(QString text, QObject *parent)
    : QObject(parent), m_text(std::move(text))
{
    // The model owns its controllers; QML only borrows them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void TextEditingController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

} // namespace orvane::fields

#include "moc_text_editing_controller.cpp"
