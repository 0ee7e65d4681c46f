#pragma once

// The app-wide board list: all boards of the site and the boards the user
// viewed recently there, a search of the boards by name, and opening a board
// (recent row, home page, the board screen in the home shell).

#include "app/core/bloc/bloc.h"
#include "app/network/board_responses/board_list_response.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::board_list {

// One row of the list.
struct BoardRow {
    QString name;
    qint64 id = 0;
    bool sprintSupportEnabled = false;
    QVariantMap toMap() const;
    friend bool operator==(const BoardRow &, const BoardRow &) = default;
};

struct RequestBoardList {};
struct SearchBoardList {
    QString query;
};
using BoardListEvent = std::variant<RequestBoardList, SearchBoardList>;

struct BoardListInitial {
    friend bool operator==(const BoardListInitial &, const BoardListInitial &) = default;
};
struct BoardListLoading {
    friend bool operator==(const BoardListLoading &, const BoardListLoading &) = default;
};
struct BoardListLoaded {
    QList<BoardRow> allBoards;
    QList<BoardRow> recentBoards;
    friend bool operator==(const BoardListLoaded &, const BoardListLoaded &) = default;
};
struct BoardListFiltered {
    QList<BoardRow> boards;
    friend bool operator==(const BoardListFiltered &, const BoardListFiltered &) = default;
};
struct AllBoardListFiltered {
    QList<BoardRow> allBoards;
    QList<BoardRow> recentBoards;
    friend bool operator==(const AllBoardListFiltered &, const AllBoardListFiltered &) = default;
};
struct BoardListError {
    QString message; // why the boards could not be read, in words
    friend bool operator==(const BoardListError &, const BoardListError &) = default;
};
using BoardListState =
    std::variant<BoardListInitial, BoardListLoading, BoardListLoaded, BoardListFiltered, AllBoardListFiltered, BoardListError>;

// The recent rows of the menu's items: "View all boards" left out, the id
// read as a number (items whose id is not a number are left out: they cannot
// be opened), the sprint flag of the first board of that name (none: false).
QList<BoardRow> recentRows(const QList<models::board_list::Items> &items, const QList<BoardRow> &allBoards);

class BoardListBloc : public bloc::Bloc<BoardListEvent, BoardListState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("BoardListBloc comes from the bloc registry")
    // The names of the items of the last loaded list that could not be read
    // and were left out (shown in one line under the list).
    Q_PROPERTY(QStringList unreadable READ unreadable NOTIFY unreadableChanged)
public:
    explicit BoardListBloc(QObject *parent = nullptr);
    QStringList unreadable() const { return m_unreadable; }

    Q_INVOKABLE void requestBoardList() { add(RequestBoardList{}); }
    Q_INVOKABLE void searchBoardList(const QString &query) { add(SearchBoardList{query}); }
    // Opens a board: the recent row, the home page and the board screen.
    Q_INVOKABLE void openBoard(qint64 boardId, const QString &name, bool sprintSupportEnabled);
    // Stores "boards" as the user's home page (the screen's start).
    Q_INVOKABLE void saveAsHomePage();

    static QString kind() { return QStringLiteral("boards"); }
    // Registers "boards" with the home shell (at start-up).
    static void registerPages();

Q_SIGNALS:
    void unreadableChanged();

protected:
    QVariantMap toMap(const BoardListState &state) const override;

private:
    using Emit = bloc::Emitter<BoardListState>;
    QCoro::Task<> onRequest(RequestBoardList event, Emit emitter);
    QCoro::Task<> onSearch(SearchBoardList event, Emit emitter);

    QList<BoardRow> m_allBoards;
    QList<BoardRow> m_recentBoards;
    QStringList m_unreadable;
    void setUnreadable(const QStringList &names)
    {
        if (names == m_unreadable)
            return;
        m_unreadable = names;
        Q_EMIT unreadableChanged();
    }
};

} // namespace orvane::board_list

extern template class orvane::bloc::Bloc<orvane::board_list::BoardListBloc::EventType, orvane::board_list::BoardListBloc::StateType>;
