#pragma once

// Paths of Jira Service Management: queues, request types, SLAs and related
// knowledge-base articles. Keys and ids are percent-encoded path segments.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class QueuesEndpoints { getQueues, getDCQueuesCount, getCloudQueuesCount };
enum class RequestTypesEndpoints { getRequestTypes, addRequestType, getCloudRequestTypes, getRequestTypeFields, createRequestType, getServiceDesks };
enum class SlasEndpoints { getSlas };
enum class RelatedArticlesEndpoints { getRelatedArticles };

QString toString(QueuesEndpoints value);
QString toString(RequestTypesEndpoints value);
QString toString(SlasEndpoints value);
QString toString(RelatedArticlesEndpoints value);

QString getStringPresentation(QueuesEndpoints value, const QString &baseUrl,
                              std::optional<EnvironmentType> environmentType, const QString &projectKey);

struct RequestTypesArgs {
    std::optional<EnvironmentType> environmentType;
    std::optional<QString> issueId;
    std::optional<QString> requestTypeId;
    std::optional<QString> serviceDeskId;
};
QString getStringPresentation(RequestTypesEndpoints value, const QString &baseUrl, const RequestTypesArgs &args = {});

QString getStringPresentation(SlasEndpoints value, const QString &baseUrl, const QString &issueKey);
QString getStringPresentation(RelatedArticlesEndpoints value, const QString &baseUrl, const QString &issueKey);

} // namespace orvane::network
