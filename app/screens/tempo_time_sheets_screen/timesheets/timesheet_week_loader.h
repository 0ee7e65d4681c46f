#pragma once

// The week behind a Tempo timesheet view: Tempo's first weekday, the user's
// working-day schedule, worklogs and plans of one week filed into one record
// per day, and on Cloud each worklog's and plan's issue or project completed
// from Jira. Each view owns one loader and uses one set of entry points: the
// list (`getData`, `today`, `pickDate`, `swipeWeek`, `selectDay`) or My
// Timesheet (`loadMySheet`, `nextWeek`, `previousWeek`, `submitTimesheet`).
//
// Each load carries a generation: a load that a newer one superseded drops
// its results, so overlapping loads never file the same worklog twice.

#include "app/app_util/app_clock.h"
#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane::tempo {

class TimesheetWeekLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool firstLoading READ firstLoading NOTIFY changed)
    Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    Q_PROPERTY(bool weekChanging READ weekChanging NOTIFY changed)
    Q_PROPERTY(bool isCloud READ isCloud NOTIFY changed)
    Q_PROPERTY(int calendarStartDay READ calendarStartDay NOTIFY changed)
    Q_PROPERTY(QString weekFirst READ weekFirst NOTIFY changed)
    Q_PROPERTY(QString weekLast READ weekLast NOTIFY changed)
    Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY changed)
    Q_PROPERTY(QString focusedDay READ focusedDay NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QVariantList stripDays READ stripDays NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QVariantList shownCards READ shownCards NOTIFY changed)
    Q_PROPERTY(int shownWorklogCount READ shownWorklogCount NOTIFY changed)
    Q_PROPERTY(qint64 shownLogged READ shownLogged NOTIFY changed)
    Q_PROPERTY(qint64 shownRequired READ shownRequired NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressLogged READ progressLogged NOTIFY changed)
    Q_PROPERTY(QString progressRequired READ progressRequired NOTIFY changed)
    Q_PROPERTY(bool showOnboardingTips READ showOnboardingTips NOTIFY changed)
    Q_PROPERTY(QString tempoLocale READ tempoLocale NOTIFY changed)
    // My Timesheet
    Q_PROPERTY(QVariantList dayRows READ dayRows NOTIFY changed)
    Q_PROPERTY(qint64 loggedSeconds READ loggedSeconds NOTIFY changed)
    Q_PROPERTY(qint64 requiredSeconds READ requiredSeconds NOTIFY changed)
    Q_PROPERTY(double share READ share NOTIFY changed)
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)
    Q_PROPERTY(QString loggedText READ loggedText NOTIFY changed)
    Q_PROPERTY(QString requiredHoursText READ requiredHoursText NOTIFY changed)
    Q_PROPERTY(QString weekLine READ weekLine NOTIFY changed)
    Q_PROPERTY(QString weekLabel READ weekLabel NOTIFY changed)
    Q_PROPERTY(bool reviewersRunning READ reviewersRunning NOTIFY changed)

