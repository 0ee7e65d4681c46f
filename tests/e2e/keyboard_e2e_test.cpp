// Signing in by keys alone, on both shapes: Tab to the site's address, typed,
// Enter; the credentials typed, Enter after each; the home shell opens and
// its calls carry the credential. The home shell and an issue by keys alone: Tab walks to the
// list's refresh (with the focus ring drawn around it) and Enter sends the
// search again; Tab reaches an issue's card and Enter opens it; Tab reaches
// the comments tab and the composer, Tab leaves the editor instead of typing
// a tab, and Control+Enter sends the comment as the send button does. A
// card's status chip, reached by Tab and pressed by Enter, opens the
// transitions, which take the focus: the arrows pick one, Enter applies it,
// the site holds the new status, and the focus is back on the chip. The issue
// pane is walked in reading order: the header's actions left to right, then
// the sections; the tab not shown is not walked. A board
// reached by keys: a card's more button opens its menu, the arrows and Enter
// move the card to the bottom of its column. The History page, opened from
// the issue's actions by keys, is walked top to bottom by Tab, each change in
// sight. On the first start the arrows walk the issue list at once. An idea's effort on the Cloud
// site's Product Discovery table, opened by Tab and Enter, set by Home, Page
// Up and the arrows, and saved by Done as a whole number.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/layouts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

int searches(DemoSite &site)
{
    int count = 0;
    for (const auto &r : site.jira().requests())
        count += r.path.endsWith(u"/search"_s) || r.path.endsWith(u"/search/jql"_s);
    return count;
}

// The first visible item under `root` whose objectName starts with `prefix`.
QQuickItem *visibleNamed(QQuickItem *root, const QString &prefix)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName().startsWith(prefix))
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = visibleNamed(child, prefix))
            return found;
    return nullptr;
}

// The item with the focus or the nearest of its parents whose objectName
// starts with `prefix`, or null.
QQuickItem *focusedNamed(QQuickView *view, const QString &prefix)
{
    for (QQuickItem *item = view->activeFocusItem(); item; item = item->parentItem())
        if (item->objectName().startsWith(prefix))
            return item;
    return nullptr;
}

bool focusInside(QQuickView *view, const QString &objectName)
{
    const QQuickItem *item = focusedNamed(view, objectName);
    return item && item->objectName() == objectName;
}

// Presses Tab until the focus is on an item whose objectName starts with
// `prefix` (the first card of a list, whatever its key); throws when it
// does not get there.
QQuickItem *tabToPrefix(E2eDriver &d, QQuickView *view, const QString &prefix, int maxPresses = 60)
{
    for (int press = 0; press <= maxPresses; ++press) {
        if (QQuickItem *item = focusedNamed(view, prefix))
            return item;
        d.pressKey(Qt::Key_Tab);
    }
    d.saveScreenshot(u"tab-to-"_s + prefix);
    throw std::runtime_error("Tab did not reach an item named " + prefix.toStdString() + "...");
}

// The visible descendant of `root` named `name`, or null.
QQuickItem *childNamed(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = childNamed(child, name))
            return found;
    return nullptr;
}

// The names of the item's named parents, the nearest first (for a failure's
// message: where the focus is).
std::string scopeOf(const QQuickItem *item)
{
    QStringList names;
    for (item = item ? item->parentItem() : nullptr; item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            names << item->objectName();
    return names.join(u" < "_s).toStdString();
}

// Opens the actions menu of the issue view shown by Tab and Enter and picks
// the entry titled `title` by the arrows and Enter.
void pickIssueActionByKeys(E2eDriver &d, QQuickView *view, const QString &title)
{
    d.waitFor(u"detailsSpeedDialButton"_s, 20000);
    d.tabUntil(u"detailsSpeedDialButton"_s);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"actionMenuEntry0"_s, 5000);
    if (!d.waitUntil([&] { return focusInside(view, u"actionMenuEntry0"_s); }, 5000))
        throw std::runtime_error("the actions menu did not take the focus");
    for (int i = 0; i < 40; ++i) {
        const QString name = u"actionMenuTitle%1"_s.arg(i);
        if (d.find(name) && d.text(name) == title && focusInside(view, u"actionMenuEntry%1"_s.arg(i))) {
            d.pressKey(Qt::Key_Return);
            return;
        }
        d.pressKey(Qt::Key_Down);
    }
    d.saveScreenshot(u"no-action"_s);
    throw std::runtime_error("the actions menu has no entry " + title.toStdString());
}

// The nearest list or page around `item` that scrolls.
QQuickItem *flickableAround(QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
        if (up->inherits("QQuickFlickable"))
            return up;
    return nullptr;
}

// Tab from the focus now until `rows` items named with `prefix` were reached
// (or `maxPresses` ran out): each lies below the one reached before, in its
// list's content, and whole inside the list's view (as much of it as the view
// can hold), with the focus ring on the focused control. Returns the rows in
// the order reached.
QList<QQuickItem *> tabThroughRows(E2eDriver &d, QQuickView *view, const QString &prefix, int rows,
                                   int maxPresses = 120)
{
    QList<QQuickItem *> reached;
    qreal last = -1;
    for (int press = 0; press < maxPresses && reached.size() < rows; ++press) {
        d.pressKey(Qt::Key_Tab);
        QQuickItem *row = focusedNamed(view, prefix);
        if (!row || reached.contains(row))
            continue;
        reached.append(row);
        const std::string name = row->objectName().toStdString();
        QQuickItem *list = flickableAround(row);
        if (!list) {
            ADD_FAILURE() << name << " lies in no list";
            continue;
        }
        auto *content = list->property("contentItem").value<QQuickItem *>();
        const qreal top = row->mapToItem(content, QPointF(0, 0)).y();
        EXPECT_GT(top, last) << name << " lies below the row reached before";
        last = top;
        const QRectF shown = row->mapRectToItem(list, QRectF(0, 0, row->width(), qMin(row->height(), list->height())));
        EXPECT_GE(shown.top(), -1) << name << " is above the list's view";
        EXPECT_LE(shown.bottom(), list->height() + 1) << name << " is below the list's view";
        QQuickItem *ring = d.waitFor(u"focusRing"_s, 5000)->property("target").value<QQuickItem *>();
        EXPECT_EQ(ring, view->activeFocusItem()) << "the ring is on the focus in " << name;
    }
    return reached;
}

