#include "app/core_widgets/fields/functions/field_model_handle.h"

#include "app/core_widgets/fields/models/create_text_field_model.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

FieldModelHandle::FieldModelHandle(FieldModelPtr model, QObject *parent)
    : QObject(parent), m_model(std::move(model))
{
    Q_ASSERT(m_model);
    readViews();
}

bool FieldModelHandle::isTextModel() const
{
    return dynamic_cast<const CreateTextFieldModel *>(m_model.get()) != nullptr;
}

QString FieldModelHandle::leadingPlaceholder() const
{
    if (!m_leading)
        return QString();
    switch (m_leading->placeholder) {
    case LeadingPlaceholder::Project:
        return u"project"_s;
    case LeadingPlaceholder::IssueType:
        return u"issueType"_s;
    case LeadingPlaceholder::LoadingGlyph:
        return u"glyph"_s;
    }
    return QString();
}

void FieldModelHandle::markShown()
{
    if (!m_model->isDisabled()) {
        m_model->setIsDisabled(false);
        emit changed();
    }
}

void FieldModelHandle::removeField()
{
    if (const auto remove = m_model->removeAnotherFieldFunction())
        remove();
}

void FieldModelHandle::refresh()
{
    readViews();
    emit changed();
}

void FieldModelHandle::readViews()
{
    m_leading = m_model->getLeadingWidget();
    m_middle = m_model->getMiddleWidget();
    m_trailing = m_model->getTrailingWidget();
}

} // namespace orvane::fields

#include "moc_field_model_handle.cpp"
