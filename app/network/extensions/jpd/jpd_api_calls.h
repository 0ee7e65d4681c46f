#pragma once

// The Product Discovery back end of the current account's site: the GraphQL
// gateway (project configuration, plays, insights, views and view sets,
// archiving), Jira's internal GraphQL endpoint (an idea's history), the
// Product Discovery REST paths (ideas, idea details, delivery data, fields),
// the tenant info and two platform issue paths.
//
// No call ever fails. By outcome:
//   200, 201, 204                  raw calls: the response; the create mutations:
//                                  the decoded body; parsing calls: the model;
//                                  getJPDIssueDetails: the response;
//   307, 400, 401, 403, 404, 500   raw calls: the response; all others: nothing;
//   any other status, no reply,
//   a body that does not parse     nothing.
// A failed TLS check arrives as a 400 response ("No required SSL certificate
// was sent"). GraphQL errors inside a 200 reply are the caller's to read.

#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/jira_product_discovery_responses/jpd_history_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_details_response.h"
#include "app/network/jira_product_discovery_responses/jpd_issue_insights.h"
#include "app/network/responses/issue.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::network {

class JpdApiCalls
{
public:
    using Response = QCoro::Task<std::optional<ApiResponse>>;

    // The site's tenant info; its body's "cloudId" makes the site prefix.
    static Response getJiraCloudInstanceTenantInfo();

    // Gateway queries of one project (`sitePrefix`: "ari:cloud:jira:" and the cloud id).
    static Response getJiraPolarisProjectConfiguration(QString sitePrefix, qint64 projectId);
    static Response getPolarisPlays(QString sitePrefix, qint64 projectId);
    static Response getPolarisInsightData(QString sitePrefix, qint64 projectId);
    static QCoro::Task<std::optional<responses::jpd_issue_insights::JPDIssueInsights>>
    getIssueInsights(QString ideaId, QString sitePrefix, qint64 projectId);

    // A new view of `visualizationType` ("TABLE", "BOARD", "MATRIX", "TIMELINE")
    // with the new-view defaults, in the view set `containerId`.
    static QCoro::Task<std::optional<json::JsonValue>> createJPDView(QString visualizationType, QString containerId);
    // A new section ("New Section") in the view set `containerId`.
    static QCoro::Task<std::optional<json::JsonValue>> createJPDViewSet(QString containerId);
    // Saves a view: `update` is the view's update payload.
    static Response updateJPDView(json::JsonValue update, QString viewId);
    static Response updateJPDViewSet(QString name, QString viewSetId);
    static Response archiveJPDIssue(qint64 ideaId, QString sitePrefix, qint64 projectId);
    static Response unArchiveJPDIssue(qint64 ideaId, QString sitePrefix, qint64 projectId);

    // REST.
    static Response getJiraProductDiscoveryIssues(qint64 projectId);
    static Response getProjectFields(qint64 projectId);
    // Without `issueIds` the whole project ("simple"), with them those ideas ("default").
    static Response getPolarisDeliveryData(qint64 projectId, std::optional<QStringList> issueIds = std::nullopt);
    static QCoro::Task<std::optional<responses::jpd_issue_details_response::JPDIssueDetailsResponse>>
    getJPDIssue(QString ideaKey, qint64 projectId);
    // The first 100 changes, newest first.
    static QCoro::Task<std::optional<responses::jpd_history_response::JPDHistoryResponse>>
    getJPDIssueHistory(QString ideaKey);

    // The platform issue paths. A key that is neither "ABC-12" nor digits gives
    // nothing without a request. `logLabel` names the request in the log.
    static Response getJPDIssueDetails(QString issueKey, QString logLabel);
    static QCoro::Task<std::optional<responses::issue::Issue>> getJPDTicket(QString issueKey);
    static Response createNewJPDIdea(qint64 issueTypeId, qint64 projectId, QString summary);

    // The "update" of a new view.
    static json::JsonValue newViewDefaults();
};

} // namespace orvane::network
