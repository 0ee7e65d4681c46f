#pragma once

#include "app/local_data/local_database/sqlite_connection.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace orvane::local_data {

// Lives on the database thread and owns the one connection. The connection is
// opened (keyed, created or upgraded) at the first statement; after a failed
// open the next statement tries again. A file that does not open with the key
// but does with one of `previousKeys` is re-keyed to the key first. The
// folder is made the user's alone (0700) and the file too (0600), also when
// a re-key has put a new file in its place.
class DatabaseWorker : public QObject
{
    Q_OBJECT
public:
    DatabaseWorker(QString filePath, QString key, QStringList previousKeys = {});

    // The open connection; fails with the open's error.
    SqliteConnection &connection();
    void close() { m_connection.close(); }

private:
    // Re-keys the file from the first previous key it opens with; false when
    // it opens with none of them.
    bool rekeyFromPrevious();

    QString m_filePath;
    QString m_key;
    QStringList m_previousKeys;
    SqliteConnection m_connection;
};

} // namespace orvane::local_data
