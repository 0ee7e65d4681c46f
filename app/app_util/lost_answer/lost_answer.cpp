#include "app/app_util/lost_answer/lost_answer.h"

#include "app/app_localization/app_localization.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/api_types.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace orvane::lost_answer {

WriteWatch::WriteWatch(QString urlPart)
    : m_count(network::ApiService::lostAnswerCount()), m_urlPart(std::move(urlPart))
{
}

bool WriteWatch::answerLost() const
{
    return network::ApiService::answerLostSince(m_count, m_urlPart);
}

QCoro::Task<Verdict> readBack(std::function<QCoro::Task<bool>()> holds)
{
    try {
        const bool held = co_await holds();
        co_return held ? Verdict::Held : Verdict::NotHeld;
    } catch (const std::exception &e) {
        qCInfo(lcHttp).noquote() << "the site could not be read back after a lost answer:" << e.what();
        co_return Verdict::Unknown;
    }
}

namespace {
QString text(const char *key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(QString::fromLatin1(key), fallback);
}
} // namespace

QString words(Write write, Verdict verdict)
{
    if (verdict == Verdict::Unknown)
        return text("lostAnswerUnknown",
                    u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s);
    const bool held = verdict == Verdict::Held;
    switch (write) {
    case Write::CommentAdd:
        return held ? text("lostAnswerCommentHeld", u"The site did not answer, but it holds your comment."_s)
                    : text("lostAnswerCommentNotHeld",
                           u"The site did not answer, and it does not hold your comment. Send it again."_s);
    case Write::CommentEdit:
        return held ? text("lostAnswerEditHeld", u"The site did not answer, but it holds your change to the comment."_s)
                    : text("lostAnswerEditNotHeld",
                           u"The site did not answer, and it does not hold your change to the comment. Save it again."_s);
    case Write::CommentDelete:
        return held ? text("lostAnswerDeleteHeld", u"The site did not answer, but the comment is deleted."_s)
                    : text("lostAnswerDeleteNotHeld",
                           u"The site did not answer, and it still holds the comment. Delete it again."_s);
    case Write::WorklogAdd:
        return held ? text("lostAnswerWorklogHeld", u"The site did not answer, but it holds your work log."_s)
                    : text("lostAnswerWorklogNotHeld",
                           u"The site did not answer, and it does not hold your work log. Log it again."_s);
    case Write::Transition:
        return held ? text("lostAnswerTransitionHeld", u"The site did not answer, but the issue has the new status."_s)
                    : text("lostAnswerTransitionNotHeld",
                           u"The site did not answer, and the issue keeps its status. Change it again."_s);
    }
    return {};
}

} // namespace orvane::lost_answer
