#pragma once

// The version number of the update checker: three numbers and an optional
// build number, as in 4.2.1 or 4.2.1+57. Distinct from the fix-version record
// of the issue models.

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <stdexcept>

namespace orvane::updates {

// A version text that cannot be read.
class VersionFormatError : public std::runtime_error
{
public:
    enum class Kind {
        Format, // a part is not an integer
        Range,  // fewer than three dot-separated parts
    };
    VersionFormatError(Kind kind, const QString &message);
    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind m_kind;
};

class Version
{
public:
    Version(qint64 major, qint64 minor, qint64 patch, std::optional<qint64> buildNumber = std::nullopt);

    // Reads "major.minor.patch[+build]"; throws VersionFormatError, never
    // returns a partial version. Parts after the third number and pieces after
    // the build number are ignored.
    static Version fromString(const QString &text);
    // The same, absent instead of an error.
    static std::optional<Version> tryFromString(const QString &text);

    qint64 major() const { return m_major; }
    qint64 minor() const { return m_minor; }
    qint64 patch() const { return m_patch; }
    std::optional<qint64> buildNumber() const { return m_buildNumber; }

    // Negative, zero or positive as this is lower than, level with or higher
    // than `other`. The build number only decides between two versions with
    // the same three numbers that both carry one.
    int compareTo(const Version &other) const;

    friend bool operator<(const Version &a, const Version &b) { return a.compareTo(b) < 0; }
    friend bool operator>(const Version &a, const Version &b) { return a.compareTo(b) > 0; }
    // Equality compares all four members: 4.2.1 and 4.2.1+57 are level yet not equal.
    friend bool operator==(const Version &a, const Version &b) = default;

    size_t hashCode() const;

    // "4.2.1+57", or "4.2.1" without a build number.
    QString toString() const;
    // "4.2.1" in every case: the form shown to users.
    QString toStringWithNoBuildNumber() const;

private:
    qint64 m_major;
    qint64 m_minor;
    qint64 m_patch;
    std::optional<qint64> m_buildNumber;
};

inline size_t qHash(const Version &v, size_t seed = 0) noexcept { return v.hashCode() ^ seed; }

} // namespace orvane::updates
