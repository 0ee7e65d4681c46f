#pragma once

// The AI add-on's backend, stood in for on 127.0.0.1: a secure web-socket
// server with the test CA's server certificate. It records every handshake's
// headers and every frame it receives, and answers each received frame by
// playing its script (frames with delays, a message cut into several frames,
// binary frames, a close). A raw TLS listener beside it refuses every
// handshake with a fixed HTTP status.

#include "tests/fake_jira/fake_jira.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>
#include <stdexcept>

namespace orvane::fake {

struct AiStep {
    enum class Kind { Text, Binary, Close };
    Kind kind = Kind::Text;
    QByteArray data;
    int delayMs = 0;     // after the step before
    int frameSize = 0;   // > 0: the message goes out in frames of this many bytes

    static AiStep text(QByteArray t, int delayMs = 0) { return {Kind::Text, std::move(t), delayMs, 0}; }
    static AiStep fragmented(QByteArray t, int frameSize) { return {Kind::Text, std::move(t), 0, frameSize}; }
    static AiStep binary(QByteArray b) { return {Kind::Binary, std::move(b), 0, 0}; }
    static AiStep close(int delayMs = 0) { return {Kind::Close, {}, delayMs, 0}; }
};

// One answer chunk of the backend's stream.
inline QByteArray aiChunk(const QString &content, bool finished = false)
{
    QJsonObject delta;
    if (!content.isNull())
        delta.insert(QStringLiteral("content"), content);
    QJsonObject choice{{QStringLiteral("index"), 0},
                       {QStringLiteral("delta"), delta},
                       {QStringLiteral("logprobs"), QJsonValue::Null},
                       {QStringLiteral("finish_reason"),
                        finished ? QJsonValue(QStringLiteral("stop")) : QJsonValue(QJsonValue::Null)}};
    QJsonObject response{{QStringLiteral("id"), QStringLiteral("chatcmpl-1")},
                         {QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
                         {QStringLiteral("created"), 1718000000},
                         {QStringLiteral("model"), QStringLiteral("gpt-4o")},
                         {QStringLiteral("system_fingerprint"), QStringLiteral("fp_1")},
                         {QStringLiteral("choices"), QJsonArray{choice}}};
    return QJsonDocument(QJsonObject{{QStringLiteral("gptResponse"), response}}).toJson(QJsonDocument::Compact);
}

// A whole streamed answer: one chunk per piece, then the end chunk.
inline QList<AiStep> aiAnswer(const QStringList &pieces, int delayMs = 0)
{
    QList<AiStep> steps;
    for (const QString &p : pieces)
        steps.append(AiStep::text(aiChunk(p), delayMs));
    steps.append(AiStep::text(aiChunk(QString(), true), delayMs));
    return steps;
}

inline QSslConfiguration serverTls(const TestCertificates &certificates)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile key(certificates.path(QStringLiteral("server.key")));
    if (!key.open(QIODevice::ReadOnly))
        throw std::runtime_error("no server key");
    tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
    tls.setLocalCertificate(QSslCertificate::fromPath(certificates.path(QStringLiteral("server.pem"))).first());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

// Makes the test CA trusted by this process's default TLS configuration
// (what the app's socket starts from) for its lifetime.
class TrustTestCa
{
public:
    explicit TrustTestCa(const TestCertificates &certificates) : m_saved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration c = m_saved;
        c.addCaCertificate(certificates.ca());
        QSslConfiguration::setDefaultConfiguration(c);
    }
    ~TrustTestCa() { QSslConfiguration::setDefaultConfiguration(m_saved); }

private:
    QSslConfiguration m_saved;
};

class FakeAi : public QObject
{
public:
    explicit FakeAi(const TestCertificates &certificates)
        : m_server(QStringLiteral("fake-ai"), QWebSocketServer::SecureMode)
    {
        m_server.setSslConfiguration(serverTls(certificates));
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("the AI stand-in cannot listen");
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] { accept(); });
    }

    // "127.0.0.1:PORT": the host setting of the app's socket.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    // What every received frame is answered with (until changed).
    void setScript(QList<AiStep> steps) { m_script = std::move(steps); }
    // Scripts for the next received frames, one per frame, before the default script.
    void queueScript(QList<AiStep> steps) { m_queued.append(std::move(steps)); }

    const QList<QMap<QByteArray, QByteArray>> &handshakes() const { return m_handshakes; }
    const QStringList &frames() const { return m_frames; }
    int openSockets() const
    {
        int n = 0;
        for (const auto &s : m_sockets)
            n += s && s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return n;
    }
    // Closes every connection from the server's side.
    void closeAll()
    {
        for (const auto &s : m_sockets)
            if (s)
                s->close();
    }

private:
    void accept()
    {
        while (QWebSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            QMap<QByteArray, QByteArray> headers;
            const QNetworkRequest request = socket->request();
            for (const QByteArray &name : request.rawHeaderList())
                headers.insert(name.toLower(), request.rawHeader(name));
            m_handshakes.append(headers);
            m_sockets.append(socket);
            QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                             [this, socket](const QString &frame) { received(socket, frame); });
        }
    }

    void received(QWebSocket *socket, const QString &frame)
    {
        m_frames.append(frame);
        const QList<AiStep> steps = m_queued.isEmpty() ? m_script : m_queued.takeFirst();
        int at = 0;
        QPointer<QWebSocket> target(socket);
        for (const AiStep &step : steps) {
            at += step.delayMs;
            QTimer::singleShot(at, this, [target, step] {
                if (!target)
                    return;
                switch (step.kind) {
                case AiStep::Kind::Text:
                    if (step.frameSize > 0) {
                        target->setOutgoingFrameSize(quint64(step.frameSize));
                        target->sendTextMessage(QString::fromUtf8(step.data));
                        target->setOutgoingFrameSize(512 * 1024);
                    } else {
                        target->sendTextMessage(QString::fromUtf8(step.data));
                    }
                    break;
                case AiStep::Kind::Binary:
                    target->sendBinaryMessage(step.data);
                    break;
                case AiStep::Kind::Close:
                    target->close();
                    break;
                }
            });
        }
    }

    QWebSocketServer m_server;
    QList<AiStep> m_script;
    QList<QList<AiStep>> m_queued;
    QList<QMap<QByteArray, QByteArray>> m_handshakes;
    QStringList m_frames;
    QList<QPointer<QWebSocket>> m_sockets;
};

// Accepts TLS connections and answers every request with the status alone.
class RefusingTlsListener : public QObject
{
public:
    RefusingTlsListener(const TestCertificates &certificates, int status, QByteArray reason)
        : m_status(status), m_reason(std::move(reason))
    {
        m_server.setSslConfiguration(serverTls(certificates));
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("the refusing listener cannot listen");
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
                socket->setParent(this);
                QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + m_reason +
                                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QSslServer m_server;
    int m_status;
    QByteArray m_reason;
    QByteArray m_request;
};

} // namespace orvane::fake
