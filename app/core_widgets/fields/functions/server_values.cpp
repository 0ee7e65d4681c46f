/*
 * Maps picked items to JSON, one at a time or as a whole selection. An item holds either raw JSON
 * or a typed object. For a single pick, chosenItemServerValue sends a raw map to fromMap, other
 * raw values to asText, and a typed object to fromObject. For a selection, selectionServerValue
 * first brings both sorts to one JSON value, then fills a JSON list or a set of text pieces and
 * returns one of the two. The small helpers pass absent values along as std::nullopt until a
 * writer turns them into JSON null. No state outlives a call.
 */
#include "app/core_widgets/fields/functions/server_values.h"

#include <QLocale>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

using json::JsonValue;
using Value = std::optional<JsonValue>;
using VT = FieldValueTypeEnum;
using Api = FieldApiTypeEnum;

namespace {

// A member of a map value; absent when the value is not a map, lacks the key
// or holds null there.
Value memberOf(const JsonValue &value, std::string_view key)
{
    const json::Node node = value.node();
    if (!node.isObject())
        return std::nullopt;
    return node.optValue(key);
}

// Whether a map holds the key, null included.
bool hasKey(const JsonValue &value, std::string_view key)
{
    const json::Node node = value.node();
    return node.isObject() && node.has(key);
}

// Makes text of a member whatever its JSON type, so an id of 10001 becomes "10001". Absent and
// null both come out absent, which lets callers pass a memberOf result straight in.
Value asText(const Value &value)
{
    if (!value)
        return std::nullopt;
    const std::optional<QString> text = textForm(*value);
    if (!text)
        return std::nullopt;
    return JsonValue::fromText(*text);
}

// The result is a present value even when the member was missing: a map without an id becomes
// {"id":null}, so callers cannot detect the gap by testing the returned Value.
JsonValue mapOf(std::string_view key, const Value &value)
{
    json::ObjectWriter out;
    out.add(key, value); // absent → null
    return std::move(out).build();
}

// The list has exactly one entry, and a missing value gives [null], not [].
JsonValue listOf(const Value &value)
{
    json::ArrayWriter out;
    if (value)
        out.push(*value);
    else
        out.pushNull();
    return std::move(out).build();
}

QString plainText(const QString &text)
{
    // Text without a tag or entity character skips the HTML parser, which would cost time and also
    // fold runs of blanks and line breaks into single blanks.
    if (!text.contains(u'<') && !text.contains(u'&'))
        return text;
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

bool isCascadeRow(std::optional<FieldType> type)
{
    // An absent row kind equals neither enumerator, so it counts as no cascade.
    return type == FieldType::CascadeField || type == FieldType::MultiLevelCascade;
}

// The first of the request type's icon addresses, largest first.
Value requestTypeIcon(const JsonValue &map)
{
    // Walks icon, _links, iconUrls one level at a time; a level that is missing or not a map makes
    // the next lookup absent instead of failing.
    const Value icon = memberOf(map, "icon");
    const Value links = icon ? memberOf(*icon, "_links") : std::nullopt;
    const Value urls = links ? memberOf(*links, "iconUrls") : std::nullopt;
    if (!urls)
        return std::nullopt;
    for (const std::string_view size : {"48x48", "24x24", "16x16"}) {
        // An address stored as null counts as missing, so the next smaller size is tried.
        if (Value url = memberOf(*urls, size))
            return asText(url);
    }
    return std::nullopt;
}

// The value kind is decided first and the lookup kind matters only inside some of its cases. An
// absent kind, or one without a case, leaves the switch for the two rules at the end. A kind that
// has a case returns there, so the cascade test does not affect it.
Value fromMap(const JsonValue &m, std::optional<VT> vt, std::optional<Api> api, std::optional<FieldType> ft,
              bool isCloud)
{
    const auto get = [&m](std::string_view key) { return memberOf(m, key); };
    const auto text = [&m](std::string_view key) { return asText(memberOf(m, key)); };

    if (vt) {
        switch (*vt) {
        case VT::ObjectTypeAttributeGroup:
            return text("name");
        case VT::ObjectTypeAttributeStatus:
        case VT::ObjectTypeAttributeProject:
            return text("id");
        case VT::VLinkValue:
            return text("key");
        case VT::RequestType: {
            // The map's "id" is sent as "requestTypeId". The members written with add stay in the
            // result as null when missing, while "icon" is left out altogether when no address is
            // found.
            json::ObjectWriter out;
            out.add("serviceDeskId", text("serviceDeskId"));
            out.add("requestTypeId", text("id"));
            out.add("issueTypeId", text("issueTypeId"));
            out.addIfPresent("icon", requestTypeIcon(m));
            out.add("description", text("description"));
            return std::move(out).build();
        }
        case VT::StringValue:
        case VT::NFeedString: {
            if (api == Api::GetTeams)
                return text("name");
            if (api == Api::GetAccounts)
                return text("id");
            const Value id = get("id");
            // An id naming a custom field is not used as the value. {"id":10,"name":"Bug"} gives
            // the number 10 with its type kept, while {"id":"customfield_10010","name":"Points"}
            // gives "Points", or the map's "key" in an epic lookup. A missing id takes the same
            // fallback.
            if (id && !textForm(*id).value_or(QString()).contains(u"customfield"_s))
                return id;
            if (api == Api::GetEpics)
                return get("key");
            return text("name");
        }
        case VT::ElementConnect:
        case VT::NFeedStandard:
            // A single pick is still sent as a list here: {"id":7} becomes [7].
            return listOf(get("id"));
        case VT::IntegerValue:
            return get("id");
        case VT::LinkIssueType: {
            json::ObjectWriter out;
            out.add("id", get("id"));
            out.add("name", get("name"));
            return std::move(out).build();
        }
        case VT::User:
            // Groups are sent by name on both kinds of site, so this test has to come before the
            // Cloud one.
            if (api == Api::GetGroups)
                return mapOf("name", get("name"));
            return isCloud ? mapOf("accountId", get("accountId")) : mapOf("name", get("name"));
        case VT::TempoUser:
            // Off Cloud the "name" sent is filled from the item's "key", unlike the User case,
            // which reads "name".
            return isCloud ? mapOf("accountId", get("accountId")) : mapOf("name", get("key"));
        case VT::People:
            return listOf(isCloud ? mapOf("accountId", get("accountId")) : mapOf("name", get("name")));
        case VT::Insight:
            // Off Cloud the member is read as "objectKey" but sent as "key".
            return isCloud ? mapOf("id", get("id")) : mapOf("key", get("objectKey"));
        case VT::CustomerRequest:
            return isCloud ? text("accountId") : text("name");
        case VT::NFeedMultiLevel:
            return mapOf("id", get("id"));
        case VT::IssuesLinks:
            return get("key");
        case VT::IssueKeyId:
            return mapOf("key", get("key"));
        default:
            break;
        }
    }
    // A cascade row sends the whole map, since reducing it to its id would drop whatever is nested
    // in it, such as a child choice.
    if (isCascadeRow(ft))
        return m;
    return mapOf("id", get("id"));
}

// Counterpart of fromMap for typed items, working on their JSON form. The two switches differ:
// kinds such as RequestType, People and IssueKeyId have no case here and end as {"id":...}, and
// there is no cascade rule. When changing how a kind is sent, check both functions.
Value fromObject(const FieldItem &item, std::optional<VT> vt, std::optional<Api> api, bool isCloud)
{
    const JsonValue o = fieldItemToJson(item);
    const auto get = [&o](std::string_view key) { return memberOf(o, key); };
    const auto text = [&o](std::string_view key) { return asText(memberOf(o, key)); };

    if (vt) {
        switch (*vt) {
        case VT::ObjectTypeAttributeObjRef:
            return get("objectKey");
        case VT::ObjectTypeAttributeUser:
            return get("key");
        case VT::ObjectSchema:
        case VT::ObjectType:
        case VT::ObjectTypeAttribute:
            return o;
        case VT::LinkedIssues: {
            json::ObjectWriter out;
            out.add("id", text("id"));
            // The typed item spells this member "inWard" while the result spells it "inward"; the
            // two keys must stay different.
            out.add("inward", get("inWard"));
            return std::move(out).build();
        }
        case VT::IssuesLinks:
        case VT::VLinkValue:
            return get("key");
        case VT::StringValue:
        case VT::NFeedString: {
            if (api == Api::GetTeams)
                return text("name");
            if (api == Api::GetAccounts)
                return text("id");
            const Value id = get("id");
            // Same custom-field rule as in fromMap, but the id is sent as text, so 10 becomes
            // "10". A missing id gives an absent result instead of falling back to the name, and
            // an epic lookup has no special treatment.
            if (id && textForm(*id).value_or(QString()).contains(u"customfield"_s))
                return text("name");
            return text("id");
        }
        case VT::IntegerValue:
            return get("id");
        case VT::User:
            return isCloud ? mapOf("accountId", get("accountId")) : mapOf("name", get("name"));
        case VT::TempoUser:
            return isCloud ? mapOf("accountId", get("accountId")) : mapOf("name", get("key"));
        case VT::Insight:
            return isCloud ? mapOf("id", get("id")) : mapOf("key", get("objectKey"));
        case VT::CustomerRequest:
            return isCloud ? text("accountId") : text("name");
        case VT::NFeedStandard:
            return listOf(get("id"));
        default:
            break;
        }
    }
    return mapOf("id", get("id"));
}

} // namespace

std::optional<QString> textForm(const JsonValue &value)
{
    const json::Node node = value.node();
    switch (node.kind()) {
    case json::Kind::Null:
        return std::nullopt;
    case json::Kind::Text:
        return node.toText();
    case json::Kind::Integer:
        return QString::number(node.toInt());
    case json::Kind::Real:
        // Shortest precision writes the fewest digits that read back as the same double, so 2.5
        // gives "2.5" and no digits are lost to the default limit of six.
        return QString::number(node.toReal(), 'g', QLocale::FloatingPointShortest);
    case json::Kind::Flag:
        return node.toFlag() ? u"true"_s : u"false"_s;
    case json::Kind::List:
    case json::Kind::Object:
        return QString::fromUtf8(value.serialize());
    }
    // Each case above returns, so this line serves only a kind outside them.
    return std::nullopt;
}

std::optional<JsonValue> itemId(const FieldItem &item)
{
    if (const JsonValue *raw = fieldItemJson(item); raw && raw->node().isObject()) {
        // Tests that the key exists, not that it has a value: {"name":null,"id":5} gives an absent
        // result, not 5. Using memberOf for the test would let null members fall through to later
        // keys.
        if (hasKey(*raw, "name"))
            return memberOf(*raw, "name");
        for (const std::string_view key : {"accountId", "objectKey", "label", "key"}) {
            if (hasKey(*raw, key))
                return memberOf(*raw, key);
        }
        return memberOf(*raw, "id");
    }
    if (Value id = memberOf(fieldItemToJson(item), "id"))
        return id;
    // Outside the map branch a missing id becomes an empty text, so an absent result can come only
    // from a raw map.
    return JsonValue::fromText(QString());
}

QString itemName(const FieldItem &item)
{
    const JsonValue *raw = fieldItemJson(item);
    // A raw text is returned untouched, without passing through plainText.
    if (raw && raw->node().kind() == json::Kind::Text)
        return raw->node().toText();
    const JsonValue value = raw ? *raw : fieldItemToJson(item);
    const auto text = [&value](std::string_view key) { return textForm(memberOf(value, key).value_or(JsonValue())); };
    if (!raw) {
        // For a typed item only a missing name leads to "displayName"; an empty one is returned as
        // it is. The raw-map loop below differs in that it skips empty texts too.
        if (auto name = text("name"))
            return plainText(*name);
        return plainText(text("displayName").value_or(QString()));
    }
    for (const std::string_view key : {"name", "displayName", "value", "label"}) {
        if (auto name = text(key); name && !name->isEmpty())
            return plainText(*name);
    }
    const std::optional<QString> key = text("key");
    // A summary is used only together with a key: key ABC-1 and summary Fix login give "ABC-1- Fix
    // login". A raw number or list has no members, so it passes all these tests and ends as an
    // empty name.
    if (auto summary = text("summary"); summary && key)
        return plainText(*key + u"- "_s + *summary);
    if (key && !key->isEmpty())
        return plainText(*key);
    if (auto summaryText = text("summaryText"); summaryText && key)
        return plainText(*key + u" - "_s + *summaryText);
    return QString();
}

std::optional<JsonValue> chosenItemServerValue(const FieldItem &item, std::optional<FieldValueTypeEnum> valueType,
                                               std::optional<FieldApiTypeEnum> apiType,
                                               std::optional<FieldType> fieldType, bool isCloud)
{
    if (const JsonValue *raw = fieldItemJson(item)) {
        // The value, lookup and row kinds matter only for maps and typed items. Any other raw
        // value is sent as its text, and a raw null is absent. The row kind is not passed on for
        // typed items.
        if (raw->node().isObject())
            return fromMap(*raw, valueType, apiType, fieldType, isCloud);
        return asText(*raw);
    }
    return fromObject(item, valueType, apiType, isCloud);
}

JsonValue selectionServerValue(const FieldItems &items, std::optional<FieldValueTypeEnum> vt,
                               std::optional<FieldApiTypeEnum> api, std::optional<ScreensEnum> screensType,
                               bool isCloud)
{
    // Two collectors run side by side: most cases push into the list, while NFeedStandard and
    // VLinkValue add text pieces. The return statements at the end must pick the collector that
    // the kind filled.
    json::ArrayWriter list;
    QStringList pieces;
    // A missing value is pushed as null, so later entries do not move up into its place.
    const auto push = [&list](const Value &value) {
        if (value)
            list.push(*value);
        else
            list.pushNull();
    };

    for (const FieldItem &item : items) {
        const JsonValue *raw = fieldItemJson(item);
        const JsonValue value = raw ? *raw : fieldItemToJson(item);
        const bool isText = value.node().kind() == json::Kind::Text;
        const auto get = [&value](std::string_view key) { return memberOf(value, key); };
        const auto text = [&value](std::string_view key) { return asText(memberOf(value, key)); };

        // Inside the switch, continue ends the work on this item, while break leads to the shared
        // id rule below the switch. An absent kind is treated as stringArray, which has no case
        // here and so takes that shared rule. A new case that pushes must end with continue, or
        // the item is pushed twice.
        switch (vt.value_or(VT::stringArray)) {
        case VT::ObjectTypeAttributeGroup:
            push(get("name"));
            continue;
        case VT::ObjectTypeAttributeProject:
        case VT::Organization:
            push(get("id"));
            continue;
        case VT::ObjectTypeAttributeObjRef:
            push(get("objectKey"));
            continue;
        case VT::ObjectTypeAttributeUser:
            push(get("key"));
            continue;
        case VT::ObjectTypeAttribute:
        case VT::CheckBox:
            push(value);
            continue;
        case VT::IssueKeyId: {
            json::ObjectWriter out;
            out.add("key", text("key"));
            out.add("id", get("id"));
            push(std::move(out).build());
            continue;
        }
        case VT::LinkedIssues:
            push(text("key"));
            continue;
        case VT::NFeedStandard: {
            // A choice without an id adds no piece rather than the text "null".
            const Value piece = isText ? Value(value) : text("id");
            // A piece is either the text item itself or a result of asText, so reading it with
            // toText is valid.
            if (piece)
                pieces.append(piece->node().toText());
            continue;
        }
        case VT::VLinkValue:
            if (const Value key = text("key"))
                pieces.append(key->node().toText());
            continue;
        case VT::SearchPageValue: {
            const std::optional<QString> key = textForm(get("key").value_or(JsonValue()));
            // The double quotes become part of the sent text: key ABC-1 is pushed as a text of
            // seven characters, quotes included. A missing key is pushed as null without quotes.
            push(key ? Value(JsonValue::fromText(u'"' + *key + u'"')) : std::nullopt);
            continue;
        }
        case VT::SelectType:
            push(text("name"));
            continue;
        case VT::OrderBy: {
            const Value names = get("clauseNames");
            Value first;
            // The size test must come before item 0 is read. A missing, empty or non-list
            // "clauseNames" leaves the entry null.
            if (names && names->node().isList() && names->node().size() > 0) {
                json::PathSegment seg;
                first = asText(names->node().item(0, &seg).toValue());
            }
            push(first);
            continue;
        }
        case VT::Labels:
            // Only the edit screen reduces a label map to its "label"; on other screens, and for
            // plain texts, the value goes out unchanged.
            if (screensType == ScreensEnum::EditScreen && value.node().isObject())
                push(get("label"));
            else
                push(value);
            continue;
        case VT::RequestParticipant: {
            const Value name = get("name");
            push(mapOf("name", name ? name : get("username")));
            continue;
        }
        case VT::User:
            if (api == Api::GetGroups) {
                push(mapOf("name", get("name")));
            } else if (isCloud) {
                push(mapOf("accountId", itemId(item)));
            } else {
                // Falls back to "username" for items without a name, which fromMap and fromObject
                // do not do for a single user.
                const Value name = text("name");
                push(mapOf("name", name ? name : text("username")));
            }
            continue;
        case VT::UserAdvancedSearch:
            if (isCloud)
                push(itemId(item));
            continue;
        case VT::Insight:
            if (isCloud) {
                // The item's own "id" is tried before itemId, because itemId prefers a map's
                // "name" and other keys over its "id".
                const Value id = get("id");
                push(mapOf("id", id ? id : itemId(item)));
            } else if (const Value objectKey = get("objectKey")) {
                push(mapOf("key", objectKey));
            } else if (const Value key = get("key")) {
                push(mapOf("key", key));
            } else {
                push(mapOf("key", itemId(item)));
            }
            continue;
        case VT::SearchStatus:
            // Sends the shown name, so HTML is removed and a map without "name" can still supply
            // "displayName", "value" or "label".
            push(mapOf("name", JsonValue::fromText(itemName(item))));
            continue;
        case VT::otherFieldSearch:
            push(text("value"));
            continue;
        default:
            break;
        }
        // Shared rule for kinds without a case: the text "red" stays "red", and
        // {"id":3,"name":"Red"} becomes {"id":3}. A map without an id gets the itemId result under
        // "id".
        if (isText) {
            push(value);
        } else {
            const Value id = get("id");
            push(mapOf("id", id ? id : itemId(item)));
        }
    }

    if (api == Api::GetGroups)
        return std::move(list).build();
    // The joined kinds return one text, not a list: vLink keys as "A-1,A-2" and NFeedStandard ids
    // as "7, 8" with a blank. An empty selection therefore gives an empty text for these and an
    // empty list for other kinds.
    if (vt == VT::VLinkValue)
        return JsonValue::fromText(pieces.join(u","_s));
    if (vt == VT::NFeedStandard)
        return JsonValue::fromText(pieces.join(u", "_s));
    return std::move(list).build();
}

} // namespace orvane::fields
