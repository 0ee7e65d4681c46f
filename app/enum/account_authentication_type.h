#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace AccountAuthenticationTypeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AccountAuthenticationType)

// How an account signs in. The account row keeps the stored text of the value
// (see storedText); readers test that text, it is never turned back into a value.
enum class AccountAuthenticationType {
    Cookie, // the web-view login
    Unset,  // no sign-in method
    Token,  // API-token sign-in
    Basic,  // user name and password
    PAT,    // personal access token
};
Q_ENUM_NS(AccountAuthenticationType)

} // namespace AccountAuthenticationTypeNs

using AccountAuthenticationType = AccountAuthenticationTypeNs::AccountAuthenticationType;

// "Cookie", "" (Unset), "generate_token", "Basic", "PAT".
QString storedText(AccountAuthenticationType type);

// What a sign-in produced; a missing part is the empty text.
struct CredentialParts {
    QString cookies;
    QString emailAddress;
    QString userName;
    QString password;
    QString token;
};

// The credential kept in the account's `authentication` column:
//  Cookie: the cookie string itself;          Unset: "";
//  Token:  "Basic " + Base64(email ":" token); Basic: "Basic " + Base64(name ":" password);
//  PAT:    "Bearer " + token.
// Base64 is taken over the UTF-8 bytes. The result is a secret: never log it.
QString credentialFor(AccountAuthenticationType type, const CredentialParts &parts);

} // namespace orvane
