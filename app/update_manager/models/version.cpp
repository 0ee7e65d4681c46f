#include "app/update_manager/models/version.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvane::updates {

VersionFormatError::VersionFormatError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind)
{
}

namespace {

// An optional sign and decimal digits, white space around them ignored.
qint64 readInteger(const QString &part, const QString &text)
{
    static const QRegularExpression integer(u"^[+-]?[0-9]+$"_s);
    const QString trimmed = part.trimmed();
    bool ok = false;
    qint64 value = 0;
    if (integer.match(trimmed).hasMatch())
        value = trimmed.toLongLong(&ok);
    if (!ok)
        throw VersionFormatError(VersionFormatError::Kind::Format,
                                 u"invalid version \""_s + text + u"\": \""_s + part + u"\" is not an integer"_s);
    return value;
}

template <class T>
int compare(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

Version::Version(qint64 major, qint64 minor, qint64 patch, std::optional<qint64> buildNumber)
    : m_major(major), m_minor(minor), m_patch(patch), m_buildNumber(buildNumber)
{
}

Version Version::fromString(const QString &text)
{
    const QStringList pieces = text.contains(u'+') ? text.split(u'+') : QStringList{text};
    const QStringList parts = pieces.first().split(u'.');
    qint64 numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (i >= parts.size())
            throw VersionFormatError(VersionFormatError::Kind::Range,
                                     u"invalid version \""_s + text + u"\": expected three numbers"_s);
        numbers[i] = readInteger(parts.at(i), text);
    }
    std::optional<qint64> build;
    if (pieces.size() >= 2)
        build = readInteger(pieces.at(1), text);
    return Version(numbers[0], numbers[1], numbers[2], build);
}

std::optional<Version> Version::tryFromString(const QString &text)
{
    try {
        return fromString(text);
    } catch (const VersionFormatError &) {
        return std::nullopt;
    }
}

int Version::compareTo(const Version &other) const
{
    if (m_major != other.m_major)
        return compare(m_major, other.m_major);
    if (m_minor != other.m_minor)
        return compare(m_minor, other.m_minor);
    if (m_buildNumber && other.m_buildNumber && m_patch == other.m_patch)
        return compare(*m_buildNumber, *other.m_buildNumber);
    return compare(m_patch, other.m_patch);
}

size_t Version::hashCode() const
{
    const std::hash<qint64> h;
    // An absent build number hashes as null does.
    const size_t build = m_buildNumber ? h(*m_buildNumber) : std::hash<std::nullptr_t>{}(nullptr);
    return h(m_major) ^ h(m_minor) ^ h(m_patch) ^ build;
}

QString Version::toString() const
{
    const QString base = toStringWithNoBuildNumber();
    return m_buildNumber ? base + u'+' + QString::number(*m_buildNumber) : base;
}

QString Version::toStringWithNoBuildNumber() const
{
    return QString::number(m_major) + u'.' + QString::number(m_minor) + u'.' + QString::number(m_patch);
}

} // namespace orvane::updates
