#include "app/app_util/site_image_provider.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/local_data/local_database/app_database.h"
#include "app/network/app_service/api_service.h"

#include <QCoro/QCoroNetworkReply>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kSiteImageProviderMaxRedirects = 5;
constexpr qint64 kDiskCacheBytes = 64LL * 1024 * 1024;

SiteImageProvider::AccountResolver &resolver()
{
    static SiteImageProvider::AccountResolver r;
    return r;
}

QCoro::Task<std::optional<network::ActiveAccount>> accountFromDatabase(qint64 id)
{
    try {
        const User user = co_await AppBlocValues::appDatabase().getUser(id);
        network::ActiveAccount account;
        account.baseUrl = user.baseUrl.value_or(QString());
        account.authentication = user.authentication.value_or(QString());
        account.authenticationType = user.authenticationType.value_or(QString());
        account.isCloud = user.isCloud;
        co_return account;
    } catch (const std::exception &e) {
        qCWarning(lcHttp).noquote() << u"no account row "_s + QString::number(id) + u" for its picture: "_s +
                                           QString::fromUtf8(e.what());
        co_return std::nullopt;
    }
}

network::HeaderMap headersWithoutCredentials(network::HeaderMap headers)
{
    for (auto it = headers.begin(); it != headers.end();) {
        const QString name = it.key().toLower();
        if (name == u"authorization"_s || name == u"cookie"_s)
            it = headers.erase(it);
        else
            ++it;
    }
    return headers;
}

bool looksLikeSvg(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(512).trimmed().toLower();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && bytes.left(2048).toLower().contains("<svg"));
}

// What the reader thread waits on. The UI thread fills it; the response, owned
// by the reader thread, may be gone by then.
struct Delivery {
    QMutex mutex;
    QQuickImageResponse *response = nullptr;
    QImage image;
    QString error;
    bool done = false;
};

class SiteImageResponse : public QQuickImageResponse
{
public:
    explicit SiteImageResponse(std::shared_ptr<Delivery> delivery) : m_delivery(std::move(delivery))
    {
        QMutexLocker lock(&m_delivery->mutex);
        m_delivery->response = this;
    }
    ~SiteImageResponse() override
    {
        QMutexLocker lock(&m_delivery->mutex);
        m_delivery->response = nullptr;
    }

    QQuickTextureFactory *textureFactory() const override
    {
        QMutexLocker lock(&m_delivery->mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_delivery->image);
    }
    QString errorString() const override
    {
        QMutexLocker lock(&m_delivery->mutex);
        return m_delivery->error;
    }

private:
    std::shared_ptr<Delivery> m_delivery;
};

QCoro::Task<> deliver(SiteImageRequest request, QSize size, std::shared_ptr<Delivery> delivery)
{
    QString error;
    const std::optional<QImage> image = co_await SiteImageProvider::load(request, size, &error);
    QMutexLocker lock(&delivery->mutex);
    delivery->done = true;
    if (image)
        delivery->image = *image;
    else
        delivery->error = error.isEmpty() ? u"the picture could not be loaded"_s : error;
    if (delivery->response)
        emit delivery->response->finished();
}

// Starts loads on the UI thread, where the network manager lives.
class SiteImageDispatcher : public QObject
{
public:
    static SiteImageDispatcher *instance()
    {
        static QPointer<SiteImageDispatcher> dispatcher;
        if (!dispatcher) {
            dispatcher = new SiteImageDispatcher;
            dispatcher->moveToThread(QCoreApplication::instance()->thread());
            dispatcher->setParent(QCoreApplication::instance());
        }
        return dispatcher;
    }
};

} // namespace

SiteImageProvider::SiteImageProvider() = default;

void SiteImageProvider::setAccountResolver(AccountResolver r) { resolver() = std::move(r); }

QNetworkAccessManager *SiteImageProvider::networkManager()
{
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
        nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath() + u"/orvane"_s;
        auto *cache = new QNetworkDiskCache(nam);
        cache->setCacheDirectory(folder + u"/site_images"_s);
        cache->setMaximumCacheSize(kDiskCacheBytes);
        nam->setCache(cache);
    }
    return nam;
}

void SiteImageProvider::install(QQmlEngine *engine)
{
    // The pictures' manager is made here, with the engine, and not by the
    // first picture's load, which runs as a coroutine.
    networkManager();
    engine->addImageProvider(u"site"_s, new SiteImageProvider);
}

