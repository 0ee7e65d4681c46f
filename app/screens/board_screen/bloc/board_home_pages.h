#pragma once

// The board screen as a page of the home shell: its kind "SingleBoard", the
// page value it is built from (board id, title, sprint support), storing it as
// the user's home page, and the pages its back and backlog buttons lead to.

#include "app/screens/home_screen/bloc/home_page.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::board {

class BoardHomePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static QString kind() { return QStringLiteral("SingleBoard"); }
    static QUrl screen();
    // Registers "SingleBoard" with the home shell (at start-up).
    static void registerPages();
    static home::HomePage boardPage(qint64 boardId, const QString &title, bool sprintSupportEnabled);

    // The page map for setHomeScreen.
    Q_INVOKABLE QVariantMap page(qint64 boardId, const QString &title, bool sprintSupportEnabled) const
    {
        return boardPage(boardId, title, sprintSupportEnabled).toMap();
    }
    // The registered page of another kind ("boards", "SingleBacklog"), or an
    // empty map when no area registered it.
    Q_INVOKABLE QVariantMap otherPage(const QString &kind, qint64 boardId, const QString &title,
                                      bool sprintSupportEnabled) const;
    // Stores the board as the user's home page.
    Q_INVOKABLE void saveAsHomePage(qint64 boardId, const QString &title, bool sprintSupportEnabled) const;
};

} // namespace orvane::board
