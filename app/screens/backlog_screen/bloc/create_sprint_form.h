#pragma once

// The sprint form's state and rules: three modes (create, edit, start), the
// duration items, the date and time picks, the validation order and the save.
// The form shows exactly the date texts it sends, in the account's pattern.

#include <QCoro/QCoroTask>

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::backlog {

class CreateSprintFormController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "create", "edit" or "start".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString boardId READ boardId WRITE setBoardId NOTIFY changed)
    Q_PROPERTY(QString sprintId READ sprintId WRITE setSprintId NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString goal READ goal WRITE setGoal NOTIFY changed)
    Q_PROPERTY(QString startText READ startText WRITE setStartText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText WRITE setEndText NOTIFY changed)
    Q_PROPERTY(QStringList durationItems READ durationItems CONSTANT)
    Q_PROPERTY(QString durationChoice READ durationChoice NOTIFY changed)
    Q_PROPERTY(bool fixedDuration READ fixedDuration NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit CreateSprintFormController(QObject *parent = nullptr);

    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    QString boardId() const { return m_boardId; }
    void setBoardId(const QString &id);
    QString sprintId() const { return m_sprintId; }
    void setSprintId(const QString &id);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString goal() const { return m_goal; }
    void setGoal(const QString &goal);
    QString startText() const { return m_startText; }
    void setStartText(const QString &text);
    QString endText() const { return m_endText; }
    void setEndText(const QString &text);
    QStringList durationItems() const { return m_durationItems; }
    QString durationChoice() const { return m_durationChoice; }
    bool fixedDuration() const { return m_fixedDuration; }
    bool busy() const { return m_busy; }

    // The current account's kind (Cloud or Data Center); tests set it.
    static void setCloudForTests(std::optional<bool> cloud);
    static bool cloud();

    // "None" or empty: no date; a text that the account's pattern cannot read
    // counts as no date too.
    std::optional<QDateTime> startDate() const { return dateOf(m_startText); }
    std::optional<QDateTime> endDate() const { return dateOf(m_endText); }

    Q_INVOKABLE QString title() const;
    Q_INVOKABLE QString actionText() const;
    Q_INVOKABLE void chooseDuration(int index);
    // A day picked for the start; without a picked time the day starts at 00:00.
    Q_INVOKABLE void pickStart(int year, int month, int day, bool timePicked, int hour, int minute);
    Q_INVOKABLE void pickEnd(int year, int month, int day, bool timePicked, int hour, int minute);
    // The pickers' ranges: {firstYear, firstMonth, firstDay}, the same for
    // "initial" and "last", and the time picker's {hour, minute}.
    Q_INVOKABLE QVariantMap startPicker() const;
    Q_INVOKABLE QVariantMap endPicker() const;
    // The mode's save: validation, then the request; `alert` or `finished`.
    Q_INVOKABLE void save();

    QCoro::Task<> runSave();
    // The first validation message of the mode, absent when the values pass.
    std::optional<QString> validate() const;

Q_SIGNALS:
    void changed();
    // An alert was shown with this message; the form stays.
    void alert(const QString &message);
    // The form is done: nothing (create) or the edit/start result.
    void finished(const QVariant &result);

private:
    static std::optional<QDateTime> dateOf(const QString &text);
    QString weekEnd(const QDateTime &start) const;
    void showAlert(const QString &message);

    QString m_mode = QStringLiteral("create");
    QString m_boardId;
    QString m_sprintId;
    QString m_name;
    QString m_goal;
    QString m_startText;
    QString m_endText;
    QStringList m_durationItems;
    QString m_durationChoice;
    int m_weeks = 0;
    bool m_fixedDuration = false;
    bool m_busy = false;
};

} // namespace orvane::backlog
