/*
 * Splits the shown cards into the board's groups, with headers and colours, according to the kind
 * of the group-by field. groupByFunc() clears groupByContainers and picks one helper; the helper
 * works out the groups and their order, and calls group() with a test on the card's value to
 * collect the cards. Because group() reads shownCards, a change to the shown cards calls for
 * another run. Values are brought to text or numbers before they are compared. A card may land in
 * several groups or in none.
 */
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"

#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_functionality.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;
using ideas::ValueDecoration;

namespace {

constexpr quint32 kLightGrey = 0xFFEEEEEE;
constexpr quint32 kMidGrey = 0xFF9E9E9E;
constexpr quint32 kWhite = 0xFFFFFFFF;
const QString kFallbackColour = QStringLiteral("#9E9D9E");

// Absent, empty and unreadable texts all end in the fallback colour. Dereferencing the fallback's
// own result is allowed because "#9E9D9E" reads as 0xFF9E9D9E.
quint32 colourOr(const std::optional<QString> &text)
{
    const QString t = text && !text->isEmpty() ? *text : kFallbackColour;
    return colourFromText(t).value_or(*colourFromText(kFallbackColour));
}

// The emoji of hexadecimal code points ("1f680", "1f5fa-fe0f") and a blank.
QString emojiOf(const std::optional<QString> &codePoints)
{
    if (!codePoints || codePoints->isEmpty())
        return {};
    QString out;
    for (const QString &part : codePoints->split(u'-')) {
        bool ok = false;
        const uint cp = part.toUInt(&ok, 16);
        // One bad part drops the whole emoji, not just that part. 0x10FFFF is the highest Unicode
        // code point. "1f5fa-fe0f" passes and gives two code points followed by the blank.
        if (!ok || cp > 0x10FFFF)
            return {};
        const char32_t c = char32_t(cp);
        out += QString::fromUcs4(&c, 1);
    }
    return out + u' ';
}

// Gives the first operand of a decoration's rule as text: {"==": [10019]} read with "==" gives
// "10019". Missing logic, a missing operator or an empty operand list gives nothing, and further
// operands are ignored.
std::optional<QString> ruleText(const ValueDecoration &d, std::string_view op)
{
    if (!d.logic)
        return std::nullopt;
    std::optional<QString> out;
    d.logic->node().with(op, [&](const json::Node &values) {
        if (!values.isList() || values.size() == 0)
            return;
        const auto first = values.items([](const json::Node &n) { return n.toValue(); }).first();
        out = optionIdOf(first);
    });
    return out;
}

// A rule that is missing or not numeric counts as 0, so such a decoration sorts together with the
// zero rating.
double ruleNumber(const ValueDecoration &d)
{
    bool ok = false;
    const double n = ruleText(d, "<=").value_or(QString()).toDouble(&ok);
    return ok ? n : 0;
}

// Numbers held as text are not converted: 3 gives 3, while "3" gives nothing.
std::optional<double> groupByNumberOf(const std::optional<json::JsonValue> &value)
{
    if (!value || !value->node().isNumber())
        return std::nullopt;
    return value->node().toReal();
}

// Elements may be text, numbers or objects with an id; elements without a readable id are left
// out. A value that is no list reads as an empty list, the same as no value at all.
QStringList groupByListTexts(const std::optional<json::JsonValue> &value)
{
    QStringList out;
    if (!value || !value->node().isList())
        return out;
    for (const auto &item : value->node().items([](const json::Node &n) { return n.toValue(); })) {
        if (auto t = optionIdOf(item))
            out << *t;
    }
    return out;
}

// Insights and linked issues are matched by kind, other fields by key, and the first match
// decides. The result is empty both for a card without the entry and for an entry without a value,
// so the group tests cannot tell the two apart.
std::optional<json::JsonValue> valueFor(const JpdCard &card, const JiraProductDiscoveryField &field, Kind kind)
{
    for (const JpdFieldEntry &entry : card.entries) {
        const bool match = (kind == Kind::insights || kind == Kind::linkedIssues) ? entry.fieldKind == kind
                                                                                  : (entry.field && entry.field->key == field.key);
        if (match)
            return entry.value;
    }
    return std::nullopt;
}

GroupHeader label(const QString &emoji, const QString &text)
{
    GroupHeader h;
    h.type = GroupHeader::Type::Label;
    h.emoji = emoji;
    h.text = text;
    return h;
}

GroupHeader countCircle(const QString &text)
{
    GroupHeader h;
    h.type = GroupHeader::Type::Count;
    h.text = text;
    return h;
}

// A real number as the board writes it: 7 as "7.0", 2.5 as "2.5".
QString realText(double v)
{
    // 17 significant digits identify a double exactly but can show rounding noise, so the 15-digit
    // form is taken when it is shorter: 0.1 is 0.10000000000000001 with 17 digits and 0.1 with 15.
    QString t = QString::number(v, 'g', 17);
    if (QString::number(v, 'g', 15).size() < t.size())
        t = QString::number(v, 'g', 15);
    // Texts with an exponent, such as 1e+20, and the texts for infinity and not-a-number stay
    // without ".0".
    if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u"inf") && !t.contains(u"nan"))
        t += u".0"_qs;
    return t;
}

