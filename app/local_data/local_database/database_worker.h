#pragma once

#include "app/local_data/local_database/sqlite_connection.h"

#include <QObject>
#include <QString>

namespace orvane::local_data {

// Lives on the database thread and owns the one connection. The connection is
// opened (keyed, created or upgraded) at the first statement; after a failed
// open the next statement tries again. A file that does not open with the key
// but does with `previousKey` is re-keyed to the key first.
class DatabaseWorker : public QObject
{
    Q_OBJECT
public:
    DatabaseWorker(QString filePath, QString key, QString previousKey = {});

    // The open connection; fails with the open's error.
    SqliteConnection &connection();
    void close() { m_connection.close(); }

private:
    QString m_filePath;
    QString m_key;
    QString m_previousKey;
    SqliteConnection m_connection;
};

} // namespace orvane::local_data
