#include "tests/contract/prism_harness.h"

#include "app/app_util/common_functions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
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

// A port taken between the probe above and Prism's own bind (suites run in
// parallel) makes Prism stop with EADDRINUSE, and a connect probe would then
// reach the other suite's mock: only Prism's own "listening" line counts, and
// a mock that stopped is started again on another port.
QProcess *startPrism(const QString &document, int &port)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        port = freePort();
        auto *process = new QProcess;
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(prismBinary(),
                       {"mock", "--dynamic", "-h", "127.0.0.1", "-p", QString::number(port), document});
        if (!process->waitForStarted(10000)) {
            delete process;
            return nullptr;
        }
        QByteArray out;
        const QByteArray listening = "Prism is listening on http://127.0.0.1:" + QByteArray::number(port);
        const auto deadline = QDateTime::currentMSecsSinceEpoch() + 120000;
        while (QDateTime::currentMSecsSinceEpoch() < deadline && process->state() == QProcess::Running &&
               !out.contains(listening)) {
            process->waitForReadyRead(300);
            out += process->readAll();
        }
        if (out.contains(listening))
            return process;
        process->kill();
        process->waitForFinished(5000);
        delete process;
    }
    return nullptr;
}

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
    prism = startPrism(platformDocument(), port);
    ready = prism != nullptr;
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
