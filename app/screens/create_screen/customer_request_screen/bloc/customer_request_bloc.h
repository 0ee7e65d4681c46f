#pragma once

// The service-desk request types an issue can be given, for the chooser: one
// read per chooser, from the Cloud list or from the Data Center list of the
// issue. Every state carries a new revision, so each one is delivered.

#include "app/core/bloc/bloc.h"
#include "app/network/service_desk_responses/request_type_response.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <variant>

namespace orvane::create_screen {

using RequestType = models::service_desk::RequestType;

struct LoadCustomerRequestTypes {
    qint64 issueId = -1;
};
using CustomerRequestEvent = std::variant<LoadCustomerRequestTypes>;

struct CustomerRequestInitial {
    int revision = 0;
    friend bool operator==(const CustomerRequestInitial &, const CustomerRequestInitial &) = default;
};
struct CustomerRequestTypesLoaded {
    QList<RequestType> requestTypes;
    int revision = 0;
    friend bool operator==(const CustomerRequestTypesLoaded &a, const CustomerRequestTypesLoaded &b)
    {
        return a.revision == b.revision;
    }
};
// The list could not be read; the chooser shows the reason in words and Retry.
struct CustomerRequestLoadFailed {
    QString message;
    int revision = 0;
    friend bool operator==(const CustomerRequestLoadFailed &, const CustomerRequestLoadFailed &) = default;
};
using CustomerRequestState = std::variant<CustomerRequestInitial, CustomerRequestTypesLoaded, CustomerRequestLoadFailed>;

class CustomerRequestBloc : public bloc::Bloc<CustomerRequestEvent, CustomerRequestState>
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CustomerRequestBloc(QObject *parent = nullptr);

    Q_INVOKABLE void load(qint64 issueId) { add(LoadCustomerRequestTypes{issueId}); }
    // Reads the list of the last load again (Retry after a failure).
    Q_INVOKABLE void reload() { add(LoadCustomerRequestTypes{m_issueId}); }
    // The request type of a shown row as a map (id, key, name,
    // descriptionHtml, icon, iconUrl); empty for a row not shown.
    Q_INVOKABLE QVariantMap requestTypeAt(int row) const;
    // The same row as read; null when not shown.
    const RequestType *requestType(int row) const;

    // The icon address of a request type on the current site: Cloud its
    // "48x48" URL, Data Center the site's request-type avatar; made PNG.
    static QString iconUrl(const RequestType &type, bool isCloud, const QString &baseUrl);

protected:
    QVariantMap toMap(const CustomerRequestState &state) const override;

private:
    QCoro::Task<> onLoad(LoadCustomerRequestTypes event, bloc::Emitter<CustomerRequestState> emitter);

    int m_revision = 0;
    qint64 m_issueId = -1;
};

} // namespace orvane::create_screen

extern template class orvane::bloc::Bloc<orvane::create_screen::CustomerRequestBloc::EventType, orvane::create_screen::CustomerRequestBloc::StateType>;