QString SiteImageProvider::loadUrl(const QString &imageUrl, bool updateUrl)
{
    if (!updateUrl)
        return imageUrl;
    return CommonFunctions::getImageUrl(imageUrl).replace(u"xsmall"_s, u"xxxlarge"_s);
}

namespace {

QMutex &requestHeadersMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, network::HeaderMap> &requestHeadersByUrl()
{
    static QHash<QString, network::HeaderMap> h;
    return h;
}

} // namespace

void SiteImageProvider::setRequestHeaders(const QUrl &url, network::HeaderMap headers)
{
    QMutexLocker lock(&requestHeadersMutex());
    const QString key = url.toString(QUrl::FullyEncoded);
    if (headers.isEmpty())
        requestHeadersByUrl().remove(key);
    else
        requestHeadersByUrl().insert(key, std::move(headers));
}

network::HeaderMap SiteImageProvider::requestHeaders(const QUrl &url)
{
    QMutexLocker lock(&requestHeadersMutex());
    return requestHeadersByUrl().value(url.toString(QUrl::FullyEncoded));
}

QString SiteImageProvider::encodeId(const SiteImageRequest &request)
{
    QString mode = request.circle ? u"circle"_s : request.cover ? u"cover"_s : u"plain"_s;
    if (request.svg)
        mode += u"+svg"_s;
    const QString account = request.accountId ? QString::number(*request.accountId) : u"current"_s;
    const QByteArray url = request.url.toEncoded().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return mode + u'/' + account + u'/' + QString::fromLatin1(url);
}

std::optional<SiteImageRequest> SiteImageProvider::decodeId(const QString &id)
{
    const QStringList parts = id.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    SiteImageRequest request;
    const QStringList mode = parts.at(0).split(u'+');
    const QString shape = mode.value(0);
    if (shape != u"circle"_s && shape != u"cover"_s && shape != u"plain"_s)
        return std::nullopt;
    request.circle = shape == u"circle"_s;
    request.cover = shape == u"cover"_s;
    if (mode.size() > 2 || (mode.size() == 2 && mode.at(1) != u"svg"_s))
        return std::nullopt;
    request.svg = mode.size() == 2;
    if (parts.at(1) != u"current"_s) {
        bool ok = false;
        const qint64 account = parts.at(1).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        request.accountId = account;
    }
    const auto decoded = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    request.url = QUrl::fromEncoded(*decoded);
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return std::nullopt;
    return request;
}

