#pragma once

// The calls the app makes on a web view's browser profile (a WebEngineProfile
// of QML). They live in a module of their own, web_engine.so beside app.so,
// loaded the first time a web view hands over its profile: the browser
// engine's libraries take a process tens of milliseconds to load and relocate,
// and a process that shows no web view (each test program, the tools) never
// loads them.

#include <QByteArray>
#include <QUrl>

#include <functional>

class QNetworkCookie;
class QObject;
class QSslCertificate;
class QSslKey;
class QString;

namespace orvane::webview {

// What becomes of a main-frame request: a header added (when named), or the
// request stopped.
struct MainFrameVerdict {
    QByteArray headerName;
    QByteArray headerValue;
    bool block = false;
};

// Asked about each main-frame request, on the UI thread, before it goes out.
using MainFrameFilter = std::function<MainFrameVerdict(const QUrl &)>;

// Each call takes the profile as the QObject QML gives; anything that is not
// a browser profile is left alone.
class WebEngineProfiles
{
public:
    virtual ~WebEngineProfiles() = default;

    virtual void setHttpUserAgent(QObject *profile, const QString &agent) = 0;
    virtual void addClientCertificate(QObject *profile, const QSslCertificate &certificate, const QSslKey &key) = 0;
    // Puts a request interceptor that asks `filter` on the profile, in place
    // of any other, and gives it back (a child of `owner`).
    virtual QObject *interceptMainFrames(QObject *profile, MainFrameFilter filter, QObject *owner) = 0;
    virtual void removeInterceptor(QObject *profile) = 0;
    // Tells `changed` of each cookie the profile stores (added) or drops, for
    // as long as `context` lives, starting with those stored already.
    virtual void followCookies(QObject *profile, QObject *context,
                               std::function<void(const QNetworkCookie &, bool added)> changed) = 0;
};

// The module's calls; null, with a warning the first time, when it cannot be
// loaded.
WebEngineProfiles *webEngineProfiles();

} // namespace orvane::webview

// The module's one entry point.
extern "C" using OrvaneWebEngineProfilesEntry = orvane::webview::WebEngineProfiles *();
