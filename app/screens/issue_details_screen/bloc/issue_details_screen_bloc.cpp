#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include "app/app_localization/app_localization.h"

#include "app/network/app_service/failure_words.h"
#include "app/screens/issue_details_screen/bloc/system_fields.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/network/extensions/issue_details/issue_details_api_calls.h"
#include "app/network/extensions/issue_links/issue_links_api_calls.h"
#include "app/network/extensions/remote_links/remote_links_api_calls.h"
#include "app/network/extensions/service_desk/service_desk_api_calls.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/extensions/votes/votes_api_calls.h"
#include "app/network/extensions/watches/watches_api_calls.h"
#include "app/network/responses/issue_links.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcIssueDetails, "orvane.issue_details")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

using network::ErrorDataModel;
using responses::issue::Fields;
using responses::issue_parts::Attachment;
using responses::issue_parts::Status;
using responses::jira_user::JiraUser;
using responses::jira_user::Voter;
using responses::jira_user::Watcher;
using responses::votes::Votes;
using responses::votes::VotersResponse;
using responses::watchers::Watches;
using responses::watchers::WatchersResponse;

namespace {

bool isCloudAccount()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

QString baseUrl()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

InstanceField syntheticField(const QString &id, const QString &name)
{
    InstanceField f;
    f.id = id;
    f.name = name;
    f.schema.type = id;
    return f;
}

// Reads a model from a field value; absent when there is no value or it does
// not read as one.
template <class T, class F>
std::optional<T> readValue(const std::optional<json::JsonValue> &value, F &&read)
{
    if (!value || value->isNull())
        return std::nullopt;
    try {
        return read(value->node());
    } catch (const json::JsonError &e) {
        qCWarning(lcIssueDetails) << "unreadable field value:" << e.toString();
        return std::nullopt;
    }
}

template <class T>
std::optional<QList<T>> readList(const std::optional<json::JsonValue> &value)
{
    return readValue<QList<T>>(value, [](const json::Node &n) { return n.items(T::fromJson); });
}

// Who the current account is on its issues.
struct AccountUser {
    QString key, username, accountId, displayName, avatarUrl, email, baseUrl;
    bool cloud = false;
};

AccountUser currentAccountUser()
{
    AccountUser u;
    if (const auto account = network::CurrentAccount::get()) {
        u.baseUrl = account->baseUrl;
        u.cloud = account->isCloud;
        u.username = account->username;
        u.accountId = account->accountId;
    }
    if (const auto &row = AppBlocValues::currentUser()) {
        u.key = row->key.value_or(QString());
        if (u.username.isEmpty())
            u.username = row->username.value_or(QString());
        if (u.accountId.isEmpty())
            u.accountId = row->accountId.value_or(QString());
        u.displayName = row->displayName.value_or(QString());
        u.avatarUrl = row->avatarURL.value_or(QString());
        u.email = row->emailAddress.value_or(QString());
    }
    return u;
}

template <class U>
U userFromAccount(const AccountUser &a)
{
    U u;
    u.key = a.key;
    u.name = a.username;
    u.accountId = a.accountId;
    u.displayName = a.displayName;
    responses::jira_user::AvatarUrls avatars;
    avatars.avatar48 = a.avatarUrl;
    u.avatarUrls = avatars;
    return u;
}

Watcher watcherFromAccount(const AccountUser &a)
{
    Watcher w = userFromAccount<Watcher>(a);
    w.self = a.baseUrl + u"/rest/api/2/user?"_s +
             (a.cloud ? u"accountId="_s + a.accountId : u"username="_s + a.username);
    w.emailAddress = a.email;
    return w;
}

// The current user is matched by account id on Cloud and by user name on Data
// Center, and only by a non-empty one: Cloud bodies carry no keys or names.
bool isCurrentUser(const JiraUser &user, const AccountUser &a)
{
    if (a.cloud)
        return !a.accountId.isEmpty() && user.accountId.value_or(QString()) == a.accountId;
    return !a.username.isEmpty() && user.name.value_or(QString()) == a.username;
}

// The REST client hands a refused request on as "Bad response: status N: body";
// the user sees Jira's own message from the body and the status it came with.
ErrorDataModel jiraError(const ErrorDataModel &error)
{
    static const QRegularExpression wrapped(uR"re(^Bad response: status (\d+): (.*)$)re"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    const auto m = wrapped.match(error.message);
    if (!m.hasMatch())
        return error;
    ErrorDataModel out;
    out.statusCode = m.captured(1).toInt();
    out.message = m.captured(2);
    const auto body = json::JsonValue::parse(m.captured(2).toUtf8());
    if (body.isRight() && body.rightValue().node().isObject()) {
        try {
            const auto read = ErrorDataModel::fromJson(body.rightValue().node());
            out.message = read.message;
        } catch (const json::JsonError &) {
        }
    }
    return out;
}

// The refusal of an action of the page: what did not happen, then the site's
// reason in words (its status named where it says more than the text).
QString notDone(const char *key, const QString &fallback, const ErrorDataModel &error)
{
    const QString action = localization::AppLocalization::current()->text(QString::fromUtf8(key), fallback);
    return network::actionFailed(action, network::failureWords(error.message));
}

QString errorText(const ErrorDataModel &error)
{
    const ErrorDataModel readable = jiraError(error);
    return readable.message.isEmpty() ? QString::number(readable.statusCode) : readable.message;
}

// After a change of the issue failed: the words for what the site, read back
// at `path`, holds when the answer was lost; none when it was not.
QCoro::Task<std::optional<QString>> toldAfterLoss(QString issueKey, lost_answer::WriteWatch watch, lost_answer::Write write,
                                                  QString path, std::function<bool(const QJsonObject &)> holds)
{
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto pending198 = lost_answer::issueOutcomeAfterFailure(std::move(issueKey), std::move(watch), write,
                                                                        std::move(path), std::move(holds));
    const auto outcome = co_await std::move(pending198);
    if (!outcome)
        co_return std::nullopt;
    co_return outcome->words;
}

QString issuePath(const QString &key) { return u"/rest/api/2/issue/"_s + key; }

using WriteDone = Either<ErrorDataModel, network::ApiService::NoValue>;

// The failure a write answered with; none when the user stopped waiting.
ErrorDataModel failureOf(const std::optional<WriteDone> &outcome)
{
    return outcome && outcome->isLeft() ? outcome->leftValue() : ErrorDataModel{};
}

json::JsonValue attachmentsJson(const QList<Attachment> &list)
{
    return json::writeList(list, [](const Attachment &a) { return a.toJson(); });
}

IssueDetailsScreenBloc::RecentSink &recentSink()
{
    static IssueDetailsScreenBloc::RecentSink sink;
    return sink;
}

} // namespace

void IssueDetailsScreenBloc::setRecentSinkForTests(RecentSink sink)
{
    recentSink() = std::move(sink);
}

IssueDetailsScreenBloc::IssueDetailsScreenBloc(QObject *parent)
    : Bloc(IssueDetailsScreenLoading{}, parent), m_fieldsOrder(defaultFieldsOrder()), m_sections(this)
{
    m_issue.fields = Fields();
    using bloc::Transformer;
    on(&IssueDetailsScreenBloc::onLoadDetails, Transformer::Restartable);
    on(&IssueDetailsScreenBloc::onVote);
    on(&IssueDetailsScreenBloc::onDeleteIssueLink);
    on(&IssueDetailsScreenBloc::onUpdateIssueLinkStatus);
    on(&IssueDetailsScreenBloc::onUpdateEpicIssueLinkStatus);
    on(&IssueDetailsScreenBloc::onUpdateParentStatus);
    on(&IssueDetailsScreenBloc::onUpdateAssignee);
    on(&IssueDetailsScreenBloc::onUpdateWatch);
    on(&IssueDetailsScreenBloc::onUpdateLogwork);
    on(&IssueDetailsScreenBloc::onUpdateWatchers);
    on(&IssueDetailsScreenBloc::onUpdateStatus);
    on(&IssueDetailsScreenBloc::onDeleteAttachment);
    on(&IssueDetailsScreenBloc::onUpdateAttachment);
    on(&IssueDetailsScreenBloc::onUpdateAttachments);
    on(&IssueDetailsScreenBloc::onUpdateIssue);
    on(&IssueDetailsScreenBloc::onUpdateComments);
    on(&IssueDetailsScreenBloc::onUpdateCustomerRequest);
    on(&IssueDetailsScreenBloc::onReadIssueAgain, Transformer::Restartable);
    connect(this, &BlocBase::stateChanged, this, &IssueDetailsScreenBloc::syncLoadingRow);
    connect(IssueChangeHub::instance(), &IssueChangeHub::issueChanged, this, &IssueDetailsScreenBloc::issueChanged);
    publishInitial();
}

const QStringList &IssueDetailsScreenBloc::defaultFieldsOrder()
{
    static const QStringList order{
        u"summary"_s,   u"decision"_s,      u"status"_s,         u"description"_s,      u"parent"_s,
        u"slas"_s,      u"project"_s,       u"issuetype"_s,      u"priority"_s,         u"assignee"_s,
        u"reporter"_s,  u"duedate"_s,       u"attachment"_s,     u"subtasks"_s,         u"watches"_s,
        u"votes"_s,     u"related_articles"_s, u"timetracking"_s, u"issuelinks"_s,      u"created"_s,
        u"updated"_s,   u"resolutiondate"_s, u"resolution"_s,    u"issues_in_epic"_s,
    };
    return order;
}

QStringList IssueDetailsScreenBloc::mergeFieldOrder(const QStringList &serverOrder)
{
    QStringList out = defaultFieldsOrder();
    for (const QString &id : serverOrder)
        if (!out.contains(id))
            out.push_back(id);
    return out;
}

local_data::RecentlyViewed IssueDetailsScreenBloc::recentEntry(const Issue &issue, const QString &base,
                                                               std::optional<qint64> userId, qint64 nowMs)
{
    local_data::RecentlyViewed r;
    const Fields fields = issue.fields.value_or(Fields());
    r.currentClickTimesStamp = nowMs;
    r.itemURL = base + u"/browse/"_s + issue.key.value_or(QString());
    r.itemIconURL = fields.issuetype ? fields.issuetype->iconUrl : std::nullopt;
    r.itemType = u"issue"_s;
    r.itemKeys = issue.key.value_or(QString());
    r.itemName = local_data::RecentlyViewed::issueName(fields.summary.value_or(QString()));
    r.projectType = fields.project ? fields.project->projectTypeKey : std::nullopt;
    r.userID = userId;
    return r;
}

// --- views ---

std::optional<Issue> IssueDetailsScreenBloc::issueFromMap(const QVariantMap &map)
{
    const json::JsonValue value = json::JsonValue::fromVariant(CommonFunctions::withIntegers(map));
    try {
        return Issue::fromJson(value.node());
    } catch (const json::JsonError &e) {
        qCWarning(lcIssueDetails) << "the issue to show does not read:" << e.toString();
    }
    // Keep what identifies the issue, so the load can still ask for it.
    if (!map.value(u"key"_s).toString().isEmpty() || !map.value(u"id"_s).toString().isEmpty()) {
        Issue issue;
        if (const QString key = map.value(u"key"_s).toString(); !key.isEmpty())
            issue.key = key;
        if (const QString id = map.value(u"id"_s).toString(); !id.isEmpty())
            issue.id = id;
        return issue;
    }
    return std::nullopt;
}

QVariantMap IssueDetailsScreenBloc::issueMap(const Issue &issue)
{
    return issue.toJson().toVariant().toMap();
}

void IssueDetailsScreenBloc::loadDetails(const QVariantMap &issue, bool isRefresh)
{
    if (auto read = issueFromMap(issue))
        add(LoadDetails{std::move(*read), isRefresh});
}

void IssueDetailsScreenBloc::updateIssue(const QVariantMap &issue)
{
    if (auto read = issueFromMap(issue))
        add(UpdateIssue{std::move(*read), {}});
}

void IssueDetailsScreenBloc::updateComments(int commentsCount)
{
    add(UpdateComments{commentsCount});
}

QVariant IssueDetailsScreenBloc::fieldValue(const QString &fieldId) const
{
    if (!m_details)
        return {};
    for (const auto &f : std::as_const(m_details->instanceFields))
        if (f.id == fieldId)
            return f.value ? f.value->toVariant() : QVariant();
    return {};
}

QVariantMap IssueDetailsScreenBloc::issueDetailsResponseMap() const
{
    return m_details ? m_details->toVariantMap() : QVariantMap();
}

void IssueDetailsScreenBloc::setShowOnboardingTips()
{
    local_data::SharedPreferenceWrapper::setShowQuorrelOnboardingTips();
}

QVariantMap IssueDetailsScreenBloc::toMap(const IssueDetailsState &state) const
{
    if (std::holds_alternative<IssueDetailsScreenLoading>(state))
        return {{u"kind"_s, u"loading"_s}};
    if (const auto *error = std::get_if<IssueDetailsError>(&state))
        return {{u"kind"_s, u"error"_s}, {u"statusCode"_s, error->statusCode}, {u"message"_s, error->message}};
    const auto &s = std::get<IssueDetailsLoaded>(state);
    const Fields fields = s.issue.fields.value_or(Fields());
    const auto text = [](const std::optional<QString> &t) { return t.value_or(QString()); };
    return {
        {u"kind"_s, u"loaded"_s},
        {u"commentsCount"_s, s.commentsCount},
        {u"fieldLoadingId"_s, s.fieldLoading ? QVariant(text(s.fieldLoading->id)) : QVariant()},
        {u"issue"_s, issueMap(s.issue)},
        {u"issueKey"_s, text(s.issue.key)},
        {u"issueTypeId"_s, fields.issuetype ? text(fields.issuetype->id) : QString()},
        {u"projectId"_s, fields.project ? text(fields.project->id) : QString()},
        {u"projectTypeKey"_s, fields.project ? text(fields.project->projectTypeKey) : QString()},
        {u"isIssueUpdated"_s, s.isIssueUpdated},
        {u"errorMessage"_s, s.errorMessage ? QVariant(*s.errorMessage) : QVariant()},
        {u"showLoader"_s, s.showLoader},
        {u"showOnboardingTips"_s, s.showOnboardingTips},
        {u"isServiceDesk"_s, s.isServiceDesk},
        {u"writesWaiting"_s, s.writesWaiting},
    };
}

bool IssueDetailsScreenBloc::hasLoaded() const
{
    return std::holds_alternative<IssueDetailsLoaded>(state());
}

bool IssueDetailsScreenBloc::showsIssue(const QString &key) const
{
    return hasLoaded() && m_issue.key.value_or(QString()) == key;
}

void IssueDetailsScreenBloc::setRemoteLinks(QList<responses::remote_link::RemoteLink> links)
{
    if (links == m_remoteLinks)
        return;
    m_remoteLinks = std::move(links);
    Q_EMIT remoteLinksChanged();
}

QVariantList IssueDetailsScreenBloc::remoteLinkRows(const QList<responses::remote_link::RemoteLink> &links)
{
    QVariantList rows;
    for (const auto &link : links) {
        // Only a web address opens from the section; another scheme is not offered.
        if (!network::RemoteLinksApiCalls::isValidLinkUrl(link.url))
            continue;
        QVariantMap row;
        row.insert(u"id"_s, link.id ? QString::number(*link.id) : QString());
        row.insert(u"title"_s, link.title.trimmed().isEmpty() ? link.url : link.title);
        row.insert(u"url"_s, link.url);
        row.insert(u"summary"_s, link.summary.value_or(QString()));
        rows.push_back(row);
    }
    return rows;
}

void IssueDetailsScreenBloc::syncLoadingRow()
{
    const auto *loaded = std::get_if<IssueDetailsLoaded>(&state());
    m_sections.setFieldLoading(loaded ? loaded->fieldLoading : std::nullopt);
}

// --- load ---

void IssueDetailsScreenBloc::cancelLoad()
{
    if (!std::holds_alternative<IssueDetailsScreenLoading>(state()))
        return;
    ++m_loadGeneration;
    IssueDetailsError stopped;
    stopped.statusCode = 0;
    stopped.message = localization::AppLocalization::current()->text(
        u"stoppedWaiting"_s, u"Stopped waiting. Nothing was changed on this page."_s);
    setState(stopped);
}

QCoro::Task<> IssueDetailsScreenBloc::onLoadDetails(LoadDetails event, Emitter emitter)
{
    m_showOnboardingTips = local_data::SharedPreferenceWrapper::getShowQuorrelOnboardingTips();
    const quint64 generation = ++m_loadGeneration;
    emitter(IssueDetailsScreenLoading{});
    m_sections.reset({});
    ++m_sectionsList;
    m_details.reset();
    // The summary shown until now: a refresh that reads a new one renames the recent row.
    const std::optional<QString> shownSummary =
        m_issue.key == event.issue.key && m_issue.fields ? m_issue.fields->summary
                                                          : (event.issue.fields ? event.issue.fields->summary : std::nullopt);
    // The waits of writes to the issue shown before are not offered with this
    // one (the writes go on; their issue's views hear of them).
    if (m_issue.key != event.issue.key)
        m_writeWaits.clear();
    m_issue = std::move(event.issue);
    if (!m_issue.fields)
        m_issue.fields = Fields();
    const QString key = m_issue.key.value_or(QString());

    // The four calls run side by side; their answers are applied in this order.
    auto sortingCall = network::IssueDetailsApiCalls::getIssueSorting(key);
    auto issueCall = network::IssueDetailsApiCalls::getIssueDetails(key);
    auto watchersCall = network::WatchesApiCalls::fetchWatchers(key);
    auto votersCall = network::VotesApiCalls::getIssueVoters(key);
    auto remoteLinksCall = network::RemoteLinksApiCalls::getRemoteLinks(key);
    setRemoteLinks({}); // the links of the issue shown before are not this one's

    auto self = guard(this);
    auto sorting = co_await std::move(sortingCall);
    if (!self)
        co_return;
    auto details = co_await std::move(issueCall);
    if (!self)
        co_return;
    auto watchers = co_await std::move(watchersCall);
    if (!self)
        co_return;
    auto voters = co_await std::move(votersCall);
    if (!self)
        co_return;
    auto remoteLinks = co_await std::move(remoteLinksCall);
    if (!self || emitter.isDone() || generation != m_loadGeneration)
        co_return; // superseded or cancelled: a later load owns the data now

    m_fieldsOrder = sorting.isRight() ? mergeFieldOrder(sorting.rightValue().data) : defaultFieldsOrder();
    m_votersResponse = voters.isRight() ? std::optional(voters.rightValue()) : std::nullopt;
    m_watchersResponse = watchers.isRight() ? std::optional(watchers.rightValue()) : std::nullopt;
    if (remoteLinks.isRight())
        setRemoteLinks(remoteLinks.rightValue());
    else
        qCInfo(lcIssueDetails) << "the web links were not read:" << remoteLinks.leftValue().message;

    if (details.isLeft()) {
        const ErrorDataModel error = jiraError(details.leftValue());
        IssueDetailsError failed;
        failed.statusCode = error.statusCode;
        // In words: a time-out reads as one, never as "Operation canceled".
        failed.message = network::failureWords(error.message);
        emitter(failed);
        co_return;
    }
    m_details = std::make_shared<IssuesDetailsResponse>(details.rightValue());
    // An issue opened by its key alone (a link, a notification) learns its id
    // here: transitions and the other calls by id need it.
    if (!m_issue.id || m_issue.id->isEmpty())
        m_issue.id = m_details->id;
    buildSections();
    emitter(loadedState());

    if (event.isRefresh && m_issue.fields->summary != shownSummary)
        renameRecent(key, m_issue.fields->summary);
    // Recorded only for a first load that showed the issue.
    if (!event.isRefresh) {
        auto entry = recentEntry(m_issue, baseUrl(), AppBlocValues::currentUserId(), QDateTime::currentMSecsSinceEpoch());
        if (recentSink())
            recentSink()(std::move(entry));
        else
            AppBloc::addRecentItemToDatabase(std::move(entry));
    }
}

void IssueDetailsScreenBloc::buildSections()
{
    m_sections.reset(buildSectionList(m_details, m_fieldsOrder, isCloudAccount(), *m_issue.fields, m_votersResponse,
                                      m_watchersResponse, m_commentsCount));
}

QList<IssueFieldsWidget> IssueDetailsScreenBloc::buildSectionList(
    const std::shared_ptr<IssuesDetailsResponse> &detailsResponse, QStringList &fieldsOrder, bool cloud, Fields &fields,
    const std::optional<VotersResponse> &votersResponse, const std::optional<WatchersResponse> &watchersResponse,
    int &commentsCount)
{
    IssuesDetailsResponse &details = *detailsResponse;
    const auto firstBySystem = [&](const char *system) -> std::optional<json::JsonValue> {
        for (const auto &f : std::as_const(details.instanceFields))
            if (f.schema.system == QLatin1String(system))
                return f.value;
        return std::nullopt;
    };

    fields.issuetype = readValue<responses::issue_parts::IssueType>(firstBySystem("issuetype"),
                                                                   responses::issue_parts::IssueType::fromJson)
                           .value_or(responses::issue_parts::IssueType());
    if (fields.issuetype->name.value_or(QString()).toLower() == u"epic"_s)
        details.instanceFields.push_back(syntheticField(u"issues_in_epic"_s, u"Issues in Epic"_s));
    fields.project = readValue<responses::issue_parts::Project>(firstBySystem("project"),
                                                               responses::issue_parts::Project::fromJson)
                         .value_or(responses::issue_parts::Project());
    if (fields.project->projectTypeKey == u"service_desk"_s) {
        details.instanceFields.insert(0, syntheticField(u"related_articles"_s, u"Related Articles"_s));
        details.instanceFields.insert(0, syntheticField(u"slas"_s, u"SLAs"_s));
    }

    const auto shared = std::shared_ptr<const IssuesDetailsResponse>(detailsResponse);
    QList<IssueFieldsWidget> sections;
    for (const auto &entry : std::as_const(details.instanceFields)) {
        InstanceField field = entry;
        completeSystemField(field);
        if (field.schema.type == u"sd-customerrequesttype"_s)
            fieldsOrder.push_back(u"customfield_"_s + QString::number(field.schema.customId.value_or(0)));
        const QString system = field.schema.system.value_or(QString());
        if (system == u"assignee"_s) {
            fields.assignee = readValue<responses::jira_user::Assignee>(field.value, responses::jira_user::Assignee::fromJson);
            if (!fields.assignee) {
                responses::jira_user::Assignee unassigned;
                static_cast<JiraUser &>(unassigned) = JiraUser::empty();
                fields.assignee = unassigned;
            }
        } else if (system == u"summary"_s) {
            fields.summary = field.value && field.value->node().isText() ? std::optional(field.value->node().toText())
                                                                         : std::nullopt;
        } else if (system == u"comment"_s) {
            const auto count = readValue<qsizetype>(field.value, [](const json::Node &n) {
                return n.optList("comments", [](const json::Node &) { return 0; }).value_or(QList<int>()).size();
            });
            commentsCount = int(count.value_or(0));
        } else if (system == u"votes"_s) {
            if (votersResponse)
                field.value = votersResponse->toJson();
            fields.votes = readValue<Votes>(field.value, Votes::fromJson);
        } else if (system == u"reporter"_s) {
            fields.reporter = readValue<responses::jira_user::Reporter>(field.value, responses::jira_user::Reporter::fromJson);
        } else if (system == u"watches"_s) {
            if (watchersResponse)
                field.value = watchersResponse->toJson();
            fields.watches = readValue<Watches>(field.value, Watches::fromJson);
        }

        const qsizetype at = fieldsOrder.indexOf(field.id.value_or(QString()));
        qint64 position = at;
        if (at < 0) {
            if (!cloud)
                continue; // Data Center shows only the configured fields
            position = fieldsOrder.size();
        }
        field.order = position;
        sections.push_back(IssueFieldsWidget::forField(std::move(field), shared));
    }
    std::stable_sort(sections.begin(), sections.end(), [](const IssueFieldsWidget &a, const IssueFieldsWidget &b) {
        return a.field.order.value_or(0) < b.field.order.value_or(0);
    });
    return sections;
}

std::shared_ptr<lost_answer::WriteWait> IssueDetailsScreenBloc::beginWriteWait()
{
    auto wait = std::make_shared<lost_answer::WriteWait>();
    m_writeWaits.push_back(wait);
    return wait;
}

void IssueDetailsScreenBloc::endWriteWait(const std::shared_ptr<lost_answer::WriteWait> &wait,
                                          lost_answer::WriteWatch &watch, bool answered)
{
    m_writeWaits.removeAll(wait);
    if (!answered)
        watch.waitStopped();
}

void IssueDetailsScreenBloc::stopWaitingForWrites()
{
    // A copy: a stop resumes its write's handler, which leaves the list.
    const auto waits = m_writeWaits;
    for (const auto &wait : waits)
        wait->stop();
}

IssueDetailsLoaded IssueDetailsScreenBloc::loadedState(std::optional<InstanceField> fieldLoading, bool isIssueUpdated,
                                                       std::optional<QString> errorMessage, bool showLoader) const
{
    IssueDetailsLoaded s;
    s.sectionsList = m_sectionsList;
    s.commentsCount = m_commentsCount;
    s.fieldLoading = std::move(fieldLoading);
    s.issue = m_issue;
    s.issueDetailsResponse = m_details;
    s.isIssueUpdated = isIssueUpdated;
    s.errorMessage = std::move(errorMessage);
    s.showLoader = showLoader;
    s.showOnboardingTips = m_showOnboardingTips;
    s.writesWaiting = int(m_writeWaits.size());
    const auto &project = m_issue.fields ? m_issue.fields->project : std::nullopt;
    s.isServiceDesk = project && project->projectTypeKey == u"service_desk"_s;
    return s;
}

// --- helpers of the changes ---

qsizetype IssueDetailsScreenBloc::detailsIndex(const QString &systemKey) const
{
    if (!m_details)
        return -1;
    for (qsizetype i = 0; i < m_details->instanceFields.size(); ++i)
        if (m_details->instanceFields.at(i).schema.system == systemKey)
            return i;
    return -1;
}

qsizetype IssueDetailsScreenBloc::detailsIndexOf(const InstanceField &field) const
{
    return m_details ? m_details->instanceFields.indexOf(field) : -1;
}

std::optional<InstanceField> IssueDetailsScreenBloc::detailsField(const QString &systemKey) const
{
    const qsizetype i = detailsIndex(systemKey);
    return i < 0 ? std::nullopt : std::optional(m_details->instanceFields.at(i));
}

qsizetype IssueDetailsScreenBloc::sectionIndex(const QString &systemKey) const
{
    const auto &list = m_sections.sections();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).field.schema.system == systemKey)
            return i;
    return -1;
}

