#include "app/core_widgets/web_view_utils/web_view_widget_controller.h"

#include "app/core_widgets/web_view_utils/web_engine_profiles.h"

#include <QFile>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcWebView, "orvane.webview")

namespace orvane::webview {

// Adds the account's credential to each main-frame request of the first load
// whose own address is on the account's site (scheme, host and port); every
// other request goes out without it. The browser follows a redirect with the
// headers of the request it follows, and asks this filter only after the
// redirected request has gone out, so a redirect away from the site must be
// stopped before it is followed: the view's navigation handler asks
// acceptRedirect, which refuses it and loads the address afresh, without the
// credential. Stopping the request here as well is the second line for a hop
// the navigation handler did not see. Called on the UI thread.
class WebViewCredentialFilter
{
public:
    WebViewCredentialFilter(const WebViewCredentials &credentials, std::function<void(QUrl)> reload)
        : m_credentials(credentials), m_reload(std::move(reload))
    {
    }

    void arm(bool on)
    {
        m_armed = on;
        m_sent = false;
    }

    // Whether a request of the current load carried the credential.
    bool credentialSent() const { return m_sent; }

    MainFrameVerdict decide(const QUrl &url)
    {
        if (!m_armed || m_credentials.isCloud || m_credentials.headerName.isEmpty())
            return {};
        if (isSameOrigin(url, m_credentials.siteBaseUrl)) {
            m_sent = true;
            return {m_credentials.headerName, m_credentials.headerValue, false};
        }
        if (m_sent) {
            arm(false);
            m_reload(url);
            return {{}, {}, true};
        }
        return {};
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
    m_filter = std::make_shared<WebViewCredentialFilter>(m_credentials, reload);
    importCertificate();
}

WebViewWidgetController::~WebViewWidgetController()
{
    if (m_profile) {
        if (WebEngineProfiles *engine = webEngineProfiles())
            engine->removeInterceptor(m_profile);
    }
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

void WebViewWidgetController::setProfile(QObject *profile)
{
    if (m_profile == profile)
        return;
    WebEngineProfiles *engine = (m_profile || profile) ? webEngineProfiles() : nullptr;
    if (m_profile && engine)
        engine->removeInterceptor(m_profile);
    delete m_interceptor.data();
    m_profile = profile;
    if (m_profile && engine) {
        engine->setHttpUserAgent(m_profile, userAgent());
        m_interceptor = engine->interceptMainFrames(
            m_profile, [filter = m_filter](const QUrl &url) { return filter->decide(url); }, this);
        if (!m_certificate.isNull())
            engine->addClientCertificate(m_profile, m_certificate, m_key);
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
    m_filter->arm(true);
    return QUrl(m_url);
}

bool WebViewWidgetController::acceptRedirect(const QUrl &url, bool mainFrame)
{
    if (!mainFrame || !m_filter->credentialSent() || isSameOrigin(url, m_credentials.siteBaseUrl))
        return true;
    qCInfo(lcWebView) << "a redirect leaves the site after the credential was sent; loading it afresh without it";
    m_filter->arm(false);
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
    m_filter->arm(false);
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
