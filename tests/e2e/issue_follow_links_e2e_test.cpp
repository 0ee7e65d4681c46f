// Writes made from the issue view (beside the list, or on a narrow window a
// page of its own) show in every view of the issue without a refresh: a web
// link added in the remote-link form shows in the links section, and a summary
// edited in the edit form shows in the issue view, on the list card and in the
// recent issues of the quick actions. Each journey ends on what the site
// holds, read back.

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
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace issue_follow_links_test {

// A left-button click at the centre of an item that has no name of its own.
static void clickAt(QQuickView *view, QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
}

class IssueFollowLinksTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    bool cloud() const { return GetParam().shape == DemoShape::Cloud; }
    WindowLayout layout() const { return GetParam().layout; }
    QString version() const { return cloud() ? u"3"_s : u"2"_s; }
    QString key(int n) const { return (cloud() ? u"EX-"_s : u"DEMO-"_s) + QString::number(n); }

    // The list with the first issue beside it, or on a narrow window the first issue's page over the list.
    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        resizeFor(app.view(), layout());
        E2eDriver &d = app.driver();
        if (layout() == WindowLayout::TwoPanes)
            d.waitFor(u"issueListAndIssueDetailsScreen"_s, 30000);
        d.waitFor(u"issueCard_"_s + key(1), 20000);
        EXPECT_TRUE(showIssueIn(d, layout(), key(1)));
        d.waitFor(u"sectionList"_s, 20000);
        return d;
    }
    // The issue by a tap on its card: beside the list, or on a narrow window from the list the issue page
    // leads back to.
    void showBeside(E2eDriver &d, const QString &issue)
    {
        d.waitUntilStill();
        showListIn(d, layout());
        ASSERT_TRUE(showIssueIn(d, layout(), issue));
        d.waitFor(u"editButton"_s, 20000);
    }

    QJsonArray siteWebLinks(const QString &issue)
    {
        return site.read(u"/rest/api/"_s + version() + u"/issue/"_s + issue + u"/remotelink"_s).array();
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
    std::string writes() const
    {
        std::string out;
        for (const auto &r : site.jira().requests())
            if (r.method != u"GET"_s)
                out += r.method.toStdString() + ' ' + r.path.toStdString() + ' ' + r.body.left(200).toStdString() + '\n';
        return out;
    }

    PictureOrigin pictures;
    DemoSite site{GetParam().shape, pictures};
    AppProfile profile;
    AppHarness app;
};

// A web link added from the issue view's actions shows in its links section
// as soon as the form closes, with the title typed, as the site lists it.
TEST_P(IssueFollowLinksTest, anAddedWebLinkShowsInTheLinksSection)
{
    E2eDriver &d = start();
    const QString issue = key(1);
    const qsizetype before = siteWebLinks(issue).size();
    tapIssueAction(d, u"Add remote link"_s);
    d.waitForScreen(u"remoteLinkScreen"_s);
    d.typeText(u"remoteLinkUrl"_s, u"docs.example.test/vpn"_s);
    d.typeText(u"remoteLinkText"_s, u"VPN set-up guide"_s);
    d.typeText(u"remoteLinkSummary"_s, u"How to reach the office"_s);
    d.click(u"remoteLinkAdd"_s);
    ASSERT_TRUE(d.waitGone(u"remoteLinkScreen"_s, 20000)) << writes();

    const QJsonArray links = siteWebLinks(issue);
    ASSERT_EQ(links.size(), before + 1) << writes();
    const QJsonObject added = links.last().toObject().value(u"object"_s).toObject();
    EXPECT_EQ(added.value(u"url"_s).toString(), u"https://docs.example.test/vpn"_s);
    const QString row = QString::number(links.size() - 1);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"webLinkTitle_"_s + row) != nullptr; }, 20000))
        << "the links section shows no row for the new web link";
    EXPECT_EQ(d.text(u"webLinkTitle_"_s + row), added.value(u"title"_s).toString());
    EXPECT_EQ(d.text(u"webLinkSummary_"_s + row), u"How to reach the office"_s);
    EXPECT_EQ(d.text(u"webLinkUrl_"_s + row), u"https://docs.example.test/vpn"_s);
    d.scrollIntoView(u"webLink_"_s + row);
    d.saveScreenshot(u"web_link_added"_s);

    // Shown again after the issue is opened anew: the links are read with it.
    showBeside(d, key(2));
    showBeside(d, issue);
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"webLinkTitle_"_s + row) != nullptr; }, 20000))
        << "the web link is gone after the issue was opened again";
}

// A summary edited in the edit form shows in the issue view, on the list card
// (on a narrow window, the list the issue page leads back to) and in the quick
// actions' recent issues, as the site now holds it.
TEST_P(IssueFollowLinksTest, anEditedSummaryShowsInTheViewTheCardAndTheRecentIssues)
{
    E2eDriver &d = start();
    const QString issue = key(2);
    showBeside(d, issue);
    // The summary as the site holds it, with words typed after it.
    const QString renamed = siteSummary(issue) + u" on the new site"_s;

    d.click(u"editButton"_s);
    d.waitFor(u"editScreen"_s, 15000);
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.waitForScreen(u"editScreen"_s);
    d.typeText(u"textInputField_summary"_s, u" on the new site"_s);
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000)) << writes();
    ASSERT_TRUE(d.waitUntil([&] { return siteSummary(issue) == renamed; }, 15000))
        << "the site holds \"" << siteSummary(issue).toStdString() << "\"\n" << writes();

    EXPECT_TRUE(d.waitUntil([&] { return shownSectionValue(d, u"summary"_s) == renamed; }, 15000))
        << "the issue view's summary shows " << ::testing::PrintToString(shownSectionValue(d, u"summary"_s));
    d.waitUntilStill();
    showListIn(d, layout());
    const auto cardSummary = [&] {
        QQuickItem *text = orvane::test::descendant(d.find(u"issueCard_"_s + issue), u"issueSummary"_s);
        return text ? text->property("text").toString() : u"(no card)"_s;
    };
    EXPECT_TRUE(d.waitUntil([&] { return cardSummary() == renamed; }, 15000))
        << "the list card draws " << ::testing::PrintToString(cardSummary());
    d.saveScreenshot(u"summary_edited"_s);

    QQuickItem *title = nullptr;
    ASSERT_TRUE(d.waitUntil([&] { return (title = homeSheetTitle(d)) != nullptr; }, 20000));
    clickAt(app.view(), title);
    QQuickItem *sheet = d.waitFor(u"quickActionsSheet"_s, 10000);
    d.waitFor(u"quickActionsRecent_1"_s, 10000);
    // The recent issue's own row names it by its new summary.
    EXPECT_TRUE(d.waitUntil([&] {
        for (int i = 0; i < 10; ++i)
            if (QQuickItem *row = orvane::test::descendant(sheet, u"quickActionsRecent_%1"_s.arg(i)))
                if (orvane::test::showsTextPart(row, renamed))
                    return true;
        return false;
    }, 10000)) << "the recent issues";
    d.saveScreenshot(u"recent_issues_renamed"_s);
    d.pressKey(Qt::Key_Escape);
    d.waitGone(u"quickActionsSheet"_s, 10000);
}

// Both sites beside the list; the narrow window on one of them, to keep the run short.
INSTANTIATE_TEST_SUITE_P(Layouts, IssueFollowLinksTest,
                         ::testing::Values(LayoutCase{DemoShape::DataCenter, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::TwoPanes},
                                           LayoutCase{DemoShape::Cloud, WindowLayout::Narrow}),
                         layoutCaseName);

} // namespace issue_follow_links_test
