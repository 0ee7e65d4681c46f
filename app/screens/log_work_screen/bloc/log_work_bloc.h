#pragma once

// The native log-work bloc: reads an issue's time tracking, logs work on it
// and keeps the shown figures up to date without reading them back.

#include "app/core/bloc/bloc.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/screens/log_work_screen/domain/log_work_repo.h"

#include <QDateTime>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace orvane {

// Without a key the bloc reloads the issue it loaded last. `animate` asks the
// form to slide in when it appears.
struct InitializeLogWorkEvent {
    std::optional<QString> issueKey;
    bool animate = false;
};
// `newEstimate` is present only when the user changed the remaining estimate.
struct AddLogWorkEvent {
    QDateTime started;
    qint64 timeSpentSeconds = 0;
    std::optional<QString> newEstimate;
    std::optional<QString> comment;
};
using LogWorkEvent = std::variant<InitializeLogWorkEvent, AddLogWorkEvent>;

struct LogWorkInitial {
    friend bool operator==(const LogWorkInitial &, const LogWorkInitial &) = default;
};
struct LogWorkLoading {
    friend bool operator==(const LogWorkLoading &, const LogWorkLoading &) = default;
};
// Two loaded states are equal when they hold the same time tracking object and
// the same submitting flag; the outcome flags take no part.
struct LogWorkLoaded {
    std::shared_ptr<const models::TimeTracking> timeTracking;
    bool isSubmitting = false;
    bool isLogged = false;
    bool isFailed = false;
    QString failure; // the reason a save was refused, in words
    // What is told for a logged work instead of the plain success (a lost
    // answer after which the site was found to hold the work log).
    QString told;
    // The site's texts for the form's own inputs ("timeSpent", "started",
    // "comment"), shown under them; `attention` then says how many.
    QVariantMap fieldErrors;
    QString attention;
    bool animate = false;
    friend bool operator==(const LogWorkLoaded &a, const LogWorkLoaded &b)
    {
        return a.timeTracking == b.timeTracking && a.isSubmitting == b.isSubmitting;
    }
};
struct ErrorState {
    QString message; // why the time tracking could not be read, in words
    friend bool operator==(const ErrorState &, const ErrorState &) = default;
};
using LogWorkState = std::variant<LogWorkInitial, LogWorkLoading, LogWorkLoaded, ErrorState>;

class LogWorkBloc : public bloc::Bloc<LogWorkEvent, LogWorkState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LogWorkBloc comes from the bloc registry")

public:
    LogWorkBloc(std::shared_ptr<GetTimeTrackingDataUsecase> getTimeTrackingData,
                std::shared_ptr<LogTimeUsecase> logTime);

    const std::shared_ptr<GetTimeTrackingDataUsecase> &getTimeTrackingDataUsecase() const
    {
        return m_getTimeTrackingData;
    }
    const std::shared_ptr<LogTimeUsecase> &logTimeUsecase() const { return m_logTime; }

    const QString &issueKey() const { return m_issueKey; }
    const std::optional<models::TimeTracking> &timeTracking() const { return m_timeTracking; }

    // For views: InitializeLogWorkEvent with the key (an empty key reloads the last issue).
    Q_INVOKABLE void initialize(const QString &issueKey, bool animate = false);

    // Cancel on the wait of a save: the wait ends (the request goes on) and
    // the issue is read back to tell whether the site holds the work log.
    Q_INVOKABLE void stopWaitingForSave()
    {
        if (m_saveWait)
            m_saveWait->stop();
    }

    // The state map's time tracking, as QML reads it.
    static QVariantMap timeTrackingMap(const std::optional<models::TimeTracking> &timeTracking);

protected:
    QVariantMap toMap(const LogWorkState &state) const override;

private:
    QCoro::Task<> onInitialize(InitializeLogWorkEvent event, bloc::Emitter<LogWorkState> emitter);
    QCoro::Task<> onAdd(AddLogWorkEvent event, bloc::Emitter<LogWorkState> emitter);
    std::shared_ptr<const models::TimeTracking> currentTracking() const;
    // Reads the issue's time tracking back after a lost answer (and shows it):
    // whether its time spent holds `added` on top of `spentBefore`. A failed
    // read throws.
    QCoro::Task<bool> siteHoldsWork(QString issueKey, qint64 spentBefore, qint64 added);

    std::shared_ptr<GetTimeTrackingDataUsecase> m_getTimeTrackingData;
    std::shared_ptr<LogTimeUsecase> m_logTime;
    QString m_issueKey;
    std::optional<models::TimeTracking> m_timeTracking;
    std::shared_ptr<const models::TimeTracking> m_shared; // the object the loaded states hold
    std::shared_ptr<lost_answer::WriteWait> m_saveWait;   // the wait of the save under way
};

// Adds an event to the app-wide log-work bloc.
void addLogWorkEvent(LogWorkEvent event);

} // namespace orvane

extern template class orvane::bloc::Bloc<orvane::LogWorkBloc::EventType, orvane::LogWorkBloc::StateType>;
