/*
 * Sorts the shown cards by the board's sort fields, most significant first. For each field, the
 * two cards' values are reduced to keys that are a number, a text or missing, in a way that
 * depends on the field kind, and the keys are compared in the field's direction. The first
 * difference decides, and the rank text breaks a tie at the last field. Votes, statuses and people
 * are looked up in the board state, so those tables must be loaded before sorting for their values
 * to count.
 */
#include "app/screens/jira_product_discovery_screen/bloc/sort_bloc/sort_functionality.h"

#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"
#include "app/screens/jira_product_discovery_screen/bloc/utilities_bloc/jpd_utilities.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

namespace {

struct SortKey {
    // The order of these values matters: compareKeys() ranks keys of different types by it.
    enum Type { Number, Text, Missing } type = Missing;
    double number = 0;
    QString text;

    static SortKey of(double n) { return {Number, n, {}}; }
    static SortKey of(const QString &t) { return {Text, 0, t}; }
};

int sign(double v) { return (v > 0) - (v < 0); }

// Missing keys last whatever the direction; numbers before texts.
int compareKeys(const SortKey &a, const SortKey &b, bool ascending)
{
    // Types are compared before the direction is applied, so a descending sort reverses values
    // within a type but still puts 5 before "a".
    if (a.type != b.type)
        return a.type < b.type ? -1 : 1;
    if (a.type == SortKey::Missing)
        return 0;
    int c = 0;
    // Comparing rather than subtracting lets two infinite keys tie, where their difference would
    // be NaN.
    if (a.type == SortKey::Number)
        c = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    else
        c = sign(QString::compare(a.text, b.text, Qt::CaseSensitive));
    return ascending ? c : -c;
}

std::optional<double> sortNumberOf(const std::optional<json::JsonValue> &value)
{
    if (!value || !value->node().isNumber())
        return std::nullopt;
    return value->node().toReal();
}

std::optional<QString> textOf(const std::optional<json::JsonValue> &value)
{
    if (!value || !value->node().isText())
        return std::nullopt;
    return value->node().toText();
}

std::optional<double> msOfDate(const QString &text)
{
    // The formats are tried from the most to the least specific, and the first valid reading wins.
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid()) {
        // Jira writes zones without a colon ("+0000").
        at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzt"));
        // The first 23 characters end with the milliseconds, as in "2024-05-01T10:20:30.456". The
        // zone is cut off, so this reading is in local time.
        if (!at.isValid())
            at = QDateTime::fromString(text.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    if (!at.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        at = day.startOfDay();
    }
    return double(at.toMSecsSinceEpoch());
}

double startOfYear(int year) { return double(QDate(year, 1, 1).startOfDay().toMSecsSinceEpoch()); }

// The general key: a number, a text, 0 when absent.
SortKey plainKey(const std::optional<json::JsonValue> &value)
{
    if (!value)
        return SortKey::of(0.0);
    if (auto n = sortNumberOf(value))
        return SortKey::of(*n);
    if (auto t = textOf(value))
        return SortKey::of(*t);
    // A value of another shape, such as a list or an object, counts as missing and goes last.
    return {};
}

// Adds up the amounts given to one idea in the play whose label is the field name. If the plays,
// the label or the idea cannot be found, the sum is 0.
double voteSum(const JpdBoardState &state, const QString &fieldName, const QString &ideaKey)
{
    if (!state.plays || !state.plays->data || !state.plays->data->polarisProject ||
        !state.plays->data->polarisProject->plays)
        return 0;
    const auto &plays = *state.plays->data->polarisProject->plays;
    const auto play = std::find_if(plays.cbegin(), plays.cend(), [&](const auto &p) { return p.label == fieldName; });
    if (play == plays.cend() || !play->contributions)
        return 0;
    const auto idea = std::find_if(state.ideas.cbegin(), state.ideas.cend(),
                                   [&](const auto &i) { return i.key == ideaKey; });
    if (idea == state.ideas.cend() || !idea->id)
        return 0;
    const QString id = QString::number(*idea->id);
    double sum = 0;
    for (const auto &c : *play->contributions) {
        // The idea id is the second part of the subject: for idea 42, "x/42" with amounts 2 and 3
        // gives 5, and a subject without a slash is skipped.
        const QStringList parts = c.subject.value_or(QString()).split(u'/');
        if (parts.size() > 1 && parts.at(1) == id)
            sum += double(c.amount.value_or(0));
    }
    return sum;
}

// Builds a card's key for one field. The direction is needed because compareKeys() negates its
// result when descending, so a substitute for an absent value must change sides to stay at the
// end.
SortKey keyOf(const JpdBoardState &state, Kind kind, const JpdFieldEntry *entry, const JiraProductDiscoveryField &field,
              const JpdCard &card, bool ascending)
{
    const std::optional<json::JsonValue> value = entry ? entry->value : std::nullopt;
    constexpr double inf = std::numeric_limits<double>::infinity();
    switch (kind) {
    case Kind::vote: {
        // A card may have no entry for the field, so the name and idea key fall back to the sort
        // field and the card itself.
        const QString name = (entry && entry->field ? entry->field->name : field.name).value_or(QString());
        const QString ideaKey = entry && entry->ideaKey ? *entry->ideaKey : card.identityKey;
        return SortKey::of(voteSum(state, name, ideaKey));
    }
    case Kind::status: {
        // Statuses sort by name, not by id. An id that is not in the table gives a missing key.
        const auto id = optionIdOf(value);
        for (const auto &status : state.statuses) {
            if (id && status.id == id)
                return status.name ? SortKey::of(*status.name) : SortKey{};
        }
        return {};
    }
    case Kind::documents:
        if (!value)
            return SortKey::of(ascending ? u"zzz"_qs : u"aaa"_qs);
        return textOf(value) ? SortKey::of(*textOf(value)) : SortKey{};
    case Kind::comments:
    case Kind::slider:
        // Absent numbers trail in both directions: infinity follows 7 when ascending, and -1
        // follows 7 when descending.
        if (!value)
            return SortKey::of(ascending ? inf : -1.0);
        return sortNumberOf(value) ? SortKey::of(*sortNumberOf(value)) : SortKey{};
    case Kind::select: {
        if (!value)
            return SortKey::of(inf);
        if (auto n = sortNumberOf(value))
            return SortKey::of(*n);
        const auto id = optionIdOf(value);
        if (!id)
            return {};
        // Numeric option ids compare as numbers, since as text "10" would come before "9". Other
        // ids stay text and follow the numbers.
        bool ok = false;
        const double n = id->toDouble(&ok);
        return ok ? SortKey::of(n) : SortKey::of(*id);
    }
    case Kind::date: {
        if (auto n = sortNumberOf(value))
            return SortKey::of(*n);
        if (auto t = textOf(value))
            return msOfDate(*t) ? SortKey::of(*msOfDate(*t)) : SortKey{};
        return {};
    }
    case Kind::people: {
        // A text key lets unassigned cards compare with display names. The "-" sorts before
        // letters, so they lead names when ascending and trail them when descending.
        if (!value)
            return SortKey::of(u"-1"_qs);
        const auto accountId = textOf(value);
        for (const auto &user : state.users) {
            if (user && accountId && user->accountId == accountId)
                return user->displayName ? SortKey::of(*user->displayName) : SortKey{};
        }
        return {};
    }
    case Kind::interval: {
        // The far years put a card without an interval after ordinary dates in either direction.
        if (!value)
            return SortKey::of(ascending ? startOfYear(3000) : startOfYear(1800));
        const auto text = textOf(value);
        if (!text)
            return {};
        // The interval is JSON held inside a text value, so it is parsed again here. Only its
        // "start" takes part in the order.
        const auto decoded = json::JsonValue::parse(text->toUtf8());
        if (decoded.isLeft() || !decoded.rightValue().node().isObject())
            return {};
        std::optional<QString> start;
        decoded.rightValue().node().with("start", [&](const json::Node &n) {
            if (n.isText())
                start = n.toText();
        });
        const auto ms = start ? msOfDate(*start) : std::nullopt;
        return ms ? SortKey::of(*ms) : SortKey{};
    }
    case Kind::multicheckboxes:
        if (!value || !value->node().isList())
            return {};
        // Only the number of ticked entries counts, so two different lists of three tie.
        return SortKey::of(double(value->node().size()));
    default:
        return plainKey(value);
    }
}

} // namespace

// Returns a negative number when a goes first, a positive one when b does, and 0 for a tie. With
// no sort fields the result is 0, which leaves the cards in their present order.
int compareCards(const JpdBoardState &state, const JpdCard &a, const JpdCard &b)
{
    const qsizetype levels = state.sortingFields.size();
    for (qsizetype level = 0; level < levels; ++level) {
        const ProjectField &sortField = state.sortingFields.at(level);
        if (!sortField)
            continue;
        const bool ascending = sortField->isAscending.value_or(false);
        const JpdFieldEntry *ea = entryFor(a, sortField->key);
        const JpdFieldEntry *eb = entryFor(b, sortField->key);
        Kind kind = ea ? ea->fieldKind : (eb ? eb->fieldKind : Kind::nullField);
        // When neither card has an entry, the kind comes from the project's field definition, so
        // substitutes for absent values still suit the field.
        if (!ea && !eb && sortField->key)
            kind = jpdFieldfromStringToEnum(getField(state, *sortField->key));
        int result = 0;
        // Labels have no order of their own: the level ties and the next field, or the rank,
        // decides.
        if (kind != Kind::labels) {
            const SortKey ka = keyOf(state, kind, ea, *sortField, a, ascending);
            const SortKey kb = keyOf(state, kind, eb, *sortField, b, ascending);
            result = compareKeys(ka, kb, ascending);
        }
        if (result != 0)
            return result;
        // The rank is consulted only once the last level has tied, and it follows that level's
        // direction.
        if (level == levels - 1)
            return ascending ? rankCompare(a.rankText, b.rankText) : rankCompare(b.rankText, a.rankText);
    }
    return 0;
}

void sortCardsFunc(JpdBoardState &state)
{
    // A stable sort keeps tied cards in their existing order. The list must hold no null cards, as
    // each pointer is dereferenced.
    std::stable_sort(state.shownCards.begin(), state.shownCards.end(),
                     [&](const CardPtr &a, const CardPtr &b) { return compareCards(state, *a, *b) < 0; });
}

} // namespace orvane::jpd_screen
