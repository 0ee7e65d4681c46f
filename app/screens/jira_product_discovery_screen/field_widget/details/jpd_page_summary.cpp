#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_page_summary.h"

#include "app/app_util/html/html_document.h"
#include "app/core/coro.h"
#include "app/network/app_service/api_service.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

constexpr int kTimeoutMs = 10000;
constexpr qint64 kBodyLimit = 256 * 1024;
constexpr int kMaxRedirects = 5;

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

JpdPageSummary parsePageSummary(const QString &text)
{
    const html::HtmlDocument document = html::HtmlDocument::parse(text);
    JpdPageSummary summary;
    const html::HtmlNode title = document.root().selectFirst(u"title");
    summary.title = title ? title.textContent() : u"No title found"_s;
    html::HtmlNode icon = document.root().selectFirst(u"link[rel=\"icon\"]");
    if (!icon)
        icon = document.root().selectFirst(u"link[rel=\"shortcut icon\"]");
    summary.favicon = icon ? icon.attribute(u"href").value_or(QString()) : u"No favicon found"_s;
    return summary;
}

bool isShownFavicon(const QString &favicon) { return isWebUrl(QUrl(favicon)); }

QCoro::Task<std::optional<JpdPageSummary>> fetchUrlData(QString address)
{
    QUrl url(address.trimmed());
    if (!isWebUrl(url))
        co_return std::nullopt;
    QNetworkAccessManager *nam = network::ApiService::networkManager();
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        request.setTransferTimeout(kTimeoutMs);
        QNetworkReply *reply = nam->get(request);
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });
        bool tooLarge = false;
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64 total) {
            if (received > kBodyLimit || total > kBodyLimit) {
                tooLarge = true;
                reply->abort();
            }
        });
        co_await reply;
        QObject::disconnect(reply, &QNetworkReply::downloadProgress, nullptr, nullptr);
        if (tooLarge)
            co_return std::nullopt;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply->rawHeader("Location");
        if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && !location.isEmpty()) {
            const QUrl next = url.resolved(QUrl::fromEncoded(location));
            if (hop >= kMaxRedirects || !isWebUrl(next))
                co_return std::nullopt;
            url = next;
            continue;
        }
        if (reply->error() != QNetworkReply::NoError || status != 200)
            co_return std::nullopt;
        const QByteArray body = reply->readAll();
        if (body.size() > kBodyLimit)
            co_return std::nullopt;
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        if (!type.isEmpty() && !type.contains(u"html"_s))
            co_return std::nullopt;
        co_return parsePageSummary(QString::fromUtf8(body));
    }
}

JpdPageSummaries *JpdPageSummaries::instance()
{
    static JpdPageSummaries *summaries = new JpdPageSummaries();
    return summaries;
}

JpdPageSummaries *JpdPageSummaries::create(QQmlEngine *, QJSEngine *)
{
    auto *s = instance();
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

QVariantMap JpdPageSummaries::summary(QObject *scope, const QString &url)
{
    auto &cache = m_byScope[scope];
    const auto it = cache.constFind(url);
    if (it != cache.cend())
        return it.value();
    if (scope && cache.size() == 0)
        connect(scope, &QObject::destroyed, this, [this, scope] { m_byScope.remove(scope); });
    QVariantMap loading{{u"state"_s, u"loading"_s}};
    cache.insert(url, loading);
    runDetached(fetch(QPointer<QObject>(scope), url), u"a linked page"_s);
    return loading;
}

QCoro::Task<> JpdPageSummaries::fetch(QPointer<QObject> scope, QString url)
{
    QObject *key = scope.data();
    auto request = fetchUrlData(url);
    const auto summary = co_await std::move(request);
    if (!m_byScope.contains(key) || (key && !scope))
        co_return;
    QVariantMap entry{{u"state"_s, summary ? u"ok"_s : u"failed"_s}};
    if (summary) {
        entry.insert(u"title"_s, summary->title.trimmed());
        entry.insert(u"favicon"_s, summary->favicon);
        entry.insert(u"showFavicon"_s, summary->favicon != u"No favicon found" && isShownFavicon(summary->favicon));
    }
    m_byScope[key].insert(url, entry);
    Q_EMIT updated();
}

} // namespace orvane::jpd_screen