// Keeps the order of shownCards within the group. The cards are shared, so one card can be added
// to several groups. joins is also called for cards without a value and has to decide about them.
template <class Joins>
GroupByContainer group(const JpdBoardState &state, const JiraProductDiscoveryField &field, Kind kind, Joins joins)
{
    GroupByContainer c;
    for (const CardPtr &card : state.shownCards) {
        if (joins(valueFor(*card, field, kind)))
            c.cards.push_back(card);
    }
    return c;
}

void groupOptions(JpdBoardState &state, const JiraProductDiscoveryField &field, Kind kind, const GroupTexts &texts)
{
    const QList<ideas::Option> options = field.options.value_or(QList<ideas::Option>());
    const QList<ValueDecoration> decorations =
        field.configuration ? field.configuration->valueDecorations.value_or(QList<ValueDecoration>()) : QList<ValueDecoration>();
    for (const ideas::Option &option : options) {
        const std::optional<QString> id = option.idText();
        GroupByContainer c = group(state, field, kind, [&](const std::optional<json::JsonValue> &value) {
            // An option without an id collects the cards that have no value. A select compares its
            // single id, while the other kind looks for the id in the card's list, so a card with
            // options 1 and 3 joins both groups.
            if (kind == Kind::select)
                return !id ? !value : optionIdOf(value) == id;
            const QStringList ids = groupByListTexts(value);
            return !id ? ids.isEmpty() : ids.contains(*id);
        });
        ValueDecoration decoration;
        for (const ValueDecoration &d : decorations) {
            // Both sides are optionals, and two empty ones are equal: an option without an id
            // takes the first decoration that has no "==" operand.
            if (ruleText(d, "==") == id) {
                decoration = d;
                break;
            }
        }
        std::optional<QString> shown;
        // The text comes from the first option with this id, so options that repeat an id share
        // one header text.
        for (const ideas::Option &o : options) {
            if (o.idText() == id) {
                shown = o.value;
                break;
            }
        }
        c.color = colourOr(decoration.backgroundColor);
        c.header = label(emojiOf(decoration.emoji), shown.value_or(texts.noValue));
        state.groupByContainers.push_back(std::move(c));
    }
}

