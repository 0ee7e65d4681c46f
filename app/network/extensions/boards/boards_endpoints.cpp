#include "app/network/extensions/boards/boards_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(BoardsEndpoints value)
{
    static const char16_t *const names[] = {u"getRecentBoards", u"getBoards",  u"addFlag",
                                            u"removeFlag",      u"getBoardFilters", u"getBoardIssueTransitions",
                                            u"getBoardData",    u"getBacklogData",  u"getBacklogEditMode",
                                            u"rankItem"};
    return endpointName(u"BoardsEndpoints", names[static_cast<int>(value)]);
}

QString getStringRepresentation(BoardsEndpoints value, const QString &baseUrl, const std::optional<QString> &issueId,
                                const std::optional<QString> &query)
{
    const QString q = query.value_or(u"null"_s);
    switch (value) {
    case BoardsEndpoints::getRecentBoards:
        return baseUrl + u"/rest/api/1.0/menus/greenhopper_menu?inAdminMode=tr"_s;
    case BoardsEndpoints::getBoards:
        return baseUrl + u"/rest/greenhopper/1.0/rapidviews/viewsData"_s;
    case BoardsEndpoints::addFlag:
    case BoardsEndpoints::removeFlag:
        return baseUrl + u"/rest/greenhopper/1.0/xboard/issue/flag/flag.json"_s;
    case BoardsEndpoints::getBoardFilters:
        return baseUrl + u"/rest/greenhopper/1.0/xboard/config.json"_s;
    case BoardsEndpoints::getBoardIssueTransitions:
        return baseUrl + u"/rest/greenhopper/1.0/xboard/issue/transitions.json?issueId="_s +
               QString::fromLatin1(QUrl::toPercentEncoding(issueId.value_or(u"null"_s)));
    case BoardsEndpoints::getBoardData:
        return baseUrl + u"/rest/greenhopper/1.0/xboard/work/allData.json?rapidViewId="_s + q;
    case BoardsEndpoints::getBacklogData:
        return baseUrl + u"/rest/greenhopper/1.0/xboard/plan/backlog/data.json?rapidViewId="_s + q;
    case BoardsEndpoints::getBacklogEditMode:
        return baseUrl + u"/rest/greenhopper/1.0/rapidviewconfig/editmodel.json?rapidViewId="_s + q;
    case BoardsEndpoints::rankItem:
        return baseUrl + u"/rest/greenhopper/1.0/rank"_s;
    }
    return baseUrl;
}

} // namespace orvane::network
