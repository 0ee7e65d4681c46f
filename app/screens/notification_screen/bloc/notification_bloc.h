#pragma once

// The server add-on's notification list (Data Center), grouped by the local
// date of each notification into today, yesterday and older, with the
// summary, status and type icon of its issue looked up by one search per page.

#include "app/core/bloc/bloc.h"
#include "app/network/notification_responses/notification_list_response.h"
#include "app/network/repositories/jira_repositories.h"

#include <QDate>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane::notifications {

using Notification = models::notifications::SingleJiraNotification;

struct RequestNotification {};
struct RequestMoreNotifications {};
struct SetSecondPane {
    QVariant secondPane;
    QString selectedText;
    int selectedIndex = 0;
};
struct HideSecondPane {};
struct RefreshNotification {};
using NotificationEvent =
    std::variant<RequestNotification, RequestMoreNotifications, SetSecondPane, HideSecondPane, RefreshNotification>;

struct NotificationInitial {
    friend bool operator==(const NotificationInitial &, const NotificationInitial &) = default;
};
struct NotificationLoaded {
    QList<Notification> todayNotifications;
    QList<Notification> yesterdayNotifications;
    QList<Notification> olderNotifications;
    QVariant secondPane;
    int selectedIndex = 0;
    QString selectedText;
    friend bool operator==(const NotificationLoaded &a, const NotificationLoaded &b)
    {
        return a.todayNotifications == b.todayNotifications && a.yesterdayNotifications == b.yesterdayNotifications &&
               a.olderNotifications == b.olderNotifications && a.secondPane == b.secondPane &&
               a.selectedIndex == b.selectedIndex && a.selectedText == b.selectedText;
    }
};
using NotificationState = std::variant<NotificationInitial, NotificationLoaded>;

class NotificationBloc : public bloc::Bloc<NotificationEvent, NotificationState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NotificationBloc comes from the bloc registry")
public:
    static constexpr int pageSize = 20;

    explicit NotificationBloc(QObject *parent = nullptr);

    // The JQL of the issue lookup: "key in (…)" with each key quoted.
    static QString lookupJql(const QStringList &keys);
    // Where a notification of that date belongs relative to today: 0 today,
    // 1 yesterday, 2 older, -1 nowhere (a later or unreadable date).
    static int dayGroup(const std::optional<QString> &notificationDate, const QDate &today);

    qint64 notificationOffset() const { return m_offset; }
    const QList<Notification> &allNotifications() const { return m_all; }

    // For tests and views: the date taken as today (default: the local date).
    void setTodayForTests(QDate today) { m_todayForTests = today; }

protected:
    QVariantMap toMap(const NotificationState &state) const override;

private:
    using Emit = bloc::Emitter<NotificationState>;
    QCoro::Task<> onRequest(RequestNotification, Emit emitter);
    QCoro::Task<> onRequestMore(RequestMoreNotifications, Emit emitter);
    QCoro::Task<> onSetSecondPane(SetSecondPane event, Emit emitter);
    QCoro::Task<> onHideSecondPane(HideSecondPane, Emit emitter);
    QCoro::Task<> onRefresh(RefreshNotification, Emit emitter);
    QCoro::Task<> loadPage(qint64 offset, Emit emitter);

    network::JiraRepositories m_repository;
    qint64 m_offset = 0;
    QList<Notification> m_all;
    QList<Notification> m_today;
    QList<Notification> m_yesterday;
    QList<Notification> m_older;
    int m_selectedIndex = 0;
    QString m_selectedText;
    QVariant m_secondPane;
    QList<QVariantMap> m_issueDetails;
    std::optional<QDate> m_todayForTests;
};

} // namespace orvane::notifications

extern template class orvane::bloc::Bloc<orvane::notifications::NotificationBloc::EventType, orvane::notifications::NotificationBloc::StateType>;
