#pragma once

// What the AI chat's views ask of C++: whether the current account may use
// the assistant, the help action of the error view, and copying a message.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::chat_with_ai {

class ChatWithAiHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ChatWithAiHelper *instance();
    static ChatWithAiHelper *create(QQmlEngine *, QJSEngine *);

    // True for a Jira Cloud account (the add-on exists for Cloud sites only).
    Q_INVOKABLE bool isAvailable() const;
    // The error view's "How to fix": "403" opens the add-on's marketplace
    // listing in the browser; "404" the help page on enabling the add-on and
    // an "api key is missing" text (any letter case) the one on its API key,
    // as documentation pages. Returns the address acted on, empty for none.
    Q_INVOKABLE QString handleErrorAction(const QString &error) const;
    // The address handleErrorAction would act on (empty: none).
    static QString errorActionUrl(const QString &error);
    // The assistant's help page, as a documentation page.
    Q_INVOKABLE void openNeedHelp() const;
    // Puts the text on the clipboard.
    Q_INVOKABLE void copy(const QString &text) const;

private:
    ChatWithAiHelper() = default;
};

} // namespace orvane::chat_with_ai
