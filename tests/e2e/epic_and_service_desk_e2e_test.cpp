// The epic and service-desk sections of the issue view, the history page and
// the remote-link form on each demo site: a service-desk request shows its
// SLAs, related articles and request type, shares an article as a comment and
// opens its history and the remote-link form from the actions menu; an epic
// shows its children and pages them into "View all"; a story shows its epic,
// and the epic's new summary once the epic was renamed on its own page.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QColor>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class EpicAndServiceDeskE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }
    bool isCloud() const { return GetParam() == DemoShape::Cloud; }
    QString key(int n) const { return (isCloud() ? u"EX-"_s : u"DEMO-"_s) + QString::number(n); }

    QList<fake::RecordedRequest> sent(const QString &method, const QString &path)
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : own().jira().requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
        app.start();
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }
    // Leaves the issue view by its back button.
    void closeIssue(E2eDriver &d)
    {
        d.click(u"backButton"_s);
        ASSERT_TRUE(d.waitGone(u"issueDetailsScreen"_s));
    }
    // Turns the wheel over the issue's sections until the item shows.
    void reveal(E2eDriver &d, const QString &name)
    {
        d.waitFor(name, 15000);
        d.scrollIntoView(name);
    }
    // The comments the site holds on the issue, as one text.
    QByteArray siteComments(const QString &issue)
    {
        return own().read(u"/rest/api/2/issue/"_s + issue + u"/comment"_s).toJson();
    }
    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(EpicAndServiceDeskE2eTest, aServiceDeskRequestShowsItsSectionsHistoryAndRemoteLinkForm)
{
    E2eDriver &d = start();
    const QString sd = key(7);
    openIssueByTaps(d, sd);

    // SLAs: the running cycle of the first SLA, both completed cycles of the
    // second, the paused one of the third.
    d.waitFor(u"slaRow_3"_s, 15000);
    EXPECT_EQ(d.find(u"slaRow_4"_s), nullptr);
    d.waitFor(u"relatedArticle_1"_s, 15000);
    d.waitFor(u"requestTypeChip"_s, 15000);
    d.waitForScreen(u"issueDetailsScreen"_s);
    EXPECT_EQ(d.text(u"requestTypeName"_s), u"Get IT help"_s);
    EXPECT_EQ(d.text(u"customerStatus"_s), u"Waiting for support"_s);
    EXPECT_EQ(d.text(u"channel"_s), u"portal"_s);

    // Share the first article as a comment.
    reveal(d, u"relatedArticleMenu_0"_s);
    d.click(u"relatedArticleMenu_0"_s);
    d.waitForScreen(u"shareAsComment"_s);
    d.click(u"shareAsComment"_s);
    const QString commentPath = u"/rest/api/2/issue/"_s + sd + u"/comment"_s;
    ASSERT_TRUE(d.waitUntil([&] { return sent(u"POST"_s, commentPath).size() == 1; }));
    const QJsonObject comment = QJsonDocument::fromJson(sent(u"POST"_s, commentPath).first().body).object();
    EXPECT_TRUE(comment.value(u"body"_s).toString().startsWith(u"[Reset your VPN password| "_s));
    ASSERT_TRUE(d.waitGone(u"relatedArticleSheet"_s, 5000)); // its backdrop would take the next tap
    EXPECT_TRUE(d.waitUntil([&] { return siteComments(sd).contains("[Reset your VPN password| "); }, 10000))
        << "the site holds the shared article as a comment";

    // The request-type sheet lists the types; closing it changes nothing.
    // The page takes the shared comment in and lays its sections out anew: a
    // tap that lands while the chip moves opens nothing, and is made again.
    for (int attempt = 0; attempt < 3 && !d.find(u"customerRequestScreen"_s); ++attempt) {
        reveal(d, u"requestTypeChip"_s);
        d.click(u"requestTypeChip"_s);
        d.waitUntil([&] { return d.find(u"customerRequestScreen"_s) != nullptr; }, 5000);
    }
    d.waitFor(u"customerRequestScreen"_s);
    d.waitFor(u"customerRequestRow_0"_s, 10000);
    d.waitForScreen(u"customerRequestScreen"_s);
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitGone(u"customerRequestScreen"_s, 5000));

    // The history page from the actions menu: newest change first.
    tapIssueAction(d, u"History"_s);
    d.waitFor(u"historyCard"_s, 15000);
    d.waitForScreen(u"historyScreen"_s);
    EXPECT_EQ(d.text(u"historyTitle"_s), sd);
    const auto history = sent(u"GET"_s, u"/rest/api/2/issue/"_s + sd);
    bool asked = false;
    for (const auto &r : history)
        asked = asked || (r.queryValue(u"expand"_s) == u"changelog"_s && r.queryValue(u"updateHistory"_s) == u"true"_s);
    EXPECT_TRUE(asked);
    EXPECT_EQ(d.text(u"historyItemLabel"_s), u"timeestimate:"_s);
    // A change of the request type would have gone before the history's read, answered now.
    EXPECT_TRUE(sent(u"POST"_s, u"/rest/servicedesk/1/servicedesk/request/10070/request-types"_s).isEmpty());
    d.click(u"historyBack"_s);
    ASSERT_TRUE(d.waitGone(u"historyScreen"_s));

    // The remote-link form: the untouched address is not sent; a real one is.
    tapIssueAction(d, u"Add remote link"_s);
    d.waitFor(u"remoteLinkUrl"_s, 15000);
    d.waitForScreen(u"remoteLinkScreen"_s);
    d.click(u"remoteLinkAdd"_s);
    d.waitFor(u"remoteLinkError"_s);
    const QString remotePath = u"/rest/api/"_s + (isCloud() ? u"3"_s : u"2"_s) + u"/issue/"_s + sd + u"/remotelink"_s;
    EXPECT_TRUE(sent(u"POST"_s, remotePath).isEmpty());
    d.typeText(u"remoteLinkUrl"_s, u"docs.example.test/vpn"_s);
    d.typeText(u"remoteLinkText"_s, u"VPN set-up guide"_s);
    // The comment typed with it goes to the issue's comments once the link is added.
    {
        QQuickItem *editor = d.waitFor(u"remoteLinkComment"_s);
        const QList<QQuickItem *> edits = editor->findChildren<QQuickItem *>(u"quillTextEdit"_s);
        ASSERT_FALSE(edits.isEmpty());
        edits.first()->forceActiveFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(d.waitUntil([&] { return edits.first()->hasActiveFocus(); }, 2000));
        for (const QChar c : u"Linked the guide"_s)
            QTest::keyClick(app.view(), char(c.unicode()));
        ASSERT_TRUE(d.waitUntil([&] { return edits.first()->property("length").toInt() >= 16; }, 5000));
    }
    d.saveScreenshot(u"remoteLinkFilled"_s);
    const qsizetype commentsBefore = sent(u"POST"_s, commentPath).size();
    d.click(u"remoteLinkAdd"_s);
    ASSERT_TRUE(d.waitUntil([&] { return sent(u"POST"_s, remotePath).size() == 1; }));
    const QJsonObject link =
        QJsonDocument::fromJson(sent(u"POST"_s, remotePath).first().body).object().value(u"object"_s).toObject();
    EXPECT_EQ(link.value(u"url"_s).toString(), u"https://docs.example.test/vpn"_s);
    EXPECT_EQ(link.value(u"title"_s).toString(), u"VPN set-up guide"_s);
    ASSERT_TRUE(d.waitGone(u"remoteLinkScreen"_s));
    const auto comments = sent(u"POST"_s, commentPath);
    ASSERT_EQ(comments.size(), commentsBefore + 1);
    EXPECT_TRUE(comments.last().body.contains("Linked the guide"));
    EXPECT_TRUE(siteComments(sd).contains("Linked the guide")) << "the site holds the comment";

    closeIssue(d);
    d.waitForScreen(u"homeScreen"_s);
}