qsizetype IssueDetailsScreenBloc::sectionIndexOf(const InstanceField &field) const
{
    const auto &list = m_sections.sections();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).field == field)
            return i;
    return -1;
}

std::optional<InstanceField> IssueDetailsScreenBloc::replaceDetailsValue(qsizetype index, json::JsonValue value)
{
    if (!m_details || index < 0 || index >= m_details->instanceFields.size())
        return std::nullopt;
    InstanceField &entry = m_details->instanceFields[index];
    entry.value = std::move(value);
    return entry;
}

void IssueDetailsScreenBloc::replaceSectionOf(const InstanceField &oldField, const InstanceField &newField)
{
    const qsizetype row = sectionIndexOf(oldField);
    if (row < 0)
        return;
    InstanceField field = newField;
    field.order = m_sections.sections().at(row).field.order;
    m_sections.replace(row, IssueFieldsWidget::forField(std::move(field)));
}

void IssueDetailsScreenBloc::replaceSectionBySystem(const QString &systemKey, const InstanceField &newField)
{
    const qsizetype row = sectionIndex(systemKey);
    if (row < 0)
        return;
    InstanceField field = newField;
    field.order = m_sections.sections().at(row).field.order;
    m_sections.replace(row, IssueFieldsWidget::forField(std::move(field)));
}

