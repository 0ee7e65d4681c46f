#include "app/local_data/local_database/database_worker.h"

#include "app/core/private_files.h"
#include "app/local_data/local_database/database_error.h"
#include "app/local_data/local_database/database_rekey.h"
#include "app/local_data/local_database/schema_versions.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::local_data {

DatabaseWorker::DatabaseWorker(QString filePath, QString key, QStringList previousKeys)
    : m_filePath(std::move(filePath)), m_key(std::move(key)), m_previousKeys(std::move(previousKeys))
{
}

SqliteConnection &DatabaseWorker::connection()
{
    if (m_connection.isOpen())
        return m_connection;
    private_files::ensureFolder(QFileInfo(m_filePath).absolutePath());
    try {
        // The file is tried with the key itself first: on every start but the
        // one after a change of key that is the only keying done.
        m_connection.open(m_filePath);
        try {
            openSchema(m_connection, m_key);
        } catch (const DatabaseError &e) {
            m_connection.close();
            if (!isWrongKey(e) || !rekeyFromPrevious())
                throw;
            m_connection.open(m_filePath);
            openSchema(m_connection, m_key);
        }
        private_files::restrictFile(m_filePath);
    } catch (...) {
        m_connection.close();
        throw;
    }
    return m_connection;
}

bool DatabaseWorker::rekeyFromPrevious()
{
    for (const QString &previous : std::as_const(m_previousKeys)) {
        if (previous.isEmpty() || previous == m_key)
            continue;
        if (fileOpensWith(m_filePath, previous)) {
            rekeyFile(m_filePath, previous, m_key);
            return true;
        }
    }
    return false;
}

} // namespace orvane::local_data

#include "moc_database_worker.cpp"
