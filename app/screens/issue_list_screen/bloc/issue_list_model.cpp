#include "app/screens/issue_list_screen/bloc/issue_list_model.h"

#include "app/app_util/common_functions.h"

#include <algorithm>
#include <utility>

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
    return valueOf(m_issues.at(index.row()), role);
}

QVariant IssueListModel::valueOf(const Issue &issue, int role) const
{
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
        const int category = valueOf(issue, StatusCategoryIdRole).toInt();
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

QList<int> IssueListModel::changedRoles(const Issue &old, bool wasSelected, bool wasChanged, const Issue &next,
                                        bool selected, bool changed) const
{
    QList<int> roles;
    if (!sameContent(old, next)) {
        for (int role = IssueKeyRole; role < IsSelectedRole; ++role)
            if (valueOf(old, role) != valueOf(next, role))
                roles.push_back(role);
        // The whole issue is what the details page is handed: any change is one.
        roles.push_back(IssueRole);
    }
    if (wasSelected != selected)
        roles.push_back(IsSelectedRole);
    if (wasChanged != changed)
        roles.push_back(IsChangedRole);
    std::sort(roles.begin(), roles.end());
    return roles;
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

void IssueListModel::setIssues(const IssueRows &issues, const std::optional<Issue> &selected,
                               const std::optional<Issue> &changed)
{
    const qsizetype oldSize = m_issues.size();
    const qsizetype newSize = issues.size();
    const int before = count();

    // The rows kept (row `i` of the old list is row `i + shift` of the new one
    // for i >= `from`) whose content or marks differ, with the roles that do.
    struct Repaint {
        int row;
        QList<int> roles;
    };
    auto keptChanges = [&](qsizetype kept, qsizetype from, qsizetype shift) {
        QList<Repaint> out;
        for (qsizetype i = 0; i < kept; ++i) {
            const qsizetype o = i < from ? i : i + shift;
            const Issue &old = m_issues.at(o);
            const Issue &next = issues.at(i);
            const bool wasSel = m_selected && *m_selected == old;
            const bool wasChg = m_changed && *m_changed == old;
            const bool isSel = selected && *selected == next;
            const bool isChg = changed && *changed == next;
            QList<int> roles = changedRoles(old, wasSel, wasChg, next, isSel, isChg);
            if (!roles.isEmpty())
                out.push_back({int(i), std::move(roles)});
        }
        return out;
    };
    auto announce = [&](const QList<Repaint> &rows) {
        for (const Repaint &r : rows)
            Q_EMIT dataChanged(index(r.row), index(r.row), r.roles);
    };
    auto samePrefix = [&](qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            if (!(m_issues.at(i) == issues.at(i)))
                return false;
        return true;
    };

    if (oldSize > 0 && newSize >= oldSize && samePrefix(oldSize)) {
        const QList<Repaint> rows = keptChanges(oldSize, oldSize, 0);
        if (newSize > oldSize)
            beginInsertRows(QModelIndex(), int(oldSize), int(newSize - 1));
        m_issues = issues;
        m_selected = selected;
        m_changed = changed;
        if (newSize > oldSize)
            endInsertRows();
        announce(rows);
    } else if (newSize == oldSize - 1 && oldSize > 0) {
        qsizetype gone = 0;
        while (gone < newSize && m_issues.at(gone) == issues.at(gone))
            ++gone;
        bool rest = true;
        for (qsizetype i = gone; i < newSize && rest; ++i)
            rest = m_issues.at(i + 1) == issues.at(i);
        if (rest) {
            const QList<Repaint> rows = keptChanges(newSize, gone, 1);
            beginRemoveRows(QModelIndex(), int(gone), int(gone));
            m_issues = issues;
            m_selected = selected;
            m_changed = changed;
            endRemoveRows();
            announce(rows);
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

void IssueListModel::appendIssues(const QList<Issue> &page, const std::optional<Issue> &selected,
                                  const std::optional<Issue> &changed)
{
    if (!page.isEmpty()) {
        beginInsertRows(QModelIndex(), count(), count() + int(page.size()) - 1);
        m_issues.append(page);
        endInsertRows();
        Q_EMIT countChanged();
    }
    moveMarks(selected, changed);
}

void IssueListModel::moveMarks(const std::optional<Issue> &selected, const std::optional<Issue> &changed)
{
    const std::optional<Issue> wasSelected = std::exchange(m_selected, selected);
    const std::optional<Issue> wasChanged = std::exchange(m_changed, changed);
    auto announce = [&](const std::optional<Issue> &issue, int role) {
        const qsizetype row = issue ? m_issues.indexOf(*issue) : -1;
        if (row >= 0)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {role});
    };
    if (!(wasSelected == selected)) {
        announce(wasSelected, IsSelectedRole);
        announce(selected, IsSelectedRole);
    }
    if (!(wasChanged == changed)) {
        announce(wasChanged, IsChangedRole);
        announce(changed, IsChangedRole);
    }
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
