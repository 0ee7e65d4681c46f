#include "app/screens/board_screen/bloc/board_home_pages.h"

#include "app/local_data/shared_preference_wrapper.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBoard)

using namespace Qt::Literals::StringLiterals;

namespace orvane::board {

QUrl BoardHomePages::screen() { return QUrl(u"qrc:/Orvane/screens/board_screen/view/BoardViewScreen.qml"_s); }

home::HomePage BoardHomePages::boardPage(qint64 boardId, const QString &title, bool sprintSupportEnabled)
{
    home::HomePage page;
    page.kind = kind();
    page.source = screen();
    page.properties = {{u"boardId"_s, boardId}, {u"title"_s, title}, {u"sprintSupportEnabled"_s, sprintSupportEnabled}};
    page.key = kind() + u":"_s + QString::number(boardId);
    return page;
}

void BoardHomePages::registerPages()
{
    home::HomePageBuilder::registerKind(kind(), [](const home::HomePageBuilder::Values &values) {
        return boardPage(values.boardId, values.title, values.sprintSupportEnabled);
    });
}

QVariantMap BoardHomePages::otherPage(const QString &kind, qint64 boardId, const QString &title,
                                      bool sprintSupportEnabled) const
{
    home::HomePageBuilder::Values values;
    values.homePageSelection = kind;
    values.boardId = boardId;
    values.title = title;
    values.sprintSupportEnabled = sprintSupportEnabled;
    try {
        if (const auto page = home::HomePageBuilder::build(kind, values))
            return page->toMap();
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the page" << kind << "could not be built:" << e.what();
    }
    return {};
}

void BoardHomePages::saveAsHomePage(qint64 boardId, const QString &title, bool sprintSupportEnabled) const
{
    local_data::HomePageSelectionArgs args;
    args.title = title;
    args.sprintSupportEnabled = sprintSupportEnabled;
    args.boardId = boardId;
    try {
        local_data::SharedPreferenceWrapper::setHomePageSelections(kind(), args);
    } catch (const std::exception &e) {
        qCWarning(lcBoard) << "the board was not stored as the home page:" << e.what();
    }
}

} // namespace orvane::board

#include "moc_board_home_pages.cpp"
