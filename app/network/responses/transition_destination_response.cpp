#include "app/network/responses/transition_destination_response.h"

#include <QRegularExpression>

namespace orvane::responses::transition_destination_response {

TransitionToStatusCategory TransitionToStatusCategory::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    TransitionToStatusCategory c;
    node.optText("self");
    c.id = node.optInt("id");
    c.key = node.optText("key");
    c.colorName = node.optText("colorName");
    c.name = node.optText("name");
    return c;
}

TransitionTo TransitionTo::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    TransitionTo t;
    node.optText("self");
    node.optText("description");
    t.iconUrl = node.optText("iconUrl");
    t.name = node.optText("name");
    t.id = node.optText("id");
    t.statusCategory = node.optObject("statusCategory", TransitionToStatusCategory::fromJson);
    return t;
}

Transitions Transitions::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Transitions t;
    node.with("id", [&](const json::Node &id) {
        if (id.isNull())
            return;
        const QString text = id.toText();
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        const qint64 value = decimal.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
        if (!ok)
            id.fail(QStringLiteral("expected a decimal integer, found \"%1\"").arg(text));
        t.id = value;
    });
    t.name = node.optText("name");
    node.optText("description");
    t.to = node.optObject("to", TransitionTo::fromJson);
    t.fields = node.optObject("fields", [](const json::Node &n) {
        return create_meta_response::IssueTypesFields{n.toValue()};
    });
    return t;
}

json::JsonValue Transitions::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("name", name);
    return std::move(o).build();
}

TransitionDestinationResponse TransitionDestinationResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    TransitionDestinationResponse r;
    r.transitions = node.optList("transitions", Transitions::fromJson);
    return r;
}

json::JsonValue TransitionDestinationResponse::toJson() const
{
    json::ObjectWriter o;
    if (transitions)
        o.add("transitions", json::writeList(*transitions, [](const Transitions &t) { return t.toJson(); }));
    return std::move(o).build();
}

} // namespace orvane::responses::transition_destination_response
