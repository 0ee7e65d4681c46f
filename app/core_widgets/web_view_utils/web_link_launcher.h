#pragma once

// Hands outside links and documentation pages to the system's default
// browser. Only http, https and mailto addresses are handed on; a refused
// address asks for a toast through toastRequested, which the window's toast
// helper shows (with the translation of the key, or the fallback text).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::plugins {
class UrlLauncherService;
}

namespace orvane::webview {

class WebLinkLauncher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char *kRefusedKey = "linkCannotBeOpened";
    static constexpr const char *kRefusedFallback = "This link cannot be opened.";

    static WebLinkLauncher *instance();
    static WebLinkLauncher *create(QQmlEngine *, QJSEngine *);

    // Null: the host's URL launcher plug-in.
    void setLauncher(plugins::UrlLauncherService *launcher) { m_launcher = launcher; }

    // Opens the address in the default browser. An empty address does nothing;
    // a refused one (or one no handler took) requests the toast. True when opened.
    Q_INVOKABLE bool openInBrowser(const QString &url);

Q_SIGNALS:
    void toastRequested(const QString &key, const QString &fallback);

private:
    WebLinkLauncher() = default;
    plugins::UrlLauncherService *m_launcher = nullptr;
};

} // namespace orvane::webview
