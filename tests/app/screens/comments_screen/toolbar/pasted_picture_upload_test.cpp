// Pictures pasted into a comment are uploaded to the issue before the comment
// goes, and the text names the attachments as Jira answered; a failed upload
// sends nothing, keeps the document and says so. A form's field leaves them
// to the form. In a field with no form upload to take it (a link's or a
// transition's comment) the picture goes to the issue first and enters the
// text named as its attachment; with no issue yet it is refused, saying why.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/screens/comments_screen/view/comment_tool_bar/comment_toolbar_page_controller.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/widgets/markdown_field_editor.h"
#include "app/screens/comments_screen/bloc/assignee_bloc.h"
#include "app/screens/comments_screen/view/comment_tool_bar/editor/my_quill_editor_state.h"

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

// A fake site that counts the attachment uploads it was sent.
class UploadSiteTest : public FakeSiteTest
{
protected:
    int uploads() const
    {
        int n = 0;
        for (const auto &r : jira.requests())
            n += r.method == u"POST"_s && r.path == kUploadPath;
        return n;
    }
};

class PastedPictureUploadTest : public UploadSiteTest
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
    // (The issue's attachments are read first: what it held before the upload.)
    const auto requests = jira.requests();
    const auto posted = std::find_if(requests.cbegin(), requests.cend(),
                                     [](const auto &r) { return r.method == u"POST"_s; });
    ASSERT_NE(posted, requests.cend());
    EXPECT_TRUE(posted->body.contains(named));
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
    EXPECT_EQ(toasts, QStringList{u"A pasted picture could not be uploaded, so the comment was not sent: disk full"_s})
        << "the site's reason follows";
    EXPECT_EQ(sent.size(), 0);
    EXPECT_EQ(controller.document(), before);
    EXPECT_EQ(page.pendingPastedPictures(), QStringList{pasted});
    EXPECT_FALSE(page.uploading());
}

// A picture whose upload's connection closes unanswered is sent once; the
// issue's attachments, read back, say whether the site holds it: holding none
// (or not read), nothing is sent, the text stays and the toast says so.
TEST_F(PastedPictureUploadTest, anUploadWhoseAnswerWasLostIsToldByTheAttachmentsReadBack)
{
    const QString notSent = u"A pasted picture could not be uploaded, so the comment was not sent: "_s;
    const std::tuple<const char *, int, QString> cases[] = {
        {"not held", 200, notSent + u"The site did not answer, and it does not hold your attachment. Attach it again."_s},
        {"not read", 500,
         notSent + u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const auto &[name, readStatus, words] : cases) {
        SCOPED_TRACE(name);
        auto dropped = fake::Route::json(u"POST"_s, kUploadPath, 200, R"([{"id":"10300","filename":"x.png"}])");
        dropped.drop = true;
        jira.setRoutes({dropped, fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1"_s, readStatus,
                                                   R"({"fields":{"attachment":[]}})")});
        jira.clearRequests();
        toasts.clear();
        QSignalSpy sent(&page, &CommentToolbarPageController::sendData);
        const auto before = controller.document();
        page.send();
        ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, std::chrono::seconds(10)));
        EXPECT_EQ(toasts, QStringList{words});
        EXPECT_EQ(sent.size(), 0);
        EXPECT_EQ(controller.document(), before);
        EXPECT_EQ(page.pendingPastedPictures(), QStringList{pasted});
        EXPECT_EQ(uploads(), 1);
    }
}