bool IssueDetailsScreenBloc::replaceFieldAndSection(const InstanceField &field, json::JsonValue value)
{
    const qsizetype at = detailsIndexOf(field);
    if (at < 0)
        return false;
    const auto copy = replaceDetailsValue(at, std::move(value));
    replaceSectionOf(field, *copy);
    return true;
}

// --- changes ---

QCoro::Task<> IssueDetailsScreenBloc::onVote(VoteFieldRequest, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    const auto votesField = detailsField(u"votes"_s);
    const auto wait = beginWriteWait();
    emitter(loadedState(votesField));
    const bool hasVoted = m_votersResponse && m_votersResponse->hasVoted.value_or(false);
    const QString key = m_issue.key.value_or(QString());
    auto self = guard(this);
    lost_answer::WriteWatch watch(u"/issue/"_s + key + u"/votes"_s);
    IssueChangeHub::instance()->claim(key, this);
    auto writing = network::VotesApiCalls::voteUnvoteForAnIssue(hasVoted, key);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<WriteDone> result = co_await std::move(answering);
    IssueChangeHub::instance()->release(key, this);
    if (!self)
        co_return;
    endWriteWait(wait, watch, result.has_value());
    if (!showsIssue(key))
        co_return; // the view shows another issue now, or loads it again
    if (!result || result->isLeft()) {
        emitter(loadedState(votesField));
        const auto back = lost_answer::voteReadBack(key, hasVoted);
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto telling = toldAfterLoss(key, watch, lost_answer::Write::Vote, back.path, back.holds);
        const auto told = co_await std::move(telling);
        if (!self || !showsIssue(key))
            co_return;
        emitter(loadedState(std::nullopt, false,
                            told.value_or(network::voteNotChanged(network::failureWords(failureOf(result).message)))));
        co_return;
    }
    const AccountUser me = currentAccountUser();
    QList<Voter> voters = m_votersResponse ? m_votersResponse->voters : QList<Voter>();
    if (hasVoted)
        voters.removeIf([&](const Voter &v) { return isCurrentUser(v, me); });
    else
        voters.push_back(userFromAccount<Voter>(me));
    const Votes old = m_issue.fields->votes.value_or(Votes());
    const qint64 count = old.votes.value_or(0) + (hasVoted ? -1 : 1);
    m_issue.fields->votes = old.copyWith(!hasVoted, voters, count);
    if (m_votersResponse)
        m_votersResponse = m_votersResponse->copyWith(!hasVoted, voters, count);
    const auto current = detailsField(u"votes"_s);
    if (current) {
        const json::JsonValue value = m_votersResponse ? m_votersResponse->toJson() : m_issue.fields->votes->toJson();
        const auto copy = replaceDetailsValue(detailsIndex(u"votes"_s), value);
        replaceSectionOf(*current, *copy);
    }
    emitter(loadedState(std::nullopt, true));
}