void groupLabels(JpdBoardState &state, const JiraProductDiscoveryField &field, const GroupTexts &texts)
{
    if (!field.configuration || !field.configuration->valueDecorations)
        return;
    // A copy, because its last entry is overwritten below while the field's own decorations must
    // stay as they are.
    QList<ValueDecoration> decorations = *field.configuration->valueDecorations;
    if (!decorations.isEmpty())
        decorations.last() = ValueDecoration(); // the ideas without labels
    // Collected after the last entry was blanked, so a label named just by that entry does not
    // count as decorated; it gets its own group further down when a shown card carries it.
    QStringList decorated;
    for (const ValueDecoration &d : decorations) {
        if (const auto t = ruleText(d, "=="))
            decorated << *t;
    }
    // hasLogic false stands for the group of cards without labels. With logic but no label text,
    // the group stays empty.
    auto labelGroup = [&](const std::optional<QString> &labelText, bool hasLogic, const std::optional<QString> &colour) {
        GroupByContainer c = group(state, field, Kind::labels, [&](const std::optional<json::JsonValue> &value) {
            const QStringList labels = groupByListTexts(value);
            if (!hasLogic)
                return labels.isEmpty();
            return labelText && labels.contains(*labelText);
        });
        c.color = colourOr(colour);
        c.header = label(QString(), labelText.value_or(texts.noValue));
        return c;
    };
    // The last entry is held back so that its group can close the list. With no decorations last
    // is -1: this loop is skipped and no group for cards without labels is added.
    const qsizetype last = decorations.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        const ValueDecoration &d = decorations.at(i);
        const auto text = ruleText(d, "==");
        std::optional<QString> colour;
        // The search starts at the front, so when several decorations name the same label the
        // first one's colour is used for all of them.
        for (const ValueDecoration &other : decorations) {
            if (bool(other.logic) == bool(d.logic) && ruleText(other, "==") == text) {
                colour = other.backgroundColor;
                break;
            }
        }
        state.groupByContainers.push_back(labelGroup(text, bool(d.logic), colour));
    }
    // Labels without a decoration get a group each, in the order the shown
    // cards first carry them, before the ideas without labels.
    QStringList undecorated;
    for (const CardPtr &card : state.shownCards) {
        for (const QString &l : groupByListTexts(valueFor(*card, field, Kind::labels))) {
            if (!decorated.contains(l) && !undecorated.contains(l))
                undecorated << l;
        }
    }
    for (const QString &l : undecorated)
        state.groupByContainers.push_back(labelGroup(l, true, kFallbackColour));
    if (last >= 0)
        state.groupByContainers.push_back(labelGroup(std::nullopt, false, std::nullopt));
}

void groupStatuses(JpdBoardState &state, const JiraProductDiscoveryField &field, const GroupTexts &texts)
{
    // The groups follow state.statuses, so a status without cards still gets a group, while a card
    // whose status is not in that list is in none.
    for (const ideas::JPDStatus &status : state.statuses) {
        GroupByContainer c = group(state, field, Kind::status, [&](const std::optional<json::JsonValue> &value) {
            const auto id = optionIdOf(value);
            // The check on id keeps a card without a status from matching a status without an id,
            // as two empty optionals compare equal.
            return id && status.id == id;
        });
        c.color = kLightGrey;
        GroupHeader h;
        h.type = GroupHeader::Type::StatusChip;
        h.text = status.name.value_or(texts.status);
        h.statusCategoryId = status.statusCategory && status.statusCategory->id ? *status.statusCategory->id : -1;
        c.header = h;
        state.groupByContainers.push_back(std::move(c));
    }
}

void groupPeople(JpdBoardState &state, const JiraProductDiscoveryField &field, const GroupTexts &texts)
{
    const bool assignee = field.key == u"assignee";
    for (const auto &user : state.users) {
        // The empty user entry makes a group for the assignee field alone; in other people fields
        // a card without a value is in no group.
        if (!user && !assignee)
            continue;
        GroupByContainer c = group(state, field, Kind::people, [&](const std::optional<json::JsonValue> &value) {
            if (!user)
                return !value;
            // The value has to be an account id as text; a value of another kind matches no user.
            return value && value->node().isText() && user->accountId == value->node().toText();
        });
        c.color = kWhite;
        GroupHeader h;
        h.type = GroupHeader::Type::User;
        h.avatarUrl = user ? user->avatarUrls.extraLarge.value_or(QString()) : QString();
        const std::optional<QString> name = user ? user->displayName : std::nullopt;
        h.text = assignee ? name.value_or(texts.unassigned) : name.value_or(QString());
        c.header = h;
        state.groupByContainers.push_back(std::move(c));
    }
}

