#include "app/core_widgets/fields/models/main_fields_interface.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

QString selectFieldRightIconName()
{
    return u"selectFieldRightIcon"_s;
}

bool isChoiceKind(std::optional<FieldType> type)
{
    return type == FieldType::SelectField || type == FieldType::CascadeField || type == FieldType::MultiSelectField
           || type == FieldType::LabelField;
}

bool isEmptyFieldValue(const ServerValue &value, bool choiceKind)
{
    if (!value)
        return true;
    const json::Node node = value->node();
    switch (node.kind()) {
    case json::Kind::Null:
        return true;
    case json::Kind::Text:
        return node.toText().isEmpty();
    case json::Kind::List:
        return node.size() == 0;
    case json::Kind::Object:
        if (node.size() == 0)
            return true;
        if (!choiceKind || node.size() != 1)
            return false;
        return node.with("value", [](const json::Node &v) {
            return v.isText() && v.toText() == u"Select a Value"_s;
        });
    default:
        return false;
    }
}

} // namespace orvane::fields
