// The attachment field and its gallery: the places of the tiles and the more
// box, deleting and editing entries, the action control through a form's
// uploads, the create form's retry, the upload series itself, and the
// gallery in both modes against a fake site.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_tile_opener.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/core_widgets/fields/configs/attachment_field_controller.h"
#include "app/core_widgets/fields/functions/attachment_uploads.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/video_thumbnailer/video_thumbnailer.h"
#include "app/core_widgets/attachments/attachments_screen_model.h"
#include "app/screens/issue_details_screen/view/issue_fields/attachments_presenter.h"
#include "tests/support/mjpeg_avi.h"
#include "app/app_util/issue_changes/issue_change_hub.h"

#include <QImage>
#include <QSignalSpy>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace attachment_field_test {

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using orvane::attachments::AttachmentsScreenModel;
using orvane::responses::issue_parts::Attachment;

namespace {

class RecordingForm : public QObject, public FieldForm
{
public:
    QList<int> positions;
    int retries = 0;
    void updateField(int position, FieldModelPtr) override { positions.append(position); }
    FieldModelList fieldList() const override { return {}; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}
    void retryFailedAttachments(FieldModelPtr) override { ++retries; }
};

QString attachmentFieldWriteFile(const QString &folder, const QString &name, const QByteArray &bytes = "data")
{
    const QString path = folder + u'/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

struct Field {
    explicit Field(ScreensEnum screen = ScreensEnum::CreateScreen)
    {
        model = std::make_shared<AttachmentFieldModel>(u"attachment"_s);
        model->setScreensType(screen);
        handle = std::make_unique<FieldModelHandle>(model);
        scope.setForm(screen, &form);
        editor.setScope(&scope);
        editor.setPosition(3);
        editor.setModel(handle.get());
    }
    void fill(int count)
    {
        QList<AttachmentWidget> entries;
        for (int i = 0; i < count; ++i)
            entries << AttachmentWidget::forFile(attachmentFieldWriteFile(dir.path(), u"f%1.txt"_s.arg(i)));
        model->appendEntries(entries);
    }
    QTemporaryDir dir;
    std::shared_ptr<AttachmentFieldModel> model;
    std::unique_ptr<FieldModelHandle> handle;
    RecordingForm form;
    FieldFormScope scope;
    AttachmentFieldController editor;
};

} // namespace

TEST(AttachmentTileOpenerTest, aTileOpensItsFileOrWhatIsLeftOfAFileAddressAndNeverRunsAProgram)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QDir(dir.path()).mkpath(u"docs"_s);
    auto touch = [&](const QString &relative) {
        QFile f(dir.path() + u'/' + relative);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return QFileInfo(f.fileName()).canonicalFilePath();
    };
    const QString report = touch(u"docs/report.pdf"_s);
    touch(u"docs/run.sh"_s);
    QStringList opened;
    FileOpener::setOpenerForTests([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    struct Case {
        const char *name;
        QString path;
        bool result;
        QString opens; // empty: nothing is opened
    };
    const QList<Case> cases{
        {"the file itself", report, true, report},
        {"a file address written as a path", u"file:///docs/report.pdf"_s, true, report},
        {"nothing there", dir.path() + u"/docs/gone.pdf"_s, false, QString()},
        {"too short to strip", u"a/b"_s, false, QString()},
        // A program waits for the question's answer.
        {"a script", dir.path() + u"/docs/run.sh"_s, true, QString()},
    };
    AttachmentTileOpener opener;
    for (const Case &c : cases) {
        opened.clear();
        EXPECT_EQ(opener.open(c.path), c.result) << c.name;
        EXPECT_EQ(opened, c.opens.isEmpty() ? QStringList() : QStringList{c.opens}) << c.name;
    }
    FileOpener::setOpenerForTests({});
    QDir::setCurrent(previous);
}

TEST(AttachmentFieldTest, nineEntriesAreTilesAndTenOrMoreShowEightAndTheMoreBox)
{
    const struct {
        int entries;
        int tiles;
        int more;
    } cases[] = {{0, 0, 0}, {3, 3, 0}, {9, 9, 0}, {10, 8, 2}, {12, 8, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entries);
        Field f;
        f.fill(c.entries);
        f.editor.refresh();
        EXPECT_EQ(f.editor.tiles().size(), c.tiles);
        EXPECT_EQ(f.editor.moreCount(), c.more);
        EXPECT_EQ(f.editor.actionState(), c.entries ? u"add"_s : u"none"_s);
        // Tiles are drawn in the form layout.
        for (const QVariant &t : f.editor.tiles())
            EXPECT_EQ(t.toMap().value(u"failureText"_s).toString(), u"Attachment failed to upload"_s);
    }
}

TEST(AttachmentFieldTest, deletingTheOnlyEntryBringsBackTheAddBoxAndPostsTheField)
{
    Field f;
    f.fill(1);
    f.editor.remove(5); // no such entry: nothing changes
    EXPECT_TRUE(f.form.positions.isEmpty());
    f.editor.remove(0);
    EXPECT_TRUE(f.model->entries().isEmpty());
    EXPECT_EQ(f.editor.actionState(), u"none"_s);
    EXPECT_EQ(f.form.positions, QList<int>{3});
}

TEST(AttachmentFieldTest, editedPicturesGetTheNextFreeNameAndVideosAreNotEdited)
{
    Field f;
    QTemporaryDir edited;
    setEditedImagesFolder(edited.path());
    AttachmentSheetModel::setImageEditor([](QByteArray bytes) -> QCoro::Task<std::optional<QByteArray>> {
        co_return bytes + "-edited";
    });
    const QString picture = attachmentFieldWriteFile(f.dir.path(), u"shot.png"_s, "png");
    const QString video = attachmentFieldWriteFile(f.dir.path(), u"clip.mp4"_s, "mp4");
    f.model->appendEntries({AttachmentWidget::forFile(picture), AttachmentWidget::forFile(video)});
    const std::shared_ptr<AttachmentModel> record = f.model->entries().at(0).attachment;

    runTask(f.editor.editAt(0));
    EXPECT_EQ(record->file, edited.path() + u"/image0.jpg"_s);
    // Made anew: same file record, no name, both upload flags clear.
    EXPECT_EQ(f.model->entries().at(0).attachment, record);
    EXPECT_TRUE(f.model->entries().at(0).name.isEmpty());
    runTask(f.editor.editAt(0));
    EXPECT_EQ(record->file, edited.path() + u"/image1.jpg"_s);
    EXPECT_TRUE(QFileInfo::exists(edited.path() + u"/image0.jpg"_s));
    QFile second(record->file);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), QByteArray("png-edited-edited"));
    EXPECT_EQ(f.form.positions, (QList<int>{3, 3}));

