#include "app/screens/issue_details_screen/ai_chat_cubit/desktop_ai_chat_cubit.h"

namespace orvane::issue_details {

void DesktopAiChatCubitCubit::openChat(const QVariant &chatScreen)
{
    m_kind = QStringLiteral("open");
    m_chat = chatScreen;
    Q_EMIT stateChanged();
}

void DesktopAiChatCubitCubit::closeChat()
{
    if (m_kind == QStringLiteral("closed"))
        return;
    m_kind = QStringLiteral("closed");
    m_chat = QVariant();
    Q_EMIT stateChanged();
}

} // namespace orvane::issue_details

#include "moc_desktop_ai_chat_cubit.cpp"