class KeyboardE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        if (cloud())
            profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    bool cloud() const { return GetParam() == DemoShape::Cloud; }
    QString api() const { return cloud() ? u"/rest/api/3"_s : u"/rest/api/2"_s; }

    E2eDriver &startSignedIn()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1280, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        // The list's first page is there before Tab looks for its cards.
        EXPECT_TRUE(d.waitUntil([&] { return visibleNamed(app.view()->contentItem(), u"issueCard_"_s) != nullptr; }, 30000));
        return d;
    }

    // Types with key events into the item with the focus.
    void typeKeys(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(app.view(), c.toLatin1());
    }

    // Sends a call to the site as another client would (not through the app);
    // the HTTP status of its answer (0 when none came within ten seconds).
    int sendToSite(const QByteArray &verb, const QString &path, const QJsonObject &body)
    {
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(site.url() + path)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        QNetworkReply *reply = network.sendCustomRequest(request, verb, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        lastAnswer = reply->isFinished() ? reply->readAll() : QByteArray();
        reply->deleteLater();
        return status;
    }

    QQuickItem *ringTarget(E2eDriver &d) const
    {
        return d.waitFor(u"focusRing"_s, 5000)->property("target").value<QQuickItem *>();
    }

    void closeEachDialogAndSheetOfTheIssueViewByEscape(WindowLayout layout);


    QByteArray lastAnswer;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(KeyboardE2eTest, signInWithKeysOnly)
{
    const DemoCredentials c = demoCredentials();
    app.start();
    app.view()->resize(1280, 820);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"validateUrlScreen"_s);
    d.tabUntil(u"validateUrl.urlField"_s);
    typeKeys(site.url());
    d.pressKey(Qt::Key_Return);
    d.waitForScreen(u"generateTokenScreen"_s, 20000);

    d.tabUntil(u"generateToken.emailField"_s);
    typeKeys(cloud() ? c.cloudEmail : c.dataCenterUser);
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] { return focusInside(app.view(), u"generateToken.tokenField"_s); }, 5000))
        << "Enter goes on to the token";
    typeKeys(cloud() ? c.cloudApiToken : c.dataCenterToken);
    d.saveScreenshot(u"credentials-typed"_s);
    d.pressKey(Qt::Key_Return);

    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"greetingScreen"_s) || d.find(u"homeScreen"_s); }, 30000));
    if (d.find(u"greetingScreen"_s)) {
        d.tabUntil(u"greeting.skipButton"_s);
        d.pressKey(Qt::Key_Return);
    }
    d.waitForScreen(u"homeScreen"_s, 20000);
    const QString expected = cloud() ? u"Basic "_s + QString::fromLatin1((c.cloudEmail + u':' + c.cloudApiToken).toUtf8().toBase64())
                                     : u"Bearer "_s + c.dataCenterToken;
    bool signedIn = false;
    for (const auto &r : site.jira().requests()) {
        const auto header = r.header(u"authorization"_s);
        if (header && r.path.startsWith(u"/rest/api/"_s)) {
            EXPECT_EQ(*header, expected) << r.path.toStdString();
            signedIn = true;
        }
    }
    EXPECT_TRUE(signedIn) << "no call of the signed-in account";
}

TEST_P(KeyboardE2eTest, refreshOpenAnIssueAndCommentWithKeysOnly)
{
    E2eDriver &d = startSignedIn();
    tabToPrefix(d, app.view(), u"issueCard_"_s);

    // The list's refresh, reached by Tab and pressed by Enter: the search goes out again.
    ASSERT_TRUE(d.waitUntil([&] { return searches(site) >= 1; }, 15000));
    const int before = searches(site);
    QQuickItem *refresh = d.tabUntil(u"issueListRefresh"_s);
    EXPECT_EQ(ringTarget(d), refresh);
    d.saveScreenshot(u"refresh-focused"_s);
    d.pressKey(Qt::Key_Return);
    EXPECT_TRUE(d.waitUntil([&] { return searches(site) > before; }, 15000));
    ASSERT_TRUE(d.waitUntil([&] { return visibleNamed(app.view()->contentItem(), u"issueCard_"_s) != nullptr; }, 30000));

    // The first card, reached by Tab; Enter opens the issue.
    QQuickItem *card = tabToPrefix(d, app.view(), u"issueCard_"_s);
    EXPECT_EQ(ringTarget(d), card);
    // The arrows move to the next card and back.
    const bool last = card->property("index").toInt() + 1 >= d.property(u"issueList"_s, "count").toInt();
    d.pressKey(last ? Qt::Key_Up : Qt::Key_Down);
    const QQuickItem *other = app.view()->activeFocusItem();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->objectName().startsWith(u"issueCard_"_s) && other != card) << other->objectName().toStdString();
    d.pressKey(last ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(app.view()->activeFocusItem(), card);
    const QString key = card->objectName().mid(QStringLiteral("issueCard_").size());
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] {
        return issueViewShows(d, key);
    }, 30000));

    // The comments tab by Tab and Enter, then the composer's editor.
    d.waitFor(u"tab1"_s, 20000);
    d.tabUntil(u"tab1"_s);
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *view = d.find(u"issueDetailsScreen"_s);
        return view && view->property("currentTab").toInt() == 1;
    }, 5000));
    d.waitFor(u"toolbarSend"_s, 15000);
    QQuickItem *edit = d.tabUntil(u"quillTextEdit"_s, 150);
    for (const char c : QByteArrayLiteral("Typed by keys."))
        if (c)
            QTest::keyClick(app.view(), c);
    ASSERT_TRUE(d.waitUntil([&] { return edit->property("text").toString().contains(u"Typed by keys."_s); }, 5000));

    // Tab leaves the editor without a tab character; Shift+Tab comes back.
    d.pressKey(Qt::Key_Tab);
    EXPECT_FALSE(focusInside(app.view(), u"quillTextEdit"_s));
    d.pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusInside(app.view(), u"quillTextEdit"_s));
    EXPECT_FALSE(edit->property("text").toString().contains(u'\t'));
    d.saveScreenshot(u"composer-typed"_s);

    // Control+Enter sends.
    d.pressKey(Qt::Key_Return, Qt::ControlModifier);
    QByteArray posted;
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path.endsWith(u"/issue/"_s + key + u"/comment"_s))
                posted = r.body;
        return !posted.isEmpty();
    }, 15000));
    EXPECT_TRUE(posted.contains("Typed by keys.")) << posted.toStdString();
    EXPECT_FALSE(posted.contains("\\t")) << posted.toStdString();
}

