#include "app/network/extensions/jpd/jpd_graphql_documents.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network::jpd_graphql {

namespace {

// ---- fragments ----

const QString kEdgeProjectConfigReducedGQL = uR"(fragment EdgeProjectConfigReducedGQL on PolarisProject {
  __typename
  id
  name
  key
  rankField
  onboarded
  selectedDeliveryProject
  viewsets {
    id
    name
    type
    views {
      ...EdgeView
      __typename
    }
    viewsets {
      id
      name
      type
      rank
      views {
        ...EdgeView
        __typename
      }
      __typename
    }
    __typename
  }
  ideaTypes {
    __typename
    id
    name
    iconUrl
  }
  issueLinkType {
    merge
    delivery
    datapoint
    __typename
  }
  arjHierarchyConfiguration {
    title
    issueTypes
    __typename
  }
  avatarUrls {
    x16
    x24
    x32
    x48
    __typename
  }
  onboardTemplate
  onboardedAt
}
)"_s;

const QString kEdgeViewHead = uR"(fragment EdgeView on PolarisView {
  __typename
  id
  xid
  name
  emoji
  description @skip(if: $skipDescription)
  uuid @include(if: $isShareViewDialogEnabled)
  containsArchived
  immutable
  visualizationType
  lastCommentsViewedTimestamp
  sortMode
  hideEmptyGroups
  hideEmptyColumns
  groupBy {
    key: jiraFieldKey
    __typename
  }
  verticalGroupBy {
    key: jiraFieldKey
    __typename
  }
  groupValues {
    ...EdgeGroupValue
    __typename
  }
  verticalGroupValues {
    ...EdgeGroupValue
    __typename
  }
  sort {
    ...EdgeSorted
    __typename
  }
  fields {
    key: jiraFieldKey
    __typename
  }
  hidden {
    key: jiraFieldKey
    __typename
  }
  filter {
    ...EdgeFilter
    __typename
  }
  tableColumnSizes {
    ...EdgeColumnSizes
    __typename
  }
  fieldRollups {
    ...EdgeFieldRollups
    __typename
  }
  matrixConfig {
    axes {
      dimension
      field {
        key: jiraFieldKey
        __typename
      }
      fieldOptions {
        ...EdgeGroupValue
        __typename
      }
      reversed
      __typename
    }
    __typename
  }
  timelineConfig {
)"_s;

const QString kSummaryCardField = uR"(    summaryCardField {
      key: jiraFieldKey
      __typename
    }
)"_s;

const QString kEdgeViewTail = uR"(    startDateField {
      key: jiraFieldKey
      __typename
    }
    dueDateField {
      key: jiraFieldKey
      __typename
    }
    mode
    startTimestamp
    endTimestamp
    __typename
  }
  rank
  viewSetId
  enabledAutoSave
  layoutType
  createdAt
  updatedAt
}
)"_s;

const QString kEdgeColumnSizes = uR"(fragment EdgeColumnSizes on PolarisViewTableColumnSize {
  field {
    key: jiraFieldKey
    __typename
  }
  size
  __typename
}
)"_s;

const QString kEdgeFieldRollups = uR"(fragment EdgeFieldRollups on PolarisViewFieldRollup {
  field {
    key: jiraFieldKey
    __typename
  }
  rollup
  __typename
}
)"_s;

const QString kEdgeSorted = uR"(fragment EdgeSorted on PolarisSortField {
  order
  field {
    key: jiraFieldKey
    __typename
  }
  __typename
}
)"_s;

const QString kEdgeFilter = uR"(fragment EdgeFilter on PolarisViewFilter {
  type: kind
  field {
    key: jiraFieldKey
    __typename
  }
  values {
    ...EdgeFilterValue
    __typename
  }
  __typename
}
)"_s;

const QString kEdgeFilterValue = uR"(fragment EdgeFilterValue on PolarisViewFilterValue {
  stringValue
  numericValue
  operator
  __typename
}
)"_s;

const QString kEdgeGroupValue = uR"(fragment EdgeGroupValue on PolarisGroupValue {
  __typename
  label
  id
}
)"_s;

const QString kPlay = uR"(fragment Play on PolarisPlay {
  id
  kind
  label
  parameters
  contributions {
    id
    aaid
    amount
    subject
    comment {
      ...PolarisComment
      __typename
    }
    __typename
  }
  __typename
}
)"_s;

const QString kPolarisComment = uR"(fragment PolarisComment on PolarisComment {
  id
  content
  account {
    accountId
    name
    picture
    __typename
  }
  created
  updated
  __typename
}
)"_s;

