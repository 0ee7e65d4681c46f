#include "app/screens/chat_with_ai_screen/view/chat_bubble_formatter.h"

#include "app/app_localization/app_localization.h"
#include "app/core_widgets/web_view_utils/site_link.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::chat_with_ai {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(u'\n', u"<br/>"_s);
}

const QRegularExpression &marks()
{
    static const QRegularExpression re(uR"((\*\*(.*?)\*\*)|(\*(.*?)\*)|(_(.*?)_)|(\[(.*?)\]\((.*?)\)))"_s,
                                       QRegularExpression::MultilineOption);
    return re;
}

} // namespace

ChatBubbleFormatter *ChatBubbleFormatter::instance()
{
    static ChatBubbleFormatter *formatter = new ChatBubbleFormatter;
    return formatter;
}

ChatBubbleFormatter *ChatBubbleFormatter::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

bool ChatBubbleFormatter::containsWebSocketError(const QString &text)
{
    return text.contains(u"websocket error"_s, Qt::CaseInsensitive);
}

QString ChatBubbleFormatter::formatText(const QString &text, const QString &noInternetText)
{
    if (containsWebSocketError(text))
        return u"<span style=\"white-space: pre-wrap;\">"_s + escaped(noInternetText) + u"</span>"_s;
    QString out = u"<span style=\"white-space: pre-wrap;\">"_s;
    qsizetype at = 0;
    auto it = marks().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += escaped(text.mid(at, m.capturedStart() - at));
        if (m.capturedStart(1) >= 0)
            out += u"<b>"_s + escaped(m.captured(2)) + u"</b>"_s;
        else if (m.capturedStart(3) >= 0)
            out += u"<i>"_s + escaped(m.captured(4)) + u"</i>"_s;
        else if (m.capturedStart(5) >= 0)
            out += u"<u>"_s + escaped(m.captured(6)) + u"</u>"_s;
        else
            out += u"<a href=\""_s + m.captured(9).toHtmlEscaped() + u"\"><span style=\"color:#2196f3;\">"_s +
                   escaped(m.captured(8)) + u"</span></a>"_s;
        at = m.capturedEnd();
    }
    out += escaped(text.mid(at));
    return out + u"</span>"_s;
}

QString ChatBubbleFormatter::format(const QString &text) const
{
    return formatText(text, localization::AppLocalization::current()->text(u"noInternetConnection"_s,
                                                                            u"No internet connection"_s));
}

bool ChatBubbleFormatter::openLink(const QString &url) const
{
    return webview::openSiteLink(url);
}

} // namespace orvane::chat_with_ai

#include "moc_chat_bubble_formatter.cpp"
