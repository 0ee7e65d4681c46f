#pragma once

// The C++ side of the Tempo "Plan Time" form. Creating, the form has two
// tabs, Issue and Project, each with its own complete set of values; editing
// a plan, it has one set and the plan's item type decides whether an issue or
// a project is shown. It holds the chosen issue and project, normalises the
// planned time as it is typed, and saves: the checks of the active set, the
// period and amount per day, the issue-id look-up, the request and the answer.

#include "app/core/json/json.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace orvane::tempo {

class TempoIssueGroups;

// One set of the form's values: the Issue tab's, the Project tab's or the edit page's.
struct PlanTimeValues {
    bool periodOn = false;
    bool nonWorkingDaysOn = false;
    std::optional<QString> description;
    std::optional<QString> plannedTime; // as typed, normalised
    std::optional<QString> startDay;    // "yyyy-MM-dd"
    std::optional<QString> endDay;      // "yyyy-MM-dd"
    QString perDayOrTotal = QStringLiteral("Per day");

    QVariantMap toMap() const;
};

// What a plan's seconds per day come to, or the message key that stops the save.
struct PlanPeriod {
    QString start; // "yyyy-MM-dd"
    QString end;   // "yyyy-MM-dd"
    qint64 secondsPerDay = 0;
    QString refusal; // empty when the period is fine
};

class PlanTempoTimeForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editMode READ editMode NOTIFY changed)
    // The edit page's item type ("ISSUE", "PROJECT" or another).
    Q_PROPERTY(QString planItemType READ planItemType NOTIFY changed)
    // 0 the Issue tab, 1 the Project tab (create mode only).
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)
    Q_PROPERTY(QVariantMap issueSet READ issueSet NOTIFY changed)
    Q_PROPERTY(QVariantMap projectSet READ projectSet NOTIFY changed)
    Q_PROPERTY(QVariantMap editSet READ editSet NOTIFY changed)
    Q_PROPERTY(QVariantMap selectedIssue READ selectedIssue NOTIFY changed)
    Q_PROPERTY(QVariantMap selectedProject READ selectedProject NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(orvane::tempo::TempoIssueGroups *groups READ groups NOTIFY loadedChanged)
    Q_PROPERTY(QVariantList projects READ projects NOTIFY loadedChanged)

public:
    enum Set { IssueSet = 0, ProjectSet = 1, EditSet = 2 };
    Q_ENUM(Set)

    explicit PlanTempoTimeForm(QObject *parent = nullptr);

    // The form's opening, before its first drawing: a day for both tabs, an
    // issue preselected on the Issue tab, or a plan (Tempo's JSON item) to edit.
    Q_INVOKABLE void setUp(const QVariantMap &issue, const QVariantMap &allocation, const QString &day);
    // A loaded state of the bloc (its QML map): the groups and the projects.
    Q_INVOKABLE void takeLoaded(const QVariantMap &state);

    Q_INVOKABLE void chooseIssue(const QVariantMap &issue);
    Q_INVOKABLE void clearIssue();
    Q_INVOKABLE void chooseProject(const QVariantMap &project);
    Q_INVOKABLE void clearProject();
    // The rows of one set (Set).
    Q_INVOKABLE void editDescription(int set, const QString &text);
    Q_INVOKABLE void clearDescription(int set);
    Q_INVOKABLE void togglePeriod(int set);
    Q_INVOKABLE void toggleNonWorkingDays(int set);
    Q_INVOKABLE void pickStartDay(int set, const QString &day);
    Q_INVOKABLE void clearStartDay(int set);
    Q_INVOKABLE void pickEndDay(int set, const QString &day);
    Q_INVOKABLE void clearEndDay(int set);
    // Every edit of Planned Time and its completion (Enter).
    Q_INVOKABLE void editPlannedTime(int set, const QString &text);
    Q_INVOKABLE void clearPlannedTime(int set);
    Q_INVOKABLE void choosePerDayOrTotal(int set, const QString &choice);
    Q_INVOKABLE void clearPerDayOrTotal(int set);
    // The check button.
    Q_INVOKABLE void save();

    bool editMode() const { return m_editMode; }
    QString planItemType() const { return m_planItemType; }
    int tab() const { return m_tab; }
    void setTab(int tab);
    QVariantMap issueSet() const { return m_sets[IssueSet].toMap(); }
    QVariantMap projectSet() const { return m_sets[ProjectSet].toMap(); }
    QVariantMap editSet() const { return m_sets[EditSet].toMap(); }
    QVariantMap selectedIssue() const { return m_issue.value_or(QVariantMap()); }
    QVariantMap selectedProject() const { return m_project.value_or(QVariantMap()); }
    bool isSaving() const { return m_saving; }
    TempoIssueGroups *groups() const { return m_groups; }
    QVariantList projects() const { return m_projects; }

    // The set the save works on: the edit page's, else the active tab's.
    const PlanTimeValues &activeSet() const { return m_sets[activeIndex()]; }
    const PlanTimeValues &values(Set set) const { return m_sets[set]; }
    // How often the form drew itself again because one of its values changed.
    int redraws() const { return m_redraws; }

    // The start, the end and the seconds per day of one set's values.
    static PlanPeriod period(const PlanTimeValues &values);
    // The planned time once typed: a bare number of hours written as hours and minutes.
    static QString normalisedPlannedTime(const QString &text);

Q_SIGNALS:
    void changed();
    void loadedChanged();
    // A message of the save (already translated).
    void message(const QString &text);
    // Tempo took the plan: what the form holds is what the site holds.
    void saved();

private:
    int activeIndex() const { return m_editMode ? int(EditSet) : (m_tab == 1 ? int(ProjectSet) : int(IssueSet)); }
    PlanTimeValues *valuesAt(int set);
    bool issuePlan() const;
    void redraw();
    QCoro::Task<> runSave();
    void showMessage(const QString &key, const QString &fallback);
    void endSaving();

    bool m_editMode = false;
    QString m_planItemType;
    std::optional<qint64> m_planId;
    int m_tab = 0;
    std::array<PlanTimeValues, 3> m_sets;
    std::optional<QVariantMap> m_issue;
    std::optional<QVariantMap> m_project;
    bool m_saving = false;
    QPointer<TempoIssueGroups> m_groups;
    QVariantList m_projects;
    int m_redraws = 0;
};

} // namespace orvane::tempo
