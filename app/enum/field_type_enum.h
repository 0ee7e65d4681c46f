#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace FieldTypeEnumNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(FieldTypeEnum)

// The origin of a dynamic field row.
// Never stored or sent by position; the text form is "FieldTypeEnum.<value>".
enum class FieldTypeEnum {
    System,
};
Q_ENUM_NS(FieldTypeEnum)

} // namespace FieldTypeEnumNs

using FieldTypeEnum = FieldTypeEnumNs::FieldTypeEnum;

} // namespace orvane
