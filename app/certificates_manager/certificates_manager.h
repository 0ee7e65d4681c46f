#pragma once

// The process-wide client-certificate manager as the start-up and AppBloc use
// it: it holds the stored client-certificate records and sets the REST
// client's connection for the current account's site.
//
// This is the small first form of the manager: `init` loads the records from
// the local database; `updateSecurityContext` does not change the connection
// yet (the import, linking and TLS context of the login area replace it).

#include "app/local_data/local_database/tables/certificates_table.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QLoggingCategory>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcCertificates)

namespace orvane {

class CertificatesManager
{
public:
    CertificatesManager() = default;
    virtual ~CertificatesManager() = default;

    // The stored records, in the order the database returned them; empty at creation.
    const QList<local_data::ClientCertificate> &certificates() const { return m_certificates; }

    // Replaces the list with every stored record. Fails with the database's error.
    virtual QCoro::Task<> init();
    // Installs the connection for the current account's site into the REST
    // client. Applies no change in this form.
    virtual QCoro::Task<> updateSecurityContext();

    // Registers the one manager (created at its first look-up) as a singleton
    // in the service locator.
    static void registerInstance();
    // The registered manager; throws when none is registered.
    static std::shared_ptr<CertificatesManager> registered();

protected:
    QList<local_data::ClientCertificate> m_certificates;
};

} // namespace orvane
