#pragma once

// The local Jira stand-in, driven from C++: starts tests/fake_jira/fake_jira.py
// on 127.0.0.1, writes its routes and reads back every request it received.
// With ORVANE_FAKE_JIRA_SERVER naming the folder of a running site server
// (tests/fake_jira/fake_jira_server.py, which ctest starts for the journeys)
// the site is a child that server forks, with this process's environment, in
// place of a new interpreter: a start then takes milliseconds, and the site
// is still a process of its own, ending with this object.
// TestCertificates makes a CA, a server and a client certificate with the
// openssl tool in a temporary folder.

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <stdexcept>
#include <string>
#include <QMap>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>
#include <optional>
#include <stdexcept>
#include "tests/support/test_paths.h"

#include <cstddef>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::fake {

// The server script lies beside this header. (Not found through __FILE__: the
// compiler cache rewrites source paths to relative ones.)
inline QString fakeJiraScript()
{
    return (orvane::test::sourceDir() + QStringLiteral("/tests/fake_jira/fake_jira.py"));
}

struct Route {
    QString method = QStringLiteral("GET");
    QString path;
    int status = 200;
    QMap<QString, QString> headers{{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    QByteArray body;
    QString bodyFile;
    int delayMs = 0;
    bool drop = false;
    // With a state: the state answers (a write is kept), then the connection
    // closes before that answer is sent.
    bool storeThenDrop = false;
    // With a state: the state answers (a write is kept) at once, and that
    // answer is sent this many milliseconds later.
    int storeThenDelayMs = 0;
    // Pause after each 256 KB of the body (the body then arrives in parts).
    int paceMs = 0;
    // Members the JSON request body must hold with equal values; empty: any body.
    QJsonObject bodyMatch;
    // Query parameters the request must carry with these decoded values
    // (others may be there too); empty: any query.
    QMap<QString, QString> queryMatch;
    // The raw query string the request must carry; absent: any query.
    std::optional<QString> query;
    // A demo site's route: with a state (FakeJiraOptions::demoState) the
    // resource it answers for is remembered from this body on, and the state
    // answers in its place; a route without it answers as written.
    bool seed = false;

    static Route json(QString method, QString path, int status, QByteArray body)
    {
        Route r;
        r.method = std::move(method);
        r.path = std::move(path);
        r.status = status;
        r.body = std::move(body);
        return r;
    }

    // The routes of a route set file: {"routes": [{"method", "path", "status",
    // "headers", "body" or "bodyFile", "bodyMatch", "queryMatch"}, ...]}, each "bodyFile"
    // relative to the file's folder. Throws when the file cannot be read.
    static QList<Route> loadSet(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read route set " + file.toStdString());
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        if (error.error != QJsonParseError::NoError)
            throw std::runtime_error("route set " + file.toStdString() + ": " + error.errorString().toStdString());
        const QDir folder = QFileInfo(file).absoluteDir();
        QList<Route> out;
        for (const auto &entry : doc.object().value("routes").toArray()) {
            const QJsonObject o = entry.toObject();
            Route r;
            r.method = o.value("method").toString(QStringLiteral("GET"));
            r.path = o.value("path").toString();
            r.status = o.value("status").toInt(200);
            const QJsonObject headers = o.value("headers").toObject();
            for (auto it = headers.begin(); it != headers.end(); ++it)
                r.headers.insert(it.key(), it.value().toString());
            if (o.contains("bodyFile"))
                r.bodyFile = folder.absoluteFilePath(o.value("bodyFile").toString());
            else
                r.body = o.value("body").toString().toUtf8();
            r.bodyMatch = o.value("bodyMatch").toObject();
            const QJsonObject query = o.value("queryMatch").toObject();
            for (auto it = query.begin(); it != query.end(); ++it)
                r.queryMatch.insert(it.key(), it.value().toString());
            out.push_back(r);
        }
        return out;
    }
};

struct RecordedRequest {
    QString method;
    QString path;
    QString query;
    QList<QPair<QString, QString>> headers; // lower-case names
    QByteArray body;
    QString listener; // "http" or "https"
    QString clientCertificate; // common name of the presented client certificate; empty when none

    // The value of a header, absent when the request had none.
    std::optional<QString> header(const QString &name) const
    {
        for (const auto &h : headers) {
            if (h.first == name.toLower())
                return h.second;
        }
        return std::nullopt;
    }
    bool hasHeader(const QString &name) const { return header(name).has_value(); }
    QString queryValue(const QString &key) const
    {
        return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
    }
};

class TestCertificates
{
public:
    // Makes the CA, a server certificate for 127.0.0.1 and localhost, and a
    // client certificate signed by the CA; throws when openssl fails.
    TestCertificates()
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString d = m_dir.path();
        run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out", d + "/ca.pem",
             "-days", "2", "-subj", "/CN=Orvane Test CA"});
        QFile ext(d + "/server.ext");
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
        ext.close();
        QFile cext(d + "/client.ext");
        cext.open(QIODevice::WriteOnly);
        cext.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=clientAuth\n");
        cext.close();
        for (const QString &name : {QStringLiteral("server"), QStringLiteral("client")}) {
            run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/" + name + ".key", "-out",
                 d + "/" + name + ".csr", "-subj", "/CN=" + (name == "server" ? QStringLiteral("127.0.0.1") : QStringLiteral("orvane-client"))});
            run({"x509", "-req", "-in", d + "/" + name + ".csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
                 "-CAcreateserial", "-out", d + "/" + name + ".pem", "-days", "2", "-extfile", d + "/" + name + ".ext"});
        }
    }

    QString path(const QString &file) const { return m_dir.path() + "/" + file; }
    QSslCertificate ca() const { return load(path("ca.pem")); }
    QSslCertificate clientCertificate() const { return load(path("client.pem")); }
    QSslKey clientKey() const
    {
        QFile f(path("client.key"));
        f.open(QIODevice::ReadOnly);
        return QSslKey(f.readAll(), QSsl::Rsa, QSsl::Pem);
    }