// Where Tab puts the focus inside `root`, from the focus now until it leaves
// `root` or comes round: for each press the names of the focused item and its
// parents up to `root`, innermost first, joined by "/". Each press lands on
// a control with the focus ring around it: none rests on a page or a view
// between two controls.
QStringList tabWalk(E2eDriver &d, QQuickView *view, const QString &root, int maxPresses = 120)
{
    QStringList names;
    const QQuickItem *first = view->activeFocusItem();
    for (int press = 0; press < maxPresses; ++press) {
        d.pressKey(Qt::Key_Tab);
        const QQuickItem *focus = view->activeFocusItem();
        if (!focus || focus == first || !focusedNamed(view, root))
            break;
        QStringList chain;
        for (const QQuickItem *item = focus; item && item->objectName() != root; item = item->parentItem())
            if (!item->objectName().isEmpty())
                chain.append(item->objectName());
        names.append(chain.join(u'/'));
        EXPECT_TRUE(focus->activeFocusOnTab()) << "Tab " << press + 1 << " put the focus on " << chain.join(u'/').toStdString()
                                               << ", which is no control";
        EXPECT_EQ(d.waitFor(u"focusRing"_s, 5000)->property("target").value<QQuickItem *>(), focus)
            << "no ring on " << chain.join(u'/').toStdString();
    }
    return names;
}

TEST_P(KeyboardE2eTest, theIssuePaneIsWalkedInReadingOrder)
{
    E2eDriver &d = startSignedIn();
    QQuickItem *card = tabToPrefix(d, app.view(), u"issueCard_"_s);
    const QString key = card->objectName().mid(QStringLiteral("issueCard_").size());
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 30000));
    d.waitFor(u"section_summary"_s, 20000);
    d.waitFor(u"detailsSpeedDialButton"_s, 20000);

    // The header's actions left to right, then the sections from the top; the
    // comments tab's controls are not walked while the details show.
    d.tabUntil(u"editButton"_s);
    const QStringList details = tabWalk(d, app.view(), u"issueDetailsScreen"_s);
    // The first press whose focus lies in an item named with `prefix`.
    const auto at = [](const QStringList &names, const QString &prefix) {
        for (qsizetype i = 0; i < names.size(); ++i)
            for (const QString &name : names.at(i).split(u'/'))
                if (name.startsWith(prefix))
                    return i;
        return qsizetype(-1);
    };
    const qsizetype refresh = at(details, u"refreshButton"_s);
    const qsizetype more = at(details, u"detailsSpeedDialButton"_s);
    const qsizetype section = at(details, u"section_"_s);
    EXPECT_GE(refresh, 0) << details.join(u' ').toStdString();
    EXPECT_GT(more, refresh) << details.join(u' ').toStdString();
    EXPECT_GT(section, more) << details.join(u' ').toStdString();
    EXPECT_EQ(at(details, u"commentsPage"_s), -1) << "the comments tab was walked on the details tab: "
                                                  << details.join(u' ').toStdString();

    // On the comments tab the sections are not walked and the composer is.
    d.tabUntil(u"tab1"_s);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"toolbarSend"_s, 15000);
    const QStringList comments = tabWalk(d, app.view(), u"issueDetailsScreen"_s);
    EXPECT_EQ(at(comments, u"detailsPage"_s), -1) << "the details tab was walked on the comments tab: "
                                                  << comments.join(u' ').toStdString();
    EXPECT_GE(at(comments, u"quillTextEdit"_s), 0) << comments.join(u' ').toStdString();

    // Round again to the tab and on: the page is entered at its top again,
    // not at the control of it that had the focus last.
    d.tabUntil(u"tab1"_s, 150);
    const QStringList again = tabWalk(d, app.view(), u"issueDetailsScreen"_s);
    EXPECT_EQ(again, comments) << again.join(u' ').toStdString();
}

TEST_P(KeyboardE2eTest, aCardsStatusChipTransitionsTheIssueByArrowsAndEnter)
{
    E2eDriver &d = startSignedIn();
    QQuickItem *card = tabToPrefix(d, app.view(), u"issueCard_"_s);
    const QString key = card->objectName().mid(QStringLiteral("issueCard_").size());
    QQuickItem *chip = d.tabUntil(u"issueStatusChip"_s);
    ASSERT_TRUE(chip->parentItem() && card->isAncestorOf(chip)) << "the chip of the first card comes after it";
    EXPECT_EQ(ringTarget(d), chip);
    d.pressKey(Qt::Key_Return);

    // The sheet takes the focus; the arrows walk the transitions.
    d.waitFor(u"transitionRow1"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return focusedNamed(app.view(), u"dialogFrame"_s) != nullptr; }, 5000))
        << "the sheet has the focus";
    d.tabUntil(u"transitionRow0"_s, 10);
    d.pressKey(Qt::Key_Down);
    ASSERT_TRUE(focusInside(app.view(), u"transitionRow1"_s));
    EXPECT_EQ(ringTarget(d), d.find(u"transitionRow1"_s));
    d.saveScreenshot(u"transition-focused"_s);
    // Tab stays inside the open sheet.
    for (int i = 0; i < 12; ++i) {
        d.pressKey(Qt::Key_Tab);
        EXPECT_TRUE(focusedNamed(app.view(), u"dialogFrame"_s)) << "Tab left the dialog";
    }
    d.tabUntil(u"transitionRow1"_s, 20);
    const QString target = d.text(u"transitionStatus1"_s);
    d.pressKey(Qt::Key_Return);

    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && r.path.endsWith(u"/issue/"_s + key + u"/transitions"_s))
                return true;
        return false;
    }, 15000));
    d.waitGone(u"transitionSheet"_s);
    const QJsonObject issue = site.read(api() + u"/issue/"_s + key).object();
    // The lozenge keeps its words together with no-break spaces.
    EXPECT_EQ(issue[u"fields"_s][u"status"_s][u"name"_s].toString().toUpper(),
              QString(target).replace(QChar(0x00A0), u' ').toUpper());
    // The focus is back on the chip that opened the sheet.
    EXPECT_TRUE(d.waitUntil([&] { return focusInside(app.view(), u"issueStatusChip"_s); }, 5000));
}

