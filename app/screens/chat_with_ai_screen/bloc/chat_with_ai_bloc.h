#pragma once

// The AI assistant's chat about one issue: the conversation (even positions
// the user's messages, odd ones the answers), the prompts actually sent, the
// answer being streamed and the stored history of the conversation (one list
// per account, site and issue under the preference "userMessages"). Answers
// become comments through the comments bloc or the description through the
// edit bloc, after which the issue is reloaded.

#include "app/core/bloc/bloc.h"
#include "app/network/responses/issues_details_response.h"
#include "app/web_socket_manager/quorrel_service.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::comments {
class CommentsBloc;
}
namespace orvane::edit_screen {
class EditScreenBloc;
}
namespace orvane::issue_details {
class IssueDetailsScreenBloc;
}

namespace orvane::chat_with_ai {

// ---- events ----
struct ChatInitialEvent {};
struct SendMessageEvent {
    QString payload;     // sent to the backend
    QString displayText; // shown in the chat
};
struct StopMessageEvent {
    QString text; // the partial answer shown when stop was pressed
};
struct ClearChatEvent {};
struct ChatErrorEvent {
    QString error;
};
struct EditDescriptionEvent {
    QVariantMap issueData;
    QString answer;
    bool append = false;
    // The issue's details; absent: those the issue page has loaded.
    std::optional<responses::issues_details_response::IssuesDetailsResponse> issueDetailResponse;
};
struct AddCommentEvent {
    QVariantMap issueData;
    QString answer;
    bool internal = false;
};
struct RegenerateMessageEvent {
    int index = 0;
};
using ChatWithAiEvent = std::variant<ChatInitialEvent, SendMessageEvent, StopMessageEvent, ClearChatEvent,
                                     ChatErrorEvent, EditDescriptionEvent, AddCommentEvent, RegenerateMessageEvent>;

// ---- states ----
struct ChatInitial {
    bool operator==(const ChatInitial &) const = default;
};
struct ChatStreamingMessage {
    QStringList messages;
    QString text;
    bool isStreaming = false;
    bool operator==(const ChatStreamingMessage &) const = default;
};
struct ChatMessageReceived {
    QStringList messages;
    bool operator==(const ChatMessageReceived &) const = default;
};
struct ChatErrorState {
    QString error;
    bool operator==(const ChatErrorState &) const = default;
};
using ChatWithAiState = std::variant<ChatInitial, ChatStreamingMessage, ChatMessageReceived, ChatErrorState>;

class ChatWithAiBloc : public bloc::Bloc<ChatWithAiEvent, ChatWithAiState>
{
    Q_OBJECT
    QML_ELEMENT
    // Where comments, description updates and reloads go; the chat pane sets them.
    Q_PROPERTY(orvane::comments::CommentsBloc *commentsBloc READ commentsBloc WRITE setCommentsBloc NOTIFY
                   collaboratorsChanged)
    Q_PROPERTY(orvane::edit_screen::EditScreenBloc *editScreenBloc READ editScreenBloc WRITE setEditScreenBloc
                   NOTIFY collaboratorsChanged)
    Q_PROPERTY(orvane::issue_details::IssueDetailsScreenBloc *detailsBloc READ detailsBloc WRITE setDetailsBloc
                   NOTIFY collaboratorsChanged)
    Q_MOC_INCLUDE("app/screens/comments_screen/bloc/comments_bloc.h")
    Q_MOC_INCLUDE("app/screens/edit_screen/bloc/edit_screen_bloc.h")
    Q_MOC_INCLUDE("app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h")

public:
    explicit ChatWithAiBloc(QObject *parent = nullptr);
    // The chat of `issueKey` over `service` (owned from now on).
    ChatWithAiBloc(QString issueKey, std::unique_ptr<ai::QuorrelService> service, QObject *parent = nullptr);
    ~ChatWithAiBloc() override;

    // Takes the service and subscribes to its three streams (once). Without
    // a service the chat works but sends nothing.
    void setService(QString issueKey, std::unique_ptr<ai::QuorrelService> service);
    ai::QuorrelService *service() const { return m_service.get(); }

