#include "tests/e2e/support/home_steps.h"


#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

namespace {

QQuickItem *titleIn(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return nullptr;
    // The board page names its title "boardsTitle"; the other pages "<page>TitleTap".
    const QString name = item->objectName();
    if ((name.endsWith(u"TitleTap"_s) || name == u"boardsTitle"_s) && item->isEnabled())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = titleIn(child))
            return found;
    return nullptr;
}

QQuickItem *rootOf(const E2eDriver &driver)
{
    QQuickItem *any = driver.find(u"homeScreen"_s);
    if (!any)
        any = driver.find(u"appHome"_s);
    if (!any)
        return nullptr;
    return any->window() ? any->window()->contentItem() : nullptr;
}

// A click at the centre of an item that has no name of its own to click by.
void clickItem(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// The first of the names that is shown: the rail's on a wide window, the bottom bar's on a narrow one.
QString shownOf(const E2eDriver &driver, const QString &wide, const QString &narrow)
{
    QString shown;
    driver.waitUntil([&] {
        shown = driver.find(wide) ? wide : driver.find(narrow) ? narrow : QString();
        return !shown.isEmpty();
    }, 15000);
    if (shown.isEmpty())
        throw std::runtime_error(QString(u"neither "_s + wide + u" nor "_s + narrow + u" is shown"_s).toStdString());
    return shown;
}

// Waits for a row of a list page; a PNG of the page named after the row when it never shows.
void waitForRow(E2eDriver &driver, const QString &row)
{
    if (driver.waitUntil([&] { return driver.find(row) != nullptr; }, 20000))
        return;
    driver.saveScreenshot(u"no_"_s + row);
    throw std::runtime_error(QString(u"no row "_s + row + u" is shown"_s).toStdString());
}

} // namespace

QQuickItem *homeSheetTitle(const E2eDriver &driver) { return titleIn(rootOf(driver)); }

void chooseQuickAction(E2eDriver &driver, const QString &row)
{
    QQuickItem *title = nullptr;
    driver.waitUntil([&] { return (title = homeSheetTitle(driver)) != nullptr; }, 20000);
    if (!title) {
        driver.saveScreenshot(u"no_home_sheet_title"_s);
        throw std::runtime_error("no page title that opens the quick-actions sheet is shown");
    }
    // At the title's place once it has stopped moving (a home page being laid out anew).
    driver.click(title->objectName());
    // The rows are made again when the recent issues and items come from the
    // database, every row in a new place: a tap before that lands on
    // whatever row takes the place (or on none), so it waits for them.
    waitForQuickActionRows(driver);
    driver.waitFor(row, 10000);
    driver.scrollIntoView(row);
    driver.click(row);
    if (!driver.waitGone(u"quickActionsSheet"_s, 10000))
        throw std::runtime_error(QString(u"the quick-actions sheet stayed open after "_s + row).toStdString());
}

QQuickItem *waitForQuickActionRows(E2eDriver &driver)
{
    QQuickItem *sheet = driver.waitFor(u"quickActionsSheet"_s, 10000);
    QPointer<QObject> model = sheet->findChild<QObject *>(u"quickActionsModel"_s);
    if (!model)
        throw std::runtime_error("the quick-actions sheet holds no rows model");
    if (!driver.waitUntil([&] { return !model || !model->property("loading").toBool(); }, 20000)) {
        driver.saveScreenshot(u"quick_actions_still_loading"_s);
        throw std::runtime_error("the quick-actions sheet's rows did not load");
    }
    // They are made anew too whenever a recent issue or item is stored (the
    // home page's first issue, loading beside the list, stores one), each row
    // in a new place: a tap waits until they have kept still for a moment.
    if (auto *rows = qobject_cast<QAbstractItemModel *>(model.data())) {
        QElapsedTimer still;
        still.start();
        const auto reset = QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { still.restart(); });
        driver.waitUntil([&] { return still.elapsed() > 800; }, 10000);
        QObject::disconnect(reset);
    }
    return driver.waitFor(u"quickActionsSheet"_s, 10000);
}

void openProjectByTaps(E2eDriver &driver, const QString &key)
{
    chooseQuickAction(driver, u"quickActionsPage_projects"_s);
    const QString row = u"projectRow_"_s + key;
    driver.waitFor(u"projectScreen"_s, 20000);
    waitForRow(driver, row);
    driver.scrollIntoView(row);
    driver.click(row);
}

void openBoardByTaps(E2eDriver &driver, qint64 boardId)
{
    chooseQuickAction(driver, u"quickActionsPage_boards"_s);
    const QString row = u"boardRow_"_s + QString::number(boardId);
    driver.waitFor(u"boardsScreen"_s, 20000);
    waitForRow(driver, row);
    driver.scrollIntoView(row);
    driver.click(row);
}

void reopenStoredHomePageByTaps(E2eDriver &driver)
{
    driver.click(shownOf(driver, u"railSettings"_s, u"bottomBarSettings"_s));
    driver.waitFor(u"homeSettingsRow"_s, 20000);
    driver.scrollIntoView(u"homeSettingsRow"_s);
    driver.click(u"homeSettingsRow"_s);
    QQuickItem *page = driver.waitFor(u"homePageSettings"_s, 10000);
    auto *back = page->findChild<QQuickItem *>(u"backButton"_s);
    if (!back || !driver.waitUntil([&] { return back->isVisible() && back->isEnabled(); }, 5000))
        throw std::runtime_error("the home settings page shows no back arrow");
    clickItem(back);
    if (!driver.waitGone(u"homePageSettings"_s, 10000))
        throw std::runtime_error("the home settings page stayed after its back arrow");
    driver.click(shownOf(driver, u"railHome"_s, u"bottomBarHome"_s));
}

} // namespace orvane::e2e
