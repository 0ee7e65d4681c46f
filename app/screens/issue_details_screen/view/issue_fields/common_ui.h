#pragma once

// What every section view of the issue view shares on the C++ side: the date
// rule of the date and date-time sections. The QML pieces (header, body,
// chips) lie beside this file.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::issue_details {

class CommonUi : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static CommonUi *create(QQmlEngine *, QJSEngine *);

    // A Jira date or date-time in the date-format pattern language
    // ("yyyy-MM-dd hh:mm a"). With `relative`, a time less than two whole days
    // old reads as an English phrase ending in "ago", and one less than two
    // whole days ahead as a phrase of the user's language ("in 3 hours").
    // Times with an offset show in the user's zone. A text that is not a date
    // comes back unchanged. Now is the application's clock (AppClock).
    Q_INVOKABLE QString formatDate(const QString &pattern, bool relative, const QString &text) const;
    static QString formatDateAt(const QString &pattern, bool relative, const QString &text, const QDateTime &now);
    // The same rule, the date shown in the date (or, `withTime`, date-time)
    // form of the user's language.
    static QString languageDateAt(bool withTime, bool relative, const QString &text, const QDateTime &now);
    // "a moment ago", "5 minutes ago", "about an hour ago", "a day ago", …;
    // a negative time is ahead: futurePhrase.
    static QString relativePhrase(qint64 elapsedMs);
    // "in a moment", "in 5 minutes", "in about an hour", "in a day", … in the
    // current language.
    static QString futurePhrase(qint64 aheadMs);
    // The pattern in Qt's format language (the day period "a" becomes "AP").
    static QString qtPattern(const QString &pattern);

private:
    using QObject::QObject;
};

} // namespace orvane::issue_details
