#include "app/screens/issue_details_screen/view/remote_link_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/remote_links/remote_links_api_calls.h"
#include "app/screens/issue_link_screen/bloc/issue_link_bloc.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRemoteLink, "orvane.remote_link")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

RemoteLinkController::ToastSink &remoteLinkToastSink()
{
    static RemoteLinkController::ToastSink sink;
    return sink;
}

QString remoteLinkLocalText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

} // namespace

RemoteLinkController::RemoteLinkController(QObject *parent)
    : QObject(parent),
      m_commentModel(std::make_shared<fields::MarkdownFieldModel>(u"comment"_s, remoteLinkLocalText(u"comment"_s, u"Comment"_s)))
{
    if (!m_commentModel->textEditingController)
        m_commentModel->textEditingController = std::make_shared<fields::TextEditingController>();
    m_commentField = new fields::FieldModelHandle(m_commentModel, this);
}

void RemoteLinkController::setToastSinkForTests(ToastSink sink)
{
    remoteLinkToastSink() = std::move(sink);
}

void RemoteLinkController::setIssueKey(const QString &key)
{
    if (m_issueKey == key)
        return;
    m_issueKey = key;
    Q_EMIT changed();
}

void RemoteLinkController::setProjectTypeKey(const QString &key)
{
    if (m_projectTypeKey == key)
        return;
    m_projectTypeKey = key;
    Q_EMIT changed();
}

void RemoteLinkController::setUrl(const QString &text)
{
    m_url = text;
    setError(QString());
    Q_EMIT changed();
}

void RemoteLinkController::setUrlText(const QString &text)
{
    m_urlText = text;
    Q_EMIT changed();
}

void RemoteLinkController::setSummary(const QString &text)
{
    m_summary = text;
    Q_EMIT changed();
}

void RemoteLinkController::setError(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    Q_EMIT changed();
}

QCoro::QmlTask RemoteLinkController::add()
{
    return qmlTaskFor(this, submit());
}

QCoro::Task<> RemoteLinkController::submit()
{
    if (m_busy)
        co_return;
    if (!network::RemoteLinksApiCalls::isValidLinkUrl(m_url)) {
        setError(remoteLinkLocalText(u"remoteLinkInvalidUrl"_s, u"Enter a web address that starts with http:// or https://"_s));
        co_return;
    }
    m_busy = true;
    setError(QString());
    m_failure.clear();
    Q_EMIT changed();
    const QString key = m_issueKey;
    const QString url = m_url;
    const QString title = m_urlText;
    const QString summary = m_summary;
    const issue_link::LinkComment comment = issue_link::LinkComment::fromModel(*m_commentModel);
    auto self = guard(this);
    std::optional<QString> told; // a lost answer found held
    if (!m_linkAdded) {
        lost_answer::WriteWatch watch(u"/issue/"_s + key + u"/remotelink"_s);
        using Answer = Either<network::ErrorDataModel, network::RemoteLinksApiCalls::Created>;
        std::optional<Answer> result;
        const auto wait = std::make_shared<lost_answer::WriteWait>();
        m_wait = wait;
        Q_EMIT changed();
        {
            // A link that ends after the user stopped waiting: the issue's
            // views read what the site now holds.
            std::function<void(const Answer *)> late = [key](const Answer *) {
                IssueChangeHub::instance()->announce(key);
            };
            // Named first: gcc 12 destroys a temporary made inside a co_await
            // expression twice.
            auto call = network::RemoteLinksApiCalls::addRemoteLink(key, url, title, summary);
            auto answering = lost_answer::untilAnswerOrStop(std::move(call), wait, std::move(late));
            result = co_await std::move(answering);
        }
        if (!self)
            co_return;
        if (m_wait == wait)
            m_wait.reset();
        Q_EMIT changed();
        if (!result)
            watch.waitStopped();
        if (!result || result->isLeft()) {
            // Named first: gcc 12 destroys a temporary made inside a co_await
            // expression twice.
            auto pending127 = lost_answer::outcomeAfterFailure(
                watch, lost_answer::Write::RemoteLinkAdd, [key, url]() -> QCoro::Task<bool> {
                    return lost_answer::siteListHolds(u"/rest/api/2/issue/"_s + key + u"/remotelink"_s,
                                                      [url](const QJsonArray &links) {
                                                          return std::any_of(links.cbegin(), links.cend(), [&url](const QJsonValue &l) {
                                                              return l[u"object"_s][u"url"_s].toString() == url.trimmed();
                                                          });
                                                      });
                });
            const auto lost = co_await std::move(pending127);
            if (!self)
                co_return;
            if (lost && lost->verdict == lost_answer::Verdict::Held) {
                // Held after all: told so, and the comment, if any, goes on below.
                IssueChangeHub::instance()->announce(key);
                told = lost->words;
            } else {
                // The site refused, did not answer or could not be read back:
                // not a fault of the address.
                m_busy = false;
                m_failure = lost ? lost->words : network::linkNotAdded(network::failureWords(result->leftValue().message));
                Q_EMIT changed();
                co_return;
            }
        }
        m_linkAdded = true;
    }
    const QString commentText = comment.value.value_or(QString());
    if (!commentText.trimmed().isEmpty()) {
        QString failure;
        try {
            co_await network::CommentsApiCalls::addAComment(comment.internal.value_or(false), key,
                                                            CommonFunctions::getCommentWithSignature(commentText),
                                                            comment.visibility.value_or(QString()));
        } catch (const std::exception &e) {
            qCInfo(lcRemoteLink) << "the comment was not added:" << e.what();
            failure = QString::fromUtf8(e.what());
        }
        if (!self)
            co_return;
        if (!failure.isNull()) {
            // The link stays added; another "Add" sends only the comment.
            m_busy = false;
            m_failure = network::failureWithReason(
                remoteLinkLocalText(u"remoteLinkCommentFailed"_s, u"The link was added, but not the comment."_s),
                network::failureWords(failure));
            Q_EMIT changed();
            co_return;
        }
    }
    m_busy = false;
    Q_EMIT changed();
    const QString done = told.value_or(remoteLinkLocalText(u"remoteLinkAdded"_s, u"Remote link added"_s));
    if (remoteLinkToastSink())
        remoteLinkToastSink()(done);
    else
        CommonFunctions::showToast(done);
    Q_EMIT added();
}

void RemoteLinkController::stopWaiting()
{
    if (m_wait)
        m_wait->stop();
}

bool RemoteLinkController::holdsChanges() const
{
    if (!m_url.trimmed().isEmpty() || !m_urlText.trimmed().isEmpty() || !m_summary.trimmed().isEmpty())
        return true;
    const fields::ServerValue comment = m_commentModel ? m_commentModel->getServerValue() : std::nullopt;
    return comment && !comment->toVariant().toString().trimmed().isEmpty();
}

} // namespace orvane::issue_details

#include "moc_remote_link_controller.cpp"
