#include "app/local_data/local_database/database_worker.h"

#include "app/local_data/local_database/database_error.h"
#include "app/local_data/local_database/database_rekey.h"
#include "app/local_data/local_database/schema_versions.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::local_data {

DatabaseWorker::DatabaseWorker(QString filePath, QString key, QString previousKey)
    : m_filePath(std::move(filePath)), m_key(std::move(key)), m_previousKey(std::move(previousKey))
{
}

SqliteConnection &DatabaseWorker::connection()
{
    if (m_connection.isOpen())
        return m_connection;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    try {
        if (!m_previousKey.isEmpty() && m_previousKey != m_key && !fileOpensWith(m_filePath, m_key)
            && fileOpensWith(m_filePath, m_previousKey)) {
            rekeyFile(m_filePath, m_previousKey, m_key);
        }
        m_connection.open(m_filePath);
        openSchema(m_connection, m_key);
    } catch (...) {
        m_connection.close();
        throw;
    }
    return m_connection;
}

} // namespace orvane::local_data

#include "moc_database_worker.cpp"
