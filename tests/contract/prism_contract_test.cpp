// The OpenAPI contract: requests made through ApiService are checked by a
// Prism mock of Jira Cloud's platform API, which reports every request that
// breaks the published description.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/app_util/common_functions.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

QString prismBinary() { return QStringLiteral(ORVANE_SOURCE_DIR "/scripts/node/node_modules/.bin/prism"); }
// The shared folder beside the checkout (a worktree sits one level deeper).
QString platformDocument()
{
    for (const QString &dir : {QStringLiteral(ORVANE_SHARED_DIR), QStringLiteral(ORVANE_SOURCE_DIR "/../../shared")}) {
        const QString file = QDir::cleanPath(dir + "/openapi/jira-platform-v3.json");
        if (QFileInfo::exists(file))
            return file;
    }
    return QStringLiteral(ORVANE_SHARED_DIR "/openapi/jira-platform-v3.json");
}

int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// One Prism mock for the whole suite (it takes a few seconds to start). It
// answers from the schemas (--dynamic): the document's own examples are JSON
// texts wrapped in strings, which a strict reader rightly refuses.
class PrismContractTest : public RestTest
{
protected:
    static void SetUpTestSuite()
    {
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
    static void TearDownTestSuite()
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
    }

    void SetUp() override
    {
        if (!QFileInfo::exists(prismBinary()))
            GTEST_SKIP() << "Prism is not installed (scripts/node/node_modules is missing): run scripts/setup";
        RestTest::SetUp();
        ASSERT_TRUE(QFileInfo::exists(platformDocument())) << "missing " << platformDocument().toStdString();
        ASSERT_TRUE(ready) << "Prism did not start: " << QString::fromUtf8(prism->readAll()).toStdString();
        prism->readAll(); // what earlier tests caused is not this test's
        activate(accountOfKind(baseUrl(), "generate_token",
                               CommonFunctions::buildBasicWithEncodedString("mia@example.com:api-token")));
    }

    static QString baseUrl() { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    // The request violations Prism reported since the last call.
    QStringList requestViolations()
    {
        spin(300); // Prism writes its verdict right after answering
        log += prism->readAll();
        QStringList out;
        for (const auto &line : QString::fromUtf8(log).split('\n')) {
            if (line.contains("Violation: request"))
                out << line.trimmed();
        }
        log.clear();
        return out;
    }

    static QProcess *prism;
    static int port;
    static bool ready;
    QByteArray log;
};
QProcess *PrismContractTest::prism = nullptr;
int PrismContractTest::port = 0;
bool PrismContractTest::ready = false;

struct Myself {
    std::optional<QString> accountId;
    std::optional<bool> active;
};

TEST_F(PrismContractTest, myselfAndServerInfoThroughApiServiceKeepTheContract)
{
    const auto myself = runTask(ApiService::getRequest<Myself>(
        baseUrl() + "/rest/api/3/myself", [](const json::Node &n) { return Myself{n.optText("accountId"), n.optFlag("active")}; }),
                                std::chrono::seconds(30));
    ASSERT_TRUE(myself.isRight()) << myself.leftValue().message.toStdString();

    GetOptions o;
    o.className = "ServerInfoApiCalls";
    o.onErrorCallbackFunction = [](const QVariant &v) { return v; };
    const QVariant info = runTask(ApiService::get(baseUrl() + "/rest/api/3/serverInfo",
                                                  [](const QVariant &v) { return v; }, o),
                                  std::chrono::seconds(30));
    EXPECT_EQ(responseOf(info).statusCode, 200);

    const auto violations = requestViolations();
    EXPECT_TRUE(violations.isEmpty()) << violations.join("\n").toStdString();
}

TEST_F(PrismContractTest, theHarnessSeesARequestThatBreaksTheContract)
{
    // maxResults must be an integer; the harness must notice.
    const auto r = runTask(ApiService::getRequest<int>(baseUrl() + "/rest/api/3/search/jql?maxResults=many",
                                                       [](const json::Node &) { return 0; }),
                           std::chrono::seconds(30));
    EXPECT_TRUE(r.isLeft());
    const auto violations = requestViolations();
    ASSERT_FALSE(violations.isEmpty());
    EXPECT_TRUE(violations.first().contains("maxresults")) << violations.first().toStdString();
}

} // namespace
