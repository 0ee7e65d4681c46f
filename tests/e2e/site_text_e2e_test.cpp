// A site's markup is shown as text on both demo sites: an issue whose summary
// holds a picture, a link and big bold words, and whose description holds a
// script, a javascript: link and a file: link, shows them literally on its card
// in a list and in its view, and nothing is fetched for them. A tap on an https
// link of its description or of a comment reaches the desktop's URL launcher
// (on Cloud links of the issue's and the comment's documents), while its
// javascript: link is refused in words.

#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/update_manager/update_manager.h"
#include "plugins/url_launcher_service.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kHostileSummary = u"<img src=\"%1/pictures/summary.png\"> <a href=\"file:///etc/passwd\">SUMLINK</a> "
                         "<font size=7>BIG</font> <b>\"x\"</b>"_s;

class SiteTextLauncherRecorder final : public plugins::UrlLauncherService
{
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return true;
    }
};

class SiteTextE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        webview::WebLinkLauncher::instance()->setLauncher(&launcher);
    }
    void TearDown() override { webview::WebLinkLauncher::instance()->setLauncher(nullptr); }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }

    bool picturesAsked(const QString &name)
    {
        for (const auto &r : pictures.jira().requests())
            if (r.path.endsWith(name))
                return true;
        return false;
    }

    // The description's text block holding `label`, turned into the window by
    // the wheel over the issue's sections, and a tap on the start of its line.
    void tapDescriptionLink(E2eDriver &d, const QString &label)
    {
        QQuickItem *block = nullptr;
        ASSERT_TRUE(d.waitUntil([&] {
            for (QQuickItem *item : test::visibleNamed(d.find(u"sectionList"_s), u"markdownText"_s))
                if (item->property("text").toString().contains(label))
                    block = item;
            return block != nullptr;
        }, 20000)) << "no description block shows " << label.toStdString();
        const qreal bottom = block->window()->height();
        for (int i = 0; i < 20 && block->mapToScene(QPointF(0, block->height())).y() > bottom - 10; ++i)
            d.wheel(u"sectionList"_s, 1);
        d.waitUntilStill();
        const QPointF at = block->mapToScene(QPointF(12, block->height() / 2));
        d.pressAt(at);
        d.releaseAt(at);
    }

    // Searches the site for the words of a summary through the search form, as
    // a person does: the list of what it found shows.
    void searchFor(E2eDriver &d, const QString &words)
    {
        const QString field = u"textInputField_Key, summary or description"_s;
        d.click(d.find(u"kestronaBottomBar"_s) ? u"bottomBarSearch"_s : u"railSearch"_s);
        d.waitFor(u"advancedSearchTab0"_s, 20000);
        d.click(u"advancedSearchTab0"_s);
        d.waitFor(u"multiBoxSelect_project"_s, 20000);
        d.waitFor(field);
        d.waitUntilStill();
        d.typeText(field, words);
        d.click(u"advancedSearchButton"_s);
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
    SiteTextLauncherRecorder launcher;
};

} // namespace