TEST_P(KeyboardE2eTest, aBoardCardMovesToTheBottomOfItsColumnThroughItsMenuByKeys)
{
    E2eDriver &d = startSignedIn();
    // The list's title opens the quick actions; Boards; the first board.
    d.tabUntil(u"issueListTitle"_s);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"quickActionsSheet"_s, 10000);
    d.tabUntil(u"quickActionsPage_boards"_s, 30);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"boardRow_1"_s, 20000);
    d.tabUntil(u"boardRow_1"_s);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"boardViewScreen"_s, 20000);
    const QString key = cloud() ? u"EX-1"_s : u"DEMO-1"_s;
    QQuickItem *card = d.waitFor(u"boardCard_"_s + key, 20000);
    d.saveScreenshot(u"board"_s);

    // The card by Tab, its more button next; Enter opens the menu, whose
    // first entry takes the focus.
    d.tabUntil(u"boardCard_"_s + key);
    QQuickItem *more = childNamed(card, u"cardMoreButton"_s);
    ASSERT_NE(more, nullptr);
    for (int i = 0; i < 10 && app.view()->activeFocusItem() != more; ++i)
        d.pressKey(Qt::Key_Tab);
    ASSERT_EQ(app.view()->activeFocusItem(), more);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"actionMenuEntry0"_s, 5000);
    ASSERT_TRUE(d.waitUntil([&] { return focusInside(app.view(), u"actionMenuEntry0"_s); }, 5000));
    EXPECT_EQ(ringTarget(d), d.find(u"actionMenuEntry0"_s));
    int bottom = -1;
    for (int i = 0; i < 40 && bottom < 0; ++i)
        if (d.find(u"actionMenuTitle%1"_s.arg(i)) && d.text(u"actionMenuTitle%1"_s.arg(i)) == u"Bottom of the Column"_s)
            bottom = i;
    ASSERT_GE(bottom, 0) << "the menu offers Bottom of the Column";
    for (int i = 0; i < bottom; ++i)
        d.pressKey(Qt::Key_Down);
    ASSERT_TRUE(focusInside(app.view(), u"actionMenuEntry%1"_s.arg(bottom)));
    d.saveScreenshot(u"card-menu-by-keys"_s);
    d.pressKey(Qt::Key_Return);

    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.path.endsWith(u"/rank"_s) && r.body.contains(key.toUtf8()))
                return true;
        return false;
    }, 15000)) << "the card's move was sent";
    d.waitGone(u"actionMenu"_s);
    // The site holds the card last of its column (In Progress, where the other card stood below it at the
    // start), and the board draws it there.
    const QString other = cloud() ? u"EX-4"_s : u"DEMO-4"_s;
    QStringList column;
    for (const QJsonValue &issue : site.read(u"/rest/greenhopper/1.0/xboard/work/allData.json?rapidViewId=1"_s)
                                       .object()[u"issuesData"_s][u"issues"_s].toArray())
        if (issue[u"statusId"_s].toString() == u"3"_s)
            column << issue[u"key"_s].toString();
    EXPECT_EQ(column, QStringList({other, key})) << "the site's order of the In Progress column";
    const auto top = [&](const QString &k) {
        QQuickItem *c = d.find(u"boardCard_"_s + k);
        return c ? c->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    EXPECT_TRUE(d.waitUntil([&] { return top(key) > top(other) && top(other) >= 0; }, 10000))
        << "the board draws " << key.toStdString() << " below " << other.toStdString() << " (" << top(key) << ", "
        << top(other) << ")";
    d.saveScreenshot(u"card-moved-to-the-bottom"_s);
    // The focus is back on the card's more button.
    EXPECT_TRUE(d.waitUntil([&] {
        QQuickItem *button = childNamed(d.find(u"boardCard_"_s + key), u"cardMoreButton"_s);
        return button && button->hasActiveFocus();
    }, 10000));
}

TEST_P(KeyboardE2eTest, onTheFirstStartTheArrowsWalkTheIssueListAtOnce)
{
    E2eDriver &d = startSignedIn();
    d.pressKey(Qt::Key_Down);
    QQuickItem *first = focusedNamed(app.view(), u"issueCard_"_s);
    ASSERT_NE(first, nullptr) << "Down reaches a card before anything else was pressed";
    EXPECT_EQ(ringTarget(d), first);
    d.pressKey(Qt::Key_Down);
    QQuickItem *second = focusedNamed(app.view(), u"issueCard_"_s);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->y(), first->y()) << "the next card down";
    d.pressKey(Qt::Key_Up);
    EXPECT_EQ(focusedNamed(app.view(), u"issueCard_"_s), first);
}

// Three writes make three changes in the issue's history; the History page,
// opened from the issue's actions by keys, shows some of them on a low window.
TEST_P(KeyboardE2eTest, theHistoryIsWalkedTopToBottomWithTheFocusedChangeInSight)
{
    const QString key = cloud() ? u"EX-3"_s : u"DEMO-3"_s;
    QNetworkAccessManager network;
    for (const QString &summary : {u"Sprint on the board"_s, u"The sprint on the board"_s, u"Show the sprint"_s}) {
        QNetworkRequest request{QUrl(site.url() + api() + u"/issue/"_s + key)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        const QJsonObject body{{u"fields"_s, QJsonObject{{u"summary"_s, summary}}}};
        QNetworkReply *reply = network.put(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 204);
        reply->deleteLater();
    }
    E2eDriver &d = startSignedIn();
    tabToPrefix(d, app.view(), u"issueCard_"_s);
    for (int press = 0; press < 40 && !focusedNamed(app.view(), u"issueCard_"_s + key); ++press)
        d.pressKey(Qt::Key_Down);
    ASSERT_TRUE(focusedNamed(app.view(), u"issueCard_"_s + key)) << "the arrows reach " << key.toStdString();
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 30000));
    d.waitFor(u"detailsSpeedDialButton"_s, 20000);
    d.tabUntil(u"detailsSpeedDialButton"_s);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"actionMenuEntry0"_s, 5000);
    ASSERT_TRUE(d.waitUntil([&] { return focusInside(app.view(), u"actionMenuEntry0"_s); }, 5000));
    for (int i = 0; i < 40; ++i) {
        const QString title = u"actionMenuTitle%1"_s.arg(i);
        if (d.find(title) && d.text(title) == u"History"_s && focusInside(app.view(), u"actionMenuEntry%1"_s.arg(i)))
            break;
        d.pressKey(Qt::Key_Down);
    }
    d.pressKey(Qt::Key_Return);
    QQuickItem *list = d.waitFor(u"historyList"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return list->isVisible() && list->property("count").toInt() >= 3; }, 20000));
    const int changes = list->property("count").toInt();
    app.view()->resize(1280, 520);

    // Each change reached by Tab lies below the one before and inside the list.
    QList<QQuickItem *> reached;
    qreal last = -1;
    for (int press = 0; press < 80 && reached.size() < changes; ++press) {
        d.pressKey(Qt::Key_Tab);
        QQuickItem *card = focusedNamed(app.view(), u"historyCard"_s);
        if (!card || reached.contains(card))
            continue;
        reached.append(card);
        auto *content = list->property("contentItem").value<QQuickItem *>();
        const qreal top = card->mapToItem(content, QPointF(0, 0)).y();
        EXPECT_GT(top, last) << "change " << reached.size() << " lies below the one before";
        last = top;
        const QRectF shown = card->mapRectToItem(list, QRectF(0, 0, card->width(), qMin(card->height(), list->height())));
        EXPECT_GE(shown.top(), -1) << "change " << reached.size() << " is above the list's view";
        EXPECT_LE(shown.bottom(), list->height() + 1) << "change " << reached.size() << " is below the list's view";
        EXPECT_EQ(ringTarget(d), card);
    }
    EXPECT_EQ(reached.size(), changes) << "Tab reaches every change";
    d.saveScreenshot(u"history-walked"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeyboardE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         [](const ::testing::TestParamInfo<DemoShape> &info) {
                             return info.param == DemoShape::Cloud ? std::string("Cloud") : std::string("DataCenter");
                         });

