#include "app/app_util/lost_answer/lost_answer.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/network/app_service/api_service.h"
#include "app/network/app_service/api_types.h"
#include "app/network/data_models/endpoint_url.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <exception>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane::lost_answer {

WriteWatch::WriteWatch(QString urlPart)
    : m_count(network::ApiService::lostAnswerCount()), m_urlPart(std::move(urlPart))
{
}

bool WriteWatch::answerLost() const
{
    return m_stopped || network::ApiService::answerLostSince(m_count, m_urlPart);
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

QString words(Write write, Verdict verdict, bool waitStopped)
{
    if (waitStopped && verdict == Verdict::NotHeld)
        return text("lostAnswerStoppedNotHeld",
                    u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s);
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
    case Write::Assign:
        return held ? text("lostAnswerAssignHeld", u"The site did not answer, but the issue has the new assignee."_s)
                    : text("lostAnswerAssignNotHeld",
                           u"The site did not answer, and the issue keeps its assignee. Assign it again."_s);
    case Write::Watchers:
        return held ? text("lostAnswerWatchersHeld", u"The site did not answer, but it holds the change to the watchers."_s)
                    : text("lostAnswerWatchersNotHeld",
                           u"The site did not answer, and it does not hold the change to the watchers. Change them again."_s);
    case Write::Vote:
        return held ? text("lostAnswerVoteHeld", u"The site did not answer, but it holds the change to your vote."_s)
                    : text("lostAnswerVoteNotHeld",
                           u"The site did not answer, and it does not hold the change to your vote. Vote again."_s);
    case Write::LinkDelete:
        return held ? text("lostAnswerLinkDeleteHeld", u"The site did not answer, but the link is deleted."_s)
                    : text("lostAnswerLinkDeleteNotHeld",
                           u"The site did not answer, and it still holds the link. Delete it again."_s);
    case Write::LinkAdd:
        return held ? text("lostAnswerLinkAddHeld", u"The site did not answer, but it holds the link."_s)
                    : text("lostAnswerLinkAddNotHeld",
                           u"The site did not answer, and it does not hold the link. Link it again."_s);
    case Write::RemoteLinkAdd:
        return held ? text("lostAnswerRemoteLinkHeld", u"The site did not answer, but it holds the web link."_s)
                    : text("lostAnswerRemoteLinkNotHeld",
                           u"The site did not answer, and it does not hold the web link. Add it again."_s);
    case Write::WorklogEdit:
        return held ? text("lostAnswerWorklogEditHeld", u"The site did not answer, but it holds your change to the work log."_s)
                    : text("lostAnswerWorklogEditNotHeld",
                           u"The site did not answer, and it does not hold your change to the work log. Save it again."_s);
    case Write::WorklogDelete:
        return held ? text("lostAnswerWorklogDeleteHeld", u"The site did not answer, but the work log is deleted."_s)
                    : text("lostAnswerWorklogDeleteNotHeld",
                           u"The site did not answer, and it still holds the work log. Delete it again."_s);
    case Write::AttachmentAdd:
        return held ? text("lostAnswerAttachmentHeld", u"The site did not answer, but it holds your attachment."_s)
                    : text("lostAnswerAttachmentNotHeld",
                           u"The site did not answer, and it does not hold your attachment. Attach it again."_s);
    case Write::AttachmentDelete:
        return held ? text("lostAnswerAttachmentDeleteHeld", u"The site did not answer, but the attachment is deleted."_s)
                    : text("lostAnswerAttachmentDeleteNotHeld",
                           u"The site did not answer, and it still holds the attachment. Delete it again."_s);
    case Write::FieldEdit:
        return held ? text("lostAnswerFieldEditHeld", u"The site did not answer, but it holds your changes."_s)
                    : text("lostAnswerFieldEditNotHeld",
                           u"The site did not answer, and it does not hold your changes. Save them again."_s);
    case Write::WorklogMove:
        return held ? text("lostAnswerWorklogMoveHeld", u"The site did not answer, but the worklog is on the new issue."_s)
                    : text("lostAnswerWorklogMoveNotHeld",
                           u"The site did not answer, and the worklog is still on its issue. Move it again."_s);
    }
    return {};
}

QCoro::Task<bool> siteHolds(QString path, std::function<bool(const QJsonObject &)> holds)
{
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    const QString url = network::currentBaseUrl() + path;
    auto reading = network::ApiService::getRequest<QByteArray>(
        url, [](const json::Node &answer) { return answer.toValue().serialize(); });
    const auto read = co_await std::move(reading);
    if (read.isLeft())
        throw std::runtime_error(read.leftValue().message.toStdString());
    co_return holds(QJsonDocument::fromJson(read.rightValue()).object());
}