public:
    explicit TimesheetWeekLoader(QObject *parent = nullptr);

    // ---- list view ----
    // Reads the locales and the onboarding flag, then loads today's week.
    Q_INVOKABLE void start();
    // Empty texts stand for absent values.
    Q_INVOKABLE void getData(const QString &fromDate = {}, const QString &toDate = {}, bool isInit = false,
                             bool isTodayPressed = false);
    // The shown week again (pull-to-refresh, a closed edit form).
    Q_INVOKABLE void reloadWeek() { getData(weekFirst(), weekLast()); }
    Q_INVOKABLE void today();
    Q_INVOKABLE void pickDate(const QString &day);
    // +1 the next week, -1 the previous one; the same weekday stays selected.
    Q_INVOKABLE void swipeWeek(int direction);
    Q_INVOKABLE void selectDay(const QString &day);
    // Stores that the swipe hint was shown.
    Q_INVOKABLE void setShowOnboardingTips();
    // Asks for confirmation, then deletes the worklog or plan (`kind`) with
    // the Tempo id `itemId` from Tempo and from the shown week.
    Q_INVOKABLE void deleteEntry(const QString &kind, const QString &itemId);
    // The deletion itself, without the question (tests await it).
    QCoro::Task<> runDelete(QString kind, QString itemId);

    // ---- My Timesheet ----
    Q_INVOKABLE void startMySheet();
    Q_INVOKABLE void loadMySheet(bool isInit = false);
    Q_INVOKABLE void nextWeek();
    Q_INVOKABLE void previousWeek();
    // Asks Tempo for the reviewers of the shown week; reviewersReady follows
    // when there is at least one. One request at a time.
    Q_INVOKABLE void submitTimesheet();

    // Opens the install-Tempo page; the caller reloads when it has closed.
    Q_INVOKABLE static void openInstallTempo();
    static QString installTempoUrl();

    // The list view's progress text halves: the logged time ("0h" when none)
    // and the required time, in the Tempo locale.
    static QString linearProgressLogged(const QString &locale, qint64 logged);
    static QString linearProgressRequired(const QString &locale, qint64 required);

    // The board reads Tempo's configuration on its first load only.
    void setReuseConfiguration(bool reuse) { m_reuseConfiguration = reuse; }

    // Tests: the day taken as today, and the display locale.
    void setToday(QDate day) { m_todayOverride = day; }
    void setDisplayLocale(const QString &code) { m_displayLocale = code; }
    QDate todayDate() const { return m_todayOverride.value_or(AppClock::today()); }
    // The running load, for tests to await.
    QCoro::Task<> loadList(QString fromDate, QString toDate, bool isInit, bool isTodayPressed);
    QCoro::Task<> loadSheet(bool isInit);

    bool firstLoading() const { return m_firstLoading; }
    bool reloading() const { return m_reloading; }
    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    bool weekChanging() const { return m_weekChanging; }
    bool isCloud() const;
    int calendarStartDay() const { return m_calendarStartDay; }
    QString weekFirst() const;
    QString weekLast() const;
    QString selectedDay() const;
    QString focusedDay() const;
    QString monthTitle() const;
    QVariantList stripDays() const;
    QVariantList days() const { return m_days; }
    QVariantList shownCards() const { return m_shownCards; }
    int shownWorklogCount() const { return m_shownWorklogCount; }
    qint64 shownLogged() const { return m_shownLogged; }
    qint64 shownRequired() const { return m_shownRequired; }
    double progress() const;
    QString progressLogged() const { return linearProgressLogged(m_tempoLocale, m_shownLogged); }
    QString progressRequired() const { return linearProgressRequired(m_tempoLocale, m_shownRequired); }
    bool showOnboardingTips() const { return m_showOnboardingTips; }
    QString tempoLocale() const { return m_tempoLocale; }
    QVariantList dayRows() const;
    qint64 loggedSeconds() const { return m_loggedSeconds; }
    qint64 requiredSeconds() const { return m_requiredSeconds; }
    double share() const { return m_share; }
    QString shareText() const;
    QString loggedText() const { return m_loggedText; }
    QString requiredHoursText() const { return QString::number(m_requiredSeconds / 3600); }
    QString weekLine() const;
    QString weekLabel() const;
    bool reviewersRunning() const { return m_reviewersRunning; }
    QVariantMap configuration() const { return m_configuration; }
    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    void changed();
    // The reviewers of the shown week, its first and last day and the
    // configuration's approval period: the submit page opens with them.
    void reviewersReady(const QVariantList &reviewers, const QString &from, const QString &to,
                        const QString &approvalPeriod);

private:
    QCoro::Task<> reviewers();
    // Files the week's worklogs under their day; false when one has no day.
    void showSelectedDay();
    QLocale displayLocale() const;
    QVariantMap worklogCard(const QVariantMap &worklog) const;
    QVariantMap planCard(const QVariantMap &plan) const;

    std::optional<QDate> m_todayOverride;
    bool m_reuseConfiguration = false;
    quint64 m_generation = 0;
    bool m_firstLoading = false;
    bool m_reloading = false;
    bool m_loading = false;
    bool m_error = false;
    bool m_weekChanging = false;
    bool m_showOnboardingTips = true;
    bool m_reviewersRunning = false;
    bool m_deleteRunning = false;
    QVariantMap m_configuration;
    int m_calendarStartDay = 1;
    QDate m_weekFirst;
    QDate m_weekLast;
    QDate m_selected;
    QDate m_focused;
    QVariantList m_days;
    QVariantList m_shownCards;
    int m_shownWorklogCount = 0;
    qint64 m_shownLogged = 0;
    qint64 m_shownRequired = 1;
    QString m_tempoLocale = QStringLiteral("en_US");
    QString m_displayLocale;
    qint64 m_loggedSeconds = 0;
    qint64 m_requiredSeconds = 0;
    double m_share = 0;
    QString m_loggedText;
};

} // namespace orvane::tempo
