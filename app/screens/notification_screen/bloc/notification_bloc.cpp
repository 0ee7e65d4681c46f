#include "app/screens/notification_screen/bloc/notification_bloc.h"
#include "app/app_util/app_clock.h"

#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/jql/jql.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "orvane.notifications")

using namespace Qt::Literals::StringLiterals;

namespace orvane::notifications {

NotificationBloc::NotificationBloc(QObject *parent) : Bloc(NotificationInitial{}, parent)
{
    on<RequestNotification>(&NotificationBloc::onRequest);
    on<RequestMoreNotifications>(&NotificationBloc::onRequestMore);
    on<SetSecondPane>(&NotificationBloc::onSetSecondPane);
    on<HideSecondPane>(&NotificationBloc::onHideSecondPane);
    on<RefreshNotification>(&NotificationBloc::onRefresh);
    publishInitial();
}

QString NotificationBloc::lookupJql(const QStringList &keys)
{
    QStringList quoted;
    for (const QString &k : keys)
        quoted.push_back(network::Jql::quote(k));
    return u"key in ("_s + quoted.join(u',') + u")"_s;
}

int NotificationBloc::dayGroup(const std::optional<QString> &notificationDate, const QDate &today)
{
    const QDate day = QDate::fromString(notificationDate.value_or(QString()).left(10), u"yyyy-MM-dd"_s);
    if (!day.isValid())
        return -1;
    const qint64 days = day.daysTo(today);
    if (days < 0)
        return -1;
    return days == 0 ? 0 : days == 1 ? 1 : 2;
}

QCoro::Task<> NotificationBloc::onRequest(RequestNotification, Emit emitter)
{
    // The first page (offset 0), onto whatever was loaded before.
    m_offset = 0;
    co_await loadPage(0, emitter);
}

QCoro::Task<> NotificationBloc::onRefresh(RefreshNotification, Emit emitter)
{
    m_offset = 0;
    m_all.clear();
    m_today.clear();
    m_yesterday.clear();
    m_older.clear();
    co_await loadPage(0, emitter);
}

QCoro::Task<> NotificationBloc::onRequestMore(RequestMoreNotifications, Emit emitter)
{
    m_offset += pageSize;
    co_await loadPage(m_offset, emitter);
}

QCoro::Task<> NotificationBloc::loadPage(qint64 offset, Emit emitter)
{
    auto self = guard(this);
    const QList<Notification> page = co_await m_repository.getNotification(offset);
    if (!self)
        co_return;
    m_all += page;
    const QDate today = m_todayForTests.value_or(AppClock::today());

    QStringList keys;
    for (const Notification &n : page) {
        const QString key = n.issueKey.value_or(QString());
        if (!key.isEmpty() && !keys.contains(key))
            keys.push_back(key);
    }
    QList<QVariantMap> entries;
    if (!keys.isEmpty()) {
        const QString jql = lookupJql(keys);
        const QStringList fields{u"summary"_s, u"issuetype"_s, u"key"_s, u"status"_s};
        const QString caller = u"NotificationBloc"_s;
        const auto found = co_await network::IssuesApiCalls::getTasksList(caller, jql, fields);
        if (!self)
            co_return;
        const auto *list = found ? std::get_if<responses::issue::IssueList>(&*found) : nullptr;
        if (list) {
            for (const auto &issue : list->issues) {
                const auto f = issue.fields.value_or(responses::issue::Fields());
                entries.push_back({{u"issueKey"_s, issue.key.value_or(QString())},
                                   {u"summary"_s, f.summary.value_or(QString())},
                                   {u"status"_s, f.status ? f.status->toJson().toVariant() : QVariant()},
                                   {u"issueTypeUrl"_s, f.issuetype ? f.issuetype->iconUrl.value_or(QString()) : QString()}});
            }
        } else {
            qCWarning(lcNotifications) << "the issues of the notifications could not be looked up";
            for (const QString &k : std::as_const(keys))
                entries.push_back({{u"issueKey"_s, k}});
        }
    }
    m_issueDetails += entries;

    for (Notification n : page) {
        const QString key = n.issueKey.value_or(QString());
        QVariantMap detail;
        for (const QVariantMap &e : std::as_const(entries)) {
            if (e.value(u"issueKey"_s).toString().compare(key, Qt::CaseInsensitive) == 0) {
                detail = e;
                break;
            }
        }
        n.summary = detail.value(u"summary"_s).toString();
        n.issueTypeUrl = detail.value(u"issueTypeUrl"_s).toString();
        const QVariant status = detail.value(u"status"_s);
        n.status = status.isValid() ? std::optional(json::JsonValue::fromVariant(status)) : std::optional(json::JsonValue::fromVariant(QString()));
        switch (dayGroup(n.notificationDate, today)) {
        case 0: m_today.push_back(n); break;
        case 1: m_yesterday.push_back(n); break;
        case 2: m_older.push_back(n); break;
        default: break;
        }
    }
    emitter(NotificationLoaded{m_today, m_yesterday, m_older, m_secondPane, m_selectedIndex, m_selectedText});
}

QCoro::Task<> NotificationBloc::onSetSecondPane(SetSecondPane event, Emit emitter)
{
    m_selectedIndex = event.selectedIndex;
    m_selectedText = event.selectedText;
    m_secondPane = event.secondPane;
    if (const auto *loaded = std::get_if<NotificationLoaded>(&state())) {
        NotificationLoaded next = *loaded;
        next.secondPane = m_secondPane;
        next.selectedIndex = m_selectedIndex;
        next.selectedText = m_selectedText;
        emitter(next);
    }
    co_return;
}

QCoro::Task<> NotificationBloc::onHideSecondPane(HideSecondPane, Emit emitter)
{
    if (const auto *loaded = std::get_if<NotificationLoaded>(&state())) {
        NotificationLoaded next = *loaded;
        next.secondPane = QVariant();
        next.selectedIndex = 0;
        next.selectedText.clear();
        emitter(next);
    }
    co_return;
}

QVariantMap NotificationBloc::toMap(const NotificationState &state) const
{
    if (std::holds_alternative<NotificationInitial>(state))
        return {{u"kind"_s, u"NotificationInitial"_s}};
    const auto &s = std::get<NotificationLoaded>(state);
    auto list = [](const QList<Notification> &l) {
        QVariantList out;
        for (const auto &n : l)
            out.push_back(n.toJson().toVariant());
        return out;
    };
    return {{u"kind"_s, u"NotificationLoaded"_s},
            {u"todayNotifications"_s, list(s.todayNotifications)},
            {u"yesterdayNotifications"_s, list(s.yesterdayNotifications)},
            {u"olderNotifications"_s, list(s.olderNotifications)},
            {u"secondPane"_s, s.secondPane},
            {u"selectedIndex"_s, s.selectedIndex},
            {u"selectedText"_s, s.selectedText}};
}

} // namespace orvane::notifications

#include "moc_notification_bloc.cpp"

template class orvane::bloc::Bloc<orvane::notifications::NotificationBloc::EventType, orvane::notifications::NotificationBloc::StateType>;