private:
    static QSslCertificate load(const QString &file)
    {
        const auto list = QSslCertificate::fromPath(file);
        if (list.isEmpty())
            throw std::runtime_error("cannot read certificate " + file.toStdString());
        return list.first();
    }
    static void run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw std::runtime_error("openssl failed: " + p.readAllStandardError().toStdString());
    }

    QTemporaryDir m_dir;
};

struct FakeJiraOptions {
    bool https = false;
    bool demandClientCertificate = false;
    const TestCertificates *certificates = nullptr;
    bool tls12Only = false; // a refused client certificate then fails the handshake itself
    bool askClientCertificate = false; // asks for one (and records it) but serves clients without
    // A demo site's settings ({"shape": "cloud" or "datacenter", "credentials": {...}}): when set, the site
    // remembers what the calls change, starting from its seed routes, and refuses other credentials.
    QJsonObject demoState{};
};

class FakeJira
{
public:
    using Options = FakeJiraOptions;

    explicit FakeJira(Options options = {})
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        setRoutes({});
        QStringList args{fakeJiraScript(), "--routes", routesPath(), "--requests", requestsPath()};
        if (!options.demoState.isEmpty()) {
            QFile state(m_dir.path() + "/state.json");
            if (!state.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write the demo state's settings");
            state.write(QJsonDocument(options.demoState).toJson(QJsonDocument::Compact));
            state.close();
            args << "--state" << state.fileName();
        }
        if (options.https) {
            if (!options.certificates)
                throw std::runtime_error("https needs certificates");
            args << "--cert" << options.certificates->path("server.pem") << "--key"
                 << options.certificates->path("server.key");
            if (options.demandClientCertificate)
                args << "--client-ca" << options.certificates->path("ca.pem");
            else if (options.askClientCertificate)
                args << "--accept-client-ca" << options.certificates->path("ca.pem");
            if (options.tls12Only)
                args << "--tls12";
        }
        if (startFromServer(args.mid(1)))
            return;
        // The system's interpreter starts fastest; any python3 on the PATH will do.
        QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                             ? QStringLiteral("/usr/bin/python3")
                             : QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            throw std::runtime_error("python3 not found");
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(python, args);
        if (!m_process.waitForStarted(10000))
            throw std::runtime_error("fake Jira did not start");
        QByteArray line;
        while (!line.contains('\n')) {
            if (!m_process.waitForReadyRead(10000))
                throw std::runtime_error("fake Jira gave no ports: " + m_process.readAllStandardError().toStdString());
            line += m_process.readAllStandardOutput();
        }
        const QJsonObject ports = QJsonDocument::fromJson(line.trimmed()).object();
        m_httpPort = ports.value("http").toInt();
        m_httpsPort = ports.value("https").toInt();
    }

