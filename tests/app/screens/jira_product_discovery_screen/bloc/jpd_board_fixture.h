#pragma once

// Small boards for the filter, sort and utility tests: project fields made
// from JSON, and cards made from (field, value) pairs.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace orvane::jpd_screen::test {

inline json::JsonValue doc(const char *text)
{
    auto parsed = json::JsonValue::parse(QByteArray(text));
    if (parsed.isLeft())
        throw std::runtime_error(std::string("bad test JSON: ") + text);
    return parsed.rightValue();
}

// A project field read as the field list sends it.
inline ProjectField field(const char *json)
{
    return std::make_shared<JiraProductDiscoveryField>(JiraProductDiscoveryField::fromJson(doc(json).node()));
}

inline responses::jira_product_discovery_responses::JPDUsers JPDUsersFrom(const char *json)
{
    return responses::jira_product_discovery_responses::JPDUsers::fromJson(doc(json).node());
}

inline responses::jira_product_discovery_responses::JPDStatus StatusFrom(const char *json)
{
    return responses::jira_product_discovery_responses::JPDStatus::fromJson(doc(json).node());
}

// A value of a card: JSON text, or nullptr for none.
struct Value {
    ProjectField field;
    const char *json; // nullptr: the idea has no value
};

inline CardPtr card(const QString &key, const QString &rank, std::initializer_list<Value> values)
{
    auto c = std::make_shared<JpdCard>();
    c->identityKey = key;
    c->rankText = rank;
    for (const Value &v : values) {
        JpdFieldEntry entry;
        entry.field = v.field;
        entry.fieldKind = jpdFieldfromStringToEnum(v.field->type);
        if (v.json)
            entry.value = doc(v.json);
        entry.ideaKey = key;
        c->entries.push_back(std::move(entry));
    }
    return c;
}

inline QStringList keysOf(const QList<CardPtr> &cards)
{
    QStringList out;
    for (const CardPtr &c : cards)
        out << c->identityKey;
    return out;
}

} // namespace orvane::jpd_screen::test