QCoro::Task<bool> siteListHolds(QString path, std::function<bool(const QJsonArray &)> holds)
{
    const auto read = co_await network::ApiService::getList<QByteArray>(
        network::currentBaseUrl() + path, [](const json::Node &item) { return item.toValue().serialize(); });
    if (read.isLeft())
        throw std::runtime_error(read.leftValue().message.toStdString());
    QJsonArray list;
    for (const QByteArray &item : read.rightValue())
        list.append(QJsonDocument::fromJson(item).object());
    co_return holds(list);
}

bool issueListHoldsId(const QJsonObject &issue, const QString &field, const QString &id)
{
    const QJsonArray list = issue[u"fields"_s].toObject()[field].toArray();
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const QJsonValue &v) { return v.toObject()[u"id"_s].toVariant().toString() == id; });
}

bool issueLinksTo(const QJsonObject &issue, const QString &linkTypeId, const QString &otherKey)
{
    const QJsonArray links = issue[u"fields"_s].toObject()[u"issuelinks"_s].toArray();
    return std::any_of(links.cbegin(), links.cend(), [&](const QJsonValue &v) {
        const QJsonObject link = v.toObject();
        if (link[u"type"_s].toObject()[u"id"_s].toVariant().toString() != linkTypeId)
            return false;
        return link[u"inwardIssue"_s].toObject()[u"key"_s].toString() == otherKey ||
               link[u"outwardIssue"_s].toObject()[u"key"_s].toString() == otherKey;
    });
}

bool carries(const QJsonValue &held, const QJsonValue &sent)
{
    if (sent.isNull() || sent.isUndefined())
        return held.isNull() || held.isUndefined() || (held.isArray() && held.toArray().isEmpty()) ||
               (held.isString() && held.toString().isEmpty());
    if (sent.isDouble())
        return held.isDouble() ? held.toDouble() == sent.toDouble()
                               : held.isString() && held.toString().toDouble() == sent.toDouble();
    if (sent.isString())
        return held.isString() ? held.toString() == sent.toString()
                               : held.isDouble() && sent.toString().toDouble() == held.toDouble();
    if (sent.isBool())
        return held.isBool() && held.toBool() == sent.toBool();
    if (sent.isArray()) {
        const QJsonArray want = sent.toArray();
        const QJsonArray have = held.toArray();
        if (!held.isArray() ? !want.isEmpty() : have.size() != want.size())
            return false;
        for (qsizetype i = 0; i < want.size(); ++i) {
            if (!carries(have.at(i), want.at(i)))
                return false;
        }
        return true;
    }
    const QJsonObject want = sent.toObject();
    if (!held.isObject())
        return false;
    const QJsonObject have = held.toObject();
    for (auto it = want.constBegin(); it != want.constEnd(); ++it) {
        if (!carries(have.value(it.key()), it.value()))
            return false;
    }
    return true;
}

bool issueHoldsEdit(const QJsonObject &issue, const QJsonObject &body)
{
    const QJsonObject fields = issue[u"fields"_s].toObject();
    const QJsonObject sent = body[u"fields"_s].toObject();
    for (auto it = sent.constBegin(); it != sent.constEnd(); ++it) {
        if (!carries(fields.value(it.key()), it.value()))
            return false;
    }
    const QJsonObject update = body[u"update"_s].toObject();
    for (auto it = update.constBegin(); it != update.constEnd(); ++it) {
        const QJsonValue held = fields.value(it.key());
        const QJsonArray list = held.toArray();
        const auto inList = [&list](const QJsonValue &v) {
            return std::any_of(list.cbegin(), list.cend(), [&v](const QJsonValue &e) { return carries(e, v); });
        };
        const QJsonArray operations = it.value().toArray();
        for (const auto &operation : operations) {
            const QJsonObject op = operation.toObject();
            for (auto o = op.constBegin(); o != op.constEnd(); ++o) {
                const bool ok = o.key() == u"add"_s      ? inList(o.value())
                                : o.key() == u"remove"_s ? !inList(o.value())
                                                         : carries(held, o.value()); // set, edit
                if (!ok)
                    return false;
            }
        }
    }
    return true;
}

QCoro::Task<std::optional<Outcome>> outcomeAfterFailure(WriteWatch watch, Write write,
                                                        std::function<QCoro::Task<bool>()> holds)
{
    if (!watch.answerLost())
        co_return std::nullopt;
    auto reading = readBack(std::move(holds)); // named first, as above
    const Verdict verdict = co_await std::move(reading);
    co_return Outcome{verdict, words(write, verdict, watch.waitWasStopped())};
}

