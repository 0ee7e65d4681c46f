#include "app/network/board_responses/board_list_response.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::models::board_list {


Items Items::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Items item;
    item.label = node.optText("label");
    item.id = node.with("id", [](const json::Node &v) { return field_io::textForm(v); });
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

ORVANE_FIELD_MODEL_DEFINITIONS(BoardAdmins)
ORVANE_FIELD_MODEL_DEFINITIONS(Views)
ORVANE_FIELD_MODEL_DEFINITIONS(ListOfBoardsResponse)

} // namespace orvane::models::board_list