// A picture sent in full whose answer does not come: the page waits (and
// says so); Cancel stops the wait, not the upload (sent once), and the
// issue's attachments, read back, say whether the site holds it: held, the
// comment goes naming it; not yet, nothing is sent, the text stays and the
// toast says the site may still take it. The late answer sends nothing more.
TEST_F(PastedPictureUploadTest, anUploadThatWaitsIsStoppedAndToldByTheAttachmentsReadBack)
{
    const QString file = QFileInfo(pasted).fileName();
    struct Case {
        const char *name;
        QByteArray after; // the issue's attachments once the picture was sent
        int sends;
        QStringList toasts;
    };
    const Case cases[] = {
        {"not held yet", R"({"fields":{"attachment":[]}})", 0,
         {u"A pasted picture could not be uploaded, so the comment was not sent: You stopped waiting, and the site does "
          u"not hold the change yet. It may still take it: look again in a moment before you try again."_s}},
        // (The same picture, still waiting to be sent: the press sends it again.)
        {"held", R"({"fields":{"attachment":[{"id":"10300","filename":")" + file.toUtf8() + R"("}]}})", 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto slow = fake::Route::json(u"POST"_s, kUploadPath, 200, R"([{"id":"10300","filename":"x.png"}])");
        slow.delayMs = 1500;
        jira.setRoutes({slow, fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1"_s, 200, R"({"fields":{"attachment":[]}})")});
        jira.clearRequests();
        toasts.clear();
        QSignalSpy sent(&page, &CommentToolbarPageController::sendData);
        page.send();
        ASSERT_TRUE(waitUntil([&] { return page.waiting(); }, std::chrono::seconds(5)));
        // The site may log the request a moment after the app has sent its
        // last byte (a loaded machine).
        EXPECT_TRUE(waitUntil([&] { return uploads() == 1; }, std::chrono::seconds(5))) << uploads();
        jira.setRoutes({slow, fake::Route::json(u"GET"_s, u"/rest/api/2/issue/DEMO-1"_s, 200, c.after)});
        page.stopWaiting();
        ASSERT_TRUE(waitUntil([&] { return !page.uploading(); }, std::chrono::seconds(5)));
        EXPECT_FALSE(page.waiting());
        EXPECT_EQ(sent.size(), c.sends);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(page.pendingPastedPictures().isEmpty(), c.sends == 1) << "the text keeps the picture to send";
        // The late answer (1.5 s after the upload) changes nothing here.
        spin(1800);
        EXPECT_EQ(sent.size(), c.sends);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(uploads(), 1) << "one press, one upload";
    }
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

class PasteForm : public QObject, public fields::FieldForm
{
public:
    fields::FieldModelList fields;
    std::optional<QString> key;
    void updateField(int, fields::FieldModelPtr) override {}
    fields::FieldModelList fieldList() const override { return fields; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return key; }
    void relayout() override {}
};

class FieldPasteTest : public UploadSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        rich_text::editor::MyQuillEditorState::setMessageSinkForTests([this](const QString &m) { messages << m; });
        picture = QImage(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
    }
    void TearDown() override
    {
        rich_text::editor::MyQuillEditorState::setMessageSinkForTests({});
        FakeSiteTest::TearDown();
    }

    QImage picture;
    QStringList messages;
};

TEST_F(FieldPasteTest, eachFieldPathUploadsThePictureBeforeTheTextNamesItOrRefusesIt)
{
    jira.setRoutes({fake::Route::json(u"POST"_s, kUploadPath, 200, R"([{"id":"10301","filename":"shot.png"}])")});
    struct Case {
        const char *name;
        std::optional<ScreensEnum> screen; // absent: the link screens' comment
        bool formHasAttachmentField;
        QString editorIssueKey;
        std::optional<QString> formIssueKey;
        enum { Uploaded, JoinsTheForm, Refused } outcome;
    };
    const Case cases[] = {
        {"an issue link's comment", std::nullopt, false, u"DEMO-1"_s, std::nullopt, Case::Uploaded},
        {"a transition comment without an attachment field", ScreensEnum::TransitionFieldsScreens, false, u""_s,
         u"DEMO-1"_s, Case::Uploaded},
        {"a create form with an attachment field", ScreensEnum::CreateScreen, true, u""_s, std::nullopt,
         Case::JoinsTheForm},
        {"a create form without one", ScreensEnum::CreateScreen, false, u""_s, std::nullopt, Case::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        jira.clearRequests();
        messages.clear();
        auto model = std::make_shared<fields::MarkdownFieldModel>(u"comment"_s, u"Comment"_s);
        if (c.screen)
            model->setScreensType(*c.screen);
        fields::FieldModelHandle handle(model);
        PasteForm form;
        form.key = c.formIssueKey;
        auto attachment = std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s);
        form.fields = {model};
        if (c.formHasAttachmentField)
            form.fields.append(attachment);
        fields::FieldFormScope scope;
        if (c.screen)
            scope.setForm(*c.screen, &form);
        RichTextController &text = *model->editorController();
        text.replaceTextAt(0, 0, u"See "_s);
        text.updateSelection(4, 4);
        rich_text::editor::MyQuillEditorState editor;
        editor.setController(&text);
        editor.setIssueKey(c.editorIssueKey);
        editor.setFieldData(&handle);
        if (c.screen)
            editor.setFormScope(&scope);
        editor.pastePicture(picture);

        const auto markup = [&] { return fields::MarkdownFieldEditor::serverTextOf(text); };
        switch (c.outcome) {
        case Case::Uploaded:
            EXPECT_EQ(markup(), u"See "_s) << "nothing names the picture while it is on its way";
            ASSERT_TRUE(waitUntil([&] { return text.embeds().size() == 1; }, std::chrono::seconds(10)));
            EXPECT_EQ(uploads(), 1);
            EXPECT_EQ(markup(), u"See\n\n!shot.png|thumbnail!"_s);
            EXPECT_TRUE(messages.isEmpty());
            break;
        case Case::JoinsTheForm:
            EXPECT_EQ(text.embeds().size(), 1);
            ASSERT_EQ(attachment->items().size(), 1);
            spin(100);
            EXPECT_EQ(uploads(), 0) << "the form uploads it once it has saved";
            break;
        case Case::Refused:
            EXPECT_EQ(messages, QStringList{u"A picture can be pasted here once the issue exists: it is attached to the issue"_s});
            EXPECT_TRUE(text.embeds().isEmpty());
            EXPECT_EQ(markup(), u"See "_s);
            spin(100);
            EXPECT_EQ(uploads(), 0);
            break;
        }
    }
}

TEST_F(FieldPasteTest, aFailedUploadLeavesTheTextAsItWasAndSaysSo)
{
    jira.setRoutes({fake::Route::json(u"POST"_s, kUploadPath, 500, R"({"errorMessages":["disk full"]})")});
    auto model = std::make_shared<fields::MarkdownFieldModel>(u"comment"_s, u"Comment"_s);
    fields::FieldModelHandle handle(model);
    RichTextController &text = *model->editorController();
    rich_text::editor::MyQuillEditorState editor;
    editor.setController(&text);
    editor.setIssueKey(u"DEMO-1"_s);
    editor.setFieldData(&handle);
    const auto before = text.document();
    editor.pastePicture(picture);
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(messages.first().startsWith(u"The pasted picture could not be attached to the issue: "_s))
        << messages.first().toStdString();
    EXPECT_EQ(text.document(), before);
}

} // namespace

} // namespace pasted_picture_upload_test
