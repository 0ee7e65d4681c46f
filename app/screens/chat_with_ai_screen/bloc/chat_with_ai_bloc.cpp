#include "app/screens/chat_with_ai_screen/bloc/chat_with_ai_bloc.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/json/json.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/chat_with_ai_screen/bloc/chat_issue_text.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/screens/edit_screen/bloc/edit_screen_bloc.h"
#include "app/web_socket_manager/ai_service.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcAiChat, "orvane.ai.chat")

namespace orvane::chat_with_ai {

using AnalyticsEventKey = AnalyticsEventKeyNs::AnalyticsEventKey;

ChatWithAiBloc::ChatWithAiBloc(QObject *parent) : Bloc(ChatInitial{}, parent)
{
    on<SendMessageEvent>(&ChatWithAiBloc::onSendMessage);
    on<StopMessageEvent>(&ChatWithAiBloc::onStopMessage);
    on<ClearChatEvent>(&ChatWithAiBloc::onClearChat);
    on<ChatErrorEvent>(&ChatWithAiBloc::onChatError);
    on<EditDescriptionEvent>(&ChatWithAiBloc::onEditDescription);
    on<AddCommentEvent>(&ChatWithAiBloc::onAddComment);
    on<RegenerateMessageEvent>(&ChatWithAiBloc::onRegenerateMessage);
    on<ChatInitialEvent>(&ChatWithAiBloc::onChatInitial);
    publishInitial();
}

ChatWithAiBloc::ChatWithAiBloc(QString issueKey, std::unique_ptr<ai::QuorrelService> service, QObject *parent)
    : ChatWithAiBloc(parent)
{
    setService(std::move(issueKey), std::move(service));
}

ChatWithAiBloc::~ChatWithAiBloc()
{
    if (m_service)
        m_service->disconnect();
}

void ChatWithAiBloc::setService(QString issueKey, std::unique_ptr<ai::QuorrelService> service)
{
    if (m_service)
        return;
    m_issueKey = std::move(issueKey);
    m_service = std::move(service);
    if (!m_service)
        return;
    QObject::connect(m_service.get(), &ai::QuorrelService::webSocketStream, this,
                     &ChatWithAiBloc::listenToWebSocketStream);
    QObject::connect(m_service.get(), &ai::QuorrelService::completionStream, this,
                     &ChatWithAiBloc::listenToCompletionStream);
    QObject::connect(m_service.get(), &ai::QuorrelService::errorStream, this, &ChatWithAiBloc::listenToErrorStream);
}

void ChatWithAiBloc::open(const QString &issueKey)
{
    if (m_service)
        return;
    setService(issueKey, ai::AIService::getWebSocket());
    add(ChatInitialEvent{});
}

void ChatWithAiBloc::disconnectService()
{
    if (m_service)
        m_service->disconnect();
}

QString ChatWithAiBloc::issueText() const
{
    if (!m_detailsBloc)
        return {};
    const auto &fields = m_detailsBloc->issue().fields;
    if (!fields)
        return {};
    return plainMapText(fields->toJson().node());
}

bool ChatWithAiBloc::sendTyped(const QString &text)
{
    if (text.isEmpty())
        return false;
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::chatWithAiScreenSendButton,
                                           QVariantMap{{u"userInput"_s, text}});
    add(SendMessageEvent{text + u" and here the issue data: "_s + issueText(), text});
    return true;
}

void ChatWithAiBloc::sendSuggestion(const QString &label, const QString &prompt)
{
    add(SendMessageEvent{prompt + issueText(), label});
}

std::optional<QString> ChatWithAiBloc::historyKey(const QString &issueKey)
{
    const auto account = network::CurrentAccount::get();
    if (!account || account->username.isEmpty() || account->baseUrl.isEmpty())
        return std::nullopt;
    return account->username + u'_' + account->baseUrl + u'_' + issueKey;
}

comments::CommentsBloc *ChatWithAiBloc::commentsBloc() const { return m_commentsBloc; }
edit_screen::EditScreenBloc *ChatWithAiBloc::editScreenBloc() const { return m_editScreenBloc; }
issue_details::IssueDetailsScreenBloc *ChatWithAiBloc::detailsBloc() const { return m_detailsBloc; }

void ChatWithAiBloc::setCommentsBloc(comments::CommentsBloc *bloc)
{
    if (m_commentsBloc == bloc)
        return;
    m_commentsBloc = bloc;
    Q_EMIT collaboratorsChanged();
}

void ChatWithAiBloc::setEditScreenBloc(edit_screen::EditScreenBloc *bloc)
{
    if (m_editScreenBloc == bloc)
        return;
    m_editScreenBloc = bloc;
    Q_EMIT collaboratorsChanged();
}

