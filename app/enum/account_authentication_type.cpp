#include "app/enum/account_authentication_type.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {
QString basicOf(const QString &name, const QString &secret)
{
    return u"Basic "_s + QString::fromLatin1((name + u':' + secret).toUtf8().toBase64());
}
} // namespace

QString storedText(AccountAuthenticationType type)
{
    switch (type) {
    case AccountAuthenticationType::Cookie:
        return u"Cookie"_s;
    case AccountAuthenticationType::Unset:
        return QString();
    case AccountAuthenticationType::Token:
        return u"generate_token"_s;
    case AccountAuthenticationType::Basic:
        return u"Basic"_s;
    case AccountAuthenticationType::PAT:
        return u"PAT"_s;
    }
    return QString();
}

QString credentialFor(AccountAuthenticationType type, const CredentialParts &parts)
{
    switch (type) {
    case AccountAuthenticationType::Cookie:
        return parts.cookies;
    case AccountAuthenticationType::Unset:
        return QString();
    case AccountAuthenticationType::Token:
        return basicOf(parts.emailAddress, parts.token);
    case AccountAuthenticationType::Basic:
        return basicOf(parts.userName, parts.password);
    case AccountAuthenticationType::PAT:
        return u"Bearer "_s + parts.token;
    }
    return QString();
}

} // namespace orvane

#include "moc_account_authentication_type.cpp"