    ~FakeJira()
    {
        if (m_control >= 0) {
            // The site ends when its connection does; wait for it to close its end.
            ::shutdown(m_control, SHUT_WR);
            pollfd p{m_control, POLLIN, 0};
            char buffer[256];
            while (::poll(&p, 1, 2000) > 0 && ::recv(m_control, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(m_control);
            return;
        }
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    QString httpUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_httpPort); }
    QString httpsUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_httpsPort); }

    void setRoutes(const QList<Route> &routes)
    {
        // What addRoute adds to next.
        if (&routes != &m_routes)
            m_routes = routes;
        QJsonArray list;
        for (const auto &r : routes) {
            QJsonObject o{{"method", r.method}, {"path", r.path}, {"status", r.status}, {"delayMs", r.delayMs},
                          {"drop", r.drop}, {"paceMs", r.paceMs},
                          {"storeThenDrop", r.storeThenDrop}, {"storeThenDelayMs", r.storeThenDelayMs}};
            QJsonObject headers;
            for (auto it = r.headers.cbegin(); it != r.headers.cend(); ++it)
                headers.insert(it.key(), it.value());
            o.insert("headers", headers);
            if (!r.bodyMatch.isEmpty())
                o.insert("bodyMatch", r.bodyMatch);
            if (!r.queryMatch.isEmpty()) {
                QJsonObject query;
                for (auto it = r.queryMatch.cbegin(); it != r.queryMatch.cend(); ++it)
                    query.insert(it.key(), it.value());
                o.insert("queryMatch", query);
            }
            if (r.query)
                o.insert("query", *r.query);
            if (r.seed)
                o.insert("seed", true);
            if (!r.bodyFile.isEmpty())
                o.insert("bodyFile", r.bodyFile);
            else if (const auto file = binaryBodyFile(r.body))
                o.insert("bodyFile", *file);
            else
                o.insert("body", QString::fromUtf8(r.body));
            list.append(o);
        }
        // Written whole, then moved into place, so the server never reads half a file.
        QFile f(routesPath() + ".tmp");
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write routes");
        f.write(QJsonDocument(QJsonObject{{"routes", list}}).toJson(QJsonDocument::Compact));
        f.close();
        QFile::remove(routesPath());
        QFile::rename(routesPath() + ".tmp", routesPath());
    }
    void addRoute(const Route &route)
    {
        m_routes.push_back(route);
        setRoutes(m_routes);
    }

    // The one request a call sent. The HTTP client may send a request again
    // when the server closed the kept-alive connection it went out on; such a
    // repeat (same method, path, query and body) counts once. Throws when the
    // site received none or different requests.
    RecordedRequest onlyRequest() const
    {
        // The record is written before the answer; on a loaded machine give
        // the file a moment to show it before calling it missing.
        auto all = requests();
        for (int i = 0; all.isEmpty() && i < 20; ++i) {
            QThread::msleep(50);
            all = requests();
        }
        if (all.isEmpty())
            throw std::runtime_error("expected one request, got 0");
        for (const auto &r : all) {
            if (r.method != all.first().method || r.path != all.first().path || r.query != all.first().query ||
                r.body != all.first().body)
                throw std::runtime_error("expected one request, got " + std::to_string(all.size()));
        }
        return all.last();
    }

    QList<RecordedRequest> requests() const
    {
        QList<RecordedRequest> out;
        QFile f(requestsPath());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const auto lines = f.readAll().split('\n');
        for (const auto &line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            RecordedRequest r;
            r.method = o.value("method").toString();
            r.path = o.value("path").toString();
            r.query = o.value("query").toString();
            r.body = o.value("body").toString().toUtf8();
            r.listener = o.value("listener").toString();
            r.clientCertificate = o.value("clientCertificate").toString();
            for (const auto &h : o.value("headers").toArray())
                r.headers.push_back({h.toArray().at(0).toString(), h.toArray().at(1).toString()});
            out.push_back(r);
        }
        return out;
    }
    void clearRequests() const
    {
        QFile f(requestsPath());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }

    QString folder() const { return m_dir.path(); }
    // Whether the site is a child of the site server (else an interpreter of its own).
    bool startedByServer() const { return m_control >= 0; }