TEST_P(EpicAndServiceDeskE2eTest, anEpicShowsFiveChildrenAndPagesTheRestIntoViewAll)
{
    E2eDriver &d = start();
    openIssueByTaps(d, key(8));
    reveal(d, u"epicViewAll"_s);
    d.waitFor(u"epicChild_"_s + key(13));
    EXPECT_EQ(d.find(u"epicChild_"_s + key(14)), nullptr);
    d.waitForScreen(u"issueDetailsScreen"_s);

    d.click(u"epicViewAll"_s);
    d.waitFor(u"issuesInEpicPage"_s);
    // The seventh child comes with the next page.
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"epicPageChild_"_s + key(15)) != nullptr; }, 15000));
    d.waitForScreen(u"issuesInEpicPage"_s);
    const QString search = isCloud() ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s;
    int pages = 0;
    for (const auto &r : sent(u"POST"_s, search))
        if (QJsonDocument::fromJson(r.body).object().value(u"jql"_s).toString() == u"'Epic Link' = \""_s + key(8) + u"\""_s)
            ++pages;
    EXPECT_EQ(pages, 2);
    d.click(u"issuesInEpicBack"_s);
    ASSERT_TRUE(d.waitGone(u"issuesInEpicPage"_s));
    closeIssue(d);

    // A story of the epic shows the epic as a chip in the epic's colour.
    openIssueByTaps(d, key(9));
    reveal(d, u"epicChip"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.text(u"epicChipText"_s) == u"Offline mode"_s; }, 15000));
    EXPECT_EQ(d.property(u"epicChip"_s, "color").value<QColor>().rgba(), 0xFF7E0EC1u);
    d.waitForScreen(u"issueDetailsScreen"_s);
    closeIssue(d);
    d.waitForScreen(u"homeScreen"_s);
}

