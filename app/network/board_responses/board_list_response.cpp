#include "app/network/board_responses/board_list_response.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::models::board_list {

namespace {

// The text form of any JSON value: a text itself, a number in decimal, null or
// a missing key "null", anything else its JSON text.
QString textForm(const json::Node &value)
{
    switch (value.kind()) {
    case json::Kind::Null: return u"null"_s;
    case json::Kind::Text: return value.toText();
    case json::Kind::Integer: return QString::number(value.toInt());
    case json::Kind::Real: return QString::number(value.toReal(), 'g', 17);
    default: return QString::fromUtf8(value.toValue().serialize());
    }
}

} // namespace

Items Items::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Items item;
    item.label = node.optText("label");
    item.id = node.with("id", [](const json::Node &v) { return textForm(v); });
    item.id.remove(u"rapidb_lnk_"_s);
    return item;
}

Sections Sections::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Sections section;
    field_io::readInto(node, "items", section.items);
    return section;
}

FavoritBoardsResponse FavoritBoardsResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    FavoritBoardsResponse menu;
    field_io::readInto(node, "sections", menu.sections);
    return menu;
}

} // namespace orvane::models::board_list
