#pragma once

// The fixed GraphQL documents of the Product Discovery requests and the
// resource identifiers they take. Documents are constants: every value a
// request carries travels in its "variables", never inside the text.

#include <QList>
#include <QString>

namespace orvane::network::jpd_graphql {

// Gateway operations: name and document (the operation, then the fragments it
// spreads).
struct Document {
    QString operationName;
    QString text;
};

const Document &projectConfiguration(); // jira_polaris_ProjectQuery_reduced
const Document &plays();                // jira_polaris_GetPlaysDataQuery
const Document &projectInsights();      // jira_polaris_GetProjectConfigInsightsQuery
const Document &ideaInsights();         // jira_polaris_ReadInsights
const Document &createView();           // jira_polaris_CreateView
const Document &updateView();           // jira_polaris_UpdateView
const Document &createViewSet();        // jira_polaris_CreateViewSet
const Document &updateViewSet();        // jira_polaris_UpdateViewSet
const Document &archiveIdeas();         // jira_polaris_ArchivePolarisInsights
const Document &unarchiveIdeas();       // jira_polaris_UnarchivePolarisInsights

// The idea history query of Jira's internal endpoint (IssueHistoryQuery).
const QString &issueHistory();

// Every document above, gateway operations first.
QList<Document> allDocuments();

// "ari:cloud:jira:" followed by the site's cloud id.
QString sitePrefix(const QString &cloudId);
// The site prefix, ":project/" and the project id.
QString projectIdentifier(const QString &sitePrefix, qint64 projectId);
// The site prefix, ":issue/" and the idea's numeric id.
QString ideaIdentifier(const QString &sitePrefix, const QString &ideaId);

} // namespace orvane::network::jpd_graphql
