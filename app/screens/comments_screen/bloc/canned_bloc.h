#pragma once

// The service-desk canned responses of an issue's project, and the issue
// values their template variables are filled with. The values start from
// their defaults at every request, so a failed read of the issue never leaves
// the previous issue's values in a reply. Every state carries a new revision.

#include "app/core/bloc/bloc.h"
#include "app/core/either.h"
#include "app/network/data_models/error_data_model.h"
#include "app/network/service_desk_responses/canned_response.h"
#include "app/network/responses/issues_details_response.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <variant>

namespace orvane::comments {

using CannedResponse = models::service_desk::CannedResponse;

struct RequestCannedResponse {
    QString issueKey;
    QString query;
};
using CannedEvent = std::variant<RequestCannedResponse>;

struct CannedInitial {
    int revision = 0;
    friend bool operator==(const CannedInitial &, const CannedInitial &) = default;
};
struct LoadingCannedResponse {
    int revision = 0;
    friend bool operator==(const LoadingCannedResponse &, const LoadingCannedResponse &) = default;
};
struct CannedResponseLoaded {
    QList<CannedResponse> responses;
    int revision = 0;
    friend bool operator==(const CannedResponseLoaded &, const CannedResponseLoaded &) = default;
};
struct ErrorLoadingCannedResponse {
    QString message;
    int revision = 0;
    friend bool operator==(const ErrorLoadingCannedResponse &, const ErrorLoadingCannedResponse &) = default;
};
using CannedState = std::variant<CannedInitial, LoadingCannedResponse, CannedResponseLoaded, ErrorLoadingCannedResponse>;

// The issue values of the template variables.
struct CannedIssueValues {
    QString reporterName;
    QString summary;
    QString description;
    QString status;
    QString resolution;
    QString requestUrl;
    QString requestDetails;
    friend bool operator==(const CannedIssueValues &, const CannedIssueValues &) = default;
};

struct CannedServices {
    std::function<QCoro::Task<Either<network::ErrorDataModel, responses::issues_details_response::IssuesDetailsResponse>>(
        QString issueKey)>
        getIssueDetails;
    std::function<QCoro::Task<QList<CannedResponse>>(QString issueKey, QString query)> getCannedResponse;
    std::function<QString()> baseUrl;
};

class CannedBloc : public bloc::Bloc<CannedEvent, CannedState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CannedBloc comes from the bloc registry")

public:
    explicit CannedBloc(CannedServices services = {}, QObject *parent = nullptr);

    Q_INVOKABLE void requestCannedResponse(const QString &issueKey, const QString &query)
    {
        add(RequestCannedResponse{issueKey, query});
    }

    const CannedIssueValues &values() const { return m_values; }
    const QList<CannedResponse> &responses() const { return m_responses; }

    // The values a read issue gives (its raw fields map), over the defaults.
    static CannedIssueValues valuesFromFields(const json::Node &fields);

protected:
    QVariantMap toMap(const CannedState &state) const override;

private:
    QCoro::Task<> onRequest(RequestCannedResponse event, bloc::Emitter<CannedState> emitter);

    CannedServices m_services;
    CannedIssueValues m_values;
    QList<CannedResponse> m_responses;
    int m_revision = 0;
    // The newest request: an answer to an older one (the search as typed
    // so far) is dropped.
    quint64 m_latestRequest = 0;
};

} // namespace orvane::comments

extern template class orvane::bloc::Bloc<orvane::comments::CannedBloc::EventType, orvane::comments::CannedBloc::StateType>;
