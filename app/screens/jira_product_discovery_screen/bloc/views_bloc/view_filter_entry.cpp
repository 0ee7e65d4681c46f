/*
 * Turns one filtering field into the JSON entry that a view update carries. A switch on the
 * field's kind picks the entry's kind string and fills an array of value objects, which is then
 * wrapped together with the field's key. Identity kinds give one text object per chosen item,
 * while numeric and interval kinds give value and operator pairs, the operator being derived from
 * the field's operator index. A kind without a case of its own leaves the switch early with an
 * empty object.
 */
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_filter_entry.h"

#include "app/network/jira_product_discovery_responses/jpd_members.h"

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

namespace {

json::JsonValue viewFilterEntryTextValue(const std::optional<QString> &text)
{
    json::ObjectWriter out;
    out.add("text", text);
    return std::move(out).build();
}

// An absent value is written as an explicit null, so the "text" key is present either way.
json::JsonValue viewFilterEntryTextValue(const std::optional<json::JsonValue> &value)
{
    json::ObjectWriter out;
    if (value)
        out.add("text", *value);
    else
        out.addNull("text");
    return std::move(out).build();
}

json::JsonValue numericValue(const std::optional<json::JsonValue> &value, const QString &op)
{
    json::ObjectWriter out;
    if (value)
        out.add("value", *value);
    else
        out.addNull("value");
    out.add("operator", op);
    return std::move(out).build();
}

json::JsonValue numericValue(double value, const QString &op) { return numericValue(json::JsonValue::fromReal(value), op); }

// Bounds are checked before the lookup: an absent, negative or too large index gives a null
// QString. With four names, index 3 is the last that yields a name.
QString pick(const std::optional<int> &index, std::initializer_list<const char16_t *> names)
{
    if (!index || *index < 0 || *index >= int(names.size()))
        return QString();
    return QString::fromUtf16(names.begin()[*index]);
}

} // namespace

json::JsonValue viewFilterEntry(Kind kind, const JiraProductDiscoveryField &field)
{
    const std::optional<int> &index = field.filterOperatorIndex;
    QString entryKind;
    json::ArrayWriter values;
    switch (kind) {
    case Kind::select:
    case Kind::multicheckboxes:
        entryKind = u"FIELD_IDENTITY"_qs;
        for (const auto &option : field.chosenOptions.value_or(QList<responses::jira_product_discovery_responses::Option>()))
            values.push(viewFilterEntryTextValue(option.idText()));
        break;
    case Kind::labels:
        entryKind = u"FIELD_IDENTITY"_qs;
        for (const auto &label : field.chosenLabels.value_or(QList<responses::jira_product_discovery_responses::ValueDecoration>()))
            values.push(viewFilterEntryTextValue(label.ruleValue()));
        break;
    case Kind::status:
        entryKind = u"FIELD_IDENTITY"_qs;
        for (const auto &status : field.chosenStatuses.value_or(QList<responses::jira_product_discovery_responses::JPDStatus>()))
            values.push(viewFilterEntryTextValue(status.id));
        break;
    case Kind::people:
        entryKind = u"FIELD_IDENTITY"_qs;
        for (const auto &user : field.chosenUsers.value_or(QList<std::optional<responses::jira_product_discovery_responses::JPDUsers>>()))
            values.push(viewFilterEntryTextValue(user ? user->accountId : std::nullopt));
        break;
    case Kind::boolean:
        entryKind = u"FIELD_NUMERIC"_qs;
        // An empty optional never equals 0, so index 0 gives EQ 1 and any other state, no index
        // included, gives NEQ 1.
        values.push(numericValue(json::JsonValue::fromInt(1), index == 0 ? u"EQ"_qs : u"NEQ"_qs));
        break;
    case Kind::interval:
        entryKind = u"INTERVAL"_qs;
        values.push(numericValue(field.filterNumber,
                                 pick(index, {u"START_BEFORE_NOW", u"END_BEFORE_NOW", u"START_AFTER_NOW", u"END_AFTER_NOW"})));
        break;
    case Kind::slider:
    case Kind::rating:
        entryKind = u"FIELD_NUMERIC"_qs;
        // Index 4 is a closed range and needs two conditions: a lower value of 2 and an upper
        // value of 5 become GTE 2 and LTE 5.
        if (index == 4) {
            values.push(numericValue(field.filterValue, u"GTE"_qs));
            values.push(numericValue(field.filterUpperValue, u"LTE"_qs));
        } else {
            std::optional<json::JsonValue> value;
            // Index 5 leaves the value unset, so the entry compares with null by EQ instead of
            // with filterValue.
            if (index != 5)
                value = json::JsonValue::fromReal(field.filterValue);
            // The empty name at position 4 is a placeholder that keeps index 5 on the last EQ;
            // index 4 itself was handled in the branch above.
            values.push(numericValue(value, pick(index, {u"EQ", u"NEQ", u"GT", u"LT", u"", u"EQ"})));
        }
        break;
    default:
        // A kind that does not filter keeps its place in the view's filter
        // list as an empty entry.
        return json::ObjectWriter().build();
    }
    json::ObjectWriter out;
    out.add("kind", entryKind);
    out.add("field", field.key);
    out.add("values", std::move(values));
    json::JsonValue entry = std::move(out).build();
    if (kind == Kind::slider || kind == Kind::rating)
        qCInfo(lcJpd).noquote() << "filter : " + QString::fromUtf8(entry.serialize());
    return entry;
}

} // namespace orvane::jpd_screen
