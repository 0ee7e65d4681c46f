// Archiving and restoring ideas, and the look-ups that start the status editor.

#include "app/network/app_service/active_account.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/idea_edit/idea_edit_write.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

#include <QJsonObject>
#include <QTimeZone>

#include "app/network/app_service/failure_words.h"

namespace orvane::jpd_screen {

using network::JpdApiCalls;

namespace {

// What Jira said about a failed gateway request.
QString gatewayFailureText(const std::optional<network::ApiResponse> &response, const QString &fallback)
{
    // No response object means that the request threw before an answer was stored, so there is no
    // body to read.
    if (!response)
        return fallback;
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isRight() && parsed.rightValue().node().isObject()) {
        const json::Node body = parsed.rightValue().node();
        try {
            // An entry that is no object, or has no message, becomes an empty text. If the first
            // entry is empty, the errorMessages list is tried next. With {"errors":[{"message":"No
            // access"}]} the result is "No access"; further entries are not shown.
            const auto messages = body.optList("errors", [](const json::Node &e) {
                return e.isObject() ? e.optText("message").value_or(QString()) : QString();
            });
            if (messages && !messages->isEmpty() && !messages->first().isEmpty())
                return messages->first();
            const auto errorMessages = body.optList("errorMessages", [](const json::Node &e) { return e.toText(); });
            if (errorMessages && !errorMessages->isEmpty())
                return errorMessages->join(u", "_qs);
        } catch (const std::exception &) {
        }
    }
    // Never the raw answer: its reason in words (the answer is in the log).
    return network::failureWords(QVariant::fromValue(*response));
}

// A 200 answer whose mutation did not report a failure.
bool gatewaySucceeded(const std::optional<network::ApiResponse> &response, std::string_view mutation)
{
    // A status of 200 is needed but not enough: the body can still report a failure, so it is read
    // below.
    if (!response || response->statusCode != 200)
        return false;
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        return false;
    try {
        const json::Node body = parsed.rightValue().node();
        if (body.present("errors"))
            return false;
        const auto success = body.optObject("data", [&](const json::Node &data) {
            return data.optObject(mutation, [](const json::Node &m) { return m.optFlag("success"); });
        });
        // The optionals are nested for data, the mutation and its flag, and only a flag that is
        // explicitly false counts as a failure. An empty flag does not compare equal to false, so
        // a reply that leaves it out still succeeds.
        return !(success && *success && **success == false);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

namespace {

// The archive value the site holds for the idea in a REST issue: the chosen
// option's id as text, or null; none when the reply does not read.
std::optional<json::JsonValue> archiveValueOf(const json::Node &issue, const QString &archivedKey)
{
    if (!issue.isObject())
        return std::nullopt;
    // Stays empty until a fields object has been seen. Callers can thus tell "could not be read"
    // (none) from "the site holds no archive value" (a JSON null).
    std::optional<json::JsonValue> out;
    issue.with("fields", [&](const json::Node &fields) {
        if (!fields.isObject())
            return;
        out = json::JsonValue();
        fields.with(archivedKey.toStdString(), [&](const json::Node &value) {
            if (value.isObject()) {
                // Both {"id":"10012"} and {"id":10012} give the text "10012", the form in which
                // changeArchiveState marks an idea too. An object without an id leaves the null
                // set above.
                if (const auto id = value.optValue("id"))
                    out = json::JsonValue::fromText(id->node().isText() ? id->node().toText()
                                                                         : QString::fromUtf8(id->serialize()));
            } else if (!value.isNull()) {
                out = value.toValue();
            }
        });
    });
    return out;
}

// Writes the archive value into the first idea of allIdeas that has this key and has fields;
// without one nothing changes. The cards are not touched here, so changeArchiveState runs finish()
// afterwards.
void markIdea(JpdBoardState &board, const QString &ideaKey, const QString &archivedKey, const json::JsonValue &value)
{
    for (auto &i : board.allIdeas) {
        if (i.key != ideaKey || !i.fields)
            continue;
        i.fields = json::withMember(*i.fields, archivedKey.toStdString(), value);
        break;
    }
}

} // namespace

// Reads the idea again and copies the archive value the site holds into the board. When the
// request throws, or the reply does not parse or has no fields object, the idea keeps its present
// value. Nothing is emitted: the caller refreshes the board.
QCoro::Task<> JiraProductDiscoveryBloc::reloadArchiveState(QString ideaKey)
{
    auto self = guard(this);
    const QString archivedKey = m_board.archivedFieldKey;
    std::optional<network::ApiResponse> response;
    try {
        const QString label = QStringLiteral("JPD archive state of ") + ideaKey;
        response = co_await JpdApiCalls::getJPDIssueDetails(ideaKey, label);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "the idea could not be read again:" << e.what();
    }
    // self is tested first because the bloc may have been destroyed during the await, and m_board
    // would be gone with it.
    if (!self || !response || archivedKey.isEmpty())
        co_return;
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isLeft())
        co_return;
    if (const auto value = archiveValueOf(parsed.rightValue().node(), archivedKey))
        markIdea(m_board, ideaKey, archivedKey, *value);
}

// Archives or restores one idea in two requests: first the issue's own fields through
// sendIdeaEdit, then the Product Discovery mutation. The second is sent only if the first held.
// After a failure of either, the archive value is read back from the site, so the board does not
// rest on a guess.
QCoro::Task<> JiraProductDiscoveryBloc::changeArchiveState(QString ideaKey, bool archive, EmitterT emitter)
{
    auto self = guard(this);
    // Rebuilds the board and emits the loaded state; each path on which the bloc still lives ends
    // here. It uses members, so after an await it may run only once self has been checked.
    auto finish = [&] {
        configIssues(m_board);
        applyFilteringSortingAndGroupingBy();
        emitter(loaded());
    };

    std::optional<QString> optionId;
    // Only archiving needs an option id, found by the exact value "Yes". Restoring writes nulls
    // and goes on without one.
    if (archive && m_board.archivedField && m_board.archivedField->options) {
        for (const auto &option : *m_board.archivedField->options)
            if (option.value == u"Yes"_qs) {
                optionId = option.idText();
                break;
            }
    }
    // The three fields are written together, so all the keys must be known before anything is
    // sent.
    if (m_board.archivedFieldKey.isEmpty() || m_board.archivedByFieldKey.isEmpty() ||
        m_board.archivedOnFieldKey.isEmpty() || (archive && !optionId)) {
        qCWarning(lcJpd) << "the project has no archive fields with an archived option: nothing is sent";
        m_services.showToast(m_texts.noArchiveFields);
        finish();
        co_return;
    }
    const QString archivedKey = m_board.archivedFieldKey;

    json::ObjectWriter fields;
    if (archive) {
        const auto account = network::CurrentAccount::get();
        // The archived-by field takes a list of users, so even a single user goes into an array.
        json::ArrayWriter by;
        json::ObjectWriter user;
        user.add("accountId", account ? account->accountId : QString());
        by.push(std::move(user));
        fields.add(m_board.archivedByFieldKey.toStdString(), std::move(by));
        // Product Discovery reads the stamp as the archiving user's wall
        // clock: the local time as it stands, followed by a literal Z.
        const QDateTime at = m_services.now();
        // At 14:05:09.120 local time in a zone two hours ahead of UTC, the text ends in
        // T14:05:09.120Z, not T12:05:09.120Z. Converting to UTC first would shift the time that is
        // shown.
        fields.add(m_board.archivedOnFieldKey.toStdString(), at.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_qs));
        json::ObjectWriter option;
        option.add("id", *optionId);
        fields.add(archivedKey.toStdString(), std::move(option));
    } else {
        // Explicit nulls clear the fields; Jira leaves a field unchanged when an edit omits it.
        fields.addNull(m_board.archivedByFieldKey.toStdString());
        fields.addNull(m_board.archivedOnFieldKey.toStdString());
        fields.addNull(archivedKey.toStdString());
    }
    json::ObjectWriter body;
    body.add("fields", std::move(fields));
    const json::JsonValue update = std::move(body).build();

    // A lost answer is settled by the archived field read back: the stamp
    // may come back in another form than it was sent.
    QJsonObject archivedOnly;
    archivedOnly.insert(archivedKey, archive ? QJsonValue(QJsonObject{{u"id"_qs, *optionId}}) : QJsonValue(QJsonValue::Null));
    const QJsonObject sent{{u"fields"_qs, archivedOnly}};
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto sending = sendIdeaEdit(ideaKey, update, u"Jira Product Discovery"_qs, sent);
    const IdeaEditOutcome outcome = co_await std::move(sending);
    if (!self)
        co_return;
    // The text already prepared in told wins; otherwise the toast joins the general failure text
    // with the reason, or with requestFailed when that is empty.
    if (!outcome.held) {
        m_services.showToast(outcome.told ? *outcome.told
                                          : network::failureWithReason(
                                                m_texts.archiveFieldsFailed.trimmed(),
                                                outcome.reason.isEmpty() ? m_texts.requestFailed : outcome.reason));
        // A failed edit does not show what the site now holds, so the value is read back before
        // the board is rebuilt.
        co_await reloadArchiveState(ideaKey);
        if (!self)
            co_return;
        finish();
        co_return;
    }

    // The Product Discovery request names the idea by its id, which only
    // the ideas of the current view carry.
    const auto idea = std::find_if(m_board.ideas.cbegin(), m_board.ideas.cend(),
                                   [&](const ideas::JiraProductDiscoveryIssues &i) { return i.key == ideaKey; });
    if (idea == m_board.ideas.cend() || !idea->id) {
        qCWarning(lcJpd).noquote() << ideaKey << "is not among the view's ideas: only its issue fields were updated";
        finish();
        co_return;
    }
    const qint64 ideaId = *idea->id;
    const QString site = m_board.siteAri;
    const qint64 projectId = m_board.projectId.value_or(0);
    std::optional<network::ApiResponse> response;
    // Stands when the site is unknown: no request is sent then, response stays empty, and the code
    // below takes the failure branch with this text.
    QString gatewayFailure = m_texts.siteUnknown;
    if (!site.isEmpty()) {
        try {
            if (archive)
                response = co_await JpdApiCalls::archiveJPDIssue(ideaId, site, projectId);
            else
                response = co_await JpdApiCalls::unArchiveJPDIssue(ideaId, site, projectId);
        } catch (const std::exception &e) {
            // The exception goes only to the log. As response is still empty, gatewayFailureText
            // falls back to requestFailed.
            qCWarning(lcJpd) << "the archive request failed:" << e.what();
        }
        if (!self)
            co_return;
        gatewayFailure = gatewayFailureText(response, m_texts.requestFailed);
    }
    // The name must be that of the mutation just sent, as the success flag is looked up under it
    // in the reply.
    if (gatewaySucceeded(response, archive ? "archivePolarisInsights" : "unarchivePolarisInsights")) {
        // Marked locally without another read, in the form archiveValueOf gives: the option id as
        // text, or null after a restore.
        markIdea(m_board, ideaKey, archivedKey, archive ? json::JsonValue::fromText(*optionId) : json::JsonValue());
        m_services.showToast(ideaKey + (archive ? m_texts.archived : m_texts.restored));
        emitter(JiraProductDiscoveryLoadingState{});
        finish();
        co_return;
    }
    // The issue's fields changed on the site while Product Discovery did not
    // follow: the board shows what the site now holds.
    m_services.showToast((archive ? m_texts.archiveRequestFailed : m_texts.restoreRequestFailed) + gatewayFailure);
    co_await reloadArchiveState(ideaKey);
    if (!self)
        co_return;
    emitter(JiraProductDiscoveryLoadingState{});
    finish();
}

// Looks up the idea's card, its status and its id, then starts the status flow. If the card, a
// readable status known to the board, or the idea is missing, it ends silently and no flow opens.
QCoro::Task<> JiraProductDiscoveryBloc::onEditStatus(EditStatus e, EmitterT)
{
    auto self = guard(this);
    // A card is recognised by the idea key of its first entry, so null cards and cards without
    // entries are passed over.
    const auto card = std::find_if(m_board.searchedCards.cbegin(), m_board.searchedCards.cend(), [&](const CardPtr &c) {
        return c && !c->entries.isEmpty() && c->entries.first().ideaKey == e.ideaKey;
    });
    if (card == m_board.searchedCards.cend())
        co_return;
    std::optional<qint64> statusId;
    for (const JpdFieldEntry &entry : (*card)->entries) {
        if (entry.fieldKind != JiraProductDiscoveryFieldFactoryType::status)
            continue;
        if (entry.value) {
            const json::Node n = entry.value->node();
            bool ok = false;
            // The status id may come as a number or as text: 3 and "3" both give 3, while a text
            // such as "done" leaves it unset and ends the method below.
            if (n.isInteger())
                statusId = n.toInt();
            else if (n.isText()) {
                const qint64 id = n.toText().toLongLong(&ok);
                if (ok)
                    statusId = id;
            }
        }
        // Only the first status entry is looked at, even when its value is missing or unreadable.
        break;
    }
    if (!statusId)
        co_return;
    const bool known = std::any_of(m_board.statuses.cbegin(), m_board.statuses.cend(), [&](const ideas::JPDStatus &s) {
        bool ok = false;
        // toLongLong returns 0 for text that is no number, so without ok such an id would match a
        // status id of 0.
        return s.id && s.id->toLongLong(&ok) == *statusId && ok;
    });
    if (!known)
        co_return;
    const auto idea = std::find_if(m_board.ideas.cbegin(), m_board.ideas.cend(),
                                   [&](const ideas::JiraProductDiscoveryIssues &i) { return i.key == e.ideaKey; });
    if (idea == m_board.ideas.cend())
        co_return;
    JpdFlowRequest request;
    request.flow = JpdFlow::EditStatus;
    request.ideaKey = e.ideaKey;
    request.ideaId = idea->id;
    co_await runFlow(request);
}

} // namespace orvane::jpd_screen