TEST_P(KeyboardE2eTest, aJqlSearchByKeysRunsOnEnterAndTabGoesOnToItsFirstResult)
{
    E2eDriver &d = startSignedIn();
    d.tabUntil(u"railSearch"_s);
    d.pressKey(Qt::Key_Return);
    d.waitForScreen(u"advancedSearchScreen"_s, 20000);
    d.tabUntil(u"advancedSearchTab1"_s);
    d.pressKey(Qt::Key_Return);
    QQuickItem *field = d.waitFor(u"advancedSearchJqlInput"_s, 10000);
    d.tabUntil(u"advancedSearchJqlInput"_s);
    d.pressKey(Qt::Key_A, Qt::ControlModifier);
    d.pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(d.waitUntil([&] { return field->property("text").toString().isEmpty(); }, 2000));

    // Shift+Enter adds a line; Enter runs the search with what is typed.
    const QString project = cloud() ? u"EX"_s : u"DEMO"_s;
    typeKeys(u"project = "_s);
    d.pressKey(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(field->property("text").toString(), u"project = \n"_s);
    d.pressKey(Qt::Key_Backspace);
    typeKeys(project);
    const int before = searches(site);
    d.pressKey(Qt::Key_Return);
    EXPECT_EQ(field->property("text").toString(), u"project = "_s + project) << "Enter typed no line";
    ASSERT_TRUE(d.waitUntil([&] { return searches(site) > before; }, 15000));
    QQuickItem *pane = d.waitFor(u"advancedSearchEndPane"_s);
    ASSERT_TRUE(d.waitUntil([&] { return visibleNamed(pane, u"issueCard_"_s) != nullptr; }, 30000));

    // Tab leaves the field forwards, into the results beside it.
    QQuickItem *card = tabToPrefix(d, app.view(), u"issueCard_"_s, 12);
    EXPECT_TRUE(pane->isAncestorOf(card)) << "the result beside the form comes next";
    EXPECT_TRUE(card->objectName().startsWith(u"issueCard_"_s + project + u'-')) << card->objectName().toStdString();
    EXPECT_EQ(ringTarget(d), card);
    d.saveScreenshot(u"jql-first-result"_s);
    const QString key = card->objectName().mid(QStringLiteral("issueCard_").size());
    d.pressKey(Qt::Key_Return);
    EXPECT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 30000));
}

TEST_P(KeyboardE2eTest, theCommentListIsWalkedTopToBottomWithTheFocusedCommentInSight)
{
    E2eDriver &d = startSignedIn();
    // Issue 1 of either site holds two comments.
    const QString key = cloud() ? u"EX-1"_s : u"DEMO-1"_s;
    tabToPrefix(d, app.view(), u"issueCard_"_s);
    for (int press = 0; press < 40 && !focusedNamed(app.view(), u"issueCard_"_s + key); ++press)
        d.pressKey(Qt::Key_Down);
    ASSERT_TRUE(focusedNamed(app.view(), u"issueCard_"_s + key)) << "the arrows reach " << key.toStdString();
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 30000));
    d.waitFor(u"tab1"_s, 20000);
    d.tabUntil(u"tab1"_s);
    d.pressKey(Qt::Key_Return);
    QQuickItem *list = d.waitFor(u"commentListView"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return visibleNamed(list, u"comment_"_s) != nullptr; }, 20000));

    // Each comment reached by Tab lies below the one before and inside the list.
    QList<QQuickItem *> reached;
    for (int press = 0; press < 80 && reached.size() < 2; ++press) {
        d.pressKey(Qt::Key_Tab);
        QQuickItem *row = focusedNamed(app.view(), u"comment_"_s);
        if (!row || reached.contains(row))
            continue;
        reached.append(row);
        const QRectF shown = row->mapRectToItem(list, QRectF(0, 0, row->width(), qMin(row->height(), list->height())));
        EXPECT_GE(shown.top(), -1) << row->objectName().toStdString() << " is above the list's view";
        EXPECT_LE(shown.bottom(), list->height() + 1) << row->objectName().toStdString() << " is below the list's view";
    }
    ASSERT_EQ(reached.size(), 2) << "Tab walks the comments";
    EXPECT_LT(reached.at(0)->y(), reached.at(1)->y()) << "the upper comment comes first";
    d.saveScreenshot(u"comment-walked"_s);
}

