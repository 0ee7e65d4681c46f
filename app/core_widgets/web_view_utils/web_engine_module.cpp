// web_engine.so: the browser profile calls of web_engine_profiles.h, on Qt
// WebEngine's own profile and interceptor classes.

#include "app/core_widgets/web_view_utils/web_engine_profiles.h"

#include <QNetworkCookie>
#include <QQuickWebEngineProfile>
#include <QSslCertificate>
#include <QSslKey>
#include <QWebEngineClientCertificateStore>
#include <QWebEngineCookieStore>
#include <QWebEngineUrlRequestInterceptor>

namespace orvane::webview {

namespace {

class MainFrameInterceptor final : public QWebEngineUrlRequestInterceptor
{
public:
    MainFrameInterceptor(MainFrameFilter filter, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_filter(std::move(filter))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        const MainFrameVerdict verdict = m_filter(info.requestUrl());
        if (verdict.block)
            info.block(true);
        else if (!verdict.headerName.isEmpty())
            info.setHttpHeader(verdict.headerName, verdict.headerValue);
    }

private:
    const MainFrameFilter m_filter;
};

class QuickProfiles final : public WebEngineProfiles
{
public:
    void setHttpUserAgent(QObject *profile, const QString &agent) override
    {
        if (auto *p = qobject_cast<QQuickWebEngineProfile *>(profile))
            p->setHttpUserAgent(agent);
    }

    void addClientCertificate(QObject *profile, const QSslCertificate &certificate, const QSslKey &key) override
    {
        if (auto *p = qobject_cast<QQuickWebEngineProfile *>(profile))
            p->clientCertificateStore()->add(certificate, key);
    }

    QObject *interceptMainFrames(QObject *profile, MainFrameFilter filter, QObject *owner) override
    {
        auto *p = qobject_cast<QQuickWebEngineProfile *>(profile);
        if (!p)
            return nullptr;
        auto *interceptor = new MainFrameInterceptor(std::move(filter), owner);
        p->setUrlRequestInterceptor(interceptor);
        return interceptor;
    }

    void removeInterceptor(QObject *profile) override
    {
        if (auto *p = qobject_cast<QQuickWebEngineProfile *>(profile))
            p->setUrlRequestInterceptor(nullptr);
    }

    void followCookies(QObject *profile, QObject *context,
                       std::function<void(const QNetworkCookie &, bool added)> changed) override
    {
        auto *p = qobject_cast<QQuickWebEngineProfile *>(profile);
        if (!p)
            return;
        QWebEngineCookieStore *store = p->cookieStore();
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, context,
                         [changed](const QNetworkCookie &cookie) { changed(cookie, true); });
        QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, context,
                         [changed](const QNetworkCookie &cookie) { changed(cookie, false); });
        store->loadAllCookies();
    }
};

} // namespace

} // namespace orvane::webview

extern "C" Q_DECL_EXPORT orvane::webview::WebEngineProfiles *orvane_web_engine_profiles()
{
    static orvane::webview::QuickProfiles profiles;
    return &profiles;
}
