/*
 * Turns the reply of an idea search into board state, and that state into cards. readIdeaSearch()
 * fills statuses, issue types and users, has the view's fields worked out and stores the ideas; it
 * builds no cards, so configIssues() has to follow for them. configIssues() selects the ideas of
 * the current view and passes one CardLookups to buildCardWith() for the whole batch, which spares
 * repeated field searches. Failures are contained at several levels: a broken user entry, a broken
 * table or an idea that cannot be built is logged while the rest goes on.
 */
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"

#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/utilities_bloc/jpd_utilities.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"

#include <algorithm>
#include <stdexcept>

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

namespace {

// Reads one table of the search, entry by entry; an entry that does not read
// is skipped when `skipBroken`, else fails the table.
template <class T>
QList<T> readTable(const json::Node &body, std::string_view key, bool skipBroken)
{
    QList<T> out;
    body.with(key, [&](const json::Node &table) {
        if (table.isNull())
            return;
        table.forEachMember([&](std::string_view name, const json::Node &entry) {
            try {
                entry.expect(json::Kind::Object);
                out.push_back(T::fromJson(entry));
            } catch (const std::exception &e) {
                // Rethrowing leaves readTable() before it returns, so the caller's assignment does
                // not happen and its earlier table stays.
                if (!skipBroken)
                    throw;
                qCWarning(lcJpd).noquote() << "skipped the entry" << QString::fromUtf8(name.data(), qsizetype(name.size()))
                                           << "of" << QString::fromUtf8(key.data(), qsizetype(key.size())) << ":"
                                           << e.what();
            }
        });
    });
    return out;
}

// Ids may come as text or as integers; both become text, so 10001 and "10001" find the same issue
// type. Other kinds of value give nothing.
std::optional<QString> rawText(const std::optional<json::JsonValue> &value)
{
    if (!value)
        return std::nullopt;
    const json::Node n = value->node();
    if (n.isText())
        return n.toText();
    if (n.isInteger())
        return QString::number(n.toInt());
    return std::nullopt;
}

// An absent count stays absent instead of becoming 0; treating it as 0 is left to whoever reads
// the card.
std::optional<json::JsonValue> countOf(const std::optional<qint64> &count)
{
    if (!count)
        return std::nullopt;
    return json::JsonValue::fromInt(*count);
}

json::JsonValue listOf(const QList<double> &numbers)
{
    json::ArrayWriter out;
    for (double n : numbers)
        out.push(json::JsonValue::fromReal(n));
    return std::move(out).build();
}

} // namespace

bool readIdeaSearch(JpdBoardState &state, const std::optional<network::ApiResponse> &reply)
{
    if (!reply || reply->statusCode != 200)
        return false;
    auto parsed = json::JsonValue::parse(reply->body);
    // A body that parses but is a list or a bare value is refused too, before anything in the
    // state has changed.
    if (parsed.isLeft() || !parsed.rightValue().node().isObject()) {
        qCWarning(lcJpd) << "error in fetching jpd project issues : the body is no object";
        return false;
    }
    const json::JsonValue document = parsed.rightValue();
    json::Node body = document.node();
    // Only an object under "data" replaces the body; with a "data" entry of another kind the
    // tables are read from the top level.
    if (body.present("data") && body.with("data", [](const json::Node &n) { return n.isObject(); }))
        body.with("data", [&](const json::Node &n) { body = n; });

    // Separate try blocks keep a failure in one table from stopping the next. Statuses and issue
    // types are read strictly: one bad entry discards the new table and keeps the previous one.
    try {
        state.statuses = readTable<ideas::JPDStatus>(body, "statuses", false);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in _statuses :" << e.what();
    }
    try {
        state.issueTypes = readTable<ideas::JPDIssueType>(body, "issueTypes", false);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in issueTypes :" << e.what();
    }
    // Set before reading, so the unassigned entry is there even when the users table fails. Users
    // are read leniently: a bad entry costs just that user.
    state.users = {std::nullopt};
    try {
        for (const auto &user : readTable<ideas::JPDUsers>(body, "users", true))
            state.users.push_back(user);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in users :" << e.what();
        state.users = {std::nullopt};
    }
    // Runs once the tables are filled and before ideas are chosen, so the view's fields are worked
    // out with the new statuses, issue types and users in place.
    configFieldsSortersAndGroupByFields(state);
    try {
        // If reading throws, neither allIdeas nor ideas has been touched, and the function still
        // returns true with the earlier ideas in place.
        state.allIdeas = ideas::JpdIdeaSearch::readIssues(body);
        state.ideas.clear();
        for (const auto &idea : std::as_const(state.allIdeas))
            if (belongsToCurrentView(state, idea))
                state.ideas.push_back(idea);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in _issues :" << e.what();
    }
    return true;
}

