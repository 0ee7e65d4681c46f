#include "app/web_socket_manager/quorrel_service.h"

#include "app/core/json/json.h"
#include "app/network/responses/gpt_response_model.h"

#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>
#include <QWebSocket>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcAiSocket, "orvane.ai")

namespace orvane::ai {

namespace gpt = responses::gpt_response_model;

QuorrelService::QuorrelService(QString endpoint, network::HeaderMap headers, std::optional<QString> refusal,
                               QObject *parent)
    : QObject(parent), m_endpoint(std::move(endpoint)), m_headers(std::move(headers)), m_refusal(std::move(refusal))
{
    connect();
}

QuorrelService::~QuorrelService()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void QuorrelService::connect()
{
    if (m_refusal) {
        post(Kind::Error, u"WebSocket connection failed: "_s + *m_refusal);
        return;
    }
    const QUrl url(m_endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        post(Kind::Error, u"WebSocket connection failed: the address \""_s + m_endpoint + u"\" is not valid"_s);
        return;
    }
    if (url.scheme() != u"wss"_s) {
        post(Kind::Error, u"WebSocket connection failed: only secure (wss) addresses are allowed"_s);
        return;
    }

    QNetworkRequest request(url);
    for (auto it = m_headers.constBegin(); it != m_headers.constEnd(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    QObject::connect(m_socket, &QWebSocket::connected, this, &QuorrelService::onConnected);
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, this, &QuorrelService::onTextMessage);
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &data) {
        post(Kind::Error, u"Invalid message format: a binary message of %1 bytes is not text"_s.arg(data.size()));
    });
    QObject::connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                     [this](QAbstractSocket::SocketError error) {
                         // The peer ending the connection after a close frame is
                         // the normal end of the stream, not a failure.
                         if (error == QAbstractSocket::RemoteHostClosedError && m_closing)
                             return;
                         const QString text = m_socket ? m_socket->errorString() : QString();
                         // A refused handshake is reported by several layers at once.
                         if (text == m_lastSocketError)
                             return;
                         m_lastSocketError = text;
                         qCInfo(lcAiSocket) << "AI socket error:" << text;
                         post(Kind::Error, u"WebSocket Error: "_s + text);
                     });
    QObject::connect(m_socket, &QWebSocket::aboutToClose, this, [this] { m_closing = true; });
    QObject::connect(m_socket, &QWebSocket::disconnected, this, [this] {
        qCInfo(lcAiSocket) << "AI socket closed";
        m_outgoing.clear();
        // A refused or failed connection reports its error after this
        // signal: the end of the stream follows it, so the error is not lost.
        QMetaObject::invokeMethod(this, [this] { post(Kind::Close); }, Qt::QueuedConnection);
    });
    qCInfo(lcAiSocket) << "AI socket: connecting to" << url.host();
    m_socket->open(request);
}

void QuorrelService::onConnected()
{
    const QStringList frames = std::exchange(m_outgoing, {});
    for (const QString &frame : frames) {
        if (m_socket->sendTextMessage(frame) != frame.toUtf8().size())
            post(Kind::Error, u"Send message failed: the frame could not be written"_s);
    }
}

QString QuorrelService::userInput(const QStringList &payloads)
{
    const qsizetype from = std::max<qsizetype>(0, payloads.size() - 3);
    QString out;
    for (qsizetype i = from; i < payloads.size(); ++i)
        out += (i + 1 == payloads.size() ? u"newMessage: "_s : u"oldMessage: "_s) + payloads[i] + u'\n';
    return out;
}

void QuorrelService::sendMessage(const QStringList &payloads)
{
    if (m_closed || m_closeQueued)
        return; // the stream has ended: nothing is sent and nothing reported
    if (!m_socket) {
        post(Kind::Error, u"Send message failed: the connection was never opened"_s);
        return;
    }
    json::ObjectWriter body;
    body.add("userInput", userInput(payloads));
    const QString frame = QString::fromUtf8(std::move(body).build().serialize());
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState:
        if (m_socket->sendTextMessage(frame) != frame.toUtf8().size())
            post(Kind::Error, u"Send message failed: the frame could not be written"_s);
        break;
    case QAbstractSocket::UnconnectedState:
    case QAbstractSocket::ClosingState:
        break; // ending: the close is on its way
    default:
        m_outgoing.append(frame);
        break;
    }
}

void QuorrelService::disconnect()
{
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->close();
    }
    m_outgoing.clear();
    post(Kind::Close);
}

void QuorrelService::onTextMessage(const QString &message)
{
    const auto parsed = json::JsonValue::parse(message.toUtf8());
    if (parsed.isLeft()) {
        // Plain text holding "200" is a whole answer; anything else (a plain
        // message such as a missing API key, a cut JSON document) is an error.
        // A frame that is JSON, whole or cut, is never taken as answer text:
        // its time stamps and ids often hold "200", and the chat would show
        // the raw reply to the user as the assistant's answer.
        const QString trimmed = message.trimmed();
        const bool looksLikeJson = trimmed.startsWith(u'{') || trimmed.startsWith(u'[');
        if (!looksLikeJson && message.contains(u"200"_s)) {
            post(Kind::Text, message);
            post(Kind::Done);
        } else {
            post(Kind::Error, message);
        }
        return;
    }
    const json::Node root = parsed.rightValue().node();
    if (!root.isObject()) {
        post(Kind::Error, message);
        return;
    }
    if (!root.present("gptResponse")) {
        post(Kind::Error, u"No GPT response found."_s);
        return;
    }
    gpt::GptResponseModel model;
    try {
        model = gpt::GptResponseModel::fromJson(root);
    } catch (const json::JsonError &) {
        post(Kind::Error, message);
        return;
    }
    const auto &response = model.gptResponse;
    if (response.choices.isEmpty()) {
        post(Kind::Error, u"No GPT choices available."_s);
        return;
    }
    if (response.object != u"chat.completion.chunk"_s)
        return;
    const auto &first = response.choices.first();
    const bool finished = first.finishReason.has_value();
    if (finished) {
        // The last chunk's own words are shown before the end: a model that
        // sends its final words with the finish reason would otherwise lose
        // them, and the answer would stop short of what was said.
        if (first.delta.content && !first.delta.content->isEmpty())
            post(Kind::Text, *first.delta.content);
        post(Kind::Done);
    } else if (!first.delta.content) {
        post(Kind::Done);
    } else {
        post(Kind::Text, *first.delta.content);
    }
}

void QuorrelService::post(Kind kind, QString text)
{
    if (m_closed || m_closeQueued)
        return;
    if (kind == Kind::Close)
        m_closeQueued = true;
    m_pending.push_back({kind, std::move(text)});
    if (!m_drainScheduled) {
        m_drainScheduled = true;
        QMetaObject::invokeMethod(this, &QuorrelService::drain, Qt::QueuedConnection);
    }
}

void QuorrelService::drain()
{
    m_drainScheduled = false;
    QPointer<QuorrelService> self(this);
    while (self && !m_pending.empty() && !m_closed) {
        Pending next = std::move(m_pending.front());
        m_pending.pop_front();
        switch (next.kind) {
        case Kind::Text:
            Q_EMIT webSocketStream(next.text);
            break;
        case Kind::Done:
            Q_EMIT completionStream(true);
            break;
        case Kind::Error:
            Q_EMIT errorStream(next.text);
            break;
        case Kind::Close:
            m_closed = true;
            Q_EMIT streamsClosed();
            break;
        }
    }
}

} // namespace orvane::ai

#include "moc_quorrel_service.cpp"
