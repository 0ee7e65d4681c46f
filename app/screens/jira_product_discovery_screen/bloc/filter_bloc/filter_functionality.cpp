/*
 * Decides which of the searched cards the board shows under its filters. filterFieldsFunc tries
 * every card against the filtering fields and keeps those that pass them all. For one card and one
 * filter, cardPassesFilter finds the card's entry for the field and picks a comparison by field
 * kind; the filter field supplies the chosen items, operator and limits, the card only its value.
 * Values are first reduced to text, numbers or dates, so that ids stored in different JSON forms
 * can be compared.
 */
#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"

#include <QDate>
#include <QTimeZone>

#include <cmath>

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

// The result points into the card's own entries, so it must not outlive the card or a change to
// them. Null when no entry has the key.
const JpdFieldEntry *entryFor(const JpdCard &card, const std::optional<QString> &key)
{
    for (const JpdFieldEntry &entry : card.entries) {
        if (entry.field && entry.field->key == key)
            return &entry;
    }
    return nullptr;
}

namespace {

// A number written as text, such as "3", counts as no number.
std::optional<double> filterNumberOf(const std::optional<json::JsonValue> &value)
{
    if (!value || !value->node().isNumber())
        return std::nullopt;
    return value->node().toReal();
}

// Brings ids to one form: "3", 3 and 3.0 all become "3". Booleans, lists, objects and null give
// nothing.
std::optional<QString> scalarText(const json::Node &node)
{
    if (node.isText())
        return node.toText();
    if (node.isInteger())
        return QString::number(node.toInt());
    if (node.isNumber()) {
        const double d = node.toReal();
        // Whole numbers go through qint64 because QString::number on a double keeps six
        // significant digits and would turn 1234567.0 into "1.23457e+06". The bound keeps the cast
        // in range.
        if (std::trunc(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    return std::nullopt;
}

// The elements of a list value as option ids or label texts.
QStringList listTexts(const std::optional<json::JsonValue> &value)
{
    QStringList out;
    if (!value || !value->node().isList())
        return out;
    for (const auto &item : value->node().items([](const json::Node &n) { return n.toValue(); })) {
        // Elements without a readable id or text are left out, so a list made up only of those
        // counts as empty.
        if (auto text = optionIdOf(item))
            out << *text;
    }
    return out;
}

// A date text in its own zone when it names one, else local time.
std::optional<QDate> dateOf(const json::Node &object, std::string_view key)
{
    std::optional<QString> text;
    object.with(key, [&](const json::Node &n) {
        if (n.isText())
            text = n.toText();
    });
    if (!text)
        return std::nullopt;
    QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(*text, Qt::ISODate);
    if (!at.isValid()) {
        const QDate day = QDate::fromString(*text, Qt::ISODate);
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    return at.date();
}

// Counts calendar months and ignores the day: 31 January to 1 February is 1, 1 to 31 January is 0.
// Negative when `to` lies in an earlier month.
int monthDistance(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

} // namespace

// Accepts a whole option object as well as its bare id, so {"id": 5} and "5" both give "5".
std::optional<QString> optionIdOf(const std::optional<json::JsonValue> &value)
{
    if (!value)
        return std::nullopt;
    const json::Node node = value->node();
    if (node.isObject()) {
        std::optional<QString> id;
        node.with("id", [&](const json::Node &n) { id = scalarText(n); });
        return id;
    }
    return scalarText(node);
}

// A null user among the chosen ones means unassigned and matches only a card without a value. An
// absent or empty choice matches no card.
bool selectedUserContainsFieldData(const std::optional<json::JsonValue> &value,
                                   const std::optional<QList<std::optional<ideas::JPDUsers>>> &chosenUsers)
{
    if (!chosenUsers)
        return false;
    const std::optional<QString> accountId = value && value->node().isText() ? std::optional(value->node().toText())
                                                                             : std::nullopt;
    for (const auto &user : *chosenUsers) {
        if (!user) {
            if (!value)
                return true;
        } else if (accountId && user->accountId == accountId) {
            return true;
        }
    }
    return false;
}

bool selectedMonthsRangeContainsFieldData(const std::optional<json::JsonValue> &value,
                                          const std::optional<int> &operatorIndex, double months, const QDateTime &now)
{
    if (!value)
        return false;
    // Without a known operator any present value passes, but a card without a value has already
    // failed above.
    if (!operatorIndex || *operatorIndex < 0 || *operatorIndex > 3)
        return true;
    if (!value->node().isText())
        return false;
    // The interval is stored as a text that itself holds JSON, {"start": ..., "end": ...}, hence
    // the second parse.
    const auto decoded = json::JsonValue::parse(value->node().toText().toUtf8());
    if (decoded.isLeft() || !decoded.rightValue().node().isObject())
        return false;
    const json::Node interval = decoded.rightValue().node();
    const auto start = dateOf(interval, "start");
    const auto end = dateOf(interval, "end");
    // Both dates are required, even though each operator looks at one of them.
    if (!start || !end)
        return false;
    // Fractions are cut off, so 2.9 months counts as 2.
    const int m = int(std::trunc(months));
    const QDate today = now.date();
    int distance = 0;
    // Operators 0 and 1 look back from today to the start or end, 2 and 3 look ahead. With today
    // in May and m = 2, a start in March gives distance 2 and passes operator 0; a start in July
    // passes operator 2.
    switch (*operatorIndex) {
    case 0:
        distance = monthDistance(*start, today);
        return distance >= 0 && distance <= m;
    case 1:
        distance = monthDistance(*end, today);
        return distance >= 0 && distance <= m;
    case 2:
        distance = monthDistance(today, *start);
        // Strictly above zero, so a start in the current month does not count as ahead, whereas an
        // end in the current month does under operator 3.
        return distance > 0 && distance <= m;
    default:
        distance = monthDistance(today, *end);
        return distance >= 0 && distance <= m;
    }
}

bool selectedRatingContainsFieldData(const std::optional<json::JsonValue> &value, double chosen,
                                     const std::optional<int> &operatorIndex, double upper)
{
    const std::optional<double> v = filterNumberOf(value);
    const double vOr0 = v.value_or(0);
    switch (operatorIndex.value_or(-1)) {
    case 0:
        // Choosing 0 also finds cards without a value; any other number needs a real, equal value.
        return chosen == 0 ? vOr0 == 0 : (v && *v == chosen);
    case 1:
        return !v || *v != chosen;
    case 2:
        return vOr0 > chosen;
    case 3:
        // A missing value counts as 0, so an unrated card passes "below 3".
        return vOr0 < chosen;
    case 4:
        // Both limits are included: with 2 and 4, the values 2 and 4 pass.
        return chosen <= vOr0 && vOr0 <= upper;
    case 5:
        return vOr0 == 0;
    default:
        return true;
    }
}

bool labelsContainFieldData(const std::optional<QList<ideas::ValueDecoration>> &chosen,
                            const std::optional<json::JsonValue> &value)
{
    if (!chosen)
        return false;
    const QStringList labels = listTexts(value);
    for (const auto &decoration : *chosen) {
        const auto label = decoration.ruleValue();
        const std::optional<QString> text = label ? scalarText(label->node()) : std::nullopt;
        // The "no value" choice matches a card without labels; the other choices need one of the
        // card's labels to equal their text.
        if (labels.isEmpty() && text == u"no value"_qs)
            return true;
        if (text && labels.contains(*text))
            return true;
    }
    return false;
}

bool multiSelectedOptionsContainFieldData(const std::optional<QList<ideas::Option>> &chosen,
                                          const std::optional<json::JsonValue> &value)
{
    if (!chosen)
        return false;
    const QStringList ids = listTexts(value);
    for (const auto &option : *chosen) {
        // An option without an id is the "no value" choice, met by an absent, non-list or empty
        // value.
        if (!option.id) {
            if (ids.isEmpty())
                return true;
        } else if (const auto id = option.idText(); id && ids.contains(*id)) {
            return true;
        }
    }
    return false;
}

bool cardPassesFilter(const JpdCard &card, const JiraProductDiscoveryField &filter, const QDateTime &now)
{
    const JpdFieldEntry *entry = entryFor(card, filter.key);
    const std::optional<json::JsonValue> value = entry ? entry->value : std::nullopt;
    // A card without the field is still judged, by the kind of the filter's own type and with no
    // value, so that "no value" and unassigned choices can match it.
    const Kind kind = entry ? entry->fieldKind : jpdFieldfromStringToEnum(filter.type);
    switch (kind) {
    case Kind::select: {
        if (!filter.chosenOptions)
            return false;
        const auto id = optionIdOf(value);
        for (const auto &option : *filter.chosenOptions) {
            // An option without an id matches only an absent value; the others compare ids as
            // text. A value with no readable id matches neither.
            if (!option.id ? !value : (id && option.idText() == id))
                return true;
        }
        return false;
    }
    case Kind::multicheckboxes:
        return multiSelectedOptionsContainFieldData(filter.chosenOptions, value);
    case Kind::labels:
        return labelsContainFieldData(filter.chosenLabels, value);
    case Kind::rating:
    case Kind::slider:
        return selectedRatingContainsFieldData(value, filter.filterValue, filter.filterOperatorIndex,
                                               filter.filterUpperValue);
    case Kind::interval:
        return selectedMonthsRangeContainsFieldData(value, filter.filterOperatorIndex, filter.filterNumber, now);
    case Kind::boolean: {
        const std::optional<double> v = filterNumberOf(value);
        // Ticked means 1 after cutting off fractions. Operator 1 takes everything else, including
        // a missing value, and without an operator no card passes, unlike for ratings.
        if (filter.filterOperatorIndex == 0)
            return qint64(v.value_or(0)) == 1;
        if (filter.filterOperatorIndex == 1)
            return !v || qint64(*v) != 1;
        return false;
    }
    case Kind::people:
        return selectedUserContainsFieldData(value, filter.chosenUsers);
    case Kind::status: {
        if (!filter.chosenStatuses)
            return false;
        // The entry may hold the id as an integer, as refreshIdeaCard stores it, so 10001 is
        // turned into "10001" before comparing. A card without a status never passes.
        const std::optional<QString> id = value ? scalarText(value->node()) : std::nullopt;
        for (const auto &status : *filter.chosenStatuses) {
            if (id && status.id == id)
                return true;
        }
        return false;
    }
    default:
        // Kinds without a comparison of their own never hide a card.
        return true;
    }
}

void filterFieldsFunc(JpdBoardState &state, const Now &now)
{
    // The clock is read once, so all cards are measured against the same day.
    const QDateTime at = now();
    for (const CardPtr &card : state.searchedCards) {
        bool passes = true;
        for (const ProjectField &filter : state.filteringFields) {
            if (filter && !cardPassesFilter(*card, *filter, at)) {
                passes = false;
                break;
            }
        }
        // Cards are appended in search order and shownCards is not cleared here, so it has to be
        // empty beforehand or a second run would list cards twice. With no filters every searched
        // card is shown.
        if (passes)
            state.shownCards.push_back(card);
    }
}

} // namespace orvane::jpd_screen