// The epic renamed from its own page, opened from the story's epic chip: back
// on the story, the chip reads the epic's new summary without a refresh, as
// the site holds it.
TEST_P(EpicAndServiceDeskE2eTest, theStorysEpicChipFollowsTheEpicRenamedOnItsOwnPage)
{
    E2eDriver &d = start();
    const QString story = key(9);
    const QString epic = key(8);
    const auto titled = [&](const QString &issue) {
        return d.waitUntil([&] { return issueViewShows(d, issue); }, 20000);
    };
    const auto siteFields = [&](const QString &issue) {
        return own().read(u"/rest/api/2/issue/"_s + issue).object().value(u"fields"_s).toObject();
    };
    openIssueByTaps(d, story);
    reveal(d, u"epicChip"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.text(u"epicChipText"_s) == u"Offline mode"_s; }, 15000));

    // The chip opens the epic; its edit form renames it.
    d.click(u"epicChip"_s);
    ASSERT_TRUE(titled(epic)) << "the epic chip does not open " << epic.toStdString();
    d.waitFor(u"editButton"_s, 20000);
    d.click(u"editButton"_s);
    d.waitFor(u"editScreen"_s, 15000);
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.waitForScreen(u"editScreen"_s);
    d.typeText(u"textInputField_summary"_s, u" for travellers"_s);
    d.click(u"editSaveButton"_s);
    ASSERT_TRUE(d.waitGone(u"editScreen"_s, 20000));
    const QString renamed = u"Offline mode for travellers"_s;
    ASSERT_TRUE(d.waitUntil([&] { return siteFields(epic).value(u"summary"_s).toString() == renamed; }, 15000))
        << "the site holds \"" << siteFields(epic).value(u"summary"_s).toString().toStdString() << "\"";

    // Back on the story, no refresh pressed: its epic chip names the epic as the site now holds it.
    d.click(u"backButton"_s);
    ASSERT_TRUE(titled(story));
    reveal(d, u"epicChip"_s);
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"epicChipText"_s) == renamed; }, 15000))
        << "the epic chip reads \"" << d.text(u"epicChipText"_s).toStdString() << "\"";
    EXPECT_EQ(siteFields(story).value(u"customfield_10014"_s).toString(), epic) << "the story is still in the epic";
    d.waitForScreen(u"issueDetailsScreen"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EpicAndServiceDeskE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