private:
    // A body that is no UTF-8 text (a picture, a video) would not survive
    // the routes file's JSON text: it is served from a file of its own,
    // named by its content.
    std::optional<QString> binaryBodyFile(const QByteArray &body) const
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        [[maybe_unused]] const QString text = utf8(body);
        if (!utf8.hasError())
            return std::nullopt;
        const QString path = m_dir.path() + "/body-" +
                             QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
        if (!QFileInfo::exists(path)) {
            QFile f(path + ".tmp");
            if (!f.open(QIODevice::WriteOnly) || f.write(body) != body.size())
                throw std::runtime_error("cannot write a route's body");
            f.close();
            QFile::rename(path + ".tmp", path);
        }
        return path;
    }
    // The site as a child of the site server, when one runs; false when none does (the caller then
    // starts the interpreter itself). Throws when the server took the request but the site did not start.
    bool startFromServer(const QStringList &args)
    {
        const QString folder = qEnvironmentVariable("ORVANE_FAKE_JIRA_SERVER");
        if (folder.isEmpty())
            return false;
        QFile nameFile(folder + "/socket");
        if (!nameFile.open(QIODevice::ReadOnly))
            return false;
        const QByteArray name = nameFile.readAll().trimmed();
        sockaddr_un address{};
        if (name.isEmpty() || std::size_t(name.size()) + 1 > sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        // An abstract socket: the first byte of the path is zero.
        std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
            ::close(fd);
            return false;
        }
        QJsonObject environment;
        const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        for (const QString &key : system.keys())
            environment.insert(key, system.value(key));
        QJsonObject message;
        message.insert(QStringLiteral("argv"), QJsonArray::fromStringList(args));
        message.insert(QStringLiteral("env"), environment);
        message.insert(QStringLiteral("stderr"), QString(m_dir.path() + QStringLiteral("/stderr.log")));
        const QByteArray request = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
        for (qsizetype sent = 0; sent < request.size();) {
            const ssize_t n = ::send(fd, request.constData() + sent, std::size_t(request.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) {
                ::close(fd);
                throw std::runtime_error("the fake Jira site server did not take the request");
            }
            sent += n;
        }
        QByteArray line;
        pollfd p{fd, POLLIN, 0};
        while (!line.contains('\n')) {
            char buffer[256];
            const ssize_t n = ::poll(&p, 1, 10000) > 0 ? ::recv(fd, buffer, sizeof buffer, 0) : -1;
            if (n <= 0) {
                ::close(fd);
                QFile log(m_dir.path() + "/stderr.log");
                const QByteArray why = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
                throw std::runtime_error("fake Jira gave no ports: " + why.toStdString());
            }
            line.append(buffer, n);
        }
        const QJsonObject ports = QJsonDocument::fromJson(line.trimmed()).object();
        m_httpPort = ports.value("http").toInt();
        m_httpsPort = ports.value("https").toInt();
        m_control = fd;
        return true;
    }

    QString routesPath() const { return m_dir.path() + "/routes.json"; }
    QString requestsPath() const { return m_dir.path() + "/requests.jsonl"; }

    QTemporaryDir m_dir;
    QProcess m_process;
    // The connection to a site the site server started; -1: the site is m_process.
    int m_control = -1;
    int m_httpPort = 0;
    int m_httpsPort = 0;
    QList<Route> m_routes;
};

} // namespace orvane::fake
