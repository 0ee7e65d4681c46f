#include "app/local_data/local_database/database_error.h"

Q_LOGGING_CATEGORY(lcDatabase, "orvane.db")

namespace orvane::local_data {

DatabaseError::DatabaseError(Kind kind, const QString &message, int code)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_code(code), m_message(message)
{
}

} // namespace orvane::local_data
