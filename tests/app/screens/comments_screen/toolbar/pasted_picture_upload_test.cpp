// Pictures pasted into a comment are uploaded to the issue before the comment
// goes, and the text names the attachments as Jira answered; a failed upload
// sends nothing, keeps the document and says so. A form's field leaves them
// to the form.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/screens/comments_screen/view/comment_tool_bar/comment_toolbar_page_controller.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>

namespace pasted_picture_upload_test {

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using orvane::comments::CommentToolbarPageController;
using orvane::rich_text::editor::RichTextController;

namespace {

const QString kUploadPath = u"/rest/api/2/issue/DEMO-1/attachments"_s;

class PastedPictureUploadTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        CommentToolbarPageController::setToastSinkForTests([this](const QString &m) { toasts << m; });
        page.setController(&controller);
        page.setOption(1); // the software page
        page.setIssueKey(u"DEMO-1"_s);
        controller.replaceTextAt(0, 0, u"See "_s);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(controller.pasteImage(picture));
        pasted = controller.temporaryFiles().value(0);
    }
    void TearDown() override
    {
        CommentToolbarPageController::setToastSinkForTests({});
        FakeSiteTest::TearDown();
    }
    int uploads() const
    {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"POST"_s && r.path == kUploadPath;
        return n;
    }

    RichTextController controller;
    CommentToolbarPageController page;
    QString pasted;
    QStringList toasts;
};

TEST_F(PastedPictureUploadTest, thePictureIsUploadedFirstAndTheCommentNamesItAsJiraDid)
{
    jira.setRoutes({fake::Route::json(u"POST"_s, kUploadPath, 200,
                                      R"([{"id":"10300","filename":"pasted-picture (1).png"}])")});
    QSignalSpy sent(&page, &CommentToolbarPageController::sendData);
    page.send();
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 1; }, std::chrono::seconds(10)));
    EXPECT_EQ(uploads(), 1);
    const QByteArray named = QByteArray("filename=\"") + QFileInfo(pasted).fileName().toUtf8() + QByteArray("\"");
    EXPECT_TRUE(jira.requests().first().body.contains(named));
    const QString text = sent.first().first().toString();
    EXPECT_TRUE(text.contains(u"!pasted-picture (1).png|thumbnail!"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(QFileInfo(pasted).fileName())) << text.toStdString();
    EXPECT_TRUE(toasts.isEmpty());

    // Sent again (the post failed, say): the picture is not uploaded twice.
    page.send();
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(uploads(), 1);
}

TEST_F(PastedPictureUploadTest, aFailedUploadSendsNothingAndKeepsTheText)
{
    jira.setRoutes({fake::Route::json(u"POST"_s, kUploadPath, 500, R"({"errorMessages":["disk full"]})")});
    QSignalSpy sent(&page, &CommentToolbarPageController::sendData);
    const auto before = controller.document();
    page.send();
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, std::chrono::seconds(10)));
    spin(100);
    EXPECT_EQ(sent.size(), 0);
    EXPECT_EQ(controller.document(), before);
    EXPECT_EQ(page.pendingPastedPictures(), QStringList{pasted});
    EXPECT_FALSE(page.uploading());
}

TEST_F(PastedPictureUploadTest, aFormsFieldSendsAtOnceAndUploadsNothing)
{
    jira.setRoutes({fake::Route::json(u"POST"_s, kUploadPath, 200, "[]")});
    page.setHasField(true);
    QSignalSpy sent(&page, &CommentToolbarPageController::sendData);
    page.send();
    EXPECT_EQ(sent.size(), 1);
    spin(200);
    EXPECT_EQ(uploads(), 0);
}

} // namespace

} // namespace pasted_picture_upload_test