// Five work logs on three days; the work log page, opened from the issue's
// actions by keys on a low window, is walked by Tab top to bottom, each row
// scrolled into sight.
TEST_P(KeyboardE2eTest, theWorkLogsAreWalkedTopToBottomWithTheFocusedRowInSight)
{
    const QString key = cloud() ? u"EX-3"_s : u"DEMO-3"_s;
    const QStringList days{u"2026-03-02"_s, u"2026-03-02"_s, u"2026-03-03"_s, u"2026-03-04"_s, u"2026-03-04"_s};
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QJsonObject worklog{{u"timeSpentSeconds"_s, QJsonValue(1800 * int(i + 1))},
                                  {u"started"_s, QString(days.at(i) + u"T09:00:00.000+0000"_s)}};
        ASSERT_EQ(sendToSite("POST", api() + u"/issue/"_s + key + u"/worklog"_s, worklog), 201) << lastAnswer.toStdString();
    }
    const int logged = int(site.read(api() + u"/issue/"_s + key + u"/worklog"_s)[u"worklogs"_s].toArray().size());
    ASSERT_GE(logged, 5);

    E2eDriver &d = startSignedIn();
    tabToPrefix(d, app.view(), u"issueCard_"_s);
    for (int press = 0; press < 40 && !focusedNamed(app.view(), u"issueCard_"_s + key); ++press)
        d.pressKey(Qt::Key_Down);
    ASSERT_TRUE(focusedNamed(app.view(), u"issueCard_"_s + key)) << "the arrows reach " << key.toStdString();
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 30000));
    pickIssueActionByKeys(d, app.view(), u"View work logs"_s);
    QQuickItem *groups = d.waitFor(u"worklogGroups"_s, 20000);
    const auto rowsShown = [&] {
        int count = 0;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            count += item->objectName().startsWith(u"worklogRow_"_s);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(groups);
        return count;
    };
    ASSERT_TRUE(d.waitUntil([&] { return groups->isVisible() && rowsShown() == logged; }, 20000))
        << rowsShown() << " of " << logged << " work logs shown";
    app.view()->resize(1280, 420);
    // The first visit's tip over the page holds the keys: Tab stays on it and
    // Escape puts it away.
    QQuickItem *tip = d.waitFor(u"worklogSpotlight"_s, 5000);
    ASSERT_TRUE(d.waitUntil([&] { return tip->isVisible() && focusInside(app.view(), u"worklogSpotlight"_s); }, 5000))
        << "the tip has the focus";
    d.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(focusInside(app.view(), u"worklogSpotlight"_s)) << "Tab left the tip for the page under it";
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitUntil([&] { return !tip->isVisible(); }, 5000)) << "Escape puts the tip away";
    EXPECT_TRUE(d.find(u"logWorkHistoryScreen"_s)) << "Escape left the page open";
    d.saveScreenshot(u"worklogs-low"_s);

    const QList<QQuickItem *> reached = tabThroughRows(d, app.view(), u"worklogRow_"_s, logged);
    EXPECT_EQ(reached.size(), logged) << "Tab reaches every work log";
    d.saveScreenshot(u"worklogs-walked"_s);

    // The last row (the row is the tab stop), scrolled into sight by Tab:
    // the plus button covers neither its menu button nor its focus ring.
    ASSERT_FALSE(reached.isEmpty());
    QQuickItem *lastRow = reached.constLast();
    ASSERT_EQ(focusedNamed(app.view(), u"worklogRow_"_s), lastRow);
    QQuickItem *menuButton = childNamed(lastRow, u"worklogMenuButton"_s);
    ASSERT_TRUE(menuButton);
    QQuickItem *fab = d.waitFor(u"logWorkFab"_s, 5000);
    QQuickItem *ring = d.waitFor(u"focusRing"_s, 5000);
    ASSERT_EQ(ring->property("target").value<QQuickItem *>(), app.view()->activeFocusItem());
    ASSERT_TRUE(d.waitUntil([&] { return ring->isVisible(); }, 5000));
    const QRectF fabRect = fab->mapRectToScene(QRectF(0, 0, fab->width(), fab->height()));
    const QRectF ringRect = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    const QRectF buttonRect = menuButton->mapRectToScene(QRectF(0, 0, menuButton->width(), menuButton->height()));
    EXPECT_FALSE(fabRect.intersects(ringRect)) << "the plus button covers the last row's focus ring";
    EXPECT_FALSE(fabRect.intersects(buttonRect)) << "the plus button covers the last row's menu button";
    QQuickItem *list = flickableAround(menuButton);
    ASSERT_TRUE(list);
    const QRectF listRect = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    EXPECT_TRUE(listRect.contains(buttonRect)) << "the last row's menu button is wholly in sight";
    EXPECT_TRUE(app.view()->contentItem()->mapRectToScene(app.view()->contentItem()->boundingRect()).contains(ringRect));
    d.saveScreenshot(u"worklogs-last-row"_s);
    // Enter opens its menu; Escape closes it and the row has the focus again.
    d.pressKey(Qt::Key_Return);
    EXPECT_TRUE(d.waitFor(u"worklogEdit"_s, 5000)) << "the last row's menu opens";
    d.pressKey(Qt::Key_Escape);
    EXPECT_TRUE(d.waitUntil([&] { return focusedNamed(app.view(), u"worklogRow_"_s) == lastRow; }, 5000));
    // The page reads top to bottom: the last row, the plus button, then round
    // to the back button above the list and on to the first row.
    const auto focusChain = [&] {
        QStringList chain;
        for (QQuickItem *i = app.view()->activeFocusItem(); i; i = i->parentItem())
            if (!i->objectName().isEmpty())
                chain << i->objectName();
        return chain.join(u" < "_s).toStdString();
    };
    d.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(focusInside(app.view(), u"logWorkFab"_s)) << "Tab after the last row: " << focusChain();
    d.pressKey(Qt::Key_Tab);
    EXPECT_TRUE(focusInside(app.view(), u"backButton"_s)) << "Tab after the plus button: " << focusChain();
    d.pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedNamed(app.view(), u"worklogRow_"_s), reached.constFirst()) << "Tab after the back button: " << focusChain();
}

// A JQL search by keys on a low window: Tab walks its results beside the form
// top to bottom, each card scrolled into sight, past the first screenful.
TEST_P(KeyboardE2eTest, theSearchResultsAreWalkedTopToBottomWithTheFocusedCardInSight)
{
    E2eDriver &d = startSignedIn();
    d.tabUntil(u"railSearch"_s);
    d.pressKey(Qt::Key_Return);
    d.waitForScreen(u"advancedSearchScreen"_s, 20000);
    d.tabUntil(u"advancedSearchTab1"_s);
    d.pressKey(Qt::Key_Return);
    QQuickItem *field = d.waitFor(u"advancedSearchJqlInput"_s, 10000);
    d.tabUntil(u"advancedSearchJqlInput"_s);
    d.pressKey(Qt::Key_A, Qt::ControlModifier);
    d.pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(d.waitUntil([&] { return field->property("text").toString().isEmpty(); }, 2000));
    const QString project = cloud() ? u"EX"_s : u"DEMO"_s;
    typeKeys(u"project = "_s + project + u" ORDER BY key ASC"_s);
    d.pressKey(Qt::Key_Return);
    QQuickItem *pane = d.waitFor(u"advancedSearchEndPane"_s);
    ASSERT_TRUE(d.waitUntil([&] { return visibleNamed(pane, u"issueCard_"_s) != nullptr; }, 30000));
    app.view()->resize(1280, 420);
    QQuickItem *list = nullptr;
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *card = visibleNamed(pane, u"issueCard_"_s);
        list = card ? flickableAround(card) : nullptr;
        return list && list->property("contentHeight").toReal() > list->height();
    }, 10000)) << "the results run past the window";
    // The project's issues, more than the low window shows at once.
    const int rows = list->property("count").toInt();
    ASSERT_GE(rows, 3);

    const QList<QQuickItem *> reached = tabThroughRows(d, app.view(), u"issueCard_"_s, rows);
    ASSERT_EQ(reached.size(), rows) << "Tab reaches the results one after another";
    for (QQuickItem *card : reached)
        EXPECT_TRUE(pane->isAncestorOf(card)) << card->objectName().toStdString() << " is a result";
    EXPECT_GT(list->property("contentY").toReal(), list->property("originY").toReal()) << "the list scrolled down";
    d.saveScreenshot(u"results-walked"_s);
}

