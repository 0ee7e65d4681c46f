#pragma once

// An issue's Jira worklogs, grouped by the day each started.

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/core/bloc/bloc.h"
#include "app/network/worklog_responses/worklog_response.h"

#include <QtQml/qqmlregistration.h>

#include <variant>

namespace orvane {

struct InitializeLogWorkHistory {
    QString issueKey;
    // Read again in place: a shown list stays until the answer replaces it.
    bool inPlace = false;
};
using LogWorkHistoryEvent = std::variant<InitializeLogWorkHistory>;

// The initial state, and the state while a list loads.
struct LogWorkHistoryInitial {
    friend bool operator==(const LogWorkHistoryInitial &, const LogWorkHistoryInitial &) = default;
};
struct LogWorkHistoryLoaded {
    QList<QList<models::WorklogItem>> worklogGroups; // one list per start day
    bool showOnboardingTips = false;
    // The ids of the worklogs of the reply that could not be read and were left out.
    QStringList unreadable;
    friend bool operator==(const LogWorkHistoryLoaded &, const LogWorkHistoryLoaded &) = default;
};
struct LogWorkHistoryError {
    QString message;
    friend bool operator==(const LogWorkHistoryError &, const LogWorkHistoryError &) = default;
};
using LogWorkHistoryState = std::variant<LogWorkHistoryInitial, LogWorkHistoryLoaded, LogWorkHistoryError>;

// Groups in the order each day first occurs, worklogs of a group in the
// given order.
QList<QList<models::WorklogItem>> groupByStartDay(const QList<models::WorklogItem> &worklogs);

class LogWorkHistoryBloc : public bloc::Bloc<LogWorkHistoryEvent, LogWorkHistoryState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LogWorkHistoryBloc comes from the bloc registry")

public:
    explicit LogWorkHistoryBloc(QObject *parent = nullptr);

    Q_INVOKABLE void initialize(const QString &issueKey);
    // The history page of the issue is gone: changes to it need no reload.
    Q_INVOKABLE void leave(const QString &issueKey);
    // Stores that the spotlight tip was shown.
    Q_INVOKABLE void onboardingTipShown();

    // One worklog as the rows read it.
    static QVariantMap worklogMap(const models::WorklogItem &item);

protected:
    QVariantMap toMap(const LogWorkHistoryState &state) const override;

private:
    void issueChanged(const IssueChange &change);
    QCoro::Task<> onInitialize(InitializeLogWorkHistory event, bloc::Emitter<LogWorkHistoryState> emitter);

    // The issue whose history is on screen; empty while none is.
    QString m_issueKey;
    std::optional<models::WorkLog> m_workLog;
    QList<models::WorklogItem> m_worklogs;
    QList<QList<models::WorklogItem>> m_groups;
    bool m_showOnboardingTips = false;
};

} // namespace orvane

extern template class orvane::bloc::Bloc<orvane::LogWorkHistoryBloc::EventType, orvane::LogWorkHistoryBloc::StateType>;