QCoro::Task<std::optional<Outcome>> issueOutcomeAfterFailure(QString issueKey, WriteWatch watch, Write write,
                                                             QString path,
                                                             std::function<bool(const QJsonObject &)> holds)
{
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    std::function<QCoro::Task<bool>()> read = [path, holds] { return siteHolds(path, holds); };
    auto checking = outcomeAfterFailure(std::move(watch), write, std::move(read));
    auto outcome = co_await std::move(checking);
    if (outcome && outcome->verdict == Verdict::Held)
        IssueChangeHub::instance()->announce(issueKey);
    co_return outcome;
}

IssueReadBack assigneeReadBack(const QString &issueKey, const QString &accountId, const QString &name)
{
    return {u"/rest/api/2/issue/"_s + issueKey + u"?fields=assignee"_s, [accountId, name](const QJsonObject &issue) {
                const QJsonValue held = issue[u"fields"_s].toObject()[u"assignee"_s];
                if (accountId == u"-1"_s && name == u"-1"_s)
                    return held.isNull() || held.isUndefined();
                const QJsonObject o = held.toObject();
                if (!accountId.isEmpty() && o[u"accountId"_s].toString() == accountId)
                    return true;
                return !name.isEmpty() && o[u"name"_s].toString() == name;
            }};
}

IssueReadBack voteReadBack(const QString &issueKey, bool hadVoted)
{
    return {u"/rest/api/2/issue/"_s + issueKey + u"/votes"_s,
            [hadVoted](const QJsonObject &votes) { return votes[u"hasVoted"_s].toBool() != hadVoted; }};
}

namespace {
QString attachmentsPath(const QString &issueKey) { return u"/rest/api/2/issue/"_s + issueKey + u"?fields=attachment"_s; }
} // namespace

QCoro::Task<std::optional<QSet<QString>>> attachmentIdsNow(QString issueKey)
{
    QSet<QString> ids;
    try {
        std::function<bool(const QJsonObject &)> collect = [&ids](const QJsonObject &issue) {
            const QJsonArray list = issue[u"fields"_s].toObject()[u"attachment"_s].toArray();
            for (const auto &a : list)
                ids.insert(a.toObject()[u"id"_s].toVariant().toString());
            return true;
        };
        auto reading = siteHolds(attachmentsPath(issueKey), std::move(collect)); // named first, as above
        co_await std::move(reading);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    co_return ids;
}

QCoro::Task<std::optional<QJsonObject>> uploadedAttachment(QString issueKey, QString fileName,
                                                           std::optional<QSet<QString>> known)
{
    if (!known)
        throw std::runtime_error("the attachments before the upload are not known");
    std::optional<QJsonObject> found;
    std::function<bool(const QJsonObject &)> find = [&](const QJsonObject &issue) {
        const QJsonArray list = issue[u"fields"_s].toObject()[u"attachment"_s].toArray();
        for (const auto &a : list) {
            const QJsonObject o = a.toObject();
            if (o[u"filename"_s].toString() == fileName && !known->contains(o[u"id"_s].toVariant().toString()))
                found = o;
        }
        return true;
    };
    auto reading = siteHolds(attachmentsPath(issueKey), std::move(find)); // named first, as above
    co_await std::move(reading);
    co_return found;
}

QCoro::Task<bool> uploadHeld(QString issueKey, QString fileName, std::optional<QSet<QString>> known)
{
    auto finding = uploadedAttachment(std::move(issueKey), std::move(fileName), std::move(known)); // named first
    const auto found = co_await std::move(finding);
    co_return found.has_value();
}

IssueReadBack statusReadBack(const QString &issueKey, const QString &statusId)
{
    return {u"/rest/api/2/issue/"_s + issueKey + u"?fields=status"_s, [statusId](const QJsonObject &issue) {
                const QJsonValue id = issue[u"fields"_s].toObject()[u"status"_s].toObject()[u"id"_s];
                return !statusId.isEmpty() && id.toVariant().toString() == statusId;
            }};
}

IssueReadBack watchReadBack(const QString &issueKey, bool wasWatching)
{
    return {u"/rest/api/2/issue/"_s + issueKey + u"/watchers"_s,
            [wasWatching](const QJsonObject &watchers) { return watchers[u"isWatching"_s].toBool() != wasWatching; }};
}

QCoro::Task<std::optional<Outcome>> issueOutcomeAfterFailure(QString issueKey, WriteWatch watch, Write write,
                                                             IssueReadBack readBack)
{
    auto checking = issueOutcomeAfterFailure(std::move(issueKey), std::move(watch), write, std::move(readBack.path),
                                             std::move(readBack.holds)); // named first, as above
    co_return co_await std::move(checking);
}

} // namespace orvane::lost_answer
