#pragma once

// The C++ side of the log-work form: built afresh from each loaded state, it
// checks the typed durations, tracks whether the remaining estimate changed
// and sends the worklog through the app-wide log-work bloc.

#include "app/screens/log_work_screen/bloc/log_work_bloc.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane {

class LogWorkFormController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The loaded state's time tracking map, as the bloc publishes it.
    Q_PROPERTY(QVariantMap timeTracking READ timeTracking WRITE setTimeTracking NOTIFY changed)
    Q_PROPERTY(QString timeSpent READ timeSpent WRITE setTimeSpent NOTIFY changed)
    // What is wrong with the typed durations, shown at their inputs while the
    // user types; empty while the text reads (or, for the estimate, is empty).
    Q_PROPERTY(QString timeSpentError READ timeSpentError NOTIFY changed)
    Q_PROPERTY(QString remainingEstimateError READ remainingEstimateError NOTIFY changed)
    Q_PROPERTY(QString remainingEstimate READ remainingEstimate WRITE setRemainingEstimate NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY changed)
    // The site's texts about the start date and the description of a refused
    // save, until the user changes that input.
    Q_PROPERTY(QString dateError READ dateError NOTIFY changed)
    Q_PROPERTY(QString descriptionError READ descriptionError NOTIFY changed)
    Q_PROPERTY(bool remainingEstimateChanged READ remainingEstimateChanged NOTIFY changed)
    Q_PROPERTY(QString loggedText READ loggedText NOTIFY changed)
    Q_PROPERTY(QString originalEstimateText READ originalEstimateText NOTIFY changed)
    Q_PROPERTY(QString clockIcon READ clockIcon NOTIFY changed)

public:
    explicit LogWorkFormController(QObject *parent = nullptr);

    QVariantMap timeTracking() const { return m_timeTrackingMap; }
    void setTimeTracking(const QVariantMap &map);
    QString remainingEstimate() const { return m_remainingEstimate; }
    void setRemainingEstimate(const QString &text);
    QString timeSpent() const { return m_timeSpent; }
    void setTimeSpent(const QString &text);
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);
    // What the site said of the inputs of a refused save ("timeSpent",
    // "started", "comment" → its text); each shows under its input (the time
    // spent's in place of the typing check) until that input changes.
    Q_INVOKABLE void showSiteErrors(const QVariantMap &errors);
    QString timeSpentError() const;
    QString dateError() const { return m_siteErrors.value(QStringLiteral("started")).toString(); }
    QString descriptionError() const { return m_siteErrors.value(QStringLiteral("comment")).toString(); }
    QString remainingEstimateError() const;
    bool remainingEstimateChanged() const { return m_remainingEstimateChanged; }
    QString loggedText() const;
    QString originalEstimateText() const;
    QString clockIcon() const;

    // The event Log Time would send, or absent when a duration is not valid.
    std::optional<AddLogWorkEvent> submission() const;
    // Sends the submission, or tells the view the input is invalid.
    Q_INVOKABLE void submit();
    // Whether the form holds input not logged yet.
    Q_INVOKABLE bool holdsChanges() const;
    // Where submissions go (the app-wide bloc unless a test sets another).
    void setSink(std::function<void(AddLogWorkEvent)> sink) { m_sink = std::move(sink); }

Q_SIGNALS:
    void changed();
    void invalidData();

private:
    QVariantMap m_timeTrackingMap;
    std::optional<models::TimeTracking> m_timeTracking;
    QString m_timeSpent;
    QString m_remainingEstimate;
    QString m_description;
    QDateTime m_date;
    QDateTime m_startDate;
    QVariantMap m_siteErrors;
    bool m_remainingEstimateChanged = false;
    bool m_started = false;
    std::function<void(AddLogWorkEvent)> m_sink;
};

} // namespace orvane