    runTask(f.editor.editAt(1));
    EXPECT_EQ(f.model->entries().at(1).attachment->file, video);
    EXPECT_FALSE(f.editor.tiles().at(1).toMap().value(u"isImage"_s).toBool());
    EXPECT_EQ(f.form.positions.size(), 2);

    AttachmentSheetModel::setImageEditor({});
    setEditedImagesFolder({});
}

TEST(AttachmentFieldTest, retryGoesToTheCreateFormOnly)
{
    Field create;
    create.fill(1);
    create.model->uploadFailed = true;
    EXPECT_EQ(create.editor.actionState(), u"failed"_s);
    create.editor.retry();
    EXPECT_EQ(create.form.retries, 1);

    Field edit(ScreensEnum::EditScreen);
    edit.fill(1);
    edit.editor.retry();
    EXPECT_EQ(edit.form.retries, 0);
}

// The series: flags before and after each entry in order, the answers kept
// per entry, and the action control's states as a form drives them.
TEST(AttachmentFieldTest, uploadsSetTheFlagsInOrderAndKeepEachAnswer)
{
    Field f;
    f.fill(4);
    QList<QVariant> answers{200, u"The field file exceeds its maximum permitted size"_s, false, 201};
    int call = 0;
    AttachmentUploads::setUploaderForTests([&](QVariantMap file, QString key) -> QCoro::Task<QVariant> {
        EXPECT_EQ(key, u"DEMO-9"_s);
        EXPECT_TRUE(QFileInfo::exists(file.value(u"data"_s).toString()));
        const QVariant answer = answers.value(call++);
        if (!answer.isValid())
            throw std::runtime_error("socket closed");
        co_return answer;
    });
    QStringList trace;
    const auto report = [&] {
        QString line = f.model->uploading ? u"U"_s : u"-"_s;
        for (const auto &e : f.model->entries())
            line += e.uploading ? u"u"_s : e.uploaded ? u"d"_s : u"."_s;
        trace << line + u' ' + f.editor.actionState();
    };

    AttachmentUploads::Options createForm;
    createForm.marksFailure = true;
    EXPECT_FALSE(runTask(AttachmentUploads::run(f.model, u"DEMO-9"_s, createForm, report)));
    // The run begins by reading what the issue holds, then sends file by file.
    EXPECT_EQ(trace, (QStringList{u"U.... uploading"_s, u"Uu... uploading"_s, u"Ud... uploading"_s, u"Udu.. uploading"_s,
                                  u"Udd.. uploading"_s, u"Uddu. uploading"_s, u"Uddd. uploading"_s,
                                  u"Udddu uploading"_s, u"Udddd uploading"_s, u"-dddd failed"_s}));
    const auto &e = f.model->entries();
    EXPECT_EQ(e.at(0).attachment->uploadStatus, QVariant(200));
    EXPECT_EQ(e.at(1).attachment->uploadStatus.toString(), answers.at(1).toString());
    EXPECT_EQ(e.at(2).attachment->uploadStatus, QVariant(false));
    EXPECT_EQ(e.at(3).attachment->uploadStatus, QVariant(200));
    EXPECT_TRUE(f.model->uploadFailed);

    // The retry sends the two failed ones only; both pass now.
    answers = {200, 200};
    call = 0;
    trace.clear();
    createForm.failedOnly = true;
    EXPECT_TRUE(runTask(AttachmentUploads::run(f.model, u"DEMO-9"_s, createForm, report)));
    EXPECT_EQ(call, 2);
    EXPECT_EQ(trace.last(), u"-dddd uploaded"_s);
    EXPECT_FALSE(f.model->uploadFailed);

    // The edit and transition forms never mark a failure.
    Field edit(ScreensEnum::EditScreen);
    edit.fill(2);
    answers = {u"refused"_s, QVariant()};
    call = 0;
    EXPECT_FALSE(runTask(AttachmentUploads::run(edit.model, u"DEMO-9"_s, {}, {})));
    EXPECT_FALSE(edit.model->uploadFailed);
    // A call that throws keeps its message as the answer.
    EXPECT_EQ(edit.model->entries().at(1).attachment->uploadStatus, QVariant(u"socket closed"_s));
    // Files that were not uploaded are not told as done.
    EXPECT_EQ(edit.editor.actionState(), u"notUploaded"_s);
    AttachmentUploads::setUploaderForTests({});
}

