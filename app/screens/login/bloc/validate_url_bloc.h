#pragma once

// ValidateUrlBloc: turns the site URL a user typed (or the one a flavour
// presets) into the address of a site that answers as Jira, and decides how the
// user signs in next: the site's login page in a web view, an e-mail address
// and API token (Cloud), a personal access token (Data Center 8.14.0 and
// later), or a user name and password.
//
// A site is checked by asking for its server information without any account
// credential. Nothing is stored here: accounts are created by the sign-in
// screens that follow. One instance lives for the whole process.

#include "app/core/bloc/bloc.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/update_manager/models/version.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane {

// Every event carries the URL as typed or preset, and the client certificate
// the screen picked for the site (every probe presents it).
struct ValidateGivenUrl {
    QString url;
    std::optional<network::SignInCertificate> certificate;
};
struct BasicLoginButtonPressed {
    QString url;
    std::optional<network::SignInCertificate> certificate;
};
struct SsoLoginButtonPressed {
    QString url;
    std::optional<network::SignInCertificate> certificate;
};
using ValidateUrlEvent = std::variant<ValidateGivenUrl, BasicLoginButtonPressed, SsoLoginButtonPressed>;

struct ValidateUrlInitial {
    friend bool operator==(const ValidateUrlInitial &, const ValidateUrlInitial &) = default;
};
struct ValidateUrlBasicLoading {
    friend bool operator==(const ValidateUrlBasicLoading &, const ValidateUrlBasicLoading &) = default;
};
struct ValidateUrlSSOLoading {
    friend bool operator==(const ValidateUrlSSOLoading &, const ValidateUrlSSOLoading &) = default;
};
struct ValidateUrlEmpty {
    friend bool operator==(const ValidateUrlEmpty &, const ValidateUrlEmpty &) = default;
};
// `message` says what happened: "noAnswer" (nothing answered), "serverCertificate"
// (the site's certificate is not trusted), "sslCertError" (the site asks for a
// client certificate), "notJira" (an answer that is not Jira's),
// "loginThroughSSO" (the site allows web sign-in only), or the empty text (a
// preset URL failed). `title` and `text` are the words the screen shows.
struct ValidateUrlError {
    QString message;
    QString title = {};
    QString text = {};
    friend bool operator==(const ValidateUrlError &, const ValidateUrlError &) = default;
};
// The probe was sent on to another site (`target`) than the one typed
// (`url`): the sign-in goes on there only when the user accepts.
struct ValidateUrlRedirected {
    QString url;
    QString target;
    QString text;
    friend bool operator==(const ValidateUrlRedirected &, const ValidateUrlRedirected &) = default;
};
struct ValidateUrlGoToWebView {
    QString url;
    friend bool operator==(const ValidateUrlGoToWebView &, const ValidateUrlGoToWebView &) = default;
};
struct ValidateUrlGoToCredentials {
    QString url;
    friend bool operator==(const ValidateUrlGoToCredentials &, const ValidateUrlGoToCredentials &) = default;
};
// `isPAT` false: e-mail address and API token (Cloud); true: personal access
// token (Data Center).
struct ValidateUrlGoToGenerateToken {
    QString url;
    bool isPAT = false;
    QString customDomain;
    friend bool operator==(const ValidateUrlGoToGenerateToken &, const ValidateUrlGoToGenerateToken &) = default;
};
struct ValidateBrandUrl {
    QString url;
    bool isCloud = false;
    friend bool operator==(const ValidateBrandUrl &, const ValidateBrandUrl &) = default;
};
using ValidateUrlState =
    std::variant<ValidateUrlInitial, ValidateUrlBasicLoading, ValidateUrlSSOLoading, ValidateUrlEmpty,
                 ValidateUrlError, ValidateUrlGoToWebView, ValidateUrlGoToCredentials, ValidateUrlGoToGenerateToken,
                 ValidateBrandUrl, ValidateUrlRedirected>;

class ValidateUrlBloc : public bloc::Bloc<ValidateUrlEvent, ValidateUrlState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ValidateUrlBloc is created by the bloc registry")
    Q_PROPERTY(QString redirectedURL READ redirectedURL NOTIFY stateChanged)

