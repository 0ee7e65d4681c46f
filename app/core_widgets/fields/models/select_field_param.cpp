#include "app/core_widgets/fields/models/select_field_param.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

QString SelectFieldParam::toString() const
{
    return u"Name : "_s + m_value.value_or(u"null"_s);
}

} // namespace orvane::fields
