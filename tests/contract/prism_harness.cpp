#include "tests/contract/prism_harness.h"

#include "app/app_util/common_functions.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "tests/support/test_paths.h"

namespace orvane::test {

QString prismBinary() { return (orvane::test::sourceDir() + QStringLiteral("/scripts/node/node_modules/.bin/prism")); }

QString platformDocument() { return (orvane::test::sourceDir() + QStringLiteral("/tests/contract/openapi/jira-platform-v3.json")); }

namespace {

QString mockScript() { return orvane::test::sourceDir() + QStringLiteral("/tests/contract/prism_mock.py"); }

// Runs the mock's script; its output when it fails.
bool runMockScript(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(QStringLiteral("python3")), QStringList{mockScript()} + arguments);
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(20 * 60 * 1000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int portIn(const QString &folder)
{
    QFile file(folder + QStringLiteral("/port"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toInt();
}

QString methodOf(const QNetworkReply *reply)
{
    switch (reply->operation()) {
    case QNetworkAccessManager::HeadOperation: return QStringLiteral("HEAD");
    case QNetworkAccessManager::GetOperation: return QStringLiteral("GET");
    case QNetworkAccessManager::PutOperation: return QStringLiteral("PUT");
    case QNetworkAccessManager::PostOperation: return QStringLiteral("POST");
    case QNetworkAccessManager::DeleteOperation: return QStringLiteral("DELETE");
    default: return QString::fromLatin1(reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray());
    }
}

// The objects of a JSON list one by one, up to the first one cut short.
QList<QJsonObject> wholeObjectsOf(const QByteArray &list, bool *cut)
{
    QList<QJsonObject> out;
    *cut = false;
    int depth = 0;
    qsizetype begin = -1;
    bool inText = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const char c = list.at(i);
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '{') {
            if (depth++ == 0)
                begin = i;
        } else if (c == '}' && depth > 0 && --depth == 0) {
            out << QJsonDocument::fromJson(list.mid(begin, i - begin + 1)).object();
            begin = -1;
        }
    }
    *cut = depth > 0;
    return out;
}

// Prism's header holds a list of {location, severity, code, message}, the
// request's first (under "request"), then those of its own made-up answer.
// A list too long for a header comes cut, after "Too many violations! ".
QStringList requestViolationsIn(QByteArray header)
{
    QStringList out;
    const QByteArray tooMany = "Too many violations! ";
    const bool shortened = header.startsWith(tooMany);
    if (shortened)
        header.remove(0, tooMany.size());
    bool cut = false;
    const QList<QJsonObject> violations = wholeObjectsOf(header, &cut);
    bool onlyRequests = true;
    for (const QJsonObject &violation : violations) {
        QStringList location;
        for (const auto &part : violation.value("location").toArray())
            location << part.toVariant().toString();
        if (location.value(0) != QLatin1String("request")) {
            onlyRequests = false;
            continue;
        }
        out << QStringLiteral("Violation: %1 %2").arg(location.join('.'), violation.value("message").toString());
    }
    if ((shortened || cut) && onlyRequests)
        out << QStringLiteral("Violation: request (more, cut from Prism's header)");
    return out;
}

} // namespace

int PrismContractTest::port = 0;
QString PrismContractTest::startError;
QTemporaryDir *PrismContractTest::ownMock = nullptr;

// Prism answers from the schemas (--dynamic): the document's own examples are
// JSON texts wrapped in strings, which a strict reader rightly refuses.
void PrismContractTest::SetUpTestSuite()
{
    port = 0;
    startError.clear();
    if (!QFileInfo::exists(prismBinary()))
        return;
    const QString shared = qEnvironmentVariable("ORVANE_PRISM_DIR");
    if (!shared.isEmpty()) {
        port = portIn(shared);
        if (port <= 0)
            startError = QStringLiteral("the prism_mock fixture left no port in %1 (see its prism.log)").arg(shared);
        return;
    }
    ownMock = new QTemporaryDir;
    if (!runMockScript({QStringLiteral("start"), QStringLiteral("--dir"), ownMock->path(), QStringLiteral("--prism"),
                        prismBinary(), QStringLiteral("--document"), platformDocument()},
                       &startError))
        return;
    port = portIn(ownMock->path());
}

void PrismContractTest::TearDownTestSuite()
{
    if (ownMock) {
        runMockScript({QStringLiteral("stop"), QStringLiteral("--dir"), ownMock->path()}, nullptr);
        delete ownMock;
        ownMock = nullptr;
    }
    port = 0;
}

void PrismContractTest::SetUp()
{
    if (!QFileInfo::exists(prismBinary()))
        GTEST_SKIP() << "Prism is not installed (scripts/node/node_modules is missing): run scripts/setup";
    RestTest::SetUp();
    ASSERT_TRUE(QFileInfo::exists(platformDocument())) << "missing " << platformDocument().toStdString();
    ASSERT_GT(port, 0) << "Prism did not start: " << startError.toStdString();
    listener = std::make_unique<QObject>();
    QObject::connect(network::ApiService::networkManager(), &QNetworkAccessManager::finished, listener.get(),
                     [this](QNetworkReply *reply) { note(reply); });
    activate(mockAccount());
}

void PrismContractTest::TearDown()
{
    listener.reset();
    RestTest::TearDown();
}

QString PrismContractTest::baseUrl() { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

network::ActiveAccount PrismContractTest::mockAccount()
{
    return accountOfKind(baseUrl(), "generate_token",
                         CommonFunctions::buildBasicWithEncodedString("mia@example.com:api-token"));
}

void PrismContractTest::note(QNetworkReply *reply)
{
    const QUrl url = reply->url();
    if (url.host() != QLatin1String("127.0.0.1") || url.port() != port)
        return;
    MockExchange exchange;
    exchange.method = methodOf(reply);
    exchange.url = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    exchange.violations = requestViolationsIn(reply->rawHeader("sl-violations"));
    // Prism answers a path or method the document lacks with a problem
    // document of its own; a described answer is always a 2xx here.
    exchange.unrouted = (exchange.status == 404 || exchange.status == 405) &&
                        reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(
                            QLatin1String("application/problem+json"));
    exchanges << exchange;
}

QList<MockExchange> PrismContractTest::takeExchanges() { return std::exchange(exchanges, {}); }

QStringList PrismContractTest::requestViolations()
{
    QStringList out;
    for (const auto &exchange : takeExchanges())
        out << exchange.violations;
    return out;
}

} // namespace orvane::test
