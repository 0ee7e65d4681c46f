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
    // What the error view's "How to fix" does for an error text, first match
    // first: "403" opens the add-on's marketplace listing in the browser;
    // "404" the help page on enabling the add-on and an "api key is missing"
    // text (any letter case) the one on its API key, as documentation pages;
    // any other failure to open or keep the socket (the backend's host cannot
    // be reached or its address is not valid) shows the folder of the
    // settings file that holds the host.
    enum class ErrorAction { None, Marketplace, EnableAddOnHelp, ApiKeyHelp, HostSettings };
    static ErrorAction errorActionFor(const QString &error);

    // Runs the action. Returns the address acted on (the settings folder as a
    // file: URL for the host case, after the file got the host in use when it
    // had no entry for it), empty for none or when the folder could not be shown.
    Q_INVOKABLE QString handleErrorAction(const QString &error) const;
    // The address handleErrorAction would act on (empty: none).
    static QString errorActionUrl(const QString &error);
    // The error view's text for the host case (naming the host, the failure
    // and the settings file); empty for every other error, whose view keeps
    // the add-on's general text.
    Q_INVOKABLE QString errorDescription(const QString &error) const;
    // The settings file that holds the host.
    static QString hostSettingsFile();
    // The assistant's help page, as a documentation page.
    Q_INVOKABLE void openNeedHelp() const;
    // Puts the text on the clipboard.
    Q_INVOKABLE void copy(const QString &text) const;

private:
    ChatWithAiHelper() = default;
};

} // namespace orvane::chat_with_ai
