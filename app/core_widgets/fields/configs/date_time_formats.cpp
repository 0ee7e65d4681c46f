#include "app/core_widgets/fields/configs/date_time_formats.h"

#include "app/app_localization/date_forms.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

QString offsetText(const QDateTime &value)
{
    const int seconds = value.timeSpec() == Qt::UTC ? 0 : value.offsetFromUtc();
    const int minutes = std::abs(seconds) / 60;
    return (seconds < 0 ? u"-"_s : u"+"_s) + QString::number(minutes / 60).rightJustified(2, u'0')
           + QString::number(minutes % 60).rightJustified(2, u'0');
}

} // namespace

QString dateTimeServerFormat(bool isDateAndTime)
{
    return isDateAndTime ? u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s : u"yyyy-MM-dd"_s;
}

QString dateTimeDisplayText(const QDateTime &value, bool isDateAndTime)
{
    return isDateAndTime ? localization::dateTimeText(value) : localization::dateText(value.date());
}

QString dateTimeServerText(const QDateTime &value, bool isDateAndTime)
{
    const QString text = QLocale::c().toString(value, dateTimeServerFormat(isDateAndTime));
    return isDateAndTime ? text + offsetText(value) : text;
}

std::optional<QDateTime> readDateDefault(const json::JsonValue &value)
{
    const json::Node node = value.node();
    if (node.isInteger())
        return QDateTime::fromMSecsSinceEpoch(node.toInt(), Qt::LocalTime);
    if (!node.isText())
        return std::nullopt;
    QString text = node.toText().trimmed();
    // Jira writes offsets without a colon ("+0200"); the ISO reader wants one.
    static const QRegularExpression bareOffset(u"([+-]\\d\\d)(\\d\\d)$"_s);
    if (text.contains(u'T') || text.contains(u' '))
        text.replace(bareOffset, u"\\1:\\2"_s);
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        parsed = date.startOfDay(Qt::LocalTime);
    }
    if (parsed.timeSpec() != Qt::LocalTime)
        return parsed.toUTC();
    return parsed;
}

} // namespace orvane::fields
