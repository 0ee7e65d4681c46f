// The shell's buttons act on what is in view, by taps on a wide window of the
// Data Center demo: "+" opens the create form with the project of the page
// shown already chosen (a project's list, an issue picked in a list; none for
// a list of several projects or on the settings page), and the rail's Home on
// a board leads back to the list assigned to the user.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using orvane::test::descendant;
using namespace Qt::Literals::StringLiterals;

namespace {

class HomeInViewE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1280, 900);
        app.driver().waitForScreen(u"homeScreen"_s);
    }

    // The create form from the rail's "+": the project its selector shows once
    // the form has settled ("" for none chosen).
    static QString createFormProject(E2eDriver &d, const QString &expected)
    {
        d.click(u"railCreate"_s);
        d.waitFor(u"createScreenHome"_s, 20000);
        d.waitFor(u"selectField_project"_s, 20000);
        d.waitGone(u"createStackLoader"_s, 20000);
        // The form is built again once a chosen project's types arrive: read the selector then.
        const auto shown = [&d] {
            QQuickItem *selector = d.find(u"selectField_project"_s);
            QQuickItem *text = selector ? descendant(selector, u"fieldRowText"_s) : nullptr;
            return text ? text->property("shownText").toString() : QString();
        };
        d.waitUntil([&] { return shown() == expected; }, 10000);
        return shown();
    }
    static void closeCreateForm(E2eDriver &d)
    {
        d.click(u"createCloseButton"_s);
        d.waitGone(u"createScreenHome"_s, 10000);
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(HomeInViewE2eTest, createChoosesTheProjectOfThePageShown)
{
    E2eDriver &d = app.driver();
    // The list assigned to the user spans projects, and the issue it shows first by itself is no choice.
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, u"DEMO-1"_s); }, 20000));
    EXPECT_EQ(createFormProject(d, u"Select a project"_s).toStdString(), "Select a project");
    closeCreateForm(d);

    // An issue picked in that list: its project.
    d.scrollIntoView(u"issueCardTap_OPS-1"_s);
    d.click(u"issueCardTap_OPS-1"_s);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, u"OPS-1"_s); }, 20000));
    EXPECT_EQ(createFormProject(d, u"Operations"_s).toStdString(), "Operations");
    d.saveScreenshot(u"create_beside_ops_1"_s);
    closeCreateForm(d);

    // A project's page: its project is chosen and the form of its first type shows.
    openProjectByTaps(d, u"DEMO"_s);
    d.waitFor(u"issueCard_DEMO-2"_s, 20000);
    EXPECT_EQ(createFormProject(d, u"Demo Project"_s).toStdString(), "Demo Project");
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.saveScreenshot(u"create_from_project_page"_s);
    closeCreateForm(d);

    // The settings page shows no project: none is chosen.
    d.click(u"railSettings"_s);
    d.waitFor(u"homeSettingsRow"_s, 20000);
    EXPECT_EQ(createFormProject(d, u"Select a project"_s).toStdString(), "Select a project");
    closeCreateForm(d);
}

TEST_F(HomeInViewE2eTest, homeOnABoardLeadsToTheListAssignedToTheUser)
{
    E2eDriver &d = app.driver();
    openBoardByTaps(d, 1);
    d.waitFor(u"boardViewScreen"_s, 20000);
    d.saveScreenshot(u"board"_s);
    d.click(u"railHome"_s);
    ASSERT_TRUE(d.waitGone(u"boardViewScreen"_s, 20000)) << "Home leaves the board";
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    d.saveScreenshot(u"home_after_board"_s);
    // Home on that list keeps it as it is.
    d.click(u"railHome"_s);
    EXPECT_TRUE(d.find(u"issueCard_DEMO-1"_s));
}

TEST_F(HomeInViewE2eTest, aRailTipLeavesWithTheClickAndAfterAWhile)
{
    E2eDriver &d = app.driver();
    QQuickItem *search = d.waitFor(u"railSearch"_s, 10000);
    auto *tip = search->findChild<QObject *>(u"railTip_search"_s);
    ASSERT_NE(tip, nullptr);
    const auto centre = [](QQuickItem *item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    // Resting on an entry shows its tip; the click that opens the page takes it away.
    QTest::mouseMove(app.view(), centre(search));
    ASSERT_TRUE(d.waitUntil([&] { return tip->property("opened").toBool(); }, 3000));
    d.click(u"railSearch"_s);
    EXPECT_TRUE(d.waitUntil([&] { return !tip->property("visible").toBool(); }, 3000)) << "the tip stays over the page";

    // A pointer left resting: the tip goes by itself.
    QQuickItem *settings = d.find(u"railSettings"_s);
    auto *settingsTip = settings->findChild<QObject *>(u"railTip_settings"_s);
    ASSERT_NE(settingsTip, nullptr);
    QTest::mouseMove(app.view(), centre(settings));
    ASSERT_TRUE(d.waitUntil([&] { return settingsTip->property("opened").toBool(); }, 3000));
    EXPECT_TRUE(d.waitUntil([&] { return !settingsTip->property("visible").toBool(); }, 8000))
        << "the tip stays while the pointer rests";
}
