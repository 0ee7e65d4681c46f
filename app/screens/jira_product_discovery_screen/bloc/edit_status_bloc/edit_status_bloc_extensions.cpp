/*
 * Carries an idea's status change from the transition picker to a rebuilt card. editStatusFlow
 * awaits the picker, lets transitionApplied judge the result, reads the issue again and hands the
 * parsed body to refreshIdeaCard, which builds a replacement card from the values freshValue
 * extracts. The board's two card lists are updated before the filter event is added, so its
 * handling finds the new card. The bloc may be gone after either await and is checked again each
 * time.
 */
#include "app/screens/jira_product_discovery_screen/bloc/edit_status_bloc/edit_status_bloc_extensions.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

namespace {

// A value that is no object, a missing key and a JSON null all give nothing, so callers need only
// one test for "no value".
std::optional<json::JsonValue> memberOf(const json::Node &value, std::string_view key)
{
    std::optional<json::JsonValue> out;
    if (value.isObject())
        value.with(key, [&](const json::Node &m) {
            if (!m.isNull())
                out = m.toValue();
        });
    return out;
}

// Reduces a field of the issue body to the bare form that card entries hold and the filters
// compare: a select {"id": "7", "value": "High"} becomes "7", and a people value becomes its
// accountId.
std::optional<json::JsonValue> freshValue(Kind kind, const std::optional<json::JsonValue> &raw,
                                          const std::optional<json::JsonValue> &old)
{
    switch (kind) {
    case Kind::status: {
        const auto id = raw ? memberOf(raw->node(), "id") : std::nullopt;
        if (!id)
            return std::nullopt;
        bool ok = false;
        // The text "10001" becomes the integer 10001, while a text that is no number gives no
        // value. For an integer id `ok` stays false, so the integer test has to come before the
        // last return.
        const qint64 n = id->node().isText() ? id->node().toText().toLongLong(&ok) : 0;
        if (id->node().isInteger())
            return *id;
        return ok ? std::optional(json::JsonValue::fromInt(n)) : std::nullopt;
    }
    case Kind::multicheckboxes: {
        // A missing or non-list value yields an empty list, not an absent value, and items without
        // an id are dropped.
        json::ArrayWriter ids;
        if (raw && raw->node().isList())
            for (const auto &item : raw->node().items([](const json::Node &i) { return i.toValue(); }))
                if (auto id = memberOf(item.node(), "id"))
                    ids.push(*id);
        return std::move(ids).build();
    }
    case Kind::select:
        return raw ? memberOf(raw->node(), "id") : std::nullopt;
    case Kind::people:
        return raw ? memberOf(raw->node(), "accountId") : std::nullopt;
    default:
        // The remaining kinds keep what the card already held, whatever the body says.
        return old;
    }
}

// The idea's key is read from the card's first entry alone, so null cards and cards without
// entries are never found.
qsizetype cardIndex(const QList<CardPtr> &cards, const QString &ideaKey)
{
    for (qsizetype i = 0; i < cards.size(); ++i)
        if (cards.at(i) && !cards.at(i)->entries.isEmpty() && cards.at(i)->entries.first().ideaKey == ideaKey)
            return i;
    return -1;
}

} // namespace

bool transitionApplied(const std::optional<QVariantMap> &result)
{
    if (!result)
        return false;
    // The presence of "value" is enough; its content is not looked at. Without it, a "result" of
    // 204 passes, while 400, a missing entry or a non-number does not.
    if (result->contains(u"value"_s))
        return true;
    bool ok = false;
    const int status = result->value(u"result"_s).toInt(&ok);
    return ok && status >= 200 && status < 300;
}

bool refreshIdeaCard(JpdBoardState &board, const QString &ideaKey, const json::Node &issue)
{
    const qsizetype inAll = cardIndex(board.allCards, ideaKey);
    if (inAll < 0 || !issue.isObject())
        return false;
    std::optional<json::Node> fields;
    issue.with("fields", [&](const json::Node &f) {
        if (f.isObject())
            fields = f;
    });
    if (!fields)
        return false;
    const CardPtr old = board.allCards.at(inAll);
    // A new card is built and swapped in at the end, so the early returns above leave the board
    // untouched and holders of the old card keep it unchanged.
    auto fresh = std::make_shared<JpdCard>();
    fresh->rankText = old->rankText;
    fresh->identityKey = old->identityKey;
    for (const JpdFieldEntry &entry : old->entries) {
        ProjectField projectField;
        if (entry.field)
            for (const ProjectField &f : std::as_const(board.projectFields))
                if (f && f->key == entry.field->key) {
                    // The board's current field object replaces the one the old entry pointed to.
                    projectField = f;
                    break;
                }
        if (!projectField) {
            // Kept as it was: the first entry carries the idea's key.
            fresh->entries.push_back(entry);
            continue;
        }
        JpdFieldEntry next;
        next.fieldKind = jpdFieldfromStringToEnum(projectField->type);
        next.field = projectField;
        // Must be set on the entries, because cardIndex recognises a card by the key in its first
        // one.
        next.ideaKey = ideaKey;
        // A field absent from the body clears a status, select or people entry and empties a
        // multi-checkbox one.
        next.value = freshValue(next.fieldKind, memberOf(*fields, projectField->key.value_or(QString()).toStdString()),
                                entry.value);
        fresh->entries.push_back(std::move(next));
    }
    board.allCards[inAll] = fresh;
    // Positions differ between the two lists, so the card is looked up again; a card the search
    // has left out is replaced in allCards only.
    const qsizetype inSearched = cardIndex(board.searchedCards, ideaKey);
    if (inSearched >= 0)
        board.searchedCards[inSearched] = fresh;
    return true;
}

QCoro::Task<> editStatusFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request)
{
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(AnalyticsEventKey::jpdEditStatus);
    // Becomes null if the bloc is destroyed while the coroutine is suspended. After a co_await
    // only `guarded` may be used, not the `bloc` reference.
    QPointer<JiraProductDiscoveryBloc> guarded(&bloc);
    const QString key = request.ideaKey;
    const std::function<void()> done = [] {};
    const QString projectType = u"product_discovery"_s;
    const qint64 ideaId = request.ideaId.value_or(0);
    const auto result = co_await CommonFunctions::issueTransition(ideaId, key, done, projectType, true);
    if (!guarded || !transitionApplied(result))
        co_return;
    const QString label = u"JPD Editing Status of "_s + key;
    const auto response = co_await network::JpdApiCalls::getJPDIssueDetails(key, label);
    if (!guarded || !response)
        co_return;
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isLeft()) {
        qCWarning(lcJpd).noquote() << "the idea" << key << "read after its transition does not parse";
        co_return;
    }
    // No event is raised when no card was replaced.
    if (refreshIdeaCard(guarded->board(), key, parsed.rightValue().node()))
        guarded->add(FilterFieldsJiraProductDiscovery{});
}

} // namespace orvane::jpd_screen
