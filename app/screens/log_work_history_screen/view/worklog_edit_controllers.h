#pragma once

// The C++ side of the worklog edit and delete dialogs: the estimate choices,
// the checks before sending, the requests and their outcome.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"
#include "app/network/extensions/worklogs/worklogs_endpoints.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane {

class UpdateWorkLogHistoryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString issueKey MEMBER m_issueKey NOTIFY changed)
    Q_PROPERTY(QString worklogId MEMBER m_worklogId NOTIFY changed)
    // The worklog's time spent as Jira wrote it: the field's hint and its value until the user types.
    Q_PROPERTY(QString originalTimeSpent MEMBER m_originalTimeSpent NOTIFY changed)
    // The worklog's start exactly as Jira sent it.
    Q_PROPERTY(QString started MEMBER m_started NOTIFY changed)
    Q_PROPERTY(QString comment MEMBER m_description NOTIFY changed)
    Q_PROPERTY(QString timeSpentText READ timeSpentText WRITE setTimeSpentText NOTIFY changed)
    Q_PROPERTY(QString newEstimate MEMBER m_newEstimate NOTIFY changed)
    Q_PROPERTY(bool adjustAutomatically READ adjustAutomatically NOTIFY changed)
    Q_PROPERTY(bool useExistingEstimate READ useExistingEstimate NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // The save waits for the site's answer (not while the site is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    // The start picked in the dialog; invalid while none was picked.
    Q_PROPERTY(QDateTime pickedStart READ pickedStart WRITE setPickedStart NOTIFY changed)
    // The start field's value: the picked one, else the worklog's own.
    Q_PROPERTY(QDateTime startValue READ startValue NOTIFY changed)

public:
    explicit UpdateWorkLogHistoryController(QObject *parent = nullptr) : QObject(parent) {}

    QString timeSpentText() const { return m_typedTimeSpent.value_or(m_originalTimeSpent); }
    void setTimeSpentText(const QString &text);
    bool adjustAutomatically() const { return m_adjust; }
    bool useExistingEstimate() const { return m_useExisting; }
    bool saving() const { return m_saving; }
    bool waiting() const { return m_wait != nullptr; }
    QDateTime pickedStart() const { return m_pickedStart; }
    void setPickedStart(const QDateTime &start);
    QDateTime startValue() const;

    // The two boxes exclude each other: a tap changes one only while the other is clear.
    Q_INVOKABLE void toggleAdjustAutomatically();
    Q_INVOKABLE void toggleUseExistingEstimate();

    network::EstimateParams params() const;
    // The body that Save sends, or absent when the time spent is not a valid duration.
    std::optional<json::JsonValue> body() const;

    Q_INVOKABLE void save();
    // Cancel on a long wait: stops waiting, not the save; the site is then
    // read back.
    Q_INVOKABLE void stopWaiting();

Q_SIGNALS:
    void changed();
    void warning(const QString &title, const QString &message);
    void toast(const QString &text);
    // The site took the edit: what the form shows is saved.
    void saved();

private:
    QCoro::Task<> runSave(json::JsonValue body, network::EstimateParams params);

    QString m_issueKey;
    QString m_worklogId;
    QString m_originalTimeSpent;
    QString m_started;
    QString m_description;
    std::optional<QString> m_typedTimeSpent;
    QString m_newEstimate;
    QDateTime m_pickedStart;
    bool m_adjust = false;
    bool m_useExisting = false;
    bool m_saving = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the save under way
};

class DeleteWorkLogHistoryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString issueKey MEMBER m_issueKey NOTIFY changed)
    Q_PROPERTY(QString worklogId MEMBER m_worklogId NOTIFY changed)
    Q_PROPERTY(QString setTo MEMBER m_setTo NOTIFY changed)
    Q_PROPERTY(QString increaseBy MEMBER m_increaseBy NOTIFY changed)
    Q_PROPERTY(bool adjustAutomatically READ adjustAutomatically NOTIFY changed)
    Q_PROPERTY(bool useExistingEstimate READ useExistingEstimate NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)
    // The delete waits for the site's answer (not while the site is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool labelVisible READ labelVisible NOTIFY changed)

public:
    explicit DeleteWorkLogHistoryController(QObject *parent = nullptr) : QObject(parent) {}

    bool adjustAutomatically() const { return m_adjust; }
    bool useExistingEstimate() const { return m_useExisting; }
    bool deleting() const { return m_deleting; }
    bool waiting() const { return m_wait != nullptr; }
    bool labelVisible() const { return m_labelVisible; }

    Q_INVOKABLE void toggleAdjustAutomatically();
    Q_INVOKABLE void toggleUseExistingEstimate();

    // The first choice that applies; empty when none does.
    network::EstimateParams params() const;

    Q_INVOKABLE void deleteWorklog();
    // Cancel on a long wait: stops waiting, not the delete; the site is then
    // read back.
    Q_INVOKABLE void stopWaiting();

Q_SIGNALS:
    void changed();
    void toast(const QString &text);
    void closeRequested();

private:
    QCoro::Task<> runDelete(network::EstimateParams params);

    QString m_issueKey;
    QString m_worklogId;
    QString m_setTo;
    QString m_increaseBy;
    bool m_adjust = false;
    bool m_useExisting = false;
    bool m_deleting = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the delete under way
    bool m_labelVisible = true;
};

// The toast of a refused edit: the "timeLogged" entry of "errors", else the
// reply's messages, else its status.
QString worklogErrorText(const network::ApiResponse &response);

} // namespace orvane
