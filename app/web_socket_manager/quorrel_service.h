#pragma once

// One web socket to the AI add-on's backend for one open chat. The socket
// opens at construction with the connect headers (the Jira credential goes to
// the add-on's backend this way, over wss with certificate verification on);
// what the backend streams becomes three broadcast signals: pieces of answer
// text, end-of-answer signals and error texts. Every event is delivered from
// the event loop in the order it was added, across the three signals, and
// nothing is thrown to callers. After the stream has ended (the backend closed
// the socket, or disconnect) no signal is emitted any more.

#include "app/network/app_service/api_types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

class QWebSocket;

namespace orvane::ai {

class QuorrelService : public QObject
{
    Q_OBJECT

public:
    // Opens the socket at once (connect). `refusal`: a service that opens
    // nothing and reports "WebSocket connection failed: " + refusal.
    QuorrelService(QString endpoint, network::HeaderMap headers, std::optional<QString> refusal = std::nullopt,
                   QObject *parent = nullptr);
    ~QuorrelService() override;

    // Sends the last three payloads as one {"userInput": …} text frame. Frames
    // sent before the handshake has completed wait and go out once it has.
    void sendMessage(const QStringList &payloads);
    // Closes the socket and ends the three streams. Harmless when repeated.
    void disconnect();

    // "oldMessage: " lines for all but the last of the last three payloads,
    // then the "newMessage: " line; every line ends with a line break.
    static QString userInput(const QStringList &payloads);

    QString endpoint() const { return m_endpoint; }
    // True once the streams have ended.
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    void webSocketStream(const QString &piece);
    void completionStream(bool done);
    void errorStream(const QString &error);
    // The three streams have ended.
    void streamsClosed();

private:
    enum class Kind { Text, Done, Error, Close };
    struct Pending {
        Kind kind;
        QString text;
    };

    void connect();
    void onTextMessage(const QString &message);
    void onConnected();
    void post(Kind kind, QString text = {});
    void drain();

    QString m_endpoint;
    network::HeaderMap m_headers;
    std::optional<QString> m_refusal;
    QPointer<QWebSocket> m_socket;
    QStringList m_outgoing;       // frames waiting for the handshake
    std::deque<Pending> m_pending; // events not yet delivered
    bool m_drainScheduled = false;
    bool m_closeQueued = false;
    bool m_closing = false; // a close frame went out or came in
    QString m_lastSocketError;
    bool m_closed = false;
};

} // namespace orvane::ai