    // ---- for the chat pane ----
    // Opens the socket of the current account for the issue and loads the history.
    Q_INVOKABLE void open(const QString &issueKey);
    // The typed text: shown as typed, sent with the issue's data appended.
    // An empty text (no characters at all; spaces count) is refused: false.
    Q_INVOKABLE bool sendTyped(const QString &text);
    // A suggestion: the label is shown, the prompt is sent with the issue's data.
    Q_INVOKABLE void sendSuggestion(const QString &label, const QString &prompt);
    Q_INVOKABLE void stopMessage(const QString &partial) { add(StopMessageEvent{partial}); }
    Q_INVOKABLE void clearChat() { add(ClearChatEvent{}); }
    Q_INVOKABLE void regenerate(int index) { add(RegenerateMessageEvent{index}); }
    Q_INVOKABLE void addComment(const QVariantMap &issueData, const QString &answer, bool internal)
    {
        add(AddCommentEvent{issueData, answer, internal});
    }
    // The issue's details come from the data map's "issueDetailResponse" when it holds them.
    Q_INVOKABLE void editDescription(const QVariantMap &issueData, const QString &answer, bool append);
    // Closes the socket; the streams end and nothing more arrives.
    Q_INVOKABLE void disconnectService();
    // The issue's fields in plain map text, as appended to prompts; empty
    // without loaded details.
    Q_INVOKABLE QString issueText() const;

    // What was sent so far (tests).
    const QStringList &payloads() const { return m_payloads; }
    const QStringList &messages() const { return m_messages; }

    // The history key: user name, "_", base URL, "_", issue key; absent
    // without a current account with both.
    static std::optional<QString> historyKey(const QString &issueKey);

    comments::CommentsBloc *commentsBloc() const;
    void setCommentsBloc(comments::CommentsBloc *bloc);
    edit_screen::EditScreenBloc *editScreenBloc() const;
    void setEditScreenBloc(edit_screen::EditScreenBloc *bloc);
    issue_details::IssueDetailsScreenBloc *detailsBloc() const;
    void setDetailsBloc(issue_details::IssueDetailsScreenBloc *bloc);

    // Where the comment toast goes (tests); default the window's toast bar.
    void setToastSink(std::function<void(QString)> sink) { m_toast = std::move(sink); }

Q_SIGNALS:
    void collaboratorsChanged();

protected:
    QVariantMap toMap(const ChatWithAiState &state) const override;

private:
    using Emit = bloc::Emitter<ChatWithAiState>;
    QCoro::Task<> onSendMessage(SendMessageEvent e, Emit out);
    QCoro::Task<> onStopMessage(StopMessageEvent e, Emit out);
    QCoro::Task<> onClearChat(ClearChatEvent e, Emit out);
    QCoro::Task<> onChatError(ChatErrorEvent e, Emit out);
    QCoro::Task<> onEditDescription(EditDescriptionEvent e, Emit out);
    QCoro::Task<> onAddComment(AddCommentEvent e, Emit out);
    QCoro::Task<> onRegenerateMessage(RegenerateMessageEvent e, Emit out);
    QCoro::Task<> onChatInitial(ChatInitialEvent e, Emit out);

    void listenToWebSocketStream(const QString &piece);
    void listenToCompletionStream(bool done);
    void listenToErrorStream(const QString &error);

    void processMessages();
    void saveMessages();
    void sendMessageToService();
    void startStreaming();
    void stopStreaming();
    void emitMessageReceived();
    void clearMessages();
    void reloadIssue(const QVariantMap &issueData);

    QString m_issueKey;
    std::unique_ptr<ai::QuorrelService> m_service;
    QStringList m_messages;
    QStringList m_payloads;
    QString m_buffer;
    bool m_streaming = false;
    QPointer<comments::CommentsBloc> m_commentsBloc;
    QPointer<edit_screen::EditScreenBloc> m_editScreenBloc;
    QPointer<issue_details::IssueDetailsScreenBloc> m_detailsBloc;
    std::function<void(QString)> m_toast;
};

} // namespace orvane::chat_with_ai

extern template class orvane::bloc::Bloc<orvane::chat_with_ai::ChatWithAiBloc::EventType, orvane::chat_with_ai::ChatWithAiBloc::StateType>;
