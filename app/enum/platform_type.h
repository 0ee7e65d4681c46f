#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace PlatformTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(PlatformType)

// The platform of the directory providers: windows selects the desktop folders, every other value the mobile ones.
// Never stored or sent by position; the text form is "PlatformType.<value>".
enum class PlatformType {
    ios,
    android,
    macos,
    web,
    windows,
};
Q_ENUM_NS(PlatformType)

} // namespace PlatformTypeNs

using PlatformType = PlatformTypeNs::PlatformType;

} // namespace orvane
