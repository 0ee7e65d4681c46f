#include "app/screens/jira_product_discovery_screen/bloc/idea_edit/idea_edit_write.h"

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/issues/issues_api_calls.h"

#include <QJsonDocument>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

// The fields an edit body names, for the read-back to ask for only those.
QStringList editedFieldsOf(const QJsonObject &body)
{
    QStringList names = body[u"fields"_s].toObject().keys();
    for (const QString &name : body[u"update"_s].toObject().keys())
        if (!names.contains(name))
            names << name;
    return names;
}

} // namespace

QCoro::Task<IdeaEditOutcome> sendIdeaEdit(QString ideaKey, json::JsonValue body, QString label,
                                          std::optional<QJsonObject> sentBody,
                                          std::shared_ptr<lost_answer::WriteWait> wait)
{
    IdeaEditOutcome outcome;
    const QJsonObject sent = sentBody ? *sentBody : QJsonDocument::fromJson(body.serialize()).object();
    lost_answer::WriteWatch watch(u"/issue/"_s + ideaKey);
    std::optional<int> status;
    try {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto saving = network::IssuesApiCalls::updateIssue(ideaKey, std::move(body), std::move(label));
        if (wait) {
            // An edit that ends after the user stopped waiting: the views
            // of the idea read what the site now holds.
            std::function<void(const std::optional<int> *)> late = [ideaKey](const std::optional<int> *) {
                IssueChangeHub::instance()->announce(ideaKey);
            };
            auto answering = lost_answer::untilAnswerOrStop(std::move(saving), wait, std::move(late));
            const auto answered = co_await std::move(answering);
            if (answered)
                status = *answered;
            else
                watch.waitStopped();
        } else {
            status = co_await std::move(saving);
        }
    } catch (const network::CallbackError &e) {
        outcome.reason = e.text();
    } catch (const std::exception &e) {
        outcome.reason = network::failureWords(QString::fromUtf8(e.what()));
    }
    if (status == 200) {
        outcome.held = true;
        co_return outcome;
    }
    const QString path = u"/rest/api/2/issue/"_s + ideaKey + u"?fields="_s +
                         QString::fromLatin1(QUrl::toPercentEncoding(editedFieldsOf(sent).join(u',')));
    std::function<bool(const QJsonObject &)> holds = [sent](const QJsonObject &idea) {
        return lost_answer::issueHoldsEdit(idea, sent);
    };
    auto checking = lost_answer::issueOutcomeAfterFailure(ideaKey, watch, lost_answer::Write::FieldEdit, path,
                                                          std::move(holds));
    const auto found = co_await std::move(checking);
    if (found) {
        outcome.held = found->verdict == lost_answer::Verdict::Held;
        outcome.told = found->words;
        co_return outcome;
    }
    co_return outcome;
}

} // namespace orvane::jpd_screen
