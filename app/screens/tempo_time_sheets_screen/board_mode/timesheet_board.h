#pragma once

// The timesheet board: the shown week as day columns of worklog and plan
// cards. It drives a week loader (Tempo's configuration once per board, the
// week's days, worklogs and plans), moves between weeks on calendar dates,
// and handles a card dropped on another day without reloading the week.

#include "app/screens/tempo_time_sheets_screen/timesheets/timesheet_week_loader.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace orvane::tempo {

class TimesheetBoard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    Q_PROPERTY(bool isCloud READ isCloud NOTIFY changed)
    Q_PROPERTY(QString tempoLocale READ tempoLocale NOTIFY changed)
    Q_PROPERTY(QString displayLocale READ displayLocale NOTIFY changed)
    Q_PROPERTY(QString weekFirst READ weekFirst NOTIFY changed)
    Q_PROPERTY(QString weekLast READ weekLast NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    Q_PROPERTY(QString totalsText READ totalsText NOTIFY changed)
    Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
    Q_PROPERTY(int hoveredColumn READ hoveredColumn NOTIFY dragChanged)
    Q_PROPERTY(bool dropRunning READ dropRunning NOTIFY dragChanged)

public:
    explicit TimesheetBoard(QObject *parent = nullptr);

    // Reads the locales and loads today's week (the configuration too).
    Q_INVOKABLE void start();
    // Empty texts load today's week.
    Q_INVOKABLE void getData(const QString &fromDate = {}, const QString &toDate = {});
    Q_INVOKABLE void today() { getData(); }
    Q_INVOKABLE void reloadWeek() { getData(weekFirst(), weekLast()); }
    Q_INVOKABLE void previousWeek() { moveWeek(-7); }
    Q_INVOKABLE void nextWeek() { moveWeek(7); }
    // The week holding a picked "yyyy-MM-dd" day.
    Q_INVOKABLE void pickDate(const QString &day);

    Q_INVOKABLE void dragStarted();
    Q_INVOKABLE void dragCancelled();
    Q_INVOKABLE void setHoveredColumn(int index);
    // A card filed under `sourceDay` ("yyyy-MM-dd") dropped on the column at
    // `targetIndex`: `kind` "worklog" or "plan", `itemId` its Tempo id.
    Q_INVOKABLE void drop(const QString &sourceDay, const QString &kind, const QString &itemId, int targetIndex);
    // Asks for confirmation, then deletes the worklog or plan (`kind`) with
    // the Tempo id `itemId` from Tempo and from its column.
    Q_INVOKABLE void deleteEntry(const QString &kind, const QString &itemId);

    // The board's new scroll offset for a pointer at `x` while dragging: 7
    // pixels towards an edge when the pointer is within 100 of it, kept
    // between 0 and `maxOffset`.
    Q_INVOKABLE static qreal autoScrollStep(qreal x, qreal left, qreal width, qreal offset, qreal maxOffset);

    // The first day of the week holding `day` for Tempo's `weekStart`.
    static QDate weekStartOf(const QDate &day, int weekStart);
    // "Jan 15 -  Jan 21, 2024" in the default locale.
    static QString rangeTextOf(const QDate &first, const QDate &last);

    bool loading() const;
    bool error() const { return m_loader.error(); }
    bool isCloud() const { return m_loader.isCloud(); }
    QString tempoLocale() const { return m_loader.tempoLocale(); }
    QString displayLocale() const { return m_displayLocale; }
    QString weekFirst() const { return m_loader.weekFirst(); }
    QString weekLast() const { return m_loader.weekLast(); }
    QString rangeText() const;
    QString totalsText() const;
    QVariantList columns() const { return m_columns; }
    bool dragging() const { return m_dragging; }
    int hoveredColumn() const { return m_hovered; }
    bool dropRunning() const { return m_dropRunning; }

    // Tests.
    TimesheetWeekLoader &loader() { return m_loader; }
    QVariantList days() const { return m_days; }
    QCoro::Task<> runDrop(QString sourceDay, QString kind, QString itemId, int targetIndex);
    QCoro::Task<> runDelete(QString kind, QString itemId);
    QCoro::Task<> load(QString fromDate, QString toDate, bool isInit);

Q_SIGNALS:
    void changed();
    void dragChanged();

private:
    void moveWeek(int days);
    void onLoaderChanged();
    void rebuildColumns();
    // The week's day records and its logged total from them.
    void showDays(const QVariantList &days);
    int weekStart() const;

    TimesheetWeekLoader m_loader;
    QString m_displayLocale;
    QVariantList m_days;
    QVariantList m_columns;
    quint64 m_shownGeneration = 0;
    qint64 m_weekLogged = 0;
    bool m_started = false;
    bool m_dragging = false;
    bool m_dropRunning = false;
    bool m_deleteRunning = false;
    int m_hovered = -1;
};

} // namespace orvane::tempo