// An idea counts as archived when it has a value for the archive field, whatever that value holds.
// Without an archive field key no idea counts as archived, so a view of archived ideas is then
// empty. A missing current view, or one without the flag, is treated as a view of ideas that are
// not archived.
bool belongsToCurrentView(const JpdBoardState &state, const ideas::JiraProductDiscoveryIssues &idea)
{
    const bool archived =
        !state.archivedFieldKey.isEmpty() && idea.fieldValue(state.archivedFieldKey.toStdString()).has_value();
    const bool archivedView = state.currentView && state.currentView->containsArchived.value_or(false);
    return archived == archivedView;
}

namespace {

// What every card of one build looks up: each key's kind and project field,
// and each field's position in the view.
struct CardLookups {
    struct Field {
        JiraProductDiscoveryFieldFactoryType kind;
        ProjectField field;
    };
    QHash<QString, Field> byKey;
    // Keyed by address: a field has a position only if projectFieldOf() returns the very object
    // that viewFields holds, not an equal copy.
    QHash<const JiraProductDiscoveryField *, qsizetype> positions;

    explicit CardLookups(const JpdBoardState &state)
    {
        // Going backwards makes the first position win for a field listed twice, since insert()
        // overwrites: for a field at 1 and 4, 4 is stored first and then replaced by 1.
        for (qsizetype i = state.viewFields.size() - 1; i >= 0; --i)
            if (state.viewFields.at(i))
                positions.insert(state.viewFields.at(i).get(), i);
    }
    // Searches for a key once and remembers the result, also when no project field was found. The
    // reference points into the hash, so it must not be used after another call, whose insert may
    // move the entries.
    const Field &of(const JpdBoardState &state, const QString &key)
    {
        auto it = byKey.find(key);
        if (it == byKey.end())
            it = byKey.insert(key, Field{jpdFieldfromStringToEnum(getField(state, key)), projectFieldOf(state, key)});
        return it.value();
    }
};

CardPtr buildCardWith(const JpdBoardState &state, const ideas::JiraProductDiscoveryIssues &idea, CardLookups &lookups);

} // namespace

// Makes its lookups anew for a single card; a loop over many ideas should share one set, as
// configIssues() does.
CardPtr buildCard(const JpdBoardState &state, const ideas::JiraProductDiscoveryIssues &idea)
{
    CardLookups lookups(state);
    return buildCardWith(state, idea, lookups);
}

