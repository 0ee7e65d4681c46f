#pragma once

// The AI chat's Qt Quick Tests: blocs without a socket, errors put into them,
// a stored conversation, and a URL launcher that records what it was asked
// to open.

#include <QObject>
#include <QStringList>

class QQmlEngine;

namespace orvane::chat_with_ai {
class ChatWithAiBloc;
}

namespace orvane::test {

class ChatFixtures : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("app/screens/chat_with_ai_screen/bloc/chat_with_ai_bloc.h")
public:
    static void install(QQmlEngine *engine);
    static ChatFixtures *instance();

    // A chat about the issue without a socket; `history` is stored first for
    // the current test account and loaded.
    Q_INVOKABLE orvane::chat_with_ai::ChatWithAiBloc *makeBloc(const QString &issueKey,
                                                               const QStringList &history = {});
    // The bloc receives an error from its socket.
    Q_INVOKABLE void fail(orvane::chat_with_ai::ChatWithAiBloc *bloc, const QString &error);
    Q_INVOKABLE QStringList payloads(orvane::chat_with_ai::ChatWithAiBloc *bloc) const;
    // What the URL launcher was asked to open since the last call.
    Q_INVOKABLE QStringList takeLaunched();
    Q_INVOKABLE QString marketplaceUrl() const;
    Q_INVOKABLE QString howToFixUrl() const;
    Q_INVOKABLE QString apiKeyHelpUrl() const;
    // The folder of the settings file that holds the backend's host, as a file: URL.
    Q_INVOKABLE QString settingsFolderUrl() const;
    Q_INVOKABLE QString settingsFile() const;
    Q_INVOKABLE QString aiHost() const;
    // Puts back the account that was current before the first makeBloc and
    // forgets the stored conversations, so later suites see nothing of these.
    Q_INVOKABLE void reset();
};

} // namespace orvane::test
