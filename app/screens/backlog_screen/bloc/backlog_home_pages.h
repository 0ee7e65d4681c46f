#pragma once

// The backlog as a page of the home shell: its kind "SingleBacklog", the page
// value (board id and title) and storing it as the user's home page.

#include "app/screens/home_screen/bloc/home_page.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::backlog {

class BacklogHomePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static QString kind() { return QStringLiteral("SingleBacklog"); }
    static QUrl screen();
    static void registerPages();
    static home::HomePage backlogPage(qint64 boardId, const QString &title);

    Q_INVOKABLE QVariantMap page(qint64 boardId, const QString &title) const
    {
        return backlogPage(boardId, title).toMap();
    }
    Q_INVOKABLE void saveAsHomePage(qint64 boardId, const QString &title) const;
};

} // namespace orvane::backlog
