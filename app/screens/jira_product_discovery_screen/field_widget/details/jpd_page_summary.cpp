/*
 * Turns the address of a linked web page into a title and an icon address for a view to show.
 * Setting an address or the active flag leads to restart, which clears the last result, raises the
 * generation and, when there is something to load, starts run. That coroutine waits for
 * fetchUrlData, which checks every redirect target itself and hands the final body to
 * parsePageSummary. The generation ties an answer to the restart that asked for it.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_page_summary.h"

#include "app/app_util/html/html_document.h"
#include "app/core/coro.h"
#include "app/network/app_service/api_service.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

constexpr int kTimeoutMs = 10000;
constexpr qint64 kBodyLimit = 256 * 1024;
// Counts redirects, not requests: the first request and five redirects make at most six requests.
constexpr int kMaxRedirects = 5;

bool isWebUrl(const QUrl &url)
{
    // The host test also turns away relative addresses: "/icon.png" has neither scheme nor host.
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

// The address is taken by value because the coroutine outlives the caller's statement; a reference
// could dangle after the first wait.
QCoro::Task<std::optional<JpdPageSummary>> fetchUrlData(QString address)
{
    QUrl url(address.trimmed());
    if (!isWebUrl(url))
        co_return std::nullopt;
    QNetworkAccessManager *nam = network::ApiService::networkManager();
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(url);
        // With the manual policy Qt hands back the 3xx reply instead of following it, so each
        // target passes isWebUrl before it is requested.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        request.setTransferTimeout(kTimeoutMs);
        QNetworkReply *reply = nam->get(request);
        // The reply is released with deleteLater because the coroutine can resume from within one
        // of the reply's own signals. The owner lives for one hop, so continue and each co_return
        // release it too.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });
        bool tooLarge = false;
        // A total of -1 means an unknown length, and then the received count alone trips the
        // limit. The lambda holds tooLarge by reference, so it is disconnected right after the
        // wait.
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
            // Location may be relative: "/b" keeps the scheme and host of the current address.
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
        // A missing content type is let through; "application/xhtml+xml" passes because it
        // contains "html".
        if (!type.isEmpty() && !type.contains(u"html"_s))
            co_return std::nullopt;
        co_return parsePageSummary(QString::fromUtf8(body));
    }
}

JpdPageSummaryView::JpdPageSummaryView(QObject *parent) : QObject(parent) {}

void JpdPageSummaryView::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    restart();
}

void JpdPageSummaryView::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    restart();
}

void JpdPageSummaryView::restart()
{
    // Raised even when nothing is loaded, so that deactivating also drops a running fetch: one
    // started as 4 finds 5 and is ignored.
    const quint64 generation = ++m_generation;
    m_title.clear();
    m_favicon.clear();
    m_showFavicon = false;
    if (!m_active || m_url.isEmpty()) {
        m_state = u"failed"_s;
        Q_EMIT changed();
        return;
    }
    m_state = u"loading"_s;
    Q_EMIT changed();
    runDetached(run(generation, m_url), u"a linked page"_s);
}

QCoro::Task<> JpdPageSummaryView::run(quint64 generation, QString url)
{
    QPointer<JpdPageSummaryView> self(this);
    const auto summary = co_await fetchUrlData(std::move(url));
    // The view may be gone after the wait, so self is tested before m_generation is read.
    if (!self || generation != m_generation)
        co_return;
    m_state = summary ? u"ok"_s : u"failed"_s;
    if (summary) {
        m_title = summary->title.trimmed();
        m_favicon = summary->favicon;
        m_showFavicon = summary->favicon != u"No favicon found" && isShownFavicon(summary->favicon);
    }
    Q_EMIT changed();
}

} // namespace orvane::jpd_screen

#include "moc_jpd_page_summary.cpp"