namespace {

CardPtr buildCardWith(const JpdBoardState &state, const ideas::JiraProductDiscoveryIssues &idea, CardLookups &lookups)
{
    if (!idea.fields)
        throw std::runtime_error("the idea has no fields object");
    auto card = std::make_shared<JpdCard>();
    const QString ideaId = idea.id ? QString::number(*idea.id) : QString();
    struct Placed {
        qsizetype position;
        JpdFieldEntry entry;
    };
    QList<Placed> placed;
    idea.fields->node().forEachMember([&](std::string_view keyView, const json::Node &raw) {
        const QString key = QString::fromUtf8(keyView.data(), qsizetype(keyView.size()));
        JpdFieldEntry entry;
        const CardLookups::Field &known = lookups.of(state, key);
        entry.fieldKind = known.kind;
        entry.ideaKey = idea.key;
        std::optional<json::JsonValue> value;
        if (!raw.isNull())
            value = raw.toValue();
        // The default case keeps the member's own value. The listed kinds replace it with data
        // held elsewhere: in the idea itself, in its meta or in the board's tables.
        switch (entry.fieldKind) {
        case Kind::issuetype: {
            const auto typeId = rawText(value);
            // The entry carries the type's icon, so the id has to be found among the issue types.
            // A missing or unknown id throws and gives up the whole card.
            const auto it = std::find_if(state.issueTypes.cbegin(), state.issueTypes.cend(),
                                         [&](const ideas::JPDIssueType &t) { return typeId && t.id == typeId; });
            if (it == state.issueTypes.cend())
                throw std::runtime_error("no idea type " + typeId.value_or(QString()).toStdString());
            entry.value = it->iconUrl ? std::optional(json::JsonValue::fromText(*it->iconUrl)) : std::nullopt;
            break;
        }
        case Kind::issuekey:
            entry.value = idea.key ? std::optional(json::JsonValue::fromText(*idea.key)) : std::nullopt;
            break;
        case Kind::linkedIssues:
            entry.value = idea.meta && idea.meta->issueLinks ? countOf(idea.meta->issueLinks->count) : std::nullopt;
            break;
        case Kind::comments:
            entry.value = idea.meta && idea.meta->comments ? countOf(idea.meta->comments->count) : std::nullopt;
            break;
        case Kind::insights:
            // Unlike the counts above, an idea without an id gets 0 here, not an absent value.
            entry.value = json::JsonValue::fromInt(idea.id ? getNumberOfInsightsOfAnIssue(state, *idea.id) : 0);
            break;
        case Kind::deliveryProgress:
        case Kind::deliveryStatus: {
            // Both delivery kinds get the same list of numbers, looked up by the idea's id as
            // text; the value stays absent when there is no list.
            const auto it = state.deliveryProgress.constFind(ideaId);
            if (it != state.deliveryProgress.cend())
                entry.value = listOf(it.value());
            break;
        }
        default:
            entry.value = value;
            break;
        }
        entry.field = known.field;
        // A key without a project field gets a field of its own, so entry.field is never null on a
        // finished card. Being new, that object has no place in the view and gets -1 below.
        if (!entry.field) {
            entry.field = std::make_shared<JiraProductDiscoveryField>();
            entry.field->key = key;
            entry.field->type = u"null"_qs;
        }
        const qsizetype position = lookups.positions.value(entry.field.get(), -1);
        placed.push_back({position, std::move(entry)});
    });
    // Entries outside the view have position -1 and so come first. Stable sorting keeps equal
    // positions in the order of the fields object: 2, -1, 0, -1 becomes -1, -1, 0, 2 with the two
    // unplaced entries still in their original order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.position < b.position; });
    for (auto &p : placed)
        card->entries.push_back(std::move(p.entry));
    if (!state.rankFieldKey.isEmpty()) {
        const auto rank = idea.fieldValue(state.rankFieldKey.toStdString());
        if (rank) {
            // A rank of another kind fails the card instead of being converted; a missing rank is
            // allowed and leaves rankText unset.
            if (!rank->node().isText())
                throw std::runtime_error("the rank is not text");
            card->rankText = rank->node().toText();
        }
    }
    card->identityKey = idea.key.value_or(QString());
    return card;
}

} // namespace

void configIssues(JpdBoardState &state)
{
    state.searchedCards = {};
    state.ideas.clear();
    for (const auto &idea : std::as_const(state.allIdeas))
        if (belongsToCurrentView(state, idea))
            state.ideas.push_back(idea);
    // Made fresh on each run, since it caches fields and view positions that may have changed
    // since the last one.
    CardLookups lookups(state);
    for (const auto &idea : std::as_const(state.ideas)) {
        try {
            // An idea whose card fails stays in state.ideas, so that list can be longer than the
            // card lists and their indexes need not match.
            state.searchedCards.push_back(buildCardWith(state, idea, lookups));
        } catch (const std::exception &e) {
            qCWarning(lcJpd).noquote() << "skipped the card of" << idea.key.value_or(u"an idea without a key"_qs)
                                       << ":" << e.what();
        }
    }
    // The three lists share the card objects; just the lists themselves are copied, so one can be
    // reordered or shortened without the others.
    state.allCards = state.searchedCards;
    state.shownCards = state.searchedCards;
}

void configFieldsSortersAndGroupByFields(JpdBoardState &state)
{
    // The three steps are independent: a view whose grouping cannot be worked out still gets its
    // filters and sorting.
    try {
        state.groupByField = getGroupByJiraProductDiscoveryField(state);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "e in fetching group by field" << e.what();
        state.verticalGroupBy.reset();
    }
    try {
        state.filteringFields = getFilteringJiraProductDiscoveryFields(state);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "e in fetching filterFields :" << e.what();
        state.viewFilters.clear();
    }
    try {
        state.sortingFields = getSortingJiraProductDiscoveryFields(state);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "e in fetching sortingFields" << e.what();
        state.viewSorts.clear();
    }
}

} // namespace orvane::jpd_screen
