#include "app/screens/login/bloc/validate_url_bloc.h"

#include "app/certificates_manager/certificates_manager.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"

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

QCoro::Task<ValidateUrlBloc::ProbeResult> ValidateUrlBloc::probe(QString url,
                                                                 std::optional<network::SignInCertificate> certificate)
{
    const bool schemeTyped = hasScheme(url);
    const QString target = schemeTyped ? url : u"https://"_s + url;
    const network::ServerInfoValidation info =
        co_await AuthenticateUser::validateURLServerInfo(target, QString(), withoutLink(certificate));

    ProbeResult result;
    result.url = url;
    const json::Node node = info.response.node();
    const QString displayUrl = node.optText("displayUrl").value_or(QString());
    if (!info.redirectedURL.isEmpty()) {
        result.url = info.redirectedURL;
    } else if (!displayUrl.isEmpty()) {
        result.url = node.optText("baseUrl").value_or(QString());
        result.customDomain = result.url.isEmpty() ? QString() : displayUrl;
    }
    // A text typed without a scheme goes on over https as typed.
    if (!schemeTyped)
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
    const auto *failure = dynamic_cast<const SignInFailure *>(&error);
    const QString text = failure ? failure->text() : QString::fromUtf8(error.what());
    if (text == u"loginThroughSSO"_s)
        return text;
    if (text.contains(u"No required SSL certificate was sent"_s))
        return u"sslCertError"_s;
    return generalMessage();
}

QCoro::Task<> ValidateUrlBloc::onValidateGivenUrl(ValidateGivenUrl event, bloc::Emitter<ValidateUrlState> emitter)
{
    emitter(ValidateUrlBasicLoading{});
    std::optional<network::ServerInfoValidation> info;
    try {
        auto self = guard(this);
        info = co_await AuthenticateUser::validateURLServerInfo(event.url, QString(), withoutLink(event.certificate));
        if (!self)
            co_return;
    } catch (const std::exception &) {
        emitter(ValidateUrlError{QString()});
        co_return;
    }
    if (!info->redirectedURL.isEmpty())
        event.url = info->redirectedURL;
    link(event.certificate, event.url);
    emitter(ValidateBrandUrl{event.url, AuthenticateUser::isCloudSite(event.url)});
}

QCoro::Task<> ValidateUrlBloc::onBasicLogin(BasicLoginButtonPressed event, bloc::Emitter<ValidateUrlState> emitter)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::basicLoginButton, QVariantMap{{u"url"_s, event.url}});
    emitter(ValidateUrlBasicLoading{});
    if (event.url.isEmpty()) {
        emitter(ValidateUrlEmpty{});
        co_return;
    }
    event.url = cleanUrl(event.url);
    if (isBareIpAddress(event.url)) {
        emitter(ValidateUrlGoToCredentials{event.url});
        co_return;
    }
    ProbeResult result;
    try {
        auto self = guard(this);
        result = co_await probe(event.url, event.certificate);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        const auto *failure = dynamic_cast<const SignInFailure *>(&e);
        qCDebug(lcValidateUrl).noquote() << "ERROR IN VURL: " << (failure ? failure->text() : QString::fromUtf8(e.what()));
        emitter(ValidateUrlError{failureMessage(e)});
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
    try {
        auto self = guard(this);
        const QString target = u"https://"_s + event.url;
        co_await AuthenticateUser::validateURLServerInfo(target, QString(), withoutLink(event.certificate));
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        emitter(ValidateUrlError{failureMessage(e)});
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
                return {{u"kind"_s, u"error"_s}, {u"message"_s, s.message}};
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