// Each dialog, sheet and page the issue view opens, opened by keys and
// closed by Escape: nothing typed, so nothing is asked; the issue view is
// left as it was, the actions button (the opener of the menu each came from)
// with the focus again, on two panes (the issue beside the list) and on a
// narrow window (the issue a page of its own).
void KeyboardE2eTest::closeEachDialogAndSheetOfTheIssueViewByEscape(WindowLayout layout)
{
    struct Case
    {
        QString action; // the actions menu entry; empty: the menu itself
        QString shown;  // what opens
        bool page = false; // a page over the view rather than a dialog or menu
    };
    const QList<Case> cases{
        {QString(), u"actionMenuEntry0"_s},
        {u"Log time"_s, u"logWorkScreen"_s},
        {u"View work logs"_s, u"logWorkHistoryScreen"_s, true},
        {u"Link"_s, u"issueLinkScreen"_s},
        {u"Add remote link"_s, u"remoteLinkScreen"_s, true},
        {u"Add watchers"_s, u"watchersScreen"_s},
        {u"History"_s, u"historyScreen"_s, true},
    };
    const QString key = cloud() ? u"EX-2"_s : u"DEMO-2"_s;
    E2eDriver &d = startSignedIn();
    if (layout == WindowLayout::Narrow) {
        resizeFor(app.view(), layout);
        ASSERT_TRUE(d.waitUntil([&] { return d.find(u"bottomBarSettings"_s) != nullptr; }, 10000))
            << "the narrow shell shows";
        d.waitUntilStill(5000);
    }
    tabToPrefix(d, app.view(), u"issueCard_"_s);
    for (int press = 0; press < 40 && !focusedNamed(app.view(), u"issueCard_"_s + key); ++press)
        d.pressKey(Qt::Key_Down);
    ASSERT_TRUE(focusedNamed(app.view(), u"issueCard_"_s + key)) << "the arrows reach " << key.toStdString();
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 30000));
    if (layout == WindowLayout::Narrow) {
        ASSERT_TRUE(d.waitGone(u"issueCard_"_s + key, 10000)) << "on a narrow window the issue is a page of its own";
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        if (c.action.isEmpty()) {
            d.waitFor(u"detailsSpeedDialButton"_s, 20000);
            d.tabUntil(u"detailsSpeedDialButton"_s);
            d.pressKey(Qt::Key_Return);
        } else {
            pickIssueActionByKeys(d, app.view(), c.action);
        }
        d.waitFor(c.shown, 20000);
        // The focus is inside what opened (or the dialog frame around it).
        const bool focused = d.waitUntil([&] {
            return focusedNamed(app.view(), c.shown) || focusedNamed(app.view(), u"screenDialog"_s)
                   || focusedNamed(app.view(), u"dialogFrame"_s);
        }, 5000);
        d.saveScreenshot(u"escape-"_s + c.shown);
        ASSERT_TRUE(focused) << c.shown.toStdString() << " takes the focus, not " << [&] {
            QStringList chain;
            for (QQuickItem *i = app.view()->activeFocusItem(); i; i = i->parentItem())
                if (!i->objectName().isEmpty())
                    chain << i->objectName();
            return chain.join(u" < "_s).toStdString();
        }();
        // The work log page's first-visit tip comes a moment after the page:
        // Escape puts the tip away first, and the page stays.
        d.waitUntilStill(5000);
        if (d.find(u"worklogSpotlight"_s)) {
            d.pressKey(Qt::Key_Escape);
            ASSERT_TRUE(d.waitGone(u"worklogSpotlight"_s, 5000));
            ASSERT_NE(d.find(c.shown), nullptr) << "Escape on the tip left the page";
        }
        d.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(d.waitGone(c.shown, 10000)) << "Escape closes " << c.shown.toStdString();
        EXPECT_FALSE(d.find(u"discardDialog"_s)) << "nothing typed, nothing asked";
        ASSERT_TRUE(issueViewShows(d, key)) << "the issue view stays";
        // A dialog, menu or page gives the focus back to the actions button
        // (the menu's opener), with the ring on it, and it stays there.
        const auto focusNow = [&] {
            QQuickItem *f = app.view()->activeFocusItem();
            return f ? f->objectName().toStdString() + " (" + f->metaObject()->className() + ") in " + scopeOf(f)
                     : std::string("nothing");
        };
        EXPECT_TRUE(d.waitUntil([&] { return focusInside(app.view(), u"detailsSpeedDialButton"_s); }, 5000))
            << "the focus is back on the actions button after " << (c.page ? "a page" : "a dialog or menu")
            << ", not on " << focusNow();
        // Once the screen has settled, it is still there.
        d.waitUntilStill(5000);
        EXPECT_TRUE(focusInside(app.view(), u"detailsSpeedDialButton"_s))
            << "the focus stays on the actions button, not on " << focusNow();
        EXPECT_EQ(ringTarget(d), app.view()->activeFocusItem()) << "the ring shows where the focus is";
        d.saveScreenshot(u"escaped-"_s + c.shown);
    }

    // The transition chooser, from the status in the details.
    QQuickItem *status = tabToPrefix(d, app.view(), u"statusChip"_s, 80);
    const QString opener = status->objectName();
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"transitionSheet"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return focusedNamed(app.view(), u"dialogFrame"_s) != nullptr; }, 5000));
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitGone(u"transitionSheet"_s, 10000)) << "Escape closes the transition chooser";
    ASSERT_TRUE(issueViewShows(d, key));
    EXPECT_TRUE(d.waitUntil([&] { return focusInside(app.view(), opener); }, 5000)) << "the focus is back on the status";
}

TEST_P(KeyboardE2eTest, everyDialogAndSheetOfTheIssueViewClosesOnEscape)
{
    closeEachDialogAndSheetOfTheIssueViewByEscape(WindowLayout::TwoPanes);
}

TEST_P(KeyboardE2eTest, everyDialogAndSheetOfTheIssuePageClosesOnEscapeOnANarrowWindow)
{
    closeEachDialogAndSheetOfTheIssueViewByEscape(WindowLayout::Narrow);
}

namespace {

// Product Discovery lives on the Cloud site only.
class KeyboardJpdE2eTest : public KeyboardE2eTest
{
};

} // namespace

