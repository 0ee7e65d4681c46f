#include "app/screens/issue_details_screen/view/issue_fields/linked_issues_presenter.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/network/extensions/remote_links/remote_links_api_calls.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QLoggingCategory>

#include <functional>

Q_LOGGING_CATEGORY(lcLinkedIssues, "orvane.issuedetails.links")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

using responses::issue::Fields;
using responses::issue::Issue;
using responses::issue_parts::Status;
using responses::issue_parts::SubTask;

QUrl linkedIssuesPresenterIssuePage()
{
    return QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
}

QUrl linkIssuePage()
{
    return QUrl(u"qrc:/Orvane/screens/issue_link_screen/view/IssueLinkScreen.qml"_s);
}

template <class T, class F>
QList<T> linkedIssuesPresenterReadList(const QVariant &value, F read)
{
    QList<T> out;
    if (value.typeId() != QMetaType::QVariantList)
        return out;
    for (const QVariant &entry : value.toList()) {
        try {
            const json::JsonValue v = json::JsonValue::fromVariant(CommonFunctions::withIntegers(entry));
            out.push_back(read(v.node()));
        } catch (const std::exception &e) {
            qCWarning(lcLinkedIssues) << "an entry does not read:" << e.what();
        }
    }
    return out;
}

QString iconOf(const std::optional<QString> &url)
{
    return url ? CommonFunctions::getImageUrl(url) : QString();
}

QVariantMap statusPart(const std::optional<Status> &status)
{
    const int category = status && status->statusCategory && status->statusCategory->id
                             ? int(*status->statusCategory->id)
                             : -1;
    return {{u"statusName"_s, status ? status->toString() : QString()},
            {u"statusCategoryId"_s, category},
            {u"statusBackground"_s, CommonFunctions::getStatusColorBackground(category)},
            {u"statusForeground"_s, CommonFunctions::getStatusColorForeground(category)}};
}

} // namespace

LinkedIssuesPresenter::LinkedIssuesPresenter(QObject *parent) : QObject(parent) {}

void LinkedIssuesPresenter::setKind(const QString &kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    update();
}

void LinkedIssuesPresenter::setField(const QVariantMap &field)
{
    m_field = field;
    update();
}

void LinkedIssuesPresenter::setDetailsBloc(IssueDetailsScreenBloc *bloc)
{
    if (m_detailsBloc == bloc)
        return;
    m_detailsBloc = bloc;
    Q_EMIT detailsBlocChanged();
}

void LinkedIssuesPresenter::update()
{
    const QVariant value = m_field.value(u"value"_s);
    m_groups = groupsFor(m_kind, value);
    // The links section stands, with its add button, for any link the list
    // holds, even one that names neither issue and so has no row; only an
    // absent or empty list leaves it out.
    m_shown = !m_groups.isEmpty() ||
              (m_kind == u"links"_s && !linkedIssuesPresenterReadList<IssueLinks>(value, [](const json::Node &n) {
                                             return IssueLinks::fromJson(n);
                                         }).isEmpty()) ||
              (m_kind == u"links"_s && !m_remoteLinks.isEmpty());
    Q_EMIT changed();
}

void LinkedIssuesPresenter::setRemoteLinks(const QVariantList &links)
{
    if (links == m_remoteLinks)
        return;
    m_remoteLinks = links;
    update();
}

void LinkedIssuesPresenter::openRemoteLink(const QString &url)
{
    if (!network::RemoteLinksApiCalls::isValidLinkUrl(url))
        return;
    webview::WebLinkLauncher::instance()->openInBrowser(url);
}

QList<LinkedIssuesPresenter::Group> LinkedIssuesPresenter::groupLinks(const QList<IssueLinks> &links)
{
    QList<Group> out;
    for (const IssueLinks &link : links) {
        std::optional<QString> title;
        if (link.inwardIssue)
            title = link.type.inward.value_or(QString());
        else if (link.outwardIssue)
            title = link.type.outward.value_or(QString());
        if (!title)
            continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const Group &g) { return g.first == *title; });
        if (it == out.end())
            out.push_back({*title, {link}});
        else
            it->second.push_back(link);
    }
    return out;
}

