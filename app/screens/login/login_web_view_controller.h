#pragma once

// The web-view sign-in: the site's own login pages (single sign-on, two-step
// verification) in an embedded browser. The controller watches the browser's
// cookies for the site; once they show a Jira login it checks them against the
// site, reads the signed-in user, stores the account (authentication type
// Cookie, the cookie string as its credential) and hands over to the common
// end of every sign-in.
//
// Safety: one sign-in attempt runs at a time; only the cookies of the site's
// own origin are read; page permissions (camera, microphone, …) are denied;
// a client certificate answers only the host it is linked to.
//
// Settings (the application's settings file):
//   "signIn/identityHost"     the identity service a Cloud sign-in starts at
//   "signIn/accountHomeHost"  the account home host that sends the view back to the start
//   "signIn/rememberMeValue"  the remember-me cookie value added when the site set none

#include "app/local_data/local_database/tables/certificates_table.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::login {

struct LoginWebViewSettings {
    static inline const QString kIdentityHostKey = QStringLiteral("signIn/identityHost");
    static inline const QString kAccountHomeHostKey = QStringLiteral("signIn/accountHomeHost");
    static inline const QString kRememberMeKey = QStringLiteral("signIn/rememberMeValue");
    static QString identityHost();    // "https://id.atlassian.com" unless set
    static QString accountHomeHost(); // "home.atlassian.com" unless set
    static QString rememberMeValue(); // a number, "%3A" and 40 hexadecimal digits
};

class LoginWebViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY setupChanged)
    Q_PROPERTY(bool isApiService READ isApiService WRITE setIsApiService NOTIFY setupChanged)
    // A stored certificate's id chosen on the site-URL screen; 0: the current account's.
    Q_PROPERTY(QVariant certificateId READ certificateId WRITE setCertificateId NOTIFY setupChanged)
    Q_PROPERTY(QObject *profile READ profile WRITE setProfile NOTIFY setupChanged)
    Q_PROPERTY(QString cleanedUrl READ cleanedUrl NOTIFY setupChanged)
    Q_PROPERTY(bool isCloud READ isCloud NOTIFY setupChanged)
    Q_PROPERTY(QString userAgent READ userAgent NOTIFY setupChanged)
    Q_PROPERTY(QStringList scripts READ scripts CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY flagsChanged)
    Q_PROPERTY(bool isLoginInProgress READ isLoginInProgress NOTIFY flagsChanged)
    Q_PROPERTY(QString cookieString READ cookieString NOTIFY flagsChanged)
    Q_PROPERTY(bool clientCertificateLinked READ clientCertificateLinked NOTIFY setupChanged)

public:
    explicit LoginWebViewController(QObject *parent = nullptr);

    // ---- the pure rules ----
    // The site's base URL from an address the user pasted (first rule that applies).
    static QString cleanUrl(const QString &url);
    // "name=value; " for each cookie, then the remember-me and desktop-switch
    // pairs when the cookies lack them.
    static QString cookiesToString(const QList<QNetworkCookie> &cookies, const QString &rememberMe);
    // The identity service's login page that continues to the site.
    static QString generateLoginUrl(const QString &url);
    // Whether the cookies are those of a Jira login.
    static bool isLoggedIn(const QString &cookieString);
    // Pages where the login is not complete yet although the cookies say so.
    static bool isUnfinishedPage(const QString &url, bool pageEnd);
    // The cookies among `all` that the browser would send to `site`.
    static QList<QNetworkCookie> cookiesFor(const QList<QNetworkCookie> &all, const QUrl &site);
    // "[id]" (a one-element list) → "id".
    static QString unwrapAccountId(QString id);
    static QStringList pageScripts();

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool isApiService() const { return m_isApiService; }
    void setIsApiService(bool value);
    QVariant certificateId() const { return m_certificateId; }
    void setCertificateId(const QVariant &id);
    // The sign-in view's WebEngineProfile.
    QObject *profile() const { return m_profile; }
    void setProfile(QObject *profile);
    QString cleanedUrl() const { return m_cleanedUrl; }
    bool isCloud() const { return m_isCloud; }
    QString userAgent() const;
    QStringList scripts() const { return pageScripts(); }
    bool isLoading() const { return m_isLoading; }
    bool isLoginInProgress() const { return m_isLoginInProgress; }
    QString cookieString() const { return m_cookieString; }
    bool clientCertificateLinked() const { return !m_certificate.isNull(); }

    // The first page: the identity service for Cloud sites, else the site.
    Q_INVOKABLE QUrl startUrl() const;
    Q_INVOKABLE void handleCreated();
    Q_INVOKABLE void handleLoadStarted();
    Q_INVOKABLE void handleLoadProgress(int percent);
    Q_INVOKABLE void handleNavigationRequested(const QUrl &url);
    Q_INVOKABLE void handleLoadStopped(const QUrl &url);
    // The option to answer a client-certificate request of `host` with, or -1.
    Q_INVOKABLE int certificateChoice(const QUrl &host, const QVariantList &options) const;
    // The back arrow: the account list after an expired login, else back.
    Q_INVOKABLE void back();

    // The certificate the view presents, when one is chosen or linked and it loads.
    const QSslCertificate &clientCertificate() const { return m_certificate; }

Q_SIGNALS:
    void setupChanged();
    void flagsChanged();
    void runScripts(const QStringList &scripts);
    void reloadRequested(const QUrl &url);
    // Tests: an attempt ended (signed in or not).
    void attemptFinished(bool signedIn);

private:
    void setUp();
    void readCookies();
    void setFlags(std::optional<bool> loading, std::optional<bool> inProgress);
    void startAttempt();
    QCoro::Task<> attempt();
    QCoro::Task<bool> loginServer();
    QCoro::Task<bool> loginCloud();
    std::optional<local_data::ClientCertificate> chosenCertificate() const;

    QString m_url;
    bool m_isApiService = false;
    QVariant m_certificateId;
    QPointer<QObject> m_profile;
    QString m_cleanedUrl;
    bool m_isCloud = false;
    bool m_isLoading = false;
    bool m_isLoginInProgress = false;
    bool m_attemptRunning = false;
    bool m_signedIn = false;
    QString m_cookieString;
    QString m_lastUrl;
    QList<QNetworkCookie> m_cookies; // the browser's cookie store, mirrored
    std::optional<local_data::ClientCertificate> m_selected;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace orvane::login