// A file refused for its size (413) keeps its reason on its tile and is not
// sent again by the create form's retry; a file refused for another reason is.
TEST(AttachmentFieldTest, aFileRefusedForItsSizeIsNotRetriedAndEachTileKeepsItsReason)
{
    Field f;
    f.fill(2);
    const QVariantMap tooLarge{{u"status"_s, 413}, {u"reason"_s, u"The file is larger than the site takes (status 413)."_s}};
    const QVariantMap down{{u"status"_s, 500}, {u"reason"_s, u"Attachment service down"_s}};
    QList<QVariant> answers{tooLarge, down};
    QStringList sent;
    AttachmentUploads::setUploaderForTests([&](QVariantMap file, QString) -> QCoro::Task<QVariant> {
        sent << QFileInfo(file.value(u"data"_s).toString()).fileName();
        co_return answers.value(sent.size() - 1);
    });
    AttachmentUploads::Options createForm;
    createForm.marksFailure = true;
    EXPECT_FALSE(runTask(AttachmentUploads::run(f.model, u"DEMO-9"_s, createForm, {})));
    f.editor.refresh();
    const auto reasons = [&] {
        QStringList out;
        for (const QVariant &t : f.editor.tiles())
            out << t.toMap().value(u"failureText"_s).toString();
        return out;
    };
    EXPECT_EQ(reasons(), (QStringList{tooLarge.value(u"reason"_s).toString(), u"Attachment service down"_s}));
    EXPECT_EQ(f.editor.actionState(), u"failed"_s) << "the 500 may pass when sent again";
    // The refusals survive the form's round trip through its items.
    f.model->setItems(f.model->items());
    EXPECT_EQ(reasons().first(), tooLarge.value(u"reason"_s).toString());

    answers = {200};
    sent.clear();
    createForm.failedOnly = true;
    EXPECT_FALSE(runTask(AttachmentUploads::run(f.model, u"DEMO-9"_s, createForm, {})));
    EXPECT_EQ(sent, QStringList{u"f1.txt"_s}) << "the file too large is not sent again";
    EXPECT_FALSE(f.model->uploadFailed) << "no Retry is left to offer";
    EXPECT_EQ(f.editor.actionState(), u"notUploaded"_s);
    EXPECT_EQ(reasons().first(), tooLarge.value(u"reason"_s).toString());
    AttachmentUploads::setUploaderForTests({});
}

