#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace orvane {

// A time-zone name the time-zone database does not list.
class UnknownTimeZoneError : public std::runtime_error
{
public:
    explicit UnknownTimeZoneError(const QString &name);
    QString name() const { return m_name; }

private:
    QString m_name;
};

// Prepares the time-zone database for the Jira user's time zone.
class DateTimeManager
{
public:
    static DateTimeManager &instance();

    // No name: nothing happens and the database is not touched. A name is
    // looked up as an IANA location ("Europe/Riga"); one the database lacks,
    // the empty name included, throws UnknownTimeZoneError. The locale is not
    // used by the lookup.
    void configure(const std::optional<QString> &timeZoneName, const QString &locale);

    // The language of relative times ("5 minutes ago"); "en" at start. A code
    // without relative-time texts ("ch", "lv", …) throws std::invalid_argument
    // and leaves the language as it was.
    void setRelativeTimeLocale(const QString &code);
    QString relativeTimeLocale() const { return m_relativeTimeLocale; }

private:
    DateTimeManager() = default;
    QString m_relativeTimeLocale = QStringLiteral("en");
};

} // namespace orvane
