#pragma once

#include "app/network/app_service/failure_words.h"

// One issue list: its JQL, the pages loaded so far, the issue selected in the
// two-pane layout, the fields it can be sorted by and, for a service-desk
// project, the project's queues with their counts.
//
// Every new query (a load, a sort, a quick search) takes a new generation;
// the answers of an older one (further pages included) are dropped, never
// shown over the newer list.

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/bloc/bloc.h"
#include "app/network/responses/issue.h"
#include "app/network/responses/issues_details_response.h"
#include "app/network/responses/jira_user.h"
#include "app/network/service_desk_responses/queue_response.h"
#include "app/screens/issue_list_screen/bloc/issue_list_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace orvane::issue_list {

using responses::issue::Issue;
using InstanceField = responses::issues_details_response::InstanceField;
using Queue = models::service_desk::Queue;
using Status = responses::issue_parts::Status;
using JiraUser = responses::jira_user::JiraUser;

// The JQL a list shows when it was given none.
QString defaultJql();

struct GetIssues {
    std::optional<QString> jql;
    QString title;
    std::optional<Queue> queue;
    bool isRefresh = false;
    bool skipHomePageSave = false;
};
struct SelectIssue {
    Issue issue;
};
struct GetMoreIssues {};
struct WatchIssue {
    Issue issue;
};
struct VoteForAnIssue {
    Issue issue;
};
struct UpdateAssignee {
    Issue issue;
    JiraUser user;
};
struct DeleteIssue {
    Issue issue;
};
struct EditIssue {
    Issue issue;
};
struct UpdateStatus {
    Issue issue;
    Status status;
};
struct UpdateIssueDetails {
    Issue issue;
};
struct CreateFilter {
    QString filterName;
};
struct UpdateIssue {
    Issue issue;
};
struct SortIssues {
    InstanceField sorter;
};
struct SearchForIssues {
    QString text;
};
// An issue of the list changed on the site: its card is read again.
struct ReadIssueAgain {
    QString keyOrId;
};
// An issue was created on the site: the list shows it when its JQL finds it.
struct ShowCreatedIssue {
    QString key;
};
using IssuesEvent = std::variant<GetIssues, SelectIssue, GetMoreIssues, WatchIssue, VoteForAnIssue, UpdateAssignee,
                                 DeleteIssue, EditIssue, UpdateStatus, UpdateIssueDetails, CreateFilter, UpdateIssue,
                                 SortIssues, SearchForIssues, ReadIssueAgain, ShowCreatedIssue>;

// The initial and the loading state.
struct IssuesInitial {
    std::optional<bool> isServiceDesk;
    std::optional<Queue> selectedQueue;
    friend bool operator==(const IssuesInitial &, const IssuesInitial &) = default;
};
struct IssuesLoaded {
    IssueRows issues;
    QList<InstanceField> sorters;
    std::optional<Issue> selectedIssue;
    std::optional<QString> message; // a translation key or Jira's text, shown once
    QList<Queue> queues;
    std::optional<Issue> changedIssue; // its change is in flight
    // The change is a watch, vote or assign whose wait the user can stop.
    bool writeWaits = false;
    bool selectedIssueUpdated = false;
    // The fields (by their system names) the change of the selected issue
    // emptied: its entry no longer carries them, which alone would read as
    // "not touched" to the view that takes the entry.
    QStringList emptied;
    bool isCreatingFilter = false;
    bool hasMore = false;
    std::optional<qint64> total; // Data Center only
    std::optional<QString> jql;
    // The keys of the issues of the loaded pages that could not be read and
    // were left out, in page order.
    QStringList unreadable;
    // A refresh of the list on screen is on its way: the list stays while it runs.
    bool refreshing = false;
    // Why the last refresh or next page failed, shown above the list that
    // stays on screen; `failedPage` when Retry asks for the next page again.
    std::optional<QString> failure;
    bool failedPage = false;

