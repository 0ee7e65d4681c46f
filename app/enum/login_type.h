#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace LoginTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(LoginType)

// The sign-in methods a flavour offers on the site-URL validation screen.
// Never stored or sent by position; the text form is "LoginType.<value>".
enum class LoginType {
    BASIC,
    SSO,
    BOTH,
};
Q_ENUM_NS(LoginType)

} // namespace LoginTypeNs

using LoginType = LoginTypeNs::LoginType;

} // namespace orvane
