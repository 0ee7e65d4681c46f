#include "tests/e2e/support/issue_steps.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

namespace {

const QString kContainText = u"textInputField_Key, summary or description"_s;

// Waits until the item keeps its place and size for a moment (a form laid out anew).
void settle(E2eDriver &d, const QString &name)
{
    QRectF last;
    int still = 0;
    d.waitUntil([&] {
        QQuickItem *item = d.find(name);
        const QRectF now = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        still = (item && now == last) ? still + 1 : 0;
        last = now;
        return still >= 20;
    }, 5000);
}

// The home list's card of the issue, once the list has shown what it holds;
// false when the list does not hold it.
bool homeListShows(E2eDriver &d, const QString &key, int ms)
{
    const QString card = u"issueCardTap_"_s + key;
    d.waitUntil([&] {
        return d.find(card) || d.find(u"issueList"_s) || d.find(u"issueListEmpty"_s) || d.find(u"issueListError"_s);
    }, ms);
    if (d.find(card))
        return true;
    // The cards come in with the list: give them a moment after it shows.
    return d.find(u"issueList"_s) && d.waitUntil([&] { return d.find(card) != nullptr; }, 1500);
}

void searchByKey(E2eDriver &d, const QString &key, int ms)
{
    d.click(d.find(u"kestronaBottomBar"_s) ? u"bottomBarSearch"_s : u"railSearch"_s);
    d.waitFor(u"advancedSearchTab0"_s, ms);
    d.click(u"advancedSearchTab0"_s);
    // The form is made once the site's projects, types and statuses are in.
    d.waitFor(u"multiBoxSelect_project"_s, ms);
    d.waitFor(kContainText, ms);
    settle(d, kContainText);
    // A key searched before stays in the field: it is emptied first.
    d.typeText(kContainText, QString());
    QQuickItem *field = d.find(kContainText);
    QTest::keyClick(field->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field->window(), Qt::Key_Backspace);
    d.typeText(kContainText, key);
    d.click(u"advancedSearchButton"_s);
}

} // namespace

bool issueViewShows(E2eDriver &d, const QString &key)
{
    QQuickItem *title = d.find(u"issueTitle"_s);
    if (!d.find(u"issueDetailsScreen"_s) || !title || d.text(u"issueTitle"_s) != key)
        return false;
    // Beside a list the issue view is made anew for the tapped issue a frame
    // after the tap, and the view it replaces takes the issue's key meanwhile:
    // a press on that one is lost with it.
    // (The pane names the issue it was made for by its id and key: "10000|DEMO-1".)
    QQuickItem *pane = d.find(u"twoPaneDetailsView"_s);
    if (!pane || pane->property("builtKey").toString().section(u'|', 1) == key)
        return true;
    for (QQuickItem *up = title; up; up = up->parentItem())
        if (up == pane)
            return false;
    return true; // a view of its own, over the panes
}

void openIssueByTaps(E2eDriver &d, const QString &key, int ms)
{
    d.waitFor(u"homeScreen"_s, ms);
    const QString card = u"issueCardTap_"_s + key;
    // The home tab's list, when it is the tab shown; else the search tab.
    bool tapped = false;
    // A list made anew (the window resized, the list read again) takes its
    // cards away for a moment: the card is looked up again then.
    for (int attempt = 0; attempt < 3 && !tapped && d.find(u"homeTab"_s) && homeListShows(d, key, ms); ++attempt) {
        try {
            d.scrollIntoView(card);
            d.click(card);
            tapped = true;
        } catch (const std::runtime_error &) {
            if (attempt == 2)
                throw;
            // The list is made anew: its cards come back with it.
            d.waitUntil([&] { return d.find(card) != nullptr; }, ms);
        }
    }
    if (!tapped)
        searchByKey(d, key, ms);
    if (!d.waitUntil([&] { return issueViewShows(d, key); }, ms))
        throw std::runtime_error("the issue view does not show " + key.toStdString());
    d.waitFor(u"sectionList"_s, ms);
}

void tapIssueAction(E2eDriver &d, const QString &title)
{
    // The button shows once the issue is loaded; the menu opens on its press,
    // under the pointer: the release comes once the menu shows, a moment
    // later, as a person's does, so it does not land on an entry.
    d.waitFor(u"detailsSpeedDialButton"_s, 20000);
    const QPoint at = d.centreOf(u"detailsSpeedDialButton"_s).toPoint();
    QQuickWindow *window = d.find(u"detailsSpeedDialButton"_s)->window();
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    d.waitUntil([&] { return d.find(u"actionMenuEntry0"_s) != nullptr; }, 5000);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at, 50);
    d.waitFor(u"actionMenuEntry0"_s);
    QString entry;
    d.waitUntil([&] {
        for (int i = 0; i < 40 && entry.isEmpty(); ++i) {
            const QString name = u"actionMenuTitle%1"_s.arg(i);
            if (d.find(name) && d.text(name) == title)
                entry = u"actionMenuEntry%1"_s.arg(i);
        }
        return !entry.isEmpty();
    }, 3000);
    if (entry.isEmpty())
        throw std::runtime_error("the issue's actions menu offers no \"" + title.toStdString() + "\"");
    d.scrollIntoView(entry);
    d.click(entry);
    d.waitGone(u"actionMenuEntry0"_s, 5000);
}

void closeIssue(E2eDriver &d, int ms)
{
    d.click(u"backButton"_s);
    if (!d.waitGone(u"issueDetailsScreen"_s, ms)) {
        d.saveScreenshot(u"issue_view_not_closed"_s);
        throw std::runtime_error("the issue view stays after its back arrow");
    }
}

void showIssueTab(E2eDriver &d, int tab)
{
    const QString header = u"tab%1"_s.arg(tab);
    d.waitFor(header, 20000);
    d.click(header);
    d.waitUntil([&] {
        QQuickItem *view = d.find(u"issueDetailsScreen"_s);
        return view && view->property("currentTab").toInt() == tab;
    }, 5000);
}

} // namespace orvane::e2e
