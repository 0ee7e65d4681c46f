// An issue with many attachments, links in both directions, a parent and
// sub-tasks on the Data Center demo site: its sections in the issue view,
// then the link-issue dialog opened from the links section, used through its
// type list and the issue picker, with one link refused by the site, and the
// reload of the issue when the dialog closes; a picture pasted into the
// dialog's comment goes to the issue and shows.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QFile>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

// Turns the wheel over the issue's sections until the item shows (the
// sections further down are made as they come into view).
bool wheelDownTo(orvane::e2e::E2eDriver &d, const QString &name)
{
    return d.waitUntil([&] {
        if (d.find(name))
            return true;
        d.wheel(QStringLiteral("sectionList"), 3);
        return d.find(name) != nullptr;
    }, 15000);
}


QByteArray issueRelativesRecorded(const QString &name, const QString &siteUrl)
{
    QFile f((orvane::test::sourceDir() + QStringLiteral("/tests/fixtures/issue_relatives/")) + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray body = f.readAll();
    body.replace("{{baseUrl}}", siteUrl.toUtf8());
    return body;
}

fake::Route linkRoute(const char *picked, int status)
{
    fake::Route r = fake::Route::json(u"POST"_s, u"/rest/api/2/issueLink"_s, status,
                                      status == 201 ? QByteArray() : QByteArray(R"({"errorMessages":["No permission to link"]})"));
    r.bodyMatch = QJsonObject{{u"outwardIssue"_s, QJsonObject{{u"key"_s, QString::fromLatin1(picked)}}}};
    return r;
}

int issueLoads(DemoSite &site)
{
    int n = 0;
    for (const auto &r : site.jira().requests())
        if (r.method == u"GET"_s && r.path == u"/rest/api/2/issue/SHOP-7"_s)
            ++n;
    return n;
}

class IssueRelativesE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

QList<fake::Route> issueRelativesRoutes(const DemoSite &site)
{
    return {
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/SHOP-7"_s, 200, issueRelativesRecorded(u"dc_issue_relatives.json"_s, site.url())),
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/SHOP-7/watchers"_s, 200, R"({"watchCount":0,"isWatching":false,"watchers":[]})"),
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/SHOP-7/votes"_s, 200, R"({"votes":0,"hasVoted":false,"voters":[]})"),
        fake::Route::json(u"POST"_s, u"/plugins/servlet/orn/viewissuefields"_s, 200,
                          R"({"data":["summary","attachment","parent","subtasks","issuelinks"]})"),
        fake::Route::json(u"GET"_s, u"/rest/api/2/issueLinkType"_s, 200, R"({"issueLinkTypes":[
            {"id":"10000","name":"Blocks","inward":"is blocked by","outward":"blocks"},
            {"id":"10003","name":"Relates","inward":"relates to","outward":"relates to"}]})"),
    };
}