TEST(AttachmentFieldTest, olderCallersReadAndWriteTheEntriesAsMaps)
{
    Field f;
    f.fill(2);
    const std::shared_ptr<AttachmentModel> first = f.model->entries().at(0).attachment;
    first->uploadStatus = 200;
    f.model->setItems(f.model->items());
    ASSERT_EQ(f.model->entries().size(), 2);
    EXPECT_EQ(f.model->entries().at(0).attachment, first); // kept, not made anew
    EXPECT_TRUE(AttachmentUploads::succeeded(f.model->entries().at(0)));
    // A path appended by the rich-text editor joins as a new entry; junk is left out.
    FieldItems items = f.model->items();
    items << json::JsonValue::fromText(attachmentFieldWriteFile(f.dir.path(), u"x.pdf"_s)) << json::JsonValue::fromInt(4);
    f.model->setItems(items);
    ASSERT_EQ(f.model->entries().size(), 3);
    EXPECT_EQ(f.model->entries().at(2).attachment->extension, u"pdf"_s);
}

TEST(AttachmentFieldTest, galleryFieldModeChangesReachTheFormAtOnce)
{
    Field f;
    f.fill(10);
    AttachmentsScreenModel gallery;
    gallery.setFieldMode(f.model, 3, &f.scope);
    ASSERT_EQ(gallery.tiles().size(), 10);
    // Sheet layout, named after the file.
    EXPECT_EQ(gallery.tiles().at(4).toMap().value(u"name"_s).toString(), u"f4.txt"_s);
    runTask(gallery.removeAt(4));
    EXPECT_EQ(f.model->entries().size(), 9);
    EXPECT_EQ(f.form.positions, QList<int>{3});
    EXPECT_EQ(gallery.tiles().size(), 9);
    EXPECT_EQ(gallery.tiles().at(4).toMap().value(u"name"_s).toString(), u"f5.txt"_s);
}

// ---- issue mode against the fake site ----

namespace {

class GalleryIssueModeTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        AttachmentsScreenModel::setToastSinkForTests([this](const QString &t) { toasts << t; });
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        AttachmentsScreenModel::setToastSinkForTests({});
        FileOpener::setOpenerForTests({});
        FakeSiteTest::TearDown();
    }
    Attachment attachment(const QString &id, const QString &name) const
    {
        Attachment a;
        a.id = id;
        a.filename = name;
        a.mimeType = u"text/plain"_s;
        a.size = 12;
        a.content = jira.httpUrl() + u"/secure/attachment/"_s + id + u'/' + name;
        return a;
    }
    static fake::Route file(const QString &path, QByteArray body)
    {
        fake::Route r = fake::Route::json("GET", path, 200, std::move(body));
        r.headers = {{u"Content-Type"_s, u"application/octet-stream"_s}};
        return r;
    }
    QStringList toasts;
    QStringList opened;
};

} // namespace

