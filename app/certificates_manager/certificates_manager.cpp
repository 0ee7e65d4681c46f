#include "app/certificates_manager/certificates_manager.h"

#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/core/service_locator.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core_widgets/web_view_utils/web_view_credentials.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/user_table.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>

Q_LOGGING_CATEGORY(lcCertificates, "orvane.certificates")

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString encodeUrls(const QStringList &urls)
{
    json::ArrayWriter out;
    for (const QString &url : urls)
        out.push(url);
    return QString::fromUtf8(std::move(out).build().serialize());
}

std::optional<qsizetype> indexOf(const QList<ClientCertificate> &list, const std::optional<qint64> &id)
{
    if (!id)
        return std::nullopt;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

QString currentBaseUrl()
{
    const auto &user = AppBlocValues::currentUser();
    return user ? user->baseUrl.value_or(QString()) : QString();
}

// PKCS#12 files written by older tools encrypt with RC2 or 3DES, which
// OpenSSL 3 keeps in its legacy provider; loaded once, next to the default one.
void loadLegacyPkcs12Support()
{
    static const bool loaded = [] {
        OSSL_PROVIDER_load(nullptr, "default");
        return OSSL_PROVIDER_load(nullptr, "legacy") != nullptr;
    }();
    if (!loaded)
        qCWarning(lcCertificates) << "older PKCS#12 files cannot be read: OpenSSL's legacy provider is missing";
}

QString tagOf(const ClientCertificate &c) { return c.tag.value_or(QString()); }

// Whether the record links the (normalised) site; records written before
// links were normalised are compared in their normalised form too.
bool links(const ClientCertificate &c, const QString &site)
{
    const QStringList urls = c.baseUrls();
    for (const QString &url : urls) {
        if (url == site || CertificatesManager::normalizeUrl(url) == site)
            return true;
    }
    return false;
}

QStringList withoutSite(QStringList urls, const QString &site)
{
    urls.removeIf([&site](const QString &url) { return url == site || CertificatesManager::normalizeUrl(url) == site; });
    return urls;
}

} // namespace

// ---- records ----

QCoro::Task<> CertificatesManager::init()
{
    qCDebug(lcCertificates) << "Initializing Certificate manager..";
    m_certificates = co_await loadCertificates();
    qCDebug(lcCertificates) << "laoded..";
}

QCoro::Task<QList<ClientCertificate>> CertificatesManager::loadCertificates()
{
    co_return co_await AppBlocValues::appDatabase().getAllCertificates();
}

QCoro::Task<ClientCertificate> CertificatesManager::addCertificate(ClientCertificate certificate)
{
    certificate.id.reset();
    if (!certificate.baseUrlsEncoded)
        certificate.baseUrlsEncoded = QString();
    const qint64 id = co_await AppBlocValues::appDatabase().insertClientCertificate(certificate);
    co_await init();
    rebuildQuietly();
    const auto at = indexOf(m_certificates, id);
    if (!at)
        throw std::runtime_error("the stored certificate was not found after its insert");
    co_return m_certificates.at(*at);
}

QCoro::Task<> CertificatesManager::editCertificate(ClientCertificate certificate)
{
    const auto before = indexOf(m_certificates, certificate.id);
    const std::optional<QString> oldPath = before ? m_certificates.at(*before).path : std::nullopt;
    co_await AppBlocValues::appDatabase().updateClientCertificate(certificate);
    // The list may have changed while the row was written.
    if (const auto at = indexOf(m_certificates, certificate.id))
        m_certificates[*at] = certificate;
    if (oldPath && !oldPath->isEmpty() && oldPath != certificate.path)
        removeCopy(*oldPath);
    rebuildQuietly();
}

QCoro::Task<> CertificatesManager::deleteCertificate(ClientCertificate certificate)
{
    co_await AppBlocValues::appDatabase().deleteClientCertificate(certificate);
    if (certificate.path && !certificate.path->isEmpty())
        removeCopy(*certificate.path);
    co_await init();
    rebuildQuietly();
}

// ---- links ----

QCoro::Task<> CertificatesManager::linkCertificate(QString url, ClientCertificate certificate)
{
    const QString site = normalizeUrl(url);
    if (site.isEmpty())
        co_return;
    QList<ClientCertificate> holders;
    for (const auto &c : std::as_const(m_certificates)) {
        if (c.id != certificate.id && links(c, site))
            holders << c;
    }
    for (const auto &holder : std::as_const(holders))
        co_await storeLinks(holder, withoutSite(holder.baseUrls(), site));
    const auto at = indexOf(m_certificates, certificate.id);
    const ClientCertificate current = at ? m_certificates.at(*at) : certificate;
    QStringList urls = withoutSite(current.baseUrls(), site);
    urls << site;
    co_await storeLinks(current, urls);
}