// A picture pasted into the link dialog's comment is attached to the issue
// right away and shows in the text, which names it as that attachment.
TEST_F(IssueRelativesE2eTest, aPicturePastedIntoTheLinkCommentIsUploadedAndShows)
{
    const QString uploadPath = u"/rest/api/2/issue/SHOP-7/attachments"_s;
    site.jira().setRoutes(issueRelativesRoutes(site)
                          + QList<fake::Route>{fake::Route::json(u"POST"_s, uploadPath, 200,
                                                                 R"([{"id":"10900","filename":"pasted-shot.png"}])"),
                                               linkRoute("DEMO-2", 201),
                                               fake::Route::json(u"POST"_s, u"/rest/api/2/issue/SHOP-7/comment"_s, 201,
                                                                 R"({"id":"20001","body":"saved"})")}
                          + site.routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, u"SHOP-7"_s);
    ASSERT_TRUE(wheelDownTo(d, u"addIssueLinkButton"_s));
    d.scrollIntoView(u"addIssueLinkButton"_s);
    d.click(u"addIssueLinkButton"_s);
    d.waitFor(u"issueLinkScreen"_s, 5000);
    d.waitUntil([&] { return d.property(u"issueLinkScreen"_s, "loaded").toBool(); }, 10000);
    d.waitFor(u"issueLinkComment"_s, 5000);

    d.click(u"quillTextEdit"_s);
    for (const char c : {'S', 'e', 'e', ' '})
        QTest::keyClick(app.view(), c);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(u"#2e7d32"_s));
    QGuiApplication::clipboard()->setImage(picture);
    QTest::keyClick(app.view(), Qt::Key_V, Qt::ControlModifier);

    const auto uploads = [&] {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"POST"_s && r.path == uploadPath;
        return n;
    };
    ASSERT_TRUE(d.waitUntil([&] { return uploads() == 1; }, 15000)) << "the picture was not uploaded";
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *shown = d.find(u"imageEmbedPicture"_s);
        return shown && shown->property("status").toInt() == 1; // Image.Ready
    }, 10000)) << "the pasted picture does not show";
    d.saveScreenshot(u"link_comment_pasted_picture"_s);
    EXPECT_EQ(uploads(), 1);

    // Linked with the comment: the comment that goes names the attachment
    // the picture became, after its upload.
    d.click(u"linkTypeCard"_s);
    d.waitFor(u"linkTypeRow_1"_s, 5000);
    d.click(u"linkTypeRow_1"_s); // a choice closes the list
    ASSERT_TRUE(d.waitGone(u"issueLinkTypesBottomSheet"_s, 5000));
    d.click(u"pickedIssuesCard"_s);
    d.waitFor(u"issuePickerCheck_DEMO-2"_s, 15000);
    d.click(u"issuePickerCheck_DEMO-2"_s);
    d.waitUntil([&] { return d.property(u"issuePickerCheck_DEMO-2"_s, "checked").toBool(); });
    d.click(u"dialogClose"_s);
    d.waitGone(u"issuePickerBottomSheet"_s);
    d.click(u"issueLinkButton"_s);
    int uploadAt = -1;
    int commentAt = -1;
    QByteArray comment;
    ASSERT_TRUE(d.waitUntil([&] {
        const auto requests = site.jira().requests();
        for (int i = 0; i < requests.size(); ++i) {
            if (requests[i].method != u"POST"_s)
                continue;
            if (requests[i].path == uploadPath && uploadAt < 0)
                uploadAt = i;
            if (requests[i].path == u"/rest/api/2/issue/SHOP-7/comment"_s) {
                commentAt = i;
                comment = requests[i].body;
            }
        }
        return commentAt >= 0;
    }, 15000)) << "no comment was added with the link";
    EXPECT_LT(uploadAt, commentAt);
    EXPECT_TRUE(comment.contains("!pasted-shot.png|thumbnail!")) << comment.toStdString();
    EXPECT_FALSE(comment.contains("pasted_")) << "the text names the local file: " << comment.toStdString();
}

