/*
 * Feeds JQL queries to a node script over its standard input and turns the answers into readable
 * error lines. One process serves the whole list, and an empty result means that no answer carried
 * errors. A process that does not start, does not finish in time, or fails without naming a query
 * raises an exception, so a broken setup cannot pass for valid queries.
 */
#pragma once

// Runs queries through tests/tools/jql_check (the reference JQL grammar) and
// returns, per query with errors, the query and its errors.

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <stdexcept>
#include "tests/support/test_paths.h"

namespace orvane::test {

inline QStringList jqlSyntaxErrors(const QStringList &queries)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        throw std::runtime_error("node not found (scripts/setup installs it)");
    QProcess p;
    p.start(node, {(orvane::test::sourceDir() + QStringLiteral("/tests/tools/jql_check/jql_check.js"))});
    if (!p.waitForStarted(10000))
        throw std::runtime_error("jql_check did not start");
    for (const QString &q : queries) {
        // A compact JSON string escapes line feeds, so a query spanning two lines still travels as
        // one.
        const QByteArray line = QJsonDocument(QJsonArray{q}).toJson(QJsonDocument::Compact);
        p.write(line.mid(1, line.size() - 2) + '\n'); // the string without the array's brackets
    }
    // Ends the script's input, which tells it that no more queries follow.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        throw std::runtime_error("jql_check did not finish");
    QStringList out;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (!o.value("errors").toArray().isEmpty())
            out << o.value("jql").toString() + QStringLiteral(" → ") +
                       QString::fromUtf8(QJsonDocument(o.value("errors").toArray()).toJson(QJsonDocument::Compact));
    }
    if (out.isEmpty() && p.exitCode() != 0)
        throw std::runtime_error("jql_check failed: " + p.readAllStandardError().toStdString());
    return out;
}

} // namespace orvane::test