const QString kSnippetLight = uR"(fragment SnippetLight on PolarisSnippet {
  id
  updated
  appInfo {
    id
    name
    avatarUrl
    oauthClientId
    __typename
  }
  properties
  refresh {
    last
    next
    error
    errorType
    queued
    __typename
  }
  __typename
}
)"_s;

const QString kInsight = uR"(fragment Insight on PolarisInsight {
  id
  aaid
  container
  description
  created
  updated
  account {
    accountId
    name
    picture
    __typename
  }
  play {
    id
    __typename
  }
  snippets {
    ...Snippet
    __typename
  }
  __typename
}
)"_s;

const QString kSnippet = uR"(fragment Snippet on PolarisSnippet {
  id
  data
  oauthClientId
  updated
  appInfo {
    id
    name
    avatarUrl
    oauthClientId
    __typename
  }
  url
  properties
  refresh {
    last
    next
    error
    errorType
    queued
    __typename
  }
  __typename
}
)"_s;

QString edgeView(bool withSummaryCardField)
{
    return kEdgeViewHead + (withSummaryCardField ? kSummaryCardField : QString()) + kEdgeViewTail;
}

// The fragments a view selection spreads, EdgeView first.
QStringList viewFragments(bool withSummaryCardField)
{
    return {edgeView(withSummaryCardField), kEdgeColumnSizes, kEdgeFieldRollups, kEdgeSorted,
            kEdgeFilter, kEdgeFilterValue, kEdgeGroupValue};
}

// The operation, then each fragment, one empty line between definitions.
Document document(QString operationName, const QString &operation, const QStringList &fragments = {})
{
    QString text = operation;
    for (const QString &fragment : fragments)
        text += u"\n"_s + fragment;
    return Document{std::move(operationName), text};
}

// ---- operations ----

const QString kProjectConfiguration =
    uR"(query jira_polaris_ProjectQuery_reduced($ari: ID!, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {
  polarisProject(id: $ari) {
    ...EdgeProjectConfigReducedGQL
    __typename
  }
}
)"_s;

const QString kPlays = uR"(query jira_polaris_GetPlaysDataQuery($project: ID!) {
  polarisProject(id: $project, skipRefresh: true) {
    id
    plays {
      ...Play
      __typename
    }
    __typename
  }
}
)"_s;

const QString kProjectInsights = uR"(query jira_polaris_GetProjectConfigInsightsQuery($project: ID!) {
  polarisProject(id: $project, skipRefresh: true) {
    id
    insights {
      id
      container
      updated
      created
      snippets {
        ...SnippetLight
        __typename
      }
      account {
        accountId
        __typename
      }
      play {
        id
        __typename
      }
      __typename
    }
    __typename
  }
}
)"_s;

const QString kIdeaInsights = uR"(query jira_polaris_ReadInsights($project: ID!, $container: ID) {
  polarisInsights(project: $project, container: $container) {
    ...Insight
    __typename
  }
  polarisLabels(projectID: $project) {
    label
    count
    __typename
  }
}
)"_s;

const QString kCreateView =
    uR"(mutation jira_polaris_CreateView($projectAri: ID!, $type: PolarisVisualizationType!, $update: UpdatePolarisViewInput, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {
  createPolarisView(
    input: {container: $projectAri, visualizationType: $type, update: $update}
  ) {
    success
    errors {
      message
      __typename
    }
    node {
      ...EdgeView
      __typename
    }
    __typename
  }
}
)"_s;

const QString kUpdateView =
    uR"(mutation jira_polaris_UpdateView($id: ID!, $update: UpdatePolarisViewInput!, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {
  updatePolarisView(id: $id, input: $update) {
    success
    errors {
      message
      __typename
    }
    node {
      ...EdgeView
      __typename
    }
    __typename
  }
}
)"_s;

const QString kCreateViewSet = uR"(mutation jira_polaris_CreateViewSet($projectAri: ID!, $name: String!) {
  createPolarisViewSet(input: {container: $projectAri, name: $name}) {
    success
    errors {
      message
      __typename
    }
    node {
      id
      name
      type
      __typename
    }
    __typename
  }
}
)"_s;

const QString kUpdateViewSet =
    uR"(mutation jira_polaris_UpdateViewSet($viewSetId: ID!, $name: String, $isShareViewDialogEnabled: Boolean!, $skipDescription: Boolean!) {
  updatePolarisViewSet(input: {viewSet: $viewSetId, name: $name}) {
    success
    errors {
      message
      __typename
    }
    node {
      id
      name
      type
      views {
        ...EdgeView
        __typename
      }
      viewsets {
        id
        name
        type
        views {
          ...EdgeView
          __typename
        }
        __typename
      }
      __typename
    }
    __typename
  }
}
)"_s;

