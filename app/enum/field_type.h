#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace FieldTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(FieldType)

// The editor kind of an editable field.
// Never stored or sent by position; the text form is "FieldType.<value>".
enum class FieldType {
    SelectField,
    MultiSelectField,
    CascadeField,
    MultiLevelCascade,
    LabelField,
    TextField,
    DateField,
    DateTimeField,
    LinkedIssues,
    Sprint,
    SearchNumberField,
    SearchTextField,
    LocationFields,
};
Q_ENUM_NS(FieldType)

} // namespace FieldTypeNs

using FieldType = FieldTypeNs::FieldType;

} // namespace orvane
