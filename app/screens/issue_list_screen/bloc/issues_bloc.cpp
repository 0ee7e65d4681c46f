#include "app/screens/issue_list_screen/bloc/issues_bloc.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/fields/fields_api_calls.h"
#include "app/network/extensions/filters/filters_api_calls.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/jql/jql.h"
#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/network/extensions/service_desk/service_desk_api_calls.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/extensions/votes/votes_api_calls.h"
#include "app/network/extensions/watches/watches_api_calls.h"
#include "app/network/responses/issue_links.h"
#include "app/screens/issue_list_screen/data/issue_list_screen_remote_service.h"

#include <QLoggingCategory>

#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcIssueList, "orvane.issuelist")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

using network::ErrorDataModel;
using responses::issue::IssueList;
using responses::jira_user::Voter;
using responses::jira_user::Watcher;
using Service = IssueListScreenRemoteService;

QString defaultJql() { return u"assignee = currentUser() order by created"_s; }

namespace {

constexpr int kPageSize = IssueListScreenRemoteService::pageSize;

// A `T` read from a map the view hands over; absent (and logged) when the map
// does not read as one.
template <class T>
std::optional<T> fromView(const QVariantMap &map, const char *what)
{
    try {
        const json::JsonValue value = json::JsonValue::fromVariant(CommonFunctions::withIntegers(map));
        return T::fromJson(value.node());
    } catch (const std::exception &e) {
        qCWarning(lcIssueList) << "a" << what << "from the view could not be read:" << e.what();
        return std::nullopt;
    }
}

bool isCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

// The current account as a user of its site (for watcher and voter lists).
JiraUser currentSiteUser()
{
    JiraUser u;
    const auto account = network::CurrentAccount::get();
    const auto &row = AppBlocValues::currentUser();
    const QString base = account ? account->baseUrl : QString();
    const QString name = account ? account->username : QString();
    const QString accountId = account ? account->accountId : QString();
    u.self = account && account->isCloud ? base + u"/rest/api/2/user?accountId="_s + accountId
                                         : base + u"/rest/api/2/user?username="_s + name;
    u.key = row && row->key ? row->key : std::optional<QString>(name);
    u.name = name;
    u.accountId = accountId;
    if (row) {
        u.displayName = row->displayName;
        u.emailAddress = row->emailAddress;
        if (row->avatarURL) {
            responses::jira_user::AvatarUrls urls;
            urls.avatar48 = row->avatarURL;
            u.avatarUrls = urls;
        }
    }
    return u;
}

QString currentUserId()
{
    const auto account = network::CurrentAccount::get();
    if (!account)
        return QString();
    return account->isCloud ? account->accountId : account->username;
}

QVariantMap queueMap(const Queue &q)
{
    return {{u"id"_s, q.id ? QVariant(q.id.value()) : QVariant()},
            {u"name"_s, q.name.value_or(QString())},
            {u"count"_s, q.count ? QVariant(q.count.value()) : QVariant()},
            {u"isSelected"_s, q.isSelected.value_or(false)},
            {u"completeJql"_s, q.completeJql.value_or(QString())}};
}

QVariantList queueList(const QList<Queue> &queues)
{
    QVariantList out;
    for (const auto &q : queues)
        out.push_back(queueMap(q));
    return out;
}

QVariant optionalText(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

// The refusal of a quick action: what did not happen, then the site's reason in words.
QString notDone(const char *key, const QString &fallback, const QString &message)
{
    const QString action = localization::AppLocalization::current()->text(QString::fromUtf8(key), fallback);
    return network::actionFailed(action, network::failureWords(message));
}

using QuickDone = Either<ErrorDataModel, network::ApiService::NoValue>;

} // namespace

IssuesBloc::IssuesBloc(QObject *parent)
    : Bloc(IssuesInitial{}, parent), m_model(new IssueListModel(this)),
      m_fields(network::IssuesApiCalls::defaultTaskFields())
{
    on<GetIssues>(&IssuesBloc::onGetIssues);
    on<SelectIssue>(&IssuesBloc::onSelectIssue);
    on<GetMoreIssues>(&IssuesBloc::onGetMoreIssues);
    on<WatchIssue>(&IssuesBloc::onWatchIssue);
    on<VoteForAnIssue>(&IssuesBloc::onVoteForAnIssue);
    on<UpdateAssignee>(&IssuesBloc::onUpdateAssignee);
    on<DeleteIssue>(&IssuesBloc::onDeleteIssue);
    on<EditIssue>(&IssuesBloc::onEditIssue);
    on<UpdateStatus>(&IssuesBloc::onUpdateStatus);
    on<UpdateIssueDetails>(&IssuesBloc::onUpdateIssueDetails);
    on<CreateFilter>(&IssuesBloc::onCreateFilter);
    on<UpdateIssue>(&IssuesBloc::onUpdateIssue);
    on<SortIssues>(&IssuesBloc::onSortIssues);
    on<SearchForIssues>(&IssuesBloc::onSearchForIssues);
    on<ReadIssueAgain>(&IssuesBloc::onReadIssueAgain);
    on<ShowCreatedIssue>(&IssuesBloc::onShowCreatedIssue);
    connect(IssueChangeHub::instance(), &IssueChangeHub::issueChanged, this, &IssuesBloc::issueChanged);
    // The model follows every delivered list before the views hear of it.
    connect(this, &BlocBase::stateChanged, this, &IssuesBloc::syncModel);
    connect(m_model, &IssueListModel::fetchMoreRequested, this, &IssuesBloc::getMoreIssues);
    publishInitial();
}

void IssuesBloc::syncModel()
{
    const auto *loaded = std::get_if<IssuesLoaded>(&state());
    const std::optional<QList<Issue>> appended = std::exchange(m_appendedPage, std::nullopt);
    if (loaded && appended && loaded->issues.size() == m_model->count() + appended->size())
        m_model->appendIssues(*appended, loaded->selectedIssue, loaded->changedIssue);
    else if (loaded)
        m_model->setIssues(loaded->issues, loaded->selectedIssue, loaded->changedIssue);
    // Only a list on screen can grow by a page.
    m_model->setPaging(loaded && m_hasMore, m_pageInFlight);
}

IssuesLoaded IssuesBloc::snapshot() const
{
    IssuesLoaded s;
    s.issues = m_issues;
    s.sorters = m_sorters;
    s.selectedIssue = m_selectedIssue;
    s.queues = m_queues;
    s.hasMore = m_hasMore;
    s.total = m_total;
    s.jql = m_jql;
    s.unreadable = m_unreadable;
    s.refreshing = m_refreshing;
    s.failure = m_failure;
    s.failedPage = m_failedPage;
    return s;
}

responses::issue::Fields *IssuesBloc::listedFields(const Issue &issue)
{
    const qsizetype at = m_issues.indexOf(issue);
    return at >= 0 && m_issues.at(at).fields ? &*m_issues.change(at).fields : nullptr;
}

IssuesLoaded IssuesBloc::busySnapshot(const Issue &issue, bool writeWaits) const
{
    IssuesLoaded s = snapshot();
    s.changedIssue = issue;
    s.writeWaits = writeWaits;
    return s;
}

void IssuesBloc::stopWaitingForWrite()
{
    if (m_writeWait)
        m_writeWait->stop();
}

IssuesLoaded IssuesBloc::snapshotWithMessage(const QString &message) const
{
    IssuesLoaded s = snapshot();
    s.message = message;
    return s;
}

IssuesLoaded IssuesBloc::updatedSnapshot(const Issue &issue, const QStringList &emptied) const
{
    IssuesLoaded s = snapshot();
    s.selectedIssueUpdated = m_selectedIssue == issue;
    if (s.selectedIssueUpdated)
        s.emptied = emptied;
    return s;
}

void IssuesBloc::applyFirstPage(const IssueList &page)
{
    const bool cloud = isCloud();
    m_total = cloud ? std::nullopt : page.total;
    m_nextPageToken = page.nextPageToken;
    m_issues = IssueRows(page.issues);
    m_unreadable = json::skippedNames(page.skipped);
    m_selectedIssue = m_issues.isEmpty() ? std::nullopt : std::optional<Issue>(m_issues.first());
    // An issue left out still took its place in the page.
    m_hasMore = !(page.issues.size() + page.skipped.size() < kPageSize || (cloud && !page.nextPageToken));
}

void IssuesBloc::applyNextPage(const IssueList &page)
{
    const bool cloud = isCloud();
    if (!cloud)
        m_total = page.total;
    m_nextPageToken = page.nextPageToken;
    if (page.issues.size() + page.skipped.size() < kPageSize || (cloud && !page.nextPageToken))
        m_hasMore = false;
    m_issues.append(page.issues);
    m_unreadable += json::skippedNames(page.skipped);
}

bool IssuesBloc::replaceEntry(const Issue &issue)
{
    const qsizetype at = m_issues.indexOf(issue);
    if (at < 0)
        return false;
    // The issue handed over may carry fewer fields than the card was read
    // with (the issue view's issue has no comments or attachments of its own):
    // a field it says nothing about keeps the card's value.
    Issue merged = issue;
    if (merged.fields && m_issues.at(at).fields)
        keepUnsaid(*merged.fields, *m_issues.at(at).fields);
    else if (!merged.fields)
        merged.fields = m_issues.at(at).fields;
    m_issues.replace(at, std::move(merged));
    return true;
}

void IssuesBloc::keepUnsaid(responses::issue::Fields &said, const responses::issue::Fields &listed)
{
    const auto keep = [](auto &mine, const auto &theirs) {
        if (!mine)
            mine = theirs;
    };
    keep(said.resolution, listed.resolution);
    keep(said.labels, listed.labels);
    keep(said.issuelinks, listed.issuelinks);
    keep(said.assignee, listed.assignee);
    keep(said.components, listed.components);
    keep(said.subtasks, listed.subtasks);
    keep(said.reporter, listed.reporter);
    keep(said.votes, listed.votes);
    keep(said.issuetype, listed.issuetype);
    keep(said.project, listed.project);
    keep(said.watches, listed.watches);
    keep(said.summary, listed.summary);
    keep(said.duedate, listed.duedate);
    keep(said.comment, listed.comment);
    keep(said.priority, listed.priority);
    keep(said.status, listed.status);
    keep(said.attachment, listed.attachment);
}

std::optional<Issue> IssuesBloc::rowIssue(int row) const
{
    if (row < 0 || row >= m_issues.size())
        return std::nullopt;
    return m_issues.at(row);
}

void IssuesBloc::cancelLoad()
{
    if (!std::holds_alternative<IssuesInitial>(state()))
        return;
    ++m_generation;
    m_firstPageInFlight = false;
    m_pageInFlight = false;
    setState(IssuesError{localization::AppLocalization::current()->text(
        u"stoppedWaitingList"_s, u"Stopped waiting for the site. Retry to search again."_s)});
}

// ---- GetIssues ----

QCoro::Task<> IssuesBloc::onGetIssues(GetIssues event, Emit emitter)
{
    // A refresh while the list's search still runs would only ask again and
    // restart the wait: the running search answers it.
    if (event.isRefresh && m_firstPageInFlight)
        co_return;
    const quint64 generation = ++m_generation;
    m_pageInFlight = false;

    const bool isServiceDesk = m_project && m_project->projectTypeKey == u"service_desk"_s;
    Queue currentQueue;
    for (const auto &q : std::as_const(m_queues)) {
        if (q.isSelected.value_or(false)) {
            currentQueue = q;
            break;
        }
    }
    // A refresh of a list on screen keeps it (and the issue beside it) while
    // it runs and when it fails; only a list with nothing to show loads anew.
    const bool keepShown = event.isRefresh && !m_issues.isEmpty() && std::holds_alternative<IssuesLoaded>(state());
    m_failure.reset();
    m_failedPage = false;
    m_refreshing = keepShown;
    if (keepShown) {
        emitter(snapshot());
    } else {
        emitter(IssuesInitial{isServiceDesk, currentQueue});
    }

    if (!event.skipHomePageSave) {
        local_data::HomePageSelectionArgs args;
        args.title = event.title;
        args.jql = event.isRefresh ? m_jql : event.jql;
        try {
            local_data::SharedPreferenceWrapper::setHomePageSelections(u"SingleProject"_s, args);
        } catch (const std::exception &e) {
            qCWarning(lcIssueList) << "the list could not be stored as the home page:" << e.what();
        }
    }
    if (!event.isRefresh) {
        m_jql = event.jql ? event.jql : std::optional<QString>(defaultJql());
        m_queues.clear();
    }
    const std::optional<QString> projectKey = extractProject(event.jql ? *event.jql : m_jql.value_or(QString()));
    m_startAt = 0;

    // The three requests go out together.
    const QString query = m_jql.value_or(QString());
    auto pageTask = Service::getIssues(query, m_fields, std::nullopt, 0);
    std::optional<QCoro::Task<Either<ErrorDataModel, QList<InstanceField>>>> sortersTask;
    if (!event.isRefresh)
        sortersTask.emplace(network::FieldsApiCalls::fetchSorters());
    const bool wantProject = projectKey && !event.isRefresh;
    std::optional<QCoro::Task<Either<ErrorDataModel, responses::issue_parts::Project>>> projectTask;
    if (wantProject)
        projectTask.emplace(network::ProjectsApiCalls::getProjectUsingNewApiService(*projectKey));

    auto self = guard(this);
    m_firstPageInFlight = true;
    auto page = co_await std::move(pageTask);
    if (self && generation == m_generation)
        m_firstPageInFlight = false;
    std::optional<Either<ErrorDataModel, QList<InstanceField>>> sorters;
    if (sortersTask)
        sorters = co_await std::move(*sortersTask);
    std::optional<Either<ErrorDataModel, responses::issue_parts::Project>> project;
    if (projectTask)
        project = co_await std::move(*projectTask);
    if (!self || generation != m_generation)
        co_return;

    bool failed = false;
    m_refreshing = false;
    if (page.isRight()) {
        applyFirstPage(page.rightValue());
        if (event.isRefresh)
            emitter(snapshot());
    } else if (keepShown) {
        m_failure = network::failureWords(page.leftValue().message);
        emitter(snapshot());
    } else {
        failed = true;
        emitter(IssuesError{network::failureWords(page.leftValue().message)});
    }

    if (project) {
        m_project = project->isRight() ? std::optional(project->rightValue()) : std::nullopt;
        if (m_project && m_project->projectTypeKey == u"service_desk"_s) {
            co_await loadQueues(event.queue, generation);
            if (!self || generation != m_generation)
                co_return;
        }
    }

    if (!event.isRefresh) {
        if (sorters && sorters->isRight())
            m_sorters = sorters->rightValue();
        // A failed first load keeps its error in view.
        if (!failed)
            emitter(snapshot());
    }
}

QCoro::Task<> IssuesBloc::loadQueues(std::optional<Queue> chosen, quint64 generation)
{
    const QString key = m_project->key.value_or(QString());
    const QString jql = m_jql.value_or(QString());
    auto self = guard(this);
    if (isCloud()) {
        auto listed = co_await network::QueuesApiCalls::getCloudQueues(key);
        if (!self || generation != m_generation || listed.isLeft())
            co_return;
        const auto &categories = listed.rightValue().categories;
        m_queues = categories.isEmpty() ? QList<Queue>() : categories.first().queues;
        if (m_queues.isEmpty())
            co_return;
        QList<QString> ids;
        for (const auto &q : std::as_const(m_queues))
            ids.push_back(q.idText());
        auto counts = co_await network::QueuesApiCalls::getCloudQueuesCount(key, ids);
        if (!self || generation != m_generation || counts.isLeft())
            co_return;
        for (const auto &c : counts.rightValue().issueCounts) {
            for (auto &q : m_queues)
                if (q.idText() == c.queueId)
                    q = q.copyWith(c.issueCount);
        }
        if (!chosen) {
            bool any = false;
            for (auto &q : m_queues) {
                if (q.completeJql.value_or(QString()) == jql) {
                    q = q.copyWith(std::nullopt, true);
                    any = true;
                }
            }
            if (!any)
                m_queues.first() = m_queues.first().copyWith(std::nullopt, true);
        } else {
            for (auto &q : m_queues)
                if (q == *chosen)
                    q = q.copyWith(std::nullopt, true);
        }
        co_return;
    }

    auto listed = co_await network::QueuesApiCalls::getDCQueues(key);
    if (!self || generation != m_generation || listed.isLeft())
        co_return;
    m_queues = listed.rightValue().queues;
    if (!m_queues.isEmpty()) {
        auto counts = co_await network::QueuesApiCalls::getDCQueuesCount(key);
        if (!self || generation != m_generation)
            co_return;
        if (counts.isRight() && !counts.rightValue().counts.isEmpty()) {
            for (const auto &item : counts.rightValue().counts.first().items) {
                for (auto &q : m_queues) {
                    if (q.idText() != item.params.entityId.value_or(QString()))
                        continue;
                    bool ok = false;
                    const qint64 n = item.params.count.value_or(u"-1"_s).toLongLong(&ok);
                    const bool selected = !chosen && jql == q.completeJql.value_or(QString());
                    q = q.copyWith(ok ? n : -1, selected);
                }
            }
        }
        Queue all;
        all.id = -1;
        all.name = u"allTicketsQueue"_s;
        all.completeJql = u"project = "_s + network::Jql::quote(key);
        const bool allMatches = jql == u"project = "_s + key || jql == *all.completeJql ||
                                jql == u"project = '"_s + key + u"'"_s;
        all.isSelected = (!chosen || chosen->id == -1) ? allMatches : false;
        m_queues.insert(0, all);
        if (chosen && m_queues.contains(*chosen)) {
            for (auto &q : m_queues)
                if (q == *chosen)
                    q = q.copyWith(std::nullopt, true);
        }
    }
}

// ---- selection and paging ----

QCoro::Task<> IssuesBloc::onSelectIssue(SelectIssue event, Emit emitter)
{
    emitter(IssuesInitial{});
    m_selectedIssue = event.issue;
    emitter(snapshot());
    co_return;
}

QCoro::Task<> IssuesBloc::onGetMoreIssues(GetMoreIssues, Emit emitter)
{
    // A page follows the list on screen, never a list still loading.
    if (!m_hasMore || m_pageInFlight || !std::holds_alternative<IssuesLoaded>(state()))
        co_return;
    const quint64 generation = m_generation;
    m_pageInFlight = true;
    m_model->setPaging(m_hasMore, true);
    m_startAt += kPageSize;

    QString query = m_jql.value_or(defaultJql());
    for (const auto &s : std::as_const(m_sorters)) {
        if (s.chosen) {
            query = network::Jql::withSort(query, s.name.value_or(QString()), s.asc);
            break;
        }
    }
    auto self = guard(this);
    auto page = co_await Service::getIssues(query, m_fields, m_nextPageToken, m_startAt);
    if (!self || generation != m_generation)
        co_return;
    m_pageInFlight = false;
    if (page.isRight()) {
        m_failure.reset();
        m_failedPage = false;
        applyNextPage(page.rightValue());
        // The model takes the page as an insertion under the rows it shows.
        m_appendedPage = page.rightValue().issues;
    } else {
        // The page was not loaded: the list stays, says why, and the next
        // attempt asks for it again.
        m_startAt -= kPageSize;
        m_failure = network::failureWords(page.leftValue().message);
        m_failedPage = true;
    }
    emitter(snapshot());
    syncModel();
}

// ---- quick actions ----

QCoro::Task<> IssuesBloc::onWatchIssue(WatchIssue event, Emit emitter)
{
    // Cancel on a long wait stops the wait, not the write; the site is then
    // read back.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_writeWait = wait;
    emitter(busySnapshot(event.issue, true));

    const QString key = event.issue.key.value_or(QString());
    const bool watching =
        event.issue.fields && event.issue.fields->watches && event.issue.fields->watches->isWatching.value_or(false);
    auto self = guard(this);
    const QString userId = currentUserId();
    lost_answer::WriteWatch watch(u"/issue/"_s + key + u"/watchers"_s);
    IssueChangeHub::instance()->claim(key, this);
    auto writing = watching ? network::WatchesApiCalls::removeWatcher(key, userId)
                            : network::WatchesApiCalls::addWatcher(key, userId);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<QuickDone> outcome = co_await std::move(answering);
    IssueChangeHub::instance()->release(key, this);
    if (!self)
        co_return;
    if (m_writeWait == wait)
        m_writeWait.reset();
    if (!outcome)
        watch.waitStopped();
    if (!outcome || outcome->isLeft()) {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending550 = lost_answer::issueOutcomeAfterFailure(key, watch, lost_answer::Write::Watchers,
                                                                         lost_answer::watchReadBack(key, watching));
        const auto lost = co_await std::move(pending550);
        if (!self)
            co_return;
        emitter(snapshotWithMessage(
            lost ? lost->words
                 : notDone("watchNotChanged", u"The watch was not changed"_s,
                           outcome ? outcome->leftValue().message : QString())));
        co_return;
    }
    if (responses::issue::Fields *listed = listedFields(event.issue)) {
        const responses::watchers::Watches old =
            event.issue.fields && event.issue.fields->watches ? *event.issue.fields->watches
                                                              : responses::watchers::Watches{};
        Watcher me;
        static_cast<JiraUser &>(me) = currentSiteUser();
        QList<Watcher> list = old.watchers;
        const qint64 count = old.watchCount.value_or(0);
        if (watching) {
            list.removeIf([&](const Watcher &w) { return w == me; });
            listed->watches = old.copyWith(false, count - 1, list);
        } else {
            list.push_back(me);
            listed->watches = old.copyWith(true, count + 1, list);
        }
    }
    IssuesLoaded done = updatedSnapshot(event.issue);
    done.message = watching ? u"removedSuccessfully"_s : u"addedSuccessfully"_s;
    emitter(done);
}

QCoro::Task<> IssuesBloc::onVoteForAnIssue(VoteForAnIssue event, Emit emitter)
{
    // Cancel on a long wait stops the wait, not the write; the site is then
    // read back.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_writeWait = wait;
    emitter(busySnapshot(event.issue, true));

    const bool voted =
        event.issue.fields && event.issue.fields->votes && event.issue.fields->votes->hasVoted.value_or(false);
    auto self = guard(this);
    const QString key = event.issue.key.value_or(QString());
    lost_answer::WriteWatch watch(u"/issue/"_s + key + u"/votes"_s);
    IssueChangeHub::instance()->claim(key, this);
    auto writing = network::VotesApiCalls::voteUnvoteForAnIssue(voted, key);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<QuickDone> outcome = co_await std::move(answering);
    IssueChangeHub::instance()->release(key, this);
    if (!self)
        co_return;
    if (m_writeWait == wait)
        m_writeWait.reset();
    if (!outcome)
        watch.waitStopped();
    if (!outcome || outcome->isLeft()) {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending594 = lost_answer::issueOutcomeAfterFailure(key, watch, lost_answer::Write::Vote,
                                                                         lost_answer::voteReadBack(key, voted));
        const auto lost = co_await std::move(pending594);
        if (!self)
            co_return;
        if (lost) {
            emitter(snapshotWithMessage(lost->words));
            co_return;
        }
    }
    if (!outcome) {
        emitter(snapshotWithMessage(lost_answer::words(lost_answer::Write::Vote, lost_answer::Verdict::Unknown)));
        co_return;
    }
    const QuickDone &result = *outcome;
    if (showRefusal(result, emitter))
        co_return;
    if (responses::issue::Fields *listed = listedFields(event.issue)) {
        const responses::votes::Votes old =
            event.issue.fields && event.issue.fields->votes ? *event.issue.fields->votes : responses::votes::Votes{};
        Voter me;
        static_cast<JiraUser &>(me) = currentSiteUser();
        QList<Voter> list = old.voters;
        const qint64 count = old.votes.value_or(0);
        if (voted) {
            list.removeIf([&](const Voter &v) { return v == me; });
            listed->votes = old.copyWith(false, list, count - 1);
        } else {
            list.push_back(me);
            listed->votes = old.copyWith(true, list, count + 1);
        }
    }
    IssuesLoaded done = updatedSnapshot(event.issue);
    done.message = voted ? u"voteRemovedToast"_s : u"successfulVoteToast"_s;
    emitter(done);
}

QCoro::Task<> IssuesBloc::onUpdateAssignee(UpdateAssignee event, Emit emitter)
{
    // Cancel on a long wait stops the wait, not the write; the site is then
    // read back.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_writeWait = wait;
    emitter(busySnapshot(event.issue, true));
    auto self = guard(this);
    const QString key = event.issue.key.value_or(QString());
    lost_answer::WriteWatch watch(u"/issue/"_s + key + u"/assignee"_s);
    IssueChangeHub::instance()->claim(key, this);
    auto writing = network::UsersApiCalls::setIssueAssignee(event.user, key);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<QuickDone> outcome = co_await std::move(answering);
    IssueChangeHub::instance()->release(key, this);
    if (!self)
        co_return;
    if (m_writeWait == wait)
        m_writeWait.reset();
    if (!outcome)
        watch.waitStopped();
    if (!outcome || outcome->isLeft()) {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending637 = lost_answer::issueOutcomeAfterFailure(
            key, watch, lost_answer::Write::Assign,
            lost_answer::assigneeReadBack(key, event.user.accountId.value_or(QString()), event.user.name.value_or(QString())));
        const auto lost = co_await std::move(pending637);
        if (!self)
            co_return;
        emitter(snapshotWithMessage(
            lost ? lost->words
                 : notDone("assigneeNotChanged", u"The assignee was not changed"_s,
                           outcome ? outcome->leftValue().message : QString())));
        co_return;
    }
    // "Unassigned" leaves the row without an assignee.
    const bool unassigned = event.user.accountId == u"-1"_s && event.user.name == u"-1"_s;
    if (responses::issue::Fields *listed = listedFields(event.issue)) {
        if (unassigned) {
            listed->assignee.reset();
        } else {
            responses::jira_user::Assignee assignee;
            static_cast<JiraUser &>(assignee) = event.user;
            listed->assignee = assignee;
        }
    }
    IssuesLoaded done = updatedSnapshot(event.issue, unassigned ? QStringList{u"assignee"_s} : QStringList());
    emitter(done);
}

QCoro::Task<> IssuesBloc::onDeleteIssue(DeleteIssue event, Emit emitter)
{
    emitter(busySnapshot(event.issue));
    auto self = guard(this);
    const QString key = event.issue.key.value_or(QString());
    IssueChangeHub::instance()->claim(key, this);
    auto result = co_await Service::deleteIssue(key);
    IssueChangeHub::instance()->release(key, this);
    if (!self)
        co_return;
    if (showRefusal(result, emitter)) {
        Q_EMIT deleteFinished(key, false, network::failureWords(result.leftValue().message));
        co_return;
    }
    qsizetype at = m_issues.indexOf(event.issue);
    // The issue view deletes its own copy of the issue, which carries more
    // fields than the list's entry: the key names the same issue.
    for (qsizetype i = 0; at < 0 && !key.isEmpty() && i < m_issues.size(); ++i)
        if (m_issues.at(i).key == key)
            at = i;
    if (at >= 0) {
        const Issue removed = m_issues.takeAt(at);
        // The site no longer counts it; the counter must not either.
        if (m_total && *m_total > 0)
            --*m_total;
        // The details pane must not keep showing the deleted issue.
        if (m_selectedIssue == removed || m_selectedIssue == event.issue) {
            if (m_issues.isEmpty())
                m_selectedIssue.reset();
            else
                m_selectedIssue = m_issues.at(std::min(at, m_issues.size() - 1));
        }
    }
    IssuesLoaded done = snapshot();
    done.message = u"ticketDeletedSuccessfully"_s;
    emitter(done);
    Q_EMIT deleteFinished(key, true, QString());
}

QCoro::Task<> IssuesBloc::onEditIssue(EditIssue event, Emit emitter)
{
    emitter(busySnapshot(event.issue));
    const QString query = u"key in ("_s + network::Jql::quote(event.issue.key.value_or(QString())) + u")"_s;
    auto self = guard(this);
    auto page = co_await Service::getIssues(query, m_fields, std::nullopt, 0);
    if (!self)
        co_return;
    if (page.isRight() && !page.rightValue().issues.isEmpty()) {
        const Issue fresh = page.rightValue().issues.first();
        const qsizetype at = m_issues.indexOf(event.issue);
        if (at >= 0)
            m_issues.replace(at, fresh);
        if (m_selectedIssue == fresh)
            m_selectedIssue = fresh;
    }
    IssuesLoaded done = updatedSnapshot(event.issue);
    emitter(done);
}

QCoro::Task<> IssuesBloc::onUpdateStatus(UpdateStatus event, Emit emitter)
{
    emitter(busySnapshot(event.issue));
    if (responses::issue::Fields *listed = listedFields(event.issue))
        listed->status = event.status;
    IssuesLoaded done = updatedSnapshot(event.issue);
    emitter(done);
    co_return;
}

QCoro::Task<> IssuesBloc::onUpdateIssueDetails(UpdateIssueDetails event, Emit emitter)
{
    emitter(busySnapshot(event.issue));
    replaceEntry(event.issue);
    emitter(snapshot());
    co_return;
}

QCoro::Task<> IssuesBloc::onUpdateIssue(UpdateIssue event, Emit emitter)
{
    UpdateIssueDetails same{event.issue};
    co_await onUpdateIssueDetails(same, emitter);
}

QCoro::Task<> IssuesBloc::onCreateFilter(CreateFilter event, Emit emitter)
{
    IssuesLoaded busy = snapshot();
    busy.isCreatingFilter = true;
    emitter(busy);
    auto self = guard(this);
    auto result = co_await network::FiltersApiCalls::createFilter(event.filterName, m_jql.value_or(QString()));
    if (!self)
        co_return;
    IssuesLoaded done = snapshot();
    done.message = result.isRight()
                       ? u"filterCreatedSuccessfully"_s
                       : notDone("filterFailedToBeCreated", u"The filter could not be created"_s, result.leftValue().message);
    emitter(done);
}

// ---- new queries ----

QCoro::Task<> IssuesBloc::onSortIssues(SortIssues event, Emit emitter)
{
    const quint64 generation = ++m_generation;
    m_pageInFlight = false;
    m_failure.reset();
    m_failedPage = false;
    m_refreshing = false;
    emitter(IssuesInitial{});
    m_startAt = 0;
    const QString query =
        network::Jql::withSort(m_jql.value_or(defaultJql()), event.sorter.name.value_or(QString()), event.sorter.asc);
    auto self = guard(this);
    auto page = co_await Service::getIssues(query, m_fields, std::nullopt, 0);
    if (!self || generation != m_generation)
        co_return;
    if (page.isLeft()) {
        IssuesLoaded failed = snapshot();
        failed.message = network::failureWords(page.leftValue().message);
        emitter(failed);
        co_return;
    }
    for (auto &s : m_sorters) {
        if (s == event.sorter)
            s = s.copyWith(event.sorter.asc, event.sorter.chosen);
        else
            s = s.copyWith(std::nullopt, false);
    }
    applyFirstPage(page.rightValue());
    emitter(snapshot());
}

QCoro::Task<> IssuesBloc::onSearchForIssues(SearchForIssues event, Emit emitter)
{
    const quint64 generation = ++m_generation;
    m_pageInFlight = false;
    m_failure.reset();
    m_failedPage = false;
    m_refreshing = false;
    emitter(IssuesInitial{});
    const QString plain = network::Jql::withoutClause(m_jql.value_or(QString()), m_searchClause);
    m_searchClause = network::Jql::keyClause(event.text);
    m_jql = network::Jql::withClause(plain, m_searchClause);
    m_startAt = 0;
    auto self = guard(this);
    auto page = co_await Service::getIssues(*m_jql, m_fields, std::nullopt, 0);
    if (!self || generation != m_generation)
        co_return;
    if (page.isRight()) {
        applyFirstPage(page.rightValue());
        emitter(snapshot());
        co_return;
    }
    // Not a key: search the text instead.
    m_jql = network::Jql::withoutClause(*m_jql, m_searchClause);
    m_searchClause = network::Jql::textClause(event.text);
    m_jql = network::Jql::withClause(*m_jql, m_searchClause);
    auto second = co_await Service::getIssues(*m_jql, m_fields, std::nullopt, m_startAt);
    if (!self || generation != m_generation)
        co_return;
    if (second.isRight())
        applyFirstPage(second.rightValue());
    emitter(snapshot());
}

// ---- changes made anywhere ----

qsizetype IssuesBloc::entryOf(const QString &keyOrId) const
{
    for (qsizetype i = 0; i < m_issues.size(); ++i) {
        const Issue &issue = m_issues.at(i);
        if (issue.key.value_or(QString()).compare(keyOrId, Qt::CaseInsensitive) == 0 || issue.id == keyOrId)
            return i;
    }
    return -1;
}

void IssuesBloc::issueChanged(const IssueChange &change)
{
    if (!std::holds_alternative<IssuesLoaded>(state()))
        return;
    if (change.created) {
        if (IssueChangeHub::concerns(change, change.key, std::nullopt) && entryOf(change.key) < 0)
            add(ShowCreatedIssue{change.key});
        return;
    }
    const qsizetype at = entryOf(change.key);
    if (at < 0 || !IssueChangeHub::concerns(change, m_issues.at(at).key, m_issues.at(at).id))
        return;
    // This list, or the issue view paired with it, made the change and told it through its events.
    if (change.origin && (change.origin == this || change.origin == m_partner))
        return;
    if (change.removed) {
        // Gone from the site: gone from the list (the list that deleted it has already let it go).
        const Issue removed = m_issues.takeAt(at);
        if (m_total && *m_total > 0)
            --*m_total;
        if (m_selectedIssue == removed)
            m_selectedIssue = m_issues.isEmpty() ? std::nullopt : std::optional(m_issues.at(std::min(at, m_issues.size() - 1)));
        add(ReadIssueAgain{}); // delivers the list without it
        return;
    }
    add(ReadIssueAgain{change.key});
}

QCoro::Task<> IssuesBloc::onReadIssueAgain(ReadIssueAgain event, Emit emitter)
{
    if (event.keyOrId.isEmpty()) {
        emitter(snapshot());
        co_return;
    }
    const quint64 generation = m_generation;
    const QString query = u"key in ("_s + network::Jql::quote(event.keyOrId) + u")"_s;
    auto self = guard(this);
    auto page = co_await Service::getIssues(query, m_fields, std::nullopt, 0);
    if (!self || generation != m_generation || !std::holds_alternative<IssuesLoaded>(state()))
        co_return; // a new query replaced the list
    if (page.isLeft() || page.rightValue().issues.isEmpty())
        co_return;
    const qsizetype at = entryOf(event.keyOrId);
    if (at < 0)
        co_return;
    // The card is the issue as the site holds it now, read with the list's own fields.
    const Issue fresh = page.rightValue().issues.first();
    const bool selected = m_selectedIssue == m_issues.at(at);
    m_issues.replace(at, fresh);
    if (selected)
        m_selectedIssue = fresh;
    // Lists compare by their issues' keys: the passing change state makes the
    // list with the new content a state of its own.
    emitter(busySnapshot(fresh));
    emitter(snapshot());
}

QCoro::Task<> IssuesBloc::onShowCreatedIssue(ShowCreatedIssue event, Emit emitter)
{
    const quint64 generation = m_generation;
    // The list's own query, narrowed to the new issue.
    const QString jql = m_jql.value_or(defaultJql());
    const qsizetype orderAt = network::Jql::orderByPosition(jql);
    const QString where = (orderAt < 0 ? jql : jql.left(orderAt)).trimmed();
    const QString clause = u"key = "_s + network::Jql::quote(event.key);
    const QString query = where.isEmpty() ? clause : u"("_s + where + u") AND "_s + clause;
    auto self = guard(this);
    auto page = co_await Service::getIssues(query, m_fields, std::nullopt, 0);
    if (!self || generation != m_generation || !std::holds_alternative<IssuesLoaded>(state()))
        co_return;
    if (page.isLeft() || page.rightValue().issues.isEmpty() || entryOf(event.key) >= 0)
        co_return; // not one of this list's issues
    // The newest issue leads the list.
    m_issues.prepend(page.rightValue().issues.first());
    if (m_total)
        ++*m_total;
    if (!m_selectedIssue)
        m_selectedIssue = m_issues.first();
    emitter(snapshot());
}

// ---- the QML side ----

std::optional<Issue> IssuesBloc::issueFromMap(const QVariantMap &map)
{
    if (map.isEmpty())
        return std::nullopt;
    try {
        const json::JsonValue value = json::JsonValue::fromVariant(CommonFunctions::withIntegers(map));
        return Issue::fromJson(value.node());
    } catch (const std::exception &e) {
        qCWarning(lcIssueList) << "an issue from the view could not be read:" << e.what();
        return std::nullopt;
    }
}

void IssuesBloc::getIssues(const QVariant &jql, const QString &title, bool isRefresh, bool skipHomePageSave)
{
    GetIssues e;
    if (jql.isValid() && !jql.isNull())
        e.jql = jql.toString();
    e.title = title;
    e.isRefresh = isRefresh;
    e.skipHomePageSave = skipHomePageSave;
    add(e);
}

void IssuesBloc::chooseQueue(int queueIndex, const QString &title)
{
    if (queueIndex < 0 || queueIndex >= m_queues.size())
        return;
    const Queue q = m_queues.at(queueIndex);
    GetIssues e;
    e.jql = q.completeJql;
    e.queue = q;
    e.title = title;
    add(e);
}

void IssuesBloc::selectIssue(int row)
{
    if (auto issue = rowIssue(row))
        add(SelectIssue{*issue});
}

void IssuesBloc::watchIssue(int row)
{
    if (auto issue = rowIssue(row))
        add(WatchIssue{*issue});
}

void IssuesBloc::voteForAnIssue(int row)
{
    if (auto issue = rowIssue(row))
        add(VoteForAnIssue{*issue});
}

void IssuesBloc::updateAssignee(int row, const QVariantMap &user)
{
    const auto issue = rowIssue(row);
    if (!issue)
        return;
    if (auto read = fromView<JiraUser>(user, "user"))
        add(UpdateAssignee{*issue, std::move(*read)});
}

void IssuesBloc::deleteIssue(int row)
{
    if (auto issue = rowIssue(row))
        add(DeleteIssue{*issue});
}

void IssuesBloc::editIssue(int row)
{
    if (auto issue = rowIssue(row))
        add(EditIssue{*issue});
}

void IssuesBloc::updateStatus(int row, const QVariantMap &status)
{
    const auto issue = rowIssue(row);
    if (!issue)
        return;
    if (auto read = fromView<Status>(status, "status"))
        add(UpdateStatus{*issue, std::move(*read)});
}

void IssuesBloc::updateIssueDetails(const QVariantMap &issue)
{
    if (auto i = issueFromMap(issue))
        add(UpdateIssueDetails{*i});
}

void IssuesBloc::updateIssue(const QVariantMap &issue)
{
    if (auto i = issueFromMap(issue))
        add(UpdateIssue{*i});
}

void IssuesBloc::sortIssues(int sorterIndex, bool ascending)
{
    if (sorterIndex < 0 || sorterIndex >= m_sorters.size())
        return;
    add(SortIssues{m_sorters.at(sorterIndex).copyWith(ascending, true)});
}

QVariantMap IssuesBloc::toMap(const IssuesState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, IssuesInitial>) {
                return {{u"kind"_s, u"IssuesInitial"_s},
                        {u"isServiceDesk"_s, s.isServiceDesk.value_or(false)},
                        {u"selectedQueue"_s, s.selectedQueue ? QVariant(queueMap(*s.selectedQueue)) : QVariant()}};
            } else if constexpr (std::is_same_v<S, IssuesLoaded>) {
                QVariantList sorters;
                for (const auto &f : s.sorters)
                    sorters.push_back(QVariantMap{{u"id"_s, f.id.value_or(QString())},
                                                  {u"name"_s, f.name.value_or(QString())},
                                                  {u"chosen"_s, f.chosen},
                                                  {u"asc"_s, f.asc}});
                return {{u"kind"_s, u"IssuesLoaded"_s},
                        {u"issueCount"_s, int(s.issues.size())},
                        {u"selectedKey"_s, s.selectedIssue ? optionalText(s.selectedIssue->key) : QVariant()},
                        {u"changedKey"_s, s.changedIssue ? optionalText(s.changedIssue->key) : QVariant()},
                        {u"writeWaits"_s, s.writeWaits},
                        {u"message"_s, optionalText(s.message)},
                        {u"queues"_s, queueList(s.queues)},
                        {u"sorters"_s, sorters},
                        {u"isCreatingFilter"_s, s.isCreatingFilter},
                        {u"selectedIssueUpdated"_s, s.selectedIssueUpdated},
                        {u"hasMore"_s, s.hasMore},
                        {u"total"_s, s.total ? QVariant(*s.total) : QVariant()},
                        {u"jql"_s, optionalText(s.jql)},
                        {u"unreadable"_s, s.unreadable},
                        {u"refreshing"_s, s.refreshing},
                        {u"failure"_s, optionalText(s.failure)},
                        {u"failedPage"_s, s.failedPage}};
            } else {
                return {{u"kind"_s, u"IssuesError"_s}, {u"message"_s, optionalText(s.message)}};
            }
        },
        state);
}

} // namespace orvane::issue_list

#include "moc_issues_bloc.cpp"

template class orvane::bloc::Bloc<orvane::issue_list::IssuesBloc::EventType, orvane::issue_list::IssuesBloc::StateType>;
