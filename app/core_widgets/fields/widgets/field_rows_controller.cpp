#include "app/core_widgets/fields/widgets/field_rows_controller.h"

namespace orvane::fields {

void FieldRowsController::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    emit modelChanged();
    build();
}

void FieldRowsController::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    if (m_place)
        m_place->index = index;
    emit modelChanged();
}

void FieldRowsController::setScope(FieldFormScope *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    if (m_place)
        m_place->scope = scope;
    emit modelChanged();
}

void FieldRowsController::setPlace(std::shared_ptr<Place> place)
{
    m_place = std::move(place);
    if (m_place) {
        m_place->index = m_index;
        m_place->scope = m_scope;
    }
}

} // namespace orvane::fields

#include "moc_field_rows_controller.cpp"
