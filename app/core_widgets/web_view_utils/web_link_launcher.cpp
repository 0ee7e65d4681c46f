#include "app/core_widgets/web_view_utils/web_link_launcher.h"

#include "app/core/host_engine.h"
#include "plugins/url_launcher_service.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcWebView)

namespace orvane::webview {

WebLinkLauncher *WebLinkLauncher::instance()
{
    static WebLinkLauncher *launcher = new WebLinkLauncher();
    return launcher;
}

WebLinkLauncher *WebLinkLauncher::create(QQmlEngine *, QJSEngine *)
{
    WebLinkLauncher *launcher = instance();
    QJSEngine::setObjectOwnership(launcher, QJSEngine::CppOwnership);
    return launcher;
}

bool WebLinkLauncher::openInBrowser(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return false;
    plugins::UrlLauncherService *launcher = m_launcher ? m_launcher : hostPlugin<plugins::UrlLauncherService>();
    const QUrl address(trimmed, QUrl::StrictMode);
    if (launcher && launcher->launch(address, plugins::LaunchMode::ExternalApplication))
        return true;
    qCWarning(lcWebView) << "an address of scheme" << address.scheme() << "was not opened";
    emit toastRequested(QString::fromLatin1(kRefusedKey), QString::fromLatin1(kRefusedFallback));
    return false;
}

} // namespace orvane::webview

#include "moc_web_link_launcher.cpp"
