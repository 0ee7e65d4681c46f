#pragma once

// JQL texts built by the client: every literal goes through Jql::quote.

#include <QString>

namespace orvane::network {

class Jql
{
public:
    // The literal as a JQL string: in double quotes, with backslash and double
    // quote escaped by a backslash ("a \"b\"" for a "b"); tab, carriage return
    // and line feed as \t, \r, \n and every other control character as \uXXXX
    // (the grammar refuses them raw).
    static QString quote(const QString &literal);

    // Where the first ORDER BY (any case, any run of blanks between the two
    // words) starts outside string literals; -1 when the JQL has none.
    static qsizetype orderByPosition(const QString &jql);

    // The JQL sorted by one field: the text before its ORDER BY (all of it when
    // it has none, kept as it is), then ` ORDER BY "<field>" ASC|DESC`.
    static QString withSort(const QString &jql, const QString &fieldName, bool ascending);

    // The clause (which begins with a blank) put before the JQL's ORDER BY:
    // the trimmed text before it, a blank, the clause, a blank and the
    // trimmed ORDER BY part; appended when there is no ORDER BY.
    static QString withClause(const QString &jql, const QString &clause);

    // The JQL without the first occurrence of the clause, trimmed.
    static QString withoutClause(const QString &jql, const QString &clause);

    // The quick-search clauses for a typed text: ` AND key = "<text>"` and
    // ` AND text ~ "<text>"`.
    static QString keyClause(const QString &text);
    static QString textClause(const QString &text);
};

} // namespace orvane::network
