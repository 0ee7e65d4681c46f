#pragma once

#include <QLoggingCategory>
#include <QString>

#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace orvane::local_data {

// A failed database operation. The message is SQLite's own text for SQLite
// failures; it never holds a bound value or the passphrase.
class DatabaseError : public std::runtime_error
{
public:
    enum class Kind {
        Sqlite,          // SQLite refused the statement (code() holds its result code)
        CipherMissing,   // the SQLite library is not a SQLCipher build
        NoElement,       // a single-row read matched no row
        TooManyElements, // a single-row read matched more than one row
        InvalidRow,      // the row was rejected before any statement ran
    };

    DatabaseError(Kind kind, const QString &message, int code = 0);

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    Kind m_kind;
    int m_code;
    QString m_message;
};

} // namespace orvane::local_data