TEST_F(GalleryIssueModeTest, aTapDownloadsWithProgressThenOpensTheCachedCopyWithoutARequest)
{
    const QByteArray body(2 * 1024 * 1024, 'r');
    // In parts, so the tile is told of its progress more than once.
    fake::Route paced = file(u"/secure/attachment/20001/report.txt"_s, body);
    paced.paceMs = 50;
    jira.setRoutes({paced,
                    fake::Route::json("GET", "/secure/attachment/20002/gone.txt", 404, R"({"errorMessages":["gone"]})")});
    AttachmentsScreenModel gallery;
    gallery.setIssueMode({attachment(u"20001"_s, u"report.txt"_s), attachment(u"20002"_s, u"gone.txt"_s)});
    QList<double> fractions;
    QObject::connect(&gallery, &AttachmentsScreenModel::downloadsChanged, &gallery, [&] {
        if (gallery.downloads().contains(u"20001"_s))
            fractions << gallery.downloads().value(u"20001"_s).toDouble();
    });

    runTask(gallery.openAt(0), std::chrono::seconds(30));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_GT(fractions.size(), 2);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_TRUE(gallery.downloads().isEmpty());
    QFile copy(opened.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), body);
    EXPECT_EQ(jira.onlyRequest().header(u"authorization"_s), u"Basic dXNlcjpzM2NyZXQ="_s);

    jira.clearRequests();
    runTask(gallery.openAt(0));
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(1), opened.at(0));

    // A 404: the toast, the bar reset, nothing opened.
    runTask(gallery.openAt(1), std::chrono::seconds(20));
    EXPECT_EQ(toasts, QStringList{u"Failed to download file: the site answered with status 404."_s});
    EXPECT_TRUE(gallery.downloads().isEmpty());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(gallery.handedBack().size(), 2); // nothing deleted: the same list
}

TEST_F(GalleryIssueModeTest, aVideosFirstFrameIsFetchedWithTheCredentialOnceAndShownOnBothPages)
{
    QTemporaryDir thumbs;
    VideoThumbnailer::setFolderForTests(thumbs.path());
    jira.setRoutes({file(u"/secure/attachment/40001/clip.avi"_s, mjpegAvi(64, 48, 3, QColor(20, 40, 220)))});
    Attachment video = attachment(u"40001"_s, u"clip.avi"_s);
    video.mimeType = u"video/x-msvideo"_s;

    // Two asking at once (the section and the gallery): one fetch, one frame.
    const auto both = [](Attachment v) -> QCoro::Task<QStringList> {
        auto first = issue_details::AttachmentCache::videoThumbnail(v);
        auto second = issue_details::AttachmentCache::videoThumbnail(v);
        const QString a = co_await std::move(first);
        const QString b = co_await std::move(second);
        co_return QStringList{a, b};
    };
    const QStringList urls = runTask(both(video), std::chrono::seconds(30));
    const QString url = urls.first();
    ASSERT_FALSE(url.isEmpty());
    EXPECT_EQ(urls.last(), url);
    const QImage frame(QUrl(url).toLocalFile());
    ASSERT_FALSE(frame.isNull());
    EXPECT_GT(frame.pixelColor(frame.width() / 2, frame.height() / 2).blue(), 150);
    EXPECT_EQ(jira.onlyRequest().header(u"authorization"_s), u"Basic dXNlcjpzM2NyZXQ="_s);

    // The section's tiles and the gallery: from the cached video, no request.
    jira.clearRequests();
    issue_details::AttachmentsPresenter section;
    section.setField({{u"id"_s, u"attachment"_s}, {u"value"_s, QVariantList{video.toJson().toVariant()}}});
    AttachmentsScreenModel gallery;
    gallery.setIssueMode({video, attachment(u"40002"_s, u"notes.txt"_s)});
    ASSERT_TRUE(waitUntil([&] {
        return section.videoThumbs().value(u"40001"_s) == url && gallery.videoThumbs().value(u"40001"_s) == url;
    }, std::chrono::seconds(20)));
    EXPECT_TRUE(jira.requests().isEmpty());
    EXPECT_EQ(gallery.videoThumbs().size(), 1) << "only videos get a frame";
    VideoThumbnailer::setFolderForTests({});
}