QCoro::Task<> CertificatesManager::unLinkCertificate(QString url, ClientCertificate certificate)
{
    const QString site = normalizeUrl(url);
    const auto at = indexOf(m_certificates, certificate.id);
    const ClientCertificate current = at ? m_certificates.at(*at) : certificate;
    co_await storeLinks(current, withoutSite(current.baseUrls(), site));
}

QCoro::Task<> CertificatesManager::storeLinks(ClientCertificate certificate, QStringList urls)
{
    ClientCertificate::Changes changes;
    changes.baseUrlsEncoded = encodeUrls(urls);
    const ClientCertificate copy = certificate.copyWith(changes);
    co_await AppBlocValues::appDatabase().updateClientCertificate(copy);
    if (const auto at = indexOf(m_certificates, copy.id))
        m_certificates[*at] = copy;
    rebuildQuietly();
}

void CertificatesManager::rebuildQuietly()
{
    try {
        updateClientSecurityContext();
    } catch (const std::exception &e) {
        qCWarning(lcCertificates).noquote() << "the connection keeps its client certificate:" << e.what();
    }
}

// ---- look-up and TLS ----

QString CertificatesManager::normalizeUrl(const QString &url)
{
    QString text = url.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(u"://"_s))
        text.prepend(u"https://"_s);
    QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    parsed.setScheme(scheme);
    parsed.setHost(parsed.host().toLower());
    if ((scheme == u"https"_s && parsed.port() == 443) || (scheme == u"http"_s && parsed.port() == 80))
        parsed.setPort(-1);
    parsed = parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    QString out = parsed.toString();
    while (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

std::optional<ClientCertificate> CertificatesManager::getCertificateFromUrl(const std::optional<QString> &url) const
{
    if (!url || url->isEmpty())
        return std::nullopt;
    const QString site = normalizeUrl(*url);
    if (site.isEmpty())
        return std::nullopt;
    for (const auto &c : m_certificates) {
        if (links(c, site)) {
            qCDebug(lcCertificates).noquote() << "FOUND" << tagOf(c);
            return c;
        }
    }
    return std::nullopt;
}

std::optional<ClientCertificate> CertificatesManager::getSelectedCertificate() const
{
    if (!AppBlocValues::hasCurrentUser())
        return std::nullopt;
    return getCertificateFromUrl(currentBaseUrl());
}

network::HttpClientAdapter CertificatesManager::getHttpClientAdapterFromCertificate(
    const std::optional<ClientCertificate> &certificate, const QString &origin)
{
    const QString path = certificate ? certificate->path.value_or(QString()) : QString();
    if (!certificate || path.isEmpty() || !QFileInfo::exists(path) || origin.isEmpty())
        return network::HttpClientAdapter::trusting({});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CertificateLoadError(u"the certificate file cannot be read: "_s + file.errorString());
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QSslKey key;
    QSslCertificate leaf;
    QList<QSslCertificate> chain;
    const QByteArray password = certificate->password.value_or(QString()).toUtf8();
    loadLegacyPkcs12Support();
    if (!QSslCertificate::importPkcs12(&buffer, &key, &leaf, &chain, password) || leaf.isNull() || key.isNull())
        throw CertificateLoadError(u"the certificate \""_s + tagOf(*certificate) +
                                   u"\" could not be loaded: not a PKCS#12 file, or a wrong password"_s);
    return network::HttpClientAdapter::withClientCertificate(leaf, key, chain).boundTo(origin);
}

network::HttpClientAdapter CertificatesManager::getHttpClientAdapterFor(const QString &baseUrl) const
{
    if (baseUrl.isEmpty())
        return network::HttpClientAdapter::trusting({});
    return getHttpClientAdapterFromCertificate(getCertificateFromUrl(baseUrl), normalizeUrl(baseUrl));
}

network::HttpClientAdapter CertificatesManager::getHttpClientAdapter() const
{
    if (!AppBlocValues::hasCurrentUser())
        return network::HttpClientAdapter::trusting({});
    return getHttpClientAdapterFor(currentBaseUrl());
}

void CertificatesManager::updateClientSecurityContext()
{
    network::ApiService::setHttpClientAdapter(getHttpClientAdapter());
}

QCoro::Task<> CertificatesManager::updateSecurityContext()
{
    updateClientSecurityContext();
    co_return;
}

namespace {
QCoro::Task<> linkDetached(std::shared_ptr<CertificatesManager> manager, QString url, ClientCertificate certificate)
{
    co_await manager->linkCertificate(std::move(url), std::move(certificate));
}
} // namespace

std::optional<network::SignInCertificate> CertificatesManager::getClientFromCertificate(
    const std::optional<ClientCertificate> &certificate, const QString &url)
{
    if (!certificate)
        return std::nullopt;
    network::SignInCertificate out;
    out.connection = getHttpClientAdapterFromCertificate(certificate, normalizeUrl(url));
    const ClientCertificate chosen = *certificate;
    out.link = [chosen](const QString &probed) {
        std::shared_ptr<CertificatesManager> manager;
        try {
            manager = registered();
        } catch (...) {
            return;
        }
        runDetached(linkDetached(manager, probed, chosen), u"linking the client certificate"_s);
    };
    return out;
}

std::optional<QString> CertificatesManager::pkcs12Problem(const QString &path, const QString &password)
{
    const auto texts = localization::AppLocalization::current();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return texts->text(u"certificateUnreadable"_s, u"The certificate file cannot be read."_s);
    QByteArray bytes = file.readAll();
    loadLegacyPkcs12Support();
    // The file's structure first, then its password (the MAC over its
    // contents), so each refusal says which of the two is wrong.
    BIO *bio = BIO_new_mem_buf(bytes.constData(), int(bytes.size()));
    PKCS12 *p12 = bio ? d2i_PKCS12_bio(bio, nullptr) : nullptr;
    bool passwordOpens = false;
    if (p12) {
        const QByteArray secret = password.toUtf8();
        passwordOpens = PKCS12_verify_mac(p12, secret.constData(), int(secret.size())) == 1 ||
                        (secret.isEmpty() && PKCS12_verify_mac(p12, nullptr, 0) == 1);
        PKCS12_free(p12);
    }
    if (bio)
        BIO_free(bio);
    ERR_clear_error();
    if (!p12)
        return texts->text(u"certificateNotPkcs12"_s, u"This file is not a PKCS#12 certificate."_s);
    if (!passwordOpens)
        return texts->text(u"certificateWrongPassword"_s, u"The password does not open this certificate."_s);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QSslKey key;
    QSslCertificate leaf;
    QList<QSslCertificate> chain;
    if (!QSslCertificate::importPkcs12(&buffer, &key, &leaf, &chain, password.toUtf8()) || leaf.isNull() || key.isNull())
        return texts->text(u"certificateWithoutKey"_s, u"This file holds no certificate with its private key."_s);
    return std::nullopt;
}

// ---- files ----

QString CertificatesManager::certificatesFolder(const QString &cacheDirectory)
{
    return QDir::fromNativeSeparators(cacheDirectory) + u"/client_certs"_s;
}

QCoro::Task<QString> CertificatesManager::importCertificate(QByteArray bytes)
{
    const QString cache = co_await AppBlocValues::directoriesModel().cacheDirectory();
    const QString folder = certificatesFolder(cache);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("the certificate folder cannot be created");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = folder + u"/cert_"_s + QString::number(QDateTime::currentMSecsSinceEpoch()) + u".p12"_s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("the certificate cannot be written: " + file.errorString().toStdString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        throw std::runtime_error("the certificate cannot be written: " + file.errorString().toStdString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qCDebug(lcCertificates) << "Picked bytes" << bytes.size();
    co_return path;
}

void CertificatesManager::removeCopy(const QString &path)
{
    // Only a copy this store made: "cert_….p12" directly inside a "client_certs" folder.
    const QFileInfo info(path);
    if (info.dir().dirName() != u"client_certs"_s || !info.fileName().startsWith(u"cert_"_s) ||
        !info.fileName().endsWith(u".p12"_s))
        return;
    QFile::remove(info.absoluteFilePath());
}

// ---- registration ----

namespace {

// What the embedded web views take of the current account: its site, its
// credential header and the certificate linked to that site.
webview::WebViewCredentials currentWebViewCredentials()
{
    webview::WebViewCredentials out;
    const auto &user = AppBlocValues::currentUser();
    if (!user)
        return out;
    out.siteBaseUrl = QUrl(user->baseUrl.value_or(QString()));
    out.isCloud = user->isCloud;
    const network::HeaderMap header = CommonFunctions::createAuthHeader();
    if (!header.isEmpty()) {
        out.headerName = header.firstKey().toLatin1();
        out.headerValue = header.first().toUtf8();
    }
    try {
        if (const auto c = CertificatesManager::registered()->getSelectedCertificate())
            out.certificate = webview::WebViewCertificate{c->path.value_or(QString()), c->password.value_or(QString())};
    } catch (...) {
        // No store: no certificate.
    }
    return out;
}

} // namespace

void CertificatesManager::registerInstance()
{
    ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
        [] { return std::make_shared<CertificatesManager>(); });
    network::ApiService::setConnectionProvider([](const QString &baseUrl) {
        return registered()->getHttpClientAdapterFor(baseUrl);
    });
    webview::setWebViewCredentialsProvider(&currentWebViewCredentials);
    // New comments end with the current account's stored signature.
    network::CommentsApiCalls::setSignatureProvider([] {
        const auto &user = AppBlocValues::currentUser();
        return user ? user->signature.value_or(QString()) : QString();
    });
}

std::shared_ptr<CertificatesManager> CertificatesManager::registered()
{
    return ServiceLocator::instance().get<CertificatesManager>();
}

} // namespace orvane
