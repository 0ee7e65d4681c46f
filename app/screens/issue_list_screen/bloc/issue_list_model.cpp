#include "app/screens/issue_list_screen/bloc/issue_list_model.h"

#include "app/app_util/common_functions.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

using responses::issue::Fields;

namespace {

// Same issue and same fields: the row needs no repaint.
bool sameContent(const IssueListModel::Issue &a, const IssueListModel::Issue &b)
{
    return a == b && a.fields == b.fields;
}

QString avatarOf(const std::optional<responses::jira_user::AvatarUrls> &urls)
{
    if (!urls)
        return QString();
    return urls->avatar48.value_or(urls->avatar32.value_or(urls->avatar24.value_or(QString())));
}

} // namespace

IssueListModel::IssueListModel(QObject *parent) : QAbstractListModel(parent) {}

int IssueListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_issues.size());
}

QVariant IssueListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Issue &issue = m_issues.at(index.row());
    static const Fields noFields;
    const Fields &f = issue.fields ? *issue.fields : noFields;
    switch (role) {
    case Qt::DisplayRole:
    case IssueKeyRole:
        return issue.key.value_or(QString());
    case IssueIdRole:
        return issue.id.value_or(QString());
    case SummaryRole:
        return f.summary.value_or(QString());
    case IssueTypeIconRole:
        return f.issuetype ? f.issuetype->iconUrl.value_or(QString()) : QString();
    case IssueTypeNameRole:
        return f.issuetype ? f.issuetype->name.value_or(QString()) : QString();
    case PriorityIconRole:
        return f.priority ? f.priority->iconUrl.value_or(QString()) : QString();
    case DueDateRole:
        return f.duedate.value_or(QString());
    case StatusNameRole:
        return f.status ? f.status->name.value_or(QString()) : QString();
    case StatusCategoryIdRole:
        return f.status && f.status->statusCategory && f.status->statusCategory->id
                   ? int(*f.status->statusCategory->id)
                   : -1;
    case StatusBackgroundRole:
    case StatusForegroundRole: {
        const int category = data(index, StatusCategoryIdRole).toInt();
        return role == StatusBackgroundRole ? CommonFunctions::getStatusColorBackground(category)
                                            : CommonFunctions::getStatusColorForeground(category);
    }
    case ReporterAvatarRole:
        return f.reporter ? avatarOf(f.reporter->avatarUrls) : QString();
    case AssigneeAvatarRole:
        return f.assignee ? avatarOf(f.assignee->avatarUrls) : QString();
    // Invalid when the reply did not say how many: the card then shows no count
    // rather than a "0" that may be wrong.
    case AttachmentCountRole:
        return f.attachment ? QVariant(int(f.attachment->size())) : QVariant();
    case CommentCountRole:
        return f.comment && f.comment->comments ? QVariant(int(f.comment->comments->size())) : QVariant();
    case ProjectTypeKeyRole:
        return f.project ? f.project->projectTypeKey.value_or(QString()) : QString();
    case IsSelectedRole:
        return m_selected && *m_selected == issue;
    case IsChangedRole:
        return m_changed && *m_changed == issue;
    case IssueRole:
        return issueMap(issue);
    default:
        return {};
    }
}

QHash<int, QByteArray> IssueListModel::roleNames() const
{
    return {{IssueKeyRole, "issueKey"},
            {IssueIdRole, "issueId"},
            {SummaryRole, "summary"},
            {IssueTypeIconRole, "issueTypeIcon"},
            {IssueTypeNameRole, "issueTypeName"},
            {PriorityIconRole, "priorityIcon"},
            {DueDateRole, "dueDate"},
            {StatusNameRole, "statusName"},
            {StatusCategoryIdRole, "statusCategoryId"},
            {StatusBackgroundRole, "statusBackground"},
            {StatusForegroundRole, "statusForeground"},
            {ReporterAvatarRole, "reporterAvatar"},
            {AssigneeAvatarRole, "assigneeAvatar"},
            {AttachmentCountRole, "attachmentCount"},
            {CommentCountRole, "commentCount"},
            {ProjectTypeKeyRole, "projectTypeKey"},
            {IsSelectedRole, "isSelected"},
            {IsChangedRole, "isChanged"},
            {IssueRole, "issue"}};
}