void groupBoolean(JpdBoardState &state, const JiraProductDiscoveryField &field)
{
    for (const bool ticked : {false, true}) {
        GroupByContainer c = group(state, field, Kind::boolean, [&](const std::optional<json::JsonValue> &value) {
            const double v = groupByNumberOf(value).value_or(0);
            // Absent values and values that are no number count as 0 and go to the unticked group;
            // a number other than 0 and 1 is in neither.
            return ticked ? v == 1 : (!value || v == 0);
        });
        c.color = kLightGrey;
        GroupHeader h;
        h.type = GroupHeader::Type::CheckBox;
        h.checked = ticked;
        c.header = h;
        state.groupByContainers.push_back(std::move(c));
    }
}

// One group per count, ascending; absent values count 0.
void groupCounts(JpdBoardState &state, const JiraProductDiscoveryField &field, Kind kind, QList<double> counts)
{
    // unique() removes just neighbouring duplicates, so the sort has to come first: 2, 0, 2
    // becomes 0, 2, 2 and then 0, 2.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    for (const double count : counts) {
        GroupByContainer c = group(state, field, kind, [&](const std::optional<json::JsonValue> &value) {
            return groupByNumberOf(value).value_or(0) == count;
        });
        c.color = kLightGrey;
        c.header = countCircle(QString::number(qint64(std::trunc(count))));
        state.groupByContainers.push_back(std::move(c));
    }
}

QList<double> insightCounts(const JpdBoardState &state)
{
    // Starting with 0 gives the ideas without insights a group, also when no insights are loaded.
    QList<double> counts{0};
    if (!state.insights)
        return counts;
    QHash<QString, int> byContainer;
    QStringList order;
    for (const auto &insight : *state.insights) {
        if (!insight.container || !insight.container->contains(u'/'))
            continue;
        if (!byContainer.contains(*insight.container))
            order << *insight.container;
        ++byContainer[*insight.container];
    }
    // What matters is the number per container, not which container it was. Insights in a/1, a/1
    // and b/2 give 0, 2, 1, which groupCounts() then sorts and frees of repeats.
    for (const QString &container : order)
        counts << byContainer.value(container);
    return counts;
}

void groupSlider(JpdBoardState &state, const JiraProductDiscoveryField &field, const GroupTexts &texts)
{
    // Kept as optionals so that a missing value and 0 form separate groups. Both sort as 0, and
    // stable sorting leaves them in the order the cards brought them: none, 5, 0 becomes 5, none,
    // 0.
    QList<std::optional<double>> values;
    for (const CardPtr &card : state.shownCards) {
        const auto v = groupByNumberOf(valueFor(*card, field, Kind::slider));
        if (!values.contains(v))
            values << v;
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return a.value_or(0) > b.value_or(0); });
    for (const auto &v : values) {
        GroupByContainer c = group(state, field, Kind::slider, [&](const std::optional<json::JsonValue> &value) {
            return groupByNumberOf(value) == v;
        });
        if (c.cards.isEmpty()) {
            c.color = kMidGrey;
        } else {
            c.color = kLightGrey;
            const auto first = groupByNumberOf(valueFor(*c.cards.first(), field, Kind::slider));
            c.title = first ? realText(*first) : texts.noFieldValue;
        }
        state.groupByContainers.push_back(std::move(c));
    }
}

// Recognises the entry that groupRating() adds, so that running it again does not add another. The
// colour is compared as text, so "#ffffff" in small letters would not count.
bool isZeroDecoration(const ValueDecoration &d)
{
    return d.backgroundColor == u"#FFFFFF" && ruleText(d, "<=") == u"0"_qs;
}