TEST_F(IssueRelativesE2eTest, sectionsShowAttachmentsLinksParentAndSubtasksAndTheLinkDialogReportsAPartialFailure)
{
    QList<fake::Route> routes{
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/SHOP-7"_s, 200, issueRelativesRecorded(u"dc_issue_relatives.json"_s, site.url())),
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/SHOP-7/watchers"_s, 200, R"({"watchCount":0,"isWatching":false,"watchers":[]})"),
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/SHOP-7/votes"_s, 200, R"({"votes":0,"hasVoted":false,"voters":[]})"),
        fake::Route::json(u"POST"_s, u"/plugins/servlet/orn/viewissuefields"_s, 200,
                          R"({"data":["summary","attachment","parent","subtasks","issuelinks"]})"),
        fake::Route::json(u"GET"_s, u"/rest/api/2/issueLinkType"_s, 200, R"({"issueLinkTypes":[
            {"id":"10000","name":"Blocks","inward":"is blocked by","outward":"blocks"},
            {"id":"10003","name":"Relates","inward":"relates to","outward":"relates to"}]})"),
        linkRoute("DEMO-2", 201),
        linkRoute("OPS-1", 400),
    };
    site.jira().setRoutes(routes + site.routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    openIssueByTaps(d, u"SHOP-7"_s);
    d.waitFor(u"attachmentsFieldWidget"_s, 15000);
    // Eleven attachments: eight tiles and a ninth counting the other three.
    d.waitFor(u"attachmentsMoreText"_s, 5000);
    EXPECT_EQ(d.text(u"attachmentsMoreText"_s), u"3 +"_s);
    EXPECT_NE(d.find(u"attachmentTile_7"_s), nullptr);
    EXPECT_EQ(d.find(u"attachmentTile_8"_s), nullptr);
    d.waitUntil([&] {
        QQuickItem *tile = d.find(u"attachmentTile_0"_s);
        QQuickItem *preview = tile ? tile->findChild<QQuickItem *>(u"attachmentPreview"_s) : nullptr;
        return preview && preview->property("status").toInt() == 1; // Image.Ready
    }, 10000);
    d.waitForScreen(u"issueDetailsScreen"_s);

    // The attachments at the top of the list: a three-column grid on this narrow window.
    ASSERT_NE(d.find(u"section_attachment"_s), nullptr);
    d.scrollIntoView(u"attachmentTile_0"_s);
    QQuickItem *tiles = d.find(u"attachmentsTiles"_s);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->height(), 415.0);
    d.saveScreenshot(u"issue_attachments"_s);

    // Further down: sub-tasks and links, grouped by their wording.
    d.waitFor(u"parentRow"_s, 5000);
    ASSERT_TRUE(wheelDownTo(d, u"linkedIssueRow_SHOP-9"_s));
    d.waitFor(u"issueLinksFieldWidget"_s, 5000);
    d.waitFor(u"subtaskRow_SHOP-20"_s, 5000);
    d.waitFor(u"linkedIssueRow_SHOP-9"_s, 5000);
    d.saveScreenshot(u"issue_links_and_subtasks"_s);

    // The link-issue dialog from the section's add button.
    const int loadsBefore = issueLoads(site);
    d.scrollIntoView(u"addIssueLinkButton"_s);
    d.click(u"addIssueLinkButton"_s);
    d.waitFor(u"issueLinkScreen"_s, 5000);
    d.waitUntil([&] { return d.property(u"issueLinkScreen"_s, "loaded").toBool(); }, 10000);
    d.click(u"linkTypeCard"_s);
    d.waitFor(u"linkTypeRow_1"_s, 5000);
    d.saveScreenshot(u"link_types"_s);
    // A choice closes the list.
    d.click(u"linkTypeRow_1"_s);
    EXPECT_TRUE(d.waitGone(u"issueLinkTypesBottomSheet"_s, 5000));
    EXPECT_EQ(d.text(u"linkTypeCardText"_s), u"blocks"_s);
    // Opened again, the list shows the choice ticked.
    d.click(u"linkTypeCard"_s);
    d.waitFor(u"linkTypeCheck_1"_s, 5000);
    d.click(u"dialogClose"_s);
    d.waitGone(u"issueLinkTypesBottomSheet"_s);

    d.click(u"pickedIssuesCard"_s);
    d.waitFor(u"issuePickerCheck_DEMO-2"_s, 15000);
    d.click(u"issuePickerCheck_DEMO-2"_s);
    d.waitUntil([&] { return d.property(u"issuePickerCheck_DEMO-2"_s, "checked").toBool(); });
    d.click(u"issuePickerCheck_OPS-1"_s);
    d.waitUntil([&] { return d.property(u"issuePickerCheck_OPS-1"_s, "checked").toBool(); });
    d.click(u"dialogClose"_s);
    d.waitGone(u"issuePickerBottomSheet"_s);
    d.waitFor(u"pickedIssue_OPS-1"_s, 5000);

    d.click(u"issueLinkButton"_s);
    d.waitFor(u"alertDialog"_s, 15000);
    EXPECT_TRUE(d.text(u"dialogMessage"_s).startsWith(u"1 of the links"_s)) << d.text(u"dialogMessage"_s).toStdString();
    d.saveScreenshot(u"link_partial_failure_dialog"_s);
    // A notice with Ok alone: nothing is left to cancel.
    EXPECT_EQ(d.find(u"dialogCancel"_s), nullptr);
    d.click(u"dialogSubmit"_s);
    d.waitGone(u"alertDialog"_s);
    d.waitUntil([&] { return d.property(u"pickedIssue_OPS-1"_s, "outcome").toString() == u"failed"_s; });
    EXPECT_EQ(d.property(u"pickedIssue_DEMO-2"_s, "outcome").toString(), u"linked"_s);
    d.waitForScreen(u"issueLinkScreen"_s);

    // "this issue blocks the picked one": the open issue is Jira's inward issue.
    int linked = 0;
    for (const auto &r : site.jira().requests()) {
        if (r.method == u"POST"_s && r.path == u"/rest/api/2/issueLink"_s) {
            ++linked;
            EXPECT_TRUE(r.body.contains(R"("inwardIssue":{"key":"SHOP-7"})")) << r.body.toStdString();
        }
    }
    EXPECT_EQ(linked, 2);

    // The site now lets the failed one be linked: Link again sends only it,
    // says so in a toast and closes the page, which loads the issue again.
    QList<fake::Route> retry = routes;
    retry.removeLast();
    retry << linkRoute("OPS-1", 201);
    site.jira().setRoutes(retry + site.routes());
    d.click(u"issueLinkButton"_s);
    EXPECT_TRUE(d.waitGone(u"issueLinkScreen"_s, 15000));
    EXPECT_EQ(d.find(u"alertDialog"_s), nullptr);
    d.waitFor(u"toastMessage"_s, 5000);
    EXPECT_EQ(d.text(u"toastMessage"_s), u"Issues linked successfully"_s);
    EXPECT_TRUE(d.waitUntil([&] { return issueLoads(site) > loadsBefore; }, 10000));
    int linkedAgain = 0;
    for (const auto &r : site.jira().requests())
        if (r.method == u"POST"_s && r.path == u"/rest/api/2/issueLink"_s)
            ++linkedAgain;
    EXPECT_EQ(linkedAgain, 3);
}