void ChatWithAiBloc::setDetailsBloc(issue_details::IssueDetailsScreenBloc *bloc)
{
    if (m_detailsBloc == bloc)
        return;
    m_detailsBloc = bloc;
    Q_EMIT collaboratorsChanged();
}

QVariantMap ChatWithAiBloc::toMap(const ChatWithAiState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ChatInitial>)
                return {{u"kind"_s, u"ChatInitial"_s}, {u"messages"_s, QStringList()}};
            else if constexpr (std::is_same_v<S, ChatStreamingMessage>)
                return {{u"kind"_s, u"ChatStreamingMessage"_s},
                        {u"messages"_s, s.messages},
                        {u"text"_s, s.text},
                        {u"isStreaming"_s, s.isStreaming}};
            else if constexpr (std::is_same_v<S, ChatMessageReceived>)
                return {{u"kind"_s, u"ChatMessageReceived"_s}, {u"messages"_s, s.messages}};
            else
                return {{u"kind"_s, u"ChatErrorState"_s}, {u"error"_s, s.error}, {u"messages"_s, QStringList()}};
        },
        state);
}

// ---- history ----

void ChatWithAiBloc::processMessages()
{
    const auto key = historyKey(m_issueKey);
    if (!key)
        return;
    QMap<QString, QStringList> stored;
    try {
        stored = local_data::SharedPreferenceWrapper::getMessages();
    } catch (const local_data::PreferenceError &e) {
        qCWarning(lcAiChat) << "the stored AI conversations cannot be read:" << e.what();
        return;
    }
    const auto it = stored.constFind(*key);
    if (it == stored.constEnd())
        return;
    m_messages.append(*it);
    setState(ChatMessageReceived{m_messages});
}

void ChatWithAiBloc::saveMessages()
{
    const auto key = historyKey(m_issueKey);
    if (!key)
        return;
    QMap<QString, QStringList> stored;
    try {
        stored = local_data::SharedPreferenceWrapper::getMessages();
    } catch (const local_data::PreferenceError &e) {
        // Writing now would drop every other conversation: keep the stored text.
        qCWarning(lcAiChat) << "the stored AI conversations cannot be read, nothing saved:" << e.what();
        return;
    }
    stored.insert(*key, m_messages);
    local_data::SharedPreferenceWrapper::setMessages(stored);
}

// ---- sending and streaming ----

void ChatWithAiBloc::sendMessageToService()
{
    if (m_service)
        m_service->sendMessage(m_payloads);
}

void ChatWithAiBloc::startStreaming()
{
    m_buffer.clear();
    m_streaming = true;
    setState(ChatStreamingMessage{m_messages, QString(), true});
}

void ChatWithAiBloc::stopStreaming()
{
    if (!m_buffer.isEmpty())
        m_messages.append(m_buffer);
    m_buffer.clear();
    m_streaming = false;
}

void ChatWithAiBloc::emitMessageReceived()
{
    setState(ChatMessageReceived{m_messages});
    saveMessages();
}

void ChatWithAiBloc::clearMessages()
{
    m_messages.clear();
    m_payloads.clear();
    m_buffer.clear();
    m_streaming = false;
}

QCoro::Task<> ChatWithAiBloc::onChatInitial(ChatInitialEvent, Emit)
{
    processMessages();
    co_return;
}

QCoro::Task<> ChatWithAiBloc::onSendMessage(SendMessageEvent e, Emit)
{
    m_payloads.append(e.payload);
    m_messages.append(e.displayText);
    sendMessageToService();
    startStreaming();
    co_return;
}

void ChatWithAiBloc::listenToWebSocketStream(const QString &piece)
{
    if (!m_streaming || isClosed())
        return;
    m_buffer += piece;
    setState(ChatStreamingMessage{m_messages, m_buffer, true});
}

void ChatWithAiBloc::listenToCompletionStream(bool)
{
    if (!m_streaming || isClosed())
        return;
    m_messages.append(m_buffer);
    m_buffer.clear();
    m_streaming = false;
    setState(ChatMessageReceived{m_messages});
    saveMessages();
}

void ChatWithAiBloc::listenToErrorStream(const QString &error)
{
    if (isClosed())
        return;
    if (m_streaming) {
        if (!m_messages.isEmpty())
            m_messages.removeLast();
        m_streaming = false;
        m_buffer.clear();
    }
    add(ChatErrorEvent{error});
    saveMessages();
}

QCoro::Task<> ChatWithAiBloc::onChatError(ChatErrorEvent e, Emit out)
{
    out(ChatErrorState{e.error});
    co_return;
}

