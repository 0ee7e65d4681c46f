#pragma once

// The OpenAPI contract harness: a Prism mock of Jira Cloud's platform API on
// 127.0.0.1 that checks every request made through ApiService against the
// published description. Derive a fixture from PrismContractTest; each suite
// starts one mock (it takes a few seconds) and stops it at the end.

#include "tests/app/network/app_service/rest_test_support.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvane::test {

// The Prism program installed by scripts/setup.
QString prismBinary();
// The published API documents kept with the contract tests (tests/contract/openapi).
QString platformDocument();
QString agileDocument();

// Starts a Prism mock of the document on a free port of 127.0.0.1 and waits
// until it listens; null when it cannot be started.
QProcess *startPrism(const QString &document, int &port);

class PrismContractTest : public RestTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Skips without Prism; makes an API-token account on the mock current.
    void SetUp() override;

    static QString baseUrl();

    // The request violations Prism reported since the last call.
    QStringList requestViolations();

    static QProcess *prism;
    static int port;
    static bool ready;
    QByteArray log;
};

} // namespace orvane::test
