// Buttons and keys as a new user meets them, by taps from the home shell of
// the Data Center demo site: a board card's more button opens its menu on a
// left click, "Assign" assigns and the card shows the new assignee, each card
// action reaches its page (and Escape leaves it), the invalid-URL dialog's
// buttons, a create form whose site fails can be closed, and Escape on the
// home page, the backlog and a two-pane list.

#include "app/app_util/site_image_provider.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/update_manager/update_manager.h"
#include "plugins/url_launcher_service.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class RecordingLauncher final : public plugins::UrlLauncherService
{
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return true;
    }
    bool launchAppLink(const QUrl &, const QString &) override { return false; }
};

QQuickItem *visibleChild(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = visibleChild(child, name))
            return found;
    return nullptr;
}

// The address of the picture an Image shows through the site image provider.
QString buttonsPictureUrl(const QUrl &source)
{
    const QString prefix = u"image://site/"_s;
    const QString text = source.toString();
    if (!text.startsWith(prefix))
        return text;
    const auto request = SiteImageProvider::decodeId(text.mid(prefix.size()));
    return request ? request->url.toString() : QString();
}

class ButtonsE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        webview::WebLinkLauncher::instance()->setLauncher(&launcher);
    }
    void TearDown() override { webview::WebLinkLauncher::instance()->setLauncher(nullptr); }

    E2eDriver &startSignedIn()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1280, 800);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        d.waitFor(u"issueListTitleTap"_s, 20000);
        return d;
    }
    int requests(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // Home list title → quick actions → Boards → the first board.
    void openBoard(E2eDriver &d)
    {
        d.click(u"issueListTitleTap"_s);
        d.waitFor(u"quickActionsSheet"_s, 10000);
        d.click(u"quickActionsPage_boards"_s);
        d.waitFor(u"boardRow_1"_s, 20000);
        d.click(u"boardRow_1"_s);
        d.waitFor(u"boardViewScreen"_s);
        d.waitFor(u"boardCard_DEMO-1"_s, 20000);
        d.waitUntilStill();
    }
    // A left click on the card's three dots, pressed and released as a
    // person's finger does (it slips a pixel before it lifts), once the board
    // is at rest.
    void openCardMenu(E2eDriver &d, const QString &key)
    {
        d.waitUntilStill();
        QQuickItem *more = visibleChild(d.waitFor(u"boardCard_"_s + key), u"cardMoreButton"_s);
        ASSERT_NE(more, nullptr);
        const QPointF at = more->mapToScene(QPointF(more->width() / 2, more->height() / 2));
        d.pressAt(at);
        d.releaseAt(at + QPointF(1, 0));
        d.waitFor(u"actionMenuEntry0"_s, 5000);
        d.waitUntilStill(); // the menu has opened
    }
    static bool toastSaysNotAvailable(E2eDriver &d)
    {
        QQuickItem *toast = d.find(u"toastMessage"_s);
        return toast && toast->property("text").toString().contains(u"not available"_s);
    }
    // The open menu's entry whose title starts with `title`.
    QString menuEntry(E2eDriver &d, const QString &title)
    {
        for (int i = 0; i < 40; ++i) {
            const QString name = u"actionMenuTitle%1"_s.arg(i);
            if (d.find(name) && d.text(name).startsWith(title))
                return u"actionMenuEntry%1"_s.arg(i);
        }
        ADD_FAILURE() << "no menu entry " << title.toStdString();
        return u"actionMenuEntry0"_s;
    }

    // Chooses the open menu's entry whose title starts with `title`; when the
    // menu is taller than the window, the wheel over the menu scrolls the
    // entry into view first, as a user does.
    void chooseMenuEntry(E2eDriver &d, const QString &title)
    {
        const QString name = menuEntry(d, title);
        d.waitFor(name);
        d.scrollIntoView(name);
        d.click(name);
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
    RecordingLauncher launcher;
};

} // namespace