bool IssueListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_hasMore && !m_loading;
}

void IssueListModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        Q_EMIT fetchMoreRequested();
}

bool IssueListModel::rowLooksSame(int row, const Issue &next, bool selected, bool changed) const
{
    const Issue &old = m_issues.at(row);
    const bool wasSelected = m_selected && *m_selected == old;
    const bool wasChanged = m_changed && *m_changed == old;
    return sameContent(old, next) && wasSelected == selected && wasChanged == changed;
}

void IssueListModel::setIssues(const QList<Issue> &issues, const std::optional<Issue> &selected,
                               const std::optional<Issue> &changed)
{
    const qsizetype oldSize = m_issues.size();
    const qsizetype newSize = issues.size();
    const int before = count();

    // Rows that keep their issue, in order, and where the first difference lies.
    auto samePrefix = [&](qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            if (!(m_issues.at(i) == issues.at(i)))
                return false;
        return true;
    };
    auto repaintChanged = [&](const QList<Issue> &next) {
        // m_issues already equals `next` by identity; flags and contents may differ.
        QList<int> rows;
        for (qsizetype i = 0; i < next.size(); ++i) {
            const bool isSel = selected && *selected == next.at(i);
            const bool isChg = changed && *changed == next.at(i);
            if (!rowLooksSame(int(i), next.at(i), isSel, isChg))
                rows.push_back(int(i));
        }
        m_issues = next;
        m_selected = selected;
        m_changed = changed;
        for (int r : rows)
            Q_EMIT dataChanged(index(r), index(r));
    };

    if (oldSize > 0 && newSize >= oldSize && samePrefix(oldSize)) {
        repaintChanged(issues.mid(0, oldSize)); // the kept rows first
        if (newSize > oldSize) {
            beginInsertRows(QModelIndex(), int(oldSize), int(newSize - 1));
            m_issues = issues;
            endInsertRows();
        }
    } else if (newSize == oldSize - 1 && oldSize > 0) {
        qsizetype gone = 0;
        while (gone < newSize && m_issues.at(gone) == issues.at(gone))
            ++gone;
        bool rest = true;
        for (qsizetype i = gone; i < newSize && rest; ++i)
            rest = m_issues.at(i + 1) == issues.at(i);
        if (rest) {
            beginRemoveRows(QModelIndex(), int(gone), int(gone));
            m_issues.removeAt(gone);
            endRemoveRows();
            repaintChanged(issues);
        } else {
            beginResetModel();
            m_issues = issues;
            m_selected = selected;
            m_changed = changed;
            endResetModel();
        }
    } else if (oldSize == 0 && newSize > 0) {
        beginInsertRows(QModelIndex(), 0, int(newSize - 1));
        m_issues = issues;
        m_selected = selected;
        m_changed = changed;
        endInsertRows();
    } else if (oldSize == 0 && newSize == 0) {
        m_selected = selected;
        m_changed = changed;
    } else {
        beginResetModel();
        m_issues = issues;
        m_selected = selected;
        m_changed = changed;
        endResetModel();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

void IssueListModel::setPaging(bool hasMore, bool loading)
{
    if (m_hasMore != hasMore) {
        m_hasMore = hasMore;
        Q_EMIT hasMoreChanged();
    }
    if (m_loading != loading) {
        m_loading = loading;
        Q_EMIT loadingChanged();
    }
}

QVariantMap IssueListModel::issueAt(int row) const
{
    if (row < 0 || row >= m_issues.size())
        return {};
    return issueMap(m_issues.at(row));
}

QVariantMap IssueListModel::issueMap(const Issue &issue)
{
    return issue.toJson().toVariant().toMap();
}

} // namespace orvane::issue_list

#include "moc_issue_list_model.cpp"
