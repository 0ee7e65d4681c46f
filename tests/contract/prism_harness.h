#pragma once

// The OpenAPI contract harness: a Prism mock of Jira Cloud's platform API on
// 127.0.0.1 that checks every request made through ApiService against the
// published description (started by tests/contract/prism_mock.py). Under
// ctest one mock serves every contract test: the prism_mock fixture starts it
// and names its folder in ORVANE_PRISM_DIR. A test program run by hand starts
// a mock of its own for each suite.
//
// Prism gives its verdict on a request in the answer's "sl-violations"
// header, so a test reads the verdicts on its own requests only, however many
// tests share the mock.

#include "tests/app/network/app_service/rest_test_support.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QNetworkReply;
class QTemporaryDir;

namespace orvane::test {

// The Prism program installed by scripts/setup.
QString prismBinary();
// The published API document kept with the contract tests (tests/contract/openapi).
QString platformDocument();

// One request the mock answered.
struct MockExchange {
    QString method;
    QString url;
    int status = 0;
    // As Prism logs them: "Violation: request.query.maxresults Request query ...".
    QStringList violations;
    // The document has no such path, or not with this method.
    bool unrouted = false;
};

class PrismContractTest : public RestTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Skips without Prism; makes an API-token account on the mock current and
    // starts noting the mock's answers.
    void SetUp() override;
    void TearDown() override;

    static QString baseUrl();
    // The API-token account on the mock that SetUp makes current.
    static network::ActiveAccount mockAccount();

    // The request violations of the answers since the last call.
    QStringList requestViolations();
    // The requests the mock answered since the last call.
    QList<MockExchange> takeExchanges();

    static int port;
    static QString startError;

private:
    void note(QNetworkReply *reply);

    static QTemporaryDir *ownMock;
    std::unique_ptr<QObject> listener;
    QList<MockExchange> exchanges;
};

} // namespace orvane::test