QCoro::Task<> IssueDetailsScreenBloc::onDeleteIssueLink(DeleteIssueLink event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    const auto wait = beginWriteWait();
    emitter(loadedState(event.field));
    auto self = guard(this);
    const QString key = m_issue.key.value_or(QString());
    lost_answer::WriteWatch watch(u"/issueLink/"_s + event.linkId);
    auto writing = network::IssueLinksApiCalls::deleteIssueLink(event.linkId);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<WriteDone> result = co_await std::move(answering);
    if (!self)
        co_return;
    endWriteWait(wait, watch, result.has_value());
    if (!showsIssue(key))
        co_return; // the view shows another issue now, or loads it again
    if (!result || result->isLeft()) {
        emitter(loadedState(event.field));
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<bool(const QJsonObject &)> gone = [id = event.linkId](const QJsonObject &issue) {
            return !lost_answer::issueListHoldsId(issue, u"issuelinks"_s, id);
        };
        auto telling = toldAfterLoss(key, watch, lost_answer::Write::LinkDelete, issuePath(key) + u"?fields=issuelinks"_s,
                                     std::move(gone));
        const auto told = co_await std::move(telling);
        if (!self || !showsIssue(key))
            co_return;
        emitter(loadedState(std::nullopt, false,
                            told.value_or(notDone("linkNotDeleted", u"The link was not deleted"_s, failureOf(result)))));
        co_return;
    }
    const qsizetype at = detailsIndexOf(event.field);
    if (at >= 0) {
        using responses::issue_links::IssueLinks;
        auto links = readList<IssueLinks>(m_details->instanceFields.at(at).value).value_or(QList<IssueLinks>());
        links.removeIf([&](const IssueLinks &l) { return l.id.value_or(QString()) == event.linkId; });
        replaceFieldAndSection(event.field, json::writeList(links, [](const IssueLinks &l) { return l.toJson(); }));
    }
    emitter(loadedState());
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateIssueLinkStatus(UpdateIssueLinkStatus event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    emitter(loadedState(event.field));
    const qsizetype at = detailsIndexOf(event.field);
    if (at >= 0) {
        using responses::issue_links::IssueLinks;
        auto links = readList<IssueLinks>(m_details->instanceFields.at(at).value).value_or(QList<IssueLinks>());
        bool found = false;
        for (auto &l : links) {
            if (l.id.value_or(QString()) != event.linkId)
                continue;
            if (l.inwardIssue)
                l.inwardIssue->fields.status = event.status;
            else if (l.outwardIssue)
                l.outwardIssue->fields.status = event.status;
            found = l.inwardIssue || l.outwardIssue;
            break;
        }
        if (found)
            replaceFieldAndSection(event.field, json::writeList(links, [](const IssueLinks &l) { return l.toJson(); }));
    }
    emitter(loadedState());
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateEpicIssueLinkStatus(UpdateEpicIssueLinkStatus event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    emitter(loadedState(event.field));
    const qsizetype at = detailsIndexOf(event.field);
    if (at >= 0) {
        auto issues = readList<Issue>(m_details->instanceFields.at(at).value).value_or(QList<Issue>());
        const auto child = std::find_if(issues.begin(), issues.end(),
                                        [&](const Issue &i) { return i.id.value_or(u"0"_s) == event.issueId; });
        if (child != issues.end()) {
            if (!child->fields)
                child->fields = Fields();
            child->fields->status = event.status;
            replaceFieldAndSection(event.field, json::writeList(issues, [](const Issue &i) { return i.toJson(); }));
        }
    }
    emitter(loadedState());
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateParentStatus(UpdateParentStatus event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    emitter(loadedState(event.field));
    const qsizetype at = detailsIndexOf(event.field);
    if (at >= 0) {
        if (auto parent = readValue<Issue>(m_details->instanceFields.at(at).value, Issue::fromJson)) {
            if (!parent->fields)
                parent->fields = Fields();
            parent->fields->status = event.status;
            replaceFieldAndSection(event.field, parent->toJson());
        }
    }
    emitter(loadedState());
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateAssignee(UpdateAssignee event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    const auto wait = beginWriteWait();
    const auto busy = detailsField(u"assignee"_s);
    emitter(loadedState(busy));
    auto self = guard(this);
    const QString key = m_issue.key.value_or(QString());
    lost_answer::WriteWatch watch(u"/issue/"_s + key + u"/assignee"_s);
    IssueChangeHub::instance()->claim(key, this);
    auto writing = network::UsersApiCalls::setIssueAssignee(event.assignee, key);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<WriteDone> result = co_await std::move(answering);
    IssueChangeHub::instance()->release(key, this);
    if (!self)
        co_return;
    endWriteWait(wait, watch, result.has_value());
    if (!showsIssue(key))
        co_return; // the view shows another issue now, or loads it again
    if (!result || result->isLeft()) {
        emitter(loadedState(busy));
        const auto back = lost_answer::assigneeReadBack(key, event.assignee.accountId.value_or(QString()),
                                                        event.assignee.name.value_or(QString()));
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto telling = toldAfterLoss(key, watch, lost_answer::Write::Assign, back.path, back.holds);
        const auto told = co_await std::move(telling);
        if (!self || !showsIssue(key))
            co_return;
        emitter(loadedState(std::nullopt, false,
                            told.value_or(notDone("assigneeNotChanged", u"The assignee was not changed"_s, failureOf(result)))));
        co_return;
    }
    if (const auto old = detailsField(u"assignee"_s)) {
        const auto copy = replaceDetailsValue(detailsIndex(u"assignee"_s), event.assignee.toJson());
        replaceSectionOf(*old, *copy);
    }
    responses::jira_user::Assignee assignee;
    static_cast<JiraUser &>(assignee) = event.assignee;
    m_issue.fields->assignee = assignee;
    emitter(loadedState(std::nullopt, true));
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateWatch(UpdateWatch, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    const auto busy = detailsField(u"watches"_s);
    emitter(loadedState(busy));
    if (!m_watchersResponse || !busy) {
        emitter(loadedState(std::nullopt, true));
        co_return;
    }
    const AccountUser me = currentAccountUser();
    const bool watching = m_watchersResponse->isWatching.value_or(false);
    const QString userId = me.cloud ? me.accountId : me.username;
    const QString key = m_issue.key.value_or(QString());
    auto self = guard(this);
    const auto wait = beginWriteWait();
    emitter(loadedState(busy));
    lost_answer::WriteWatch watch(u"/issue/"_s + key + u"/watchers"_s);
    IssueChangeHub::instance()->claim(key, this);
    auto writing = watching ? network::WatchesApiCalls::removeWatcher(key, userId)
                            : network::WatchesApiCalls::addWatcher(key, userId);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<WriteDone> result = co_await std::move(answering);
    IssueChangeHub::instance()->release(key, this);
    if (!self)
        co_return;
    endWriteWait(wait, watch, result.has_value());
    if (!showsIssue(key))
        co_return; // the view shows another issue now, or loads it again
    if (!result || result->isLeft()) {
        emitter(loadedState(busy));
        const auto back = lost_answer::watchReadBack(key, watching);
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto telling = toldAfterLoss(key, watch, lost_answer::Write::Watchers, back.path, back.holds);
        const auto told = co_await std::move(telling);
        if (!self || !showsIssue(key))
            co_return;
        emitter(loadedState(std::nullopt, false,
                            told.value_or(notDone("watchNotChanged", u"The watch was not changed"_s, failureOf(result)))));
        co_return;
    }
    if (!m_watchersResponse || detailsIndex(u"watches"_s) < 0) {
        emitter(loadedState(std::nullopt, true)); // a reload came in between
        co_return;
    }
    QList<Watcher> list = m_watchersResponse->watchers;
    if (watching) {
        const auto mine = std::find_if(list.begin(), list.end(), [&](const Watcher &w) { return isCurrentUser(w, me); });
        if (mine != list.end())
            list.erase(mine);
    } else {
        list.push_back(watcherFromAccount(me));
    }
    const qint64 count = m_watchersResponse->watchCount.value_or(0) + (watching ? -1 : 1);
    m_watchersResponse = m_watchersResponse->copyWith(!watching, list, std::optional<qint64>(std::max<qint64>(0, count)));
    const Watches watches = readValue<Watches>(detailsField(u"watches"_s)->value, Watches::fromJson).value_or(Watches());
    const auto copy = replaceDetailsValue(detailsIndex(u"watches"_s), m_watchersResponse->toJson());
    replaceSectionOf(*busy, *copy);
    m_issue.fields->watches = watches.copyWith(!watching, m_watchersResponse->watchCount);
    emitter(loadedState(std::nullopt, true));
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateLogwork(UpdateLogwork event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    if (!event.timeTracking)
        co_return;
    const qsizetype at = detailsIndex(u"timetracking"_s);
    if (at < 0)
        co_return;
    const InstanceField old = m_details->instanceFields.at(at);
    const auto current = readValue<models::TimeTracking>(old.value, models::TimeTracking::fromJson);
    if (!current)
        co_return;
    const auto &n = *event.timeTracking;
    if (current->originalEstimateSeconds == n.originalEstimateSeconds &&
        current->remainingEstimateSeconds == n.remainingEstimateSeconds && current->timeSpentSeconds == n.timeSpentSeconds)
        co_return;
    const auto copy = replaceDetailsValue(at, n.toJson());
    if (sectionIndexOf(old) < 0)
        co_return;
    emitter(loadedState(old));
    replaceSectionOf(old, *copy);
    emitter(loadedState());
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateWatchers(UpdateWatchers event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    const auto busy = detailsField(u"watches"_s);
    emitter(loadedState(busy));
    if (busy) {
        const AccountUser me = currentAccountUser();
        const bool watching = std::any_of(event.watchers.cbegin(), event.watchers.cend(),
                                          [&](const Watcher &w) { return isCurrentUser(w, me); });
        const WatchersResponse base = m_watchersResponse.value_or(
            readValue<WatchersResponse>(busy->value, WatchersResponse::fromJson).value_or(WatchersResponse()));
        m_watchersResponse = base.copyWith(watching, event.watchers, std::optional<qint64>(event.watchers.size()));
        const Watches watches = readValue<Watches>(busy->value, Watches::fromJson).value_or(Watches());
        m_issue.fields->watches = watches.copyWith(watching, qint64(event.watchers.size()));
        const auto copy = replaceDetailsValue(detailsIndex(u"watches"_s), m_watchersResponse->toJson());
        replaceSectionOf(*busy, *copy);
    }
    emitter(loadedState(std::nullopt, true));
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateStatus(UpdateStatus event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    const auto busy = detailsField(u"status"_s);
    emitter(loadedState(busy));
    if (busy) {
        const auto copy = replaceDetailsValue(detailsIndex(u"status"_s), event.status.toJson());
        replaceSectionOf(*busy, *copy);
        m_issue.fields->status = event.status;
    }
    emitter(loadedState(std::nullopt, busy.has_value()));
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onDeleteAttachment(DeleteAttachment event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    const auto wait = beginWriteWait();
    emitter(loadedState(event.field));
    auto self = guard(this);
    const QString key = m_issue.key.value_or(QString());
    lost_answer::WriteWatch watch(u"/attachment/"_s + event.attachment.id);
    auto writing = network::AttachmentsApiCalls::deleteAttachment(event.attachment.id);
    auto answering = lost_answer::untilAnswerOrStop(std::move(writing), wait, key); // named first, as above
    const std::optional<WriteDone> result = co_await std::move(answering);
    if (!self)
        co_return;
    endWriteWait(wait, watch, result.has_value());
    if (!showsIssue(key)) {
        // The view shows another issue now, or loads it again; the request
        // names the attachment, not the issue: its views hear it here.
        if (result && result->isRight())
            IssueChangeHub::instance()->announce(key);
        co_return;
    }
    if (!result || result->isLeft()) {
        emitter(loadedState(event.field));
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<bool(const QJsonObject &)> gone = [id = event.attachment.id](const QJsonObject &issue) {
            return !lost_answer::issueListHoldsId(issue, u"attachment"_s, id);
        };
        auto telling = toldAfterLoss(key, watch, lost_answer::Write::AttachmentDelete, issuePath(key) + u"?fields=attachment"_s,
                                     std::move(gone));
        const auto told = co_await std::move(telling);
        if (!self || !showsIssue(key))
            co_return;
        emitter(loadedState(std::nullopt, false,
                            told.value_or(notDone("attachmentNotDeleted", u"The attachment was not deleted"_s,
                                                  failureOf(result)))));
        co_return;
    }
    if (const auto old = detailsField(u"attachment"_s)) {
        auto list = readList<Attachment>(old->value).value_or(QList<Attachment>());
        list.removeAll(event.attachment);
        const auto copy = replaceDetailsValue(detailsIndex(u"attachment"_s), attachmentsJson(list));
        replaceSectionOf(*old, *copy);
        m_issue.fields->attachment = list;
    }
    // The request names the attachment, not the issue: the other views hear it here.
    IssueChangeHub::instance()->announce(m_issue.key.value_or(QString()), false, false, this);
    emitter(loadedState(std::nullopt, true));
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateAttachment(UpdateAttachment, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    emitter(loadedState(detailsField(u"attachment"_s)));
    QString query = network::IssueDetailsApiCalls::defaultExpand();
    query.replace(u"fields=*all"_s, u"fields=attachment"_s);
    auto self = guard(this);
    auto result = co_await network::IssueDetailsApiCalls::getIssueDetails(m_issue.key.value_or(QString()), query);
    if (!self || !hasLoaded())
        co_return;
    if (result.isLeft()) {
        emitter(loadedState(std::nullopt, false, errorText(result.leftValue())));
        co_return;
    }
    const auto &answer = result.rightValue().instanceFields;
    const auto old = detailsField(u"attachment"_s);
    // The attachments by their field's id: a site may answer with more fields than were asked for.
    const auto attachments = std::find_if(answer.cbegin(), answer.cend(),
                                          [](const auto &f) { return f.id == u"attachment"_s; });
    if (old && attachments != answer.cend()) {
        const json::JsonValue value = attachments->value.value_or(json::JsonValue());
        const auto copy = replaceDetailsValue(detailsIndex(u"attachment"_s), value);
        replaceSectionOf(*old, *copy);
        m_issue.fields->attachment = readList<Attachment>(value).value_or(QList<Attachment>());
    }
    emitter(loadedState(std::nullopt, true));
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateAttachments(UpdateAttachments event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    emitter(loadedState(event.field));
    if (const auto old = detailsField(u"attachment"_s)) {
        const auto copy = replaceDetailsValue(detailsIndex(u"attachment"_s), attachmentsJson(event.attachments));
        replaceSectionOf(*old, *copy);
    }
    m_issue.fields->attachment = event.attachments;
    emitter(loadedState(std::nullopt, true));
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateIssue(UpdateIssue event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    emitter(loadedState(std::nullopt, false, std::nullopt, true));
    m_issue = std::move(event.issue);
    if (!m_issue.fields)
        m_issue.fields = Fields();
    const Fields &fields = *m_issue.fields;
    if (m_details) {
        for (const InstanceField &entry : std::as_const(m_details->instanceFields)) {
            const QString system = entry.schema.system.value_or(QString());
            // A field the issue does not carry leaves its section as it is (it
            // may show an earlier change, which the details entry, kept as
            // loaded, does not hold), unless the change emptied the field.
            const auto taken = [&](const auto &carried, const auto &toJson) -> std::optional<json::JsonValue> {
                if (carried)
                    return toJson(*carried);
                if (event.emptied.contains(system))
                    return json::JsonValue();
                return std::nullopt;
            };
            const auto own = [](const auto &v) { return v.toJson(); };
            std::optional<json::JsonValue> value;
            if (system == u"comment"_s) {
                if (fields.comment && fields.comment->comments)
                    m_commentsCount = int(fields.comment->comments->size());
            } else if (system == u"assignee"_s) {
                value = taken(fields.assignee, own);
            } else if (system == u"votes"_s) {
                value = taken(fields.votes, own);
            } else if (system == u"status"_s) {
                value = taken(fields.status, own);
            } else if (system == u"reporter"_s) {
                value = taken(fields.reporter, own);
            } else if (system == u"watches"_s) {
                value = taken(fields.watches, own);
            } else if (system == u"attachment"_s) {
                // An issue from a list that did not read the attachments says nothing about them.
                value = taken(fields.attachment, [](const auto &list) { return attachmentsJson(list); });
            }
            if (value) {
                InstanceField copy = entry;
                copy.value = *value;
                replaceSectionBySystem(system, copy);
            }
            emitter(loadedState());
        }
    }
    emitter(loadedState());
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateComments(UpdateComments event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    emitter(loadedState());
    m_commentsCount = event.commentsCount;
    if (m_issue.fields && m_issue.fields->comment) {
        // Placeholders that carry only the count.
        m_issue.fields->comment->comments = QList<responses::comment::Comments>(std::max(0, event.commentsCount));
    }
    emitter(loadedState(std::nullopt, true));
    co_return;
}

QCoro::Task<> IssueDetailsScreenBloc::onUpdateCustomerRequest(UpdateCustomerRequest event, Emitter emitter)
{
    if (!hasLoaded())
        co_return; // the changes apply to a loaded issue only
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_details->instanceFields.size(); ++i) {
        if (m_details->instanceFields.at(i).schema.type == u"sd-customerrequesttype"_s) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        emitter(loadedState());
        co_return;
    }
    const InstanceField field = m_details->instanceFields.at(at);
    emitter(loadedState(field));
    // An issue opened by its key alone has its id from the details.
    const QString issueId = m_issue.id ? *m_issue.id : m_details->id.value_or(u"-1"_s);
    const QString requestTypeId = event.requestType.id ? QString::number(*event.requestType.id) : QString();
    auto self = guard(this);
    auto result = co_await network::RequestTypesApiCalls::setRequestTpeNew(issueId, requestTypeId);
    if (!self || !hasLoaded())
        co_return;
    if (result.isRight()) {
        const qsizetype now = detailsIndexOf(field);
        if (now >= 0)
            replaceFieldAndSection(field, result.rightValue().toJson());
    } else {
        emitter(loadedState(std::nullopt, false,
                            notDone("requestTypeNotChanged", u"The request type was not changed"_s, result.leftValue())));
        co_return;
    }
    emitter(loadedState());
}

// --- changes made anywhere ---

QList<std::pair<std::optional<QString>, std::optional<QString>>> IssueDetailsScreenBloc::relatedIssues() const
{
    // The issues the sections show beside this one: the parent, the subtasks and the linked issues.
    QList<std::pair<std::optional<QString>, std::optional<QString>>> out;
    if (!m_details)
        return out;
    const auto take = [&](const json::Node &n) {
        if (n.isObject())
            out.push_back({n.optText("key"), n.optText("id")});
    };
    for (const auto &f : std::as_const(m_details->instanceFields)) {
        if (!f.value)
            continue;
        const QString system = f.schema.system.value_or(QString());
        try {
            const json::Node v = f.value->node();
            if (system == u"parent"_s) {
                take(v);
            } else if (system == u"subtasks"_s && v.isList()) {
                v.items([&](const json::Node &n) { take(n); return 0; });
            } else if (system == u"issuelinks"_s && v.isList()) {
                v.items([&](const json::Node &n) {
                    if (n.isObject()) {
                        n.optObject("inwardIssue", [&](const json::Node &i) { take(i); return 0; });
                        n.optObject("outwardIssue", [&](const json::Node &o) { take(o); return 0; });
                    }
                    return 0;
                });
            }
        } catch (const json::JsonError &) {
            // A value of another shape names no issue.
        }
    }
    return out;
}

void IssueDetailsScreenBloc::issueChanged(const IssueChange &change)
{
    if (!hasLoaded() || change.created)
        return;
    const bool own = IssueChangeHub::concerns(change, m_issue.key, m_issue.id);
    if (own && change.removed)
        return;
    // A change of the parent, a subtask or a linked issue: the issue's own
    // answer carries their summaries and statuses as they are now.
    if (!own) {
        const auto related = relatedIssues();
        if (std::none_of(related.cbegin(), related.cend(),
                         [&](const auto &r) { return IssueChangeHub::concerns(change, r.first, r.second); }))
            return;
    }
    // This view, or the list paired with it, made the change and told it
    // through its events (the list tells of the issue shown here only).
    if (change.origin && (change.origin == this || (own && change.origin == m_partner)))
        return;
    add(ReadIssueAgain{});
}

QCoro::Task<> IssueDetailsScreenBloc::onReadIssueAgain(ReadIssueAgain, Emitter emitter)
{
    if (!hasLoaded())
        co_return;
    const QString key = m_issue.key.value_or(QString());
    auto issueCall = network::IssueDetailsApiCalls::getIssueDetails(key);
    auto watchersCall = network::WatchesApiCalls::fetchWatchers(key);
    auto votersCall = network::VotesApiCalls::getIssueVoters(key);
    auto remoteLinksCall = network::RemoteLinksApiCalls::getRemoteLinks(key);
    auto self = guard(this);
    auto details = co_await std::move(issueCall);
    if (!self)
        co_return;
    auto watchers = co_await std::move(watchersCall);
    if (!self)
        co_return;
    auto voters = co_await std::move(votersCall);
    if (!self)
        co_return;
    auto remoteLinks = co_await std::move(remoteLinksCall);
    if (!self || emitter.isDone() || !hasLoaded() || m_issue.key.value_or(QString()) != key)
        co_return; // another load or read owns the data now
    if (remoteLinks.isRight())
        setRemoteLinks(remoteLinks.rightValue());
    if (details.isLeft()) {
        qCInfo(lcIssueDetails) << "the changed issue could not be read again:" << details.leftValue().message;
        co_return;
    }
    if (watchers.isRight())
        m_watchersResponse = watchers.rightValue();
    if (voters.isRight())
        m_votersResponse = voters.rightValue();

    auto fresh = std::make_shared<IssuesDetailsResponse>(details.rightValue());
    if (!fresh->id)
        fresh->id = m_details ? m_details->id : m_issue.id;
    QStringList order = m_fieldsOrder;
    const Fields before = m_issue.fields.value_or(Fields());
    Fields fields = before;
    int commentsCount = m_commentsCount;
    QList<IssueFieldsWidget> rebuilt = buildSectionList(fresh, order, isCloudAccount(), fields, m_votersResponse,
                                                        m_watchersResponse, commentsCount);

    // The issue as the site holds it now: every field the answer carries.
    QVariantMap issueJson = issueMap(m_issue);
    QVariantMap fieldsJson = issueJson.value(u"fields"_s).toMap();
    for (const InstanceField &f : std::as_const(fresh->instanceFields)) {
        static const QStringList ours{u"slas"_s, u"related_articles"_s, u"issues_in_epic"_s};
        if (!f.id || ours.contains(*f.id))
            continue; // a section of our own, not a field of the issue
        fieldsJson.insert(*f.id, f.value ? f.value->toVariant() : QVariant());
    }
    issueJson.insert(u"fields"_s, fieldsJson);
    if (auto read = issueFromMap(issueJson); read && read->fields)
        m_issue.fields = read->fields;
    // What the sections read (the assignee shown as "Unassigned", the watchers and voters lists).
    m_issue.fields->assignee = fields.assignee;
    m_issue.fields->summary = fields.summary;
    m_issue.fields->votes = fields.votes;
    m_issue.fields->watches = fields.watches;
    m_issue.fields->reporter = fields.reporter;
    m_issue.fields->issuetype = fields.issuetype;
    m_issue.fields->project = fields.project;

    // Each shown section whose field changed is replaced in its place; the
    // list is never rebuilt, so the view keeps its scroll position.
    m_details = fresh;
    m_commentsCount = commentsCount;
    bool any = false;
    for (qsizetype i = 0; i < m_sections.sections().size(); ++i) {
        const InstanceField &was = m_sections.sections().at(i).field;
        const auto now = std::find_if(rebuilt.cbegin(), rebuilt.cend(),
                                      [&](const IssueFieldsWidget &w) { return w.field.id == was.id; });
        if (now == rebuilt.cend())
            continue;
        if (now->field.value == was.value && now->field.renderedValue == was.renderedValue && now->field.name == was.name)
            continue;
        IssueFieldsWidget section = *now;
        section.field.order = was.order;
        m_sections.replace(i, std::move(section));
        any = true;
    }
    if (any)
        ++m_sectionsList; // a replaced section is a new one

    // The recently viewed row names the issue as it is now called.
    if (fields.summary != before.summary)
        renameRecent(key, fields.summary);
    emitter(loadedState());
}

void IssueDetailsScreenBloc::renameRecent(const QString &key, const std::optional<QString> &summary) const
{
    local_data::RecentlyViewed renamed;
    // The row is the account's own (keyed on the account and the address).
    renamed.userID = AppBlocValues::currentUserId();
    renamed.itemURL = baseUrl() + u"/browse/"_s + key;
    renamed.itemName = local_data::RecentlyViewed::issueName(summary.value_or(QString()));
    if (recentSink())
        recentSink()(std::move(renamed));
    else
        AppBloc::addRecentItemToDatabase(std::move(renamed));
}

} // namespace orvane::issue_details

#include "moc_issue_details_screen_bloc.cpp"

template class orvane::bloc::Bloc<orvane::issue_details::IssueDetailsScreenBloc::EventType, orvane::issue_details::IssueDetailsScreenBloc::StateType>;
