#include "tests/contract/prism_harness.h"

#include "app/app_util/common_functions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include "tests/support/test_paths.h"

namespace orvane::test {

QString prismBinary() { return (orvane::test::sourceDir() + QStringLiteral("/scripts/node/node_modules/.bin/prism")); }

QString platformDocument() { return (orvane::test::sourceDir() + QStringLiteral("/tests/contract/openapi/jira-platform-v3.json")); }

QString agileDocument() { return (orvane::test::sourceDir() + QStringLiteral("/tests/contract/openapi/jira-software-agile.json")); }

namespace {
int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
} // namespace

QProcess *PrismContractTest::prism = nullptr;
int PrismContractTest::port = 0;
bool PrismContractTest::ready = false;

// It answers from the schemas (--dynamic): the document's own examples are
// JSON texts wrapped in strings, which a strict reader rightly refuses.
void PrismContractTest::SetUpTestSuite()
{
    ready = false;
    if (!QFileInfo::exists(prismBinary()))
        return;
    port = freePort();
    prism = new QProcess;
    prism->setProcessChannelMode(QProcess::MergedChannels);
    prism->start(prismBinary(), {"mock", "--dynamic", "-h", "127.0.0.1", "-p", QString::number(port), platformDocument()});
    prism->waitForStarted(10000);
    const auto deadline = QDateTime::currentMSecsSinceEpoch() + 90000;
    while (QDateTime::currentMSecsSinceEpoch() < deadline && prism->state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (probe.waitForConnected(200)) {
            ready = true;
            break;
        }
        prism->waitForReadyRead(300);
    }
}

void PrismContractTest::TearDownTestSuite()
{
    if (prism) {
        prism->terminate();
        if (!prism->waitForFinished(5000)) {
            prism->kill();
            prism->waitForFinished(5000);
        }
        delete prism;
        prism = nullptr;
    }
    ready = false;
}

void PrismContractTest::SetUp()
{
    if (!QFileInfo::exists(prismBinary()))
        GTEST_SKIP() << "Prism is not installed (scripts/node/node_modules is missing): run scripts/setup";
    RestTest::SetUp();
    ASSERT_TRUE(QFileInfo::exists(platformDocument())) << "missing " << platformDocument().toStdString();
    ASSERT_TRUE(ready && prism) << "Prism did not start: "
                                << (prism ? QString::fromUtf8(prism->readAll()).toStdString() : std::string());
    prism->readAll(); // what earlier tests caused is not this test's
    activate(accountOfKind(baseUrl(), "generate_token",
                           CommonFunctions::buildBasicWithEncodedString("mia@example.com:api-token")));
}

QString PrismContractTest::baseUrl() { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

QStringList PrismContractTest::requestViolations()
{
    // Prism writes the request's line and then its verdict, right after
    // answering; on a loaded machine the lines can lag behind the answer.
    log += prism->readAll();
    for (int i = 0; i < 100 && !log.contains("Request received"); ++i) {
        spin(100);
        log += prism->readAll();
    }
    spin(300);
    log += prism->readAll();
    QStringList out;
    for (const auto &line : QString::fromUtf8(log).split('\n')) {
        if (line.contains("Violation: request"))
            out << line.trimmed();
    }
    log.clear();
    return out;
}

} // namespace orvane::test
