#pragma once

// The process-wide client-certificate store.
//
// It keeps the PKCS#12 files the user imported (a private copy each, under a
// tag and with the file's password, in the encrypted local database), links
// each to the sites that need it, and gives the connections to a site the
// certificate linked to that site — and to no other: a connection built here
// presents its certificate only to the origin it was built for.
//
// Linked sites are kept as normalised origins with their path ("https",
// lower-case host, no default port, no trailing slash), so "HTTPS://Jira.Example.com:443/"
// and "https://jira.example.com" are one site. A base URL is linked to at most
// one certificate.

#include "app/local_data/local_database/tables/certificates_table.h"
#include "app/network/app_service/api_service.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcCertificates)

namespace orvane {

using local_data::ClientCertificate;

// A certificate file that cannot be used: not PKCS#12, or a wrong password.
class CertificateLoadError : public std::runtime_error
{
public:
    explicit CertificateLoadError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

class CertificatesManager
{
public:
    CertificatesManager() = default;
    virtual ~CertificatesManager() = default;

    // The stored records, in the order the database returned them; empty at creation.
    const QList<ClientCertificate> &certificates() const { return m_certificates; }

    // ---- records ----
    // Replaces the list with every stored record. Fails with the database's error.
    virtual QCoro::Task<> init();
    QCoro::Task<QList<ClientCertificate>> loadCertificates();
    // Stores a new record (its id is ignored), reloads, and gives the stored
    // row (by the id the insert assigned). The connection is rebuilt.
    QCoro::Task<ClientCertificate> addCertificate(ClientCertificate certificate);
    // Replaces the row with the same id and the loaded entry. A file the edit
    // replaced is removed. The connection is rebuilt.
    QCoro::Task<> editCertificate(ClientCertificate certificate);
    // Deletes the row and its copy of the file, reloads; the connection is rebuilt.
    QCoro::Task<> deleteCertificate(ClientCertificate certificate);

    // ---- links ----
    // Links the URL to this certificate alone (moving it from any other).
    QCoro::Task<> linkCertificate(QString url, ClientCertificate certificate);
    // Removes the URL from the certificate (an unlisted URL changes nothing).
    QCoro::Task<> unLinkCertificate(QString url, ClientCertificate certificate);
    // Rebuilds the shared client's connection; a certificate that does not
    // load fails with CertificateLoadError and the client keeps its connection.
    void refreshCertificates() { updateClientSecurityContext(); }

    // ---- look-up and TLS ----
    // The normalised form of a site URL ("https://" in front when it names no
    // scheme); the empty text for an empty or unusable URL.
    static QString normalizeUrl(const QString &url);
    // The certificate linked to the URL, or none.
    std::optional<ClientCertificate> getCertificateFromUrl(const std::optional<QString> &url) const;
    // The certificate of the current account's site, or none.
    std::optional<ClientCertificate> getSelectedCertificate() const;
    // A connection presenting the certificate to `origin` only; the default
    // connection for none or a missing file. Fails with CertificateLoadError.
    static network::HttpClientAdapter getHttpClientAdapterFromCertificate(const std::optional<ClientCertificate> &certificate,
                                                                          const QString &origin);
    // The connection for a site: its linked certificate's, else the default one.
    network::HttpClientAdapter getHttpClientAdapterFor(const QString &baseUrl) const;
    // The connection for the current account's site.
    network::HttpClientAdapter getHttpClientAdapter() const;
    // Installs getHttpClientAdapter on the shared REST client.
    void updateClientSecurityContext();
    // As the start-up runs it: fails when the current account's certificate does not load.
    virtual QCoro::Task<> updateSecurityContext();
    // What a site probe of `url` presents: the certificate's connection bound
    // to that URL's origin, and the link of the certificate to the URL the
    // probe confirms. None for no certificate.
    std::optional<network::SignInCertificate> getClientFromCertificate(const std::optional<ClientCertificate> &certificate,
                                                                       const QString &url);

    // Why the PKCS#12 file at `path` cannot be used with `password` (not a
    // PKCS#12 file, a wrong password, no certificate with its key in it, or
    // unreadable), in words for the user; none when it opens.
    static std::optional<QString> pkcs12Problem(const QString &path, const QString &password);

    // ---- files ----
    // Copies the bytes to "<cache>/client_certs/cert_<ms>.p12" (the folder
    // 0700, the file 0600) and gives the path.
    QCoro::Task<QString> importCertificate(QByteArray bytes);
    // Removes a copy this store made (a file inside its folder), nothing else.
    static void removeCopy(const QString &path);
    // The folder of the copies, for a cache directory.
    static QString certificatesFolder(const QString &cacheDirectory);

    // Registers the one manager (created at its first look-up) as a singleton
    // in the service locator, and makes it the REST client's connection provider.
    static void registerInstance();
    // The registered manager; throws when none is registered.
    static std::shared_ptr<CertificatesManager> registered();

protected:
    // Writes the record's links after they changed, then rebuilds the connection.
    QCoro::Task<> storeLinks(ClientCertificate certificate, QStringList urls);
    void rebuildQuietly();

    QList<ClientCertificate> m_certificates;
};

} // namespace orvane
