#pragma once

// The state and decisions of the embedded web view (WebViewWidget.qml): the
// first load's credential, limited to the account's own site; the client
// certificate linked to the site; the scripts run while a page loads; the
// load state the progress bar shows.

#include "app/core_widgets/web_view_utils/web_view_credentials.h"

#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::webview {

class WebViewCredentialFilter;

class WebViewWidgetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *profile READ profile WRITE setProfile NOTIFY profileChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QStringList scripts READ scripts WRITE setScripts NOTIFY scriptsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadStateChanged)
    Q_PROPERTY(QString currentUrl READ currentUrl NOTIFY loadStateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY loadStateChanged)
    Q_PROPERTY(bool progressVisible READ progressVisible NOTIFY loadStateChanged)
    Q_PROPERTY(bool hasCertificate READ hasCertificate CONSTANT)
    Q_PROPERTY(QString userAgent READ userAgent CONSTANT)

public:
    static constexpr const char *kUserAgent =
        "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/58.0.3029.110 Safari/537.3";

    // Reads the current account's credential and linked certificate once.
    explicit WebViewWidgetController(QObject *parent = nullptr);
    ~WebViewWidgetController() override;

    // The view's WebEngineProfile.
    QObject *profile() const { return m_profile; }
    // Sets the user agent, the credential interceptor and the certificate on the profile.
    void setProfile(QObject *profile);
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QStringList scripts() const { return m_scripts; }
    void setScripts(const QStringList &scripts);

    bool loading() const { return m_loading; }
    QString currentUrl() const { return m_currentUrl; }
    double progress() const { return m_progress; }
    bool progressVisible() const { return m_loading && m_progress < 1; }
    bool hasCertificate() const { return m_credentials.certificate.has_value(); }
    QString userAgent() const { return QString::fromLatin1(kUserAgent); }

    // The address of the first load; its requests to the account's own site
    // carry the credential until that load stops.
    Q_INVOKABLE QUrl start();

    // Whether the browser may follow a redirect to this address. A main-frame
    // redirect away from the account's site, once the credential went out in
    // this load, is refused (the browser would repeat the credential to the
    // other origin) and the address is loaded afresh without it.
    Q_INVOKABLE bool acceptRedirect(const QUrl &url, bool mainFrame);

    Q_INVOKABLE void handleLoadStarted(const QUrl &url);
    Q_INVOKABLE void handleLoadProgress(int percent);
    Q_INVOKABLE void handleLoadStopped(const QUrl &url);
    Q_INVOKABLE void handleHistoryUpdated(const QUrl &url);

    // The option (subject, issuer, effectiveDate, expiryDate of each) to
    // answer a client-certificate request with, or -1 to leave it unanswered.
    Q_INVOKABLE int certificateChoice(const QVariantList &options) const;
    // Whether to answer an HTTP authentication request (with empty
    // credentials); once per load, so a site that refuses them gets the
    // browser's own prompt instead of an endless round of answers.
    Q_INVOKABLE bool answerAuthentication();

    // The certificate presented to sites, when one is linked and its file reads.
    const QSslCertificate &clientCertificate() const { return m_certificate; }

Q_SIGNALS:
    void profileChanged();
    void urlChanged();
    void scriptsChanged();
    void loadStateChanged();
    // Run each script in the page, in order, without waiting for results.
    void runScripts(const QStringList &scripts);
    // Load this address in place of a redirect that was stopped.
    void reloadRequested(const QUrl &url);

private:
    void setLoadState(bool loading, const QString &currentUrl, double progress);
    void importCertificate();

    WebViewCredentials m_credentials;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QPointer<QObject> m_profile;
    std::shared_ptr<WebViewCredentialFilter> m_filter;
    QPointer<QObject> m_interceptor;
    QString m_url;
    QStringList m_scripts;
    bool m_loading = false;
    QString m_currentUrl;
    double m_progress = 0;
    bool m_authenticationAnswered = false;
};

} // namespace orvane::webview