void groupRating(JpdBoardState &state, JiraProductDiscoveryField &field)
{
    if (!field.configuration || !field.configuration->valueDecorations)
        return;
    // A reference on purpose: the zero entry is added to the field's own configuration and is
    // still there on the next run.
    QList<ValueDecoration> &stored = *field.configuration->valueDecorations;
    if (std::none_of(stored.cbegin(), stored.cend(), isZeroDecoration)) {
        ValueDecoration zero;
        zero.backgroundColor = QStringLiteral("#FFFFFF");
        json::ArrayWriter operands;
        operands.push(qint64(0));
        json::ObjectWriter logic;
        logic.add("<=", std::move(operands));
        zero.logic = std::move(logic).build();
        stored.prepend(std::move(zero));
    }
    // Sorted as a copy, so the field keeps its stored order. Thresholds 2, 0, 1 give groups in the
    // order 0, 1, 2.
    QList<ValueDecoration> decorations = stored;
    std::stable_sort(decorations.begin(), decorations.end(),
                     [](const auto &a, const auto &b) { return ruleNumber(a) < ruleNumber(b); });
    for (qsizetype position = 0; position < decorations.size(); ++position) {
        const ValueDecoration &d = decorations.at(position);
        const double threshold = ruleNumber(d);
        GroupByContainer c = group(state, field, Kind::rating, [&](const std::optional<json::JsonValue> &value) {
            // The number has to equal the threshold; a card without a number counts as 0 and joins
            // the zero group.
            return groupByNumberOf(value).value_or(0) == threshold;
        });
        c.color = kLightGrey;
        GroupHeader h;
        h.type = GroupHeader::Type::RatingDots;
        // The dots come from the place in the sorted list, not from the threshold: thresholds 0,
        // 2, 4 give 0, 1 and 2 dots. From the sixth place on the number stays at 5.
        h.filledDots = int(std::min<qsizetype>(position, 5));
        h.dotColour = colourFromText(d.backgroundColor.value_or(u"FFFFF"_qs)).value_or(0x00FFFFFF);
        c.header = h;
        state.groupByContainers.push_back(std::move(c));
    }
}

} // namespace

// The first character is dropped whatever it is, and full opacity is put in front: "#336699"
// becomes FF336699. Eight digits after the mark make ten in all, which exceeds 32 bits and gives
// nothing.
std::optional<quint32> colourFromText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = QString(u"FF"_qs + text.mid(1)).toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

// Weighs the linearised channels into a relative luminance, as WCAG defines it, and calls a colour
// light above about 0.337, since (0.337 + 0.05) squared is about 0.15. White reaches 1.1025 and
// black 0.0025.
bool isLightColour(quint32 argb)
{
    auto channel = [](quint32 c) {
        // The mask lets the caller pass a shifted colour with higher bits still in it; alpha plays
        // no part in the result.
        const double s = double(c & 0xFF) / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
    return (l + 0.05) * (l + 0.05) > 0.15;
}

void groupByFunc(JpdBoardState &state, const GroupTexts &texts)
{
    // Cleared before the check, so taking away the group-by field also takes away the old groups.
    state.groupByContainers.clear();
    if (!state.groupByField)
        return;
    // Refers to the shared field itself, not a copy, which is how the entry added by groupRating()
    // lasts.
    JiraProductDiscoveryField &field = *state.groupByField;
    const Kind kind = jpdFieldfromStringToEnum(field.type);
    switch (kind) {
    case Kind::select:
    case Kind::multicheckboxes:
        groupOptions(state, field, kind, texts);
        break;
    case Kind::labels:
        groupLabels(state, field, texts);
        break;
    case Kind::status:
        groupStatuses(state, field, texts);
        break;
    case Kind::people:
        groupPeople(state, field, texts);
        break;
    case Kind::boolean:
        groupBoolean(state, field);
        break;
    case Kind::insights:
        groupCounts(state, field, kind, insightCounts(state));
        break;
    case Kind::linkedIssues: {
        QList<double> counts;
        // Counted over the ideas and not the shown cards, so a count whose cards are all filtered
        // out still has a group, an empty one.
        for (const auto &idea : state.ideas)
            counts << double(idea.meta && idea.meta->issueLinks ? idea.meta->issueLinks->count.value_or(0) : 0);
        groupCounts(state, field, kind, counts);
        break;
    }
    case Kind::formula: {
        QList<double> values;
        // Formula values are taken from the shown cards, so groups are made just for values now on
        // the board; a missing value counts as 0.
        for (const CardPtr &card : state.shownCards)
            values << groupByNumberOf(valueFor(*card, field, kind)).value_or(0);
        groupCounts(state, field, kind, values);
        break;
    }
    case Kind::slider:
        groupSlider(state, field, texts);
        break;
    case Kind::rating:
        groupRating(state, field);
        break;
    // A kind without a helper leaves the list of groups empty, the same as having no group-by
    // field.
    default:
        break;
    }
}

} // namespace orvane::jpd_screen