TEST_F(GalleryIssueModeTest, aRefusedDeletionKeepsTheTileAndTheEntry)
{
    jira.setRoutes({fake::Route::json("DELETE", "/rest/api/2/attachment/30001", 204, ""),
                    fake::Route::json("DELETE", "/rest/api/2/attachment/30002", 403,
                                      R"({"errorMessages":["You do not have permission to delete attachment with id: 30002"]})")});
    AttachmentsScreenModel gallery;
    const QList<Attachment> all{attachment(u"30001"_s, u"a.txt"_s), attachment(u"30002"_s, u"b.txt"_s)};
    gallery.setIssueMode(all);

    runTask(gallery.removeAt(1));
    EXPECT_EQ(gallery.tiles().size(), 2);
    EXPECT_EQ(gallery.handedBack(), all);
    EXPECT_EQ(toasts, QStringList{u"You do not have permission to delete attachment with id: 30002"_s});

    runTask(gallery.removeAt(0));
    ASSERT_EQ(gallery.tiles().size(), 1);
    EXPECT_EQ(gallery.tiles().at(0).toMap().value(u"id"_s).toString(), u"30002"_s);
    ASSERT_EQ(gallery.handedBack().size(), 1);
    EXPECT_EQ(gallery.handedBack().first().id, u"30002"_s);
    EXPECT_EQ(jira.requests().size(), 2);
}

