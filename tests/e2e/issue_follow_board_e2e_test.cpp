// A board card follows a change made in the issue opened from it, in the pane
// beside the board or, on a narrow window, on a page of its own: the summary
// edited there shows on the card without a reload pressed (on a narrow window
// once the issue page leads back to the board), the issue stays shown, and the
// site holds the new summary.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/screen_facts.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/layouts.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace issue_follow_board_test {

class IssueFollowBoardTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    WindowLayout layout() const { return GetParam().layout; }
    QString key(int n) const { return (GetParam().shape == DemoShape::Cloud ? u"EX-"_s : u"DEMO-"_s) + QString::number(n); }
    QString cardSummary(E2eDriver &d, const QString &issue)
    {
        QQuickItem *text = orvane::test::descendant(d.find(u"boardCard_"_s + issue), u"cardSummary"_s);
        return text ? text->property("text").toString() : QString();
    }
    QString siteSummary(const QString &issue)
    {
        return site.read(u"/rest/api/2/issue/"_s + issue + u"?fields=summary"_s)
            .object()
            .value(u"fields"_s)
            .toObject()
            .value(u"summary"_s)
            .toString();
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

TEST_P(IssueFollowBoardTest, aSummaryEditedInThePaneShowsOnTheBoardCard)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    resizeFor(app.view(), layout());
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openBoardByTaps(d, 1);
    d.waitFor(u"boardViewScreen"_s, 20000);
    const QString issue = key(2);
    QQuickItem *card = d.waitFor(u"boardCard_"_s + issue, 20000);
    const QString before = cardSummary(d, issue);
    ASSERT_FALSE(before.isEmpty());

    // The card opens the issue in the pane beside the board, or on a narrow window as a page over it.
    const QPoint at = card->mapToScene(QPointF(card->width() / 2, card->height() - 12)).toPoint();
    QTest::mouseClick(app.view(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, issue); }, 20000));
    d.waitFor(u"editButton"_s, 20000);

    d.click(u"editButton"_s);
    d.waitFor(u"editScreen"_s, 15000);
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.typeText(u"textInputField_summary"_s, u" on the board"_s);
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000));
    const QString renamed = siteSummary(issue);
    ASSERT_TRUE(renamed.endsWith(u" on the board"_s)) << renamed.toStdString();

    EXPECT_TRUE(issueViewShows(d, issue)) << "the issue stays shown";
    EXPECT_TRUE(d.waitUntil([&] { return shownSectionValue(d, u"summary"_s) == renamed; }, 20000))
        << "the issue's summary shows " << ::testing::PrintToString(shownSectionValue(d, u"summary"_s));
    showListIn(d, layout());
    EXPECT_TRUE(d.waitUntil([&] { return cardSummary(d, issue) == renamed; }, 20000))
        << "the card reads \"" << cardSummary(d, issue).toStdString() << "\"; the site holds \"" << renamed.toStdString()
        << "\"";
    d.saveScreenshot(u"board_card_renamed"_s);
}

// Both sites beside the board; the narrow window on one of them, to keep the run short.
INSTANTIATE_TEST_SUITE_P(Layouts, IssueFollowBoardTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::Narrow}),
                         layoutCaseName);

} // namespace issue_follow_board_test
