#include "app/app_util/common_functions.h"

#include <QUrl>
#include <QUrlQuery>

#include <cmath>

#include "app/config_manager/sign_in_settings.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/network/app_service/active_account.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

using network::CurrentAccount;
using network::HeaderMap;

HeaderMap CommonFunctions::createAuthHeader()
{
    const auto account = CurrentAccount::get();
    if (!account)
        return {};
    const QString key = account->authenticationType == u"Cookie"_s ? u"cookie"_s : u"authorization"_s;
    return {{key, account->authentication}};
}

HeaderMap CommonFunctions::createAuthHeaderFor(const QUrl &target)
{
    const auto account = CurrentAccount::get();
    if (!account)
        return {};
    const QUrl site = QUrl(account->baseUrl);
    if (!site.isValid() || site.host().isEmpty() || !isSameOrigin(site, target))
        return {};
    return createAuthHeader();
}

namespace {
int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int fallback = scheme == u"https"_s || scheme == u"wss"_s ? 443 : scheme == u"http"_s || scheme == u"ws"_s ? 80 : -1;
    return url.port(fallback);
}
} // namespace

bool CommonFunctions::isSameOrigin(const QUrl &a, const QUrl &b)
{
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

QString CommonFunctions::buildBasicWithEncodedString(const QString &credential)
{
    return u"Basic "_s + encodeStringBase64(credential);
}

QString CommonFunctions::encodeStringBase64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString CommonFunctions::cloudDomainSuffix() { return SignInSettings::cloudDomainSuffix(); }

bool CommonFunctions::isCloud(const std::optional<QString> &url)
{
    // The site's host decides, as for the sign-in.
    return url && network::AuthenticateUser::isCloudSite(*url);
}

QString CommonFunctions::getImageUrl(const std::optional<QString> &url)
{
    if (!url || url->contains(u'"'))
        return QString();
    QString u = *url;
    const bool svg = u.contains(u".svg"_s);
    const bool query = u.contains(u'?');
    // An address this gave already (a list's URL handed on to a page that converts it again) stays
    // as it is: the site serves "x.svg?format=png", not "x.png?format=png".
    if (query && QUrlQuery(QUrl(u)).queryItemValue(u"format"_s) == u"png"_s)
        return u;
    if (svg && !query)
        return u + u"?format=png"_s;
    if (svg)
        return u.replace(u".svg"_s, u".png"_s);
    if (u.contains(u".png"_s))
        return u;
    if (query)
        return u + u"&format=png"_s;
    return u + u"?format=png"_s;
}

QString CommonFunctions::checkApiError(const QVariant &error)
{
    return checkApiError(network::valueText(error));
}

QString CommonFunctions::checkApiError(const QString &text)
{
    qCDebug(lcHttp).noquote() << "request error:" << text.left(500);
    if (isConnectionError(text))
        return u"Connection Error"_s;
    if (text.contains(u"401"_s))
        return u"Error, Unauthorized client"_s;
    if (text.contains(u"400"_s))
        return u"Error, Bad request"_s;
    return u"Error, Try Again"_s;
}

bool CommonFunctions::isConnectionError(const QString &text)
{
    return text.contains(u"SocketException"_s) || text.contains(u"HandshakeException"_s);
}

HeaderMap CommonFunctions::aiConnectionHeaders()
{
    const auto account = CurrentAccount::get();
    HeaderMap headers{{u"JIRA_URL"_s, account ? account->baseUrl : QString()}};
    if (!account)
        return headers;
    if (account->authenticationType == u"generate_token"_s)
        headers.insert(u"JIRA_AUTH_X"_s, QString(account->authentication).remove(u"Basic "_s));
    else if (account->authenticationType == u"Cookie"_s)
        headers.insert(u"JIRA_COOKIE_X"_s, account->authentication);
    return headers;
}

QVariant CommonFunctions::withIntegers(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::abs(d) < 9.0e15)
            return QVariant(qlonglong(d));
        return value;
    }
    case QMetaType::QVariantMap: {
        QVariantMap out = value.toMap();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = withIntegers(it.value());
        return out;
    }
    case QMetaType::QVariantList: {
        QVariantList out = value.toList();
        for (auto &v : out)
            v = withIntegers(v);
        return out;
    }
    default:
        return value;
    }
}

} // namespace orvane
