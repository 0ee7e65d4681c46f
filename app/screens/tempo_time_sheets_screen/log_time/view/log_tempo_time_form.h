#pragma once

// The C++ side of the Tempo "Log Time" form: every value the form holds, the
// rules that tie them together (Billable follows Worked, To follows From and
// Worked and wraps past midnight, a chosen To gives Worked back), the set-up
// from an issue, a day, a plan allocation or a worklog to edit, and the save:
// the checks, the issue-id look-up, the four request bodies and the answers.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/json/json.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"

#include <QCoro/QCoroTask>

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane::fields {
class SelectFieldModel;
}

namespace orvane::tempo {

class TempoIssueGroups;

// What the save sends, as read from the form when the body is built.
struct TempoLogTimeSaveInputs {
    bool cloud = false;
    bool edit = false;
    QString issueId;
    std::optional<QString> description;
    std::optional<QString> worked;
    std::optional<QString> billable;
    std::optional<QString> remainingEstimate;
    QString date;    // "yyyy-MM-dd"
    std::optional<QString> endDate;
    QTime start;
    QVariantList workAttributes; // entries with "chosenValue" are sent
    bool billableConfigured = false;
    QString accountId; // Cloud author
    QString workerKey; // Data Center worker
};

class LogTempoTimeForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap selectedIssue READ selectedIssue NOTIFY changed)
    Q_PROPERTY(bool hasIssue READ hasIssue NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QString worked READ worked NOTIFY changed)
    Q_PROPERTY(QString billable READ billable NOTIFY changed)
    Q_PROPERTY(QString remainingEstimate READ remainingEstimate NOTIFY changed)
    Q_PROPERTY(QString date READ date NOTIFY changed)
    Q_PROPERTY(QString endDate READ endDate NOTIFY changed)
    Q_PROPERTY(QString fromText READ fromText NOTIFY changed)
    Q_PROPERTY(QString toText READ toText NOTIFY changed)
    Q_PROPERTY(QString startTime READ startTimeText NOTIFY changed)
    Q_PROPERTY(QString endTime READ endTimeText NOTIFY changed)
    Q_PROPERTY(bool period READ period NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The save waits for Tempo's answer (not while Tempo is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool fromPlan READ fromPlan NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QVariantList workAttributes READ workAttributes NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString userAvatar READ userAvatar NOTIFY changed)
    // The User row's single-choice field (its search sheet finds Jira users);
    // null until a loaded state allows logging for others.
    Q_PROPERTY(orvane::fields::FieldModelHandle *userField READ userField NOTIFY userFieldChanged)
    Q_PROPERTY(orvane::tempo::TempoIssueGroups *groups READ groups NOTIFY loadedChanged)
    Q_PROPERTY(bool showUser READ showUser NOTIFY loadedChanged)
    Q_PROPERTY(bool showBillable READ showBillable NOTIFY loadedChanged)
    Q_PROPERTY(bool showFromTo READ showFromTo NOTIFY loadedChanged)
    Q_PROPERTY(bool descriptionRequired READ descriptionRequired NOTIFY loadedChanged)
    Q_PROPERTY(bool remainingRequired READ remainingRequired NOTIFY loadedChanged)

public:
    explicit LogTempoTimeForm(QObject *parent = nullptr);

    // The form's opening: at most one of issue, allocation and worklog is
    // used, in that order; the day combines with any. Returns the issue key
    // the bloc loads with (empty for none).
    Q_INVOKABLE QString setUp(const QVariantMap &issue, const QVariantMap &allocation, const QVariantMap &workLog,
                              const QString &day);
    // A loaded state of the bloc (its QML map): the configuration flags and
    // groups; the first one also gives the work attributes.
    Q_INVOKABLE void takeLoaded(const QVariantMap &state);

    Q_INVOKABLE void chooseIssue(const QVariantMap &issue);
    Q_INVOKABLE void clearIssue();
    Q_INVOKABLE void editDescription(const QString &text);
    Q_INVOKABLE void clearDescription();
    Q_INVOKABLE void editDate(const QString &text);
    Q_INVOKABLE void clearDate();
    Q_INVOKABLE void editEndDate(const QString &text);
    Q_INVOKABLE void clearEndDate();
    // Every keystroke in Worked; Enter or focus loss commits.
    Q_INVOKABLE void editWorked(const QString &text);
    Q_INVOKABLE void commitWorked(const QString &text);
    Q_INVOKABLE void clearWorked();
    Q_INVOKABLE void editBillable(const QString &text);
    Q_INVOKABLE void commitBillable(const QString &text);
    Q_INVOKABLE void clearBillable();
    Q_INVOKABLE void editRemaining(const QString &text);
    Q_INVOKABLE void commitRemaining(const QString &text);
    Q_INVOKABLE void clearRemaining();
    // A time chosen in the picker, as the locale writes it.
    Q_INVOKABLE void chooseFrom(const QString &text);
    Q_INVOKABLE void chooseTo(const QString &text);
    Q_INVOKABLE void clearFrom();
    Q_INVOKABLE void clearTo();
    Q_INVOKABLE void togglePeriod();
    Q_INVOKABLE void editAttribute(int index, const QVariant &value);
    Q_INVOKABLE void clearAttribute(int index);
    // A user chosen in the User field: {"displayName", "avatarUrl", "accountId", "key"}.
    Q_INVOKABLE void chooseUser(const QVariantMap &user);
    // The check button.
    Q_INVOKABLE void save();
    // Cancel on a long wait: stops waiting, not the save; Tempo is then read
    // back and the form keeps its values.
    Q_INVOKABLE void stopWaiting();

    QVariantMap selectedIssue() const;
    bool hasIssue() const { return m_issue.has_value(); }
    QString description() const { return m_description.value_or(QString()); }
    QString worked() const { return m_worked.value_or(QString()); }
    QString billable() const { return m_billable.value_or(QString()); }
    QString remainingEstimate() const { return m_remaining.value_or(QString()); }
    QString date() const { return m_date.value_or(QString()); }
    QString endDate() const { return m_endDate.value_or(QString()); }
    QString fromText() const;
    QString toText() const;
    QString startTimeText() const { return m_start.toString(u"HH:mm"); }
    QString endTimeText() const { return m_end.toString(u"HH:mm"); }
    bool period() const { return m_period; }
    bool busy() const { return m_busy; }
    bool waiting() const { return m_wait != nullptr; }
    bool fromPlan() const { return m_fromPlan; }
    bool editing() const { return m_workLog.has_value(); }
    QVariantList workAttributes() const { return m_attributes; }
    QString userName() const;
    QString userAvatar() const;
    TempoIssueGroups *groups() const { return m_groups; }
    fields::FieldModelHandle *userField() const { return m_userField; }
    bool showUser() const { return flag(u"userPermissionToLogWorkOnOthers"); }
    bool showBillable() const { return flag(u"userCanChangeBilledHours"); }
    bool showFromTo() const { return flag(u"startAndEndTimesEnabled"); }
    bool descriptionRequired() const { return !flag(u"worklogDescriptionOptional"); }
    bool remainingRequired() const { return !flag(u"remainingEstimateOptional"); }

    // The locale the times are written and read in (the app's language by default).
    void setTimeLocale(const QLocale &locale) { m_locale = locale; }
    QTime start() const { return m_start; }
    QTime end() const { return m_end; }

    // The request body of one save.
    static json::JsonValue buildBody(const TempoLogTimeSaveInputs &inputs);
    // The text of an answer's "errors" value; empty when it has none.
    static QString errorsText(const QByteArray &body);

Q_SIGNALS:
    void changed();
    void loadedChanged();
    void userFieldChanged();
    // A message of the save (already translated).
    void message(const QString &text);
    // Tempo took the worklog: what the form holds is what the site holds.
    void saved();

private:
    bool flag(QStringView key) const;
    // Makes the User field afresh, showing the chosen user (else the account's own).
    void selectType();
    // A value the User field set: its shown name and avatar and its key or
    // account id become the chosen user.
    void setUserSelectedData(const fields::SelectFieldModel &model, const fields::ServerValue &value);
    void moveEndTime();
    void setStartFrom(const QTime &time, qint64 seconds);
    QString timeText(const QTime &time) const;
    QCoro::Task<> runSave();
    void showMessage(const QString &key, const QString &fallback = QString());

    std::optional<QVariantMap> m_issue;
    std::optional<QString> m_description;
    std::optional<QString> m_worked;
    std::optional<QString> m_billable;
    std::optional<QString> m_remaining;
    std::optional<QString> m_date;
    std::optional<QString> m_endDate;
    QTime m_start;
    QTime m_end;
    std::optional<QString> m_fromText;
    std::optional<QString> m_toText;
    bool m_period = false;
    bool m_busy = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the save under way
    bool m_fromPlan = false;
    bool m_attributesTaken = false;
    QVariantList m_attributes;
    QVariantMap m_configuration;
    QPointer<TempoIssueGroups> m_groups;
    std::optional<QVariantMap> m_workLog;
    QString m_userName;
    QString m_userAvatar;
    QString m_userKey;
    QString m_userAccountId;
    QPointer<fields::FieldModelHandle> m_userField;
    QLocale m_locale;
};

} // namespace orvane::tempo