const QString kArchiveIdeas = uR"(mutation jira_polaris_ArchivePolarisInsights($project: ID!, $containers: [ID!]) {
  archivePolarisInsights(project: $project, containers: $containers) {
    success
    errors {
      message
      __typename
    }
    __typename
  }
}
)"_s;

const QString kUnarchiveIdeas = uR"(mutation jira_polaris_UnarchivePolarisInsights($project: ID!, $containers: [ID!]) {
  unarchivePolarisInsights(project: $project, containers: $containers) {
    success
    errors {
      message
      __typename
    }
    __typename
  }
}
)"_s;

// The from / to value of a history node: one inline fragment per value kind.
QString historyValue(const QString &name)
{
    const QString in = u"                    "_s;
    return in + name + uR"( {
                        ... on GenericFieldValue {
                            displayValue
                            value
                        }
                        ... on AssigneeFieldValue {
                            displayValue
                            value
                            avatarUrl
                        }
                        ... on PriorityFieldValue {
                            displayValue
                            value
                            iconUrl
                        }
                        ... on StatusFieldValue {
                            displayValue
                            value
                            categoryId
                        }
                        ... on WorkLogFieldValue {
                            displayValue
                            value
                            worklog {
                                id
                                timeSpent
                            }
                        }
                        ... on RespondersFieldValue {
                            displayValue
                            value
                            responders {
                                ari
                                name
                                type
                                avatarUrl
                            }
                        }
)"_s + in + u"}\n"_s;
}

QString historyText()
{
    return uR"(
    query IssueHistoryQuery($issueKey: String!, $startAt: Long, $maxResults: Int, $orderBy: String) {
        viewIssue(issueKey: $issueKey) {
            history(orderBy: $orderBy, startAt: $startAt, maxResults: $maxResults) {
                isLast
                totalCount
                startIndex
                nodes {
                    fieldId
                    fieldType
                    fieldSchema {
                        type
                        customFieldType
                    }
                    timestamp
                    actor {
                        avatarUrls {
                            large
                        }
                        displayName
                        accountId
                    }
                    fieldDisplayName
)"_s + historyValue(u"from"_s) +
           historyValue(u"to"_s) + uR"(                }
            }
        }
    }
)"_s;
}

} // namespace

const Document &projectConfiguration()
{
    static const Document d = document(u"jira_polaris_ProjectQuery_reduced"_s, kProjectConfiguration,
                                       QStringList{kEdgeProjectConfigReducedGQL} + viewFragments(true));
    return d;
}

const Document &plays()
{
    static const Document d = document(u"jira_polaris_GetPlaysDataQuery"_s, kPlays, {kPlay, kPolarisComment});
    return d;
}

const Document &projectInsights()
{
    static const Document d =
        document(u"jira_polaris_GetProjectConfigInsightsQuery"_s, kProjectInsights, {kSnippetLight});
    return d;
}

const Document &ideaInsights()
{
    static const Document d = document(u"jira_polaris_ReadInsights"_s, kIdeaInsights, {kInsight, kSnippet});
    return d;
}

const Document &createView()
{
    static const Document d = document(u"jira_polaris_CreateView"_s, kCreateView, viewFragments(true));
    return d;
}

const Document &updateView()
{
    static const Document d = document(u"jira_polaris_UpdateView"_s, kUpdateView, viewFragments(false));
    return d;
}

const Document &createViewSet()
{
    static const Document d = document(u"jira_polaris_CreateViewSet"_s, kCreateViewSet);
    return d;
}

const Document &updateViewSet()
{
    static const Document d = document(u"jira_polaris_UpdateViewSet"_s, kUpdateViewSet, viewFragments(true));
    return d;
}

const Document &archiveIdeas()
{
    static const Document d = document(u"jira_polaris_ArchivePolarisInsights"_s, kArchiveIdeas);
    return d;
}

const Document &unarchiveIdeas()
{
    static const Document d = document(u"jira_polaris_UnarchivePolarisInsights"_s, kUnarchiveIdeas);
    return d;
}

const QString &issueHistory()
{
    static const QString text = historyText();
    return text;
}

QList<Document> allDocuments()
{
    return {projectConfiguration(), plays(),       projectInsights(), ideaInsights(), createView(),
            updateView(),           createViewSet(), updateViewSet(), archiveIdeas(), unarchiveIdeas(),
            Document{u"IssueHistoryQuery"_s, issueHistory()}};
}

QString sitePrefix(const QString &cloudId) { return u"ari:cloud:jira:"_s + cloudId; }

QString projectIdentifier(const QString &sitePrefix, qint64 projectId)
{
    return sitePrefix + u":project/"_s + QString::number(projectId);
}

QString ideaIdentifier(const QString &sitePrefix, const QString &ideaId) { return sitePrefix + u":issue/"_s + ideaId; }

} // namespace orvane::network::jpd_graphql
