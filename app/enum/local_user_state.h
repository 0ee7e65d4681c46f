#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace LocalUserStateNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(LocalUserState)

// The app's start state, decided once at start from the preferences and the stored accounts; the first screen follows it.
// Never stored or sent by position; the text form is "LocalUserState.<value>".
enum class LocalUserState {
    IsLoggedIn,
    MultiAccount,
    IsFirstTime,
    IsLoggedOut,
};
Q_ENUM_NS(LocalUserState)

} // namespace LocalUserStateNs

using LocalUserState = LocalUserStateNs::LocalUserState;

} // namespace orvane
