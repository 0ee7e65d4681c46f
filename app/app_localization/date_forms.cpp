#include "app/app_localization/date_forms.h"

#include "app/app_localization/app_localization.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::localization {

QLocale languageLocale() { return localeOfLanguage(AppLocalization::current()->languageCode()); }

QLocale localeOfLanguage(const QString &code)
{
    if (code.isEmpty() || code == u"en"_s)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    // The table named "ch" holds Chinese.
    if (code == u"ch"_s)
        return QLocale(QLocale::Chinese, QLocale::China);
    return QLocale(code);
}

QString datePattern(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // A short form with a two-digit year ("M/d/yy", "dd.MM.yy") gets the whole year.
    static const QRegularExpression shortYear(u"(?<!y)yy(?!y)"_s);
    pattern.replace(shortYear, u"yyyy"_s);
    return pattern;
}

QString dateTimePattern(const QLocale &locale)
{
    return datePattern(locale) + u' ' + timePattern(locale);
}

QString timePattern(const QLocale &locale) { return locale.timeFormat(QLocale::ShortFormat); }

QString dateText(const QDate &date, const QLocale &locale)
{
    return date.isValid() ? locale.toString(date, datePattern(locale)) : QString();
}

QString dateTimeText(const QDateTime &moment, const QLocale &locale)
{
    return moment.isValid() ? locale.toString(moment, dateTimePattern(locale)) : QString();
}

QString timeText(const QTime &time, const QLocale &locale)
{
    return time.isValid() ? locale.toString(time, timePattern(locale)) : QString();
}

QString weekdayDateText(const QDate &date, const QLocale &locale)
{
    if (!date.isValid())
        return QString();
    return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u", "_s + dateText(date, locale);
}

DateFormsQml::DateFormsQml()
{
    connect(LocalizationNotifier::instance(), &LocalizationNotifier::tableChanged, this,
            &DateFormsQml::languageChanged);
}

DateFormsQml *DateFormsQml::create(QQmlEngine *, QJSEngine *)
{
    static DateFormsQml *instance = new DateFormsQml;
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString DateFormsQml::date(const QDateTime &value) const { return dateText(value.toLocalTime().date()); }

QString DateFormsQml::dateTime(const QDateTime &value) const { return dateTimeText(value.toLocalTime()); }

QString DateFormsQml::weekdayDate(const QDateTime &value) const
{
    return weekdayDateText(value.toLocalTime().date());
}

} // namespace orvane::localization

#include "moc_date_forms.cpp"
