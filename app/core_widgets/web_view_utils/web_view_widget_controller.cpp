#include "app/core_widgets/web_view_utils/web_view_widget_controller.h"

#include <QFile>
#include <QLoggingCategory>
#include <QQuickWebEngineProfile>
#include <QWebEngineClientCertificateStore>
#include <QWebEngineUrlRequestInterceptor>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcWebView, "orvane.webview")

namespace orvane::webview {

// Adds the account's credential to each main-frame request of the first load
// whose own address is on the account's site (scheme, host and port); every
// other request goes out without it. The browser follows a redirect with the
// headers of the request it follows, and calls this interceptor only after the
// redirected request has gone out, so a redirect away from the site must be
// stopped before it is followed: the view's navigation handler asks
// acceptRedirect, which refuses it and loads the address afresh, without the
// credential. Stopping the request here as well is the second line for a hop
// the navigation handler did not see. Called on the UI thread.
class WebViewCredentialInterceptor final : public QWebEngineUrlRequestInterceptor
{
public:
    WebViewCredentialInterceptor(const WebViewCredentials &credentials, std::function<void(QUrl)> reload,
                                 QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_credentials(credentials), m_reload(std::move(reload))
    {
    }

    void arm(bool on)
    {
        m_armed = on;
        m_sent = false;
    }

    // Whether a request of the current load carried the credential.
    bool credentialSent() const { return m_sent; }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!m_armed || m_credentials.isCloud || m_credentials.headerName.isEmpty())
            return;
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        if (isSameOrigin(info.requestUrl(), m_credentials.siteBaseUrl)) {
            info.setHttpHeader(m_credentials.headerName, m_credentials.headerValue);
            m_sent = true;
            return;
        }
        if (m_sent) {
            info.block(true);
            arm(false);
            m_reload(info.requestUrl());
        }
    }

private:
    const WebViewCredentials m_credentials;
    const std::function<void(QUrl)> m_reload;
    bool m_armed = false;
    bool m_sent = false;
};

WebViewWidgetController::WebViewWidgetController(QObject *parent)
    : QObject(parent), m_credentials(currentWebViewCredentials())
{
    QPointer<WebViewWidgetController> self(this);
    auto reload = [self](QUrl url) {
        // Later, not from inside the browser's request handling.
        QMetaObject::invokeMethod(
            self.data(),
            [self, url] {
                if (self)
                    emit self->reloadRequested(url);
            },
            Qt::QueuedConnection);
    };
    m_interceptor = new WebViewCredentialInterceptor(m_credentials, reload, this);
    importCertificate();
}

WebViewWidgetController::~WebViewWidgetController()
{
    if (m_profile)
        m_profile->setUrlRequestInterceptor(nullptr);
}

void WebViewWidgetController::importCertificate()
{
    if (!m_credentials.certificate)
        return;
    const WebViewCertificate &stored = *m_credentials.certificate;
    QFile file(stored.path);
    if (stored.path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWebView) << "the linked client certificate file cannot be read:" << stored.path;
        return;
    }
    QSslKey key;
    QSslCertificate certificate;
    if (!QSslCertificate::importPkcs12(&file, &key, &certificate, nullptr, stored.password.toUtf8())) {
        qCWarning(lcWebView) << "the linked client certificate does not open with its password:" << stored.path;
        return;
    }
    m_certificate = certificate;
    m_key = key;
}

void WebViewWidgetController::setProfile(QQuickWebEngineProfile *profile)
{
    if (m_profile == profile)
        return;
    if (m_profile)
        m_profile->setUrlRequestInterceptor(nullptr);
    m_profile = profile;
    if (m_profile) {
        m_profile->setHttpUserAgent(userAgent());
        m_profile->setUrlRequestInterceptor(m_interceptor);
        if (!m_certificate.isNull())
            m_profile->clientCertificateStore()->add(m_certificate, m_key);
    }
    emit profileChanged();
}

void WebViewWidgetController::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    emit urlChanged();
}

void WebViewWidgetController::setScripts(const QStringList &scripts)
{
    if (m_scripts == scripts)
        return;
    m_scripts = scripts;
    emit scriptsChanged();
}

QUrl WebViewWidgetController::start()
{
    m_interceptor->arm(true);
    return QUrl(m_url);
}

bool WebViewWidgetController::acceptRedirect(const QUrl &url, bool mainFrame)
{
    if (!mainFrame || !m_interceptor->credentialSent() || isSameOrigin(url, m_credentials.siteBaseUrl))
        return true;
    qCInfo(lcWebView) << "a redirect leaves the site after the credential was sent; loading it afresh without it";
    m_interceptor->arm(false);
    QPointer<WebViewWidgetController> self(this);
    // Later, once the browser has dropped the refused navigation.
    QMetaObject::invokeMethod(
        this,
        [self, url] {
            if (self)
                emit self->reloadRequested(url);
        },
        Qt::QueuedConnection);
    return false;
}

void WebViewWidgetController::setLoadState(bool loading, const QString &currentUrl, double progress)
{
    if (loading == m_loading && currentUrl == m_currentUrl && progress == m_progress)
        return;
    m_loading = loading;
    m_currentUrl = currentUrl;
    m_progress = progress;
    emit loadStateChanged();
}

void WebViewWidgetController::handleLoadStarted(const QUrl &url)
{
    m_authenticationAnswered = false;
    setLoadState(true, url.toString(), m_progress);
}

void WebViewWidgetController::handleLoadProgress(int percent)
{
    if (percent >= 40 && percent <= 90 && percent % 10 == 0)
        emit runScripts(m_scripts);
    if (percent != 100)
        setLoadState(m_loading, m_currentUrl, percent / 100.0);
}

void WebViewWidgetController::handleLoadStopped(const QUrl &url)
{
    m_interceptor->arm(false);
    emit runScripts(m_scripts);
    setLoadState(false, url.toString(), m_progress);
}

void WebViewWidgetController::handleHistoryUpdated(const QUrl &url)
{
    setLoadState(m_loading, url.toString(), m_progress);
}

int WebViewWidgetController::certificateChoice(const QVariantList &options) const
{
    if (m_certificate.isNull())
        return -1;
    const QString commonName = m_certificate.subjectInfo(QSslCertificate::CommonName).join(u',');
    const QString issuerName = m_certificate.issuerInfo(QSslCertificate::CommonName).join(u',');
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QVariantMap option = options.at(i).toMap();
        if (option.value(u"subject"_s).toString() == commonName &&
            option.value(u"issuer"_s).toString() == issuerName &&
            option.value(u"effectiveDate"_s).toDateTime() == m_certificate.effectiveDate() &&
            option.value(u"expiryDate"_s).toDateTime() == m_certificate.expiryDate())
            return int(i);
    }
    return -1;
}

bool WebViewWidgetController::answerAuthentication()
{
    if (!hasCertificate() || m_authenticationAnswered)
        return false;
    m_authenticationAnswered = true;
    return true;
}

} // namespace orvane::webview

#include "moc_web_view_widget_controller.cpp"
