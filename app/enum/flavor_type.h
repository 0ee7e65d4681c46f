#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace FlavorTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(FlavorType)

// The branded build; the theme and the configuration pick their implementation by it.
// Never stored or sent by position; the text form is "FlavorType.<value>".
enum class FlavorType {
    vlm,
    rdx,
    desktop,
    pellor,
    brindle,
};
Q_ENUM_NS(FlavorType)

} // namespace FlavorTypeNs

using FlavorType = FlavorTypeNs::FlavorType;

// The flavour of a flavour text, compared exactly: "pellor", "rdx", "desktop",
// "brindle"; any other text, "Desktop" and the empty text included, is vlm.
FlavorType flavorTypeFromFlavorText(const QString &flavorText);

} // namespace orvane
