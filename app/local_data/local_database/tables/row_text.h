#pragma once

// Shared helpers for the row classes' text and JSON forms and hashes.

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::local_data {

// What the text and JSON forms show in place of a credential or password.
inline const QString kSecretMask = QStringLiteral("******");

// "Name(field: value, ...)" with absent values as "null".
class RowText
{
public:
    explicit RowText(const char *name) : m_name(QString::fromLatin1(name)) {}
    RowText &add(const char *field, const std::optional<QString> &value)
    {
        return put(field, value ? *value : QStringLiteral("null"));
    }
    RowText &add(const char *field, const std::optional<qint64> &value)
    {
        return put(field, value ? QString::number(*value) : QStringLiteral("null"));
    }
    RowText &add(const char *field, const std::optional<bool> &value)
    {
        return put(field, value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
    }
    RowText &add(const char *field, const std::optional<QDateTime> &value)
    {
        return put(field, value ? value->toString(Qt::ISODateWithMs) : QStringLiteral("null"));
    }
    RowText &add(const char *field, bool value) { return add(field, std::optional<bool>(value)); }
    // A secret: the mask when present.
    RowText &addSecret(const char *field, const std::optional<QString> &value)
    {
        return put(field, value ? kSecretMask : QStringLiteral("null"));
    }
    QString text() const { return m_name + u'(' + m_parts.join(QStringLiteral(", ")) + u')'; }

private:
    RowText &put(const char *field, const QString &value)
    {
        m_parts.push_back(QString::fromLatin1(field) + QStringLiteral(": ") + value);
        return *this;
    }
    QString m_name;
    QStringList m_parts;
};

template <class T>
size_t hashOptional(const std::optional<T> &value, size_t seed = 0)
{
    using ::qHash;
    return value ? qHash(*value, seed) ^ 0x9e3779b9u : seed;
}

} // namespace orvane::local_data
