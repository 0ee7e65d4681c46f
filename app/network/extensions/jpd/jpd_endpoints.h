#pragma once

// Paths of the Product Discovery requests: the site's GraphQL gateway, Jira's
// internal GraphQL endpoint, the Product Discovery REST paths, the tenant
// info and the platform issue paths. Every path is a Jira Cloud path; none
// depends on the account's kind.

#include <QString>

#include <optional>

namespace orvane::network {

enum class JpdEndpoints {
    createView,
    createViewSet,
    deleteViewSet,
    deleteView,
    getPolarisProjectConfiguration,
    getInsightData,
    getComments,
    getPolarisPlays,
    updateView,
    updateViewSet,
    archiveIdea,
    unArchiveIdea,
    getIssueInsights,
    createInsight,
    deleteInsight,
    editInsight,
    getIssues,
    getBulkUsers,
    getDeliveryData,
    getTenantInfo,
    getIssueDetails,
    getJPDIssueDetails,
    getIssue,
    getIssueHistory,
    createIdea,
    getProjectFields,
};

// "JpdEndpoints.getIssues".
QString toString(JpdEndpoints value);

// The base URL followed by the value's path. `issueKey` goes in as one
// percent-encoded path segment, `projectId` in decimal; each is used only by
// the paths that hold it (absent ones as "null").
QString getStringPresentation(JpdEndpoints value, const QString &baseUrl,
                              const std::optional<QString> &issueKey = std::nullopt,
                              std::optional<qint64> projectId = std::nullopt);

} // namespace orvane::network
