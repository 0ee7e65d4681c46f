#include "app/certificates_manager/certificates_manager.h"

#include "app/bloc/app_bloc_values.h"
#include "app/core/service_locator.h"
#include "app/local_data/local_database/app_database.h"

Q_LOGGING_CATEGORY(lcCertificates, "orvane.certificates")

namespace orvane {

QCoro::Task<> CertificatesManager::init()
{
    qCDebug(lcCertificates) << "Initializing Certificate manager..";
    m_certificates = co_await AppBlocValues::appDatabase().getAllCertificates();
    qCDebug(lcCertificates) << "laoded..";
}

QCoro::Task<> CertificatesManager::updateSecurityContext()
{
    qCDebug(lcCertificates) << "the connection keeps its TLS configuration;" << m_certificates.size()
                            << "client certificates are stored";
    co_return;
}

void CertificatesManager::registerInstance()
{
    ServiceLocator::instance().registerLazySingleton<CertificatesManager>(
        [] { return std::make_shared<CertificatesManager>(); });
}

std::shared_ptr<CertificatesManager> CertificatesManager::registered()
{
    return ServiceLocator::instance().get<CertificatesManager>();
}

} // namespace orvane