// A deletion whose connection closes unanswered is sent once, and what is told
// is what the issue's attachments, read back, hold: deleted, the tile goes;
// still held or not read, it stays.
TEST_F(GalleryIssueModeTest, aDeletionWhoseAnswerWasLostIsToldByTheAttachmentsReadBack)
{
    struct Case {
        const char *name;
        int readStatus;
        QByteArray readBack;
        bool gone;
        QString words;
    };
    const Case cases[] = {
        {"deleted", 200, R"({"fields":{"attachment":[{"id":"30002"}]}})", true,
         u"The site did not answer, but the attachment is deleted."_s},
        {"still held", 200, R"({"fields":{"attachment":[{"id":"30001"},{"id":"30002"}]}})", false,
         u"The site did not answer, and it still holds the attachment. Delete it again."_s},
        {"read-back fails", 500, "{}", false,
         u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto dropped = fake::Route::json("DELETE", "/rest/api/2/attachment/30001", 204, "");
        dropped.drop = true;
        jira.setRoutes({dropped, fake::Route::json("GET", "/rest/api/2/issue/DEMO-7", c.readStatus, c.readBack)});
        jira.clearRequests();
        toasts.clear();
        AttachmentsScreenModel gallery;
        const QList<Attachment> all{attachment(u"30001"_s, u"a.txt"_s), attachment(u"30002"_s, u"b.txt"_s)};
        gallery.setIssueMode(all, u"DEMO-7"_s);
        runTask(gallery.removeAt(0));
        EXPECT_EQ(toasts, QStringList{c.words});
        EXPECT_EQ(gallery.tiles().size(), c.gone ? 1 : 2);
        EXPECT_EQ(gallery.handedBack().size(), c.gone ? 1 : 2);
        int deletes = 0;
        for (const auto &r : jira.requests())
            deletes += r.method == u"DELETE"_s;
        EXPECT_EQ(deletes, 1);
    }
}

// Deletions that wait (several at once): the page says so once; its Cancel
// stops waiting for each deletion still waiting, not the deletions (each sent
// once), and each is told by what the issue's attachments, read back, hold.
// A deletion answered before Cancel keeps its answer. The late answers have
// the issue's views read again and tell nothing more.
TEST_F(GalleryIssueModeTest, deletionsThatWaitAreStoppedTogetherAndEachToldByTheAttachmentsReadBack)
{
    const QString deleted = u"The site did not answer, but the attachment is deleted."_s;
    const QString notYet =
        u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s;
    struct Case {
        const char *name;
        bool secondSlow; // else 30002 answers at once
        QByteArray readBack;
        QStringList toasts;
        QStringList left; // the tiles' ids after
    };
    const Case cases[] = {
        {"both wait: one deleted, one not yet", true, R"({"fields":{"attachment":[{"id":"30002"}]}})",
         {deleted, notYet}, {u"30002"_s}},
        {"one answered before Cancel", false, R"({"fields":{"attachment":[{"id":"30001"}]}})", {notYet},
         {u"30001"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto slow1 = fake::Route::json("DELETE", "/rest/api/2/attachment/30001", 204, "");
        slow1.delayMs = 1500;
        auto second = fake::Route::json("DELETE", "/rest/api/2/attachment/30002", 204, "");
        second.delayMs = c.secondSlow ? 1500 : 0;
        jira.setRoutes({slow1, second, fake::Route::json("GET", "/rest/api/2/issue/DEMO-7", 200, c.readBack)});
        jira.clearRequests();
        toasts.clear();
        QSignalSpy heard(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        AttachmentsScreenModel gallery;
        gallery.setIssueMode({attachment(u"30001"_s, u"a.txt"_s), attachment(u"30002"_s, u"b.txt"_s)}, u"DEMO-7"_s);
        const auto deletes = [&] {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == u"DELETE"_s;
            return n;
        };
        auto first = gallery.removeAt(0);
        auto other = gallery.removeAt(1);
        ASSERT_TRUE(waitUntil([&] { return deletes() == 2; }));
        if (!c.secondSlow) {
            ASSERT_TRUE(waitUntil([&] { return gallery.tiles().size() == 1; }));
        }
        EXPECT_TRUE(gallery.deleteWaits());
        gallery.stopWaiting();
        ASSERT_TRUE(waitUntil([&] { return toasts.size() == c.toasts.size(); }));
        EXPECT_FALSE(gallery.deleteWaits());
        QStringList sorted = toasts;
        sorted.sort();
        QStringList want = c.toasts;
        want.sort();
        EXPECT_EQ(sorted, want);
        QStringList left;
        for (const auto &t : gallery.tiles())
            left << t.toMap().value(u"id"_s).toString();
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(gallery.handedBack().size(), c.left.size());
        // The late answers (sent 1.5 s after each request, long after the
        // read-back): the issue's views hear of them.
        spin(100);
        heard.clear();
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
        spin(50);
        EXPECT_EQ(toasts.size(), c.toasts.size()) << "the late answers tell nothing more";
        EXPECT_EQ(gallery.tiles().size(), c.left.size());
        EXPECT_EQ(deletes(), 2) << "one press, one write";
    }
}

// An upload from the attachment sheet whose file has gone out and whose
// answer does not come: the sheet waits (and says so); Cancel stops the wait,
// not the upload (sent once), and the tile holds what the issue's
// attachments, read back, hold. The late answer has the issue's views read
// again and changes the tile no more.
TEST_F(GalleryIssueModeTest, aSheetUploadThatWaitsIsStoppedAndToldByTheAttachmentsReadBack)
{
    const QString notYet =
        u"You stopped waiting, and the site does not hold the change yet. It may still take it: look again in a moment before you try again."_s;
    struct Case {
        const char *name;
        QByteArray after; // the issue's attachments once the file was sent
        QVariant status;  // the tile's upload status after Cancel
    };
    const Case cases[] = {
        {"held", R"({"fields":{"attachment":[{"id":"7","filename":"plan.txt"}]}})", QVariant(200)},
        {"not held yet", R"({"fields":{"attachment":[]}})", QVariant(notYet)},
    };
    QTemporaryDir dir;
    QFile f(dir.path() + u"/plan.txt"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'p'));
    f.close();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto slow = fake::Route::json("POST", "/rest/api/2/issue/DEMO-9/attachments", 200, "[]");
        slow.delayMs = 1500;
        jira.setRoutes({slow, fake::Route::json("GET", "/rest/api/2/issue/DEMO-9", 200, R"({"fields":{"attachment":[]}})")});
        jira.clearRequests();
        const auto posts = [&] {
            int n = 0;
            for (const auto &r : jira.requests())
                n += r.method == u"POST"_s;
            return n;
        };
        QSignalSpy heard(IssueChangeHub::instance(), &IssueChangeHub::issueChanged);
        AttachmentSheetModel sheet(u"DEMO-9"_s, {});
        sheet.dropFiles({QUrl::fromLocalFile(f.fileName())});
        sheet.upload();
        ASSERT_TRUE(waitUntil([&] { return sheet.waiting(); }));
        // The file has left the app; the fake site counts it once it has read it all.
        EXPECT_TRUE(waitUntil([&] { return posts() == 1; }));
        jira.setRoutes({slow, fake::Route::json("GET", "/rest/api/2/issue/DEMO-9", 200, c.after)});
        sheet.stopWaiting();
        ASSERT_TRUE(waitUntil([&] { return !sheet.running(); }));
        EXPECT_FALSE(sheet.waiting());
        ASSERT_EQ(sheet.attachments().size(), 1);
        EXPECT_EQ(sheet.attachments().at(0).attachment->uploadStatus, c.status);
        // The late answer (1.5 s after the upload, long after the read-back).
        spin(100);
        heard.clear();
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
        spin(50);
        EXPECT_EQ(sheet.attachments().at(0).attachment->uploadStatus, c.status);
        EXPECT_EQ(posts(), 1) << "one press, one upload";
    }
}

// A form's upload (create or edit) whose connection closes unanswered is sent
// once, and its entry holds what the issue's attachments, read back, hold: a
// file of that name the issue did not hold before the run is uploaded; else
// the entry failed in words saying so (or that it could not be read).
TEST_F(GalleryIssueModeTest, aFormsUploadWhoseAnswerWasLostIsToldByTheAttachmentsReadBack)
{
    const QByteArray none = R"({"fields":{"attachment":[{"id":"1","filename":"f0.txt"}]}})";
    const QByteArray held = R"({"fields":{"attachment":[{"id":"1","filename":"f0.txt"},{"id":"2","filename":"f0.txt"}]}})";
    struct Case {
        const char *name;
        int beforeStatus; // the read before the run
        QByteArray after;
        QVariant status;
    };
    const Case cases[] = {
        {"held", 200, held, QVariant(200)},
        {"not held (only the file of that name held before)", 200, none,
         QVariant(u"The site did not answer, and it does not hold your attachment. Attach it again."_s)},
        {"what was held before is not known", 500, held,
         QVariant(u"The site did not answer, and what it now holds could not be read. Look again before you try again."_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes({fake::Route::json("GET", "/rest/api/2/issue/DEMO-9", c.beforeStatus, none)});
        jira.clearRequests();
        auto dropped = fake::Route::json("POST", "/rest/api/2/issue/DEMO-9/attachments", 200, "[]");
        dropped.drop = true;
        const QList<fake::Route> after{dropped, fake::Route::json("GET", "/rest/api/2/issue/DEMO-9", 200, c.after)};
        // The site changes once the run has read what it held before.
        AttachmentUploads::setUploaderForTests([&](QVariantMap file, QString key) -> QCoro::Task<QVariant> {
            jira.setRoutes(after);
            co_return co_await network::AttachmentsApiCalls::uploadAttachments(file, key);
        });
        Field f;
        f.fill(1);
        AttachmentUploads::Options createForm;
        createForm.marksFailure = true;
        EXPECT_EQ(runTask(AttachmentUploads::run(f.model, u"DEMO-9"_s, createForm, {})), c.status == QVariant(200));
        EXPECT_EQ(f.model->entries().at(0).attachment->uploadStatus, c.status);
        int posts = 0;
        for (const auto &r : jira.requests())
            posts += r.method == u"POST"_s;
        EXPECT_EQ(posts, 1);
        AttachmentUploads::setUploaderForTests({});
    }
}

} // namespace attachment_field_test
