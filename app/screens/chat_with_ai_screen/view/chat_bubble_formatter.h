#pragma once

// The light inline formatting of the AI chat's bubbles: **bold**, *italic*,
// _underlined_ and [label](address) links, turned into rich text for a text
// view. Every piece of the message is HTML-escaped first, so a message never
// acts as markup; marks do not nest and never span a line break.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::chat_with_ai {

class ChatBubbleFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ChatBubbleFormatter *instance();
    static ChatBubbleFormatter *create(QQmlEngine *, QJSEngine *);

    // The rich text of a message; a message that mentions a web-socket error
    // shows `noInternetText` instead.
    static QString formatText(const QString &text, const QString &noInternetText);
    static bool containsWebSocketError(const QString &text);

    // For the bubble: formatText with the current language's "No internet connection".
    Q_INVOKABLE QString format(const QString &text) const;
    // Opens a tapped link in the browser when it is an http or https address;
    // false (and nothing opened) otherwise.
    Q_INVOKABLE bool openLink(const QString &url) const;

private:
    ChatBubbleFormatter() = default;
};

} // namespace orvane::chat_with_ai
