#pragma once

// Table descriptions: the column definitions every table is created and
// upgraded with, and the length limits checked before a row is written.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace orvane::local_data {

enum class ColumnType {
    Text,
    Integer,
    Boolean,  // INTEGER holding 0 or 1, with a CHECK
    DateTime, // INTEGER holding whole seconds since the Unix epoch
};

struct ColumnSchema {
    QString name;
    ColumnType type = ColumnType::Text;
    bool nullable = true;
    QString defaultSql;          // the SQL literal after DEFAULT, when there is one
    bool autoIncrementKey = false;
    int maxLength = 0;           // for text columns; 0 means no limit
};

// Column builders.
ColumnSchema autoKeyColumn(const QString &name);
ColumnSchema integerColumn(const QString &name, const QString &defaultSql = {});
ColumnSchema textColumn(const QString &name, int maxLength = 0, const QString &defaultSql = {});
ColumnSchema booleanColumn(const QString &name, bool nullable = true, const QString &defaultSql = {});
ColumnSchema dateTimeColumn(const QString &name);

struct TableSchema {
    QString name;
    QList<ColumnSchema> columns;
    QStringList primaryKey; // a key that is not an auto-increment column

    const ColumnSchema *column(const QString &name) const;

    // "CREATE TABLE IF NOT EXISTS "name" (...)".
    QString createSql() const;
    // The definition of one column, as CREATE TABLE and ADD COLUMN use it.
    static QString columnDefinition(const ColumnSchema &column);
};

// Double-quotes an identifier of our own schema.
QString quoted(const QString &identifier);

// One column and the value to write into it; an invalid QVariant writes NULL.
struct SqlAssignment {
    QString column;
    QVariant value;
};
using SqlAssignments = QList<SqlAssignment>;

// Bindable values from row fields.
QVariant sqlValue(const std::optional<QString> &value);
QVariant sqlValue(const std::optional<qint64> &value);
QVariant sqlValue(const std::optional<bool> &value);
QVariant sqlValue(const std::optional<QDateTime> &value); // whole seconds since the epoch
QVariant sqlValue(bool value);

// Collects a row's columns: `add` keeps absent fields as NULL, `addIfPresent`
// leaves them out.
class AssignmentList
{
public:
    AssignmentList() = default;
    // `withAbsent`: `put` writes every column, an absent value as NULL;
    // otherwise it leaves absent values out.
    explicit AssignmentList(bool withAbsent) : m_withAbsent(withAbsent) {}

    template <class T>
    AssignmentList &put(const char *column, const std::optional<T> &value)
    {
        return m_withAbsent ? add(column, value) : addIfPresent(column, value);
    }
    template <class T>
    AssignmentList &add(const char *column, const T &value)
    {
        m_items.push_back({QString::fromLatin1(column), sqlValue(value)});
        return *this;
    }
    template <class T>
    AssignmentList &addIfPresent(const char *column, const std::optional<T> &value)
    {
        if (value)
            m_items.push_back({QString::fromLatin1(column), sqlValue(value)});
        return *this;
    }
    SqlAssignments take() { return std::move(m_items); }

private:
    SqlAssignments m_items;
    bool m_withAbsent = true;
};

// Rejects a row whose text is longer than its column allows (DatabaseError::InvalidRow).
void validateLengths(const TableSchema &table, const SqlAssignments &values);

} // namespace orvane::local_data