public:
    explicit ValidateUrlBloc(QObject *parent = nullptr);

    static QString generalMessage();
    // The words for a failed probe of `site` (see ValidateUrlError).
    static ValidateUrlError errorWords(const network::SiteProbeFailure &failure, const QString &site);

    // The URL the single-sign-on path hands to the web view.
    QString redirectedURL() const { return m_redirectedURL; }

    Q_INVOKABLE void validateGivenUrl(const QString &url) { add(ValidateGivenUrl{url, std::nullopt}); }
    Q_INVOKABLE void basicLoginButtonPressed(const QString &url) { add(BasicLoginButtonPressed{url, std::nullopt}); }
    Q_INVOKABLE void ssoLoginButtonPressed(const QString &url) { add(SsoLoginButtonPressed{url, std::nullopt}); }
    // The same with the stored client certificate of that id presented (an
    // id of none or 0: no certificate). The certificate is linked to the URL
    // the account goes on with once the site answered. The text of a
    // certificate that does not load, else the empty text.
    Q_INVOKABLE QString validateGivenUrlWith(const QString &url, const QVariant &certificateId);
    Q_INVOKABLE QString basicLoginButtonPressedWith(const QString &url, const QVariant &certificateId);
    Q_INVOKABLE QString ssoLoginButtonPressedWith(const QString &url, const QVariant &certificateId);
    // Back to the initial state, outside any handler.
    Q_INVOKABLE void reset();
    // Gives up the probes that run (the wait's Cancel): back to the initial
    // state, and what they still bring is dropped.
    Q_INVOKABLE void cancel();

    // The clean-up of a typed URL: a pasted page address is cut back to the
    // site, a Cloud address keeps scheme, host and an explicit port, one
    // trailing slash or backslash goes. A cut result is trimmed and
    // lower-cased; otherwise the text stays exactly as typed.
    static QString cleanUrl(const QString &typed);
    // A bare IPv4 or IPv6 address: no scheme, port or path.
    static bool isBareIpAddress(const QString &text);
    // The probed address (as sent) and the site that answered are one
    // origin, or the second is the first's host moved from http to https,
    // both on their default ports. Anything else is another site, which the
    // sign-in goes to only when the user accepts it.
    static bool sameSiteOrUpgrade(const QString &probed, const QString &answered);

protected:
    QVariantMap toMap(const ValidateUrlState &state) const override;

private:
    struct ProbeResult {
        QString url;
        std::optional<updates::Version> version;
        QString customDomain;
        // Set when the reply came from another site than the one probed (and
        // not just the same host over https): the sign-in stops and asks.
        QString otherSite;
    };

    QCoro::Task<> onValidateGivenUrl(ValidateGivenUrl event, bloc::Emitter<ValidateUrlState> emitter);
    QCoro::Task<> onBasicLogin(BasicLoginButtonPressed event, bloc::Emitter<ValidateUrlState> emitter);
    QCoro::Task<> onSsoLogin(SsoLoginButtonPressed event, bloc::Emitter<ValidateUrlState> emitter);

    // Probes `url` (https:// added when it has no scheme) and resolves the
    // address the sign-in goes on with.
    static QCoro::Task<ProbeResult> probe(QString url, std::optional<network::SignInCertificate> certificate);
    static QString failureMessage(const std::exception &error);
    // The error state (code and words) for a failed probe of `site`.
    static ValidateUrlError errorFor(const std::exception &error, const QString &site);
    static ValidateUrlRedirected redirectedTo(const QString &typed, const QString &target);
    // The probe's certificate for a stored id; throws when it does not load.
    static std::optional<network::SignInCertificate> certificateFor(const QString &url, const QVariant &id);
    // The probe itself does not link: the handler links the URL the account goes on with.
    static std::optional<network::SignInCertificate> withoutLink(std::optional<network::SignInCertificate> c);
    static void link(const std::optional<network::SignInCertificate> &c, const QString &url);

    QString m_redirectedURL;
    quint64 m_run = 0; // counts cancels: a probe started before one is dropped
};

} // namespace orvane

extern template class orvane::bloc::Bloc<orvane::ValidateUrlBloc::EventType, orvane::ValidateUrlBloc::StateType>;
