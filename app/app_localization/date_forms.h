#pragma once

// Dates as the user reads them: one form for a date and one for a date and
// time, both in the language the app shows (not the system's locale, not C).
// English reads "12/27/2026" and "12/27/2026 2:30 PM", German "27.12.2026" and
// "27.12.2026 14:30". The year is always written in full.

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::localization {

// The locale of the app's language (its table's code; English before a table loads).
QLocale languageLocale();
// The locale of a table's code ("de", "ch"); English for an empty one.
QLocale localeOfLanguage(const QString &code);

// The Qt patterns of the two forms in `locale`.
QString datePattern(const QLocale &locale);
QString dateTimePattern(const QLocale &locale);
// The time part of the date-and-time form: "2:30 PM", "14:30".
QString timePattern(const QLocale &locale);

QString dateText(const QDate &date, const QLocale &locale = languageLocale());
QString dateTimeText(const QDateTime &moment, const QLocale &locale = languageLocale());
QString timeText(const QTime &time, const QLocale &locale = languageLocale());
// The short weekday before the date: "Sun, 12/27/2026".
QString weekdayDateText(const QDate &date, const QLocale &locale = languageLocale());

// The QML face: DateForms.date(d), DateForms.dateTime(d), DateForms.weekdayDate(d),
// and DateForms.localeName for a calendar's Qt.locale(). A JavaScript Date is
// read in local time.
class DateFormsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DateForms)
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)

public:
    DateFormsQml();
    static DateFormsQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString date(const QDateTime &value) const;
    Q_INVOKABLE QString dateTime(const QDateTime &value) const;
    Q_INVOKABLE QString weekdayDate(const QDateTime &value) const;
    QString localeName() const { return languageLocale().name(); }

signals:
    void languageChanged();
};

} // namespace orvane::localization
