#pragma once

// Whether the AI chat pane beside an issue view is open, and which chat it
// shows. Each page or pane that shows an issue has its own, so every newly
// opened issue starts with the pane closed.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane::issue_details {

class DesktopAiChatCubitCubit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "initial", "open" or "closed".
    Q_PROPERTY(QString kind READ kind NOTIFY stateChanged)
    // The chat the open pane shows (a component or item); undefined otherwise.
    Q_PROPERTY(QVariant chatScreen READ chatScreen NOTIFY stateChanged)

public:
    using QObject::QObject;

    QString kind() const { return m_kind; }
    QVariant chatScreen() const { return m_kind == QStringLiteral("open") ? m_chat : QVariant(); }

    Q_INVOKABLE void openChat(const QVariant &chatScreen);
    Q_INVOKABLE void closeChat();

Q_SIGNALS:
    void stateChanged();

private:
    QString m_kind = QStringLiteral("initial");
    QVariant m_chat;
};

} // namespace orvane::issue_details