TEST_P(KeyboardJpdE2eTest, anIdeasEffortIsSetByArrowKeysAndTheSiteHoldsTheWholeNumber)
{
    E2eDriver &d = startSignedIn();
    // The list's title opens the quick actions; Projects; the ideas project.
    d.tabUntil(u"issueListTitle"_s);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"quickActionsSheet"_s, 10000);
    d.tabUntil(u"quickActionsPage_projects"_s, 30);
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"projectRow_IDEA"_s, 20000);
    d.tabUntil(u"projectRow_IDEA"_s);
    d.pressKey(Qt::Key_Return);
    QQuickItem *board = d.waitFor(u"jiraProductDiscoveryScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return visibleNamed(board, u"jpdSliderField"_s) != nullptr; }, 20000));
    d.saveScreenshot(u"jpd-board-by-keys"_s);

    // The first effort of the table by Tab; Enter opens its editor.
    const QString effort = u"_customfield_10103"_s;
    QQuickItem *field = tabToPrefix(d, app.view(), u"jpdSliderField"_s, 120);
    ASSERT_NE(field, nullptr);
    QQuickItem *cell = focusedNamed(app.view(), u"jpdCell_"_s);
    ASSERT_TRUE(cell && cell->objectName().endsWith(effort)) << "the effort is a cell of the table";
    const QString key = cell->objectName().mid(QStringLiteral("jpdCell_").size()).chopped(effort.size());
    EXPECT_EQ(ringTarget(d), app.view()->activeFocusItem());
    d.pressKey(Qt::Key_Return);
    d.waitFor(u"jpdEditIssueSheet"_s, 5000);
    // The sheet has slid open once its Done keeps its place.
    d.centreOf(u"jpdEditIssueDone"_s);
    QQuickItem *slider = d.tabUntil(u"jpdSliderEditableControl"_s, 20);
    EXPECT_EQ(ringTarget(d), slider);

    // Home to the start, Page Up ten steps, the arrows one step each: 9,
    // which no idea of the demo holds yet.
    d.pressKey(Qt::Key_Home);
    EXPECT_EQ(d.text(u"jpdSliderEditableText"_s), u"0"_s);
    d.pressKey(Qt::Key_PageUp);
    EXPECT_EQ(d.text(u"jpdSliderEditableText"_s), u"10"_s);
    d.pressKey(Qt::Key_Down);
    d.pressKey(Qt::Key_Down);
    d.pressKey(Qt::Key_Up);
    EXPECT_EQ(d.text(u"jpdSliderEditableText"_s), u"9"_s);
    EXPECT_EQ(slider->property("value").toDouble(), 9.0);
    d.saveScreenshot(u"jpd-effort-by-keys"_s);

    d.tabUntil(u"jpdEditIssueDone"_s, 20);
    d.pressKey(Qt::Key_Return);
    ASSERT_TRUE(d.waitGone(u"jpdEditIssueSheet"_s, 10000));

    // One write reached the site, with the whole number as written, and the
    // table shows it.
    QList<QByteArray> writes;
    for (const auto &r : site.jira().requests())
        if (r.method == u"PUT"_s && r.path == u"/rest/api/2/issue/"_s + key)
            writes << r.body;
    ASSERT_EQ(writes.size(), 1);
    const QJsonValue sent = QJsonDocument::fromJson(writes.first()).object().value(u"fields"_s).toObject().value(
        u"customfield_10103"_s);
    EXPECT_EQ(sent.toDouble(-1), 9.0) << writes.first().toStdString();
    static const QRegularExpression whole(u"\"customfield_10103\"\\s*:\\s*9\\s*[,}]"_s);
    EXPECT_TRUE(whole.match(QString::fromUtf8(writes.first())).hasMatch()) << writes.first().toStdString();
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *now = d.find(u"jpdCell_"_s + key + effort);
        QQuickItem *text = now ? childNamed(now, u"jpdSliderText"_s) : nullptr;
        return text && text->property("text").toString() == u"9"_s;
    }, 10000)) << "the row of " << key.toStdString() << " shows 9";
    d.saveScreenshot(u"jpd-effort-saved"_s);

    // The site holds 9 as the idea's effort: its idea search, asked as the
    // table asks it, gives the whole number back.
    QJsonObject asked;
    for (const auto &r : site.jira().requests())
        if (r.method == u"POST"_s && r.path == u"/rest/polaris/issues/search"_s)
            asked = QJsonDocument::fromJson(r.body).object();
    ASSERT_FALSE(asked.isEmpty()) << "the table read the ideas";
    ASSERT_EQ(sendToSite("POST", u"/rest/polaris/issues/search"_s, asked), 200) << lastAnswer.toStdString();
    QJsonObject held;
    for (const QJsonValue idea : QJsonDocument::fromJson(lastAnswer).object().value(u"issues"_s).toArray())
        if (idea[u"key"_s].toString() == key)
            held = idea[u"fields"_s].toObject();
    ASSERT_FALSE(held.isEmpty()) << key.toStdString() << " is among the site's ideas";
    EXPECT_EQ(held.value(u"customfield_10103"_s).toDouble(-1), 9.0) << QJsonDocument(held).toJson().toStdString();

    // The table is read again after the save; the focus is back on the
    // idea's effort.
    EXPECT_TRUE(d.waitUntil([&] {
        QQuickItem *now = focusedNamed(app.view(), u"jpdCell_"_s);
        return now && now->objectName() == u"jpdCell_"_s + key + effort;
    }, 5000)) << "the focus is back on the effort of " << key.toStdString() << ", not on " << [&] {
        QStringList chain;
        for (QQuickItem *i = app.view()->activeFocusItem(); i; i = i->parentItem())
            chain << (i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName());
        return chain.join(u" < "_s).toStdString();
    }();
    // The table read the ideas from the site again after the write, and
    // shows 9.
    qsizetype written = -1, readAgain = -1;
    const auto calls = site.jira().requests();
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls.at(i).method == u"PUT"_s && calls.at(i).path == u"/rest/api/2/issue/"_s + key)
            written = i;
        if (written >= 0 && calls.at(i).method == u"POST"_s && calls.at(i).path == u"/rest/polaris/issues/search"_s)
            readAgain = i;
    }
    EXPECT_GT(readAgain, written) << "the ideas were read again after the write";
    EXPECT_TRUE(d.waitUntil([&] {
        QQuickItem *now = d.find(u"jpdCell_"_s + key + effort);
        QQuickItem *text = now ? childNamed(now, u"jpdSliderText"_s) : nullptr;
        return text && text->property("text").toString() == u"9"_s;
    }, 10000)) << "read again, the row of " << key.toStdString() << " shows 9";
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeyboardJpdE2eTest, ::testing::Values(DemoShape::Cloud),
                         [](const ::testing::TestParamInfo<DemoShape> &) { return std::string("Cloud"); });