TEST_F(ButtonsE2eTest, theCardsMoreButtonOpensItsMenuAndAssignShowsOnTheCard)
{
    E2eDriver &d = startSignedIn();
    openBoard(d);
    d.saveScreenshot(u"board_from_quick_actions"_s);

    openCardMenu(d, u"DEMO-1"_s);
    EXPECT_EQ(d.find(u"issueDetailsScreen"_s), nullptr) << "the click was the button's, not the card's";
    d.saveScreenshot(u"card_menu_from_more_button"_s);
    chooseMenuEntry(d, u"Assign"_s);
    d.waitFor(u"assigneeRow_2"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"card_assignee_picker"_s);
    EXPECT_FALSE(toastSaysNotAvailable(d));

    site.jira().clearRequests();

    d.click(u"assigneeRow_2"_s);
    d.waitGone(u"assigneeBottomSheet"_s);
    ASSERT_TRUE(d.waitUntil([&] { return requests(u"PUT"_s, u"/rest/api/2/issue/DEMO-1/assignee"_s) == 1; }));
    for (const auto &r : site.jira().requests())
        if (r.method == u"PUT"_s) {
            EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value(u"name"_s).toString(), u"lee.okafor"_s);
        }
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *avatar = visibleChild(d.find(u"boardCard_DEMO-1"_s), u"cardAvatar"_s);
        return avatar && buttonsPictureUrl(avatar->property("source").toUrl()).contains(u"lee.okafor"_s) &&
               avatar->property("status").toInt() == 1;
    }, 20000));
    // The site holds the new assignee (the card above shows what its board reads back).
    EXPECT_EQ(site.read(u"/rest/api/2/issue/DEMO-1"_s).object().value(u"fields"_s).toObject().value(u"assignee"_s)
                  .toObject().value(u"name"_s).toString(),
              u"lee.okafor"_s);
    d.waitGone(u"loadingIndicator"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"card_shows_the_new_assignee"_s);
}

