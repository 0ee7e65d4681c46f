#include "app/screens/board_list_screen/bloc/board_list_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/app_service/api_types.h"
#include "app/network/repositories/jira_repositories.h"
#include "app/screens/board_screen/bloc/board_home_pages.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcBoardList, "orvane.boardlist")

using namespace Qt::Literals::StringLiterals;

namespace orvane::board_list {

QVariantMap BoardRow::toMap() const
{
    return {{u"name"_s, name}, {u"id"_s, id}, {u"sprintSupportEnabled"_s, sprintSupportEnabled}};
}

QList<BoardRow> recentRows(const QList<models::board_list::Items> &items, const QList<BoardRow> &allBoards)
{
    QList<BoardRow> out;
    for (const auto &item : items) {
        const QString label = item.label.value_or(QString());
        if (label == u"View all boards"_s)
            continue;
        bool ok = false;
        const qint64 id = item.id.isEmpty() ? 0 : item.id.toLongLong(&ok);
        if (!item.id.isEmpty() && !ok)
            continue;
        BoardRow row{label, id, false};
        for (const BoardRow &board : allBoards) {
            if (board.name == label) {
                row.sprintSupportEnabled = board.sprintSupportEnabled;
                break;
            }
        }
        out.append(row);
    }
    return out;
}

BoardListBloc::BoardListBloc(QObject *parent) : Bloc(BoardListInitial{}, parent)
{
    on<RequestBoardList>(&BoardListBloc::onRequest);
    on<SearchBoardList>(&BoardListBloc::onSearch);
    publishInitial();
}

QCoro::Task<> BoardListBloc::onRequest(RequestBoardList, Emit emitter)
{
    emitter(BoardListInitial{});
    emitter(BoardListLoading{});
    auto self = guard(this);
    network::JiraRepositories repositories;
    try {
        auto request = repositories.getBoardsPage();
        const auto page = co_await std::move(request);
        if (!self)
            co_return;
        setUnreadable(json::skippedNames(page.skipped));
        const QList<models::board_list::Views> views = page.views.value_or(QList<models::board_list::Views>{});
        QList<BoardRow> rows;
        for (const auto &v : views)
            rows.append(BoardRow{v.name.value_or(QString()), v.id.value_or(0), v.sprintSupportEnabled.value_or(false)});
        m_allBoards = rows;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCInfo(lcBoardList) << "the boards could not be read:" << e.what();
        // The failure stays on screen: it is not an empty list.
        emitter(BoardListError{network::failureWords(QString::fromUtf8(e.what()))});
        co_return;
    }
    try {
        auto request = repositories.getRecentBoards();
        const auto items = co_await std::move(request);
        if (!self)
            co_return;
        m_recentBoards = recentRows(items, m_allBoards);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCInfo(lcBoardList) << "the recent boards could not be read:" << e.what();
        m_recentBoards.clear();
    }
    emitter(BoardListLoaded{m_allBoards, m_recentBoards});
}

QCoro::Task<> BoardListBloc::onSearch(SearchBoardList event, Emit emitter)
{
    emitter(BoardListLoading{});
    if (event.query.isEmpty()) {
        emitter(AllBoardListFiltered{m_allBoards, m_recentBoards});
        co_return;
    }
    const QString q = event.query.toLower();
    QList<BoardRow> matches;
    for (const BoardRow &b : std::as_const(m_allBoards))
        if (b.name.toLower().contains(q))
            matches.append(b);
    emitter(BoardListFiltered{matches});
    co_return;
}

void BoardListBloc::openBoard(qint64 boardId, const QString &name, bool sprintSupportEnabled)
{
    local_data::RecentlyViewed row;
    row.currentClickTimesStamp = QDateTime::currentMSecsSinceEpoch();
    row.itemURL = QString::number(boardId);
    row.itemKeys = QString::number(boardId);
    row.itemType = u"board"_s;
    row.itemName = name;
    row.userID = AppBlocValues::currentUserId();
    row.sprintSupportEnabled = sprintSupportEnabled;
    AppBloc::addRecentItemToDatabase(row);
    board::BoardHomePages().saveAsHomePage(boardId, name, sprintSupportEnabled);
    BlocRegistry::instance()->homeScreenBloc()->setHomeScreen(
        board::BoardHomePages::boardPage(boardId, name, sprintSupportEnabled).toMap());
}

void BoardListBloc::saveAsHomePage()
{
    local_data::HomePageItem item;
    item.userId = AppBlocValues::currentUserId();
    item.homePageId = kind();
    item.homePageTitle = kind();
    runDetached(AppBloc::setHomePageSelection(item), u"storing the home page"_s);
}

void BoardListBloc::registerPages()
{
    home::HomePageBuilder::registerKind(kind(), [](const home::HomePageBuilder::Values &) {
        home::HomePage page;
        page.kind = kind();
        page.source = QUrl(u"qrc:/Orvane/screens/board_list_screen/view/BoardsScreen.qml"_s);
        page.key = kind();
        return page;
    });
}

QVariantMap BoardListBloc::toMap(const BoardListState &state) const
{
    const auto rows = [](const QList<BoardRow> &list) {
        QVariantList out;
        for (const BoardRow &r : list)
            out.append(r.toMap());
        return out;
    };
    if (std::holds_alternative<BoardListInitial>(state))
        return {{u"kind"_s, u"BoardListInitial"_s}};
    if (std::holds_alternative<BoardListLoading>(state))
        return {{u"kind"_s, u"BoardListLoading"_s}};
    if (std::holds_alternative<BoardListError>(state))
        return {{u"kind"_s, u"BoardListError"_s}, {u"message"_s, std::get<BoardListError>(state).message}};
    if (const auto *s = std::get_if<BoardListFiltered>(&state))
        return {{u"kind"_s, u"BoardListFiltered"_s}, {u"boards"_s, rows(s->boards)}};
    if (const auto *s = std::get_if<AllBoardListFiltered>(&state))
        return {{u"kind"_s, u"AllBoardListFiltered"_s},
                {u"allBoards"_s, rows(s->allBoards)},
                {u"recentBoards"_s, rows(s->recentBoards)}};
    const auto &s = std::get<BoardListLoaded>(state);
    return {{u"kind"_s, u"BoardListLoaded"_s}, {u"allBoards"_s, rows(s.allBoards)}, {u"recentBoards"_s, rows(s.recentBoards)}};
}

} // namespace orvane::board_list

#include "moc_board_list_bloc.cpp"

template class orvane::bloc::Bloc<orvane::board_list::BoardListBloc::EventType, orvane::board_list::BoardListBloc::StateType>;
