#pragma once

// Pictures from the user's Jira sites (avatars, issue-type, priority, project
// and status icons). Views never point a QML Image at a remote URL: they ask
// this provider through an address built by `SiteImages`:
//
//   image://site/<mode>/<account>/<URL as base64url>
//
// mode     "circle" (cropped to cover the requested size and clipped to a
//          circle), "cover" (cropped to cover), "plain"; with "+svg" the body
//          is drawn as an SVG document instead of decoded as a bitmap
// account  "current" (the current account) or an account row id (the account
//          list shows each row's avatar with that row's credential)
//
// All requests go out on one long-lived network manager with a disk cache.
// A request carries the account's credential only when its scheme, host and
// port are the account's own; a redirect that leaves that origin loses it.

#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_types.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QQmlEngine;
class QJSEngine;

namespace orvane {

struct SiteImageRequest {
    QUrl url;
    bool circle = false;
    bool cover = false;
    bool svg = false;
    std::optional<qint64> accountId; // absent: the current account
};

class SiteImageProvider : public QQuickAsyncImageProvider
{
public:
    SiteImageProvider();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The provider address of a request (without "image://site/").
    static QString encodeId(const SiteImageRequest &request);
    // Absent for an id this provider did not make.
    static std::optional<SiteImageRequest> decodeId(const QString &id);

    // The URL a row loads: with `updateUrl` the PNG normalisation of
    // CommonFunctions::getImageUrl and a larger avatar size ("xsmall" becomes
    // "xxxlarge"); without it the URL as given.
    static QString loadUrl(const QString &imageUrl, bool updateUrl);

    // Crops `image` to cover `size` (centred) and, with `circle`, leaves only
    // the inscribed circle opaque. A size with a side of 0 or less keeps the
    // image's own size.
    static QImage shape(const QImage &image, QSize size, bool cover, bool circle);

    // Fetches and draws one picture on the UI thread; the error text when it
    // cannot. Used by the provider and by tests.
    static QCoro::Task<std::optional<QImage>> load(SiteImageRequest request, QSize size, QString *error);

    // How an account row id becomes the account whose credential its pictures
    // carry; the default reads the row from the local database.
    using AccountResolver = std::function<QCoro::Task<std::optional<network::ActiveAccount>>(qint64)>;
    static void setAccountResolver(AccountResolver resolver);

    // The manager every site picture goes out on (created on the UI thread at
    // its first use, with its disk cache in the application's cache folder).
    static QNetworkAccessManager *networkManager();

    // Adds the provider as "site" to an engine.
    static void install(QQmlEngine *engine);

    // Headers a picture at exactly this URL is fetched with (the media
    // service's token of an attachment preview); kept in memory only, never
    // in the picture's address. Empty headers forget the URL.
    static void setRequestHeaders(const QUrl &url, network::HeaderMap headers);
    static network::HeaderMap requestHeaders(const QUrl &url);
};

// The QML face: builds provider addresses, so views never handle the encoding.
class SiteImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SiteImages(QObject *parent = nullptr) : QObject(parent) {}

    // `options`: {circle: bool (default true), cover: bool, svg: bool,
    // updateUrl: bool (default true; ignored with svg, which loads the URL as
    // given), account: row id (default: the current account)}.
    // The empty text for an empty URL.
    Q_INVOKABLE QString source(const QString &imageUrl, const QVariantMap &options = {}) const;
    Q_INVOKABLE QString loadUrl(const QString &imageUrl, bool updateUrl = true) const
    {
        return SiteImageProvider::loadUrl(imageUrl, updateUrl);
    }
};

} // namespace orvane
