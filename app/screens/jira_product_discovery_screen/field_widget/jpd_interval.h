#pragma once

// The interval field: its value ({"start": "yyyy-MM-dd", "end": "yyyy-MM-dd"}
// as JSON text), the text a card shows for it, the month and quarter ranges
// of the pickers, and the dialog that picks a day, a month or a quarter and
// saves it. The dates are calendar dates: no time zone moves a day.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::lost_answer {
class WriteWait;
}

namespace orvane::jpd_screen {

class JiraProductDiscoveryBloc;

struct JpdInterval {
    QDate start;
    QDate end;
};

// The abbreviated name ("MMM", English) of month index 0..11.
QString getMonth(int monthIndex, int year);
// [first day, last day] of month index 0..11 of the year.
JpdInterval getMonthRange(int year, int monthIndex);
// [first day, last day] of quarter index 0..3; none for another index.
std::optional<JpdInterval> getQuarterOfYear(int quarterIndex, int year);
// "Jan-Mar" ... "Oct-Dec"; "" for another index.
QString quarterText(int quarterIndex);

// The value's dates; none for an empty or unreadable text.
std::optional<JpdInterval> parseInterval(const QString &json);
// {"start":"yyyy-MM-dd","end":"yyyy-MM-dd"}, without blanks.
QString intervalJson(const JpdInterval &interval);
// "Mar 05, 2024" for one day, "Feb, 2024" within a month, else
// "Jan-Mar, 2024" (always the start's year).
QString intervalDisplayText(const JpdInterval &interval);

// The dialog of one tap on an interval field.
class JpdIntervalDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the interval field")
    // 0 day, 1 month, 2 quarter.
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY changed)
    Q_PROPERTY(int selectedCell READ selectedCell NOTIFY changed)
    Q_PROPERTY(QDate selectedDay READ selectedDay NOTIFY changed)
    Q_PROPERTY(QDate firstDay READ firstDay CONSTANT)
    Q_PROPERTY(QDate lastDay READ lastDay CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool hasRange READ hasRange NOTIFY changed)
    Q_PROPERTY(QStringList monthNames READ monthNames CONSTANT)
    Q_PROPERTY(QStringList quarterNames READ quarterNames CONSTANT)
public:
    using ShowFailure = std::function<void(QString)>;
    JpdIntervalDialog(QString ideaKey, ProjectField field, QDate today, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    int shownYear() const { return m_year; }
    int selectedCell() const { return m_selectedCell; }
    QDate selectedDay() const { return m_selectedDay; }
    static QDate firstDay() { return QDate(2010, 10, 16); }
    static QDate lastDay() { return QDate(2030, 3, 14); }
    bool saving() const { return m_saving; }
    bool hasRange() const { return m_range.has_value(); }
    const std::optional<JpdInterval> &range() const { return m_range; }
    QStringList monthNames() const;
    QStringList quarterNames() const;

    Q_INVOKABLE void tapDay(const QDate &day);
    Q_INVOKABLE void tapMonth(int index);
    Q_INVOKABLE void tapQuarter(int index);
    // The chevrons: the shown year moves by `delta`, and a month or quarter
    // chosen on this tab moves with it. Each tab starts at the current year
    // with nothing chosen.
    Q_INVOKABLE void changeYear(int delta);
    // OK: ignored while saving; `saved` follows a save Jira took.
    Q_INVOKABLE void ok();
    // Cancel on the notice of a save still waiting: the wait ends (the
    // request goes on) and the idea is read back.
    Q_INVOKABLE void stopWaiting();
    // Sends the range; false (the dialog stays) without a range or when
    // Jira did not take it, which the failure shown says with the reason.
    QCoro::Task<bool> save();
    void setShowFailure(ShowFailure show) { m_showFailure = std::move(show); }

Q_SIGNALS:
    void changed();
    void saved(QString json);

private:
    QCoro::Task<> okTask();

    QString m_ideaKey;
    ProjectField m_field;
    QDate m_today;
    int m_mode = 0;
    int m_year;                               // the month or quarter tab's year
    int m_selectedCell = -1;                  // the month or quarter tab's cell
    std::optional<JpdInterval> m_pickerRange; // chosen on the month or quarter tab
    QDate m_selectedDay;
    std::optional<JpdInterval> m_range;       // the last choice on any tab
    bool m_saving = false;
    // The wait of the save under way, for Cancel.
    std::shared_ptr<lost_answer::WriteWait> m_wait;
    ShowFailure m_showFailure;
};

// Opens the dialog of an interval field; after a save the value is written
// into the idea and its card and the board is filtered again. Nothing while
// the idea details are open.
QCoro::Task<> openIntervalDialog(QPointer<JiraProductDiscoveryBloc> bloc, QString ideaKey, QString fieldKey);

// The QML entry of the interval view.
class JpdIntervalField : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The card's text for a value ("" for none).
    Q_INVOKABLE static QString displayText(const QVariant &value);
    // A tap on the view.
    Q_INVOKABLE static void open(QObject *bloc, const QString &ideaKey, const QString &fieldKey);
};

} // namespace orvane::jpd_screen
