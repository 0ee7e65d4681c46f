#include "app/screens/issue_details_screen/view/issue_fields/epic_sections_presenter.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/issue_details/issue_details_api_calls.h"
#include "app/network/extensions/jql/jql.h"
#include "app/screens/issue_list_screen/data/issue_list_screen_remote_service.h"

#include <QLoggingCategory>

#include <functional>

Q_LOGGING_CATEGORY(lcEpicSections, "orvane.issuedetails.epic")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

using responses::issue::Fields;
using responses::issue::Issue;
using responses::issue_parts::Status;

const QString kEpicColorKey = u"com.pyxis.greenhopper.jira:gh-epic-color"_s;

QUrl issuePage()
{
    return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
}

QUrl viewAllPage()
{
    return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/issue_fields/IssuesInEpicPage.qml"_s);
}

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
        return {};
    return value.toString();
}

bool accountIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

quint32 epicColorHash(const QString &text)
{
    quint32 h = 0;
    for (const QChar c : text) {
        h += c.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFFu;
    return h == 0 ? 1 : h;
}

quint32 epicColor(const QString &text)
{
    return 0xFF000000u | (epicColorHash(text) & 0xFFFFFFu);
}

// ---- the epic-link section ----

EpicLinkPresenter::EpicLinkPresenter(QObject *parent) : QObject(parent)
{
    connect(IssueChangeHub::instance(), &IssueChangeHub::issueChanged, this, &EpicLinkPresenter::issueChanged);
}

void EpicLinkPresenter::issueChanged(const IssueChange &change)
{
    const QString key = epicKey();
    const std::optional<QString> id = m_epic ? m_epic->id : std::nullopt;
    if (!m_started || key.isEmpty() || change.created || !IssueChangeHub::concerns(change, key, id))
        return;
    // The answer on its way may be older than the change: one more look-up follows it.
    if (m_fetching) {
        m_readAgain = true;
        return;
    }
    fetch(key);
}

QString EpicLinkPresenter::epicKey() const
{
    return valueText(m_field.value(u"value"_s));
}

QString EpicLinkPresenter::summary() const
{
    return m_epic && m_epic->fields ? m_epic->fields->summary.value_or(QString()) : QString();
}

QString EpicLinkPresenter::epicJql(const QString &epicKey)
{
    return u"key in ("_s + network::Jql::quote(epicKey) + u")"_s;
}

void EpicLinkPresenter::setField(const QVariantMap &field)
{
    m_field = field;
    Q_EMIT changed();
    const QString key = epicKey();
    if (m_started || key.isEmpty())
        return;
    m_started = true;
    fetch(key);
}

QCoro::Task<> EpicLinkPresenter::fetch(QString key)
{
    auto self = guard(this);
    do {
        m_readAgain = false;
        co_await lookUp(key);
        if (!self)
            co_return;
    } while (m_readAgain);
}

QCoro::Task<> EpicLinkPresenter::lookUp(QString key)
{
    m_fetching = true;
    auto self = guard(this);
    auto search = co_await issue_list::IssueListScreenRemoteService::getIssues(epicJql(key));
    if (!self)
        co_return;
    m_fetching = false;
    if (search.isLeft()) {
        qCInfo(lcEpicSections) << "the epic search failed:" << search.leftValue().message;
        m_failure = network::failureWords(search.leftValue().message);
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    const QList<Issue> found = search.rightValue().issues;
    if (found.isEmpty()) {
        // No such epic (or none this user may see): the header alone.
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    const Issue epic = found.first();
    QString colourText;
    m_fetching = true;
    auto details = co_await network::IssueDetailsApiCalls::getIssueDetails(epic.key.value_or(QString()));
    if (!self)
        co_return;
    m_fetching = false;
    if (details.isRight()) {
        for (const auto &f : details.rightValue().instanceFields) {
            if (f.schema.custom.value_or(QString()) == kEpicColorKey) {
                colourText = f.value ? valueText(f.value->toVariant()) : QString();
                break;
            }
        }
    }
    m_color = epicColor(colourText);
    m_epic = epic;
    m_failure.clear();
    m_loading = false;
    Q_EMIT changed();
}

void EpicLinkPresenter::retry()
{
    const QString key = epicKey();
    if (m_loading || m_failure.isEmpty() || key.isEmpty())
        return;
    m_failure.clear();
    m_loading = true;
    Q_EMIT changed();
    fetch(key);
}

void EpicLinkPresenter::openEpic()
{
    if (!m_epic)
        return;
    if (auto *navigator = AppNavigator::instance())
        navigator->pushRoute(issuePage(), {{u"issue"_s, IssueDetailsScreenBloc::issueMap(*m_epic)}});
}

// ---- the issues-in-epic section ----

IssuesInEpicPresenter::IssuesInEpicPresenter(QObject *parent) : QObject(parent)
{
    connect(IssueChangeHub::instance(), &IssueChangeHub::issueChanged, this, &IssuesInEpicPresenter::issueChanged);
}

void IssuesInEpicPresenter::issueChanged(const IssueChange &change)
{
    if (!m_started || m_epicKey.isEmpty())
        return;
    const bool child = std::any_of(m_children.cbegin(), m_children.cend(), [&](const Issue &i) {
        return IssueChangeHub::concerns(change, i.key, i.id);
    });
    if (!child && !change.created)
        return;
    if (m_fetching) {
        m_readAgain = true;
        return;
    }
    readAgain();
}

QCoro::Task<> IssuesInEpicPresenter::readAgain()
{
    m_readAgain = false;
    m_fetching = true;
    const std::optional<QStringList> fields;
    auto self = guard(this);
    auto result = co_await issue_list::IssueListScreenRemoteService::getIssues(childrenJql(m_epicKey), fields,
                                                                              std::nullopt, 0);
    if (!self)
        co_return;
    m_fetching = false;
    if (result.isRight()) {
        // The list shown until now stays until the new one is here.
        const auto &page = result.rightValue();
        m_children = page.issues;
        m_failure.clear();
        if (accountIsCloud()) {
            m_nextPageToken = page.nextPageToken;
            m_hasMore = page.nextPageToken.has_value() && !page.nextPageToken->isEmpty() && !page.issues.isEmpty();
        } else {
            m_startAt = page.issues.size();
            m_hasMore = !page.issues.isEmpty() &&
                        (page.total ? m_startAt < *page.total
                                    : page.issues.size() >= issue_list::IssueListScreenRemoteService::pageSize);
        }
        m_shown = true;
    } else {
        qCInfo(lcEpicSections) << "the children were not read again:" << result.leftValue().message;
    }
    Q_EMIT changed();
    if (m_readAgain)
        readAgain();
}

void IssuesInEpicPresenter::setField(const QVariantMap &field)
{
    m_field = field;
    Q_EMIT fieldChanged();
}

void IssuesInEpicPresenter::setEpicKey(const QString &key)
{
    if (m_epicKey == key)
        return;
    m_epicKey = key;
    Q_EMIT fieldChanged();
    if (m_started || key.isEmpty())
        return;
    m_started = true;
    fetchPage();
}

void IssuesInEpicPresenter::setDetailsBloc(IssueDetailsScreenBloc *bloc)
{
    if (m_detailsBloc == bloc)
        return;
    m_detailsBloc = bloc;
    Q_EMIT detailsBlocChanged();
}

QString IssuesInEpicPresenter::childrenJql(const QString &epicKey)
{
    return u"'Epic Link' = "_s + network::Jql::quote(epicKey);
}

QVariantMap IssuesInEpicPresenter::row(const Issue &child)
{
    const Fields fields = child.fields.value_or(Fields());
    const auto &status = fields.status;
    const int category = status && status->statusCategory && status->statusCategory->id
                             ? int(*status->statusCategory->id)
                             : -1;
    const auto icon = [](const std::optional<QString> &url) {
        return url ? CommonFunctions::getImageUrl(url) : QString();
    };
    return {{u"id"_s, child.id.value_or(QString())},
            {u"hasId"_s, child.id.has_value()},
            {u"key"_s, child.key.value_or(QString())},
            {u"summary"_s, fields.summary.value_or(QString())},
            {u"typeIconUrl"_s, fields.issuetype ? icon(fields.issuetype->iconUrl) : QString()},
            {u"priorityIconUrl"_s, fields.priority ? icon(fields.priority->iconUrl) : QString()},
            {u"statusName"_s, status ? status->toString() : QString()},
            {u"statusCategoryId"_s, category},
            {u"statusBackground"_s, CommonFunctions::getStatusColorBackground(category)},
            {u"statusForeground"_s, CommonFunctions::getStatusColorForeground(category)}};
}

QVariantList IssuesInEpicPresenter::rows() const
{
    QVariantList out;
    for (const Issue &child : m_children)
        out.push_back(row(child));
    return out;
}

QVariantList IssuesInEpicPresenter::sectionRows() const
{
    QVariantList out;
    for (qsizetype i = 0; i < m_children.size() && i < sectionCards; ++i)
        out.push_back(row(m_children.at(i)));
    return out;
}

void IssuesInEpicPresenter::fetchMore()
{
    if (!m_shown || !m_hasMore || m_fetching)
        return;
    fetchPage();
}

QCoro::Task<> IssuesInEpicPresenter::fetchPage()
{
    m_fetching = true;
    Q_EMIT changed();
    const bool cloud = accountIsCloud();
    std::optional<QString> token = cloud ? m_nextPageToken : std::nullopt;
    const qint64 startAt = cloud ? 0 : m_startAt;
    const std::optional<QStringList> fields;
    auto self = guard(this);
    auto result = co_await issue_list::IssueListScreenRemoteService::getIssues(childrenJql(m_epicKey), fields, token,
                                                                              startAt);
    if (!self)
        co_return;
    m_fetching = false;
    if (result.isLeft()) {
        qCInfo(lcEpicSections) << "the children search failed:" << result.leftValue().message;
        m_failure = network::failureWords(result.leftValue().message);
        m_hasMore = false;
        Q_EMIT changed();
        co_return;
    }
    m_failure.clear();
    const auto &page = result.rightValue();
    m_children.append(page.issues);
    if (cloud) {
        m_nextPageToken = page.nextPageToken;
        m_hasMore = page.nextPageToken.has_value() && !page.nextPageToken->isEmpty() && !page.issues.isEmpty();
    } else {
        m_startAt += page.issues.size();
        m_hasMore = !page.issues.isEmpty() &&
                    (page.total ? m_startAt < *page.total
                                : page.issues.size() >= issue_list::IssueListScreenRemoteService::pageSize);
    }
    m_shown = true;
    Q_EMIT changed();
    if (m_readAgain)
        readAgain();
}

void IssuesInEpicPresenter::retry()
{
    if (m_fetching || m_failure.isEmpty() || m_epicKey.isEmpty())
        return;
    fetchPage();
}

void IssuesInEpicPresenter::openViewAll()
{
    if (auto *navigator = AppNavigator::instance())
        navigator->pushRoute(viewAllPage(), {{u"presenter"_s, QVariant::fromValue<QObject *>(this)}});
}

void IssuesInEpicPresenter::openIssue(const QVariantMap &row)
{
    if (auto *navigator = AppNavigator::instance())
        navigator->pushRoute(issuePage(), {{u"issue"_s, QVariantMap{{u"key"_s, row.value(u"key"_s).toString()}}}});
}

qint64 IssuesInEpicPresenter::chooserId(const QVariantMap &row)
{
    bool ok = false;
    const qint64 id = row.value(u"id"_s).toString().toLongLong(&ok);
    return ok ? id : 0;
}

QCoro::QmlTask IssuesInEpicPresenter::transition(const QVariantMap &row)
{
    return qmlTaskFor(this, transitionTask(row));
}

QCoro::Task<> IssuesInEpicPresenter::transitionTask(QVariantMap row)
{
    const qint64 id = chooserId(row);
    const QString key = row.value(u"key"_s).toString();
    const std::function<void()> done = [] {};
    const QString projectTypeKey;
    auto self = guard(this);
    const std::optional<QVariantMap> result = co_await CommonFunctions::issueTransition(id, key, done, projectTypeKey);
    if (self && result)
        applyTransition(row, *result);
}

bool IssuesInEpicPresenter::applyTransition(const QVariantMap &row, const QVariantMap &result)
{
    // Only a status the site took is shown.
    const int httpStatus = result.value(u"result"_s).toInt();
    if (result.contains(u"result"_s) && (httpStatus < 200 || httpStatus > 299))
        return false;
    Status newStatus;
    try {
        const json::JsonValue v = json::JsonValue::fromVariant(CommonFunctions::withIntegers(result));
        newStatus = Status::fromJson(v.node());
    } catch (const std::exception &e) {
        qCWarning(lcEpicSections) << "the new status does not read:" << e.what();
        return false;
    }
    const QString idText = row.value(u"hasId"_s).toBool() ? row.value(u"id"_s).toString() : u"0"_s;
    // The section's own card shows the new status at once.
    const QString key = row.value(u"key"_s).toString();
    for (Issue &child : m_children) {
        if (child.key.value_or(QString()) != key || child.id.value_or(u"0"_s) != idText)
            continue;
        if (!child.fields)
            child.fields = Fields();
        child.fields->status = newStatus;
        Q_EMIT changed();
        break;
    }
    if (!m_detailsBloc)
        return false;
    InstanceField field;
    field.id = m_field.value(u"id"_s).toString();
    field.name = m_field.value(u"name"_s).toString();
    m_detailsBloc->add(UpdateEpicIssueLinkStatus{idText, field, newStatus});
    Q_EMIT eventSent(u"UpdateEpicIssueLinkStatus"_s, idText);
    return true;
}

} // namespace orvane::issue_details

#include "moc_epic_sections_presenter.cpp"
