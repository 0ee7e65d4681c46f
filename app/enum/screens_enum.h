#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace ScreensEnumNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScreensEnum)

// The form a field editor belongs to; editors post their changes to that form's bloc.
// Never stored or sent by position; the text form is "ScreensEnum.<value>".
enum class ScreensEnum {
    CreateScreen,
    EditScreen,
    TransitionFieldsScreens,
    ObjectCreateScreen,
};
Q_ENUM_NS(ScreensEnum)

} // namespace ScreensEnumNs

using ScreensEnum = ScreensEnumNs::ScreensEnum;

} // namespace orvane