    friend bool operator==(const IssuesLoaded &a, const IssuesLoaded &b)
    {
        return a.issues == b.issues && a.selectedIssue == b.selectedIssue && a.message == b.message &&
               a.queues == b.queues && a.changedIssue == b.changedIssue && a.writeWaits == b.writeWaits && a.isCreatingFilter == b.isCreatingFilter &&
               a.unreadable == b.unreadable && a.refreshing == b.refreshing && a.failure == b.failure &&
               a.failedPage == b.failedPage;
    }
};
struct IssuesError {
    std::optional<QString> message;
    friend bool operator==(const IssuesError &, const IssuesError &) = default;
};
using IssuesState = std::variant<IssuesInitial, IssuesLoaded, IssuesError>;

class IssuesBloc : public bloc::Bloc<IssuesEvent, IssuesState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::issue_list::IssueListModel *issues READ issues CONSTANT)

public:
    explicit IssuesBloc(QObject *parent = nullptr);

    IssueListModel *issues() const { return m_model; }

    // For views. Rows are positions in `issues`; a row that is gone does nothing.
    Q_INVOKABLE void getIssues(const QVariant &jql, const QString &title, bool isRefresh, bool skipHomePageSave);
    Q_INVOKABLE void chooseQueue(int queueIndex, const QString &title);
    Q_INVOKABLE void getMoreIssues() { add(GetMoreIssues{}); }
    // Stops waiting for the search the list is loading: its late answer is
    // dropped and the list says it stopped (its Retry searches again).
    Q_INVOKABLE void cancelLoad();
    // Cancel on the wait of a watch, vote or assign: stops waiting, not the
    // write; the site is then read back.
    Q_INVOKABLE void stopWaitingForWrite();
    Q_INVOKABLE void selectIssue(int row);
    Q_INVOKABLE void watchIssue(int row);
    Q_INVOKABLE void voteForAnIssue(int row);
    Q_INVOKABLE void updateAssignee(int row, const QVariantMap &user);
    Q_INVOKABLE void deleteIssue(int row);
    Q_INVOKABLE void editIssue(int row);
    Q_INVOKABLE void updateStatus(int row, const QVariantMap &status);
    // The issue as the details page closed with it (a map as issueAt gives).
    Q_INVOKABLE void updateIssueDetails(const QVariantMap &issue);
    Q_INVOKABLE void updateIssue(const QVariantMap &issue);
    Q_INVOKABLE void createFilter(const QString &filterName) { add(CreateFilter{filterName}); }
    Q_INVOKABLE void sortIssues(int sorterIndex, bool ascending);
    Q_INVOKABLE void searchForIssues(const QString &text) { add(SearchForIssues{text}); }

    // What the handlers share (for tests and the two-pane layout).
    const std::optional<QString> &jql() const { return m_jql; }
    const IssueRows &issueList() const { return m_issues; }
    const std::optional<Issue> &selectedIssue() const { return m_selectedIssue; }
    const QList<InstanceField> &sorters() const { return m_sorters; }
    const QList<Queue> &queues() const { return m_queues; }
    bool hasMore() const { return m_hasMore; }
    qint64 startAt() const { return m_startAt; }

    static std::optional<Issue> issueFromMap(const QVariantMap &map);
    // The view that tells this list of its changes through events of its own
    // (the issue view beside it): the hub's copy of such a change is not read again.
    void setPartner(const QObject *partner) { m_partner = partner; }

Q_SIGNALS:
    // A DeleteIssue has been answered: `ok` when the site deleted the issue;
    // otherwise `message` is the error shown.
    void deleteFinished(const QString &issueKey, bool ok, const QString &message);

protected:
    QVariantMap toMap(const IssuesState &state) const override;

