/*
 * Sends the documents to a Node script, one per line, and matches its output lines to them by
 * position. adfCheckInstalled tells whether the schema and node are present; adfSchemaErrors does
 * not ask it, so that is up to the caller. A run that does not start, does not end in time or
 * gives the wrong number of answers throws, so it cannot pass for an empty error list.
 */
#pragma once

// Checks documents against the published ADF JSON schema through
// tests/tools/adf_check; returns, per invalid document, the document and its
// first errors. Throws when the tool cannot run.

#include "tests/support/test_paths.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <stdexcept>

namespace orvane::test {

inline bool adfCheckInstalled()
{
    return QFile::exists(orvane::test::sourceDir() +
                         QStringLiteral("/scripts/node/node_modules/@atlaskit/adf-schema/dist/json-schema/v1/full.json")) &&
           !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty();
}

inline QStringList adfSchemaErrors(const QList<QByteArray> &documents)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("node")),
            {orvane::test::sourceDir() + QStringLiteral("/tests/tools/adf_check/adf_check.js")});
    if (!p.waitForStarted(10000))
        throw std::runtime_error("adf_check did not start");
    // Compact output has no line breaks, which keeps each document on one line.
    for (const QByteArray &doc : documents)
        p.write(QJsonDocument::fromJson(doc).toJson(QJsonDocument::Compact) + '\n');
    // Signals the end of the input to the script.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        throw std::runtime_error("adf_check did not finish");
    QStringList out;
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    qsizetype i = 0;
    for (const QByteArray &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // An answer without a true "valid" counts as invalid.
        if (!o.value(QStringLiteral("valid")).toBool())
            out << QString::fromUtf8(documents.value(i)) + QStringLiteral(" → ") +
                       QString::fromUtf8(QJsonDocument(o.value(QStringLiteral("errors")).toArray()).toJson(QJsonDocument::Compact));
        ++i;
    }
    if (i != documents.size())
        throw std::runtime_error("adf_check failed: " + p.readAllStandardError().toStdString());
    return out;
}

} // namespace orvane::test