QCoro::Task<> ChatWithAiBloc::onStopMessage(StopMessageEvent, Emit)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::chatWithAiScreenStopMessage);
    if (m_streaming) {
        if (m_buffer.isEmpty() && !m_messages.isEmpty())
            m_messages.removeLast();
        stopStreaming();
    }
    emitMessageReceived();
    co_return;
}

QCoro::Task<> ChatWithAiBloc::onRegenerateMessage(RegenerateMessageEvent e, Emit out)
{
    if (e.index < 0 || e.index >= m_messages.size()) {
        out(ChatErrorState{u"Invalid message index"_s});
        co_return;
    }
    m_messages.removeAt(e.index);
    // The answer's own prompt is asked again: the newest payload, or, after
    // reopening (nothing sent yet), the user's message before the answer.
    if (m_payloads.isEmpty() && e.index >= 1)
        m_payloads.append(m_messages.at(e.index - 1));
    sendMessageToService();
    startStreaming();
    saveMessages();
    co_return;
}

QCoro::Task<> ChatWithAiBloc::onClearChat(ClearChatEvent, Emit)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::chatWithAiScreenResetConversation);
    clearMessages();
    setState(ChatMessageReceived{});
    saveMessages();
    co_return;
}

// ---- comments and description ----

void ChatWithAiBloc::reloadIssue(const QVariantMap &issueData)
{
    if (m_detailsBloc)
        m_detailsBloc->loadDetails(issueData.value(u"issue"_s).toMap(), true);
}

QCoro::Task<> ChatWithAiBloc::onAddComment(AddCommentEvent e, Emit)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::chatWithAiScreenAddComment);
    if (!m_commentsBloc)
        co_return;
    QPointer<ChatWithAiBloc> self(this);
    const QVariantMap issueData = e.issueData;
    auto done = [self, issueData] {
        if (!self)
            return;
        const QString text = localization::AppLocalization::current()->text(u"commentAddedSuccessfully"_s,
                                                                              u"Comment added successfully"_s);
        if (self->m_toast)
            self->m_toast(text);
        else
            CommonFunctions::showToast(text);
        self->reloadIssue(issueData);
    };
    m_commentsBloc->add(comments::AddComment{e.issueData.value(u"issueKey"_s).toString(), e.answer, e.internal,
                                             QString(), std::move(done)});
    co_return;
}

void ChatWithAiBloc::editDescription(const QVariantMap &issueData, const QString &answer, bool append)
{
    std::optional<responses::issues_details_response::IssuesDetailsResponse> details;
    const QVariantMap raw = issueData.value(u"issueDetailResponse"_s).toMap();
    if (!raw.isEmpty()) {
        try {
            const json::JsonValue v = json::JsonValue::fromVariant(raw);
            details = responses::issues_details_response::IssuesDetailsResponse::fromJson(v.node());
        } catch (const std::exception &e) {
            qCWarning(lcAiChat) << "the issue's details in the chat data do not read:" << e.what();
        }
    }
    add(EditDescriptionEvent{issueData, answer, append, std::move(details)});
}

QCoro::Task<> ChatWithAiBloc::onEditDescription(EditDescriptionEvent e, Emit)
{
    std::optional<QString> current;
    std::shared_ptr<const responses::issues_details_response::IssuesDetailsResponse> details;
    if (e.issueDetailResponse)
        details = std::make_shared<const responses::issues_details_response::IssuesDetailsResponse>(
            *e.issueDetailResponse);
    else if (m_detailsBloc)
        details = m_detailsBloc->issueDetailsResponse();
    if (details && details->fields && details->fields->node().isObject()) {
        const json::Node fields = details->fields->node();
        try {
            current = fields.optText("description");
        } catch (const json::JsonError &) {
            // a description that is no text (a document) is replaced, not appended to
        }
    }
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::chatWithAiScreenEditDescription);
    const QString description = e.append && current && !current->isEmpty()
                                    ? *current + u"\n\n"_s + e.answer
                                    : e.answer;
    if (!m_editScreenBloc || !details)
        co_return;
    QPointer<ChatWithAiBloc> self(this);
    const QVariantMap issueData = e.issueData;
    auto done = [self, issueData] {
        if (self)
            self->reloadIssue(issueData);
    };
    m_editScreenBloc->add(edit_screen::BuildEditJson{description, *details, std::move(done), false});
    co_return;
}

} // namespace orvane::chat_with_ai

#include "moc_chat_with_ai_bloc.cpp"

template class orvane::bloc::Bloc<orvane::chat_with_ai::ChatWithAiBloc::EventType, orvane::chat_with_ai::ChatWithAiBloc::StateType>;