QVariantMap LinkedIssuesPresenter::row(const QString &linkId, const std::optional<QString> &id,
                                       const std::optional<QString> &key, const Fields &fields)
{
    QVariantMap r{{u"linkId"_s, linkId},
                  {u"id"_s, id.value_or(QString())},
                  {u"key"_s, key.value_or(QString())},
                  {u"summary"_s, fields.summary.value_or(QString())},
                  {u"priorityIconUrl"_s, fields.priority ? iconOf(fields.priority->iconUrl) : QString()},
                  {u"typeIconUrl"_s, fields.issuetype ? iconOf(fields.issuetype->iconUrl) : QString()},
                  {u"projectTypeKey"_s, fields.project ? fields.project->projectTypeKey.value_or(QString()) : QString()}};
    r.insert(statusPart(fields.status));
    return r;
}

QVariantMap LinkedIssuesPresenter::subtaskRow(const SubTask &subtask)
{
    QVariantMap r{{u"linkId"_s, QString()},
                  {u"id"_s, subtask.id},
                  {u"key"_s, subtask.key},
                  {u"summary"_s, subtask.fields.summary.value_or(QString())},
                  {u"priorityIconUrl"_s, subtask.fields.priority ? iconOf(subtask.fields.priority->iconUrl) : QString()},
                  {u"typeIconUrl"_s, subtask.fields.issuetype ? iconOf(subtask.fields.issuetype->iconUrl) : QString()},
                  {u"projectTypeKey"_s, QString()}};
    r.insert(statusPart(subtask.fields.status));
    return r;
}

QVariantList LinkedIssuesPresenter::groupsFor(const QString &kind, const QVariant &value)
{
    QVariantList out;
    if (kind == u"links"_s) {
        const auto links = linkedIssuesPresenterReadList<IssueLinks>(value, [](const json::Node &n) { return IssueLinks::fromJson(n); });
        for (const auto &[title, members] : groupLinks(links)) {
            QVariantList rows;
            for (const IssueLinks &l : members) {
                const QString linkId = l.id.value_or(QString());
                rows.push_back(l.inwardIssue ? row(linkId, l.inwardIssue->id, l.inwardIssue->key, l.inwardIssue->fields)
                                             : row(linkId, l.outwardIssue->id, l.outwardIssue->key, l.outwardIssue->fields));
            }
            out.push_back(QVariantMap{{u"title"_s, title}, {u"rows"_s, rows}});
        }
    } else if (kind == u"parent"_s) {
        if (value.typeId() != QMetaType::QVariantMap)
            return out;
        try {
            const json::JsonValue v = json::JsonValue::fromVariant(CommonFunctions::withIntegers(value));
            const Issue parent = Issue::fromJson(v.node());
            QVariantMap r = row(QString(), parent.id, parent.key, parent.fields.value_or(Fields()));
            r.insert(u"issue"_s, IssueDetailsScreenBloc::issueMap(parent));
            out.push_back(QVariantMap{{u"title"_s, QString()}, {u"rows"_s, QVariantList{r}}});
        } catch (const std::exception &e) {
            qCWarning(lcLinkedIssues) << "the parent does not read:" << e.what();
        }
    } else if (kind == u"subtasks"_s) {
        QVariantList rows;
        for (const SubTask &s : linkedIssuesPresenterReadList<SubTask>(value, [](const json::Node &n) { return SubTask::fromJson(n); }))
            rows.push_back(subtaskRow(s));
        if (!rows.isEmpty())
            out.push_back(QVariantMap{{u"title"_s, QString()}, {u"rows"_s, rows}});
    }
    return out;
}