private:
    using Emit = bloc::Emitter<IssuesState>;

    QCoro::Task<> onGetIssues(GetIssues event, Emit emitter);
    QCoro::Task<> onSelectIssue(SelectIssue event, Emit emitter);
    QCoro::Task<> onGetMoreIssues(GetMoreIssues event, Emit emitter);
    QCoro::Task<> onWatchIssue(WatchIssue event, Emit emitter);
    QCoro::Task<> onVoteForAnIssue(VoteForAnIssue event, Emit emitter);
    QCoro::Task<> onUpdateAssignee(UpdateAssignee event, Emit emitter);
    QCoro::Task<> onDeleteIssue(DeleteIssue event, Emit emitter);
    QCoro::Task<> onEditIssue(EditIssue event, Emit emitter);
    QCoro::Task<> onUpdateStatus(UpdateStatus event, Emit emitter);
    QCoro::Task<> onUpdateIssueDetails(UpdateIssueDetails event, Emit emitter);
    QCoro::Task<> onCreateFilter(CreateFilter event, Emit emitter);
    QCoro::Task<> onUpdateIssue(UpdateIssue event, Emit emitter);
    QCoro::Task<> onSortIssues(SortIssues event, Emit emitter);
    QCoro::Task<> onSearchForIssues(SearchForIssues event, Emit emitter);
    QCoro::Task<> onReadIssueAgain(ReadIssueAgain event, Emit emitter);
    QCoro::Task<> onShowCreatedIssue(ShowCreatedIssue event, Emit emitter);
    // Where the list holds the issue with that key or id (-1: nowhere).
    qsizetype entryOf(const QString &keyOrId) const;
    void issueChanged(const orvane::IssueChange &change);

    QCoro::Task<> loadQueues(std::optional<Queue> chosen, quint64 generation);

    IssuesLoaded snapshot() const;
    // The fields of the list's copy of `issue`; null when the list has no
    // such issue or it came without fields.
    responses::issue::Fields *listedFields(const Issue &issue);
    // The list while a change of `issue` is in flight.
    IssuesLoaded busySnapshot(const Issue &issue, bool writeWaits = false) const;
    std::shared_ptr<lost_answer::WriteWait> m_writeWait; // the wait of the quick action under way
    // The list with `message` to show once.
    IssuesLoaded snapshotWithMessage(const QString &message) const;
    // Shows the refusal's message when `result` is one.
    template <class Result>
    bool showRefusal(const Result &result, const Emit &emitter) const
    {
        if (!result.isLeft())
            return false;
        emitter(snapshotWithMessage(network::failureWords(result.leftValue().message)));
        return true;
    }
    // The list after `issue` changed (telling whether it is the selected one).
    IssuesLoaded updatedSnapshot(const Issue &issue, const QStringList &emptied = {}) const;
    void applyFirstPage(const responses::issue::IssueList &page);
    void applyNextPage(const responses::issue::IssueList &page);
    // Replaces the list's entry equal to `issue` (keeping the entry's fields
    // the issue does not carry); false when it is not there.
    bool replaceEntry(const Issue &issue);
    // Gives `said` every field it lacks from `listed`.
    static void keepUnsaid(responses::issue::Fields &said, const responses::issue::Fields &listed);
    std::optional<Issue> rowIssue(int row) const;
    void syncModel();

    IssueListModel *m_model = nullptr;
    QStringList m_fields;
    QList<InstanceField> m_sorters;
    qint64 m_startAt = 0;
    QList<Queue> m_queues;
    std::optional<responses::issue_parts::Project> m_project;
    std::optional<QString> m_jql;
    std::optional<QString> m_nextPageToken;
    QString m_searchClause;
    IssueRows m_issues;
    // The page the state about to be delivered adds under the rows the model shows.
    std::optional<QList<Issue>> m_appendedPage;
    std::optional<Issue> m_selectedIssue;
    bool m_hasMore = true;
    std::optional<qint64> m_total;
    QStringList m_unreadable;
    bool m_refreshing = false;
    std::optional<QString> m_failure;
    bool m_failedPage = false;
    quint64 m_generation = 0;
    bool m_pageInFlight = false;
    // The first page of a search is on its way: a refresh then waits for it
    // instead of sending the same search again.
    bool m_firstPageInFlight = false;
    const QObject *m_partner = nullptr;
};

} // namespace orvane::issue_list

extern template class orvane::bloc::Bloc<orvane::issue_list::IssuesBloc::EventType, orvane::issue_list::IssuesBloc::StateType>;
