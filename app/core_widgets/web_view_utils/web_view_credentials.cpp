#include "app/core_widgets/web_view_utils/web_view_credentials.h"

namespace orvane::webview {

namespace {

WebViewCredentialsProvider &providerSlot()
{
    static WebViewCredentialsProvider provider;
    return provider;
}

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return url.port(443);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return url.port(80);
    return url.port();
}

} // namespace

void setWebViewCredentialsProvider(WebViewCredentialsProvider provider) { providerSlot() = std::move(provider); }

WebViewCredentials currentWebViewCredentials()
{
    const WebViewCredentialsProvider &provider = providerSlot();
    return provider ? provider() : WebViewCredentials{};
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

} // namespace orvane::webview