TEST_F(ButtonsE2eTest, eachCardActionReachesItsPageAndEscapeLeavesIt)
{
    E2eDriver &d = startSignedIn();
    openBoard(d);
    struct Case {
        QString entry;  // the menu title, or its start
        QString screen; // the root item of what opens
    };
    const Case cases[] = {
        {u"Edit"_s, u"editScreen"_s},
        {u"Attach"_s, u"attachmentSheet"_s},
        {u"Share Qr Code For"_s, u"shakeScreen"_s},
        {u"Log time"_s, u"logWorkScreen"_s},
        {u"View work logs"_s, u"logWorkHistoryScreen"_s},
        {u"Add remote link"_s, u"remoteLinkScreen"_s},
        {u"Create sub-task"_s, u"createScreenHome"_s},
        {u"Create a new issue"_s, u"createScreenHome"_s},
        {u"Add watchers"_s, u"watchersScreen"_s},
        {u"Link"_s, u"issueLinkScreen"_s},
        {u"History"_s, u"historyScreen"_s},
        {u"Delete"_s, u"deleteIssueDialog"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        openCardMenu(d, u"DEMO-1"_s);
        chooseMenuEntry(d, c.entry);
        d.waitGone(u"actionMenuEntry0"_s, 5000);
        d.waitForScreen(c.screen, 20000);
        EXPECT_FALSE(toastSaysNotAvailable(d));
        // The work log page's first-visit tip lies over it: Escape puts the
        // tip away first, and the page stays.
        if (d.waitUntil([&] { return d.find(u"worklogSpotlight"_s) != nullptr; }, 300)) {
            d.pressKey(Qt::Key_Escape);
            ASSERT_TRUE(d.waitGone(u"worklogSpotlight"_s, 5000));
            EXPECT_NE(d.find(c.screen), nullptr) << "Escape on the tip left the page";
        }
        d.pressKey(Qt::Key_Escape);
        EXPECT_TRUE(d.waitGone(c.screen, 5000));
        // Some actions reload the board when their dialog closes.
        d.waitGone(u"loadingIndicator"_s, 20000);
        EXPECT_TRUE(d.find(u"boardViewScreen"_s)) << "Escape closed only what the action opened";
    }
    EXPECT_EQ(requests(u"DELETE"_s, u"/rest/api/2/issue/DEMO-1"_s), 0) << "Escape is not a yes";
}

// Every page of the card menu that takes input asks before Escape drops what
// was typed: "cancel" keeps the page, "ok" closes it and nothing is sent.
// (The log-work form, whose time tracking this board's site does not answer,
// is driven on the issue view's journeys, the create and edit forms on their
// own; every input page is listed in the unit tests of the close rule.)
TEST_F(ButtonsE2eTest, eachInputPageOfTheCardMenuAsksBeforeEscapeDropsWhatWasTyped)
{
    E2eDriver &d = startSignedIn();
    openBoard(d);
    struct Case {
        QString entry;  // the menu title, or its start
        QString screen; // the root item of what opens
        QString field;  // a text input on it
    };
    const Case cases[] = {
        {u"Add remote link"_s, u"remoteLinkScreen"_s, u"remoteLinkText"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        openCardMenu(d, u"DEMO-1"_s);
        chooseMenuEntry(d, c.entry);
        d.waitGone(u"actionMenuEntry0"_s, 5000);
        d.waitForScreen(c.screen, 20000);
        d.waitFor(c.field, 20000);
        d.waitUntilStill();
        d.typeText(c.field, u"typed"_s);

        d.pressKey(Qt::Key_Escape);
        d.waitFor(u"editDiscardDialog"_s, 5000);
        d.click(u"editDiscardCancel"_s);
        EXPECT_TRUE(d.waitGone(u"editDiscardDialog"_s, 5000));
        EXPECT_TRUE(d.find(c.screen)) << "cancel keeps the page";

        d.pressKey(Qt::Key_Escape);
        d.waitFor(u"editDiscardDialog"_s, 5000);
        d.click(u"editDiscardOk"_s);
        EXPECT_TRUE(d.waitGone(c.screen, 5000));
        d.waitGone(u"loadingIndicator"_s, 20000);
        d.waitUntilStill();
    }
    EXPECT_EQ(requests(u"POST"_s, u"/rest/api/2/issue/DEMO-1/remotelink"_s), 0);
}

TEST_F(ButtonsE2eTest, theInvalidUrlDialogsButtonsSayOkAndHelpAndDoSo)
{
    // The picture server answers, with a web page: an address that is not a Jira site.
    fake::Route page = fake::Route::json(u"GET"_s, u"/rest/api/2/serverInfo"_s, 200, "<html><body>Pictures</body></html>");
    page.headers[u"Content-Type"_s] = u"text/html"_s;
    pictures.jira().addRoute(page);
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"validateUrlScreen"_s);
    for (const bool help : {false, true}) {
        // The address typed stays after a failure: it is typed anew over it.
        d.typeText(u"validateUrl.urlField"_s, QString());
        for (int i = 0; i < 200 && !d.text(u"validateUrl.urlField"_s).isEmpty(); ++i)
            d.pressKey(Qt::Key_Backspace);
        d.typeText(u"validateUrl.urlField"_s, pictures.url());
        d.click(u"validateUrl.continueButton"_s);
        d.waitFor(u"alertDialog"_s, 20000);
        EXPECT_EQ(d.text(u"dialogTitle"_s), u"Invalid URL"_s) << d.text(u"dialogMessage"_s).toStdString();
        EXPECT_EQ(d.text(u"dialogCancel"_s), u"Ok"_s);
        EXPECT_EQ(d.text(u"dialogSubmit"_s), u"Help"_s);
        if (!help) {
            d.saveScreenshot(u"invalid_url_dialog"_s);
            d.click(u"dialogCancel"_s);
            EXPECT_TRUE(d.waitGone(u"alertDialog"_s));
            EXPECT_TRUE(launcher.launched.isEmpty());
            continue;
        }
        d.click(u"dialogSubmit"_s);
        EXPECT_TRUE(d.waitGone(u"alertDialog"_s));
        ASSERT_TRUE(d.waitUntil([&] { return !launcher.launched.isEmpty(); }, 5000)) << "Help opens the sign-in steps";
        d.saveScreenshot(u"after_help"_s);
    }
    EXPECT_TRUE(d.find(u"validateUrlScreen"_s));
}

TEST_F(ButtonsE2eTest, aCreateFormWhoseSiteFailsIsLeftByItsCloseButtonOrEscape)
{
    E2eDriver &d = startSignedIn();
    QList<fake::Route> routes = site.routes();
    fake::Route failing;
    failing.path = u"/rest/api/2/serverInfo"_s;
    failing.status = 500;
    failing.body = R"({"errorMessages":["down for maintenance"]})";
    routes.prepend(failing);
    site.jira().setRoutes(routes);

    for (const bool byEscape : {false, true}) {
        d.click(u"railCreate"_s);
        d.waitFor(u"createErrorPage"_s, 20000);
        d.waitForScreen(u"createScreenHome"_s);
        EXPECT_TRUE(d.find(u"createRetryButton"_s));
        if (byEscape)
            d.pressKey(Qt::Key_Escape);
        else
            d.click(u"createCloseButton"_s);
        EXPECT_TRUE(d.waitGone(u"createScreenHome"_s, 5000));
        EXPECT_TRUE(d.find(u"homeScreen"_s));
        d.waitUntilStill();
    }
}

TEST_F(ButtonsE2eTest, escapeOnTheHomePageTheBacklogAndATwoPaneListFollowsOneRule)
{
    E2eDriver &d = startSignedIn();

    // The home page is the first page: Escape leaves it and the application as
    // they are (checked once the window is at rest, a page leaving it would
    // have slid away by then).
    d.waitUntilStill();
    d.pressKey(Qt::Key_Escape);
    EXPECT_TRUE(d.waitUntilStill());
    EXPECT_TRUE(d.find(u"homeScreen"_s));
    EXPECT_TRUE(app.view()->isVisible());

    // The backlog is a home page too: it stays, and the board does not come back.
    openBoard(d);
    d.click(u"boardBacklog"_s);
    d.waitFor(u"backlogViewScreen"_s, 20000);
    d.waitUntilStill();
    d.pressKey(Qt::Key_Escape);
    EXPECT_TRUE(d.waitUntilStill());
    EXPECT_TRUE(d.find(u"backlogViewScreen"_s));
    EXPECT_FALSE(d.find(u"boardViewScreen"_s));
    d.saveScreenshot(u"backlog_after_escape"_s);

    // A sprint's issues open as a page with the details beside the list:
    // Escape leaves that page, but pressed in its details pane it keeps it.
    for (const bool inPane : {false, true}) {
        d.waitUntilStill();
        d.click(u"sprintMenuButton"_s);
        d.click(u"sprintMenu_viewIssues"_s);
        QQuickItem *pane = d.waitFor(u"issueDetailsScreen"_s, 20000);
        d.waitUntilStill();
        if (inPane) {
            // A click on the pane's empty foot gives the pane the keys.
            const QPointF at = pane->mapToScene(QPointF(pane->width() / 2, pane->height() - 40));
            d.pressAt(at);
            d.releaseAt(at);
            ASSERT_TRUE(d.waitUntil([&] {
                for (QQuickItem *item = app.view()->activeFocusItem(); item; item = item->parentItem())
                    if (item->property("embeddedPane").toBool())
                        return true;
                return false;
            }, 5000)) << "the click did not give the details pane the keys";
        }
        d.pressKey(Qt::Key_Escape);
        if (inPane)
            EXPECT_TRUE(d.waitUntilStill());
        else
            EXPECT_TRUE(d.waitGone(u"issueDetailsScreen"_s, 5000));
        EXPECT_EQ(d.find(u"issueDetailsScreen"_s) != nullptr, inPane);
        EXPECT_EQ(d.find(u"backlogViewScreen"_s) != nullptr, !inPane);
    }
    d.saveScreenshot(u"two_pane_after_escape_in_pane"_s);
    // The list's back arrow leaves the page as well.
    d.click(u"issueListBack"_s);
    ASSERT_TRUE(d.waitGone(u"issueDetailsScreen"_s, 10000));
    EXPECT_TRUE(d.waitFor(u"backlogViewScreen"_s, 10000));
}

TEST_F(ButtonsE2eTest, escapeOnAPageThatReplacedTheHomeFollowsTheSameRule)
{
    E2eDriver &d = startSignedIn();
    app.view()->resize(500, 800);
    // The narrow shell has taken the place of the wide one.
    d.waitUntilStill();
    d.waitUntil([&] { return d.find(u"railSettings"_s) || d.find(u"bottomBarSettings"_s); });
    d.click(d.find(u"railSettings"_s) ? u"railSettings"_s : u"bottomBarSettings"_s);

    // The profile page stands in for the home page: Escape drops neither the
    // page nor what was typed into it (its back arrow is the way out).
    d.click(u"editProfileButton"_s);
    d.waitFor(u"profileNameField"_s, 10000);
    d.waitForScreen(u"editProfile"_s);
    const QString before = d.text(u"profileNameField"_s);
    d.typeText(u"profileNameField"_s, u" Jr."_s);
    d.pressKey(Qt::Key_Escape);
    EXPECT_TRUE(d.waitUntilStill());
    ASSERT_TRUE(d.find(u"editProfile"_s)) << "Escape left the profile page";
    EXPECT_EQ(d.text(u"profileNameField"_s), before + u" Jr."_s);
}

// The watchers dialog's empty list is reached by Tab and started again by
// Enter, as a pull down on it does: the users the search hid come back.
TEST_F(ButtonsE2eTest, theWatchersEmptyListIsStartedAgainByEnterAsByAPull)
{
    // No user of the site goes by "zzzz".
    QList<fake::Route> routes = site.routes();
    fake::Route nobody = fake::Route::json(u"GET"_s, u"/rest/api/2/user/search"_s, 200, "[]");
    nobody.queryMatch.insert(u"username"_s, u"zzzz"_s);
    routes.prepend(nobody);
    site.jira().setRoutes(routes);

    E2eDriver &d = startSignedIn();
    openBoard(d);
    openCardMenu(d, u"DEMO-1"_s);
    chooseMenuEntry(d, u"Add watchers"_s);
    d.waitForScreen(u"watchersScreen"_s, 20000);
    d.waitFor(u"watcherRow_0"_s, 20000);
    d.tabUntil(u"watchersSearch"_s);
    d.pressKey(Qt::Key_Return);
    d.waitUntilStill(); // the search field has opened
    d.typeText(u"watchersSearch"_s, u"zzzz"_s);
    d.waitFor(u"watchersEmpty"_s, 20000);
    d.waitUntilStill();
    // The empty list shows the "no results" picture.
    QQuickItem *picture = test::descendant(d.find(u"watchersEmpty"_s), u"pictureEntry"_s);
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->childItems().isEmpty());
    EXPECT_EQ(picture->childItems().first()->property("status").toInt(), 1) << "the picture did not load";
    EXPECT_GT(picture->childItems().first()->width(), 0);

    site.jira().clearRequests();
    d.tabUntil(u"watchersEmpty"_s);
    // Reaching it starts nothing: the list stays empty once the window is at rest.
    EXPECT_TRUE(d.waitUntilStill());
    EXPECT_TRUE(d.find(u"watchersEmpty"_s));
    EXPECT_TRUE(site.jira().requests().isEmpty());
    d.saveScreenshot(u"watchers_empty_focused"_s);

    d.pressKey(Qt::Key_Return);
    d.waitFor(u"watcherRow_0"_s, 20000);
    EXPECT_FALSE(d.find(u"watchersEmpty"_s));
    EXPECT_FALSE(site.jira().requests().isEmpty()) << "the users were asked for again";
    d.saveScreenshot(u"watchers_after_enter"_s);
}