void LinkedIssuesPresenter::openIssue(const QVariantMap &row)
{
    // The parent opens with everything read of it; links and sub-tasks by key.
    const QVariantMap issue = row.contains(u"issue"_s) ? row.value(u"issue"_s).toMap()
                                                       : QVariantMap{{u"key"_s, row.value(u"key"_s).toString()}};
    if (auto *navigator = AppNavigator::instance())
        navigator->pushRoute(linkedIssuesPresenterIssuePage(), {{u"issue"_s, issue}});
}

QCoro::QmlTask LinkedIssuesPresenter::transition(const QVariantMap &row)
{
    return qmlTaskFor(this, transitionTask(row));
}

QCoro::Task<> LinkedIssuesPresenter::transitionTask(QVariantMap row)
{
    bool ok = false;
    qint64 id = row.value(u"id"_s).toString().toLongLong(&ok);
    if (!ok)
        id = -1;
    const QString key = row.value(u"key"_s).toString();
    const QString projectTypeKey = row.value(u"projectTypeKey"_s).toString();
    const std::function<void()> done = [] {};
    auto self = guard(this);
    const std::optional<QVariantMap> result = co_await CommonFunctions::issueTransition(id, key, done, projectTypeKey);
    if (self && result)
        applyTransition(row, *result);
}

bool LinkedIssuesPresenter::applyTransition(const QVariantMap &row, const QVariantMap &result)
{
    if (!m_detailsBloc)
        return false;
    // Only a status the site took is shown.
    const int status = result.value(u"result"_s).toInt();
    if (result.contains(u"result"_s) && (status < 200 || status > 299))
        return false;
    Status newStatus;
    try {
        const json::JsonValue v = json::JsonValue::fromVariant(CommonFunctions::withIntegers(result));
        newStatus = Status::fromJson(v.node());
    } catch (const std::exception &e) {
        qCWarning(lcLinkedIssues) << "the new status does not read:" << e.what();
        return false;
    }
    InstanceField field;
    field.id = m_field.value(u"id"_s).toString();
    if (m_kind == u"parent"_s) {
        m_detailsBloc->add(UpdateParentStatus{field, newStatus});
        Q_EMIT eventSent(u"UpdateParentStatus"_s);
    } else {
        m_detailsBloc->add(UpdateIssueLinkStatus{row.value(u"linkId"_s).toString(), field, newStatus});
        Q_EMIT eventSent(u"UpdateIssueLinkStatus"_s);
    }
    return true;
}

void LinkedIssuesPresenter::deleteLink(const QString &linkId)
{
    if (!m_detailsBloc)
        return;
    InstanceField field;
    field.id = m_field.value(u"id"_s).toString();
    m_detailsBloc->add(DeleteIssueLink{linkId, field});
    Q_EMIT eventSent(u"DeleteIssueLink"_s);
}

QCoro::QmlTask LinkedIssuesPresenter::addLink()
{
    return qmlTaskFor(this, addLinkTask());
}

QCoro::Task<> LinkedIssuesPresenter::addLinkTask()
{
    if (!m_detailsBloc)
        co_return;
    const Issue issue = m_detailsBloc->issue();
    const auto &fields = issue.fields;
    const QString projectTypeKey =
        fields && fields->project ? fields->project->projectTypeKey.value_or(QString()) : QString();
    const QVariantMap properties{{u"issueKey"_s, issue.key.value_or(QString())},
                                 {u"projectTypeKey"_s, projectTypeKey}};
    const QVariant content(linkIssuePage());
    CommonFunctions::ScreenOptions options;
    auto self = guard(this);
    QPointer<IssueDetailsScreenBloc> bloc = m_detailsBloc;
    co_await CommonFunctions::openScreen(content, properties, options);
    // Whatever happened there, the issue and its links load again.
    if (bloc)
        bloc->add(LoadDetails{bloc->issue(), true});
    if (self)
        Q_EMIT eventSent(u"LoadDetails"_s);
}

} // namespace orvane::issue_details

#include "moc_linked_issues_presenter.cpp"
