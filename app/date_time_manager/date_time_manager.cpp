#include "app/date_time_manager/date_time_manager.h"

#include <QStringList>
#include <QTimeZone>

namespace orvane {

UnknownTimeZoneError::UnknownTimeZoneError(const QString &name)
    : std::runtime_error("unknown time zone: \"" + name.toStdString() + "\""), m_name(name)
{
}

DateTimeManager &DateTimeManager::instance()
{
    static DateTimeManager manager;
    return manager;
}

void DateTimeManager::configure(const std::optional<QString> &timeZoneName, const QString &locale)
{
    Q_UNUSED(locale);
    if (!timeZoneName)
        return;
    const QByteArray id = timeZoneName->toUtf8();
    // Only names the database lists are opened, so a name from a server never
    // turns into an arbitrary file lookup.
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id) || !QTimeZone(id).isValid())
        throw UnknownTimeZoneError(*timeZoneName);
}

void DateTimeManager::setRelativeTimeLocale(const QString &code)
{
    // The languages the relative-time texts exist in.
    static const QStringList known{QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("de"),
                                   QStringLiteral("fr"), QStringLiteral("ru"), QStringLiteral("sv"),
                                   QStringLiteral("zh"), QStringLiteral("pt"), QStringLiteral("tr"),
                                   QStringLiteral("hu"), QStringLiteral("cs"), QStringLiteral("es")};
    if (!known.contains(code))
        throw std::invalid_argument("no relative-time texts for the language \"" + code.toStdString() + "\"");
    m_relativeTimeLocale = code;
}

} // namespace orvane
