#pragma once

// The rows of one issue list as QML reads them. The bloc hands it every list
// it shows; the model turns the change into the smallest model signal it can:
// a page appended becomes an insertion, a changed or re-selected issue a
// dataChanged of its row, a removed issue a removal, anything else a reset.

#include "app/network/responses/issue.h"
#include "app/screens/issue_list_screen/bloc/issue_rows.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::issue_list {

class IssueListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an issue list model belongs to its IssuesBloc")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IssueKeyRole = Qt::UserRole + 1,
        IssueIdRole,
        SummaryRole,
        IssueTypeIconRole,
        IssueTypeNameRole,
        PriorityIconRole,
        DueDateRole,
        StatusNameRole,
        StatusCategoryIdRole,
        StatusBackgroundRole,
        StatusForegroundRole,
        ReporterAvatarRole,
        AssigneeAvatarRole,
        AttachmentCountRole,
        CommentCountRole,
        ProjectTypeKeyRole,
        IsSelectedRole,
        IsChangedRole,
        IssueRole,
    };

    using Issue = responses::issue::Issue;

    explicit IssueListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    bool loading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    int count() const { return int(m_issues.size()); }
    const IssueRows &issues() const { return m_issues; }

    // Shows the list with its selected and in-flight issues. A row kept whose
    // content changed is announced with the roles that changed.
    void setIssues(const IssueRows &issues, const std::optional<Issue> &selected,
                   const std::optional<Issue> &changed);
    // Adds a page under the rows shown: one insertion, and no look at the
    // rows already there beyond those whose selected or in-flight mark moved.
    void appendIssues(const QList<Issue> &page, const std::optional<Issue> &selected,
                      const std::optional<Issue> &changed);
    // Whether a next page may exist, and whether one is being fetched.
    void setPaging(bool hasMore, bool loading);

    // The issue of a row as a map (what the details page is given).
    Q_INVOKABLE QVariantMap issueAt(int row) const;

    // One issue as the details page and the card read it.
    static QVariantMap issueMap(const Issue &issue);

Q_SIGNALS:
    void loadingChanged();
    void hasMoreChanged();
    void countChanged();
    // The view reached the end while another page may exist.
    void fetchMoreRequested();

private:
    QVariant valueOf(const Issue &issue, int role) const;
    // The roles whose values differ between a row's old and new issue and marks.
    QList<int> changedRoles(const Issue &old, bool wasSelected, bool wasChanged, const Issue &next, bool selected,
                            bool changed) const;
    // Moves the selected and in-flight marks, announcing the rows they left and reached.
    void moveMarks(const std::optional<Issue> &selected, const std::optional<Issue> &changed);

    IssueRows m_issues;
    std::optional<Issue> m_selected;
    std::optional<Issue> m_changed;
    bool m_hasMore = false;
    bool m_loading = false;
};

} // namespace orvane::issue_list