QImage SiteImageProvider::shape(const QImage &image, QSize size, bool cover, bool circle)
{
    if (image.isNull())
        return image;
    const QSize target = size.width() > 0 && size.height() > 0 ? size : image.size();
    QImage out = image;
    if (cover || circle) {
        const QImage scaled = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const int x = (scaled.width() - target.width()) / 2;
        const int y = (scaled.height() - target.height()) / 2;
        out = scaled.copy(x, y, target.width(), target.height());
    }
    if (!circle)
        return out;
    QImage round(out.size(), QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addEllipse(QRectF(QPointF(0, 0), QSizeF(out.size())));
    painter.setClipPath(path);
    painter.drawImage(0, 0, out);
    painter.end();
    return round;
}

QCoro::Task<std::optional<QImage>> SiteImageProvider::load(SiteImageRequest request, QSize size, QString *error)
{
    std::optional<network::ActiveAccount> account;
    if (request.accountId) {
        AccountResolver r = resolver() ? resolver() : AccountResolver(&accountFromDatabase);
        account = co_await r(*request.accountId);
    } else {
        account = network::CurrentAccount::get();
    }

    QNetworkAccessManager *nam = networkManager();
    // A cache folder removed while the application runs comes back.
    if (auto *cache = qobject_cast<QNetworkDiskCache *>(nam->cache()); cache && !QDir(cache->cacheDirectory()).exists())
        cache->setCacheDirectory(cache->cacheDirectory());
    QUrl url = request.url;
    network::HeaderMap headers = account ? CommonFunctions::createAuthHeaderFor(url, *account) : network::HeaderMap{};
    if (const network::HeaderMap own = requestHeaders(url); !own.isEmpty())
        headers = own;
    // A site with a client certificate needs the REST client's connection for its own pictures.
    const auto ssl = network::ApiService::sharedClient().adapter.sslConfiguration;
    const QUrl site = account ? QUrl(account->baseUrl) : QUrl();

    for (int hop = 0;; ++hop) {
        QNetworkRequest r(url);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            r.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        r.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        r.setTransferTimeout(kTimeoutMs);
        if (ssl && CommonFunctions::isSameOrigin(site, url))
            r.setSslConfiguration(*ssl);
        QNetworkReply *reply = nam->get(r);
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *p) { p->deleteLater(); });
        co_await reply;

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        const QByteArray location = reply->rawHeader("Location");
        if (redirect && !location.isEmpty() && hop < kSiteImageProviderMaxRedirects) {
            const QUrl next = url.resolved(QUrl::fromEncoded(location));
            const QString from = url.scheme().toLower();
            const QString to = next.scheme().toLower();
            if (!next.isValid() || (to != u"http"_s && to != u"https"_s) || (from == u"https"_s && to == u"http"_s)) {
                *error = u"redirect not followed"_s;
                co_return std::nullopt;
            }
            if (!CommonFunctions::isSameOrigin(url, next))
                headers = headersWithoutCredentials(headers);
            url = next;
            continue;
        }
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            *error = status ? u"status "_s + QString::number(status) : reply->errorString();
            co_return std::nullopt;
        }
        const QByteArray body = reply->readAll();
        QImage image;
        if (request.svg) {
            const QSize drawAt = (request.circle || request.cover) ? QSize() : size;
            image = icons::renderSvg(body, drawAt);
            // Draw large enough to cover the requested box before cropping.
            if (!image.isNull() && (request.circle || request.cover) && size.width() > 0 && size.height() > 0) {
                const QSize natural = image.size();
                const QSize cover = natural.scaled(size, Qt::KeepAspectRatioByExpanding);
                image = icons::renderSvg(body, cover);
            }
        } else if (!looksLikeSvg(body)) {
            image = QImage::fromData(body);
        }
        if (image.isNull()) {
            *error = request.svg ? u"not an SVG picture"_s : u"not a bitmap picture"_s;
            co_return std::nullopt;
        }
        if (request.circle || request.cover || (size.width() > 0 && size.height() > 0 && !request.svg)) {
            if (!request.circle && !request.cover)
                image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            else
                image = shape(image, size, request.cover, request.circle);
        }
        co_return image;
    }
}

QQuickImageResponse *SiteImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto delivery = std::make_shared<Delivery>();
    auto *response = new SiteImageResponse(delivery);
    const auto request = decodeId(id);
    if (!request) {
        // Told on the UI thread as well, so the reader sees a finished response after it connected.
        QMetaObject::invokeMethod(SiteImageDispatcher::instance(), [delivery] {
            QMutexLocker lock(&delivery->mutex);
            delivery->done = true;
            delivery->error = u"not a site picture address"_s;
            if (delivery->response)
                emit delivery->response->finished();
        }, Qt::QueuedConnection);
        return response;
    }
    const SiteImageRequest r = *request;
    QMetaObject::invokeMethod(SiteImageDispatcher::instance(), [r, requestedSize, delivery] {
        runDetached(deliver(r, requestedSize, delivery), u"site picture"_s);
    }, Qt::QueuedConnection);
    return response;
}

QString SiteImages::source(const QString &imageUrl, const QVariantMap &options) const
{
    const bool svg = options.value(u"svg"_s, false).toBool();
    const bool updateUrl = options.value(u"updateUrl"_s, true).toBool();
    const QString url = svg ? imageUrl : SiteImageProvider::loadUrl(imageUrl, updateUrl);
    if (url.trimmed().isEmpty())
        return QString();
    SiteImageRequest request;
    request.url = QUrl(url);
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return QString();
    request.circle = options.value(u"circle"_s, true).toBool();
    request.cover = options.value(u"cover"_s, false).toBool();
    request.svg = svg;
    const QVariant account = options.value(u"account"_s);
    if (account.isValid() && !account.isNull()) {
        bool ok = false;
        const qint64 id = account.toLongLong(&ok);
        if (ok)
            request.accountId = id;
    }
    return u"image://site/"_s + SiteImageProvider::encodeId(request);
}

} // namespace orvane

#include "moc_site_image_provider.cpp"