TEST_P(SiteTextE2eTest, markupIsShownAsTextAndOnlyWebLinksOpen)
{
    DemoSite &site = own();
    const QString key = GetParam() == DemoShape::Cloud ? u"EX-66"_s : u"DEMO-66"_s;
    const QString summary = kHostileSummary.arg(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    // The view: the summary as it was written.
    openIssueByTaps(d, key);
    d.waitForScreen(u"issueDetailsScreen"_s);
    EXPECT_TRUE(d.waitUntil([&] { return d.shows(summary); }, 10000)) << "the view shows the summary literally";
    EXPECT_FALSE(d.shows(u"SUMLINK"_s));
    EXPECT_FALSE(d.shows(u"BIG"_s));

    // The description is the site's rendered HTML (on Cloud rendered from the
    // issue's document, its links with it): its script is not run, its https
    // link reaches the launcher.
    tapDescriptionLink(d, u"HTTPSLINK"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !launcher.launched.isEmpty(); }, 10000)) << "the https link is opened";
    EXPECT_EQ(launcher.launched, (QList<QUrl>{QUrl(u"https://example.com/docs"_s)}));

    // Its javascript: link (on Cloud the document's, linked as the document
    // holds it) is refused in words.
    const QString refused =
        u"This link is not opened: only web (http, https) and e-mail (mailto) links open from here."_s;
    tapDescriptionLink(d, u"JSLINK"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.shows(refused); }, 10000)) << "the javascript: link is refused in words";
    d.saveScreenshot(u"javascriptRefused"_s);
    if (GetParam() == DemoShape::Cloud) {
        // The document's script shows as its text.
        EXPECT_TRUE(test::showsTextPart(app.view()->contentItem(), u"&lt;script&gt;alert(1)&lt;/script&gt;"_s));
    }
    EXPECT_EQ(launcher.launched.size(), 1) << "nothing more reached the launcher";

    // A comment's https link (on Cloud a link of the comment's document)
    // reaches the launcher too; its markup stays text.
    showIssueTab(d, 1);
    QQuickItem *comment = d.waitFor(u"comment_10966"_s, 15000);
    ASSERT_NE(comment, nullptr);
    QQuickItem *linkBlock = nullptr;
    ASSERT_TRUE(d.waitUntil([&] {
        comment = d.find(u"comment_10966"_s);
        for (QQuickItem *item : test::visibleNamed(comment, u"markdownText"_s))
            if (item->property("text").toString().contains(u"COMMENTLINK"_s))
                linkBlock = item;
        return linkBlock != nullptr;
    }, 15000)) << "the comment shows its link";
    d.waitUntilStill();
    EXPECT_TRUE(test::showsTextPart(comment, u"&lt;b&gt;not bold&lt;/b&gt;"_s)) << "the comment's markup shows as text";
    QFontMetricsF metrics(linkBlock->property("font").value<QFont>());
    const QPointF at = linkBlock->mapToScene(QPointF(metrics.horizontalAdvance(u"See COMMENT"_s), linkBlock->height() / 2));
    d.pressAt(at);
    d.releaseAt(at);
    ASSERT_TRUE(d.waitUntil([&] { return launcher.launched.size() == 2; }, 10000)) << "the comment's link is opened";
    EXPECT_EQ(launcher.launched.last(), QUrl(u"https://example.com/comment"_s));

    EXPECT_FALSE(picturesAsked(u"/summary.png"_s)) << "no picture is fetched for a summary";
}

TEST_P(SiteTextE2eTest, aListCardShowsTheSummaryAsTextAndFetchesNothing)
{
    DemoSite &site = own();
    const QString key = GetParam() == DemoShape::Cloud ? u"EX-66"_s : u"DEMO-66"_s;
    const QString summary = kHostileSummary.arg(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    searchFor(d, u"SUMLINK"_s);
    QQuickItem *card = d.waitFor(u"issueCard_"_s + key, 20000);
    ASSERT_NE(card, nullptr);
    d.waitUntilStill();
    d.saveScreenshot(u"hostileCard"_s);

    // What the card draws: the summary as it was written, character for
    // character (two lines of it, ended by an ellipsis; drawn as markup it
    // would be a link and two words on one line), and nothing on the screen
    // showing the markup's words alone.
    QQuickItem *text = test::descendant(card, u"issueSummary"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), summary);
    EXPECT_EQ(text->property("textFormat").toInt(), 0) << "the summary is drawn as plain text";
    EXPECT_EQ(text->property("lineCount").toInt(), 2) << "all of the summary's characters fill its two lines";
    EXPECT_TRUE(text->property("truncated").toBool());
    for (const QString &word : {u"SUMLINK"_s, u"BIG"_s, u"\"x\""_s})
        EXPECT_FALSE(d.shows(word)) << word.toStdString();

    // Nothing was asked of the picture's origin for the summary.
    d.waitUntilStill();
    EXPECT_FALSE(picturesAsked(u"/summary.png"_s)) << "no picture is fetched for a summary";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SiteTextE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
