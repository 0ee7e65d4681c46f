#include "app/screens/backlog_screen/bloc/backlog_home_pages.h"

#include "app/local_data/shared_preference_wrapper.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBacklog)

using namespace Qt::Literals::StringLiterals;

namespace orvane::backlog {

QUrl BacklogHomePages::screen() { return QUrl(u"qrc:/Orvane/screens/backlog_screen/view/BacklogViewScreen.qml"_s); }

home::HomePage BacklogHomePages::backlogPage(qint64 boardId, const QString &title)
{
    home::HomePage page;
    page.kind = kind();
    page.source = screen();
    page.properties = {{u"boardId"_s, boardId}, {u"title"_s, title}};
    page.key = kind() + u":"_s + QString::number(boardId);
    return page;
}

void BacklogHomePages::registerPages()
{
    home::HomePageBuilder::registerKind(kind(), [](const home::HomePageBuilder::Values &values) {
        return backlogPage(values.boardId, values.title);
    });
}

void BacklogHomePages::saveAsHomePage(qint64 boardId, const QString &title) const
{
    local_data::HomePageSelectionArgs args;
    args.title = title;
    args.boardId = boardId;
    try {
        local_data::SharedPreferenceWrapper::setHomePageSelections(kind(), args);
    } catch (const std::exception &e) {
        qCWarning(lcBacklog) << "the backlog was not stored as the home page:" << e.what();
    }
}

} // namespace orvane::backlog

#include "moc_backlog_home_pages.cpp"
