#include "app/screens/login/bloc/validate_url_bloc.h"

#include "app/certificates_manager/certificates_manager.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/network/app_service/failure_words.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcValidateUrl, "orvane.login.url")

namespace orvane {

using network::AuthenticateUser;
using network::SignInFailure;

namespace {

// Page addresses a user may paste instead of the site's own; the site is the
// part before the first of them.
const QStringList kPageFragments{
    u"/secure"_s, u"/browse"_s,   u"/issues"_s,     u"/projects"_s, u"/people"_s,
    u"/admin"_s,  u"/plugins/servlet"_s, u"/login.jsp"_s, u"/logout.jsp"_s, u"/user"_s,
    u"/rest/api/2/search"_s, u"/help"_s, u"/activity"_s,
};

const QString kMinimumPatVersion = u"8.14.0"_s;

bool hasScheme(const QString &url) { return url.startsWith(u"https://"_s) || url.startsWith(u"http://"_s); }

// Scheme (when typed), host and an explicit port of a Cloud address.
QString cloudSite(const QString &text)
{
    const QString t = text.trimmed();
    const bool typedScheme = t.contains(u"://"_s);
    const QUrl parsed(typedScheme ? t : u"https://"_s + t);
    QString out = typedScheme ? parsed.scheme() + u"://"_s : QString();
    out += parsed.host();
    if (parsed.port() != -1)
        out += u':' + QString::number(parsed.port());
    return out;
}

} // namespace

ValidateUrlBloc::ValidateUrlBloc(QObject *parent) : Bloc(ValidateUrlInitial{}, parent)
{
    on(&ValidateUrlBloc::onValidateGivenUrl);
    on(&ValidateUrlBloc::onBasicLogin);
    on(&ValidateUrlBloc::onSsoLogin);
    publishInitial();
}

QString ValidateUrlBloc::generalMessage()
{
    return u"The URL you entered is not correct, please double check and make sure it is exactly the same URL you see in your browser."_s;
}

void ValidateUrlBloc::reset()
{
    m_redirectedURL.clear();
    setState(ValidateUrlInitial{});
}

void ValidateUrlBloc::cancel()
{
    // What the abandoned probes still bring is dropped.
    ++m_run;
    setState(ValidateUrlInitial{});
}

QString ValidateUrlBloc::cleanUrl(const QString &typed)
{
    QString cut;
    bool matched = false;
    for (const QString &fragment : kPageFragments) {
        const qsizetype at = typed.indexOf(fragment);
        if (at >= 0) {
            cut = typed.left(at);
            matched = true;
            break;
        }
    }
    if (!matched && AuthenticateUser::isCloudSite(typed)) {
        cut = cloudSite(typed);
        matched = true;
    }
    if (!matched && (typed.endsWith(u'/') || typed.endsWith(u'\\'))) {
        cut = typed.chopped(1);
        matched = true;
    }
    if (!matched || cut.isEmpty())
        return typed;
    return cut.trimmed().toLower();
}

bool ValidateUrlBloc::isBareIpAddress(const QString &text)
{
    static const QRegularExpression ipv4(u"^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"_s);
    const auto m = ipv4.match(text);
    if (m.hasMatch()) {
        for (int i = 1; i <= 4; ++i) {
            if (m.captured(i).toInt() > 255)
                return false;
        }
        return true;
    }
    // An IPv6 address in its plain form (brackets belong to URLs with a port).
    return text.contains(u':') && QHostAddress(text).protocol() == QAbstractSocket::IPv6Protocol;
}

bool ValidateUrlBloc::sameSiteOrUpgrade(const QString &probed, const QString &answered)
{
    const QUrl from(probed);
    const QUrl to(answered);
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    if (fromScheme == toScheme)
        return from.port(fromScheme == u"https"_s ? 443 : 80) == to.port(toScheme == u"https"_s ? 443 : 80);
    // Plain http sent on to https on the same host, both on their default
    // ports: the same site, made safe. Another port is another server.
    return fromScheme == u"http"_s && toScheme == u"https"_s && from.port(80) == 80 && to.port(443) == 443;
}

QCoro::Task<ValidateUrlBloc::ProbeResult> ValidateUrlBloc::probe(QString url,
                                                                 std::optional<network::SignInCertificate> certificate)
{
    const bool schemeTyped = hasScheme(url);
    const QString target = schemeTyped ? url : u"https://"_s + url;
    const network::ServerInfoValidation info =
        co_await AuthenticateUser::validateURLServerInfo(target, QString(), withoutLink(certificate));

    ProbeResult result;
    result.url = url;
    bool moved = false;
    if (!info.redirectedURL.isEmpty() && !info.answeredSite.isEmpty()) {
        if (!sameSiteOrUpgrade(target, info.answeredSite)) {
            // Another site answered: nothing goes there unless the user says so.
            result.otherSite = info.answeredSite;
            co_return result;
        }
        // The same site under another path, or over https: the address it gave.
        result.url = info.answeredSite;
        moved = true;
    }
    const json::Node node = info.response.node();
    const QString displayUrl = node.optText("displayUrl").value_or(QString());
    if (!moved && !displayUrl.isEmpty()) {
        result.url = node.optText("baseUrl").value_or(QString());
        result.customDomain = result.url.isEmpty() ? QString() : displayUrl;
    }
    // A text typed without a scheme goes on over https as typed.
    if (!schemeTyped && !moved)
        result.url = QString(u"https://"_s + url).trimmed().toLower();
    if (const auto version = node.optText("version"))
        result.version = updates::Version::tryFromString(*version);
    co_return result;
}

std::optional<network::SignInCertificate> ValidateUrlBloc::certificateFor(const QString &url, const QVariant &id)
{
    const qint64 wanted = id.isValid() && !id.isNull() ? id.toLongLong() : 0;
    if (wanted == 0)
        return std::nullopt;
    const auto manager = CertificatesManager::registered();
    for (const auto &c : manager->certificates()) {
        if (c.id == wanted)
            return manager->getClientFromCertificate(c, hasScheme(url) ? url : u"https://"_s + url);
    }
    return std::nullopt;
}

std::optional<network::SignInCertificate> ValidateUrlBloc::withoutLink(std::optional<network::SignInCertificate> c)
{
    if (c)
        c->link = nullptr;
    return c;
}

void ValidateUrlBloc::link(const std::optional<network::SignInCertificate> &c, const QString &url)
{
    if (c && c->link && !url.isEmpty())
        c->link(url);
}

QString ValidateUrlBloc::validateGivenUrlWith(const QString &url, const QVariant &certificateId)
{
    try {
        add(ValidateGivenUrl{url, certificateFor(url, certificateId)});
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString ValidateUrlBloc::basicLoginButtonPressedWith(const QString &url, const QVariant &certificateId)
{
    try {
        add(BasicLoginButtonPressed{url, certificateFor(cleanUrl(url), certificateId)});
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString ValidateUrlBloc::ssoLoginButtonPressedWith(const QString &url, const QVariant &certificateId)
{
    try {
        add(SsoLoginButtonPressed{url, certificateFor(url, certificateId)});
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString ValidateUrlBloc::failureMessage(const std::exception &error)
{
    if (const auto *probe = dynamic_cast<const network::SiteProbeFailure *>(&error)) {
        switch (probe->problem()) {
        case network::SiteProbeFailure::Problem::NoAnswer:
            return u"noAnswer"_s;
        case network::SiteProbeFailure::Problem::ServerCertificate:
            return u"serverCertificate"_s;
        case network::SiteProbeFailure::Problem::ClientCertificate:
            return u"sslCertError"_s;
        case network::SiteProbeFailure::Problem::NoHttps:
            return u"noHttps"_s;
        case network::SiteProbeFailure::Problem::NotJira:
            return u"notJira"_s;
        case network::SiteProbeFailure::Problem::WebSignInOnly:
            return u"loginThroughSSO"_s;
        case network::SiteProbeFailure::Problem::SiteFailed:
            return u"siteFailed"_s;
        }
    }
    return u"noAnswer"_s;
}

namespace {

QString words(const QString &key, const QString &fallback)
{
    const auto l = localization::AppLocalization::current();
    return l ? l->text(key, fallback) : fallback;
}

} // namespace

ValidateUrlError ValidateUrlBloc::errorWords(const network::SiteProbeFailure &failure, const QString &typed)
{
    // The address that failed: the typed one, or where its redirect led.
    const QString site = failure.reachedSite.isEmpty() ? typed : failure.reachedSite;
    using Problem = network::SiteProbeFailure::Problem;
    ValidateUrlError e;
    e.message = failureMessage(failure);
    const QString reason = failure.reason();
    switch (failure.problem()) {
    case Problem::NoAnswer:
        e.title = words(u"siteNoAnswerTitle"_s, u"The site did not answer"_s);
        if (reason == u"refused"_s)
            e.text = words(u"siteRefused"_s, u"Nothing answers at %1: the connection was refused. Check the address and its port."_s);
        else if (reason == u"unknownHost"_s)
            e.text = words(u"siteUnknownHost"_s, u"The name in %1 is not known. Check the address for typing errors."_s);
        else if (reason == u"timedOut"_s)
            e.text = words(u"siteTimedOut"_s, u"%1 did not answer in time. Check your connection and try again."_s);
        else
            e.text = words(u"siteUnreachable"_s, u"%1 could not be reached. Check the address and your connection."_s);
        e.text = e.text.arg(site);
        break;
    case Problem::ServerCertificate:
        e.title = words(u"siteCertificateTitle"_s, u"The site's certificate is not trusted"_s);
        if (reason == u"selfSigned"_s)
            e.text = words(u"certificateSelfSigned"_s, u"%1 presents a self-signed certificate, which this computer does not trust."_s);
        else if (reason == u"expired"_s)
            e.text = words(u"certificateExpired"_s, u"The certificate of %1 has expired."_s);
        else if (reason == u"notYetValid"_s)
            e.text = words(u"certificateNotYetValid"_s, u"The certificate of %1 is not valid yet. Check this computer's date and time."_s);
        else if (reason == u"wrongName"_s)
            e.text = words(u"certificateWrongName"_s, u"The certificate of %1 was issued for another name."_s);
        else if (reason == u"untrustedIssuer"_s)
            e.text = words(u"certificateUntrustedIssuer"_s, u"The certificate of %1 was issued by an authority this computer does not trust."_s);
        else if (reason == u"revoked"_s)
            e.text = words(u"certificateRevoked"_s, u"The certificate of %1 has been revoked."_s);
        else
            e.text = words(u"certificateNotVerified"_s, u"The certificate of %1 could not be verified."_s);
        e.text = e.text.arg(site) + u' '
                 + words(u"certificateNotTrustedHint"_s,
                         u"Nothing was sent. Ask the site's administrator, or install the site's certificate authority on this computer."_s);
        break;
    case Problem::ClientCertificate:
        e.title = words(u"clientCertificateAskedTitle"_s, u"The site asks for a client certificate"_s);
        e.text = words(u"clientCertificateAsked"_s,
                       u"%1 accepts only connections that present a client certificate. Choose one with Configure client certificate, then sign in again."_s)
                     .arg(site);
        break;
    case Problem::NoHttps:
        e.title = words(u"siteNoHttpsTitle"_s, u"The site does not use https"_s);
        e.text = words(u"siteNoHttps"_s,
                       u"%1 answers, but not over https. To use it over plain http, type the address with http:// in front: it is not tried unasked, because the sign-in would then travel unencrypted."_s)
                     .arg(site);
        break;
    case Problem::NotJira: {
        e.title = words(u"invalidURL"_s, u"Invalid URL"_s);
        const QString status = reason == u"redirect"_s
                                   ? words(u"siteAnsweredRedirect"_s, u"status %1, a redirect that is not followed"_s)
                                   : words(u"siteAnsweredStatus"_s, u"status %1"_s);
        e.text = words(u"siteNotJira"_s,
                       u"%1 answered (%2), but it is not a Jira site. Check that the address is the one you see in your browser when you open Jira."_s)
                     .arg(site, status.arg(failure.status()));
        break;
    }
    case Problem::SiteFailed: {
        e.title = words(u"siteFailedTitle"_s, u"The site could not be checked"_s);
        const QString why = failure.response() ? network::replyWords(failure.status(), failure.response()->body)
                                               : network::failureWords(QVariant(failure.status()));
        e.text = words(u"siteFailed"_s, u"%1 answered with a failure, so it could not be checked: %2"_s).arg(site, why);
        break;
    }
    case Problem::WebSignInOnly:
        e.title = words(u"webSignInOnlyTitle"_s, u"Web sign-in only"_s);
        // Whether this flavour offers the site's own page to sign in on.
        if (AppBlocValues::activeConfig() && AppBlocValues::activeConfig()->loginType != LoginType::BASIC)
            e.text = words(u"siteWebSignInOnly"_s,
                           u"%1 lets you sign in only through its own web page. Choose Sign in using the web."_s)
                         .arg(site);
        else
            e.text = words(u"trySSOSolution"_s,
                           u"This site allows sign-in only through its own web page, which this app does not offer."_s);
        break;
    }
    if (!failure.reachedSite.isEmpty())
        e.text += u' ' + words(u"siteReachedByRedirect"_s, u"%1 was reached by a redirect from %2."_s)
                             .arg(failure.reachedSite, typed);
    return e;
}

ValidateUrlError ValidateUrlBloc::errorFor(const std::exception &error, const QString &site)
{
    if (const auto *probe = dynamic_cast<const network::SiteProbeFailure *>(&error))
        return errorWords(*probe, site);
    // Not the probe's own failure (nothing answered in a way it could read).
    network::SiteProbeFailure unknown(network::SiteProbeFailure::Problem::NoAnswer, u"other"_s, 0,
                                      QString::fromUtf8(error.what()));
    return errorWords(unknown, site);
}

ValidateUrlRedirected ValidateUrlBloc::redirectedTo(const QString &typed, const QString &target)
{
    return ValidateUrlRedirected{
        typed, target,
        words(u"siteRedirects"_s, u"This address sends you to %1. Sign in there instead?"_s).arg(target)};
}

QCoro::Task<> ValidateUrlBloc::onValidateGivenUrl(ValidateGivenUrl event, bloc::Emitter<ValidateUrlState> emitter)
{
    emitter(ValidateUrlBasicLoading{});
    event.url = event.url.trimmed();
    std::optional<network::ServerInfoValidation> info;
    auto self = guard(this);
    const quint64 run = m_run;
    try {
        info = co_await AuthenticateUser::validateURLServerInfo(event.url, QString(), withoutLink(event.certificate));
        if (!self || run != m_run)
            co_return;
    } catch (const std::exception &e) {
        if (!self || run != m_run)
            co_return;
        ValidateUrlError error = errorFor(e, event.url);
        error.message.clear();
        emitter(error);
        co_return;
    }
    // Only a move to https on the same host is taken without asking; the
    // preset address stays otherwise.
    if (!info->redirectedURL.isEmpty() && !info->answeredSite.isEmpty()
        && sameSiteOrUpgrade(event.url, info->answeredSite))
        event.url = info->answeredSite;
    link(event.certificate, event.url);
    emitter(ValidateBrandUrl{event.url, AuthenticateUser::isCloudSite(event.url)});
}

QCoro::Task<> ValidateUrlBloc::onBasicLogin(BasicLoginButtonPressed event, bloc::Emitter<ValidateUrlState> emitter)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::basicLoginButton, QVariantMap{{u"url"_s, event.url}});
    emitter(ValidateUrlBasicLoading{});
    const QString typed = event.url.trimmed();
    if (typed.isEmpty()) {
        emitter(ValidateUrlEmpty{});
        co_return;
    }
    event.url = cleanUrl(typed);
    if (isBareIpAddress(event.url)) {
        emitter(ValidateUrlGoToCredentials{event.url});
        co_return;
    }
    ProbeResult result;
    auto self = guard(this);
    const quint64 run = m_run;
    try {
        result = co_await probe(event.url, event.certificate);
        if (!self || run != m_run)
            co_return;
    } catch (const std::exception &e) {
        if (!self || run != m_run)
            co_return;
        const auto *failure = dynamic_cast<const SignInFailure *>(&e);
        qCDebug(lcValidateUrl).noquote() << "ERROR IN VURL: " << (failure ? failure->text() : QString::fromUtf8(e.what()));
        emitter(errorFor(e, hasScheme(event.url) ? event.url : u"https://"_s + event.url));
        co_return;
    }
    if (!result.otherSite.isEmpty()) {
        emitter(redirectedTo(typed, result.otherSite));
        co_return;
    }
    link(event.certificate, result.url);
    if (AuthenticateUser::isCloudSite(result.url)) {
        emitter(ValidateUrlGoToGenerateToken{result.url, false, result.customDomain});
    } else if (result.version && !(*result.version < updates::Version::fromString(kMinimumPatVersion))) {
        emitter(ValidateUrlGoToGenerateToken{result.url, true, result.customDomain});
    } else {
        emitter(ValidateUrlGoToCredentials{result.url});
    }
}

QCoro::Task<> ValidateUrlBloc::onSsoLogin(SsoLoginButtonPressed event, bloc::Emitter<ValidateUrlState> emitter)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::ssoLoginButton, QVariantMap{{u"url"_s, event.url}});
    emitter(ValidateUrlSSOLoading{});
    event.url = event.url.trimmed();
    if (event.url.isEmpty()) {
        emitter(ValidateUrlEmpty{});
        co_return;
    }
    if (hasScheme(event.url)) {
        emitter(ValidateUrlGoToWebView{event.url});
        co_return;
    }
    if (AuthenticateUser::isCloudSite(event.url)) {
        emitter(ValidateUrlGoToWebView{u"https://"_s + event.url});
        co_return;
    }
    auto self = guard(this);
    const quint64 run = m_run;
    try {
        const QString target = u"https://"_s + event.url;
        co_await AuthenticateUser::validateURLServerInfo(target, QString(), withoutLink(event.certificate));
        if (!self || run != m_run)
            co_return;
    } catch (const std::exception &e) {
        if (!self || run != m_run)
            co_return;
        emitter(errorFor(e, u"https://"_s + event.url));
        co_return;
    }
    m_redirectedURL = QString(u"https://"_s + event.url).trimmed().toLower();
    link(event.certificate, m_redirectedURL);
    emitter(ValidateUrlGoToWebView{m_redirectedURL});
}

QVariantMap ValidateUrlBloc::toMap(const ValidateUrlState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ValidateUrlInitial>)
                return {{u"kind"_s, u"initial"_s}};
            else if constexpr (std::is_same_v<S, ValidateUrlBasicLoading>)
                return {{u"kind"_s, u"basicLoading"_s}};
            else if constexpr (std::is_same_v<S, ValidateUrlSSOLoading>)
                return {{u"kind"_s, u"ssoLoading"_s}};
            else if constexpr (std::is_same_v<S, ValidateUrlEmpty>)
                return {{u"kind"_s, u"empty"_s}};
            else if constexpr (std::is_same_v<S, ValidateUrlError>)
                return {{u"kind"_s, u"error"_s}, {u"message"_s, s.message}, {u"title"_s, s.title}, {u"text"_s, s.text}};
            else if constexpr (std::is_same_v<S, ValidateUrlRedirected>)
                return {{u"kind"_s, u"redirected"_s}, {u"url"_s, s.url}, {u"target"_s, s.target}, {u"text"_s, s.text}};
            else if constexpr (std::is_same_v<S, ValidateUrlGoToWebView>)
                return {{u"kind"_s, u"goToWebView"_s}, {u"url"_s, s.url}};
            else if constexpr (std::is_same_v<S, ValidateUrlGoToCredentials>)
                return {{u"kind"_s, u"goToCredentials"_s}, {u"url"_s, s.url}};
            else if constexpr (std::is_same_v<S, ValidateUrlGoToGenerateToken>)
                return {{u"kind"_s, u"goToGenerateToken"_s},
                        {u"url"_s, s.url},
                        {u"isPAT"_s, s.isPAT},
                        {u"customDomain"_s, s.customDomain}};
            else
                return {{u"kind"_s, u"brandUrl"_s}, {u"url"_s, s.url}, {u"isCloud"_s, s.isCloud}};
        },
        state);
}

} // namespace orvane

#include "moc_validate_url_bloc.cpp"

template class orvane::bloc::Bloc<orvane::ValidateUrlBloc::EventType, orvane::ValidateUrlBloc::StateType>;
