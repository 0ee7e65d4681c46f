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
ListOfBoardsResponse ListOfBoardsResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ListOfBoardsResponse list;
    list.views = json::optItemsSkipping(
        node, "views",
        [](const json::Node &e) {
            e.expect(json::Kind::Object);
            return Views::fromJson(e);
        },
        list.skipped, {"name", "id"});
    field_io::readInto(node, "globalConfig", list.globalConfig);
    field_io::readInto(node, "total", list.total);
    return list;
}

json::JsonValue ListOfBoardsResponse::toJson() const { return field_io::writeFields(*this); }

} // namespace orvane::models::board_list
