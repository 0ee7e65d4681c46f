#include "app/local_data/local_database/table_schema.h"

#include "app/local_data/local_database/database_error.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const ColumnSchema *TableSchema::column(const QString &columnName) const
{
    for (const ColumnSchema &c : columns) {
        if (c.name == columnName)
            return &c;
    }
    return nullptr;
}

ColumnSchema autoKeyColumn(const QString &name)
{
    ColumnSchema c;
    c.name = name;
    c.type = ColumnType::Integer;
    c.autoIncrementKey = true;
    return c;
}

ColumnSchema integerColumn(const QString &name, const QString &defaultSql)
{
    ColumnSchema c;
    c.name = name;
    c.type = ColumnType::Integer;
    c.defaultSql = defaultSql;
    return c;
}

ColumnSchema textColumn(const QString &name, int maxLength, const QString &defaultSql)
{
    ColumnSchema c;
    c.name = name;
    c.type = ColumnType::Text;
    c.maxLength = maxLength;
    c.defaultSql = defaultSql;
    return c;
}

ColumnSchema booleanColumn(const QString &name, bool nullable, const QString &defaultSql)
{
    ColumnSchema c;
    c.name = name;
    c.type = ColumnType::Boolean;
    c.nullable = nullable;
    c.defaultSql = defaultSql;
    return c;
}

ColumnSchema dateTimeColumn(const QString &name)
{
    ColumnSchema c;
    c.name = name;
    c.type = ColumnType::DateTime;
    return c;
}

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

QString TableSchema::columnDefinition(const ColumnSchema &c)
{
    QString sql = quoted(c.name) + (c.type == ColumnType::Text ? u" TEXT"_s : u" INTEGER"_s);
    sql += c.nullable ? u" NULL"_s : u" NOT NULL"_s;
    if (!c.defaultSql.isEmpty())
        sql += u" DEFAULT "_s + c.defaultSql;
    if (c.autoIncrementKey)
        sql += u" PRIMARY KEY AUTOINCREMENT"_s;
    if (c.type == ColumnType::Boolean)
        sql += u" CHECK ("_s + quoted(c.name) + u" IN (0, 1))"_s;
    return sql;
}

QString TableSchema::createSql() const
{
    QStringList parts;
    for (const ColumnSchema &c : columns)
        parts.push_back(columnDefinition(c));
    QString sql = u"CREATE TABLE IF NOT EXISTS "_s + quoted(name) + u" ("_s + parts.join(u", "_s);
    if (!primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString &k : primaryKey)
            keys.push_back(quoted(k));
        sql += u", PRIMARY KEY ("_s + keys.join(u", "_s) + u')';
    }
    return sql + u");"_s;
}

QVariant sqlValue(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant sqlValue(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant sqlValue(const std::optional<bool> &value)
{
    return value ? sqlValue(*value) : QVariant();
}

QVariant sqlValue(bool value)
{
    return QVariant(qint64(value ? 1 : 0));
}

QVariant sqlValue(const std::optional<QDateTime> &value)
{
    if (!value || !value->isValid())
        return QVariant();
    return QVariant(qint64(value->toSecsSinceEpoch()));
}

void validateLengths(const TableSchema &table, const SqlAssignments &values)
{
    for (const SqlAssignment &a : values) {
        const ColumnSchema *c = table.column(a.column);
        if (!c || c->maxLength <= 0 || a.value.typeId() != QMetaType::QString)
            continue;
        const qsizetype length = a.value.toString().size();
        if (length > c->maxLength) {
            throw DatabaseError(DatabaseError::Kind::InvalidRow,
                                u"%1.%2: the text has %3 characters, at most %4 are allowed"_s.arg(
                                    table.name, c->name, QString::number(length), QString::number(c->maxLength)));
        }
    }
}

} // namespace orvane::local_data
